#pragma once

#include "core/photos/PhotoGroup.h"
#include "host/clutter/DuplicateSet.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

// Which sets of identical files a removal would leave without a single copy: a removal that takes
// the kept copy of a set together with every other copy is asked about before it runs.
namespace brimvale::lastcopies {

// The sets all of whose files are among `removing` (paths of files, or of folders taking all they
// hold), by their index in `sets`, in order. A set without files loses nothing.
std::vector<std::size_t> emptiedSets(const std::vector<ferrow::DuplicateSet>& sets,
                                     const std::set<std::string>& removing);

// The same for the photo library's sets (`removing` holds local identifiers). Only sets of exact
// copies count: the photos of a look-alike set are no copies of one another.
std::vector<std::size_t> emptiedSets(const std::vector<ferrow::PhotoGroup>& groups,
                                     const std::set<std::string>& removing);

} // namespace brimvale::lastcopies

#pragma once

#include "TreeGenerator.h"

namespace brimvale::bench {

// A tree shaped like a real home. File sizes: 60 % below 4 KiB, 25 % from 4 to 16 KiB, 10 % to
// 64 KiB, the rest a long tail (4.5 % to 1 MiB, 0.45 % to 32 MiB, 0.05 % to 4 GiB); the size
// scale shrinks only the part of a size above 64 KiB, so small files keep their real sizes.
// Folders hold from 1 to 10,000 files (most a handful, one in 250 hundreds or more), nested up
// to 12 deep below areas such as Documents, Music/Library, Pictures, Downloads, Projects and the
// hidden .cache and .local/share. Of the files, 2.5 % are byte-identical copies of an earlier one
// (mostly of one of at least 64 KiB), 2 % equal an earlier file of at least 64 KiB but for their
// last byte, and 0.5 % more paths are hard links to an earlier file. A quarter are dated one to
// five years back. `spec.withSpecials` is ignored: every special case is part of the profile.
TreeSummary generateHomeTree(const TreeSpec& spec);

} // namespace brimvale::bench

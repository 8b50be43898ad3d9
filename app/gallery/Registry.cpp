#include "gallery/Registry.h"

namespace brimvale::gallery {

void Registry::add(Page page) {
    pages_.push_back(std::move(page));
}

} // namespace brimvale::gallery

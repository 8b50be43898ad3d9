#include "screens/photos/PhotoTexts.h"

#include "models/DisplayText.h"

namespace brimvale::phototexts {

QString bytes(std::int64_t count) {
    return sizeText(count);
}

QString dateAndTime(std::chrono::system_clock::time_point moment) {
    return momentText(moment);
}

QString selectionSummary(int count, std::int64_t size) {
    // The library here has no confirmation of its own: the screen asks, and deleted photos go to
    // the Trash, where they can be put back.
    return QStringLiteral("%1 selected · %2. You confirm before anything is deleted; photos go "
                          "to the Trash.")
        .arg(count)
        .arg(bytes(size));
}

} // namespace brimvale::phototexts

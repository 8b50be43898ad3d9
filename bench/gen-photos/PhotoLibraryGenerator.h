#pragma once

#include <string>

namespace brimvale::bench {

// The shape of a generated photo library.
struct PhotoLibraryShape {
    int photos = 5000;
    int width = 960;
    int height = 720;
};

// What a generated library holds, by kind.
struct PhotoLibraryContents {
    std::string root;
    int lookAlikes = 0;  // photos in bursts of re-framed or re-exposed shots of one scene
    int copies = 0;      // photos in pairs of exact copies
    int blurred = 0;     // blurred single shots
    int screenshots = 0; // screenshots of documents
    int singles = 0;     // sharp single shots
};

// A library of JPEG files with capture dates, laid out in blocks of ten shots of one afternoon:
// a burst of three re-framed shots, a pair of one scene in two exposures, a photo with an exact
// copy, a blurred shot, a sharp single and a screenshot. It is written on every core into
// $TMPDIR (or /tmp) under a name that tells its shape, once: a library that is complete is used
// as it is. Exits the program when a file cannot be written.
PhotoLibraryContents generatedPhotoLibrary(const PhotoLibraryShape& shape);

} // namespace brimvale::bench

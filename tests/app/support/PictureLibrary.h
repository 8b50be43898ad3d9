#pragma once

#include "platform/Environment.h"
#include "support/PhotoFixtures.h"
#include "support/TempDir.h"

#include <QImage>

#include <string>

namespace brimvale::testsupport {

// The path of a photo in the folder-backed library: the test home's Pictures folder.
inline std::string pictures(const std::string& relative) {
    return ferrow::platform::Environment::current()->picturesFolder + "/" + relative;
}

// Writes the image as a JPEG taken at `taken` ("2023:06:01 11:00:00"); the same image and date
// give the same bytes, so two writes make an exact copy.
inline void writePhoto(const std::string& relative, const QImage& image, const char* taken) {
    ferrow::testsupport::writeFile(
        pictures(relative),
        ferrow::testsupport::jpegWithExif(image, ferrow::testsupport::takenAt(taken)));
}

} // namespace brimvale::testsupport

#pragma once

#include "host/clutter/ClutterFile.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace brimvale::cluttertexts {

// A byte count as the engine writes it.
QString bytes(std::int64_t count);
// "Video", "Image", ... : the kind as the table and the filter show it.
QString kindTitle(ferrow::ClutterFile::Kind kind);
// The date a file was last used: the later of its modification and its last access.
std::chrono::system_clock::time_point lastOpened(const ferrow::ClutterFile& file);
// That date relative to now in full words ("3 weeks ago").
QString lastOpenedText(const ferrow::ClutterFile& file);
// A day without its time, such as "Jan 5, 2024".
QString abbreviatedDate(std::chrono::system_clock::time_point moment);
// The file's name and the folder holding it, the home folder shown as "~".
QString fileName(const std::string& path);
QString folderText(const std::string& path);
// "Folders: " and the folders compared, each with the home folder shown as "~".
QString foldersText(const std::vector<std::string>& roots);

} // namespace brimvale::cluttertexts

#pragma once

namespace ferrow {

// What the interface calls the disk that holds "/": the Linux desktop's plain word for it.
inline constexpr const char* startupDiskName = "System Disk";

} // namespace ferrow

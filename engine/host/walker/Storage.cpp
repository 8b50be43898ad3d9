#include "host/walker/Storage.h"

#include "platform/fs/RegularFile.h"

#include <algorithm>
#include <optional>
#include <string>

#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace ferrow::walker {
namespace {

// Most threads reading ahead from the processors' side, and while the disk is the limit.
constexpr int mostReaders = 16;
constexpr int mostWaitingReaders = 64;

// File system types (statfs f_type) that keep everything in memory or on another machine.
constexpr unsigned long tmpfsMagic = 0x01021994;
constexpr unsigned long ramfsMagic = 0x858458f6;
constexpr unsigned long networkMagics[] = {
    0x6969,     // NFS
    0x517B,     // SMB
    0xFE534D42, // SMB2
    0xFF534D42, // CIFS
    0x65735546, // FUSE
    0x00C36400, // Ceph
    0x01021997, // 9P
    0x5346414F, // AFS
};

// "1" or "0" from a rotational flag file; nothing when it cannot be read.
std::optional<bool> rotationalFlag(const std::string& path) {
    const auto text = platform::readRegularFile(path, 16, platform::LastLink::follow);
    if (!text || text->empty() || ((*text)[0] != '0' && (*text)[0] != '1')) {
        return std::nullopt;
    }
    return (*text)[0] == '1';
}

// The folder of the block device `device` under `sysRoot`; nothing for an anonymous device.
std::optional<std::string> blockFolder(dev_t device, const std::string& sysRoot) {
    if (major(device) == 0) {
        return std::nullopt; // no block device to ask
    }
    return sysRoot + "/dev/block/" + std::to_string(major(device)) + ":" +
           std::to_string(minor(device));
}

// A whole number of up to six digits from a file; nothing when it holds none.
std::optional<int> number(const std::string& path) {
    const auto text = platform::readRegularFile(path, 16, platform::LastLink::follow);
    if (!text) {
        return std::nullopt;
    }
    int value = 0;
    std::size_t digits = 0;
    for (; digits < text->size() && digits < 6 && (*text)[digits] >= '0' && (*text)[digits] <= '9';
         ++digits) {
        value = value * 10 + ((*text)[digits] - '0');
    }
    return digits > 0 ? std::optional<int>(value) : std::nullopt;
}

} // namespace

ReaderPlan readerPlan(Storage storage, int processors, int share, int queueDepth) {
    share = std::max(share, 1);
    const int readers = std::clamp(processors / share, 2, mostReaders);
    const int queued =
        queueDepth > 0 ? std::min(mostWaitingReaders, queueDepth) : mostWaitingReaders;
    const int waiting = std::max(readers, queued / share);
    switch (storage) {
    case Storage::memory:
    case Storage::solidState:
        return {readers, readers, false};
    case Storage::network:
        return {waiting, waiting, false};
    case Storage::spinning:
    case Storage::unknown:
        return {readers, waiting, true};
    }
    return {readers, readers, false};
}

Storage storageOf(const std::string& path, dev_t device, const std::string& sysRoot) {
    struct statfs info {};
    if (::statfs(path.c_str(), &info) == 0) {
        const auto type = static_cast<unsigned long>(info.f_type);
        if (type == tmpfsMagic || type == ramfsMagic) {
            return Storage::memory;
        }
        if (std::find(std::begin(networkMagics), std::end(networkMagics), type) !=
            std::end(networkMagics)) {
            return Storage::network;
        }
    }
    const auto block = blockFolder(device, sysRoot);
    if (!block) {
        return Storage::unknown; // an anonymous device
    }
    // A whole disk has its queue; a partition's is its disk's, one folder up.
    auto rotational = rotationalFlag(*block + "/queue/rotational");
    if (!rotational) {
        rotational = rotationalFlag(*block + "/../queue/rotational");
    }
    if (!rotational) {
        return Storage::unknown;
    }
    return *rotational ? Storage::spinning : Storage::solidState;
}

int queueDepthOf(dev_t device, const std::string& sysRoot) {
    const auto block = blockFolder(device, sysRoot);
    if (!block) {
        return 0;
    }
    auto depth = number(*block + "/queue/nr_requests");
    if (!depth) {
        depth = number(*block + "/../queue/nr_requests");
    }
    return depth.value_or(0);
}

} // namespace ferrow::walker

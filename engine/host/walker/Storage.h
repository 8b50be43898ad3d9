#pragma once

#include <string>

#include <sys/types.h>

namespace ferrow::walker {

// What a walked file system keeps its folders on, as far as the reading threads care.
enum class Storage {
    memory,     // tmpfs, ramfs: a read never waits
    solidState, // a block device that does not rotate
    spinning,   // a block device that rotates (many virtual disks say so too)
    network,    // NFS, SMB, FUSE and the like: every read may wait on another machine
    unknown,    // a local file system whose device cannot be told (btrfs, overlay, ...)
};

// How many threads read ahead for one walk.
struct ReaderPlan {
    int readers = 2;        // from the start
    int waitingReaders = 2; // once reads are seen fetching blocks from the disk
    bool watchDisk = false; // whether slow reads are checked for fetched blocks at all
};

// The plan for a walk on `storage` that runs beside `share` - 1 others, with `processors`
// available to the process. `queueDepth`, when above 0, is the requests the device's queue holds:
// the readers waiting on the disk never outnumber it (nor fall below the first readers). Pure:
// the same arguments always give the same plan.
ReaderPlan readerPlan(Storage storage, int processors, int share = 1, int queueDepth = 0);

// The storage of the file system holding `path` on `device`: its type from statfs, and for a
// block device the "queue/rotational" flag under `sysRoot` (/sys/dev/block/MAJOR:MINOR, or its
// whole disk for a partition). Reads nothing else; never waits on anything but those two.
Storage storageOf(const std::string& path, dev_t device, const std::string& sysRoot);

// The requests the queue of the block device `device` holds ("queue/nr_requests" under `sysRoot`,
// the whole disk's for a partition); 0 when it cannot be told.
int queueDepthOf(dev_t device, const std::string& sysRoot);

} // namespace ferrow::walker

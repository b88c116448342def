// Reading one folder: the bulk-read request, the one decoder of its records, and the entry rules that
// turn records into nodes. Every scanner that builds a tree goes through these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FileNode.h"
#include "platform/FileIdentity.h"
#include "scan/ScanStats.h"

namespace quarrow {

namespace platform {
struct AttrList;
}

inline constexpr std::size_t kBulkReadBufferSize = 262144;

// One decoded record. `name` points into the read buffer and is valid until the next read.
struct RawEntry {
    std::string_view name;
    std::uint32_t objType = 0;
    std::int64_t modTime = 0;
    std::uint64_t fileID = 0;
    std::uint32_t linkCount = 1;
    std::int64_t allocSize = 0;
    std::uint32_t errorCode = 0;
};

// Decodes `count` records from `buffer`, calling `onEntry` for each in order. Every record length and
// name reference is checked against the record and the buffer before anything is read; returns false at
// the first malformed record (the entries before it have been delivered).
bool decodeRecords(const std::byte* buffer, std::size_t bufferSize, int count,
                   const std::function<void(const RawEntry&)>& onEntry);

using platform::FileIdentity;
using platform::FileIdentityHash;
using LinkedSizes = std::unordered_map<FileIdentity, std::int64_t, FileIdentityHash>;

// The skip-prefix rule: `folderPath` + "/" + `name` equals a prefix or lies below one.
bool isSkipped(std::string_view folderPath, std::string_view name, const std::vector<std::string>& skips);

// A folder's full path from its parent's path; the root "/" has the empty path.
std::string childPath(std::string_view folderPath, std::string_view name);

// The device of an open folder, for file identities.
std::uint64_t folderDevice(int dirFD) noexcept;

// A listed folder's device. Made with of(), it is read from the descriptor the first time a hard-linked
// file needs it: most folders hold none, and one system call per folder is a measurable share of a scan.
class FolderDevice {
public:
    // A device already known.
    FolderDevice(std::uint64_t device) noexcept : device_(device) {}
    static FolderDevice of(int dirFD) noexcept
    {
        FolderDevice d(0);
        d.dirFD_ = dirFD;
        return d;
    }

    std::uint64_t get() const noexcept
    {
        if (dirFD_ >= 0) {
            device_ = folderDevice(dirFD_);
            dirFD_ = -1;
        }
        return device_;
    }

private:
    mutable std::uint64_t device_;
    mutable int dirFD_ = -1;
};

// What the entry rules made of one record.
struct EntryResult {
    enum class Kind { skipped, dropped, file, folder };
    Kind kind = Kind::skipped;
    FileNode* node = nullptr;  // for file and folder
};

// Applies the entry rules to one record of the folder `folderPath` (empty for the root "/"), creating
// the node in `arena` and updating `stats` and `linked`. `device` is the listed folder's device.
EntryResult applyEntryRules(const RawEntry& entry, std::string_view folderPath, const FolderDevice& device,
                            const std::vector<std::string>& skips, LinkedSizes& linked, ScanStats& stats,
                            Arena& arena);

// Reads the open folder `dirFD` with the bulk request until the end, decoding every record into
// `onEntry`. Returns true when the listing ended in a way that counts as one skipped entry: a read that
// failed with a non-zero errno, or a malformed record.
bool readFolder(int dirFD, std::byte* buffer, std::size_t bufferSize,
                const std::function<void(const RawEntry&)>& onEntry);

// The bulk read every listing goes through; tests replace it to inject failures. Passing nullptr
// restores the platform's. Returns the previous one.
using BulkReadFunction = int (*)(int, const platform::AttrList&, void*, std::size_t, std::uint64_t);
BulkReadFunction setBulkReadForTesting(BulkReadFunction fn) noexcept;

}  // namespace quarrow

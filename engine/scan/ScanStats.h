// Counters of one scan, and the error a scan raises when its root cannot be examined.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "EngineError.h"

namespace quarrow {

struct ScanStats {
    std::int64_t fileCount = 0;       // file entries turned into nodes, repeated hard links included
    std::int64_t directoryCount = 0;  // folders opened and listed, the root included
    std::int64_t skippedCount = 0;    // entries and folders that could not be read
    std::int64_t totalBytes = 0;      // sum of the file nodes' sizes (hard links once)

    ScanStats& operator+=(const ScanStats& o) noexcept
    {
        fileCount += o.fileCount;
        directoryCount += o.directoryCount;
        skippedCount += o.skippedCount;
        totalBytes += o.totalBytes;
        return *this;
    }
    friend bool operator==(const ScanStats&, const ScanStats&) = default;
};

// The root of a scan could not be examined. Carries the path given to the scan and the errno.
class ScanError : public EngineError {
public:
    enum class Kind { cannotOpen };

    static ScanError cannotOpen(std::string path, int errorNumber)
    {
        return ScanError(Kind::cannotOpen, std::move(path), errorNumber);
    }

    Kind kind() const noexcept { return kind_; }
    const std::string& path() const noexcept { return path_; }
    int errorNumber() const noexcept { return errorNumber_; }

private:
    ScanError(Kind kind, std::string path, int errorNumber)
        : EngineError(path + ": " + std::strerror(errorNumber)), kind_(kind), path_(std::move(path)),
          errorNumber_(errorNumber)
    {
    }
    Kind kind_;
    std::string path_;
    int errorNumber_;
};

}  // namespace quarrow

// Times one parallel scan of a path and reports its counts, its duration and the process's peak memory
// per entry, on one line of key=value pairs that scripts can parse.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "scan/ParallelScan.h"

namespace {

// Peak resident set of this process in KiB.
long peakResidentKiB()
{
    struct rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const quarrow::ParallelScan::Result result = quarrow::ParallelScan::scan(argv[1]);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

        const quarrow::ScanStats& s = result.stats;
        const long peak = peakResidentKiB();
        const long long entries = s.fileCount + s.directoryCount;
        const double perEntry = entries > 0 ? static_cast<double>(peak) * 1024.0 / static_cast<double>(entries) : 0.0;
        std::printf("files=%lld folders=%lld skipped=%lld bytes=%lld seconds=%.3f peak_rss_kb=%ld "
                    "bytes_per_entry=%.1f\n",
                    static_cast<long long>(s.fileCount), static_cast<long long>(s.directoryCount),
                    static_cast<long long>(s.skippedCount), static_cast<long long>(s.totalBytes), elapsed.count(),
                    peak, perEntry);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scan_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}

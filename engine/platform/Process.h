// Runs a short-lived system command and collects what it prints, without ever waiting on it for long.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quarrow::platform {

struct ProcessResult {
    int terminationStatus = 0;  // the exit code, or the number of the signal that ended the program
    std::string standardOutput;
};

// Runs `executable` (an absolute path; no search) with `arguments` and blocks until it ends. Its standard
// input is empty; its standard error is read and thrown away, so neither stream can fill up and stall it.
// Absent when the program cannot be started, or when it is still running (or still holding its output
// open) after `timeLimit`: then it is killed with everything it started.
std::optional<ProcessResult> runProcess(const std::string& executable, const std::vector<std::string>& arguments,
                                        std::chrono::milliseconds timeLimit);

}  // namespace quarrow::platform

// A file-system operation that the system refused, with the system's own message.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "EngineError.h"

namespace quarrow {

// what() is the system's message for `code()` (strerror). A folder removed only in part also lists, for
// every entry inside it that stayed, "<path>: <message>", so that each can be reported on its own.
class SystemError : public EngineError {
public:
    explicit SystemError(int code, std::vector<std::string> entryFailures = {})
        : EngineError(std::strerror(code)), code_(code), entryFailures_(std::move(entryFailures))
    {
    }

    int code() const noexcept { return code_; }
    const std::vector<std::string>& entryFailures() const noexcept { return entryFailures_; }

private:
    int code_;
    std::vector<std::string> entryFailures_;
};

}  // namespace quarrow

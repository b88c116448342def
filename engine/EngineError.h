// The one base class of the errors the engine raises to its callers, and the cancellation error.
#pragma once

#include <stdexcept>
#include <string>

namespace quarrow {

// what() is the user-facing message where the error has one.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised by long computations whose stop token was triggered; they return nothing.
class Cancelled : public EngineError {
public:
    Cancelled() : EngineError("cancelled") {}
};

}  // namespace quarrow

#pragma once
// A host assertion: a misuse of a host interface that the real platform would
// catch in a debug build (the open protocol of objects, data exchange with a
// control a dialog does not have). korvex prints it and exits 1; tests see it
// as an exception.
#include <exception>
#include <string>
#include <utility>

#include "kvbase/export.h"

namespace kv {
struct KV_EXPORT HostAssertion : std::exception {
    explicit HostAssertion(std::string m) : message(std::move(m)) {}
    const char* what() const noexcept override { return message.c_str(); }
    std::string message;
};
} // namespace kv

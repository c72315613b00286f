#pragma once
/// \file The benchmarks' check of their set-up steps.
#include <stdexcept>
#include <string>

#include "kvbase/ErrorStatus.h"

/// A set-up step that fails leaves nothing worth measuring: stop loudly.
inline void need(Korv::ErrorStatus es) {
    if (es != Korv::eOk) throw std::runtime_error("set-up failed with status " + std::to_string(es));
}

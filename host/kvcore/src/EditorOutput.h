#pragma once
// What the commands, the input and the jigs write to the command line.
#include <string>

#include "kvbase/transcript.h"

namespace kvcore::detail {

inline void out(const std::wstring& text) { kv::Transcript::instance().write(text); }

} // namespace kvcore::detail

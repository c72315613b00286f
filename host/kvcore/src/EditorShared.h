#pragma once
// What several parts of the editor share: writing to the command line and the
// working drawing.
#include <string>

#include "kvbase/transcript.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace kvcore::detail {

inline void out(const std::wstring& text) { kv::Transcript::instance().write(text); }

inline KvDbDatabase* workingDb() { return kvdbHostApplicationServices()->workingDatabase(); }

} // namespace kvcore::detail

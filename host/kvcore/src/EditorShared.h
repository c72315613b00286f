#pragma once
// What several parts of the editor share: writing to the command line and the
// working drawing.
#include <cstdint>
#include <string>

#include "kvbase/transcript.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace kvcore::detail {

inline void out(const std::wstring& text) { kv::Transcript::instance().write(text); }

// The answer after its prompt; what the terminal showed as it was typed only goes into the transcript.
template <typename Item>
void outAnswer(const Item& item) {
    if (item.shownByTerminal) kv::Transcript::instance().record(item.shown() + L"\n");
    else out(item.shown() + L"\n");
}

inline KvDbDatabase* workingDb() { return kvdbHostApplicationServices()->workingDatabase(); }

// The run of the innermost command in progress: a number no other run of the session has
// had (0 while no command runs). Tells one run of a command from the next.
uint64_t currentCommandRun();

} // namespace kvcore::detail

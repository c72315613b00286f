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

// U inside the command in progress (typed as 'U at its prompt, or run by the command): true when
// it took back what the command recorded so far; false with the message why nothing was undone.
bool undoInsideCommand(std::wstring& message);

} // namespace kvcore::detail

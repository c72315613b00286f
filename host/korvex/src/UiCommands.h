#pragma once
// The user-interface side of the host (built when kvui exists): the UI driver
// with the --ui-policy, and the script commands that answer dialogs.
#include <string>

#include "korvex/Host.h"

namespace kvhost {
// Installs the UI driver (policy and snapshot folder from the options) and
// registers @dialog, @msgbox, @file, @color, @menu, @palette and @time.
void installUiCommands(Host& host);
// Between two script lines: pumps posted messages (the virtual clock stands
// still). False with `error` when the driver recorded a failure.
bool uiIdle(Host& host, std::wstring& error);
// After a script line that queues no answer of its own, when no command runs any more: false
// when a message-box answer is still queued. The box comes up in the command after its answer,
// so the run ends at that command's line, before a later line (a save) runs.
bool uiLineCheck(const std::wstring& line, std::wstring& error);
// At the end of a script: false when answers were queued that no dialog asked for.
bool uiEndCheck(std::wstring& error);
// After a failure reported at a terminal: the recorded failures and the answers still queued
// are forgotten, so that the next command the user types starts clean.
void uiForgetFailures();
// Takes the driver out (shutdown).
void uninstallUi();
} // namespace kvhost

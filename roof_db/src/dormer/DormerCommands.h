#pragma once
// The host command in progress, as the dormer's edits and its manager compare it.
#include <cwctype>
#include <initializer_list>
#include <string>

#include "kvcore/KvEdEditorServices.h"

namespace zr {
/// The running command's name without regard to case; false without a command. Each name
/// matches in both forms, with and without a leading "_".
inline bool isRunningCommand(std::initializer_list<const wchar_t*> names) {
    std::wstring running;
    if (kvcore::runningCommandName(running) != Korv::eOk) return false;
    for (wchar_t& c : running) c = static_cast<wchar_t>(std::towupper(c));
    const std::wstring bare = !running.empty() && running[0] == L'_' ? running.substr(1) : running;
    for (const wchar_t* name : names)
        if (bare == name) return true;
    return false;
}
inline bool hasRunningCommand() {
    std::wstring running;
    return kvcore::runningCommandName(running) == Korv::eOk;
}
} // namespace zr

#pragma once
/// \file A host command sent without echo, shared by the conversions.

namespace zeva::utilui {
/// Sends a host command (and one answer) quietly: "CMDECHO" is 0 for the command and has its
/// value again after.
void sendQuietCommand(const wchar_t* name, const wchar_t* option = nullptr);
} // namespace zeva::utilui

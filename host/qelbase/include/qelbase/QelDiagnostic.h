#pragma once
/// \file The framework's diagnostic routine: code reports a path it does not
/// expect to be taken. The stand-in keeps the texts in order (no message box,
/// nothing on the command line) so tests can read them.
#include <string>
#include <vector>

#include "kvbase/export.h"

KV_EXPORT void qelDiagnostic(const wchar_t* text);
/// The texts reported so far in this process, oldest first.
KV_EXPORT std::vector<std::wstring> qelDiagnostics();
KV_EXPORT void qelClearDiagnostics();
/// The framework's not-implemented report: code names the operation it does not support
/// (kept in order like the diagnostics, apart from them; nothing is shown or printed).
KV_EXPORT void qelNotImplemented(const wchar_t* operation);
/// The operations reported so far in this process, oldest first; qelClearDiagnostics clears them.
KV_EXPORT std::vector<std::wstring> qelNotImplementedReports();

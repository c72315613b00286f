#pragma once
/// \file Registration and removal of the proxy server in the classes root, and
/// the error record under HKEY_CURRENT_USER\Software\GaebProxyServer ("Error
/// Code", "Line number", "Location") that reports the first failing step.
#include <string>

#include "kvwin/types.h"

namespace gaebproxy {

/// What the error record's "Location" names: the registration unit.
extern const wchar_t* const kRegistrationUnit;

/// Writes the class, ProgID and type-library keys for the program at `programPath`
/// (LocalServer32 when the path ends in "exe", in any case), then registers the
/// type library found in the program or in the ".tlb" beside it. Resets the
/// error record first; the first failing step fills it and ends the work.
void registerServer(const std::wstring& programPath);
/// Deletes the class key, both ProgIDs and the library key, each with all below
/// it, then unregisters the type library. The first key that cannot be deleted
/// fills the error record and ends the work.
void unregisterServer(const std::wstring& programPath);

/// Sets the error record; failures to write it are ignored.
void writeErrorRecord(DWORD code, DWORD line, const wchar_t* location);

} // namespace gaebproxy

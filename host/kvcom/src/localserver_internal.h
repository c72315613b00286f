#pragma once
// What the activation asks of the local-server side inside kvcom.
#include <string>

#include "kvcom/objbase.h"

namespace kvcom::detail {

// The default value of HKCR\CLSID\{clsid}\<server>; empty when not registered.
std::wstring serverPath(REFCLSID clsid, const wchar_t* server);
// Creates the object in the program of `commandLine` (the LocalServer32 value),
// starting it unless a running one serves every client of the class.
HRESULT createLocalServerObject(REFCLSID clsid, const std::wstring& commandLine, REFIID riid, void** object);

} // namespace kvcom::detail

#pragma once
/// \file Module-wide state of the library (instance handle, extension module).
#include "kvbase/compat.h"

struct AFX_EXTENSION_MODULE;

namespace zu {
HINSTANCE moduleInstance();
AFX_EXTENSION_MODULE* extensionModule();
} // namespace zu

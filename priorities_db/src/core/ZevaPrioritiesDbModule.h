#pragma once
/// \file Module-wide state of the library (instance handle, extension module).
#include "kvbase/compat.h"

struct AFX_EXTENSION_MODULE;

namespace zp {
HINSTANCE moduleInstance();
AFX_EXTENSION_MODULE* extensionModule();
/// Forgets the priorities service found by the drawing start (the service goes with exitApp).
void forgetService();
} // namespace zp

#pragma once
/// \file Module statics of ZevaBaseUi shared between its entry and its application object.
#include "kvbase/compat.h"

struct AFX_EXTENSION_MODULE;

namespace zeva {
/// The MFC extension-module record of the library.
AFX_EXTENSION_MODULE* baseUiExtensionModule();
} // namespace zeva

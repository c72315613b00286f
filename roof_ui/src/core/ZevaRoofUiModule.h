#pragma once
/// \file Module statics of ZevaRoofUi shared between its entry and its application object.
#include "kvbase/compat.h"

struct AFX_EXTENSION_MODULE;

namespace zeva::roofui {
/// The MFC extension-module record of the library.
AFX_EXTENSION_MODULE* extensionModule();
} // namespace zeva::roofui

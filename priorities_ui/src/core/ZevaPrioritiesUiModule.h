#pragma once
/// \file Module statics of ZevaPrioritiesUi shared between its entry and its application object.
#include "kvbase/compat.h"

struct AFX_EXTENSION_MODULE;

namespace zeva::priorities {
/// The MFC extension-module record of the library.
AFX_EXTENSION_MODULE* extensionModule();
} // namespace zeva::priorities

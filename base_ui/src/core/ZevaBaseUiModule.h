#pragma once
/// \file Module statics of ZevaBaseUi shared between its entry and its application object.
#include "kvbase/compat.h"

struct AFX_EXTENSION_MODULE;
class KvDbDatabase;

namespace zeva {
/// The MFC extension-module record of the library.
AFX_EXTENSION_MODULE* baseUiExtensionModule();
} // namespace zeva

namespace zeva::ui {
/// Copies the style catalogue's styles that the drawing lacks into it, scaled
/// to its unit; stops quietly without a catalogue or when it cannot be read.
void importCatalogStyles(KvDbDatabase* target);
} // namespace zeva::ui

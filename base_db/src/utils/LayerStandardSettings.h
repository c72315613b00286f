#pragma once
// The layer manager's settings operations that reach outside the drawing: the
// style catalogue drawing, its key-style import and the layer standards folder.
#include <string>

#include "kvbase/ErrorStatus.h"

namespace QzDbLayerStandard {
/// The style catalogue drawing's path; empty when there is none.
std::wstring styleCatalogPath();
/// The registered catalogue's path (registry "General", "Catalog name"); the
/// default (framework folder, "catalog\", the defaults file's catalogue name)
/// is written there first when the value is missing or empty.
std::wstring registeredCatalogName();
/// Copies the catalogue's layer key styles (all, or the "Layer standard" one)
/// into the working drawing, keeping styles it has: 3 no catalogue or unusable
/// dictionaries; a catalogue that cannot be read copies nothing (success).
[[nodiscard]] Korv::ErrorStatus importLayerKeyStyles(bool all);
/// The folder holding the drawing's layer standards file; empty when none is found.
std::wstring layerStandardsFolder();
} // namespace QzDbLayerStandard

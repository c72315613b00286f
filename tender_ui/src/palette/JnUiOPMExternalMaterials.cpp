/// \file The property-palette entry for outside materials.
#include "ZevaGaebExportUi/JnUiOPMExternalMaterials.h"

KvDbObjectIdArray JnUiOPMExternalMaterials::paletteSelection;

void JnUiOPMExternalMaterials::registerEntry() {}

void JnUiOPMExternalMaterials::removeEntry() {}

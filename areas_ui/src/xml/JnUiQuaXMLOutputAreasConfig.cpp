/// \file The quantities XML writer as the areas plug-in carries it.
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiQuaXMLOutput.h"

const JnUiQuaXMLOutputConfig& zeva::areas::quantitiesXmlConfig() {
    static const JnUiQuaXMLOutputConfig areas{&zeva::areas::text, 4036, 10011, 10012, false};
    return areas;
}

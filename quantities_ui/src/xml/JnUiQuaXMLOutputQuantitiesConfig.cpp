/// \file The quantities XML writer as the quantities plug-in carries it: its
/// messages and the labels of the unconnected story come from this plug-in's
/// resources, and room descriptions are taken with their story.
#include "ZevaAreasUi/JnUiQuaXMLOutput.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"

const JnUiQuaXMLOutputConfig& zeva::quantities::quantitiesXmlConfig() {
    static const JnUiQuaXMLOutputConfig quantities{&zeva::quantities::text, 4039, 8279, 8191, true};
    return quantities;
}

/// \file The symbol line's palette entries: their dispatch identifiers and names.
#include "ZevaUtilUi/JnUIOPMSymLine.h"

#include "commands/ZevaUtilUiModule.h"

namespace {
// Each entry's name is the module text with its dispatch identifier.
void name(CQelDynamicProperty* property, DISPID id) {
    property->setDispId(id);
    property->setDisplayName(zeva::utilui::text(static_cast<unsigned>(id)).GetString());
}
} // namespace

JnUIOPMTurn::JnUIOPMTurn() { name(this, kDispId); }
JnUIOPMTurn::~JnUIOPMTurn() = default;
CQelDynamicProperty* JnUIOPMTurn::create() { return new JnUIOPMTurn(); }

JnUIOPMAdjust::JnUIOPMAdjust() { name(this, kDispId); }
JnUIOPMAdjust::~JnUIOPMAdjust() = default;
CQelDynamicProperty* JnUIOPMAdjust::create() { return new JnUIOPMAdjust(); }

JnUIOPMFactor::JnUIOPMFactor() { name(this, kDispId); }
JnUIOPMFactor::~JnUIOPMFactor() = default;
CQelDynamicProperty* JnUIOPMFactor::create() { return new JnUIOPMFactor(); }

/// \file The command handlers. Each takes no arguments; the ones the tools, the conversion and
/// the detail detach serve run them once those are in place, and answer nothing until then.
#include "commands/JnUiCmdHandlers.h"

#include "kvbase/transcript.h"

namespace zeva::utilui::handlers {

void setLayerZero() {}
void allLayersOn() {}
void allLayersOff() {}
void setLayerCurrent() {}
void selectedLayersOff() {}
void freezeSelectedLayers() {}
void freezeOffLayers() {}
void changeLayers() {}
void lockLayer() {}
void unlockLayer() {}
void swapLayers() {}
void layerOffCurrentViewport() {}
void healLines() {}
void breakLines() {}
void trimLines() {}
void expandLines() {}
void switchOff() {}
void switchOn() {}
void switchAllOn() {}
void insulation() {}
void barrier() {}
void planText() {}
void modifyPlanTexts() {}
void symbolLine() {}
void detailDetach() {}
void showDetail() {}
void copyRotate() {}
void moveRotate() {}
void importAlienDwg() {}
void snapshots() {}
void selectDimensionObjects() {}
void doubledObjects() {}
void detachJig() {}
void conversions() {}

// A line break on the command line, nothing else.
void dummy() { kvutPrintf(L"\n"); }
} // namespace zeva::utilui::handlers

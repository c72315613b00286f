/// \file The command handlers. Each takes no arguments; the ones the tools, the conversion and
/// the detail detach serve run them once those are in place, and answer nothing until then.
#include "commands/JnUiCmdHandlers.h"

#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaUtilUi/JnUi2DElementsDialog.h"
#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdFrame.h"
#include "kvwin/user.h"
#include "qelbase/QelResMgr.h"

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
void conversions() {
    const auto baseText = [](unsigned id) { return QelResMgr::getString(L"ZevaBaseUi", id); };
    if (QzUiUtils::isRefeditActivated()) {
        kvutPrintf(L"\n%s", baseText(10620).c_str());
        return;
    }
    if (QzUiUtils::isDwgCompareActivated()) {
        kvutPrintf(L"\n%s", baseText(10665).c_str());
        return;
    }
    JnUi2DElementsDialog dialog(kvedGetKorvFrame());
    if (dialog.DoModal() != IDOK) return;
    if (dialog.settings.mode == 4) {
        // The object-free copy has no driver yet: say so instead of pretending a file was written.
        kvutPrintf(L"\n%s (%s)\n", baseText(10448).c_str(), Korv::korvErrorStatusText(Korv::eNotImplemented));
        return;
    }
    ZevaUiConversionJob job(3);
    job.settings = dialog.settings;
    job.run();
}

// A line break on the command line, nothing else.
void dummy() { kvutPrintf(L"\n"); }
} // namespace zeva::utilui::handlers

/// \file The command handlers. Each takes no arguments; the ones the tools, the conversion and
/// the detail detach serve run them once those are in place, and answer nothing until then.
#include "commands/JnUiCmdHandlers.h"

#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaUtilUi/JnUiLayerCommands.h"
#include "ZevaUtilUi/JnUiLineCommands.h"
#include "ZevaUtilUi/JnUiSLineDlg.h"
#include "ZevaUtilUi/JnUiCmdD2utilities.h"
#include "ZevaUtilUi/JnUiImportAlienDwgDialog.h"
#include "ZevaUtilUi/QzUiDimObjSelector.h"
#include "ZevaUtilUi/QzUiDoubleCheckDlg.h"
#include "ZevaUtilUi/QzUiPlanLabelling.h"
#include "ZevaUtilUi/QzUiPolyTransform.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbEntities.h"
#include "qelbase/QelRmCString.h"
#include "tools/ToolSupport.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaUtilUi/JnUi2DElementsDialog.h"
#include "ZevaUtilUi/JnUiObjectFreeJob.h"
#include "kvbase/WriteFailure.h"
#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/resbuf.h"
#include "kvwin/user.h"
#include "qelbase/QelResMgr.h"
#include "ZevaUtilUi/QzUiJigDetach.h"
#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "qelbase/QelUiPrompts.h"
#include "ZevaUtilUi/QzUiDetachTargets.h"

namespace zeva::utilui::handlers {

namespace {
// Lines on locked layers are edited like all others: the layers are unlocked for the worker
// and locked again afterwards.
void onUnlockedLayers(void (*worker)()) {
    (void)QzDbLayerManager_::instance().unlockAllLayers(true);
    worker();
    (void)QzDbLayerManager_::instance().unlockAllLayers(false);
}

// An integer system variable (CMDECHO, TEXTEVAL) at 0 while the handler drives host commands;
// the saved value, of the type it had, comes back on every way out.
class HandlerQuietVar {
public:
    explicit HandlerQuietVar(const wchar_t* name) : mName(name) {
        if (kvedGetVar(name, &mSaved) != RTNORM) return;
        if (mSaved.restype != RTSHORT && mSaved.restype != RTLONG) return;
        mChanged = true;
        set(0);
    }
    ~HandlerQuietVar() {
        if (mChanged) (void)kvedSetVar(mName, &mSaved);
    }
    HandlerQuietVar(const HandlerQuietVar&) = delete;
    HandlerQuietVar& operator=(const HandlerQuietVar&) = delete;
    // A value of the saved type for the time being.
    void set(int value) {
        if (!mChanged) return;
        resbuf rb = mSaved;
        if (rb.restype == RTSHORT) rb.resval.rint = static_cast<short>(value);
        else rb.resval.rlong = value;
        (void)kvedSetVar(mName, &rb);
    }

private:
    const wchar_t* mName;
    resbuf mSaved{};
    bool mChanged = false;
};

std::wstring handlerText(unsigned id) { return QelResMgr::getString(L"ZevaUtilUi", id); }

// Runs the host command on the set: the set, Enter, the base point, a pause for the user, two
// Enters.
int handlerRunOnSet(const wchar_t* command, const ads_name set, const KvGePoint3d& base) {
    const ads_point p = {base.x, base.y, base.z};
    resbuf* list =
        kvutBuildList(RTSTR, command, RTPICKS, set, RTSTR, L"", RT3DPOINT, p, RTSTR, L"\\", RTSTR, L"", RTSTR, L"", 0);
    const int rc = kvedCommandS(list);
    kvutRelRb(list);
    return rc;
}

// Copy or move, then rotate what was copied or moved about the point the user put it at.
void handlerTransformAndRotate(bool copy) {
    JnContextReactor reactor;
    ads_name last = {0, 0};
    if (copy && kvedEntLast(last) != RTNORM) return;
    ads_name set = {0, 0};
    {
        // The selection asks with the handler's own prompt and says what it found in the same words.
        const QzUiSelectionText::InForce selectionTexts;
        const std::wstring prompt = handlerText(copy ? 1080 : 1081) + L": ";
        const wchar_t* prompts[2] = {prompt.c_str(), prompt.c_str()};
        if (kvedSSGet(L":$", prompts, nullptr, nullptr, set) != RTNORM) return;
    }
    ads_point picked = {0, 0, 0};
    if (kvedGetPoint(nullptr, (handlerText(1059) + L": ").c_str(), picked) != RTNORM) {
        (void)kvedSSFree(set);
        return;
    }
    kvutPrintf(L"\n%s", handlerText(1060).c_str());
    const HandlerQuietVar textEval(L"TEXTEVAL");
    HandlerQuietVar echo(L"CMDECHO");
    kvedAddInputContextReactor(&reactor);
    const int done = handlerRunOnSet(copy ? L"_COPY" : L"_MOVE", set, KvGePoint3d(picked[0], picked[1], picked[2]));
    const KvGePoint3d rotationBase = reactor.lastPoint();
    kvedRemoveInputContextReactor(&reactor);
    if (done == RTNORM && copy) {
        // The copies follow the remembered last entity, as many as were selected.
        int32_t count = 0;
        (void)kvedSSLength(set, &count);
        (void)kvedSSFree(set);
        set[0] = set[1] = 0;
        ads_name entity = {0, 0};
        if (kvedEntNext(last, entity) == RTNORM) {
            (void)kvedSSAdd(entity, nullptr, set);
            for (int32_t i = 1; i < count && kvedEntNext(entity, entity) == RTNORM; ++i)
                (void)kvedSSAdd(entity, set, set);
        }
    }
    if (done == RTNORM && (set[0] != 0 || set[1] != 0)) {
        echo.set(1);
        kvutPrintf(L"\n%s", handlerText(1061).c_str());
        echo.set(0);
        (void)handlerRunOnSet(L"_ROTATE", set, rotationBase);
    }
    if (set[0] != 0 || set[1] != 0) (void)kvedSSFree(set);
}
} // namespace

void setLayerZero() { zeva::utilui::layers::setLayerZero(); }
void allLayersOn() { zeva::utilui::layers::setAllLayersOff(false); }
void allLayersOff() { zeva::utilui::layers::setAllLayersOff(true); }
void setLayerCurrent() { zeva::utilui::layers::setLayerCurrent(); }
void selectedLayersOff() { zeva::utilui::layers::switchSelectedLayers(false); }
void freezeSelectedLayers() { zeva::utilui::layers::switchSelectedLayers(true); }
void freezeOffLayers() { zeva::utilui::layers::freezeOffLayers(); }
void changeLayers() { zeva::utilui::layers::changeLayers(); }
void lockLayer() { zeva::utilui::layers::lockLayer(); }
void unlockLayer() { zeva::utilui::layers::unlockLayer(); }
void swapLayers() { zeva::utilui::layers::swapLayers(); }
void layerOffCurrentViewport() { zeva::utilui::layers::layerOffCurrentViewport(); }
void healLines() { onUnlockedLayers(&zeva::utilui::lines::healLines); }
void breakLines() { onUnlockedLayers(&zeva::utilui::lines::breakLines); }
void trimLines() { onUnlockedLayers(&zeva::utilui::lines::trimLines); }
void expandLines() { onUnlockedLayers(&zeva::utilui::lines::expandLines); }
void switchOff() { zeva::utilui::layers::switchOff(); }
void switchOn() { zeva::utilui::layers::switchOn(); }
void switchAllOn() { zeva::utilui::layers::switchAllOn(); }
void insulation() {
    (void)QzDbLayerManager_::instance().unlockAllLayers(true);
    (void)QzUiPolyTransform::instance()->insulation();
    (void)QzDbLayerManager_::instance().unlockAllLayers(false);
}
void barrier() { (void)QzUiPolyTransform::instance()->barrier(); }
void planText() { QzUiPlanLabelling::instance().label(); }
void modifyPlanTexts() { QzUiPlanLabelling::instance().modify(); }
// The chosen curves become symbol lines of the dialog's style and options; each source gets its
// own symbol line or none, so a source that yields none never touches an earlier one.
void symbolLine() {
    JnUiSLineDlg dialog(nullptr);
    if (dialog.DoModal() != IDOK) return;
    const KvDbObjectIdArray& chosen = dialog.conversionList();
    const QelRmCString style(dialog.workingStyle().mName.GetString());
    // Only a source that a symbol line now stands for may go: one that gave none (a symbol line
    // or detail marker picked among the curves) or whose line could not be added stays.
    KvDbObjectIdArray converted;
    for (int i = 0; i < chosen.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, chosen[i], KvDb::kForRead) != Korv::eOk) continue;
        ZevaDbSymLine* made = nullptr;
        if (KvDbCurve* curve = KvDbCurve::cast(entity)) ZevaDbSymLine::copyCurve(curve, made);
        entity->close();
        if (made == nullptr) continue;
        made->setStyle(style);
        if (zeva::utilui::appendToCurrentSpace(made) != Korv::eOk) {
            delete made;
            continue;
        }
        made->setAdjust(dialog.adjust());
        made->setTurn(dialog.turn());
        made->setFactor(dialog.factor());
        made->close();
        converted.append(chosen[i]);
    }
    if (dialog.eraseChosen())
        for (int i = 0; i < converted.length(); ++i) {
            KvDbEntity* entity = nullptr;
            if (kvdbOpenObject(entity, converted[i], KvDb::kForWrite) != Korv::eOk) continue;
            (void)entity->erase();
            entity->close();
        }
    JnDbSymLineStyleManager::updateSymLines();
}
// The drawing a picked detail marker names is shown: activated when open, else opened.
void showDetail() {
    const QzUiSelectionText::InForce selectionTexts;
    QelUiEntityPrompt prompt(handlerText(1056).c_str(), {ZevaDbDetailMarker::desc()}, false);
    if (prompt.run() != QelUiPrompt::kValid) return;
    CString fileName;
    ZevaDbDetailMarker* marker = nullptr;
    if (kvdbOpenObject(marker, prompt.id(), KvDb::kForRead) != Korv::eOk) return;
    fileName = marker->getFileName();
    marker->close();
    if (fileName.IsEmpty()) return;
    (void)showDrawing(fileName.GetString());
}
void copyRotate() { handlerTransformAndRotate(true); }
void moveRotate() { handlerTransformAndRotate(false); }
// The checks chosen in the dialog run first, without echo, then the import with a meter on the
// status bar that the manager only borrows.
void importAlienDwg() {
    JnUiImportAlienDwgDialog dialog(kvedGetKorvFrame());
    if (dialog.DoModal() != IDOK) return;
    const JnDbImportData& chosen = dialog.importData;
    const auto quietly = [](std::initializer_list<const wchar_t*> tokens) {
        const HandlerQuietVar echo(L"CMDECHO");
        resbuf* list = nullptr;
        resbuf* last = nullptr;
        for (const wchar_t* token : tokens) {
            resbuf* item = kvutBuildList(RTSTR, token, 0);
            if (last == nullptr) list = item;
            else last->rbnext = item;
            last = item;
        }
        (void)kvedCommandS(list); // a host without the command says so on the command line
        kvutRelRb(list);
    };
    if (chosen.doAudit != 0) quietly({L"_AUDIT", L"_Y"});
    if (chosen.doPurgeAll != 0) quietly({L"_-PURGE", L"_A", L"*", L"_N"});
    if (chosen.doCheckMeasurement != 0) {
        resbuf value{};
        if (kvedGetVar(L"LTSCALE", &value) == RTNORM && value.restype == RTREAL)
            kvutPrintf(L"\nLTSCALE = %f", value.resval.rreal);
        // An imperial drawing is worth a box the user has to answer.
        if (kvedGetVar(L"MEASUREMENT", &value) == RTNORM && value.restype == RTSHORT && value.resval.rint == 0) {
            CWnd* frame = kvedGetKorvFrame();
            // A box with OK alone: its answer is OK.
            (void)::MessageBoxW(frame != nullptr ? frame->GetSafeHwnd() : nullptr, handlerText(4009).c_str(),
                                QelResMgr::getString(L"ZevaBaseUi", 10503).c_str(), MB_OK);
        }
    }
    JnAiProgressMeter meter;
    JnDbImportAlienDwgManager& manager = JnDbImportAlienDwgManager::instance();
    manager.m_progressMeter = &meter;
    // The import reads the views from the viewport table: it gets what the screen shows now.
    (void)kvedVportsToVportTableRecords(); // a drawing without its active record imports as it is
    manager.processDwg();
    manager.m_progressMeter = nullptr;
}
// The host's layer states run once this command has ended, without echo.
void snapshots() {
    const HandlerQuietVar echo(L"CMDECHO");
    KvApDocManager& documents = KvApDocManager::instance();
    (void)documents.sendStringToExecute(documents.curDocument(), L"LAYERSTATE\n", true, false, false);
}
void selectDimensionObjects() { QzUiDimObjSelector::instance().selectDimensionedObjects(); }
void doubledObjects() {
    QzUiDoubleCheckDlg dialog(L"ZevaUtilUi", QzUiDoubleCheckDlg::kTemplate, QzUiDoubleCheckDlg::kLayout, nullptr);
    (void)dialog.DoModal();
}
void detachJig() {
    QzUiJigDetach jig;
    jig.run();
}
void conversions() {
    const auto baseText = [](unsigned id) { return QelResMgr::getString(L"ZevaBaseUi", id); };
    if (QzUiUtils::isRefeditActivated()) {
        QzUiUtils::printFailure(CString(L"\n") + baseText(10620).c_str());
        return;
    }
    if (QzUiUtils::isDwgCompareActivated()) {
        QzUiUtils::printFailure(CString(L"\n") + baseText(10665).c_str());
        return;
    }
    if (ZevaIfRefurbish* refurbish = queryIfRefurbish(); refurbish != nullptr && refurbish->vetoesConversion(false)) {
        CWnd* frame = kvedGetKorvFrame();
        (void)::MessageBoxW(frame != nullptr ? frame->GetSafeHwnd() : nullptr, baseText(10433).c_str(),
                            baseText(10611).c_str(), MB_OK | MB_ICONWARNING);
        return;
    }
    JnUi2DElementsDialog dialog(kvedGetKorvFrame());
    if (dialog.DoModal() != IDOK) return;
    if (dialog.settings.mode == 4) {
        JnUiObjectFreeJob job;
        job.settings = dialog.settings;
        if (const Korv::ErrorStatus es = job.run(); es != Korv::eOk) {
            kvutPrintf(L"\n%s (%s)\n", baseText(10448).c_str(), QelResMgr::statusText(es));
            // No file was written: it is named with the reason and counted as a failed write, so
            // a script ends at this command.
            kv::reportFailedWrite(job.settings.fileName.GetString(), es);
        } else {
            CString written;
            written.Format(baseText(10590).c_str(), job.settings.fileName.GetString());
            kvutPrintf(L"\n%s\n", written.GetString());
        }
        return;
    }
    ZevaUiConversionJob job(3);
    job.settings = dialog.settings;
    job.run();
}

// A line break on the command line, nothing else.
void dummy() { kvutPrintf(L"\n"); }
} // namespace zeva::utilui::handlers

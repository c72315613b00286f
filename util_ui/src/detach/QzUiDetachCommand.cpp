/// \file The detail detach command: the user outlines a detail by a closed polyline or by the
/// corners of a window, chooses in the dialog where it goes, and the detail is collected, marked
/// in the plan and handed to the chosen target.
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "ZevaUtilUi/JnUiDetach2dDlg.h"
#include "ZevaUtilUi/JnUiXRefKeeper.h"
#include "ZevaUtilUi/QzUi2DUtils.h"
#include "ZevaUtilUi/QzUiDetachManager.h"
#include "commands/JnUiCmdHandlers.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/resbuf.h"
#include "mfcx/CWnd.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelUiPrompts.h"

namespace {

constexpr const wchar_t* kDetachCommandModule = L"ZevaUtilUi";
constexpr const wchar_t* kDetachPolylineKw = L"ZEVA_D2U_DETACH_POLY_KW";

std::wstring detachCommandText(unsigned id) { return QelResMgr::getString(kDetachCommandModule, id); }

bool detachCommandReal(const wchar_t* name, double& value) {
    resbuf rb{};
    if (kvedGetVar(name, &rb) != RTNORM) return false;
    if (rb.restype == RTREAL) value = rb.resval.rreal;
    else if (rb.restype == RTSHORT) value = rb.resval.rint;
    else return false;
    return true;
}

void detachCommandSetReal(const wchar_t* name, double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    (void)kvedSetVar(name, &rb);
}

// Points relative to the view would be drawn too small or too large in the detail: for the
// command they get a fixed size from the view's height, and the relative size comes back on
// every way out.
class DetachPointSize {
public:
    DetachPointSize() {
        if (!detachCommandReal(L"PDSIZE", mSaved)) return;
        const double p = mSaved == 0 ? -5.0 : mSaved;
        if (p >= 0) return;
        double viewSize = 0;
        if (!detachCommandReal(L"VIEWSIZE", viewSize)) return;
        detachCommandSetReal(L"PDSIZE", -p * viewSize / 200.0);
        mRestore = true;
    }
    ~DetachPointSize() {
        if (mRestore) detachCommandSetReal(L"PDSIZE", mSaved);
    }
    DetachPointSize(const DetachPointSize&) = delete;
    DetachPointSize& operator=(const DetachPointSize&) = delete;

private:
    double mSaved = 0;
    bool mRestore = false;
};

// The drawing's external references are bound into it or detached while the detail is
// collected and written; whatever way the run ends, they are attached again where they were.
class DetachXRefsAside {
public:
    DetachXRefsAside(KvDbDatabase* db, bool include, bool plainBind) : mDb(db) {
        JnUiXRefKeeper& keeper = JnUiXRefKeeper::instance();
        (void)keeper.collect(mDb);
        if (include) (void)keeper.bindAll(!plainBind, mDb);
        else (void)keeper.detachAll(mDb);
    }
    ~DetachXRefsAside() { (void)JnUiXRefKeeper::instance().reattach(mDb); }
    DetachXRefsAside(const DetachXRefsAside&) = delete;
    DetachXRefsAside& operator=(const DetachXRefsAside&) = delete;

private:
    KvDbDatabase* mDb;
};

Korv::ErrorStatus detachToTarget(QzUiDetachManager& manager, const JnUiDetach2dDlg& dialog) {
    switch (dialog.mInsertIn) {
    case 0: return manager.outputToCurrentDrawing();
    case 1: return manager.outputToNewDrawing(dialog.mTemplatePath);
    case 2: return manager.outputToDrawing(dialog.mDrawingPath);
    case 3: return manager.linkToDrawing(dialog.mLinkedDrawingPath);
    default: return Korv::eOutOfRange;
    }
}

// Whether anything of the drawing (beside the detail's own marker) entered the detail: the
// outline copy and the label text are kept under the null id.
bool holdsDrawingObjects(const QzUiDetachManager& manager, const KvDbObjectId& markerId) {
    for (const auto& [source, entity] : manager.entities)
        if (entity != nullptr && !source.isNull() && source != markerId) return true;
    return false;
}

// Twice the area the closed outline's vertices enclose: 0 for a window whose corners share an x
// or a y (or a view plane coordinate), which outlines nothing.
double outlineArea(const KvDbPolyline* outline) {
    double twice = 0;
    const unsigned n = outline->numVerts();
    for (unsigned i = 0; i < n; ++i) {
        KvGePoint2d a, b;
        outline->getPointOrKeep(i, a);
        outline->getPointOrKeep((i + 1) % n, b);
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

// One detail from the dialog on: `marker` is the outline the detail marker is made from,
// `collect` gathers the detail in the outline's colour. False when the dialog was cancelled.
bool detachOutlined(const KvDbPolyline* marker, const std::function<Korv::ErrorStatus(const KvCmColor&)>& collect,
                    const std::function<bool(KvGePoint3d&)>& askBasePoint) {
    JnUiDetach2dDlg dialog(nullptr);
    if (dialog.DoModal() != IDOK) return false;
    dialog.collectResults();
    if (CWnd* frame = kvedGetKorvFrame())
        (void)frame->RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);

    QzUiDetachManager* manager = QzUiDetachManager::instance();
    if (dialog.mInsertIn == 0) {
        KvGePoint3d base;
        if (askBasePoint(base)) manager->setBasePoint(base);
    }
    manager->setLabel(dialog.mLabel);
    manager->setConvertToVmrBlocks(dialog.mConvertToVmrBlocks);
    manager->setScale(dialog.mScaleFactor);

    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    const bool marked = dialog.mMarkWithFrame || dialog.mLabelArea;
    CString styleName = manager->getLabel();
    KvDbObjectId markerId;
    if (marked) {
        (void)ZevaDbDetailMarker::createTextStyle(styleName, dialog.mFontFace.GetString(), dialog.mBold, dialog.mItalic,
                                                  dialog.mFontSize);
        auto* made = new ZevaDbDetailMarker(marker);
        made->setLabel(manager->getLabel());
        made->setTextStyle(styleName);
        made->setColor(dialog.mFontColor);
        made->setDrawFrame(dialog.mMarkWithFrame);
        made->setDrawLabel(dialog.mLabelArea);
        if (db != nullptr && QzUi2DUtils::instance()->appendToCurrentSpace(made, db) == Korv::eOk) {
            markerId = made->objectId();
            made->close();
        } else {
            delete made;
        }
    }
    if (dialog.mLabelArea) manager->createLabelText(styleName, dialog.mFontColor);
    const KvCmColor color = marked ? dialog.mFontColor : KvCmColor();

    Korv::ErrorStatus written = Korv::eOk;
    if (dialog.mInsertIn == 3) {
        manager->clearLabelText();
        written = detachToTarget(*manager, dialog);
    } else {
        DetachXRefsAside aside(db, dialog.mIncludeXRefs, dialog.mBindXRefs);
        // A detail whose objects could not be collected would hold its outline alone: none is
        // written, and the command says why.
        const Korv::ErrorStatus collected = collect(color);
        if (collected == Korv::eOk && !holdsDrawingObjects(*manager, markerId)) {
            // Only the outline and its label were collected: a detail of its frame alone is no
            // detail. Nothing is written and the marker made for it goes again.
            manager->clearEntities();
            if (!markerId.isNull()) (void)eraseDeep(markerId); // made by this run, erasable
            QzUiUtils::printFailure(detachCommandText(4014).c_str());
            return true;
        }
        if (collected == Korv::eOk) {
            written = detachToTarget(*manager, dialog);
        } else {
            CString message;
            message.Format(detachCommandText(4011).c_str(), static_cast<int>(collected),
                           QelResMgr::statusText(collected));
            kv::reportCommandRefused(message.GetString()); // a script run ends with status 1
        }
    }
    if (written != Korv::eOk) kvutPrintf(L"\n%s\n", QelResMgr::statusText(written));

    ZevaDbDetailMarker* placed = nullptr;
    if (!markerId.isNull() && kvdbOpenObject(placed, markerId, KvDb::kForWrite) == Korv::eOk) {
        placed->setFileName(manager->getFileName());
        placed->close();
    }
    return true;
}

bool detachAskPoint(const std::wstring& message, KvGePoint3d& point) {
    ads_point p = {0, 0, 0};
    if (kvedGetPoint(nullptr, (message + L": ").c_str(), p) != RTNORM) return false;
    point.set(p[0], p[1], p[2]);
    return true;
}

// The polyline branch: true when the command is done, false to go back to the first prompt.
bool detachByPickedPolyline() {
    const std::wstring message = detachCommandText(1053);
    for (;;) {
        KvDbObjectId id;
        const QzUiSelectionText::InForce selectionTexts;
        const int status = qel::selectEntity(message.c_str(), {KvDbPolyline::desc()}, id);
        if (status == qel::kSelectCancelled) return false;
        if (status != qel::kSelectDone) continue;
        KvDbPolyline* polyline = nullptr;
        if (kvdbOpenObject(polyline, id, KvDb::kForRead) != Korv::eOk) continue;
        if (polyline->numVerts() == 0 || !polyline->isClosed()) {
            // Asked again: an answer a script gave ends the run at its line.
            kvutPrintf(L"\n%s", detachCommandText(4010).c_str());
            kvedAnswerRefused(detachCommandText(4010).c_str());
            polyline->close();
            continue;
        }
        QzUiDetachManager* manager = QzUiDetachManager::instance();
        const bool done = detachOutlined(
            polyline, [&](const KvCmColor& color) { return manager->detachByBoundary(polyline, color); },
            [](KvGePoint3d& base) { return detachAskPoint(detachCommandText(1054), base); });
        polyline->close();
        if (done) return true;
    }
}

// The window branch from its first corner: true when the command is done.
bool detachByPickedWindow(const KvGePoint3d& first) {
    const ads_point base = {first.x, first.y, first.z};
    ads_point p = {0, 0, 0};
    if (kvedGetCorner(base, (detachCommandText(1055) + L": ").c_str(), p) != RTNORM) return false;
    const KvGePoint3d second(p[0], p[1], p[2]);
    QzUiDetachManager* manager = QzUiDetachManager::instance();
    KvDbPolyline* frame = manager->makeWindowFrame(first, second);
    if (outlineArea(frame) <= 1e-12) {
        // Asked again from the first corner: an answer a script gave ends the run at its line.
        delete frame;
        kvutPrintf(L"\n%s", detachCommandText(4015).c_str());
        kvedAnswerRefused(detachCommandText(4015).c_str());
        return false;
    }
    const bool done = detachOutlined(
        frame, [&](const KvCmColor& color) { return manager->detachByWindow(first, second, color); },
        [](KvGePoint3d& at) { return detachAskPoint(detachCommandText(1054), at); });
    delete frame;
    return done;
}

} // namespace

namespace zeva::utilui::handlers {

void detailDetach() {
    const DetachPointSize pointSize;
    QelUiKeywordList keywords(kDetachCommandModule);
    keywords.add(1053, kDetachPolylineKw);
    const std::wstring prompt = detachCommandText(1052) + L" [" + keywords.localString() + L"]: ";
    const std::wstring initGet = keywords.local(0) + L" _ " + keywords.global(0);
    for (;;) {
        (void)kvedInitGet(0, initGet.c_str());
        ads_point p = {0, 0, 0};
        const int status = kvedGetPoint(nullptr, prompt.c_str(), p);
        if (status == RTCAN) return;
        if (status == RTKWORD) {
            wchar_t keyword[512] = {0};
            if (kvedGetInput(keyword) == RTNORM && std::wstring(keyword) == kDetachPolylineKw &&
                detachByPickedPolyline())
                return;
        } else if (status == RTNORM && detachByPickedWindow(KvGePoint3d(p[0], p[1], p[2]))) {
            return;
        }
    }
}

} // namespace zeva::utilui::handlers

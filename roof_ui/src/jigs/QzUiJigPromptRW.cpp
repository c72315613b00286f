/// \file The roof-window placement prompt: roof, dragged windows over its faces, and the
/// keyword actions that change the placed record while it runs.
#include "ZevaRoofUi/QzUiJigPromptRW.h"

#include <cmath>
#include <cwchar>
#include <string>

#include "../core/SheetWrites.h"
#include "../jigs/RoofSettingsSupport.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaRoofDb/JnDbRoofWindowDisplayManager.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbAnchorWindowToRoof.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiRWModeless.h"
#include "ZevaRoofUi/JnUiRoofCommandHelpers.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdUcs.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbUnitsText.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelStyleSupport.h"
#include "qelprofile/QelGeProfile.h"

namespace {

void rwJigPrint(unsigned id) { kvutPrintf(L"\n%s\n", zeva::roofui::text(id).GetString()); }

// The pick of the roof is asked again after the message: an answer a script gave ends the run
// at its line.
void rwJigPrintRefusal(unsigned id) {
    rwJigPrint(id);
    kvedAnswerRefused(zeva::roofui::text(id).GetString());
}

bool rwJigIsRoof(KvDbObject* object) {
    if (object == nullptr) return false;
    KvRxClass* cls = object->isA();
    if (cls == QelDbRoof::desc() || cls == QelDbRoofSlab::desc()) return true;
    return cls == QelDbMassElem::desc() &&
           QzDbDefinesManager::isComplexRoof(static_cast<QelDbMassElem*>(object), false, false, true);
}

// A preview not yet in a drawing is deleted; one that is is erased.
void rwJigDiscard(ZevaDbRoofWindow*& window) {
    if (window == nullptr) return;
    ZevaDbRoofWindow* w = window;
    window = nullptr;
    if (w->objectId().isNull()) {
        delete w;
        return;
    }
    zeva::eraseOpened(w);
    w->close();
}

std::wstring rwJigLength(double value) {
    wchar_t text[64] = {0};
    if (kvdbRToS(value, -1, -1, text, 64) != RTNORM) std::swprintf(text, 64, L"%.4f", value);
    return text;
}

// A bound window whose height gives no line on the roof's top (below its lowest point or above
// its highest) stands nowhere: the message names the distance, the height it gives and the
// range the roof offers, and an answer a script gave ends the run at its line.
void rwJigRefuseHeight(const JnDbRoofWindowData& data) {
    QelDbGeo* roof = nullptr;
    if (data.free() || data.masterRoofId().isNull() ||
        kvdbOpenObject(roof, data.masterRoofId(), KvDb::kForRead) != Korv::eOk) {
        rwJigPrintRefusal(4043);
        return;
    }
    const JnDbRoofWindowManager& windows = JnDbRoofWindowManager::instance();
    double lowest = 0.0, highest = 0.0;
    // 3 only for another object or a roof without upper surface: the range stays as set above.
    (void)windows.getRoofHeightRange(roof, lowest, highest);
    const double distance = data.fromParapet() ? data.parapetDist() : data.headDist();
    const double height = windows.getEaveElevation(roof, distance);
    roof->close();
    CString message;
    message.Format(zeva::roofui::text(data.fromParapet() ? 4050 : 4051).GetString(), rwJigLength(distance).c_str(),
                   rwJigLength(height).c_str(), rwJigLength(lowest).c_str(), rwJigLength(highest).c_str());
    kvutPrintf(L"\n%s\n", message.GetString());
    kvedAnswerRefused(message.GetString());
}

double rwJigPrecisionStep() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    return std::pow(10.0, -(db != nullptr ? db->luprec() : 4));
}

template <class F>
QzUiPromptHandler rwJigHandler(F f) {
    return static_cast<QzUiPromptHandler>(f);
}

} // namespace

QzUiJigPromptRW::QzUiJigPromptRW() : QzUiJigPrompt(L"", L"", nullptr) {
    setEscape(false);
    zeva::roofui::settings::windowStylesHeld(mHadStyleDictionary, mHadStandardStyle);
    (void)JnUiDormexDialogManager::instance().loadRoofWindowSettings(mData);
    mData.setLayer(QelRmCString(getLayerName(L"ROOFWINDOW")));
    updatePromptKeywords(0);
    getPromptStrings(mDisplayText, mKeywordList);
    auto* palette = new JnUiRWModeless(this, &mData);
    if (palette->Create(JnUiRWModeless::kTemplate, kvedGetKorvFrame())) setModelessDialog(palette);
    else delete palette;
}

QzUiJigPromptRW::~QzUiJigPromptRW() {
    rwJigDiscard(mPreview);
    (void)JnUiDormexDialogManager::instance().saveRoofWindowSettings(mData);
    // The palette edits the record: it goes before the record does.
    qzUiClosePromptDialog(mpModeless);
    // A run that leaves no window (those taken back with the undo keyword count as never placed)
    // leaves the drawing's window styles as it found them.
    if (mCreatedIds.isEmpty()) zeva::roofui::settings::takeBackWindowStyles(mHadStyleDictionary, mHadStandardStyle);
}

JnUiRWModeless* QzUiJigPromptRW::palette() const { return dynamic_cast<JnUiRWModeless*>(mpModeless); }

void QzUiJigPromptRW::updatePromptKeywords(int mode) {
    if (mode != 0 && mode != 1) return;
    for (int i = 0; i < 7; ++i) deleteItem(0);
    setPromptBaseText(zeva::roofui::text(mode == 0 ? 1018 : 1019));
    using Self = QzUiJigPromptRW;
    const std::pair<unsigned, QzUiPromptHandler> items[] = {{10207, rwJigHandler(&Self::onFree)},
                                                            {10206, rwJigHandler(&Self::onUndo)},
                                                            {10203, rwJigHandler(&Self::onMatch)},
                                                            {10205, rwJigHandler(&Self::onDialog)}};
    for (const auto& item : items) addItem(new QzUiPromptItem(QelRmCString(L"ZevaBaseUi", item.first), item.second));
    if (mode == 1) getPromptStrings(mDisplayText, mKeywordList);
}

int QzUiJigPromptRW::doPrompt() {
    for (;;) {
        getPromptStrings(mDisplayText, mKeywordList);
        (void)kvedInitGet(RSG_OTHER, mKeywordList.GetString());
        ads_name picked = {0, 0};
        ads_point point = {0, 0, 0};
        const int rc = kvedEntSel(mDisplayText.GetString(), picked, point);
        if (rc == RTCAN || rc == RTERROR) return QzUiPromptResult::kCancel;
        if (rc == RTNONE || rc == RTKWORD) {
            int result = QzUiPromptResult::kAskAgain;
            if (rc == RTNONE) {
                result = callDefault();
            } else {
                wchar_t buffer[512] = {0};
                if (kvedGetInput(buffer, 512) != RTNORM) return QzUiPromptResult::kAskAgain;
                result = callSelectedItem(CString(buffer));
            }
            if (result == QzUiPromptResult::kDone || result == QzUiPromptResult::kCancel) return result;
            if (result == QzUiPromptResult::kBackToParent) return QzUiPromptResult::kAskAgain;
            continue;
        }
        if (rc != RTNORM) continue;

        KvDbObjectId id;
        if (kvdbGetObjectId(id, picked) != Korv::eOk) return QzUiPromptResult::kCancel;
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) {
            rwJigPrintRefusal(4001);
            continue;
        }
        if (!rwJigIsRoof(object)) {
            object->close();
            rwJigPrintRefusal(4001);
            continue;
        }
        auto* roof = static_cast<QelDbGeo*>(object);
        mRoofExtents = KvDbExtents();
        (void)kvdbGetGeomExtents(roof, mRoofExtents);
        double lowest = 0.0, highest = 100000.0;
        const Korv::ErrorStatus range = JnDbRoofWindowManager::instance().getRoofHeightRange(roof, lowest, highest);
        roof->close();
        mData.setMasterRoofId(id);
        rwJigDiscard(mPreview);
        (void)JnDbRoofWindowManager::instance().createEntity(mData, mPreview);
        mRoofPickPoint = KvGePoint3d(point[0], point[1], point[2]);
        mOffRoof = false;
        updatePromptKeywords(1);
        if (range == Korv::eOk) {
            if (lowest == highest) {
                mNoHeightRange = true;
                (void)onFree(nullptr);
            } else if (JnUiRWModeless* p = palette()) {
                p->setHeightRange(lowest, highest);
                if (p->GetSafeHwnd() != nullptr && !p->UpdateData(TRUE)) p->markActiveDistanceModified();
            }
        }
        (void)QzUiJigPrompt::doPrompt();
        if (escape()) return QzUiPromptResult::kDone;
    }
}

int QzUiJigPromptRW::jigHandler() {
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) return QzUiPromptResult::kCancel;
    for (;;) {
        if (dragWindow() == 0) {
            setEscape(true);
            return QzUiPromptResult::kDone;
        }
        (void)placeWindow();
        updatePromptKeywords(1);
        setDispPrompt(L"%s", mDisplayText.GetString());
    }
}

int QzUiJigPromptRW::dragWindow() { return dragRunningKeywords(mLastStatus); }

KvEdJig::DragStatus QzUiJigPromptRW::sampler() {
    setKeywordList(mKeywordList.GetString());
    const DragStatus status = acquirePosition();
    mLastStatus = status;
    return status;
}

double QzUiJigPromptRW::depthFor(const KvDbExtents& extents, const KvGeVector3d& x) {
    if (x.x == 0.0) return x.y == 1.0 ? extents.maxPoint().x : extents.minPoint().x;
    if (x.x == 1.0) return extents.minPoint().y;
    return extents.maxPoint().y;
}

KvEdJig::DragStatus QzUiJigPromptRW::acquirePosition() {
    setUserInputControls(
        static_cast<UserInputControls>(kNullResponseAccepted | kAccept3dCoordinates | kAnyBlankTerminatesInput));
    KvGePoint3d point;
    DragStatus status = acquirePoint(point);
    if (status != kNormal) return status;
    const KvGeMatrix3d ucs = kvcore::currentUcs();
    KvGeVector3d xAxis(ucs(0, 0), ucs(1, 0), ucs(2, 0));
    const double depth = depthFor(mRoofExtents, xAxis);
    KvGePoint3d inUcs = point;
    inUcs.transformBy(ucs.inverse());
    inUcs.z = depth;
    point = inUcs.transformBy(ucs);
    mOffRoof = snapToRoof(point) != 1;
    if (mOffRoof) return kNoChange;
    if (point.isEqualTo(mLastPoint)) return kNoChange;
    mLastPoint = point;
    return status;
}

int QzUiJigPromptRW::snapToRoof(KvGePoint3d& point) {
    QelDbGeo* roof = nullptr;
    if (mData.masterRoofId().isNull() || kvdbOpenObject(roof, mData.masterRoofId(), KvDb::kForRead) != Korv::eOk)
        return 0;
    JnDbRoofWindowManager& windows = JnDbRoofWindowManager::instance();
    double lowest = 0.0, highest = 0.0;
    // 3 only for another object or a roof without upper surface: the range stays as set above.
    (void)windows.getRoofHeightRange(roof, lowest, highest);
    lowest += rwJigPrecisionStep();
    int result = 1;
    if (mData.free()) {
        QelGeProfile faces;
        ZevaDbAnchorWindowToRoof::faceProfiles(roof, faces);
        if (faces.numRings() == 0) {
            point = mRoofPickPoint;
        } else if (faces.pointLocation(KvGePoint2d(point.x, point.y)) == QelGeProfile::kOutside) {
            // Beside the faces the window is pulled onto the lowest cut line of the roof.
            if (windows.getNearestRoofEdgePoint(roof, windows.getEaveElevation(roof, lowest), point) != Korv::eOk) {
                point = mRoofPickPoint;
                result = 0;
            }
        }
    } else {
        const double distance = mData.fromParapet() ? mData.parapetDist() : mData.headDist();
        const double height = windows.getEaveElevation(roof, distance);
        if (windows.getNearestRoofEdgePoint(roof, height, point) != Korv::eOk) {
            point = mRoofPickPoint;
            result = 0;
        }
    }
    roof->close();
    return result;
}

bool QzUiJigPromptRW::update() {
    if (mLastStatus == kNull || mLastStatus == kCancel) return false;
    mPosition = mLastPoint;
    mData.setPosition(KvGePoint2d(mPosition.x, mPosition.y));
    mApplyFailed = false;
    applyDataChanges();
    return true;
}

KvDbEntity* QzUiJigPromptRW::entity() const { return mPreview; }

void QzUiJigPromptRW::applyDataChanges() {
    if (mPreview == nullptr) return;
    JnDbRoofWindowManager& windows = JnDbRoofWindowManager::instance();
    if (windows.applyEntityData(mPreview, mData) != Korv::eOk) {
        mApplyFailed = true;
        mData.setPosition(KvGePoint2d(mRoofPickPoint.x, mRoofPickPoint.y));
        (void)windows.applyEntityData(mPreview, mData);
    }
    mPreview->recordGraphicsModified(true);
}

bool QzUiJigPromptRW::placeWindow() {
    // The click's point could not be moved onto the roof: the preview shows no place there.
    if (mOffRoof) {
        rwJigRefuseHeight(mData);
        return false;
    }
    mData.setPosition(KvGePoint2d(mLastPoint.x, mLastPoint.y));
    // The palette and the sheet only showed the standard style: the first window placed makes it.
    mData.setStyleId(zeva::roofui::settings::madeStandardWindowStyle(mData.styleId()));
    mApplyFailed = false;
    mData.markAllModified();
    applyDataChanges();
    // Without a preview nothing can be placed either. The place is asked again: a script's
    // point ends the run at its line.
    if (mApplyFailed || mPreview == nullptr) {
        rwJigPrintRefusal(4043);
        return false;
    }
    KvDbObjectId id;
    if (!zeva::roofui::appendToCurrentSpace(mPreview, id)) {
        delete mPreview;
    } else {
        JnDbRoofWindowManager& windows = JnDbRoofWindowManager::instance();
        // The anchor keeps the place only once the window is in the drawing: without this a
        // later change of the roof's dependents moves the window back to where it was made.
        mData.markAllModified();
        (void)windows.applyEntityData(mPreview, mData);
        // The window and its style take the display the sheet left in the display tree.
        (void)JnDbRoofWindowDisplayManager::instance().saveDispProps(mPreview, mData.styleId());
        if (mData.free()) (void)windows.updateHeightFromLocation(mPreview, mData);
        mCreatedIds.append(id);
        mPreview->close();
    }
    mPreview = nullptr;
    (void)JnDbRoofWindowManager::instance().createEntity(mData, mPreview);
    return true;
}

int QzUiJigPromptRW::onFree(QzUiPromptItem*) {
    mData.setFree(mNoHeightRange ? true : !mData.free());
    if (JnUiRWModeless* p = palette()) p->updateFromData();
    return QzUiPromptResult::kAskAgain;
}

int QzUiJigPromptRW::onUndo(QzUiPromptItem*) {
    if (mCreatedIds.isEmpty()) return QzUiPromptResult::kAskAgain;
    ZevaDbRoofWindow* window = nullptr;
    if (kvdbOpenObject(window, mCreatedIds.last(), KvDb::kForWrite) != Korv::eOk) return QzUiPromptResult::kAskAgain;
    zeva::eraseOpened(window);
    window->close();
    mCreatedIds.removeLast();
    return QzUiPromptResult::kAskAgain;
}

int QzUiJigPromptRW::onMatch(QzUiPromptItem*) {
    QzDbMaterialData material;
    if (zeva::roofui::pickRoofWindowData(mData, material)) {
        mData.markAllModified();
        applyDataChanges();
        if (JnUiRWModeless* p = palette()) p->updateFromData();
    }
    return QzUiPromptResult::kAskAgain;
}

int QzUiJigPromptRW::onDialog(QzUiPromptItem*) {
    JnUiRWModeless* p = palette();
    if (p != nullptr && p->GetSafeHwnd() != nullptr) p->ShowWindow(SW_HIDE);
    // What readying the sheet writes into the drawing (the style's display properties given to
    // the preview) stays, with the sheet's own writes, only with its OK.
    zeva::roofui::SheetWrites writes(kvdbHostApplicationServices()->workingDatabase());
    JnDbRoofWindowDisplayManager::instance().applyStyleDispProps(mPreview);
    QzDbMaterialData material;
    QelDbStyle* style = nullptr;
    if (kvdbOpenObject(style, mData.styleId(), KvDb::kForRead) != Korv::eOk) {
        const KvDbObjectId standard = zeva::roofui::settings::styleIdByName(QelDbWindowStyle::desc(), CString(), true);
        mData.setStyleId(standard);
        if (kvdbOpenObject(style, standard, KvDb::kForRead) != Korv::eOk) style = nullptr;
    }
    // The preview was made by this prompt and is open: a read it refuses leaves the style's
    // defaults, which a window being placed takes anyway.
    (void)QzDbMaterialManager::instance().getMaterialData(mPreview, style, material);
    // A window being placed takes its materials from its style: the sheet offers no object source.
    material.sourceEditable = false;
    if (style != nullptr) style->close();
    const bool ok = JnUiDormexDialogManager::instance().editRoofWindow(0, mData, material);
    writes.finish(ok);
    if (ok) {
        mData.markAllModified();
        applyDataChanges();
        if (kvdbOpenObject(style, mData.styleId(), KvDb::kForWrite) != Korv::eOk) style = nullptr;
        (void)QzDbMaterialManager::instance().setMaterialData(mPreview, style, material);
        if (style != nullptr) style->close();
        (void)JnDbRoofWindowDisplayManager::instance().saveDispProps(mPreview, mData.styleId());
    }
    if (p != nullptr) {
        p->updateFromData();
        if (p->GetSafeHwnd() != nullptr) p->ShowWindow(SW_SHOW);
    }
    return QzUiPromptResult::kAskAgain;
}

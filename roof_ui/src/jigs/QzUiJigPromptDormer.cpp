/// \file The dormer placement prompt: roof, first point, dragged second point, and the
/// keyword actions that change the placed record while it runs.
#include "ZevaRoofUi/QzUiJigPromptDormer.h"

#include <string>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/JnDbDormerRoofManager.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormerModeless.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiRoofCommandHelpers.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdUcs.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelUiPrompts.h"

namespace {

constexpr int kDormerContextPlacing = ZevaDbDormer::kContextEditing;
constexpr double kDormerHeightLimit = 1000000.0;

void dormerJigPrint(unsigned id) { kvutPrintf(L"\n%s\n", zeva::roofui::text(id).GetString()); }

// No dormer was made and the command ends: said as always, with the service's reason when it
// gave one, and a script's run ends at the line read last.
void dormerJigFail(const CString& reason = CString()) {
    CString shown = L"\n" + zeva::roofui::text(4002) + L"\n";
    if (!reason.IsEmpty()) shown += reason + L"\n";
    QzUiUtils::printFailure(shown);
}

// The pick of the roof is asked again after the message: an answer a script gave ends the run
// at its line.
void dormerJigPrintRefusal(unsigned id) {
    dormerJigPrint(id);
    kvedAnswerRefused(zeva::roofui::text(id).GetString());
}

KvGePoint3d dormerJigToWorld(const KvGePoint3d& ucsPoint) {
    KvGePoint3d p(ucsPoint);
    return p.transformBy(kvcore::currentUcs());
}

// The dormer service places a dormer by the plan positions of its points and keeps the
// points themselves: both are handed over.
void dormerJigSetFirst(JnDbDormerData& data, const KvGePoint3d& world) {
    data.setFirstPointTransf(world);
    data.setFirstPoint(KvGePoint2d(world.x, world.y));
}
void dormerJigSetSecond(JnDbDormerData& data, const KvGePoint3d& world) {
    data.setSecondPointTransf(world);
    data.setSecondPoint(KvGePoint2d(world.x, world.y));
}

void dormerJigErase(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (id.isNull() || kvdbOpenObject(object, id, KvDb::kForWrite) != Korv::eOk) return;
    zeva::eraseOpened(object);
    object->close();
}

// A preview not yet in a drawing is deleted; one that is is erased.
void dormerJigDiscard(ZevaDbDormer*& dormer) {
    if (dormer == nullptr) return;
    ZevaDbDormer* d = dormer;
    dormer = nullptr;
    const KvDbObjectId id = d->objectId();
    if (id.isNull()) {
        delete d;
        return;
    }
    d->close();
    dormerJigErase(id);
}

// A roof that takes dormers: a host roof, a roof slab or a composite roof (exact classes).
bool dormerJigIsRoof(KvDbObject* object) {
    if (object == nullptr) return false;
    KvRxClass* cls = object->isA();
    if (cls == QelDbRoof::desc() || cls == QelDbRoofSlab::desc()) return true;
    return cls == QelDbMassElem::desc() &&
           QzDbDefinesManager::isComplexRoof(static_cast<QelDbMassElem*>(object), false, false, true);
}

QzUiPromptItem* dormerJigItem(unsigned baseText, QzUiPromptHandler handler) {
    QelRmCString text(L"ZevaBaseUi", baseText);
    return new QzUiPromptItem(text, handler);
}

QzUiPromptItem* dormerJigOwnItem(unsigned id, QzUiPromptHandler handler) {
    return new QzUiPromptItem(zeva::roofui::text(id), handler);
}

template <class F>
QzUiPromptHandler dormerJigHandler(F f) {
    return static_cast<QzUiPromptHandler>(f);
}

} // namespace

// ---- the shape prompt -------------------------------------------------------------------------

QzUiPromptShapeDormer::QzUiPromptShapeDormer(QzUiJigPromptDormer* owner, const CString& currentShape,
                                             const CString& itemText, const CString& baseText)
    : QzUiPrompt(itemText, baseText, nullptr), mOwner(owner) {
    const auto handler = dormerJigHandler(&QzUiPromptShapeDormer::onShapeItem);
    for (unsigned id = 5001; id <= 5008; ++id) addItem(new QzUiPromptItem(zeva::roofui::text(id), handler));
    addItem(new QzUiDefPromptItem(currentShape, handler));
}

int QzUiPromptShapeDormer::onShapeItem(QzUiPromptItem* item) {
    if (mOwner != nullptr && item != nullptr) mOwner->setShapeByName(item->getItemString());
    return QzUiPromptResult::kBackToParent;
}

void QzUiPromptShapeDormer::resetDefaultItem() {
    deleteItem(8);
    addItem(new QzUiDefPromptItem(mOwner != nullptr ? mOwner->currentShapeName() : CString(),
                                  dormerJigHandler(&QzUiPromptShapeDormer::onShapeItem)));
}

// ---- construction -----------------------------------------------------------------------------

QzUiJigPromptDormer::QzUiJigPromptDormer() : QzUiJigPrompt(L"", zeva::roofui::text(1002), nullptr) {
    setEscape(false);
    setSubPrompt(false);

    // The walls of every dormer clean up in their own group; the drawing gets it once.
    CString groupName(L"Standard_Dormer");
    // The count of characters is not needed: without the entry the standard name stays.
    (void)QzRegistry_::getStringFromIniFile(L"DORMER_WALL", L"CleanupGroup", L"Standard_Dormer", groupName);
    if (KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase()) {
        const QelDict groups(QelDbCleanupGroupDef::dictionaryKey(), QelDbCleanupGroupDef::desc(), db);
        KvDbObjectId id;
        // A group the dictionary refuses is not made: create files it or leaves nothing.
        if (!groups.has(groupName.GetString())) (void)QelDbCleanupGroupDef::create(db, groupName.GetString(), id);
    }

    (void)JnUiDormexDialogManager::instance().loadDormerSettings(mData);

    mData.setLayer(QelRmCString(getLayerName(L"DORMER")));
    JnDbDormerRoofData roof(mData.roofData());
    roof.setLayer(QelRmCString(getLayerName(L"MASSELEM")));
    mData.setRoofData(roof);
    JnDbDormerWindowAssemblyData window(mData.windowData());
    window.setLayer(QelRmCString(getLayerName(L"WINDOW")));
    window.setAssLayer(QelRmCString(getLayerName(L"WINASSEMBLY")));
    window.setCreateStyle(true);
    mData.setWindowData(window);
    const QelRmCString wallLayer(getLayerName(L"WALL"));
    JnDbDormerWallData wall(mData.frontWall());
    wall.setLayer(wallLayer);
    mData.setFrontWall(wall);
    wall = mData.sideWalls();
    wall.setLayer(wallLayer);
    mData.setSideWalls(wall);

    mRoofDataShape = static_cast<int>(mData.shape());
    mWallsOnTop = mData.wallsOnTop();
    mInterruptEave = mData.interruptEave();
    mData.setPickFirstPoint(false);
    mData.setPickSecondPoint(false);

    updatePromptKeywords(0);
    getPromptStrings(mDisplayText, mKeywordList);

    auto* palette = new JnUiDormerModeless(this, &mData);
    CWnd* frame = kvedGetKorvFrame();
    if (palette->Create(JnUiDormerModeless::kTemplate, frame)) setModelessDialog(palette);
    else delete palette;
    if (frame != nullptr && frame->GetSafeHwnd() != nullptr) frame->SetFocus();

    (void)insertItem(
        0, new QzUiPromptShapeDormer(this, currentShapeName(), zeva::roofui::text(2001), zeva::roofui::text(2001)));
}

QzUiJigPromptDormer::~QzUiJigPromptDormer() {
    dormerJigDiscard(mPreview);
    (void)JnUiDormexDialogManager::instance().saveDormerSettings(mData);
    // The palette edits the record: it goes before the record does.
    qzUiClosePromptDialog(mpModeless);
}

JnUiDormerModeless* QzUiJigPromptDormer::palette() const { return dynamic_cast<JnUiDormerModeless*>(mpModeless); }

CString QzUiJigPromptDormer::currentShapeName() const {
    const JnUiDormerModeless* p = palette();
    return p != nullptr ? p->textFromShape(static_cast<int>(mData.shape())) : CString();
}

void QzUiJigPromptDormer::refreshPalette(bool enabling) {
    JnUiDormerModeless* p = palette();
    if (p == nullptr) return;
    p->refreshFromData();
    if (enabling) p->enableHeightControls();
}

// ---- keywords ---------------------------------------------------------------------------------

void QzUiJigPromptDormer::updatePromptKeywords(int mode) {
    using Self = QzUiJigPromptDormer;
    switch (mode) {
    case 0:
        setPromptBaseText(zeva::roofui::text(1002));
        addItem(dormerJigOwnItem(2002, dormerJigHandler(&Self::onInsertionHeight)));
        addItem(dormerJigOwnItem(2003, dormerJigHandler(&Self::onWallsOnTop)));
        addItem(dormerJigOwnItem(2004, dormerJigHandler(&Self::onInterruptEave)));
        addItem(dormerJigItem(10207, dormerJigHandler(&Self::onMouseHeight)));
        addItem(dormerJigItem(10206, dormerJigHandler(&Self::onUndo)));
        addItem(dormerJigItem(10203, dormerJigHandler(&Self::onMatch)));
        addItem(dormerJigItem(10205, dormerJigHandler(&Self::onDialog)));
        return;
    case 1: setPromptBaseText(zeva::roofui::text(1003)); break;
    case 2: setPromptBaseText(zeva::roofui::text(1004)); break;
    case 3:
        deleteItem(4);
        deleteItem(1);
        break;
    case 4: {
        QzUiPromptItem* height = dormerJigOwnItem(2002, dormerJigHandler(&Self::onInsertionHeight));
        if (!insertItem(1, height)) delete height;
        QzUiPromptItem* mouse = dormerJigItem(10207, dormerJigHandler(&Self::onMouseHeight));
        if (!insertItem(4, mouse)) delete mouse;
        break;
    }
    default: return;
    }
    getPromptStrings(mDisplayText, mKeywordList);
}

void QzUiJigPromptDormer::leaveMouseHeight() {
    mMouseHeight = false;
    mData.setMouseHeight(false);
    updatePromptKeywords(4);
    if (JnUiDormerModeless* p = palette()) p->enableHeightControls();
    setSubPrompt(false);
}

// ---- the prompt loop --------------------------------------------------------------------------

int QzUiJigPromptDormer::doPrompt() {
    bool selectingRoof = true;
    for (;;) {
        getPromptStrings(mDisplayText, mKeywordList);
        (void)kvedInitGet(RSG_OTHER, mKeywordList.GetString());
        ads_name picked = {0, 0};
        ads_point point = {0, 0, 0};
        const int rc = selectingRoof ? kvedEntSel(mDisplayText.GetString(), picked, point)
                                     : kvedGetPoint(nullptr, mDisplayText.GetString(), point);
        if (rc == RTCAN || rc == RTNONE) {
            if (!mMouseHeight) return QzUiPromptResult::kCancel;
            leaveMouseHeight();
            continue;
        }
        if (rc == RTERROR) return QzUiPromptResult::kCancel;
        if (rc == RTKWORD) {
            wchar_t buffer[512] = {0};
            if (kvedGetInput(buffer, 512) != RTNORM) return QzUiPromptResult::kAskAgain;
            const int result = callSelectedItem(CString(buffer));
            if (result == QzUiPromptResult::kDone) return QzUiPromptResult::kDone;
            if (result == QzUiPromptResult::kBackToParent) return QzUiPromptResult::kAskAgain;
            continue;
        }
        if (rc != RTNORM) continue;

        if (selectingRoof) {
            KvDbObjectId id;
            if (kvdbGetObjectId(id, picked) != Korv::eOk) return QzUiPromptResult::kCancel;
            KvDbObject* object = nullptr;
            if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) {
                dormerJigPrintRefusal(4001);
                continue;
            }
            if (!dormerJigIsRoof(object)) {
                object->close();
                dormerJigPrintRefusal(4001);
                continue;
            }
            double lowest = 0.0, highest = 100000.0;
            const Korv::ErrorStatus range =
                JnDbRoofWindowManager::instance().getRoofHeightRange(static_cast<QelDbGeo*>(object), lowest, highest);
            object->close();
            if (range == Korv::eOk) {
                if (JnUiDormerModeless* p = palette()) {
                    p->setHeightRange(lowest, highest);
                    if (p->GetSafeHwnd() != nullptr && !p->UpdateData(TRUE)) p->markHeightModified();
                }
            }
            mData.setMasterRoofId(id);
            selectingRoof = false;
            updatePromptKeywords(1);
            continue;
        }

        // The first point: a preview from it, then the drag of the second point.
        mPickedPoint = mBasePoint = KvGePoint3d(point[0], point[1], point[2]);
        const KvGePoint3d world = dormerJigToWorld(mPickedPoint);
        dormerJigSetFirst(mData, world);
        dormerJigSetSecond(mData, world);
        KvGePoint3d top, bottom;
        // Wanted for the width and walls direction it writes into the record; whether the dormer can
        // stand there is createEntity's answer just below.
        (void)JnDbDormerRoofManager::instance().getDormerTopBottomPoints(mData, top, bottom, nullptr);
        if (JnDbDormerManager::instance().createEntity(mData, mPreview) != Korv::eOk) {
            dormerJigPrintRefusal(4002);
            dormerJigDiscard(mPreview);
            continue;
        }
        mBasePoint = mData.firstPointTransf();
        updatePromptKeywords(2);
        (void)QzUiJigPrompt::doPrompt();
        if (escape()) return QzUiPromptResult::kDone;
    }
}

int QzUiJigPromptDormer::jigHandler() {
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) {
        setEscape(true);
        return QzUiPromptResult::kCancel;
    }
    for (;;) {
        mData.setPickFirstPoint(false);
        mData.setPickSecondPoint(true);
        if (dragDormer() == 0) {
            setEscape(true);
            if (!mMouseHeight) return QzUiPromptResult::kDone;
            leaveMouseHeight();
            setDispPrompt(L"%s", mDisplayText.GetString());
            setEscape(false);
            continue;
        }
        mData.setPickSecondPoint(false);
        if (createDormer()) {
            updatePromptKeywords(1);
            return QzUiPromptResult::kDone;
        }
        setEscape(true);
        return QzUiPromptResult::kCancel;
    }
}

int QzUiJigPromptDormer::dragDormer() { return dragRunningKeywords(mLastStatus); }

// ---- the drag ---------------------------------------------------------------------------------

KvEdJig::DragStatus QzUiJigPromptDormer::sampler() {
    setKeywordList(mKeywordList.GetString());
    const DragStatus status = acquireSecondPoint();
    mLastStatus = status;
    return status;
}

KvEdJig::DragStatus QzUiJigPromptDormer::acquireSecondPoint() {
    setUserInputControls(
        static_cast<UserInputControls>(kNullResponseAccepted | kAccept3dCoordinates | kAnyBlankTerminatesInput));
    setSpecialCursorType(kCrosshair);
    KvGePoint3d point;
    DragStatus status = acquirePoint(point, mBasePoint);
    if (status == kNormal) {
        if (point.isEqualTo(mLastPoint)) status = kNoChange;
        else mLastPoint = point;
    }
    return status;
}

bool QzUiJigPromptDormer::update() {
    if (mLastStatus == kNull || mLastStatus == kCancel) return false;
    const KvGePoint3d kept = mData.secondPointTransf();
    mSecondPoint = mLastPoint;
    dormerJigSetSecond(mData, dormerJigToWorld(mSecondPoint));
    mPreviewValid = true;
    mPreviewRefusal = Korv::eOk;
    // Elevations the shape cannot be built from are refused before a body is tried: what the
    // body's own failure says would not tell the user which values to change.
    if (const Korv::ErrorStatus es = JnDbDormerRoofManager::checkElevations(mData); es != Korv::eOk) {
        mPreviewValid = false;
        mPreviewRefusal = es;
        return true;
    }
    if (mPreview != nullptr) {
        JnDbDormerManager& dormers = JnDbDormerManager::instance();
        if (const Korv::ErrorStatus es = dormers.applyEntityData(mPreview, mData, false, true); es != Korv::eOk) {
            // The service refused the point: the preview keeps the last one it took.
            dormerJigSetSecond(mData, kept);
            (void)dormers.applyEntityData(mPreview, mData, false, true);
            mPreviewValid = false;
            mPreviewRefusal = es;
        }
    }
    return true;
}

KvDbEntity* QzUiJigPromptDormer::entity() const { return mPreview; }

void QzUiJigPromptDormer::applyDataChanges() {
    if (mPreview != nullptr) (void)JnDbDormerManager::instance().applyEntityData(mPreview, mData, false, true);
}

// ---- creation ---------------------------------------------------------------------------------

bool QzUiJigPromptDormer::createDormer() {
    if (!mPreviewValid) {
        // A second point the dormer cannot be built to makes no dormer: said with the reason, and
        // a script's answer ends the run at its line.
        dormerJigPrint(4002);
        // The dormer's own text for the refusal, else the status the service answered.
        std::wstring reason = zeva::roofui::getDormerErrorText(static_cast<int>(mPreviewRefusal)).GetString();
        if (reason.empty()) reason = L"(" + std::wstring(QelResMgr::statusText(mPreviewRefusal)) + L")";
        kvutPrintf(L"%s\n", reason.c_str());
        const std::wstring message = std::wstring(zeva::roofui::text(4002).GetString()) + L" " + reason;
        kvedAnswerRefused(message.c_str());
        return false;
    }
    dormerJigSetFirst(mData, dormerJigToWorld(mBasePoint));
    dormerJigSetSecond(mData, dormerJigToWorld(mSecondPoint));

    if (!mData.wallsOnTop()) {
        // Walls standing on the roof end below the dormer.
        const double dormerElevation = mData.masterRoofElevation() + mData.insertionHeight();
        JnDbDormerWallData wall(mData.sideWalls());
        if (wall.wallElevation() > dormerElevation) {
            wall.setWallElevation(dormerElevation);
            mData.setSideWalls(wall);
        }
        wall = mData.frontWall();
        if (!mData.interruptEave() && wall.wallElevation() > dormerElevation) {
            wall.setWallElevation(dormerElevation);
            mData.setFrontWall(wall);
        }
    }

    // The dormer records the height its roof is built with, whatever an earlier dormer of the
    // command or of another drawing left in the record.
    mData.setHeight(
        JnUiDormexDialogManager::dormerHeight(static_cast<int>(mData.shape()), mData.roofData(), mData.length()));
    mData.markAllModified();
    JnDbDormerManager& dormers = JnDbDormerManager::instance();
    ZevaDbDormer* dormer = nullptr;
    if (const Korv::ErrorStatus es = dormers.createEntity(mData, dormer); es != Korv::eOk) {
        dormerJigFail(zeva::roofui::getDormerErrorText(static_cast<int>(es)));
        dormerJigDiscard(dormer);
        return false;
    }

    // A triangle's height is its ridge's rise over the base line, whose length is the one the
    // dormer was just built with (the second point is put onto the roof as it is built).
    const double built =
        JnUiDormexDialogManager::dormerHeight(static_cast<int>(mData.shape()), mData.roofData(), mData.length());
    if (built != mData.height()) {
        mData.setHeight(built);
        (void)dormer->setHeight(built);
    }
    const auto context = [](int c) { ZevaDbDormer::setDormerContext(static_cast<ZevaDbDormer::DormerContext>(c)); };
    context(kDormerContextPlacing);
    KvDbObjectId id;
    if (!zeva::roofui::appendToCurrentSpace(dormer, id)) {
        delete dormer;
        context(ZevaDbDormer::kContextNone);
        // The next dormer starts from a fresh preview; the old one must not be deleted twice.
        dormerJigDiscard(mPreview);
        dormerJigFail();
        return true;
    }
    mCreatedIds.append(id);
    mData.markAllModified();
    const Korv::ErrorStatus finished = dormers.finalizeEntity(mData, dormer);
    if (finished != Korv::eOk) {
        dormerJigFail(zeva::roofui::getDormerErrorText(static_cast<int>(finished)));
        dormer->close();
        dormerJigErase(id);
        context(ZevaDbDormer::kContextNone);
        return false;
    }

    const KvGePoint3d location = dormer->location();
    mLastPoint = location;
    dormerJigSetFirst(mData, dormerJigToWorld(location));
    dormerJigSetSecond(mData, dormerJigToWorld(location));
    mData.setWallsId(KvArray<KvDbObjectId>());
    JnDbDormerWindowAssemblyData window(mData.windowData());
    window.setCreateStyle(true);

    // The next dormers' windows take the style made for this one.
    KvDbObjectId style = window.styleId();
    if (!dormer->windowIds().isEmpty()) {
        const KvDbObjectId first = dormer->windowIds().first();
        if (window.buildingPart() == JnDbDormerWindowAssemblyData::kWindow) {
            QelDbWindow* w = nullptr;
            if (kvdbOpenObject(w, first, KvDb::kForRead) == Korv::eOk) {
                style = w->styleId();
                w->close();
            }
        } else {
            QelDbWindowAssembly* a = nullptr;
            if (kvdbOpenObject(a, first, KvDb::kForRead) == Korv::eOk) {
                style = a->styleId();
                a->close();
            }
        }
    }
    window.setStyleId(style);
    mData.setWindowData(window);

    context(kDormerContextPlacing);
    dormer->close();
    context(ZevaDbDormer::kContextNone);
    dormers.applyRoofRepToDormer(id);
    dormerJigDiscard(mPreview);
    return true;
}

// ---- keyword actions --------------------------------------------------------------------------

void QzUiJigPromptDormer::setShapeByName(const CString& name) {
    JnUiDormerModeless* p = palette();
    const int shape = p != nullptr ? p->shapeFromText(name) : -2;
    // A name that names no shape changes nothing.
    if (shape < 0) return;
    mData.setShape(static_cast<ZevaDbDormer::DormerShape>(shape));
    if (auto* sub = dynamic_cast<QzUiPromptShapeDormer*>(getItem(zeva::roofui::text(2001)))) sub->resetDefaultItem();
    JnUiDormexDialogManager& manager = JnUiDormexDialogManager::instance();
    JnDbDormerRoofData roof(mData.roofData());
    (void)manager.saveDormerRoofSettings(mRoofDataShape, roof);
    (void)manager.loadDormerRoofSettings(shape, roof);
    mData.setRoofData(roof);
    mRoofDataShape = shape;
    applyDataChanges();
    refreshPalette(true);
}

int QzUiJigPromptDormer::onInsertionHeight(QzUiPromptItem*) {
    QelUiDistancePrompt prompt(zeva::roofui::text(1007).GetString());
    prompt.setCurrent(mData.insertionHeight());
    double lowest = -kDormerHeightLimit, highest = kDormerHeightLimit;
    QelDbGeo* roof = nullptr;
    if (!mData.masterRoofId().isNull() && kvdbOpenObject(roof, mData.masterRoofId(), KvDb::kForRead) == Korv::eOk) {
        double lo = lowest, hi = highest;
        if (JnDbRoofWindowManager::instance().getRoofHeightRange(roof, lo, hi) == Korv::eOk) {
            lowest = lo;
            highest = hi;
        }
        roof->close();
    }
    prompt.setRange(lowest, highest);
    if (prompt.run() == QelUiPrompt::kValid) {
        mData.setInsertionHeight(prompt.value());
        applyDataChanges();
        refreshPalette(true);
    }
    return QzUiPromptResult::kAskAgain;
}

bool QzUiJigPromptDormer::switchPrompt(unsigned message, bool& value) {
    QelUiKeywordList keywords(L"ZevaRoofUi");
    keywords.add(2005, L"ZEVA_ON_KW");
    keywords.add(2006, L"ZEVA_OFF_KW");
    QelUiKeywordPrompt prompt(zeva::roofui::text(message).GetString());
    keywords.addTo(prompt);
    prompt.setDefault(value ? L"ZEVA_ON_KW" : L"ZEVA_OFF_KW");
    for (;;) {
        const int result = prompt.run();
        if (result == QelUiPrompt::kValid) {
            if (prompt.keyword() != L"ZEVA_ON_KW" && prompt.keyword() != L"ZEVA_OFF_KW") continue;
            value = prompt.keyword() == L"ZEVA_ON_KW";
            return true;
        }
        // Nothing or a cancel leaves the switch as it is.
        return false;
    }
}

int QzUiJigPromptDormer::onWallsOnTop(QzUiPromptItem*) {
    if (switchPrompt(1005, mWallsOnTop)) {
        mData.setWallsOnTop(mWallsOnTop);
        applyDataChanges();
        refreshPalette(true);
    }
    return QzUiPromptResult::kAskAgain;
}

int QzUiJigPromptDormer::onInterruptEave(QzUiPromptItem*) {
    if (switchPrompt(1006, mInterruptEave)) {
        mData.setInterruptEave(mInterruptEave);
        applyDataChanges();
        refreshPalette(true);
    }
    return QzUiPromptResult::kAskAgain;
}

int QzUiJigPromptDormer::onMouseHeight(QzUiPromptItem*) {
    mMouseHeight = true;
    mData.setMouseHeight(true);
    updatePromptKeywords(3);
    if (JnUiDormerModeless* p = palette()) p->enableHeightControls();
    // Closing the palette now has to end the mode as well as the placement.
    setSubPrompt(true);
    return QzUiPromptResult::kAskAgain;
}

int QzUiJigPromptDormer::onUndo(QzUiPromptItem*) {
    if (mCreatedIds.isEmpty()) return QzUiPromptResult::kAskAgain;
    const KvDbObjectId last = mCreatedIds.last();
    ZevaDbDormer* dormer = nullptr;
    if (kvdbOpenObject(dormer, last, KvDb::kForWrite) != Korv::eOk) return QzUiPromptResult::kAskAgain;
    dormer->close();
    dormerJigErase(last);
    mCreatedIds.removeLast();
    if (ZevaIfDormex* service = queryIfDormex()) service->clearBodyCaches();
    return QzUiPromptResult::kAskAgain;
}

int QzUiJigPromptDormer::onMatch(QzUiPromptItem*) {
    if (!zeva::roofui::pickDormerData(mData)) return QzUiPromptResult::kAskAgain;
    mData.setWallsId(KvArray<KvDbObjectId>());
    mData.markAllModified();
    applyDataChanges();
    mWallsOnTop = mData.wallsOnTop();
    mInterruptEave = mData.interruptEave();
    mRoofDataShape = static_cast<int>(mData.shape());
    refreshPalette(false);
    return QzUiPromptResult::kAskAgain;
}

int QzUiJigPromptDormer::onDialog(QzUiPromptItem*) {
    JnUiDormerModeless* p = palette();
    if (p != nullptr && p->GetSafeHwnd() != nullptr) p->ShowWindow(SW_HIDE);
    if (JnUiDormexDialogManager::instance().editDormer(0, mData)) {
        mWallsOnTop = mData.wallsOnTop();
        mInterruptEave = mData.interruptEave();
        mRoofDataShape = static_cast<int>(mData.shape());
        mData.markAllModified();
        applyDataChanges();
        refreshPalette(true);
    }
    if (p != nullptr && p->GetSafeHwnd() != nullptr) p->ShowWindow(SW_SHOW);
    return QzUiPromptResult::kAskAgain;
}

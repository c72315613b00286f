/// \file The dormer manager: creating, finalising, reading and writing dormers, anchoring them to
/// their master roof, the preview objects and the grip-stretch list.
#include <cmath>
#include <vector>

#include "ZevaBaseDb/JnDbWindowManager.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbUtilsPictures.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "ZevaRoofDb/JnDbDormerGeometry.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/JnDbDormerRoofManager.h"
#include "ZevaRoofDb/JnDbDormerWallManager.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyManager.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "core/ElementDrawing.h"
#include "dormer/DormerCommands.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "manager/DormerPriorities.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelObjectNotes.h"
#include "records/ZevaRecordLayer.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelEcsData.h"

using Ctx = ZevaDbDormer::DormerContext;

JnDbDormerManager::JnDbDormerManager() = default;
JnDbDormerManager::~JnDbDormerManager() = default;

JnDbDormerManager& JnDbDormerManager::instance() {
    static JnDbDormerManagerImp manager;
    return manager;
}

JnDbDormerManagerImp::JnDbDormerManagerImp() = default;
JnDbDormerManagerImp::~JnDbDormerManagerImp() = default;

namespace {
// Erases the walls the record names that `before` does not (an update made them) and lets the
// record name the walls of before again.
void dropWallsMadeSince(JnDbDormerData& data, const KvArray<KvDbObjectId>& before) {
    KvArray<KvDbObjectId> made;
    for (int i = 0; i < data.wallsId().length(); ++i)
        if (!before.contains(data.wallsId()[i])) made.append(data.wallsId()[i]);
    (void)QzDbEntityUtils::eraseObjects(made, true);
    data.setWallsId(before);
}

// The manager's edit of a dormer: context 2 unless a dormer regenerates itself (1 stays); the
// context found comes back on every exit, so a regenerating dormer keeps its guard.
class EditingScope {
public:
    EditingScope() : mFound(ZevaDbDormer::dormerContext()) {
        if (mFound != ZevaDbDormer::kContextRegenerating) ZevaDbDormer::setDormerContext(ZevaDbDormer::kContextEditing);
    }
    ~EditingScope() { ZevaDbDormer::setDormerContext(mFound); }
    EditingScope(const EditingScope&) = delete;
    EditingScope& operator=(const EditingScope&) = delete;

private:
    Ctx mFound;
};

KvDbDatabase* workingDb() { return kvdbHostApplicationServices()->workingDatabase(); }

// Appends a new element; a refused one is deleted and its pointer nulled.
template <class T>
Korv::ErrorStatus addOrDelete(T*& entity, KvDbObjectId& id) {
    const Korv::ErrorStatus es = zr::appendToModelSpace(entity, id);
    if (es != Korv::eOk) {
        delete entity;
        entity = nullptr;
    }
    return es;
}

KvDbObjectId standardStyle(KvRxClass* styleClass) {
    const wchar_t* dictName = qelarch::styleDictionaryName(styleClass);
    if (dictName == nullptr || workingDb() == nullptr) return KvDbObjectId();
    QelDict dict(dictName, styleClass, styleClass, true, workingDb());
    if (dict.openDictionary() != Korv::eOk) return KvDbObjectId();
    return dict.standardEntryId();
}

KvRxClass* windowStyleClass(JnDbDormerWindowAssemblyData::BuildingType part) {
    return part == JnDbDormerWindowAssemblyData::kWindow ? QelDbWindowStyle::desc() : QelDbWindowAssemblyStyle::desc();
}

CString layerName(const KvDbObjectId& layer) {
    CString name;
    // A null, invalid or erased layer has no name: empty.
    (void)QzDbLayerManager_::instance().getLayerName(layer, name);
    return name;
}
} // namespace

// ---- creating and finalising ----

Korv::ErrorStatus JnDbDormerManagerImp::createEntity(JnDbDormerData& data, ZevaDbDormer*& dormer) {
    dormer = nullptr;
    KvDbDatabase* db = workingDb();
    if (db == nullptr) return Korv::eNoDrawing;
    dormer = new ZevaDbDormer;
    dormer->setDatabaseDefaults(db);
    if (Korv::ErrorStatus es = applyDormerToRoofAnchor(dormer, data.masterRoofId()); es != Korv::eOk) {
        discard(dormer);
        return es;
    }
    data.setPickFirstPoint(true);
    Korv::ErrorStatus es = getDormerCalculation(data, true, nullptr, true);
    data.setPickFirstPoint(false);
    if (es != Korv::eOk) {
        discard(dormer);
        return es;
    }
    dormer->initializeDormer(data.length(), data.width(), db);
    data.markAllModified();
    es = applyEntityData(dormer, data, true, true);
    if (es != Korv::eOk) discard(dormer);
    return es;
}

void JnDbDormerManagerImp::discard(ZevaDbDormer*& dormer) {
    delete dormer; // with the anchor it holds
    dormer = nullptr;
}

Korv::ErrorStatus JnDbDormerManagerImp::attachHeldAnchor(ZevaDbDormer* dormer) {
    QelDbAnchorToRef* anchor = dormer->takeHeldAnchor();
    if (anchor == nullptr) return Korv::eOk;
    if (Korv::ErrorStatus es = dormer->setAnchor(anchor); es != Korv::eOk) {
        delete anchor;
        return es;
    }
    anchor->close();
    (void)qel::updateAnchoredEcs(dormer);
    return Korv::eOk;
}

void JnDbDormerManagerImp::refreshCellData(const ZevaDbDormer* dormer, JnDbDormerData& data) {
    data.setDormerId(dormer->objectId());
    const int cell = dormer->cellAtPoint(dormer->startPoint());
    if (cell < 0) return;
    data.setDormerCellId(static_cast<uint32_t>(cell));
    KvGeMatrix3d m;
    if (dormer->cellMatrix(cell, m) == Korv::eOk) {
        KvGePoint3d origin(0, 0, 0);
        data.cellOrigin = origin.transformBy(m);
    }
}

Korv::ErrorStatus JnDbDormerManagerImp::createWindow(JnDbDormerData& data, ZevaDbDormer* dormer) {
    QelDbGeo* object = nullptr;
    if (Korv::ErrorStatus es = JnDbDormerWindowAssemblyManager::instance().createEntity(data, object); es != Korv::eOk)
        return es;
    // The window manager files an opening it anchors in the front wall itself.
    KvDbObjectId id = object->objectId();
    if (id.isNull())
        if (Korv::ErrorStatus es = addOrDelete(object, id); es != Korv::eOk) return es;
    KvArray<KvDbObjectId> ids;
    ids.append(id);
    data.setWindowsId(ids);
    if (dormer != nullptr) dormer->setWindowIds(ids);
    object->close();
    (void)JnDbWindowManager::instance().applyRevealsToOpening(id, data.windowData().revealsData());
    return Korv::eOk;
}

Korv::ErrorStatus JnDbDormerManagerImp::finalizeEntity(JnDbDormerData& data, ZevaDbDormer* dormer) {
    if (dormer == nullptr) return Korv::eInvalidDrawing;
    if (Korv::ErrorStatus es = attachHeldAnchor(dormer); es != Korv::eOk) return es;
    EditingScope editing;
    if (Korv::ErrorStatus es = dormer->downgradeOpen(); es != Korv::eOk) return es;
    refreshCellData(dormer, data);

    QelDbMassElem* roof = nullptr;
    Korv::ErrorStatus es = Korv::eOk;
    // The roof manager builds the roof's body only when the record asks for it.
    data.modifyState(JnDbDormerData::kRoofDataMod, true);
    try {
        es = JnDbDormerRoofManager::instance().createEntity(data, roof);
    } catch (...) {
        kvutPrintf(L"JnDbDormerRoofManager::createEntity() EXCEPTION !!!\n");
        delete roof;
        return Korv::eBadInput;
    }
    if (es != Korv::eOk) {
        delete roof;
        return es;
    }
    KvDbObjectId roofId;
    if (es = addOrDelete(roof, roofId); es != Korv::eOk) return es;
    data.roofData().setRoofId(roofId);
    (void)JnDbCompRoofManager::instance().applyToEntity(1, 19, roof);
    roof->close();

    bool walled = false;
    const KvArray<KvDbObjectId> noWalls;
    try {
        walled = JnDbDormerWallManager::instance().applyEntityData(dormer, data);
    } catch (...) {
        kvutPrintf(L"JnDbDormerWallManager::applyEntityData() EXCEPTION !!!\n");
        return Korv::eBadInput;
    }
    if (!walled) {
        // A dormer whose walls cannot be made is not finished: what was made for it goes again
        // (the dormer does not hold the ids yet, so its own erase would leave them), and the
        // caller is told, as when an existing dormer's walls cannot be refitted.
        dropWallsMadeSince(data, noWalls);
        (void)QzDbEntityUtils::eraseObject(roofId, true);
        return Korv::eBadInput;
    }

    if (data.createWalls() && data.createWindows()) {
        // A window that cannot be made leaves the dormer without it.
        JnDbDormerWindowAssemblyManager::instance().setOwnerObject(dormer);
        try {
            (void)createWindow(data, nullptr);
        } catch (...) {
            // The dormer stays without its window (see above).
        }
        JnDbDormerWindowAssemblyManager::instance().setOwnerObject(nullptr);
    } else {
        data.setWindowsId(KvArray<KvDbObjectId>());
    }

    // The element ids are the dormer's only tie to its elements: a dormer that cannot take them
    // is not finished, and the caller is told.
    if (es = dormer->upgradeOpen(); es != Korv::eOk) return es;
    dormer->setRoofId(data.roofData().roofId());
    if (es = dormer->setWallIds(data.wallsId()); es != Korv::eOk) return es;
    dormer->setWindowIds(data.windowsId());
    return Korv::eOk;
}

// ---- the master roof's anchor ----

Korv::ErrorStatus JnDbDormerManagerImp::applyDormerToRoofAnchor(ZevaDbDormer* dormer,
                                                                const KvDbObjectId& masterRoofId) {
    if (dormer == nullptr) return Korv::eBadInput;
    QelDbGeo* roof = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(roof, masterRoofId, KvDb::kForRead); es != Korv::eOk) return es;
    const KvRxClass* c = roof->isA();
    QelDbAnchorToRef* anchor = nullptr;
    if (c->isDerivedFrom(QelDbRoof::desc())) {
        auto* toRoof = new ZevaDbAnchorDormerToRoof;
        // The face outlines and the anchor point come from the roof; a class derived from the
        // roof keeps the anchor's defaults, and its first placement takes them from the roof.
        (void)toRoof->initialize(roof);
        anchor = toRoof;
    } else if (c->isDerivedFrom(QelDbRoofSlab::desc())) anchor = new ZevaDbAnchorDormerToRoofSlab;
    else if (c->isDerivedFrom(QelDbMassElem::desc())) {
        auto* toComplexRoof = new ZevaDbAnchorDormerToComplexRoof;
        toComplexRoof->initialize(roof);
        anchor = toComplexRoof;
    } else {
        roof->close();
        return Korv::eBadInput;
    }
    const KvGeMatrix3d roofEcs = roof->getEcs();
    roof->close();
    if (anchor == nullptr) return Korv::eNotCreated;
    (void)anchor->setReferenceId(masterRoofId, QelDbAnchorToRef::kFollowReference);
    (void)anchor->setRefEcs(roofEcs);
    dormer->holdAnchor(anchor);
    return dormer->isNewObject() ? Korv::eOk : attachHeldAnchor(dormer);
}

// ---- the master roof's geometry ----

Korv::ErrorStatus JnDbDormerManagerImp::getDormerCalculation(JnDbDormerData& data, bool picking, QelDbGeo* masterRoof,
                                                             bool measureEdge) {
    return JnDbDormerGeometry::getDormerCalculation(data, picking, masterRoof, measureEdge);
}

Korv::ErrorStatus JnDbDormerManagerImp::getJiglerCalculation(JnDbDormerData& data, bool picking) {
    return JnDbDormerGeometry::getJiglerCalculation(data, picking);
}

bool JnDbDormerManagerImp::getBody(const QelDbGeo* object, Volumod::Body*& body) {
    return JnDbDormerGeometry::getBody(object, body);
}

Korv::ErrorStatus JnDbDormerManagerImp::getDormerToInsertion(const QelDbGeo* masterRoof, const double& height,
                                                             const KvGePoint3d& point, const KvGePoint3d& secondPoint,
                                                             const KvGeVector3d& direction, KvGePoint3d& result) {
    return JnDbDormerGeometry::getDormerToInsertion(masterRoof, height, point, secondPoint, direction, result);
}

bool JnDbDormerManagerImp::getMasterRoofElevation(const QelDbGeo* masterRoof, double& elevation) {
    return JnDbDormerGeometry::getMasterRoofElevation(masterRoof, elevation);
}

bool JnDbDormerManagerImp::isRoofSelected() { return JnDbDormerGeometry::isRoofSelected(); }

// ---- reading a dormer ----

Korv::ErrorStatus JnDbDormerManagerImp::getEntityData(const ZevaDbDormer*& dormer, JnDbDormerData& data,
                                                      QelDbGeo* masterRoof) {
    if (dormer == nullptr) return Korv::eBadInput;
    const ZevaDbDormer* d = dormer;
    const KvGePoint3d s = d->startPoint(), e = d->endPoint();
    data.setIsClockWise(d->isClockWise());
    const KvGePoint3d& first = d->isClockWise() ? e : s;
    const KvGePoint3d& second = d->isClockWise() ? s : e;
    data.setFirstPoint(KvGePoint2d(first.x, first.y));
    data.setSecondPoint(KvGePoint2d(second.x, second.y));
    data.setFirstPointTransf(first);
    data.setSecondPointTransf(second);
    data.setDirectionX(d->direction());
    data.setDescription(QelRmCString(d->description().c_str()));
    data.setShape(d->shapeType());
    data.setLength(d->length());
    // The dormer calculation works the width out anew; until then the record holds the dormer's,
    // so that writing the record back (a regeneration marks the width) keeps it.
    data.setWidth(d->width());
    data.setHeight(d->height());
    data.setInsertionHeight(d->insertionHeight());
    data.setWallsOnTop(d->wallsOnTop());
    data.setInterruptEave(d->interruptEave());
    data.setCreateWindows(d->createWindow());
    data.setCreateWalls(d->createWalls());
    data.setFrontWallIsDifferent(d->frontWallIsDifferent());
    data.setMasterRoofId(d->masterRoofId());
    data.setLayer(QelRmCString(layerName(d->layerId()).GetString()));
    std::wstring notes;
    if (qelarch::getNotes(d, notes) == Korv::eOk) data.setNotes(QelRmCString(notes.c_str()));

    JnDbDormerRoofData roofData;
    roofData.setRoofId(d->roofId());
    roofData.setFront1stAngle(d->roofFront1stAngle());
    roofData.setFront2ndAngle(d->roofFront2ndAngle());
    roofData.setSide1stAngle(d->roofSide1stAngle());
    roofData.setSide2ndAngle(d->roofSide2ndAngle());
    roofData.setCutHeight(d->roofCuttingHeigth());
    roofData.setEaveType(d->roofEaveType());
    roofData.setFrontElevation(d->roofFrontElevation());
    roofData.setFrontExtention(d->roofFrontExtention());
    roofData.setSideElevation(d->roofSideElevation());
    roofData.setSideExtention(d->roofSideExtention());
    roofData.setGableExt(d->roofGableExtention());
    roofData.setStyleId(d->roofStyleId());
    roofData.setThickness(d->roofThickness());
    roofData.setSegmentsNo(d->roofSegmentsNo());
    QelDbGeo* roof = nullptr;
    const Korv::ErrorStatus roofOpen = kvdbOpenObject(roof, d->roofId(), KvDb::kForRead);
    if (roofOpen == Korv::eOk) {
        roofData.setStyleId(roof->styleId());
        roofData.setLayer(QelRmCString(layerName(roof->layerId()).GetString()));
        roof->close();
    } else if (roofOpen == Korv::eWasErased && data.shape() != ZevaDbDormer::kNoShape) {
        data.setWasModified(true);
    }
    data.setRoofData(roofData);
    data.setWallsId(d->wallIds());
    data.setWindowsId(d->windowIds());

    JnDbDormerWindowAssemblyData window;
    window.setAdjustSize(d->windowAdjustSize());
    window.setCreateStyle(d->windowCreateStyle());
    window.setBuildingPart(d->windowBuildingPart());
    window.setDistFromBottom(d->windowDistFromBottom());
    window.setDistFromSide(d->windowDistFromSide());
    window.setDistFromTop(d->windowDistFromTop());
    data.setWindowData(window);

    // A dormer open for read whose walls are not all there (being rebuilt) keeps the wall values
    // the record starts with; the calculation below rebuilds them from the dormer.
    (void)JnDbDormerWallManager::instance().getEntityData(const_cast<ZevaDbDormer*>(d), data);
    (void)getDormerCalculation(data, false, masterRoof, true);

    std::wstring command;
    const bool dialog =
        kvcore::runningCommandName(command) == Korv::eOk && (command == L"ZEVA_MODIFY" || command == L"ZEVA_DORMER");
    if (data.windowsId().isEmpty()) {
        if (dialog) {
            JnDbDormerWindowAssemblyData fromRegistry = data.windowData();
            (void)initWindowDataFromReg(fromRegistry);
            data.setWindowData(fromRegistry);
        }
    } else {
        QelDbGeo* object = nullptr;
        const Korv::ErrorStatus es = kvdbOpenObject(object, data.windowsId()[0], KvDb::kForRead);
        if (es == Korv::eOk) {
            // A window of a foreign kind leaves the window record at the dormer's own values: the
            // dormer stays readable, editable and rebuilt with windows of its style.
            (void)JnDbDormerWindowAssemblyManager::instance().getEntityData(object, data);
            object->close();
        } else if (es == Korv::eWasErased && data.shape() != ZevaDbDormer::kNoShape) {
            data.setWasModified(true);
            data.windowData().setStyleId(standardStyle(windowStyleClass(data.windowData().buildingPart())));
        }
    }
    data.resetModifiedFlag();
    if (ZevaDbDormer::dormerContext() == ZevaDbDormer::kContextRegenerating)
        data.setState(JnDbDormerData::kWidthMod | JnDbDormerData::kRoofDataMod | JnDbDormerData::kWindowDataMod);
    return Korv::eOk;
}

// ---- writing a record ----

Korv::ErrorStatus JnDbDormerManagerImp::rebuild(ZevaDbDormer*& dormer, JnDbDormerData& data) {
    JnDbDormerData current;
    const ZevaDbDormer* old = dormer;
    if (Korv::ErrorStatus es = getEntityData(old, current, nullptr); es != Korv::eOk) {
        data.recreateOnApply = false;
        return es;
    }
    current.setMultipleSelState(0);
    current.compare(data);
    const uint64_t differs = current.multipleSelState();
    if (differs == 0 || differs == JnDbDormerData::kHeightMod) {
        data.recreateOnApply = false;
        return Korv::eOk;
    }
    // The new dormer is made and filed before the old one goes, so that a failure keeps the old
    // dormer (and the request to rebuild it).
    // (Writing the record into the new dormer clears the request, as for every new dormer.)
    ZevaDbDormer* replacement = nullptr;
    if (Korv::ErrorStatus es = createEntity(data, replacement); es != Korv::eOk) {
        data.recreateOnApply = true;
        return es;
    }
    KvDbObjectId id;
    if (Korv::ErrorStatus es = zr::appendToModelSpace(replacement, id); es != Korv::eOk) {
        discard(replacement);
        data.recreateOnApply = true;
        return es;
    }
    data.modifyState(JnDbDormerData::kRoofDataMod, true);
    if (Korv::ErrorStatus es = finalizeEntity(data, replacement); es != Korv::eOk) {
        data.recreateOnApply = true;
        // Whatever was built of the new dormer goes again; the old one stays.
        EditingScope editing;
        (void)QzDbEntityUtils::eraseObjects(data.windowsId(), true);
        (void)QzDbEntityUtils::eraseObject(data.roofData().roofId(), true);
        (void)QzDbEntityUtils::eraseObjects(data.wallsId(), true);
        if (replacement->upgradeOpen() == Korv::eOk) zeva::eraseOpened(replacement);
        replacement->close();
        return es;
    }
    {
        EditingScope editing;
        zeva::eraseOpened(dormer);
        dormer->close();
    }
    dormer = replacement;
    data.recreateOnApply = false;
    return Korv::eOk;
}

Korv::ErrorStatus JnDbDormerManagerImp::applyEntityData(ZevaDbDormer*& dormer, JnDbDormerData& data, bool creating,
                                                        bool endcap) {
    if (dormer == nullptr) return Korv::eInvalidDrawing;
    if (!dormer->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    if (data.recreateOnApply && !creating) return rebuild(dormer, data);

    uint64_t m = data.state();
    if (m == 0) return Korv::eOk;
    using D = JnDbDormerData;
    ZevaDbDormer* d = dormer;
    const bool isNew = d->isNewObject();
    // An edit to elevations the shape cannot be built from is refused before anything of the
    // dormer changes: its walls' or bodies' own failures would not name the values to change. (A
    // new dormer meets the same check where its place is worked out.)
    if (!isNew && (m & (D::kShapeMod | D::kRoofDataMod)) != 0)
        if (Korv::ErrorStatus es = JnDbDormerRoofManager::checkElevations(data); es != Korv::eOk) return es;
    data.resetModifiedFlag();
    EditingScope editing;
    if (isNew && !ZevaDbDormer::isInPreview()) {
        data.recreateOnApply = false;
        if (data.pickFirstPoint() || data.pickSecondPoint())
            if (Korv::ErrorStatus es = getJiglerCalculation(data, true); es != Korv::eOk) return es;
    }
    bool walkToEnd = false;
    // Runs the step of the bit when it is marked; true when the walk ends after it.
    auto step = [&](uint64_t bit, auto&& apply) {
        if ((m & bit) == 0) return false;
        apply();
        m &= ~bit;
        return m == 0 && !walkToEnd;
    };

    if ((m & D::kInsertionHeightMod) != 0) {
        (void)d->setInsertionHeight(data.insertionHeight());
        if (!creating) {
            m &= ~D::kInsertionHeightMod;
            QelDbGeo* roof = nullptr;
            Volumod::Body* body = nullptr;
            if (kvdbOpenObject(roof, data.masterRoofId(), KvDb::kForRead) == Korv::eOk) {
                (void)getBody(roof, body); // the body stays null without one: checked below
                roof->close();
            }
            if (body != nullptr) {
                const double height = data.masterRoofElevation() + data.insertionHeight();
                // Each point moves only when the walk places it at the new height: a walk that stops
                // at the eaves or a steep face, or leaves the body, answers a point off that height,
                // and the point stays where it was.
                QzArray<Volumod::Face*> faces;
                KvGePoint3d p;
                if (QzDbBodyUtils::getBodyPoint(nullptr, *body, data.firstPointTransf(), height, p, faces, true, true,
                                                false) == Korv::eOk)
                    data.setFirstPointTransf(p);
                KvGePoint3d q;
                if (QzDbBodyUtils::getBodyPoint(nullptr, *body, data.secondPointTransf(), height, q, faces, true, true,
                                                false) == Korv::eOk)
                    data.setSecondPointTransf(q);
                delete body;
            }
            if (m == 0) return Korv::eOk;
        }
    }
    if (step(D::kPointsMod, [&] {
            KvGeVector3d dir = data.secondPointTransf() - data.firstPointTransf();
            const double length = dir.length();
            if (length > 0.0) dir /= length;
            KvGeVector3d across(-dir.y, dir.x, 0.0);
            if (across.length() > 0.0) across.normalize();
            const KvGeVector3d walls(data.wallsDirection().x, data.wallsDirection().y, 0.0);
            // The walls run one way or the other across the base line: the sign tells which. (In
            // site coordinates the roof face's normal, and so the walls' direction, is a few
            // digits off square to the base line, which a comparison of the two vectors took for
            // the other way round: the dormer was turned about its second point.)
            if (walls.dotProduct(across) > 0.0) {
                (void)d->setStartPoint(data.firstPointTransf());
                d->setIsClockWise(false);
            } else {
                (void)d->setStartPoint(data.secondPointTransf());
                dir = -dir;
                d->setIsClockWise(true);
            }
            data.setDirectionX(dir);
            (void)d->setDirection(dir);
            (void)d->setLength(length);
        }))
        return Korv::eOk;
    if (step(D::kWidthMod, [&] { (void)d->setWidth(data.width()); })) return Korv::eOk;
    if (step(D::kDescriptionMod, [&] { d->setDescription(data.description().GetString()); })) return Korv::eOk;
    if (step(D::kShapeMod, [&] { d->setShapeType(data.shape()); })) return Korv::eOk;
    if (step(D::kLengthMod, [&] { (void)d->setLength(data.length()); })) return Korv::eOk;
    if (step(D::kHeightMod, [&] { (void)d->setHeight(data.height()); })) return Korv::eOk;
    if (step(D::kWallsOnTopMod, [&] { d->setWallsOnTop(data.wallsOnTop()); })) return Korv::eOk;
    if (step(D::kInterruptEaveMod, [&] { d->setInterruptEave(data.interruptEave()); })) return Korv::eOk;
    if (step(D::kCreateWallsMod, [&] { d->setCreateWalls(data.createWalls()); })) return Korv::eOk;
    if (step(D::kCreateWindowsMod, [&] { d->setCreateWindows(data.createWindows()); })) return Korv::eOk;
    if ((m & D::kFrontWallIsDifferentMod) != 0) {
        d->setFrontWallIsDifferent(data.frontWallIsDifferent());
        m &= ~D::kFrontWallIsDifferentMod;
        walkToEnd = true;
    }
    if (step(D::kSideWallsMod, [&] {
            d->setWallSideElevation(data.sideWalls().wallElevation());
            d->setWallSideReversed(data.sideWalls().wallIsReversed());
        }))
        return Korv::eOk;
    if (step(D::kFrontWallMod, [&] {
            d->setWallFrontElevation(data.frontWall().wallElevation());
            d->setWallFrontReversed(data.frontWall().wallIsReversed());
        }))
        return Korv::eOk;
    if ((m & D::kRoofDataMod) != 0) {
        const JnDbDormerRoofData& r = data.roofData();
        d->setRoofEaveType(r.eaveType());
        d->setRoofThickness(r.thickness());
        d->setRoofFrontElevation(r.frontElevation());
        d->setRoofFront1stAngle(r.front1stAngle());
        d->setRoofFront2ndAngle(r.front2ndAngle());
        d->setRoofFrontExtention(r.frontExtention());
        d->setRoofSideElevation(r.sideElevation());
        d->setRoofSide1stAngle(r.side1stAngle());
        d->setRoofSide2ndAngle(r.side2ndAngle());
        d->setRoofSideExtention(r.sideExtention());
        d->setRoofCutHeight(r.cuttingHeigth());
        d->setRoofGableExt(r.gableExtention());
        d->setRoofStyleId(r.styleId());
        d->setRoofSegmentsNo(r.segmentsNo());
        if (!isNew)
            if (Korv::ErrorStatus es = updateDormerRoof(d, data); es != Korv::eOk) return es;
        m &= ~D::kRoofDataMod;
        if (m == 0 && !walkToEnd) return Korv::eOk;
    }
    if (!isNew) {
        // A dormer whose walls cannot be brought up to date is not: the caller is told, and the
        // walls stay as they were (what the update made goes, what it erased comes back).
        const KvArray<KvDbObjectId> wallsBefore = data.wallsId();
        std::vector<bool> erasedBefore;
        for (int i = 0; i < wallsBefore.length(); ++i) erasedBefore.push_back(wallsBefore[i].isErased());
        bool walled = false;
        try {
            walled = JnDbDormerWallManager::instance().applyEntityData(d, data);
        } catch (...) {
            kvutPrintf(L"JnDbDormerWallManager::applyEntityData() EXCEPTION !!!\n");
        }
        if (!walled) {
            dropWallsMadeSince(data, wallsBefore);
            for (int i = 0; i < wallsBefore.length(); ++i) {
                KvDbObject* wall = nullptr;
                if (erasedBefore[i] || !wallsBefore[i].isErased() ||
                    kvdbOpenObject(wall, wallsBefore[i], KvDb::kForWrite, true) != Korv::eOk)
                    continue;
                // Open for write (erased ones too): bringing back what this apply erased cannot be refused.
                (void)wall->erase(false);
                wall->close();
            }
            return Korv::eBadInput;
        }
        (void)d->setWallIds(data.wallsId());
    }
    if (step(D::kWindowDataMod, [&] {
            const JnDbDormerWindowAssemblyData& w = data.windowData();
            d->setWindowAdjustSize(w.adjustSize());
            d->setWindowCreateStyle(w.createStyle());
            d->setWindowBuildingPart(w.buildingPart());
            d->setWindowDistFromBotton(w.distFromBottom());
            d->setWindowDistFromSide(w.distFromSide());
            d->setWindowDistFromTop(w.distFromTop());
            if (!isNew) updateDormerWindow(d, data, endcap);
        }))
        return Korv::eOk;
    if ((m & QzDbData::layerMod()) != 0) {
        if (zr::applyRecordLayer(d, data)) m &= ~QzDbData::layerMod();
        if (m == 0 && !walkToEnd) return Korv::eOk;
    }
    if ((m & QzDbData::notesMod()) != 0) (void)qelarch::setNotes(d, data.notes().GetString());
    return Korv::eOk;
}

Korv::ErrorStatus JnDbDormerManagerImp::updateDormerRoof(ZevaDbDormer* dormer, JnDbDormerData& data) {
    JnDbDormerRoofManager& roofs = JnDbDormerRoofManager::instance();
    bool needed = true;
    QelDbMassElem* roof = nullptr;
    if (kvdbOpenObject(roof, dormer->roofId(), KvDb::kForRead) == Korv::eOk) {
        data.setState(JnDbDormerData::kRoofDataMod);
        refreshCellData(dormer, data);
        needed = roofs.applyEntityDataIsNeeded(roof, data);
        roof->close();
    }
    if (!needed) return Korv::eOk;
    const Korv::ErrorStatus open = kvdbOpenObject(roof, dormer->roofId(), KvDb::kForWrite);
    if (open == Korv::eOk) {
        data.setState(JnDbDormerData::kRoofDataMod);
        refreshCellData(dormer, data);
        const Korv::ErrorStatus es = roofs.applyEntityData(roof, data);
        roof->close();
        if (es != Korv::eOk) return es;
    } else if ((open == Korv::eWasErased || dormer->roofId().isNull()) && data.mustRecreateIfDemaged()) {
        refreshCellData(dormer, data);
        data.modifyState(JnDbDormerData::kRoofDataMod, true);
        QelDbMassElem* fresh = nullptr;
        KvDbObjectId id;
        if (roofs.createEntity(data, fresh) == Korv::eOk && addOrDelete(fresh, id) == Korv::eOk) {
            dormer->setRoofId(id);
            data.roofData().setRoofId(id);
            (void)JnDbCompRoofManager::instance().applyToEntity(1, 19, fresh);
            fresh->close();
        } else {
            delete fresh;
        }
    }
    zr::markModified(data.masterRoofId());
    return Korv::eOk;
}

void JnDbDormerManagerImp::updateDormerWindow(ZevaDbDormer* dormer, JnDbDormerData& data, bool endcap) {
    if (data.createWalls() && data.createWindows()) {
        bool create = data.windowsId().isEmpty();
        if (!create) {
            QelDbGeo* object = nullptr;
            const Korv::ErrorStatus es = kvdbOpenObject(object, data.windowsId()[0], KvDb::kForWrite);
            if (es == Korv::eOk) {
                (void)JnDbDormerWindowAssemblyManager::instance().applyEntityData(object, data, endcap);
                object->close();
                dormer->setWindowIds(data.windowsId());
            } else {
                create = es == Korv::eWasErased && data.mustRecreateIfDemaged();
            }
        }
        if (create) (void)createWindow(data, dormer);
        return;
    }
    (void)QzDbEntityUtils::eraseObjects(data.windowsId(), true);
    data.setWindowsId(KvArray<KvDbObjectId>());
    dormer->setWindowIds(KvArray<KvDbObjectId>());
}

namespace {
bool sameIds(const KvArray<KvDbObjectId>& a, const KvArray<KvDbObjectId>& b) {
    if (a.length() != b.length()) return false;
    for (int i = 0; i < a.length(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}
} // namespace

// Walls the wall manager made during an update are tied to the dormer only by its wall list: a
// dormer that cannot take them gets none, so that no update leaves walls nothing refers to.
void JnDbDormerManagerImp::keepNewWalls(ZevaDbDormer* dormer, JnDbDormerData& data,
                                        const KvArray<KvDbObjectId>& before) {
    if (sameIds(data.wallsId(), before)) return;
    const bool upgraded = !dormer->isWriteEnabled() && dormer->upgradeOpen() == Korv::eOk;
    if (dormer->isWriteEnabled() && dormer->setWallIds(data.wallsId()) == Korv::eOk) {
        if (upgraded) (void)dormer->downgradeOpen();
        return;
    }
    if (upgraded) (void)dormer->downgradeOpen();
    dropWallsMadeSince(data, before);
}

bool JnDbDormerManagerImp::updateDormerElements(ZevaDbDormer*& dormer, JnDbDormerData& data) {
    if (dormer == nullptr || dormer->isNewObject()) return false;
    JnDbDormerRoofManager& roofs = JnDbDormerRoofManager::instance();
    QelDbMassElem* roof = nullptr;
    if (kvdbOpenObject(roof, dormer->roofId(), KvDb::kForRead) == Korv::eOk) {
        data.setState(JnDbDormerData::kRoofDataMod);
        refreshCellData(dormer, data);
        const bool needed = roofs.applyEntityDataIsNeeded(roof, data);
        roof->close();
        if (needed && kvdbOpenObject(roof, dormer->roofId(), KvDb::kForWrite) == Korv::eOk) {
            (void)roofs.applyEntityData(roof, data);
            roof->close();
        }
        zr::markModified(data.masterRoofId());
    }
    const KvArray<KvDbObjectId> wallsBefore = data.wallsId();
    (void)JnDbDormerWallManager::instance().applyEntityData(dormer, data);
    keepNewWalls(dormer, data, wallsBefore);
    if (data.createWalls() && data.createWindows() && !data.windowsId().isEmpty()) {
        QelDbGeo* object = nullptr;
        if (kvdbOpenObject(object, data.windowsId()[0], KvDb::kForWrite) == Korv::eOk) {
            (void)JnDbDormerWindowAssemblyManager::instance().applyEntityData(object, data, false);
            object->close();
        }
    }
    return true;
}

// ---- roof representation ----

void JnDbDormerManagerImp::applyRoofRepToDormer(const ZevaDbDormer* dormer) {
    if (dormer == nullptr || !zr::hasPriorities()) return;
    JnDbDormerData data;
    const ZevaDbDormer* d = dormer;
    // Fails only for a null dormer, checked above.
    (void)getEntityData(d, data, nullptr);
    zr::applyRoofRepresentation(data);
}

void JnDbDormerManagerImp::applyRoofRepToDormer(const KvDbObjectId& dormerId) {
    ZevaDbDormer* dormer = nullptr;
    if (kvdbOpenObject(dormer, dormerId, KvDb::kForRead) != Korv::eOk) return;
    applyRoofRepToDormer(static_cast<const ZevaDbDormer*>(dormer));
    dormer->close();
}

// ---- styles, window defaults, grip stretch ----

bool JnDbDormerManagerImp::getStyleIdFromName(const KvRxClass* styleClass, const QelRmCString& name, KvDbObjectId& id) {
    if (name.IsEmpty() || styleClass == nullptr || workingDb() == nullptr) return false;
    const KvAxDocLock lock(workingDb()); // released on every path
    if (lock.lockStatus() != Korv::eOk) return false;
    const wchar_t* dictName = nullptr;
    if (styleClass == QelDbWindowStyle::desc() || styleClass == QelDbWindowAssemblyStyle::desc() ||
        styleClass == QelDbWallStyle::desc())
        dictName = qelarch::styleDictionaryName(styleClass);
    else if (styleClass == QelDbOpeningEndcapStyle::desc()) dictName = qelarch::openingEndcapStylesDictionary();
    else if (styleClass == QelDbCleanupGroupDef::desc()) dictName = QelDbCleanupGroupDef::dictionaryKey();
    if (dictName == nullptr) return false;
    QelDict dict(dictName, const_cast<KvRxClass*>(styleClass), workingDb());
    const KvDbObjectId hit = dict.getAt(name.GetString());
    std::wstring filed; // the dictionary finds names without regard to case; styles are named exactly
    if (hit.isNull() || dict.nameOf(hit, filed) != Korv::eOk || filed != name.GetString()) return false;
    id = hit;
    return true;
}

bool JnDbDormerManagerImp::initWindowDataFromReg(JnDbDormerWindowAssemblyData& w) {
    QzRegistry_ reg(L"Dormer\\Window", KvDb::kForRead, L"DORMER_WINDOW", true);
    double value = 0.0;
    if (reg.getDouble(L"ParapetHeight", value, L"885")) w.setParapetHeight(value);
    if (reg.getDouble(L"Width", value, L"1010")) w.setLength(value);
    if (reg.getDouble(L"Height", value, L"1250")) w.setHeight(value);
    if (reg.getDouble(L"Rise", value, L"750")) w.setRise(value);
    if (reg.getDouble(L"FrameDistance", value, L"125")) w.setFrameDistance(value);
    CString style;
    reg.getString(L"Style", style, CString(L"RE_\u00D6ffnungsfl\u00FCgel 1-flg."));
    KvRxClass* styleClass = windowStyleClass(w.buildingPart());
    KvDbObjectId styleId;
    if (!getStyleIdFromName(styleClass, QelRmCString(style.GetString()), styleId)) styleId = standardStyle(styleClass);
    w.setStyleId(styleId);
    CString endcap;
    reg.getString(L"OpeningEndcapStyle", endcap, CString());
    KvDbObjectId endcapId;
    if (!getStyleIdFromName(QelDbOpeningEndcapStyle::desc(), QelRmCString(endcap.GetString()), endcapId))
        endcapId = KvDbObjectId();
    w.setEndcapStyleId(endcapId);
    return true;
}

void JnDbDormerManagerImp::addGripStretchedEntities(const KvArray<KvDbObjectId>& ids) {
    for (int i = 0; i < ids.length(); ++i)
        if (!mGripStretched.contains(ids[i])) mGripStretched.append(ids[i]);
}

void JnDbDormerManagerImp::getGripStretchedEntities(KvArray<KvDbObjectId>& ids) {
    ids.setLogicalLength(0);
    ids.append(mGripStretched);
}

void JnDbDormerManagerImp::resetGripStretchedEntities() { mGripStretched.setLogicalLength(0); }

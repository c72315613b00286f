// The filling adapter's measures in the wall (body, face areas per component, removed
// volume) and its quantity records of doors, windows and openings.
#include <cmath>
#include <memory>
#include <vector>

#include "QzAdapterMeasure.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "ZevaQuantitiesDb/ZevaIfReveals.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelDoorDisplay.h"
#include "qeldisplay/QelDispRepManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelObjRelGraph.h"
#include "volumod/Body.h"

namespace {
// Writes the anchor's saved opening end-cap style back when it goes out of scope, also
// after an exception (a write happens only when the value changed).
class EndcapStyleRestore {
public:
    EndcapStyleRestore(ZevaIfReveals* reveals, KvDbObjectId anchor) : mReveals(reveals), mAnchor(anchor) {
        (void)mReveals->getEndcapStyleId(mAnchor, mSaved);
    }
    ~EndcapStyleRestore() {
        if (mArmed && mReveals->setEndcapStyleId(mAnchor, mSaved) != Korv::eOk)
            qzadapters::diagnostic(L"An opening's end-cap style could not be written back after measuring it.");
    }
    KvDbObjectId saved() const { return mSaved; }
    /// From now on the anchor may have changed: write the saved id back at the end.
    void arm() { mArmed = true; }
    EndcapStyleRestore(const EndcapStyleRestore&) = delete;
    EndcapStyleRestore& operator=(const EndcapStyleRestore&) = delete;

private:
    ZevaIfReveals* mReveals;
    KvDbObjectId mAnchor, mSaved;
    bool mArmed = false;
};

// The reveal adapter's body of the opening in the wall (drawing coordinates); false when it
// gives none. The anchor's opening end-cap style is cleared for the call and restored.
bool revealBody(QelDbOpeningBase* o, const QelDbWall* wall, Volumod::Body& body) {
    body.init(true);
    ZevaIfReveals* reveals = ZevaIfReveals::instance();
    KvArray<double> thicknesses, offsets;
    KvArray<void*> pieces;
    KvArray<int> indexes;
    bool made = false;
    try {
        EndcapStyleRestore restore(reveals, o->anchorId());
        // Without an end-cap style of its own the anchor has no reveals to give: the
        // sequence below would answer false, so it is not run.
        if (restore.saved().isNull()) return false;
        for (const QelWallComponent& c : wall->components()) {
            thicknesses.append(c.width);
            offsets.append(c.edgeOffset);
        }
        reveals->getFillingData(o);
        restore.arm();
        reveals->resetRevealEndcaps(o);
        made = reveals->getRevealBodies(o, wall->width(), thicknesses, offsets, body, pieces, indexes, true);
        reveals->resetRevealEndcaps(o);
    } catch (...) {
        made = false;
    }
    for (int i = 0; i < pieces.length(); ++i) delete static_cast<Volumod::Body*>(pieces[i]);
    if (!made) body.init(true);
    return made && !body.isNull();
}
} // namespace

Korv::ErrorStatus ZevaIfFilling::getBody(Volumod::Body& body, QelDbWall** wallOut) {
    body.init(true);
    if (wallOut != nullptr) *wallOut = nullptr;
    QelDbOpeningBase* o = QelDbOpeningBase::cast(mObject);
    if (o == nullptr) return Korv::eWrongClass;
    double d = 0.0;
    if (Korv::ErrorStatus es = getWallDepth(o, d); es != Korv::eOk) return es;
    QelGeProfile outline;
    if (plainProfile(o, outline) != Korv::eOk || outline.isEmpty()) return Korv::eNotApplicable;
    QelDbAnchor* anchor = nullptr;
    if (kvdbOpenObject(anchor, o->anchorId(), KvDb::kForRead) != Korv::eOk) return Korv::eDataMissing;
    const bool toWall = QelDbAnchorOpeningToWall::cast(anchor) != nullptr;
    anchor->close();
    if (!toWall) return Korv::eOk;  // anchored to something else: no body
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, wallIdOf(o), KvDb::kForRead) != Korv::eOk) return Korv::eDataMissing;
    // Built in drawing coordinates where the object stands, then taken into the wall's.
    if (!revealBody(o, wall, body) && !qzadapters::nearZero(std::fabs(d)) &&
        qelarch::extrudeElevationProfile(outline, 4.0 * d, body) == Korv::eOk && !body.isNull()) {
        // The outline four wall thicknesses deep, centred on the wall, where the object stands.
        body.transform(Volumod::Transf3d(o->getEcs()));
    }
    cutAtCorner(o, body);
    if (!body.isNull()) body.transform(Volumod::Transf3d(wall->getEcs().inverse()));
    if (wallOut != nullptr)
        *wallOut = wall;
    else
        wall->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFilling::getArea(QzArray<double>& left, QzArray<double>& right) {
    left.RemoveAll();
    right.RemoveAll();
    if (mObject == nullptr) return Korv::eDataMissing;
    QelDbOpeningBase* o = QelDbOpeningBase::cast(mObject);
    if (o == nullptr) return Korv::eWrongClass;
    if (wallIdOf(o).isNull()) {
        double plain = 0.0;
        (void)getArea(o, plain);
        left.Add(plain);
        right.Add(plain);
        return Korv::eOk;
    }
    Volumod::Body body;
    QelDbWall* wall = nullptr;
    if (Korv::ErrorStatus es = getBody(body, &wall); es != Korv::eOk) return es;
    if (wall == nullptr) return Korv::eOk;
    qzadapters::WallRelation relation;
    const Korv::ErrorStatus es = qzadapters::relateToWall(wall, body, relation);
    wall->close();
    left = relation.left;
    right = relation.right;
    return es;
}

namespace {
// The wall's other fillings, erased for the time of a measurement with notifications
// suppressed and the relation graph suspended, and un-erased again on every path.
class ErasedFillings {
public:
    ErasedFillings(KvDbDatabase* db, KvDbObjectId wallId, KvDbObjectId keep) : mGraph(QelObjRelGraph::graphOf(db)) {
        Bracket bracket(mGraph);
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, wallId, KvDb::kForRead) != Korv::eOk) return;
        const std::vector<KvDbObjectId> openings = wall->openings();
        wall->close();
        for (const KvDbObjectId& id : openings) {
            if (id == keep) continue;
            KvDbObject* other = nullptr;
            if (kvdbOpenObject(other, id, KvDb::kForWrite) != Korv::eOk) continue;
            if (other->erase(true) == Korv::eOk) mErased.push_back(id);
            other->close();
        }
    }
    ~ErasedFillings() { (void)restore(); }
    ErasedFillings(const ErasedFillings&) = delete;
    ErasedFillings& operator=(const ErasedFillings&) = delete;

    /// Un-erases what was erased; the first failing status (reported), else 0.
    [[nodiscard]] Korv::ErrorStatus restore() {
        Korv::ErrorStatus result = Korv::eOk;
        if (mErased.empty()) return result;
        Bracket bracket(mGraph);
        for (const KvDbObjectId& id : mErased) {
            KvDbObject* other = nullptr;
            Korv::ErrorStatus es = kvdbOpenObject(other, id, KvDb::kForWrite, true);
            if (es == Korv::eOk) {
                es = other->erase(false);
                other->close();
            }
            if (es != Korv::eOk && result == Korv::eOk) {
                result = es;
                qzadapters::diagnostic(L"A filling erased for measuring its neighbour could not be restored.");
            }
        }
        mErased.clear();
        return result;
    }

private:
    // Notifications suppressed and the graph suspended (when not already) for one step.
    class Bracket {
    public:
        explicit Bracket(QelObjRelGraph* graph) : mGraph(graph) {
            ZevaDbApp::pushSuppressNotification(true);
            if (mGraph != nullptr && !mGraph->isSuspended()) {
                mGraph->suspend();
                mSuspended = true;
            }
        }
        ~Bracket() {
            if (mSuspended) mGraph->resume();
            ZevaDbApp::popSuppressNotification();
        }
        Bracket(const Bracket&) = delete;
        Bracket& operator=(const Bracket&) = delete;

    private:
        QelObjRelGraph* mGraph;
        bool mSuspended = false;
    };
    QelObjRelGraph* mGraph;
    std::vector<KvDbObjectId> mErased;
};

void freeBodies(KvArray<void*>& bodies) {
    for (int i = 0; i < bodies.length(); ++i) delete static_cast<Volumod::Body*>(bodies[i]);
    bodies.setLogicalLength(0);
}
} // namespace

bool ZevaIfFilling::getPlan50DispProps(const KvDbObject* object, KvDbDatabase* db, KvDbObjectId& props) {
    props = KvDbObjectId();
    if (db == nullptr) db = kvdbHostApplicationServices()->workingDatabase();
    const KvDbObjectId rep = QelDispRepManager::getDispRep(db, QelDbDispRepDoorPlan50::desc());
    if (rep.isNull()) return false;
    if (object != nullptr) return qeldisplay::getOverride(object, rep, props) == Korv::eOk && !props.isNull();
    QelDbDispRep* r = nullptr;
    if (kvdbOpenObject(r, rep, KvDb::kForRead) != Korv::eOk) return false;
    props = r->defaultDispPropsId();
    r->close();
    return !props.isNull();
}

Korv::ErrorStatus ZevaIfFilling::getVMRVolume(KvDbObject* object, double& total, QzArray<double>& volumes) {
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    total = 0.0;
    volumes.RemoveAll();
    if (object == nullptr) return Korv::eBadInput;
    QelDbOpeningBase* o = QelDbOpeningBase::cast(object);
    if (o == nullptr) return Korv::eWrongClass;
    const KvDbObjectId wallId = wallIdOf(o);
    if (wallId.isNull()) return Korv::eOk;
    KvDbDatabase* db = o->database() != nullptr ? o->database() : wallId.database();
    ErasedFillings others(db, wallId, o->objectId());
    KvArray<void*> gross, net;
    QelDbWall* wall = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(wall, wallId, KvDb::kForRead); es != Korv::eOk) return es;
    try {
        (void)wall->getComponentBodies(net, false, true, true, true, true, true, true);
        (void)wall->getComponentBodies(gross, false, true, true, false, true, true, false);
    } catch (const Volumod::ErrorCode&) {
        // an unanswered body query leaves its list as far as it came
    }
    wall->close();
    if (gross.length() != net.length()) {
        freeBodies(gross);
        freeBodies(net);
    }
    for (int k = 0; k < gross.length(); ++k) {
        auto* g = static_cast<Volumod::Body*>(gross[k]);
        auto* n = static_cast<Volumod::Body*>(net[k]);
        double v = 0.0;
        if (g != nullptr && n != nullptr) {
            try {
                Volumod::Body removed(*g);
                if (!n->isNull()) removed -= *n;
                v = removed.isNull() ? 0.0 : removed.volume();
            } catch (const Volumod::ErrorCode&) {
                v = 0.0;
            }
        }
        total += v;
        volumes.Add(v);
    }
    freeBodies(gross);
    freeBodies(net);
    return others.restore();
}

double ZevaIfFilling::recordRise(KvDbObject* object) {
    QelOpenShape::ShapeType type = QelOpenShape::kRectangular;
    (void)getShape(object, type);
    double rise = 0.0;
    if (QelOpenShape::hasArchedTop(type)) (void)getRise(object, rise);
    return rise;
}

Korv::ErrorStatus ZevaIfFilling::getQuantities(const unsigned long long& flags1, const unsigned long long& /*flags2*/,
                                               QzQuantitiesData*& record, const KvDbObjectId& referenceId) {
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    record = nullptr;
    if (mObject == nullptr) return Korv::eDataMissing;
    QelDbOpeningBase* o = QelDbOpeningBase::cast(mObject);
    if (o == nullptr) return Korv::eWrongClass;
    QzQntFilingData* filing = nullptr;
    const KvRxClass* cls = o->isA();
    if (cls == QelDbDoor::desc())
        filing = new (std::nothrow) QzQntDoorData();
    else if (cls == QelDbOpening::desc())
        filing = new (std::nothrow) QzQntOpeningData();
    else if (cls == QelDbWindow::desc())
        filing = new (std::nothrow) QzQntWindowData();
    if (filing == nullptr) return Korv::eNotCreated;
    record = filing;
    if (flags1 & 0x80) (void)getWidth(o, filing->width);
    if (flags1 & 0x100) filing->height = o->height();
    if (flags1 & 0x2000) {
        (void)getArea(o, filing->area);
        if (mCalcFromOwner) (void)getArea(filing->plyFaceAreasA, filing->plyFaceAreasB);
    }
    if (flags1 & 0x4000) (void)getPerimeter(o, filing->circumference);
    QelRmCString profileName;
    if (getProfile(o, profileName) == Korv::eOk) filing->profileName = profileName;
    if (cls == QelDbDoor::desc())
        (void)getDoorQuantities(filing, o, flags1);
    else if (cls == QelDbWindow::desc())
        (void)getWindowQuantities(filing, o, flags1, referenceId);
    else
        (void)getOpeningQuantities(filing, o, flags1);
    if (cls == QelDbOpening::desc() && !(flags1 & 0x200)) static_cast<QzQntOpeningData*>(filing)->wallDepth = 0.0;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFilling::getDoorQuantities(QzQntFilingData* record, QelDbOpeningBase* object,
                                                   unsigned long long flags1) {
    auto* rec = dynamic_cast<QzQntDoorData*>(record);
    QelDbDoor* door = QelDbDoor::cast(object);
    if (rec == nullptr || door == nullptr) return Korv::eDataMissing;
    QelRmCString text;
    if (flags1 & 0x800 && getMaterial(door, text, true) == Korv::eOk) rec->material = text;
    if (qzadapters::styleNameOf(door->database(), QelDbDoorStyle::desc(), door->styleId(), text) == Korv::eOk)
        rec->styleName = text;
    QelDbDoorStyle* style = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(style, door->styleId(), KvDb::kForRead); es != Korv::eOk) return es;
    if (flags1 & 0x200000) {
        if (style->autoAdjustFrameDepthToWallWidth()) (void)getWallDepth(door, rec->depth);
        if (qzadapters::nearZero(rec->depth)) rec->depth = style->frameDepth();
    }
    if (mCalcFromOwner) (void)getVMRVolume(door, rec->volume, rec->plyVolumes);
    if (flags1 & 0x20000) {
        KvDbObjectId propsId;
        if (getPlan50DispProps(door, door->database(), propsId) ||
            getPlan50DispProps(style, door->database(), propsId) ||
            getPlan50DispProps(nullptr, door->database(), propsId)) {
            QelDbDispPropsDoorPlan50* props = nullptr;
            if (kvdbOpenObject(props, propsId, KvDb::kForRead) == Korv::eOk) {
                const int v = props->frameSetting();
                props->close();
                if (v == 0) rec->frameType = 0;
                else if (v == 1) rec->frameType = 2;
                else if (v == 2) rec->frameType = 1;
            }
        } else {
            // Without Plan 50 display properties the frame type keeps its default and the
            // other door values are still measured.
            qzadapters::diagnostic(L"Door frame type: no Plan 50 display properties; the default is kept.");
        }
    }
    if (flags1 & 0x8) rec->description = style->description().c_str();
    if (flags1 & 0x8000) rec->fireRating = L"";
    if (flags1 & 0x10000) rec->hardware = 0;
    if (flags1 & 0x1000000) {
        QelRmCString hand;
        (void)getDinLeftOrDinRight(door, hand);
        hand.MakeLower();
        if (hand == L"right") rec->stop = true;
        else if (hand == L"left") rec->stop = false;
    }
    if (flags1 & 0x1000) rec->rise = recordRise(door);
    style->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFilling::getWindowQuantities(QzQntFilingData* record, QelDbOpeningBase* object,
                                                     unsigned long long flags1, const KvDbObjectId& referenceId) {
    auto* rec = dynamic_cast<QzQntWindowData*>(record);
    QelDbWindow* window = QelDbWindow::cast(object);
    if (rec == nullptr || window == nullptr) return Korv::eDataMissing;
    QelRmCString text;
    if (flags1 & 0x800 && getMaterial(window, text, true) == Korv::eOk) rec->material = text;
    // The style's dictionary: the window's own drawing, or the drawing of the reference it is
    // seen through.
    KvDbDatabase* styleDb = window->database();
    KvDbBlockReference* insert = nullptr;
    if (!referenceId.isNull() && kvdbOpenObject(insert, referenceId, KvDb::kForRead) == Korv::eOk) {
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, insert->blockTableRecord(), KvDb::kForRead) == Korv::eOk) {
            if (KvDbDatabase* xdb = block->xrefDatabase()) styleDb = xdb;
            block->close();
        }
        insert->close();
    }
    if (qzadapters::styleNameOf(styleDb, QelDbWindowStyle::desc(), window->styleId(), text) == Korv::eOk)
        rec->styleName = text;
    if (flags1 & 0x8 && getDescription(window, text) == Korv::eOk) rec->description = text;
    QelDbWindowStyle* style = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(style, window->styleId(), KvDb::kForRead); es != Korv::eOk) return es;
    (void)getWallDepth(window, rec->depth);
    if (qzadapters::nearZero(rec->depth)) rec->depth = style->frameDepth();
    style->close();
    if (mCalcFromOwner) (void)getVMRVolume(window, rec->volume, rec->plyVolumes);
    if (flags1 & 0x1000) rec->rise = recordRise(window);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFilling::getOpeningQuantities(QzQntFilingData* record, QelDbOpeningBase* object,
                                                      unsigned long long flags1) {
    auto* rec = dynamic_cast<QzQntOpeningData*>(record);
    QelDbOpening* opening = QelDbOpening::cast(object);
    if (rec == nullptr || opening == nullptr) return Korv::eDataMissing;
    rec->shape = static_cast<short>(opening->ownShapeType());
    if (flags1 & 0x20000) rec->recessType = 0;
    if (flags1 & 0x40) {
        QzArray<double> volumes;
        (void)getVMRVolume(opening, rec->volume, volumes);
        if (mCalcFromOwner) rec->plyVolumes = volumes;
    }
    (void)getWallDepth(opening, rec->wallDepth);
    if (flags1 & 0x1000) rec->rise = recordRise(opening);
    return Korv::eOk;
}

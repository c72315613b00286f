// Anchors and the anchor operations of architecture objects.
#include "qelbase/QelDbAnchor.h"

#include "kvdb/KvDbDatabase.h"
#include <cmath>

#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelScaleInfo.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbAnchor, QelDbObject, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbAnchorToRef, QelDbAnchor, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbAnchorEntToCurve, QelDbAnchor, 0, 0, 0, nullptr, nullptr)

namespace {
// Version 2 files the reference kind of the anchors to a reference.
constexpr Korv::Int16 kAnchorVersion = 2;

[[nodiscard]] Korv::ErrorStatus readAnchorVersion(KvDbDwgFiler* filer, Korv::Int16& version) {
    version = 0;
    filer->readInt16(&version);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    return version < 1 || version > kAnchorVersion ? Korv::eNewerVersion : Korv::eOk;
}
} // namespace

QelDbAnchor::QelDbAnchor() = default;
QelDbAnchor::~QelDbAnchor() = default;

Korv::ErrorStatus QelDbAnchor::addTiedObject(const KvDbObjectId& object) {
    if (object.isNull()) return Korv::eBadInput;
    assertWriteEnabled();
    if (!mTied.contains(object)) mTied.append(object);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbAnchor::removeTiedObject(const KvDbObjectId& object) {
    int index = 0;
    if (!mTied.find(object, index)) return Korv::eNotApplicable;
    assertWriteEnabled();
    mTied.removeAt(index);
    return Korv::eOk;
}

void QelDbAnchor::updateEcs(QelEcsData&) {}

namespace {
// Sets the record as an anchor's base does: announce, set, commit.
template <class Set>
Korv::ErrorStatus changeRecord(QelEcsData& ecs, Set set) {
    ecs.beginChange();
    set();
    ecs.finishChange();
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus QelDbAnchor::transformBy(const KvGeMatrix3d& m, QelEcsData& ecs) {
    return changeRecord(ecs, [&] { ecs.setEcs(m * ecs.ecs()); });
}

Korv::ErrorStatus QelDbAnchor::setLocation(const KvGePoint3d& p, QelEcsData& ecs) {
    return changeRecord(ecs, [&] { ecs.setOrigin(p); });
}

Korv::ErrorStatus QelDbAnchor::setRotation(double angle, QelEcsData& ecs) {
    const KvGeVector3d axis = ecs.zAxis();
    if (!std::isfinite(angle) || axis.length() < 1e-12) return Korv::eBadInput;
    return changeRecord(ecs, [&] { ecs.setEcs(KvGeMatrix3d::rotation(angle, axis, ecs.origin()) * ecs.ecs()); });
}

Korv::ErrorStatus QelDbAnchor::setEcs(const KvGeMatrix3d& m, QelEcsData& ecs) {
    return changeRecord(ecs, [&] { ecs.setEcs(m); });
}

Korv::ErrorStatus QelDbAnchor::getReferencedObjects(KvDbObjectIdArray&) const { return Korv::eOk; }
KvDbObjectId QelDbAnchor::referencedElementId() const { return KvDbObjectId(); }

Korv::ErrorStatus QelDbAnchor::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbObject::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kAnchorVersion);
    filer->writeInt32(mTied.length());
    for (int i = 0; i < mTied.length(); ++i) filer->writeSoftPointerId(KvDbSoftPointerId(mTied[i]));
    return filer->filerStatus();
}

Korv::ErrorStatus QelDbAnchor::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbObject::dwgInFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = readAnchorVersion(filer, mReadVersion); es != Korv::eOk) return es;
    Korv::Int32 n = 0;
    filer->readInt32(&n);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    if (n < 0) return Korv::eFileCorrupt;
    mTied.setLogicalLength(0);
    for (Korv::Int32 i = 0; i < n && filer->filerStatus() == Korv::eOk; ++i) {
        KvDbSoftPointerId id;
        filer->readSoftPointerId(&id);
        mTied.append(id);
    }
    // Drawings filed before objects owned their anchors: the one object the anchor ties takes
    // it over as it is read, so copies made from the opened drawing get their own anchors.
    if (filer->filerStatus() == Korv::eOk && filer->filerType() == KvDb::kFileFiler && ownerId().isNull() &&
        mTied.length() == 1)
        (void)setOwnerId(mTied[0]); // during filing: accepted
    return filer->filerStatus();
}

QelDbAnchorToRef::QelDbAnchorToRef() = default;
QelDbAnchorToRef::~QelDbAnchorToRef() = default;

Korv::ErrorStatus QelDbAnchorToRef::setReferenceId(const KvDbObjectId& reference, int kind) {
    if (kind != kPlainReference && kind != kFollowReference) return Korv::eBadInput;
    assertWriteEnabled();
    mRef = reference;
    mRefKind = kind;
    // The drawing's relation graph carries the reference's changes to the anchored object.
    if (kind == kFollowReference && !reference.isNull())
        if (QelObjRelGraph* graph = QelObjRelGraph::graphOf(reference.database())) graph->watchFollowingAnchors();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbAnchorToRef::setRefEcs(const KvGeMatrix3d& ecs) {
    assertWriteEnabled();
    mRefEcs = ecs;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbAnchorToRef::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbAnchor::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeSoftPointerId(KvDbSoftPointerId(mRef));
    qelbase::writeMatrix(filer, mRefEcs);
    filer->writeInt16(static_cast<Korv::Int16>(mRefKind));
    return filer->filerStatus();
}

Korv::ErrorStatus QelDbAnchorToRef::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbAnchor::dwgInFields(filer); es != Korv::eOk) return es;
    KvDbSoftPointerId ref;
    filer->readSoftPointerId(&ref);
    mRef = ref;
    qelbase::readMatrix(filer, mRefEcs);
    Korv::Int16 kind = kPlainReference;
    if (readVersion() >= 2) filer->readInt16(&kind);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    if (kind != kPlainReference && kind != kFollowReference) return Korv::eFileCorrupt;
    mRefKind = kind;
    if (kind == kFollowReference && filer->database() != nullptr)
        if (QelObjRelGraph* graph = QelObjRelGraph::graphOf(filer->database())) graph->watchFollowingAnchors();
    return Korv::eOk;
}

Korv::ErrorStatus QelAnchorAxisComponent::scaleBy(const QelScaleInfo& scale) {
    mOffset *= scale.scaleFactor();
    return Korv::eOk;
}

QelDbAnchorEntToCurve::QelDbAnchorEntToCurve() = default;
QelDbAnchorEntToCurve::~QelDbAnchorEntToCurve() = default;

QelAnchorAxisComponent* QelDbAnchorEntToCurve::component(int axis) {
    assertReadEnabled();
    return mHas[axis] ? &mComps[axis] : nullptr;
}

Korv::ErrorStatus QelDbAnchorEntToCurve::setComponent(int axis, double offset) {
    if (axis < 0 || axis > 2) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mHas[axis] = true;
    mComps[axis].setOffset(offset);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbAnchorEntToCurve::setCurveId(const KvDbObjectId& curve) {
    assertWriteEnabled();
    mCurve = curve;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbAnchorEntToCurve::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbAnchor::dwgOutFields(filer); es != Korv::eOk) return es;
    for (int axis = 0; axis < 3; ++axis) {
        filer->writeBool(mHas[axis]);
        filer->writeDouble(mComps[axis].offset());
    }
    filer->writeSoftPointerId(KvDbSoftPointerId(mCurve));
    return filer->filerStatus();
}

Korv::ErrorStatus QelDbAnchorEntToCurve::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbAnchor::dwgInFields(filer); es != Korv::eOk) return es;
    for (int axis = 0; axis < 3; ++axis) {
        double offset = 0.0;
        filer->readBool(&mHas[axis]);
        filer->readDouble(&offset);
        mComps[axis].setOffset(offset);
    }
    KvDbSoftPointerId curve;
    filer->readSoftPointerId(&curve);
    mCurve = curve;
    return filer->filerStatus();
}

// ---- the anchor operations of architecture objects ---------------------------------------

Korv::ErrorStatus QelDbGeo::openAnchor(QelDbAnchor*& anchor, KvDb::OpenMode mode) const {
    anchor = nullptr;
    const KvDbObjectId id = anchorId();
    if (id.isNull()) return Korv::eNullId;
    return kvdbOpenObject(anchor, id, mode);
}

void QelDbGeo::closeAnchor(QelDbAnchor* anchor) const {
    if (anchor) anchor->close();
}

Korv::ErrorStatus QelDbGeo::setAnchor(QelDbAnchor* anchor) {
    if (!anchor) return Korv::eBadInput;
    if (!anchor->objectId().isNull()) return Korv::eAlreadyInDb;
    KvDbDatabase* db = database();
    if (!db || objectId().isNull()) return Korv::eNotInDatabase;
    assertWriteEnabled();
    if (!anchorId().isNull()) (void)releaseAnchor(true); // a stale anchor does not stop the new one
    if (Korv::ErrorStatus es = db->addKvDbObject(anchor); es != Korv::eOk) return es;
    (void)anchor->addTiedObject(objectId()); // not null: the object is in the drawing
    // The object owns its anchor: a copy of the object brings a copy of the anchor along.
    (void)anchor->setOwnerId(objectId()); // open for write: accepted
    return setAnchorId(anchor->objectId());
}

Korv::ErrorStatus QelDbGeo::holdAnchor(QelDbAnchor* anchor) {
    if (!anchor) return Korv::eBadInput;
    if (!anchor->objectId().isNull() || !objectId().isNull()) return Korv::eAlreadyInDb;
    mHeldAnchor.reset(anchor);
    return Korv::eOk;
}

void QelDbGeo::joinedDatabase() {
    QelDbEntity::joinedDatabase();
    if (!mHeldAnchor) return;
    QelDbAnchor* anchor = mHeldAnchor.release();
    if (setAnchor(anchor) == Korv::eOk) anchor->close();
    else delete anchor; // a drawing that refuses the anchor leaves the object free
}

Korv::ErrorStatus QelDbGeo::releaseAnchor(bool /*keepPosition*/) {
    const KvDbObjectId id = anchorId();
    if (id.isNull()) return Korv::eNullId;
    assertWriteEnabled();
    QelDbAnchor* anchor = nullptr;
    if (kvdbOpenObject(anchor, id, KvDb::kForWrite) == Korv::eOk) {
        (void)anchor->removeTiedObject(objectId()); // an anchor that no longer lists it is as good
        anchor->close();
    }
    return setAnchorId(KvDbObjectId());
}

namespace qelbase {
void initAnchorClasses() {
    initFrameworkClasses();
    static bool first = true;
    if (first) {
        first = false;
        supersedePlaceholders(
            {QelDbAnchor::className(), QelDbAnchorToRef::className(), QelDbAnchorEntToCurve::className()});
    }
    QelDbAnchor::rxInit();
    QelDbAnchorToRef::rxInit();
    QelDbAnchorEntToCurve::rxInit();
    kvrxBuildClassHierarchy();
}
} // namespace qelbase

namespace {
struct AnchorClassesAtLoad {
    AnchorClassesAtLoad() { qelbase::initAnchorClasses(); }
} gAnchorClassesAtLoad;
} // namespace

// ---- coordinate systems of anchored objects -----------------------------------------------

void QelEcsData::setOrigin(const KvGePoint3d& origin) {
    mEcs(0, 3) = origin.x;
    mEcs(1, 3) = origin.y;
    mEcs(2, 3) = origin.z;
}

void QelEcsData::setEcs(const KvGeMatrix3d& ecs) { mEcs = ecs; }

void QelEcsData::setAxes(const KvGeVector3d& x, const KvGeVector3d& y, const KvGeVector3d& z) {
    mEcs.setCoordSystem(origin(), x, y, z);
}

void QelEcsData::finishChange() {
    mChanging = false;
    mChanged = true;
    mPending = false;
}

Korv::ErrorStatus qel::updateAnchoredEcs(const KvDbObjectId& entity) {
    QelDbGeo* geo = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(geo, entity, KvDb::kForRead); es != Korv::eOk) return es;
    QelDbAnchor* anchor = nullptr;
    Korv::ErrorStatus es = geo->openAnchor(anchor, KvDb::kForRead);
    QelEcsData data(entity, geo->getEcs());
    geo->close();
    if (es != Korv::eOk) return es;
    data.setUpdatePending(true);
    anchor->updateEcs(data);
    anchor->close();
    if (!data.isChanged()) return Korv::eOk;
    if ((es = kvdbOpenObject(geo, entity, KvDb::kForWrite)) != Korv::eOk) return es;
    es = geo->setEcs(data.ecs());
    geo->close();
    return es;
}

// ---- changes passed to the anchor, messages and regeneration requests ---------------------

namespace {
// Runs one change of an open object through its anchor (opened for read; an
// anchor that must change itself upgrades its open). False when the object has
// no anchor that opens: the caller changes the object by itself.
template <class Change>
bool throughAnchor(QelDbGeo* geo, Korv::ErrorStatus& es, Change change) {
    es = Korv::eOk;
    if (geo->anchorId().isNull()) return false;
    QelDbAnchor* anchor = nullptr;
    if (kvdbOpenObject(anchor, geo->anchorId(), KvDb::kForRead) != Korv::eOk) return false;
    QelEcsData data(geo->objectId(), geo->getEcs());
    es = change(anchor, data);
    if (es == Korv::eOk && data.isUpdatePending()) anchor->updateEcs(data);
    anchor->close();
    if (es == Korv::eOk && data.isChanged()) es = geo->QelDbGeo::setEcs(data.ecs());
    return true;
}
} // namespace

Korv::ErrorStatus QelDbGeo::transformBy(const KvGeMatrix3d& xform) {
    assertWriteEnabled();
    Korv::ErrorStatus es;
    if (throughAnchor(this, es, [&](QelDbAnchor* a, QelEcsData& d) { return a->transformBy(xform, d); })) return es;
    mEcs = xform * mEcs;
    return Korv::eOk;
}

void QelDbGeo::message(const KvDbObject*, int, int, int&) { (void)qel::updateAnchoredEcs(this); }

void QelDbGeo::refresh() const { assertReadEnabled(); }

Korv::ErrorStatus qel::updateAnchoredEcs(QelDbGeo* entity) {
    if (entity == nullptr) return Korv::eBadInput;
    if (entity->anchorId().isNull()) return Korv::eNullId;
    QelDbAnchor* anchor = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(anchor, entity->anchorId(), KvDb::kForWrite); es != Korv::eOk) return es;
    QelEcsData data(entity->objectId(), entity->getEcs());
    data.setUpdatePending(true);
    anchor->updateEcs(data);
    anchor->close();
    return data.isChanged() ? entity->QelDbGeo::setEcs(data.ecs()) : Korv::eOk;
}

Korv::ErrorStatus qel::setAnchoredLocation(QelDbGeo* entity, const KvGePoint3d& p) {
    if (entity == nullptr) return Korv::eBadInput;
    Korv::ErrorStatus es;
    if (throughAnchor(entity, es, [&](QelDbAnchor* a, QelEcsData& d) { return a->setLocation(p, d); })) return es;
    return entity->setLocation(p);
}

Korv::ErrorStatus qel::setAnchoredRotation(QelDbGeo* entity, double angle) {
    if (entity == nullptr) return Korv::eBadInput;
    Korv::ErrorStatus es;
    if (throughAnchor(entity, es, [&](QelDbAnchor* a, QelEcsData& d) { return a->setRotation(angle, d); })) return es;
    QelEcsData data(entity->objectId(), entity->getEcs());
    QelDbAnchor plain; // the base rule without an anchor
    if ((es = plain.setRotation(angle, data)) != Korv::eOk) return es;
    return entity->setEcs(data.ecs());
}

Korv::ErrorStatus qel::setAnchoredEcs(QelDbGeo* entity, const KvGeMatrix3d& m) {
    if (entity == nullptr) return Korv::eBadInput;
    Korv::ErrorStatus es;
    if (throughAnchor(entity, es, [&](QelDbAnchor* a, QelEcsData& d) { return a->setEcs(m, d); })) return es;
    return entity->setEcs(m);
}

int qel::sendToAnchoredObjects(const KvDbObject* changed) {
    if (changed == nullptr || changed->objectId().isNull()) return 0;
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(changed->database());
    if (graph == nullptr || graph->isSuspended()) return 0;
    KvDbObjectIdArray referrers;
    if (graph->getReferrers(changed->objectId(), referrers) != Korv::eOk) return 0;
    const int kind = changed->isErased() ? 2 : 1;
    int told = 0;
    for (int i = 0; i < referrers.length(); ++i) {
        QelDbAnchorToRef* anchor = nullptr;
        if (kvdbOpenObject(anchor, referrers[i], KvDb::kForRead) != Korv::eOk) continue;
        const bool follows = anchor->referenceKind() == QelDbAnchorToRef::kFollowReference &&
                             anchor->referenceId() == changed->objectId();
        const KvDbObjectIdArray tied = anchor->tiedObjects();
        anchor->close();
        if (!follows) continue;
        for (int j = 0; j < tied.length(); ++j) {
            QelDbGeo* geo = nullptr;
            if (kvdbOpenObject(geo, tied[j], KvDb::kForWrite) != Korv::eOk) continue;
            int result = 0;
            geo->message(changed, kind, 0, result);
            geo->close();
            ++told;
        }
    }
    return told;
}

Korv::ErrorStatus qel::requestRegen(const KvDbObjectId& entity) {
    if (entity.isNull()) return Korv::eBadInput;
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(entity.database());
    if (graph != nullptr && graph->isSuspended()) {
        graph->deferRegen(entity);
        return Korv::eOk;
    }
    QelDbGeo* geo = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(geo, entity, KvDb::kForWrite); es != Korv::eOk) return es;
    const KvGeMatrix3d before = geo->getEcs();
    if (!geo->anchorId().isNull()) (void)updateAnchoredEcs(geo); // an anchor that does not open keeps the place
    const bool moved = !geo->getEcs().isEqualTo(before);
    geo->close();
    // A moved object told its followers when it closed; one that stayed tells them
    // here, open for read so that their anchors can read it.
    KvDbObject* obj = nullptr;
    if (!moved && kvdbOpenObject(obj, entity, KvDb::kForRead) == Korv::eOk) {
        (void)sendToAnchoredObjects(obj);
        obj->close();
    }
    return Korv::eOk;
}

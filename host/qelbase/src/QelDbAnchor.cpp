// Anchors and the anchor operations of architecture objects.
#include "qelbase/QelDbAnchor.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelScaleInfo.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbAnchor, QelDbObject, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbAnchorToRef, QelDbAnchor, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbAnchorEntToCurve, QelDbAnchor, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kAnchorVersion = 1;

[[nodiscard]] Korv::ErrorStatus readVersion(KvDbDwgFiler* filer) {
    Korv::Int16 version = 0;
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
    if (Korv::ErrorStatus es = readVersion(filer); es != Korv::eOk) return es;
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
    return filer->filerStatus();
}

QelDbAnchorToRef::QelDbAnchorToRef() = default;
QelDbAnchorToRef::~QelDbAnchorToRef() = default;

Korv::ErrorStatus QelDbAnchorToRef::setReferenceId(const KvDbObjectId& reference) {
    assertWriteEnabled();
    mRef = reference;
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
    return filer->filerStatus();
}

Korv::ErrorStatus QelDbAnchorToRef::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbAnchor::dwgInFields(filer); es != Korv::eOk) return es;
    KvDbSoftPointerId ref;
    filer->readSoftPointerId(&ref);
    mRef = ref;
    qelbase::readMatrix(filer, mRefEcs);
    return filer->filerStatus();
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
    if (anchor) (void)anchor->close();
}

Korv::ErrorStatus QelDbGeo::setAnchor(QelDbAnchor* anchor) {
    if (!anchor) return Korv::eBadInput;
    if (!anchor->objectId().isNull()) return Korv::eAlreadyInDb;
    KvDbDatabase* db = database();
    if (!db || objectId().isNull()) return Korv::eNotInDatabase;
    assertWriteEnabled();
    if (!anchorId().isNull()) (void)releaseAnchor(true);  // a stale anchor does not stop the new one
    if (Korv::ErrorStatus es = db->addKvDbObject(anchor); es != Korv::eOk) return es;
    (void)anchor->addTiedObject(objectId());  // not null: the object is in the drawing
    return setAnchorId(anchor->objectId());
}

Korv::ErrorStatus QelDbGeo::releaseAnchor(bool /*keepPosition*/) {
    const KvDbObjectId id = anchorId();
    if (id.isNull()) return Korv::eNullId;
    assertWriteEnabled();
    QelDbAnchor* anchor = nullptr;
    if (kvdbOpenObject(anchor, id, KvDb::kForWrite) == Korv::eOk) {
        (void)anchor->removeTiedObject(objectId());  // an anchor that no longer lists it is as good
        (void)anchor->close();
    }
    return setAnchorId(KvDbObjectId());
}

namespace qelbase {
void initAnchorClasses() {
    initFrameworkClasses();
    static bool first = true;
    if (first) {
        first = false;
        supersedePlaceholders({QelDbAnchor::className(), QelDbAnchorToRef::className(),
                               QelDbAnchorEntToCurve::className()});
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

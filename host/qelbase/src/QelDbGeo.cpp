// Framework objects and their filing.
#include "qelbase/QelDbGeo.h"

#include <cwchar>

#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelDbAnchor.h"
#include "kvdb/KvDbHostHooks.h"
#include "kvdb/KvDbUnitsText.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelDbProject.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelDbVars.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDbVarsFaceting.h"
#include "qelbase/QelStreamGi.h"
#include "qelbase/QelStreamKvGi.h"
#include "qelbase/QelStreamKorv.h"

KV_DEFINE_MEMBERS(QelDbObject, KvDbObject)
KV_DEFINE_MEMBERS(QelDbEntity, KvDbCurve)
KV_DEFINE_MEMBERS(QelDbDictRecord, QelDbObject)
KV_DEFINE_MEMBERS(QelDbGeo, QelDbEntity)

QelDbObject::QelDbObject() = default;
QelDbObject::~QelDbObject() = default;
QelDbDictRecord::QelDbDictRecord() = default;
QelDbDictRecord::~QelDbDictRecord() = default;

Korv::ErrorStatus QelDbDictRecord::setDescription(const wchar_t* text) {
    assertWriteEnabled();
    mDescription = text ? text : L"";
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDictRecord::dwgOutFields(KvDbDwgFiler* filer) const {
    Korv::ErrorStatus es = QelDbObject::dwgOutFields(filer);
    if (es != Korv::eOk) return es;
    filer->writeString(mDescription);
    return filer->filerStatus();
}

Korv::ErrorStatus QelDbDictRecord::dwgInFields(KvDbDwgFiler* filer) {
    Korv::ErrorStatus es = QelDbObject::dwgInFields(filer);
    if (es != Korv::eOk) return es;
    filer->readString(mDescription);
    return filer->filerStatus();
}

QelDbEntity::QelDbEntity() = default;
QelDbEntity::~QelDbEntity() = default;
bool QelDbEntity::layerKey(std::wstring&) const { return false; }
QelDbGeo::QelDbGeo() = default;
QelDbGeo::~QelDbGeo() = default;

namespace {
// Filed version of QelDbGeo's own fields.
// 2: the description; 3: the anchor is filed as owned by the object, so that a copy of the
// object comes with a copy of its anchor instead of sharing the original's.
constexpr Korv::Int16 kGeoVersion = 3;
} // namespace

Korv::ErrorStatus QelDbGeo::setEcs(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    mEcs = m;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbGeo::setLocation(const KvGePoint3d& p) {
    assertWriteEnabled();
    mEcs(0, 3) = p.x;
    mEcs(1, 3) = p.y;
    mEcs(2, 3) = p.z;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbGeo::setAnchorId(KvDbObjectId anchor) {
    assertWriteEnabled();
    mAnchor = anchor;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbGeo::setStyleId(KvDbObjectId style) {
    assertWriteEnabled();
    mStyle = style;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbGeo::removeOverrideAt(int index) {
    if (index < 0 || index >= mOverrides.length()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    (void)mOverrides.removeAt(index); // in range
    return Korv::eOk;
}

Korv::ErrorStatus QelDbGeo::addOverride(QelDbOverride* item) {
    if (!item) return Korv::eBadInput;
    assertWriteEnabled();
    mOverrides.append(item);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbGeo::getMaterialComponents(KvArray<int>& indices, QelRmCStringArray& names,
                                                  KvDbObjectIdArray& materials) const {
    mMaterials.get(indices, names, materials);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbGeo::setMaterialComponents(const KvArray<int>& indices, const KvDbObjectIdArray& materials) {
    if (indices.length() != materials.length()) return Korv::eBadInput;
    assertWriteEnabled();
    return mMaterials.setMaterials(indices, materials, true);
}

Korv::ErrorStatus QelDbGeo::setMaterialComponent(int index, const wchar_t* name, KvDbObjectId material) {
    assertWriteEnabled();
    if (!mMaterials.set(index, name, material))
        mMaterials.append(index, name ? name : std::to_wstring(index).c_str(), material);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbGeo::bodyLocal(Volumod::Body& body) const {
    body.init(true);
    return Korv::eNotApplicable;
}

Korv::ErrorStatus QelDbGeo::bodyWorld(Volumod::Body& body) const {
    Korv::ErrorStatus es = bodyLocal(body);
    if (es == Korv::eOk && !body.isNull()) body.transform(Volumod::Transf3d(mEcs));
    return es;
}

void QelDbGeo::setDoUpdate(bool on) {
    assertWriteEnabled();
    mDoUpdate = on;
    if (!on) return;
    refresh();
    recordGraphicsModified(true);
}

void QelDbGeo::summaryInfo(SummaryInfo& entries) const {
    assertReadEnabled();
    entries.emplace_back(L"Layer", layer());
}

std::wstring QelDbGeo::lengthText(double value) {
    wchar_t text[64];
    return kvdbRToS(value, -1, -1, text, sizeof text / sizeof text[0]) == RTNORM ? text : std::to_wstring(value);
}

// QelDbGeo::transformBy passes the change to the object's anchor: QelDbAnchor.cpp.

Korv::ErrorStatus QelDbGeo::dwgOutFields(KvDbDwgFiler* filer) const {
    Korv::ErrorStatus es = QelDbEntity::dwgOutFields(filer);
    if (es != Korv::eOk) return es;
    filer->writeInt16(kGeoVersion);
    qelbase::writeMatrix(filer, mEcs);
    filer->writeHardOwnershipId(KvDbHardOwnershipId(mAnchor));
    filer->writeHardPointerId(KvDbHardPointerId(mStyle));
    mOverrides.dwgOut(filer);
    mMaterials.dwgOut(filer);
    filer->writeString(mDescription);
    return filer->filerStatus();
}

Korv::ErrorStatus QelDbGeo::dwgInFields(KvDbDwgFiler* filer) {
    Korv::ErrorStatus es = QelDbEntity::dwgInFields(filer);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    filer->readInt16(&version);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    if (version < 1 || version > kGeoVersion) return Korv::eNewerVersion;
    qelbase::readMatrix(filer, mEcs);
    if (version >= 3) {
        KvDbHardOwnershipId anchor;
        filer->readHardOwnershipId(&anchor);
        mAnchor = anchor;
    } else {
        KvDbSoftPointerId anchor;
        filer->readSoftPointerId(&anchor);
        mAnchor = anchor;
    }
    KvDbHardPointerId style;
    filer->readHardPointerId(&style);
    mStyle = style;
    if ((es = mOverrides.dwgIn(filer)) != Korv::eOk) return es;
    if ((es = mMaterials.dwgIn(filer)) != Korv::eOk) return es;
    mDescription.clear();
    if (version >= 2) filer->readString(mDescription);
    return filer->filerStatus();
}

namespace qelbase {

void writeMatrix(KvDbDwgFiler* filer, const KvGeMatrix3d& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) filer->writeDouble(m.entry[r][c]);
}

void readMatrix(KvDbDwgFiler* filer, KvGeMatrix3d& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) filer->readDouble(&m.entry[r][c]);
}

void writeBody(KvDbDwgFiler* filer, const Volumod::Body& body) {
    filer->writeInt32(body.faceCount());
    for (Volumod::Face* f = body.faceList(); f; f = f->next()) {
        filer->writeInt32(f->edgeCount());
        Volumod::Edge* e = f->edgeLoop();
        for (int i = 0; i < f->edgeCount() && e; ++i, e = e->next()) {
            Volumod::Point3d p = e->point();
            filer->writePoint3d(KvGePoint3d(p.x, p.y, p.z));
        }
    }
}

void readBody(KvDbDwgFiler* filer, Volumod::Body& body) {
    body.init(true);
    Korv::Int32 faces = 0;
    filer->readInt32(&faces);
    if (filer->filerStatus() != Korv::eOk || faces < 0 || faces > 1000000) {
        filer->setFilerStatus(Korv::eBadInput);
        return;
    }
    std::vector<Volumod::Point3d> pts;
    for (int i = 0; i < faces; ++i) {
        Korv::Int32 n = 0;
        filer->readInt32(&n);
        if (filer->filerStatus() != Korv::eOk || n < 3 || n > 1000000) {
            filer->setFilerStatus(Korv::eBadInput);
            body.init(true);
            return;
        }
        pts.assign(static_cast<size_t>(n), Volumod::Point3d());
        for (int k = 0; k < n; ++k) {
            KvGePoint3d p;
            filer->readPoint3d(&p);
            pts[static_cast<size_t>(k)] = Volumod::Point3d(p.x, p.y, p.z);
        }
        if (filer->filerStatus() != Korv::eOk) {
            body.init(true);
            return;
        }
        new Volumod::Face(pts.data(), n, 0, false, &body);
    }
    if (faces > 0) body.stitchFaces();
}

void supersedePlaceholders(std::initializer_list<const wchar_t*> classNames) {
    for (const wchar_t* name : classNames) {
        KvRxClass* cls = kvrxFindKvRxClass(name);
        if (cls != nullptr && std::wcscmp(cls->name(), name) == 0 && cls->constructor() == nullptr)
            deleteKvRxClass(cls);
    }
}

void initFrameworkClasses() {
    kvdb::initClasses();
    static bool first = true;
    if (first) {
        first = false;
        supersedePlaceholders(
            {QelDbObject::className(), QelDbEntity::className(), QelDbDictRecord::className(), QelDbVars::className(),
             QelDbGeo::className(), QelStreamKorv::className(), QelStreamExtent::className(),
             QelStreamCollectBodies::className(), QelStreamIntersect::className(), QelStreamOSnap::className(),
             QelStreamOSnapCache::className(), QelStreamCurves::className(), QelStreamGi::className(),
             QelStreamKvGi::className(), QelDbVarsDwgSetup::className(), QelDbVarsFaceting::className(),
             QelDbProject::className(), QelDbOverride::className(), QelDbMaterialOverride::className()});
    }
    QelDbObject::rxInit();
    QelDbEntity::rxInit();
    QelDbDictRecord::rxInit();
    QelDbVars::rxInit();
    QelDbGeo::rxInit();
    QelStreamKorv::rxInit();
    QelStreamExtent::rxInit();
    QelStreamCollectBodies::rxInit();
    QelStreamIntersect::rxInit();
    QelStreamOSnap::rxInit();
    QelStreamOSnapCache::rxInit();
    QelStreamCurves::rxInit();
    QelStreamGi::rxInit();
    QelStreamKvGi::rxInit();
    QelDbVarsDwgSetup::rxInit();
    QelDbVarsFaceting::rxInit();
    QelDbProject::rxInit();
    QelDbOverride::rxInit();
    QelDbMaterialOverride::rxInit();
    kvrxBuildClassHierarchy();
}

} // namespace qelbase

namespace {
struct FrameworkClassesAtLoad {
    FrameworkClassesAtLoad() { qelbase::initFrameworkClasses(); }
} gFrameworkClassesAtLoad;
} // namespace

// Profile definitions.
#include "qelarch/QelDbProfileDef.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelArchGeometry.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbProfileDef, QelDbDictRecord, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kProfileDefVersion = 2; // 2: the insertion point
}

QelDbProfileDef::QelDbProfileDef() = default;
QelDbProfileDef::~QelDbProfileDef() = default;

Korv::ErrorStatus QelDbProfileDef::getProfile(int detailIndex, QelGeProfile& profile) const {
    assertReadEnabled();
    if (detailIndex != kPlanDetail) {
        profile.removeAllRings();
        return Korv::eBadInput;
    }
    profile = mProfile;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbProfileDef::setProfile(const QelGeProfile& profile) {
    assertWriteEnabled();
    mProfile = profile;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbProfileDef::setProfile(const QelGeProfile& profile, bool withInsertionPoint,
                                              const KvGePoint2d& insertionPoint) {
    assertWriteEnabled();
    mProfile = profile;
    if (withInsertionPoint) mInsertion = insertionPoint;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbProfileDef::setInsertionPoint(const KvGePoint2d& point) {
    assertWriteEnabled();
    mInsertion = point;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbProfileDef::setToStandard(KvDbDatabase*) { return setDescription(L""); }

Korv::ErrorStatus QelDbProfileDef::subSetDatabaseDefaults(KvDbDatabase* db) {
    return db ? Korv::eOk : Korv::eNoDrawing;
}

Korv::ErrorStatus QelDbProfileDef::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kProfileDefVersion);
    qelarch::writeProfile(f, mProfile);
    f->writePoint2d(mInsertion);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbProfileDef::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(f);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus ves = qelarch::readVersion(f, kProfileDefVersion, version); ves != Korv::eOk) return ves;
    qelarch::readProfile(f, mProfile);
    mInsertion = KvGePoint2d();
    if (version >= 2) f->readPoint2d(&mInsertion);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbProfileDef::create(KvDbDatabase* db, const wchar_t* name, const QelGeProfile& profile,
                                          KvDbObjectId& id) {
    id = KvDbObjectId();
    if (db == nullptr) return Korv::eNoDrawing;
    if (name == nullptr || *name == 0) return Korv::eInvalidKey;
    KvDbDictionary* nod = nullptr;
    Korv::ErrorStatus es = db->getNamedObjectsDictionary(nod, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    KvDbObjectId dictId;
    if (nod->getAt(L"QEL_PROFILE_DEFS", dictId) != Korv::eOk) {
        KvDbDictionary* d = new KvDbDictionary();
        es = nod->setAt(L"QEL_PROFILE_DEFS", d, dictId);
        if (es != Korv::eOk) {
            delete d;
            nod->close();
            return es;
        }
        d->close();
    }
    nod->close();
    KvDbDictionary* defs = nullptr;
    es = kvdbOpenObject(defs, dictId, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    if (defs->has(name)) {
        defs->close();
        return Korv::eDuplicateKey;
    }
    QelDbProfileDef* def = new QelDbProfileDef();
    def->mProfile = profile;
    es = defs->setAt(name, def, id);
    defs->close();
    if (es != Korv::eOk) {
        delete def;
        return es;
    }
    def->close();
    return Korv::eOk;
}

// Profile definitions through the profile manager.
#include "ZevaBaseDb/QzDbProfileMgr.h"

#include <new>

#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelbase/QelDict.h"
#include "qelprofile/QelGeProfile.h"

namespace {
const wchar_t* const kProfileDefs = L"QEL_PROFILE_DEFS";

class QzDbProfileMgrImp : public QzDbProfileMgr {
public:
    Korv::ErrorStatus getProfileDefData(QelDbProfileDef* definition, QzDbProfileDefData& data) override;
    Korv::ErrorStatus setProfileDefData(QelDbProfileDef* definition, const QzDbProfileDefData& data) override;
    Korv::ErrorStatus createProfileDefinition(const QelGeProfile* profile, const QelRmCString& name,
                                              const KvGePoint2d& insertionPoint, KvDbObjectId& id) override;
    /// 0 without profile (nothing happens), 15 without definition.
    virtual Korv::ErrorStatus setProfile(const QelGeProfile* profile, QelDbProfileDef*& definition,
                                         const KvGePoint2d& insertionPoint);
};

Korv::ErrorStatus QzDbProfileMgrImp::getProfileDefData(QelDbProfileDef* definition, QzDbProfileDefData& data) {
    if (!definition) return Korv::eNothingThere;
    data.dataSetProfile(&definition->profile());
    data.insertionPoint = definition->insertionPoint();
    return Korv::eOk;
}

Korv::ErrorStatus QzDbProfileMgrImp::setProfileDefData(QelDbProfileDef* definition, const QzDbProfileDefData& data) {
    if (!definition) return Korv::eNothingThere;
    (void)definition->setInsertionPoint(data.insertionPoint); // the result is 0 whatever the steps report
    (void)setProfile(data.profile, definition, data.insertionPoint);
    return Korv::eOk;
}

Korv::ErrorStatus QzDbProfileMgrImp::setProfile(const QelGeProfile* profile, QelDbProfileDef*& definition,
                                                const KvGePoint2d& insertionPoint) {
    if (!profile) return Korv::eOk;
    if (!definition) return Korv::eNothingThere;
    return definition->setProfile(*profile, true, insertionPoint);
}

Korv::ErrorStatus QzDbProfileMgrImp::createProfileDefinition(const QelGeProfile* profile, const QelRmCString& name,
                                                             const KvGePoint2d& insertionPoint, KvDbObjectId& id) {
    if (name.IsEmpty()) return Korv::eBadInput;
    QzDbProfileDefData data;
    data.name = name;
    data.insertionPoint = insertionPoint;
    data.dataSetProfile(profile);
    QelDict defs(kProfileDefs, QelDbProfileDef::desc(), kvdbHostApplicationServices()->workingDatabase());
    KvDbObjectId dictId;
    if (!defs.isUsable() || defs.dictionaryId(dictId, true) != Korv::eOk) return Korv::eNotCreated;
    const wchar_t* key = name;
    const KvDbObjectId existing = defs.getAt(key);
    QelDbProfileDef* def = nullptr;
    if (!existing.isNull()) {
        id = existing;
        if (Korv::ErrorStatus es = kvdbOpenObject(def, existing, KvDb::kForWrite); es != Korv::eOk) return es;
        (void)setProfileDefData(def, data);
        (void)def->close();
        return Korv::eOk;
    }
    def = new (std::nothrow) QelDbProfileDef;
    if (!def) return Korv::eNotCreated;
    (void)setProfileDefData(def, data);
    // The standard values leave what was just written; a new definition takes them.
    (void)def->setToStandard(defs.database());
    (void)def->subSetDatabaseDefaults(defs.database());
    KvDbObjectId newId;
    if (Korv::ErrorStatus es = defs.addNewRecord(key, def, newId); es != Korv::eOk) {
        delete def; // refused: still ours
        return es;
    }
    if (kvdbOpenObject(def, newId, KvDb::kForWrite) == Korv::eOk) {
        (void)setProfileDefData(def, data);
        (void)def->close();
    }
    id = newId;
    return Korv::eOk;
}
} // namespace

std::unique_ptr<QzDbProfileMgr> QzDbProfileMgr::mInstance;

QzDbProfileMgr::~QzDbProfileMgr() = default;

QzDbProfileMgr& QzDbProfileMgr::instance() {
    if (!mInstance) mInstance.reset(new QzDbProfileMgrImp());
    return *mInstance;
}

QzDbProfileDefData::QzDbProfileDefData() = default;
QzDbProfileDefData::QzDbProfileDefData(const QzDbProfileDefData& other)
    : name(other.name), profile(other.profile), insertionPoint(other.insertionPoint) {}
QzDbProfileDefData& QzDbProfileDefData::operator=(const QzDbProfileDefData& other) {
    if (this == &other) return *this;
    name = other.name;
    insertionPoint = other.insertionPoint;
    if (profile != other.profile) mOwned.reset(); // a profile this record made is dropped with the pointer
    profile = other.profile;
    return *this;
}
QzDbProfileDefData::~QzDbProfileDefData() = default;

void QzDbProfileDefData::dataSetProfile(const QelGeProfile* source) {
    if (!profile) {
        mOwned = std::make_unique<QelGeProfile>();
        profile = mOwned.get();
    }
    if (source == profile) return;
    profile->removeAllRings();
    if (source) *profile = *source;
}

// The architecture settings of a drawing.
#include "qelarch/QelDbVarsArchBase.h"

#include "kvdb/KvDbDwgFiler.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbVarsArchBase, QelDbVars, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kArchBaseVersion = 1;
constexpr const wchar_t* kArchBaseKey = L"QEL_VARS_ARCHBASE";
} // namespace

QelDbVarsArchBase::QelDbVarsArchBase() = default;
QelDbVarsArchBase::~QelDbVarsArchBase() = default;

Korv::ErrorStatus QelDbVarsArchBase::open(KvDbDatabase* db, QelDbVarsArchBase*& object, KvDb::OpenMode mode,
                                          bool create) {
    return openVars(db, kArchBaseKey, object, mode, create);
}

bool QelDbVarsArchBase::autoUpdateRelated() const {
    assertReadEnabled();
    return mAutoUpdateRelated;
}

Korv::ErrorStatus QelDbVarsArchBase::setAutoUpdateRelated(bool on) {
    assertWriteEnabled();
    mAutoUpdateRelated = on;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbVarsArchBase::setToStandard(KvDbDatabase* db) {
    if (Korv::ErrorStatus es = QelDbVars::setToStandard(db); es != Korv::eOk) return es;
    assertWriteEnabled();
    mAutoUpdateRelated = true;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbVarsArchBase::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbVars::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kArchBaseVersion);
    f->writeBool(mAutoUpdateRelated);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbVarsArchBase::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbVars::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kArchBaseVersion); es != Korv::eOk) return es;
    f->readBool(&mAutoUpdateRelated);
    return f->filerStatus();
}

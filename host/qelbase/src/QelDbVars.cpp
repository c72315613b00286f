// The base of per-drawing framework settings objects and its filing.
#include "qelbase/QelDbVars.h"

#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelUnit.h"

KV_DEFINE_MEMBERS(QelDbVars, QelDbObject)

namespace {
// Filed version of the base's own fields.
constexpr Korv::Int16 kVarsVersion = 1;
} // namespace

QelDbVars::QelDbVars() = default;
QelDbVars::~QelDbVars() = default;

Korv::ErrorStatus QelDbVars::initForDrawing(KvDbDatabase* db) {
    if (!db) return Korv::eNoDrawing;
    assertWriteEnabled();
    mLinearUnit = QelUnit::linearUnitOf(db);
    mCreatedBy = kvdbHostApplicationServices()->releaseText();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbVars::setToStandard(KvDbDatabase*) { return Korv::eOk; }

int QelDbVars::linearUnit() const {
    assertReadEnabled();
    return mLinearUnit;
}

const std::wstring& QelDbVars::createdByRelease() const {
    assertReadEnabled();
    return mCreatedBy;
}

Korv::ErrorStatus QelDbVars::dwgOutFields(KvDbDwgFiler* filer) const {
    Korv::ErrorStatus es = QelDbObject::dwgOutFields(filer);
    if (es != Korv::eOk) return es;
    filer->writeInt16(kVarsVersion);
    filer->writeInt16(static_cast<Korv::Int16>(mLinearUnit));
    filer->writeString(mCreatedBy);
    return filer->filerStatus();
}

Korv::ErrorStatus QelDbVars::dwgInFields(KvDbDwgFiler* filer) {
    Korv::ErrorStatus es = QelDbObject::dwgInFields(filer);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    filer->readInt16(&version);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    if (version < 1 || version > kVarsVersion) return Korv::eNewerVersion;
    Korv::Int16 unit = 0;
    filer->readInt16(&unit);
    filer->readString(mCreatedBy);
    mLinearUnit = unit;
    return filer->filerStatus();
}

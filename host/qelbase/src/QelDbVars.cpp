// The base of per-drawing framework settings objects and its filing.
#include "qelbase/QelDbVars.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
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

Korv::ErrorStatus QelDbVars::findOrCreateVars(KvDbDatabase* db, const wchar_t* key, QelDbVars* (*make)(),
                                              KvDbObjectId& id, bool create) {
    static const wchar_t* const kVarsKey = L"QEL_VARS";
    KvDbDictionary* nod = nullptr;
    Korv::ErrorStatus es = db->getNamedObjectsDictionary(nod, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbObjectId varsId;
    if (nod->getAt(kVarsKey, varsId) != Korv::eOk) {
        if (!create) {
            nod->close();
            return Korv::eKeyAbsent;
        }
        if ((es = nod->upgradeOpen()) != Korv::eOk) {
            nod->close();
            return es;
        }
        auto* vars = new KvDbDictionary;
        es = nod->setAt(kVarsKey, vars, varsId);
        if (es != Korv::eOk) delete vars;
        else vars->close();
    }
    nod->close();
    if (es != Korv::eOk) return es;
    KvDbDictionary* vars = nullptr;
    if ((es = kvdbOpenObject(vars, varsId, KvDb::kForRead)) != Korv::eOk) return es;
    if (vars->getAt(key, id) == Korv::eOk) {
        vars->close();
        return Korv::eOk;
    }
    if (!create || (es = vars->upgradeOpen()) != Korv::eOk) {
        vars->close();
        return create ? es : Korv::eKeyAbsent;
    }
    QelDbVars* object = make();
    es = object->initForDrawing(db);
    if (es == Korv::eOk) es = object->setToStandard(db);
    if (es == Korv::eOk) es = vars->setAt(key, object, id);
    if (es != Korv::eOk) delete object;
    else object->close();
    vars->close();
    return es;
}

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

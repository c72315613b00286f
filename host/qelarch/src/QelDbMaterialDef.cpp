// Material definitions.
#include "qelarch/QelDbMaterialDef.h"

#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelDict.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbMaterialDef, QelDbDictRecord, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kMaterialDefVersion = 1;
} // namespace

QelDbMaterialDef::QelDbMaterialDef() = default;
QelDbMaterialDef::~QelDbMaterialDef() = default;
const wchar_t* QelDbMaterialDef::dictionaryName() { return L"QEL_MATERIAL_DEFS"; }

Korv::ErrorStatus QelDbMaterialDef::setDispPropsId(KvDbObjectId props) {
    assertWriteEnabled();
    mDispProps = props;
    return Korv::eOk;
}

KvDbObjectId QelDbMaterialDef::defaultId(KvDbDatabase* db) {
    if (!db) return KvDbObjectId();
    const QelDict dict(dictionaryName(), QelDbMaterialDef::desc(), db);
    KvDbObjectId id;
    if (dict.getIdExact(QelDict::standardEntryName(), id) == Korv::eOk) return id;
    if (create(db, QelDict::standardEntryName(), QelDict::standardEntryName(), id) != Korv::eOk) return KvDbObjectId();
    return id;
}

Korv::ErrorStatus QelDbMaterialDef::create(KvDbDatabase* db, const wchar_t* name, const wchar_t* description,
                                           KvDbObjectId& id) {
    id = KvDbObjectId();
    if (!db) return Korv::eNoDrawing;
    QelDict dict(dictionaryName(), QelDbMaterialDef::desc(), db);
    auto* def = new QelDbMaterialDef;
    Korv::ErrorStatus es = def->setDescription(description);
    if (es == Korv::eOk) es = dict.addNewRecord(name, def, id);
    if (es != Korv::eOk) delete def;
    return es;
}

Korv::ErrorStatus QelDbMaterialDef::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kMaterialDefVersion);
    f->writeHardPointerId(KvDbHardPointerId(mDispProps));
    return f->filerStatus();
}

Korv::ErrorStatus QelDbMaterialDef::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kMaterialDefVersion); es != Korv::eOk) return es;
    KvDbHardPointerId props;
    f->readHardPointerId(&props);
    mDispProps = props;
    return f->filerStatus();
}

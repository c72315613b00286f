/// \file Support routines of the areas service, the stamp fields and the room export.
#include "ZevaQuantitiesDb/ZevaQntSupport.h"

#include <memory>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "kvbase/codepage.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbRoomBookStyle.h"
#include "qeldisplay/QelDispComp.h"

namespace zq {

bool findNamedRecord(ZevaIfAreas* service, KvRxClass* dictClass, const wchar_t* name, KvDbObjectId& id) {
    if (service == nullptr || name == nullptr || *name == 0) return false;
    std::unique_ptr<QelDict> dict(
        service->createDictStyle(dictClass, kvdbHostApplicationServices()->workingDatabase()));
    KvDbObjectId dictId;
    if (!dict || dict->dictionaryId(dictId) != Korv::eOk) return false;
    const KvDbObjectId found = dict->getAt(name);
    if (found.isNull()) return false;
    id = found;
    return true;
}

bool readRegistryText(QzRegistry_& reg, const char* key, CString& text, const CString& defaultText) {
    const std::wstring wide = kv::decodeCodePage(1252, key ? key : ""); // the host's ANSI code page
    return reg.getString(wide.c_str(), text, defaultText);
}

Korv::ErrorStatus openGlobalAreasEntry(const wchar_t* key, KvDbObject*& out, KvDb::OpenMode mode, KvDbDatabase* db) {
    if (db == nullptr) db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbDictionary* nod = nullptr;
    Korv::ErrorStatus es = db->getNamedObjectsDictionary(nod, mode);
    if (es != Korv::eOk) return es;
    if (!nod->has(ZevaDbGlobalAreasRecord::dictionaryKey())) {
        nod->close();
        return Korv::eCannotAdd;
    }
    KvDbObject* sub = nullptr;
    es = nod->getAt(ZevaDbGlobalAreasRecord::dictionaryKey(), sub, mode);
    nod->close();
    if (es != Korv::eOk) return es;
    auto* dict = KvDbDictionary::cast(sub);
    KvDbObject* found = nullptr;
    es = dict ? dict->getAt(key, found, mode) : Korv::eWrongClass;
    sub->close();
    if (es == Korv::eOk) out = found;
    return es;
}

Korv::ErrorStatus openGlobalAreasRecord(ZevaDbGlobalAreasRecord*& record, KvDb::OpenMode mode, KvDbDatabase* db) {
    return openGlobalAreasEntryAs(ZevaDbGlobalAreasRecord::recordKey(), record, mode, db);
}

void findOrCopyRoomBookStyle(const wchar_t* name, KvDbObjectId& id, KvDbDatabase* database) {
    id = KvDbObjectId();
    QelDict dict = qelarch::roomBookStyleDictionary(database);
    if (!dict.isUsable() || name == nullptr || *name == 0) return;
    id = dict.getAt(name);
    if (!id.isNull()) return;
    const KvDbObjectId standard = dict.getAt(QelDbRoomBookStyle::standardStyleName());
    if (standard.isNull()) return;
    QelDbRoomBookStyle* source = nullptr;
    Korv::ErrorStatus es = QelDbRoomBookStyle::open(source, standard, KvDb::kForRead);
    if (es == Korv::eProxyObject) es = QelDbRoomBookStyle::openSecondForm(source, standard, KvDb::kForRead);
    if (es != Korv::eOk) return;
    auto* copy = new QelDbRoomBookStyle;
    KvDbObjectId made;
    if (copy->copyFrom(source) == Korv::eOk && dict.addNewRecord(name, copy, made) == Korv::eOk) id = made;
    else delete copy;
    source->close();
}

void setStampExportComponentDefaults(QelDispComp* comp, KvDbDatabase* database) {
    if (comp == nullptr) return;
    if (comp->color().isNone()) {
        KvCmColor byBlock;
        byBlock.setByBlock();
        (void)comp->setColor(byBlock);
    }
    if (database == nullptr) return;
    if (comp->linetypeId().isNull()) (void)comp->setLinetypeId(database->byBlockLinetype());
    if (comp->layerId().isNull()) (void)comp->setLayerId(QelDispComp::layerZeroId(database));
}

} // namespace zq

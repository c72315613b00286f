// Identifier, class, application-name and unit utilities.
#include "ZevaBaseDb/QzDbUtils.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelUnit.h"

const wchar_t* QzDbUtils::qzAppName() { return L"ZintarelXData"; }

bool QzDbUtils::checkId(const KvDbObjectId& id) { return !id.isNull() && id.isValid(); }

KvRxClass* QzDbUtils::getClass(const KvDbObjectId& id, bool erasedToo) {
    if (!checkId(id)) return nullptr;
    if (id.isErased() && !erasedToo) return nullptr;
    KvDbObject* obj = nullptr;
    // An object open for write elsewhere is looked at through a notify open.
    Korv::ErrorStatus es = kvdbOpenObject(obj, id, KvDb::kForRead, erasedToo);
    if (es == Korv::eNeedsReadOpen) es = kvdbOpenObject(obj, id, KvDb::kForNotify, erasedToo);
    if (es != Korv::eOk) return nullptr;
    KvRxClass* cls = obj->isA();
    obj->close();
    if (cls == KvDbObject::desc()) return nullptr;
    return cls;
}

Korv::ErrorStatus QzDbUtils::registerQZApp(KvDbDatabase* db) {
    if (!db) return Korv::eNoDrawing;
    KvDbRegAppTable* table = nullptr;
    Korv::ErrorStatus es = db->getRegAppTable(table, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    if (table->has(qzAppName())) {
        table->close();
        return Korv::eOk;
    }
    es = table->upgradeOpen();
    if (es != Korv::eOk) {
        table->close();
        return es;
    }
    KvDbRegAppTableRecord* rec = new KvDbRegAppTableRecord();
    es = rec->setName(qzAppName());
    if (es == Korv::eOk) es = table->add(rec);
    if (es == Korv::eOk) rec->close();
    else delete rec;
    table->close();
    return es;
}

int QzDbUtils::dwgUnitCode(KvDbDatabase* db) {
    // Metres for a missing drawing and for every unit without a framework code.
    int unit = QelUnit::linearUnitOf(db);
    return unit != QelUnit::kNoUnit ? unit : QelUnit::kMeter;
}

void QzDbUtils::transfFromMetersInDWGUnit(double& length) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (!db) return;
    double unitsPerMeter = QelUnit::unitsPerMeter(dwgUnitCode(db));
    if (unitsPerMeter > 0.0) length *= unitsPerMeter;
}

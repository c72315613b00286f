/// \file Shared parts of the area objects' display properties.
#include "ZevaDbDispPropsUtil.h"

#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelScaleInfo.h"

namespace zqdisp {
ZevaDbDispFieldText* newField(double height, unsigned short order) {
    auto* field = new ZevaDbDispFieldText(height);
    (void)field->setOrder(order);
    return field;
}

ZevaDbDispFieldText* textAt(const QelDispCompList& list, int i) {
    return i >= 0 && i < list.length() ? ZevaDbDispFieldText::cast(list.at(i)) : nullptr;
}


std::wstring componentName(unsigned id, int number) {
    std::wstring text;
    if (!QelResMgr::loadString(ZevaDbAppQuantities::moduleNameText(), id, text)) text.clear();
    if (number >= 0) text += std::to_wstring(number);
    return text;
}

void applyDatabaseDefaults(QelDispComp* comp, KvDbDatabase* db) {
    if (comp == nullptr || db == nullptr) return;
    const KvDbObjectId layer = comp->layerId();
    if (layer.isNull() || layer.database() != db) (void)comp->setLayerId(QelDispComp::layerZeroId(db));
}

namespace {
// The name of a symbol table record; empty when it cannot be read.
std::wstring recordName(const KvDbObjectId& id) {
    KvDbSymbolTableRecord* rec = nullptr;
    if (kvdbOpenObject(rec, id, KvDb::kForRead) != Korv::eOk) return std::wstring();
    std::wstring name;
    if (rec->getName(name) != Korv::eOk) name.clear();
    rec->close();
    return name;
}

template <class Table, class Getter>
KvDbObjectId sameNamed(KvDbDatabase* db, const std::wstring& name, Getter getTable) {
    Table* table = nullptr;
    if (name.empty() || getTable(table) != Korv::eOk) return KvDbObjectId();
    KvDbObjectId id;
    if (table->getAt(name.c_str(), id) != Korv::eOk) id = KvDbObjectId();
    table->close();
    return id;
}
} // namespace

void rebindToDatabase(QelDispComp* comp, KvDbDatabase* db) {
    if (comp == nullptr || db == nullptr) return;
    const KvDbObjectId layer = comp->layerId();
    if (!layer.isNull() && layer.database() != db) {
        const KvDbObjectId own = sameNamed<KvDbLayerTable>(
            db, recordName(layer), [db](KvDbLayerTable*& t) { return db->getLayerTable(t, KvDb::kForRead); });
        if (!own.isNull()) (void)comp->setLayerId(own);
    }
    if (QelDispCompHatch::cast(comp) == nullptr) return;
    const KvDbObjectId linetype = comp->linetypeId();
    if (!linetype.isNull() && linetype.database() != db) {
        const KvDbObjectId own = sameNamed<KvDbLinetypeTable>(
            db, recordName(linetype), [db](KvDbLinetypeTable*& t) { return db->getLinetypeTable(t, KvDb::kForRead); });
        if (!own.isNull()) (void)comp->setLinetypeId(own);
    }
}

void scaleComponent(QelDispComp* comp, const QelScaleInfo& scale) {
    if (comp == nullptr || !scale.isValid()) return;
    if (auto* text = ZevaDbDispFieldText::cast(comp)) {
        (void)text->scaleBy(scale);
    } else if (auto* hatch = QelDispCompHatch::cast(comp)) {
        (void)hatch->setPatternScale(hatch->patternScale() * scale.scaleFactor());
    }
}

Korv::ErrorStatus setListToStandard(QelDispCompList& list, KvDbDatabase* db) {
    Korv::ErrorStatus result = Korv::eOk;
    for (int i = 0; i < list.length(); ++i) {
        if (list.at(i) == nullptr) continue;
        if (const Korv::ErrorStatus es = list.at(i)->setToStandard(db); es != Korv::eOk && result == Korv::eOk)
            result = es;
    }
    return result;
}

void applyListDatabaseDefaults(QelDispCompList& list, KvDbDatabase* db) {
    for (int i = 0; i < list.length(); ++i) applyDatabaseDefaults(list.at(i), db);
}

void scaleList(QelDispCompList& list, const QelScaleInfo& scale) {
    for (int i = 0; i < list.length(); ++i) scaleComponent(list.at(i), scale);
}

void rebindList(QelDispCompList& list, KvDbDatabase* db) {
    for (int i = 0; i < list.length(); ++i) rebindToDatabase(list.at(i), db);
}

void copyComponent(QelDispComp* target, const QelDispComp* source) {
    if (target != nullptr && source != nullptr) (void)target->copyFrom(source);
}

void append(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps, std::wstring name, QelDispComp* comp) {
    names.push_back(std::move(name));
    comps.push_back(comp);
}

bool usesRules2016(KvDbDatabase* db) {
    KvDbObject* found = nullptr;
    if (db == nullptr || ZevaDbApp::isVarsAProxy(ZevaDbVarsAreasQuantities::key(), db, found)) return true;
    const auto* vars = ZevaDbVarsAreasQuantities::cast(found);
    const bool rules2016 = vars == nullptr || vars->collectionType() == ZevaDbVarsAreasQuantities::kDin277_2016;
    if (found != nullptr) found->close();
    return rules2016;
}

} // namespace zqdisp

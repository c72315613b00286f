/// \file Selections to and from their data records, by name, and the
/// conversion of the selections that drawings of an older release stored.
#include <string>

#include "TakeOffByName.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbXrecord.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"

namespace {
QzArray<QelRmCString> labelsOf(const QzArray<CString>& texts) {
    QzArray<QelRmCString> out;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) out.Add(QelRmCString(texts[i].GetString()));
    return out;
}

// A drawing whose stored selections were converted carries this entry, so a
// second conversion (the same session or a later one) leaves them alone.
constexpr const wchar_t* kConvertedKey = L"QZ_SELECTION_TYPES_CONVERTED";

bool wasConverted(KvDbDatabase* db) {
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return false;
    const bool has = nod->has(kConvertedKey);
    nod->close();
    return has;
}

void markConverted(KvDbDatabase* db) {
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForWrite) != Korv::eOk) return;
    auto* marker = new KvDbXrecord;
    if (nod->setAt(kConvertedKey, marker) == Korv::eOk) marker->close();
    else delete marker;
    nod->close();
}
} // namespace

Korv::ErrorStatus JnDbSelectionManagerImp::getSelectionData(const ZevaDbSelection* record, JnDbSelectionData& data) {
    if (record == nullptr) return Korv::eBadInput;
    if (!record->isReadEnabled()) return Korv::eNeedsReadOpen;
    data.setDescription(QelRmCString(record->description().c_str()));
    data.setStoryArray(record->storyArray());
    data.setLayerArray(record->layerArray());
    data.setBuildPartsArray(record->buildPartsArray());
    data.setRefurbishClassificationArray(record->refurbishClassificationArray());
    QzArray<CString> texts;
    if (record->storyAll()) {
        getAllDwgStories(texts);
        data.setStoryArray(labelsOf(texts));
    }
    if (record->layerAll()) {
        getAllDwgLayers(texts);
        data.setLayerArray(labelsOf(texts));
    }
    if (record->refurbishClassificationAll()) {
        QzArray<JnDbSelectionData::RefurbishClassification> all;
        getAllRefurbishClassifications(all);
        data.setRefurbishClassificationArray(all);
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbSelectionManagerImp::applySelectionData(ZevaDbSelection* record, JnDbSelectionData& data) {
    if (record == nullptr) return Korv::eBadInput;
    if (!record->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    uint64_t mask = data.state();
    data.setState(QzDbData::nothingMod());
    const auto done = [&mask](uint64_t bit) {
        mask &= ~bit;
        return mask == 0;
    };
    if ((mask & JnDbSelectionData::kDescription) != 0) {
        if (Korv::ErrorStatus es = record->setDescription(data.description().GetString()); es != Korv::eOk) return es;
        if (done(JnDbSelectionData::kDescription)) return Korv::eOk;
    }
    if ((mask & JnDbSelectionData::kStoryArray) != 0) {
        record->setStoryArray(data.storyArray());
        if (done(JnDbSelectionData::kStoryArray)) return Korv::eOk;
    }
    if ((mask & JnDbSelectionData::kLayerArray) != 0) {
        record->setLayerArray(data.layerArray());
        if (done(JnDbSelectionData::kLayerArray)) return Korv::eOk;
    }
    if ((mask & JnDbSelectionData::kBuildPartsArray) != 0) {
        record->setBuildPartsArray(data.buildPartsArray());
        if (done(JnDbSelectionData::kBuildPartsArray)) return Korv::eOk;
    }
    if ((mask & JnDbSelectionData::kRefurbishClassificationArray) != 0) {
        record->setRefurbishClassificationArray(data.refurbishClassificationArray());
        if (done(JnDbSelectionData::kRefurbishClassificationArray)) return Korv::eOk;
    }
    // Other bits (the name): the all-flags follow from the list lengths.
    QzArray<CString> texts;
    getAllDwgStories(texts);
    record->setStoryAll(data.storyArray().GetSize() == texts.GetSize());
    texts.RemoveAll();
    getAllDwgLayers(texts);
    record->setLayerAll(data.layerArray().GetSize() == texts.GetSize());
    record->setRefurbishClassificationAll(data.refurbishClassificationArray().GetSize() == 4);
    return Korv::eOk;
}

bool JnDbSelectionManagerImp::getSelectionData(JnDbSelectionData& data) {
    return zq::takeoff::readByName<ZevaDictSelection, ZevaDbSelection>(
        data.strSel().GetString(), [&](ZevaDbSelection* r) { return getSelectionData(r, data); });
}

Korv::ErrorStatus JnDbSelectionManagerImp::createSelection(JnDbSelectionData& data, ZevaDbSelection*& record) {
    record = new ZevaDbSelection;
    record->setToStandard(zq::takeoff::currentDrawing());
    return applySelectionData(record, data);
}

namespace {
auto makeSelection(JnDbSelectionManagerImp* manager, JnDbSelectionData& data) {
    return [manager, &data]() {
        ZevaDbSelection* record = nullptr;
        (void)manager->createSelection(data, record);
        return record;
    };
}
} // namespace

bool JnDbSelectionManagerImp::saveSelection(JnDbSelectionData& data) {
    return zq::takeoff::writeByName<ZevaDictSelection, ZevaDbSelection>(
        data.strSel().GetString(), [&](ZevaDbSelection* r) { return applySelectionData(r, data); },
        makeSelection(this, data), true, nullptr);
}

bool JnDbSelectionManagerImp::createSelection(JnDbSelectionData& data, KvDbObjectId& id) {
    return zq::takeoff::writeByName<ZevaDictSelection, ZevaDbSelection>(
        data.strSel().GetString(), [&](ZevaDbSelection* r) { return applySelectionData(r, data); },
        makeSelection(this, data), false, &id);
}

bool JnDbSelectionManagerImp::convertBPData() {
    KvDbDatabase* db = zq::takeoff::currentDrawing();
    ZevaIfAreas* areas = zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities");
    if (db == nullptr || areas == nullptr) return false;
    // Raising the types is not idempotent: a drawing is converted once.
    if (wasConverted(db)) return true;
    QelDict* dict = areas->createDictStyle(ZevaDictSelection::desc(), db);
    if (dict == nullptr) return false;
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    const bool read = dict->isUsable() && dict->getNameList(names, ids) == Korv::eOk;
    delete dict;
    if (!read) return false;
    for (const std::wstring& name : names) {
        JnDbSelectionData data;
        data.setStrSel(QelRmCString(name.c_str()));
        if (!getSelectionData(data)) continue;
        QzArray<JnBPSelection> parts = data.buildPartsArray();
        for (INT_PTR i = 0; i < parts.GetSize(); ++i)
            if (parts[i].bpType > 9) parts[i].bpType += 2;
        JnDbSelectionData changes;
        changes.setStrSel(data.strSel());
        changes.setBuildPartsArray(parts);
        changes.setState(JnDbSelectionData::kBuildPartsArray);
        (void)saveSelection(changes);
    }
    markConverted(db);
    return true;
}

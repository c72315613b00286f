/// \file Stored building-part calculations: reading, saving and merging new
/// results into their entity lists.
#include "ZevaBaseDb/ZevaDbApp.h"
#include "core/ZevaQntDrawing.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {

// The key of a stored entity: its only quantity number, else 0.
unsigned int keyOf(const ZevaQntEntity& entity) { return entity.singleMainId(); }

// The key of a new record: the first quantity number of its quantity record (0 without).
unsigned int keyOf(const QzQntEntityData& record) {
    const QzQuantitiesData* q = record.quantities();
    if (q == nullptr && record.subAreaArray().GetSize() > 0) q = record.subAreaArray()[0].quantities();
    return q != nullptr && q->mainIds.GetSize() > 0 ? q->mainIds[0] : 0;
}

bool anySubAreaModified(const QzQntEntityData& record) {
    const QzArray<QzQntSubAreaData>& subAreas = record.subAreaArray();
    for (INT_PTR k = 0; k < subAreas.GetSize(); ++k)
        if (subAreas[k].state() != QzDbData::kNothingMod) return true;
    return false;
}

// Only the sub-area list was replaced and none of the sub-areas changed. A record
// whose description changed as well is not "only replaced": the new description
// must reach the stored entity.
bool onlyListReplaced(const QzQntEntityData& record) {
    constexpr uint64_t kSubAreasReplaced = 0x4;
    return record.state() == kSubAreasReplaced && record.subAreaArray().GetSize() > 0 && !anySubAreaModified(record);
}

// The slab ply a stored slab deduction in a wall refers to (the ply kept with the
// slab's wall-ply pairs); -1 for every other sub-area.
short referencedPly(const QzQntSubAreaData& subArea, QzQntEntityType typeCode) {
    const auto* slab = dynamic_cast<const QzQntSlabData*>(subArea.quantities());
    if (subArea.subEntity() == zeva::kSubAreaSlab && typeCode == QzQntEntityType::kWall && slab != nullptr)
        return static_cast<short>(slab->wallPlys.index);
    return -1;
}

// A fresh stored sub-area that keeps the new sub-area's own flags.
ZevaQntSubArea storedFrom(const QzQntSubAreaData& subArea) {
    ZevaQntSubArea stored;
    stored.setUnmatched(false);
    stored.setSubtract(subArea.subtract());
    stored.setVobArea(subArea.vobAreaArray());
    stored.setVobAreaUC(subArea.vobAreaUCArray());
    stored.setFlags(subArea.vobVolumeArray());
    stored.setType(subArea.type());
    stored.setName(subArea.name());
    stored.setSurface(subArea.surface());
    stored.setRefType(subArea.refType());
    if (const QzQuantitiesData* q = subArea.quantities()) stored.setMainIds(q->mainIds);
    return stored;
}

// Fills the building-part reference of a stored sub-area from an id.
void setReference(ZevaQntSubArea& stored, const QzDbObjectId& id) {
    stored.setEntityId(id.getId());
    stored.setEntityXRefId(ZevaDbApp::getXRefDefIdFor(id));
    stored.setEntityXRefHandle(id.getXRefHandle());
    stored.setEntityXRefPath(id.getRefPath());
    stored.setEntityHandle(id.isNull() ? KvDbHandle() : id.handle());
}

} // namespace

Korv::ErrorStatus JnDbQntCalculationManagerImp::getBpCalculationData(JnDbQntBpCalculationData& data) {
    KvDbDatabase* db = zq::workingDrawing();
    if (db == nullptr) return Korv::eNoDrawing;
    ZevaDictQntBpCalculation dict(db);
    KvDbObjectId dictId;
    if (dict.dictionaryId(dictId) != Korv::eOk) return Korv::eNotApplicable;
    KvDbObjectId id;
    if (Korv::ErrorStatus es = dict.getIdExact(data.name().GetString(), id); es != Korv::eOk) {
        id = dict.getAt(data.name().GetString());
        if (id.isNull()) return es;
    }
    ZevaDbQntBpCalculation* calculation = nullptr;
    if (Korv::ErrorStatus es = ZevaDbQntBpCalculation::open(calculation, id, KvDb::kForRead); es != Korv::eOk)
        return es;
    (void)readBpCalculationData(calculation, data);
    calculation->close();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::readBpCalculationData(const ZevaDbQntBpCalculation* calculation,
                                                                      JnDbQntBpCalculationData& data) {
    if (calculation == nullptr) return Korv::eBadInput;
    if (!calculation->isReadEnabled()) return Korv::eNeedsReadOpen;
    KvDbDatabase* db = zq::workingDrawing();
    if (db == nullptr) return Korv::eNoDrawing;
    ZevaDictQntBpCalculation dict(db);
    KvDbObjectId dictId;
    if (dict.dictionaryId(dictId) != Korv::eOk) return Korv::eNotApplicable;
    std::wstring name;
    if (dict.nameOf(calculation->objectId(), name) == Korv::eOk) data.setName(CString(name.c_str()));
    data.setRangeId(calculation->rangeId());
    data.setDescription(CString(calculation->description().c_str()));
    data.setOutput(calculation->outputFile());
    if (calculation->selectionId().isNull()) {
        data.setBpIdArray(calculation->bpIdArray());
        data.setBpXRefHandles(calculation->bpXRefHandles());
        data.setBpRefPathArray(calculation->bpRefPathArray());
        data.setManual(calculation->selection());
    } else {
        data.setSelectionId(calculation->selectionId());
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::saveBpCalculation(JnDbQntBpCalculationData& data) {
    KvDbDatabase* db = zq::workingDrawing();
    ZevaDictQntBpCalculation dict(db);
    KvDbObjectId dictId;
    if (db == nullptr || dict.dictionaryId(dictId, true) != Korv::eOk) return Korv::eNotApplicable;
    const KvDbObjectId existing = dict.getAt(data.name().GetString());
    if (!existing.isNull()) {
        ZevaDbQntBpCalculation* calculation = nullptr;
        if (Korv::ErrorStatus es = ZevaDbQntBpCalculation::open(calculation, existing, KvDb::kForWrite);
            es != Korv::eOk)
            return es;
        (void)applyBpCalculationData(calculation, data);
        calculation->close();
        return Korv::eOk;
    }
    auto* calculation = new (std::nothrow) ZevaDbQntBpCalculation;
    if (calculation == nullptr) return Korv::eNotCreated;
    // A record outside a drawing counts as open for write.
    (void)applyBpCalculationData(calculation, data);
    KvDbObjectId id;
    if (Korv::ErrorStatus es = dict.addNewRecord(data.name().GetString(), calculation, id); es != Korv::eOk) {
        delete calculation;
        return es;
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::applyBpCalculationData(ZevaDbQntBpCalculation* calculation,
                                                                       const JnDbQntBpCalculationData& data) {
    if (calculation == nullptr) return Korv::eBadInput;
    if (!calculation->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    calculation->setRangeId(data.rangeId());
    (void)calculation->setDescription(data.description().GetString());
    calculation->setOutputFile(data.output());
    if (data.selectionId().isNull()) {
        // The record's setters of the building-part list clear the selection; a
        // calculation saved without one keeps the selection it has.
        const KvDbObjectId keptSelection = calculation->selectionId();
        const KvArray<KvDbObjectId>& parts = data.bpIdArray();
        calculation->setBpIdArray(parts);
        const QzArray<xref>& xrefs = ZevaDbApp::getXRefsMap();
        KvArray<KvDbObjectId> definitions;
        QzArray<KvDbHandle> handles;
        for (int i = 0; i < parts.length(); ++i) {
            KvDbObjectId definition;
            const KvDbHandle handle = i < data.bpXRefHandles().GetSize() ? data.bpXRefHandles()[i] : KvDbHandle();
            const QzArray<KvDbHandle> path =
                i < data.bpRefPathArray().GetSize() ? data.bpRefPathArray()[i] : QzArray<KvDbHandle>();
            if (!handle.isNull())
                for (INT_PTR k = 0; k < xrefs.GetSize(); ++k)
                    if (xrefs[k].refHandle == handle && xrefs[k].path == path) {
                        definition = xrefs[k].defId;
                        break;
                    }
            definitions.append(definition);
            handles.Add(parts[i].isNull() ? KvDbHandle() : parts[i].handle());
        }
        calculation->setBpXRefIdArray(definitions);
        calculation->setBpXRefHandles(data.bpXRefHandles());
        calculation->setBpRefPathArray(data.bpRefPathArray());
        calculation->setBpHandles(handles);
        calculation->setSelection(data.manual());
        if (!keptSelection.isNull()) calculation->setSelectionId(keptSelection);
    } else {
        calculation->setSelectionId(data.selectionId());
    }
    manual = data.manual();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::updateBpCalculationEntities(const KvDbObjectId& id,
                                                                            const QzArray<QzQntEntityData>& records) {
    if (id.isNull()) return Korv::eBadInput;
    ZevaDbQntBpCalculation* calculation = nullptr;
    if (Korv::ErrorStatus es = ZevaDbQntBpCalculation::open(calculation, id, KvDb::kForRead); es != Korv::eOk)
        return es;
    QzArray<ZevaQntEntity> entities = calculation->entityArray();
    calculation->close();
    mergeEntities(entities, records);
    if (Korv::ErrorStatus es = ZevaDbQntBpCalculation::open(calculation, id, KvDb::kForWrite); es != Korv::eOk)
        return es;
    calculation->setEntityArray(entities);
    calculation->close();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::getBpCalculationEntities(const KvDbObjectId& id,
                                                                         JnDbQntBpCalculationData& data) {
    // Reads the stored calculation into the data record (a read-only open cannot
    // take the record's values, so the call reads rather than writes).
    ZevaDbQntBpCalculation* calculation = nullptr;
    if (Korv::ErrorStatus es = ZevaDbQntBpCalculation::open(calculation, id, KvDb::kForRead); es != Korv::eOk)
        return es;
    const Korv::ErrorStatus es = readBpCalculationData(calculation, data);
    calculation->close();
    return es;
}

void JnDbQntCalculationManagerImp::mergeEntities(QzArray<ZevaQntEntity>& stored,
                                                 const QzArray<QzQntEntityData>& records) const {
    for (INT_PTR s = 0; s < stored.GetSize(); ++s) stored[s].setUnmatched(true);
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const QzQntEntityData& record = records[r];
        const unsigned int key = keyOf(record);
        const bool unchanged = record.state() == QzDbData::kNothingMod;
        // Number 0 names no building part: such a record never matches a stored entity.
        ZevaQntEntity* match = nullptr;
        if (key != 0)
            for (INT_PTR s = 0; s < stored.GetSize() && match == nullptr; ++s)
                if (keyOf(stored[s]) == key) match = &stored[s];
        if (match != nullptr) {
            match->setUnmatched(false);
            if (unchanged) continue;
            if (onlyListReplaced(record) && record.subAreaArray().GetSize() - 1 == match->subAreaArray().GetSize())
                continue;
            match->setName(record.description());
            mergeSubAreas(match->subAreaArray(), record.subAreaArray(), record.type());
            continue;
        }
        // A record without a number could never be matched again: nothing to keep.
        if (key == 0 || unchanged || onlyListReplaced(record)) continue;
        ZevaQntEntity entity;
        entity.setUnmatched(false);
        entity.setSingleMainId(key);
        entity.setName(record.description());
        QzArray<ZevaQntSubArea> subAreas;
        mergeSubAreas(subAreas, record.subAreaArray(), record.type());
        entity.setSubAreaArray(subAreas);
        stored.Add(entity);
    }
    for (INT_PTR s = stored.GetSize() - 1; s >= 0; --s)
        if (stored[s].unmatched()) stored.RemoveAt(s);
}

void JnDbQntCalculationManagerImp::mergeSubAreas(QzArray<ZevaQntSubArea>& stored,
                                                 const QzArray<QzQntSubAreaData>& subAreas,
                                                 QzQntEntityType typeCode) const {
    for (INT_PTR t = stored.GetSize() - 1; t >= 0; --t)
        if (stored[t].type() == 3 || stored[t].type() == 4) stored.RemoveAt(t);
    for (INT_PTR t = 0; t < stored.GetSize(); ++t) stored[t].setUnmatched(true);
    const INT_PTR kept = stored.GetSize();
    for (INT_PTR r = 0; r < subAreas.GetSize(); ++r) {
        const QzQntSubAreaData& subArea = subAreas[r];
        const QzQuantitiesData* q = subArea.quantities();
        switch (subArea.type()) {
        case 2: {
            if (q != nullptr && q->mainIds.GetSize() > 0) {
                ZevaQntSubArea* match = nullptr;
                for (INT_PTR t = 0; t < kept && match == nullptr; ++t)
                    if (isSameSubArea(subArea, stored[t])) match = &stored[t];
                if (match != nullptr) {
                    match->setUnmatched(false);
                    match->setSubtract(subArea.subtract());
                    match->setVobArea(subArea.vobAreaArray());
                    match->setFlags(subArea.vobVolumeArray());
                    match->setType(subArea.type());
                    match->setName(subArea.name());
                    break;
                }
            }
            if (q != nullptr && q->mainIds.GetSize() > 0 && subArea.state() == QzDbData::kNothingMod) break;
            ZevaQntSubArea entry = storedFrom(subArea);
            entry.setSurface(CString());
            entry.setDistinctionValue(referencedPly(subArea, typeCode));
            stored.Add(entry);
            break;
        }
        case 1:
        case 3:
        case 4: {
            // Free (3) and polyline (4) sub-areas are the user's own: each is kept with
            // its flags, values and the building part it refers to.
            ZevaQntSubArea entry = storedFrom(subArea);
            entry.setPly(subArea.ply());
            QzArray<double> values;
            (void)getQuantityValueList(q, typeCode, values); // no record: no values, which the user's sub-area keeps
            entry.setValues(values);
            if (q != nullptr) {
                switch (typeCode) {
                case QzQntEntityType::kWall:
                case QzQntEntityType::kColumn:
                case QzQntEntityType::kBeam:
                case QzQntEntityType::kSlab:
                case QzQntEntityType::kRoof:
                case QzQntEntityType::kRoofSlab:
                    if (const auto* wall = dynamic_cast<const QzQntWallData*>(q)) entry.setVolume(wall->volume);
                    else if (const auto* member = dynamic_cast<const QzQntStructureData*>(q))
                        entry.setVolume(member->volume);
                    else if (const auto* roof = dynamic_cast<const QzQntRoofData*>(q)) entry.setVolume(roof->volume);
                    break;
                default: break;
                }
            }
            if (subArea.type() == 4) setReference(entry, subArea.entityId());
            stored.Add(entry);
            break;
        }
        default: break;
        }
    }
    for (INT_PTR t = kept - 1; t >= 0; --t)
        if (stored[t].unmatched()) stored.RemoveAt(t);
    for (INT_PTR t = 0; t < stored.GetSize(); ++t) stored[t].setUnmatched(false);
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::getQuantityValueList(const QzQuantitiesData* record,
                                                                     QzQntEntityType typeCode,
                                                                     QzArray<double>& values) {
    values.RemoveAll();
    if (record == nullptr) return Korv::eBadInput;
    switch (typeCode) {
    case QzQntEntityType::kWall:
        if (const auto* wall = dynamic_cast<const QzQntWallData*>(record)) values.Add(wall->area);
        break;
    case QzQntEntityType::kColumn:
        if (const auto* column = dynamic_cast<const QzQntColumnData*>(record)) {
            values.Add(column->area);
            values.Add(column->footingArea);
        }
        break;
    case QzQntEntityType::kBeam:
        if (const auto* beam = dynamic_cast<const QzQntBeamData*>(record)) {
            values.Add(beam->area);
            values.Add(beam->frontFaces);
            values.Add(beam->freeSurface);
            values.Add(beam->upperFace);
        }
        break;
    case QzQntEntityType::kSlab:
        if (const auto* slab = dynamic_cast<const QzQntSlabData*>(record)) {
            for (INT_PTR k = 0; k < slab->plies.GetSize(); ++k) values.Add(slab->plies[k].surface);
            if (slab->plies.GetSize() == 0) values.Add(slab->area);
        }
        break;
    case QzQntEntityType::kRoof:
        if (const auto* roof = dynamic_cast<const QzQntRoofData*>(record)) {
            values.Add(roof->interiorSurface);
            values.Add(roof->exteriorSurface);
        }
        break;
    case QzQntEntityType::kMassElement:
        if (const auto* solid = dynamic_cast<const QzQnt3dSolidData*>(record)) values.Append(solid->plyAreas);
        break;
    case QzQntEntityType::kWindow:
    case QzQntEntityType::kDoor:
    case QzQntEntityType::kOpening:
        if (const auto* filling = dynamic_cast<const QzQntFilingData*>(record)) values.Append(filling->plyAreas);
        break;
    case QzQntEntityType::kWindowAssembly:
        if (const auto* windows = dynamic_cast<const QzQntWindowAssemblyData*>(record)) values.Append(windows->areas);
        else if (const auto* assembly = dynamic_cast<const QzQntAssemblyData*>(record)) values.Add(assembly->area);
        break;
    case QzQntEntityType::kRoofSlab:
        if (const auto* roofSlab = dynamic_cast<const QzQntRoofSlabData*>(record)) {
            const INT_PTR n = roofSlab->plies.GetSize();
            for (INT_PTR k = 0; k < n; ++k) values.Add(roofSlab->plies[k].surface);
            for (INT_PTR k = 0; k < n; ++k) values.Add(roofSlab->plies[k].interiorSurface);
            for (INT_PTR k = 0; k < n; ++k) values.Add(roofSlab->plies[k].exteriorSurface);
            if (n == 0) {
                values.Add(roofSlab->area);
                values.Add(roofSlab->interiorSurface);
                values.Add(roofSlab->exteriorSurface);
            }
        }
        break;
    default: break;
    }
    return Korv::eOk;
}

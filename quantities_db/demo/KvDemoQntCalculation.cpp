// Sample commands of the main job: QNTSTORECALC stores a building-part
// calculation "Waende" with the quantity records of the first two walls of the
// drawing; QNTSTOREXREFCALC attaches the sample house as an external reference
// and stores "Waende (Referenz)" with two walls seen through it; QNTSHOWCALC
// prints the stored building-part calculations (run in a second process after
// the drawing was saved and reopened).
#include <vector>

#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "qelarch/QelDbWall.h"

namespace {

// The quantity record of a wall as the wall adapter would fill it: measures
// in drawing units, one ply per component.
QzQntWallData wallRecord(const QelDbWall& wall) {
    QzQntWallData r;
    r.objectId = wall.objectId();
    r.length = wall.length();
    r.width = wall.width();
    r.height = wall.baseHeight();
    r.area = r.length * r.height;
    r.volume = r.area * r.width;
    for (const QelWallComponent& c : wall.components()) {
        QzQntWallPlyData ply;
        ply.componentName = c.name.c_str();
        ply.width = c.width;
        r.plies.Add(ply);
    }
    return r;
}

std::vector<KvDbObjectId> firstWalls(KvDbDatabase* db, size_t count) {
    std::vector<KvDbObjectId> walls;
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return walls;
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    for (int i = 0; i < ids.length() && walls.size() < count; ++i) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        if (QelDbWall::cast(obj) != nullptr) walls.push_back(ids[i]);
        obj->close();
    }
    return walls;
}

// Where the walls lie: the drawing itself (null block) or an attached reference.
struct Attachment {
    KvDbObjectId block;
    KvDbHandle insert;
};

void storeCalculation(KvDbDatabase* db, const std::vector<KvDbObjectId>& walls, const Attachment& at,
                      const wchar_t* name, const wchar_t* command) {
    if (walls.size() < 2) {
        kvutPrintf(L"%s: the drawing has fewer than two walls\n", command);
        return;
    }
    auto* calc = new ZevaDbQntBpCalculation;
    QzArray<ZevaQntEntity> entities;
    KvArray<KvDbObjectId> parts, blocks;
    QzArray<KvDbHandle> handles, inserts;
    QzArray<QzArray<KvDbHandle>> paths;
    unsigned number = 1;
    for (const KvDbObjectId& id : walls) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, id, KvDb::kForRead) != Korv::eOk) continue;
        const QzQntWallData record = wallRecord(*wall);
        wall->close();
        ZevaQntEntity entity;
        entity.setSingleMainId(number);
        entity.setIntQntId(number);
        entity.setName(L"Wand");
        ZevaQntSubArea sub;
        sub.setEntityId(id);
        sub.setEntityHandle(id.handle());
        sub.setEntityXRefId(at.block);
        sub.setEntityXRefHandle(at.insert);
        QzArray<double> values;
        values.Add(record.length);
        values.Add(record.area);
        sub.setValues(values);
        sub.setVolume(record.volume);
        sub.setSurface(L"Wand");
        QzArray<ZevaQntSubArea> subs;
        subs.Add(sub);
        entity.setSubAreaArray(subs);
        entities.Add(entity);
        parts.append(id);
        handles.Add(id.handle());
        blocks.append(at.block);
        inserts.Add(at.insert);
        paths.Add(QzArray<KvDbHandle>());
        kvutPrintf(L"  wall %d: length %.3f, width %.3f, height %.3f, area %.3f, volume %.3f, plies %d\n", number,
                   record.length, record.width, record.height, record.area, record.volume,
                   static_cast<int>(record.plies.GetSize()));
        ++number;
    }
    calc->setOutputFile(L"C:\\out\\Waende.csv");
    calc->setEntityArray(entities);
    calc->setBpIdArray(parts);
    calc->setBpXRefIdArray(blocks);
    calc->setBpHandles(handles);
    calc->setBpXRefHandles(inserts);
    calc->setBpRefPathArray(paths);
    ZevaDictQntBpCalculation dict(db);
    KvDbObjectId id;
    Korv::ErrorStatus es = dict.openDictionary();
    if (es == Korv::eOk) es = dict.addNewRecord(name, calc, id);
    if (es != Korv::eOk) {
        delete calc;
        kvutPrintf(L"%s: the calculation could not be stored (%d)\n", command, static_cast<int>(es));
        return;
    }
    kvutPrintf(L"%s: stored building-part calculation \"%s\" with %d wall records\n", command, name,
               static_cast<int>(entities.GetSize()));
}

void storeCalculation() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    storeCalculation(db, firstWalls(db, 2), Attachment(), L"Waende", L"QNTSTORECALC");
}

// The sample house attached to the current drawing and inserted once.
void storeXRefCalculation() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    Attachment at;
    Korv::ErrorStatus es = kvdbAttachXref(db, L"C:\\Samples\\house.dwg", L"HAUS", at.block);
    KvDbBlockTableRecord* ms = nullptr;
    if (es == Korv::eOk) es = kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite);
    if (es == Korv::eOk) {
        auto* insert = new KvDbBlockReference(KvGePoint3d(0, 0, 0), at.block);
        KvDbObjectId insertId;
        es = ms->appendKvDbEntity(insertId, insert);
        if (es == Korv::eOk) {
            at.insert = insertId.handle();
            insert->close();
        } else {
            delete insert;
        }
        ms->close();
    }
    if (es != Korv::eOk) {
        kvutPrintf(L"QNTSTOREXREFCALC: the sample house could not be attached (%d)\n", static_cast<int>(es));
        return;
    }
    ZevaDbApp::updateXRefsData();
    KvDbBlockTableRecord* block = nullptr;
    KvDbDatabase* house = nullptr;
    if (kvdbOpenObject(block, at.block, KvDb::kForRead) == Korv::eOk) {
        house = block->xrefDatabase();
        block->close();
    }
    if (house == nullptr) {
        kvutPrintf(L"QNTSTOREXREFCALC: the sample house is not resolved\n");
        return;
    }
    storeCalculation(db, firstWalls(house, 2), at, L"Waende (Referenz)", L"QNTSTOREXREFCALC");
}

void showCalculations() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    ZevaDictQntBpCalculation dict(db);
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    if (dict.getNameList(names, ids) != Korv::eOk || names.empty()) {
        kvutPrintf(L"QNTSHOWCALC: no building-part calculations\n");
        return;
    }
    for (int i = 0; i < ids.length(); ++i) {
        ZevaDbQntBpCalculation* calc = nullptr;
        if (ZevaDbQntBpCalculation::open(calc, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        int resolved = 0;
        for (int k = 0; k < calc->bpIdArray().length(); ++k) resolved += calc->bpIdArray()[k].isNull() ? 0 : 1;
        kvutPrintf(L"Calculation \"%s\": output %s, manual list of %d part(s) (%d resolved), %d entit%s\n",
                   names[i].c_str(), static_cast<const wchar_t*>(calc->outputFile()), calc->bpIdArray().length(),
                   resolved, static_cast<int>(calc->entityArray().GetSize()),
                   calc->entityArray().GetSize() == 1 ? L"y" : L"ies");
        for (INT_PTR e = 0; e < calc->entityArray().GetSize(); ++e) {
            const ZevaQntEntity& entity = calc->entityArray()[e];
            kvutPrintf(L"  %s %u:", static_cast<const wchar_t*>(entity.name()), entity.singleMainId());
            for (INT_PTR s = 0; s < entity.subAreaArray().GetSize(); ++s) {
                const ZevaQntSubArea& sub = entity.subAreaArray()[s];
                const bool found = !sub.entityId().isNull() && sub.entityId().handle() == sub.entityHandle();
                kvutPrintf(L" length %.3f, area %.3f, volume %.3f, wall %s%s", sub.values()[0], sub.values()[1],
                           sub.volume(), found ? L"found" : L"missing",
                           sub.entityXRefId().isNull() ? L"" : L" in the attached reference");
            }
            kvutPrintf(L"\n");
        }
        calc->close();
    }
}

} // namespace

void kvDemoStoreCalculation() { storeCalculation(); }
void kvDemoShowCalculations() { showCalculations(); }
void kvDemoStoreXRefCalculation() { storeXRefCalculation(); }

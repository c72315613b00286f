// A drawing saved as DXF and read back keeps the settings, the areas record, the
// grouping manager, the representations and the quantity labels field by field:
// what each files is compared before and after. The DXF operations themselves
// refuse to make an object from DXF groups and leave a DXF file to the filed data.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "QntTestUtil.h"
#include "TapeFiler.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepVB.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepVolumeRoom.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDxfFiler.h"

namespace {

// One item of a filed tape as text; identifiers by their handle, which a DXF file keeps.
std::string itemText(const std::any& a) {
    auto num = [](auto v) { return std::to_string(v); };
    if (auto* v = std::any_cast<bool>(&a)) return "bool " + num(*v);
    if (auto* v = std::any_cast<Korv::Boolean>(&a)) return "Boolean " + num(*v);
    if (auto* v = std::any_cast<Korv::Int8>(&a)) return "i8 " + num(*v);
    if (auto* v = std::any_cast<Korv::UInt8>(&a)) return "u8 " + num(*v);
    if (auto* v = std::any_cast<Korv::Int16>(&a)) return "i16 " + num(*v);
    if (auto* v = std::any_cast<Korv::UInt16>(&a)) return "u16 " + num(*v);
    if (auto* v = std::any_cast<Korv::Int32>(&a)) return "i32 " + num(*v);
    if (auto* v = std::any_cast<Korv::UInt32>(&a)) return "u32 " + num(*v);
    if (auto* v = std::any_cast<Korv::Int64>(&a)) return "i64 " + num(*v);
    if (auto* v = std::any_cast<Korv::UInt64>(&a)) return "u64 " + num(*v);
    if (auto* v = std::any_cast<double>(&a)) return "double " + num(*v);
    if (auto* v = std::any_cast<std::wstring>(&a)) return "text " + kv::toUtf8(*v);
    if (auto* v = std::any_cast<KvDbHandle>(&a)) return "handle " + num(v->value());
    if (auto* v = std::any_cast<KvDbSoftPointerId>(&a)) return "soft " + num(KvDbObjectId(*v).handle().value());
    if (auto* v = std::any_cast<KvDbHardPointerId>(&a)) return "hard " + num(KvDbObjectId(*v).handle().value());
    if (auto* v = std::any_cast<KvDbSoftOwnershipId>(&a))
        return "soft owner " + num(KvDbObjectId(*v).handle().value());
    if (auto* v = std::any_cast<KvDbHardOwnershipId>(&a))
        return "hard owner " + num(KvDbObjectId(*v).handle().value());
    if (auto* v = std::any_cast<KvGePoint2d>(&a)) return "p2 " + num(v->x) + " " + num(v->y);
    if (auto* v = std::any_cast<KvGePoint3d>(&a)) return "p3 " + num(v->x) + " " + num(v->y) + " " + num(v->z);
    if (auto* v = std::any_cast<KvGeVector2d>(&a)) return "v2 " + num(v->x) + " " + num(v->y);
    if (auto* v = std::any_cast<KvGeVector3d>(&a)) return "v3 " + num(v->x) + " " + num(v->y) + " " + num(v->z);
    if (auto* v = std::any_cast<KvGeScale3d>(&a)) return "s3 " + num(v->sx) + " " + num(v->sy) + " " + num(v->sz);
    return std::string("unknown ") + a.type().name();
}

// What the object files, item by item.
std::vector<std::string> filedFields(const KvDbObjectId& id) {
    std::vector<std::string> out;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return out;
    TapeFiler tape(KvDb::kFileFiler);
    EXPECT_EQ(object->dwgOutFields(&tape), Korv::eOk) << kv::toUtf8(object->isA()->name());
    object->close();
    for (const std::any& item : tape.tape) out.push_back(itemText(item));
    return out;
}

class DxfFilingTest : public QntTest {
protected:
    KvDbObjectId putInNod(const wchar_t* key, KvDbObject* object) {
        KvDbDictionary* nod = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(nod->setAt(key, object, id), Korv::eOk);
        object->close();
        nod->close();
        return id;
    }
    KvDbObjectId byHandle(const KvDbHandle& handle) {
        KvDbObjectId id;
        EXPECT_EQ(db->getKvDbObjectId(id, false, handle), Korv::eOk);
        return id;
    }
    // Saves the drawing as DXF and reads it back as the working drawing.
    void dxfRoundTrip() {
        ASSERT_EQ(db->dxfOut(file("filing.dxf").c_str()), Korv::eOk);
        std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false, true));
        ASSERT_EQ(back->dxfIn(file("filing.dxf").c_str()), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(back.get());
        db = std::move(back);
    }
};

TEST_F(DxfFilingTest, EveryClassKeepsEveryFieldThroughADxfFile) {
    ASSERT_EQ(ZevaDbGlobalAreasRecord::createIn(db.get()), Korv::eOk);
    {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setConsiderRFBToRMM(true);
        vars->setIgnoreDemolishedToRMM(true);
        vars->setLengthPrecision(3.0);
        vars->close();
    }
    const KvDbObjectId wall = add(new ZevaDbQntMText);
    struct Case {
        const char* name;
        std::function<KvDbObjectId()> make;
    };
    const std::vector<Case> cases = {
        {"settings",
         [&] {
             ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
             EXPECT_NE(vars, nullptr);
             const KvDbObjectId id = vars != nullptr ? vars->objectId() : KvDbObjectId();
             if (vars != nullptr) vars->close();
             return id;
         }},
        {"areas record",
         [&] {
             ZevaDbGlobalAreasRecord* record = nullptr;
             EXPECT_EQ(ZevaDbGlobalAreasRecord::open(record, KvDb::kForWrite, db.get()), Korv::eOk);
             if (record == nullptr) return KvDbObjectId();
             record->setRoomHatching(false);
             record->setSelHatchAll(true);
             const KvDbObjectId id = record->objectId();
             record->close();
             return id;
         }},
        {"grouping manager",
         [&] {
             auto* manager = new ZevaDbAreasGroupingManager;
             QzArray<KvDbHandle> path;
             path.Add(KvDbHandle(0x10));
             KvArray<KvGePoint2d> square;
             for (auto p : {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 3), KvGePoint2d(0, 3)})
                 square.append(p);
             manager->setGrouping(wall, db->modelSpaceId(), path, QelGeRing(square));
             return putInNod(L"GROUPING", manager);
         }},
        {"virtual boundary representation", [&] { return putInNod(L"VB", new ZevaDbDispRepVB); }},
        {"volume room model", [&] { return putInNod(L"VRM", new ZevaDbDispRepVolumeRoomModel); }},
        {"volume room plan", [&] { return putInNod(L"VRP", new ZevaDbDispRepVolumeRoomPlan); }},
        {"volume room plan min", [&] { return putInNod(L"VRPM", new ZevaDbDispRepVolumeRoomPlanMin); }},
        {"room group representation", [&] { return putInNod(L"RG", new ZevaDbDispRepAreaRoomGroup); }},
        {"room group min", [&] { return putInNod(L"RGM", new ZevaDbDispRepAreaRoomGroupMin); }},
        {"room group sketch", [&] { return putInNod(L"RGS", new ZevaDbDispRepAreaRoomGroupSketch); }},
        {"quantity label representation", [&] { return putInNod(L"QIR", new ZevaDbDispRepQuantityId); }},
        {"surface label representation", [&] { return putInNod(L"SIR", new ZevaDbDispRepSurfaceId); }},
        {"label text", [&] { return wall; }},
        {"quantity label",
         [&] {
             auto* label = new ZevaDbQuantityId;
             label->setEntityId(wall);
             label->setXRefHandle(KvDbHandle(0x2A));
             QzArray<KvDbHandle> path;
             path.Add(KvDbHandle(0x2B));
             label->setRefPath(path);
             label->setLabelOffset(KvGeVector2d(0.25, -0.5));
             return add(label);
         }},
        {"surface label",
         [&] {
             auto* label = new ZevaDbSurfaceId;
             label->setEntityId(wall);
             label->setLabelOffset(KvGeVector2d(1.5, 2.5));
             return add(label);
         }},
        {"surface label record",
         [&] {
             auto* record = new ZevaDbSurfaceIdRecord;
             QzDbSurfIdData data;
             data.xrefHandle = KvDbHandle(0x2A);
             data.idArray.Add(7);
             data.idArray.Add(3000000000u);
             data.ownerArray.Add(true);
             data.ownerArray.Add(false);
             record->appendSurfaceIdRec(data);
             return putInNod(L"SURFREC", record);
         }},
    };
    std::vector<KvDbHandle> handles;
    std::vector<std::vector<std::string>> before;
    for (const Case& c : cases) {
        const KvDbObjectId id = c.make();
        ASSERT_FALSE(id.isNull()) << c.name;
        handles.push_back(id.handle());
        before.push_back(filedFields(id));
        EXPECT_FALSE(before.back().empty()) << c.name;
    }
    dxfRoundTrip();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const KvDbObjectId id = byHandle(handles[i]);
        ASSERT_FALSE(id.isNull()) << "the object is in the DXF file";
        KvDbObject* object = nullptr;
        ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
        const std::wstring className = object->isA()->name();
        object->close();
        EXPECT_NE(className.find(L"Zeva"), std::wstring::npos) << "read back as its own class, no proxy";
        EXPECT_EQ(filedFields(id), before[i]);
    }
}

// The filing operations themselves: DXF groups never make an object (52 with a
// message), a copy filer gets the base's groups, a DXF file only the filed data.
TEST_F(DxfFilingTest, DxfInputOnlyIntoAnExistingObjectAndNoGroupsForAFile) {
    ZevaDbDispRepVB rep;
    ZevaDbQuantityId label;
    ZevaDbSurfaceIdRecord record;
    KvDbObject* objects[] = {&rep, &label, &record};
    for (KvDbObject* object : objects) {
        SCOPED_TRACE(kv::toUtf8(object->isA()->name()));
        KvDbDxfFiler file(db.get());
        EXPECT_EQ(object->dxfOutFields(&file), Korv::eNotApplicable) << "kept in the file by its filed data";
        EXPECT_TRUE(file.items().empty());
        KvDbDxfFiler fresh(db.get());
        EXPECT_EQ(object->dxfInFields(&fresh), Korv::eWrongDatabase);
        EXPECT_FALSE(fresh.errorMessage().empty());
    }

    ZevaDbQntMText text;
    KvDbDxfFiler out(db.get());
    out.setFilerType(KvDb::kCopyFiler);
    ASSERT_EQ(text.dxfOutFields(&out), Korv::eOk);
    std::wstring marker;
    EXPECT_TRUE(out.find(100, marker));
    EXPECT_EQ(marker, L"ZevaDbQntMText");
    KvDbDxfFiler in(db.get());
    in.mutableItems() = out.mutableItems();
    EXPECT_EQ(text.dxfInFields(&in), Korv::eOk);
    KvDbDxfFiler newer(db.get());
    newer.mutableItems() = {{100, L"ZevaDbQntMText"}, {170, L"2"}};
    EXPECT_EQ(text.dxfInFields(&newer), Korv::eNewerVersion);
    KvDbDxfFiler bag(db.get());
    bag.setFilerType(KvDb::kBagFiler);
    ASSERT_EQ(text.dxfOutFields(&bag), Korv::eOk);
    EXPECT_EQ(bag.items().size(), 1u) << "a bag filer gets no version";
}

} // namespace

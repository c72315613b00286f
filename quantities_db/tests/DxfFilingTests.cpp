// A drawing saved as DXF and read back keeps every object the module files field by
// field (settings, areas record, grouping manager, rooms, groups and floor areas,
// their styles, display properties with their stamp fields and representations,
// ranges, selections, calculations, anchors and labels): what each files is
// compared before and after. The DXF operations themselves refuse to make an object
// from DXF groups and leave a DXF file to the filed data.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "QntTestUtil.h"
#include "ZevaBaseDbTesting/FiledFields.h"
#include "ZevaQuantitiesDb/ZevaDbAnchors.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaFloor.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepVB.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepVolumeRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDxfFiler.h"

namespace {

// Values of a stamp field other than a new field's, so that a field that falls back
// to its defaults shows.
struct StampValues {
    bool visible = false;
    unsigned short order = 7, colorIndex = 3, colour = 5;
    const wchar_t* font = L"Verdana.ttf";
    double height = 0.35, xScale = 0.8;
    int type = 2, alignment = 5;
};

void setStamp(ZevaDbDispFieldText* field, const KvDbObjectId& layer, const StampValues& v = StampValues()) {
    ASSERT_NE(field, nullptr);
    KvCmColor colour;
    ASSERT_EQ(colour.setColorIndex(v.colour), Korv::eOk);
    EXPECT_EQ(field->setIsVisible(v.visible), Korv::eOk);
    EXPECT_EQ(field->setOrder(v.order), Korv::eOk);
    EXPECT_EQ(field->setLayerId(layer), Korv::eOk);
    EXPECT_EQ(field->setColorIndex(v.colorIndex), Korv::eOk);
    EXPECT_EQ(field->setColor(colour), Korv::eOk);
    EXPECT_EQ(field->setFont(v.font), Korv::eOk);
    EXPECT_EQ(field->setHeight(v.height), Korv::eOk);
    EXPECT_EQ(field->setType(v.type), Korv::eOk);
    EXPECT_EQ(field->setAlignment(v.alignment), Korv::eOk);
    EXPECT_EQ(field->setXScale(v.xScale), Korv::eOk);
}

void expectStamp(const ZevaDbDispFieldText* field, const KvDbObjectId& layer, const StampValues& v = StampValues()) {
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->isVisible(), v.visible);
    EXPECT_EQ(field->order(), v.order);
    EXPECT_EQ(field->layerId(), layer);
    EXPECT_EQ(field->colorIndex(), v.colorIndex);
    EXPECT_EQ(static_cast<int>(field->color().colorIndex()), static_cast<int>(v.colour));
    EXPECT_EQ(std::wstring(field->storedFont().GetString()), v.font);
    EXPECT_EQ(field->height(), v.height);
    EXPECT_EQ(field->type(), v.type);
    EXPECT_EQ(field->alignment(), v.alignment);
    EXPECT_EQ(field->xScale(), v.xScale);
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
    void dxfRoundTrip() { ASSERT_EQ(filedfields::dxfRoundTrip(db, file("filing.dxf")), Korv::eOk); }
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
    const KvDbObjectId stampLayer = addLayer(db.get(), L"Stamp");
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
        {"area room",
         [&] {
             auto* room = new ZevaDbAreaRoom;
             room->setProfile(qnttest::rectProfile(0, 0, 4, 3));
             room->setDescription(L"Kitchen");
             return add(room);
         }},
        {"room group",
         [&] {
             auto* group = new ZevaDbRoomGroup;
             group->setRoomGroupNumber(L"G1");
             group->setDescription(L"Flat");
             group->setStartPoint(KvGePoint2d(2, 1));
             EXPECT_EQ(group->setLevel(L"OG"), Korv::eOk);  // an empty level is taken from the story on reading
             return add(group);
         }},
        {"floor area",
         [&] {
             auto* floor = new ZevaDbFloorArea;
             floor->setStartPoint(KvGePoint2d(5, 6));
             return add(floor);
         }},
        {"virtual boundary", [&] { return add(new ZevaDbVB(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0))); }},
        {"area room style",
         [&] {
             auto* style = new ZevaDbAreaRoomStyle;
             EXPECT_EQ(style->setExtDescription(L"Rooms"), Korv::eOk);
             return putInNod(L"ROOMSTYLE", style);
         }},
        {"room group style",
         [&] {
             auto* style = new ZevaDbAreaRoomGroupStyle;
             EXPECT_EQ(style->setExtDescription(L"Groups"), Korv::eOk);
             return putInNod(L"GROUPSTYLE", style);
         }},
        {"floor area style",
         [&] {
             auto* style = new ZevaDbAreaFloorStyle;
             EXPECT_EQ(style->setExtDescription(L"Floors"), Korv::eOk);
             return putInNod(L"FLOORSTYLE", style);
         }},
        {"area room display properties",
         [&] {
             auto* props = new ZevaDbDispPropsAreaRoom;
             setStamp(props->fieldPropsAt(0), stampLayer);
             setStamp(props->subAreasPropsAt(1), stampLayer);
             EXPECT_EQ(props->contourProps()->setOrder(9), Korv::eOk);
             props->setAddStoryToName(true);
             return putInNod(L"ROOMPROPS", props);
         }},
        {"room group display properties",
         [&] {
             auto* props = new ZevaDbDispPropsRoomGroup;
             setStamp(props->fieldPropsAt(2), stampLayer);
             return putInNod(L"GROUPPROPS", props);
         }},
        {"floor area display properties",
         [&] {
             auto* props = new ZevaDbDispPropsAreaFloor;
             setStamp(props->fieldPropsAt(14), stampLayer);
             return putInNod(L"FLOORPROPS", props);
         }},
        {"area room representation", [&] { return putInNod(L"AR", new ZevaDbDispRepAreaRoom); }},
        {"area room min", [&] { return putInNod(L"ARM", new ZevaDbDispRepAreaRoomMin); }},
        {"area room sketch", [&] { return putInNod(L"ARS", new ZevaDbDispRepAreaRoomSketch); }},
        {"floor area representation", [&] { return putInNod(L"FA", new ZevaDbDispRepAreaFloor); }},
        {"floor area min", [&] { return putInNod(L"FAM", new ZevaDbDispRepAreaFloorMin); }},
        {"floor area sketch", [&] { return putInNod(L"FAS", new ZevaDbDispRepAreaFloorSketch); }},
        {"building-part range",
         [&] {
             auto* range = new ZevaDbBuildPartsRange;
             QzArray<unsigned int> bits = range->rangeArray();
             bits[3] = 0x15;
             range->setRangeArray(bits);
             return putInNod(L"BPRANGE", range);
         }},
        {"room range",
         [&] {
             auto* range = new ZevaDbRoomRange;
             range->setRange(0x2A);
             return putInNod(L"ROOMRANGE", range);
         }},
        {"selection",
         [&] {
             auto* selection = new ZevaDbSelection;
             selection->setLayerAll(false);
             return putInNod(L"SELECTION", selection);
         }},
        {"stored calculation", [&] { return putInNod(L"CALC", new ZevaDbQntCalculation); }},
        {"entity anchor", [&] { return putInNod(L"ANCHOR", new ZevaDbAnchorEnt(KvGeVector3d(1, 2, 3))); }},
        {"surface label anchor",
         [&] {
             auto* anchor = new ZevaDbAnchorSurfaceIdToRoom;
             anchor->setSegmentIndex(2);
             return putInNod(L"SURFANCHOR", anchor);
         }},
    };
    std::vector<KvDbHandle> handles;
    std::vector<filedfields::FiledObject> before;
    for (const Case& c : cases) {
        const KvDbObjectId id = c.make();
        ASSERT_FALSE(id.isNull()) << c.name;
        handles.push_back(id.handle());
        before.push_back(filedfields::filedObject(db.get(), id.handle()));
        ASSERT_FALSE(before.back().fields.empty()) << c.name;
        EXPECT_NE(before.back().fields.back().rfind("status", 0), 0u) << c.name << " files without failing";
    }
    dxfRoundTrip();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const filedfields::FiledObject back = filedfields::filedObject(db.get(), handles[i]);
        EXPECT_EQ(back.className, before[i].className) << "in the file and read back as its own class, no proxy";
        EXPECT_EQ(back.fields, before[i].fields);
    }
    for (const std::wstring& message : db->dxfInMessages()) ADD_FAILURE() << kv::toUtf8(message);
}

// The stamp fields travel with the display properties that own them: a field of each
// kind of properties, given values other than a new field's, keeps every value.
TEST_F(DxfFilingTest, StampFieldsKeepTheirValuesThroughADxfFile) {
    const KvDbObjectId layer = addLayer(db.get(), L"Stamp");
    auto* room = new ZevaDbDispPropsAreaRoom;
    setStamp(room->fieldPropsAt(0), layer);
    setStamp(room->dissectLabelProps(), layer);
    auto* group = new ZevaDbDispPropsRoomGroup;
    setStamp(group->fieldPropsAt(5), layer);
    auto* floor = new ZevaDbDispPropsAreaFloor;
    setStamp(floor->fieldPropsAt(3), layer);
    const KvDbHandle roomHandle = putInNod(L"ROOMPROPS", room).handle();
    const KvDbHandle groupHandle = putInNod(L"GROUPPROPS", group).handle();
    const KvDbHandle floorHandle = putInNod(L"FLOORPROPS", floor).handle();
    const KvDbHandle layerHandle = layer.handle();
    dxfRoundTrip();
    const KvDbObjectId layerBack = byHandle(layerHandle);

    ZevaDbDispPropsAreaRoom* roomBack = nullptr;
    ASSERT_EQ(ZevaDbDispPropsAreaRoom::open(roomBack, byHandle(roomHandle), KvDb::kForRead), Korv::eOk);
    expectStamp(roomBack->fieldPropsAt(0), layerBack);
    expectStamp(roomBack->dissectLabelProps(), layerBack);
    EXPECT_TRUE(roomBack->fieldPropsAt(1)->isVisible()) << "an untouched field keeps its own values";
    roomBack->close();
    ZevaDbDispPropsRoomGroup* groupBack = nullptr;
    ASSERT_EQ(ZevaDbDispPropsRoomGroup::open(groupBack, byHandle(groupHandle), KvDb::kForRead), Korv::eOk);
    expectStamp(groupBack->fieldPropsAt(5), layerBack);
    groupBack->close();
    ZevaDbDispPropsAreaFloor* floorBack = nullptr;
    ASSERT_EQ(ZevaDbDispPropsAreaFloor::open(floorBack, byHandle(floorHandle), KvDb::kForRead), Korv::eOk);
    expectStamp(floorBack->fieldPropsAt(3), layerBack);
    floorBack->close();
}

// The filing operations themselves: DXF groups never make an object (52 with a
// message), a copy filer gets the base's groups, a DXF file only the filed data.
TEST_F(DxfFilingTest, DxfInputOnlyIntoAnExistingObjectAndNoGroupsForAFile) {
    ZevaDbDispRepVB rep;
    ZevaDbQuantityId label;
    ZevaDbSurfaceIdRecord record;
    ZevaDbDispPropsAreaRoom roomProps;
    ZevaDbDispPropsRoomGroup groupProps;
    ZevaDbDispPropsAreaFloor floorProps;
    ZevaDbDispRepAreaRoomSketch roomRep;
    ZevaDbDispRepAreaFloor floorRep;
    ZevaDbFloorArea floor;
    ZevaDbRoomGroup group;
    KvDbObject* objects[] = {&rep, &label, &record, &roomProps, &groupProps, &floorProps, &roomRep, &floorRep, &floor, &group};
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

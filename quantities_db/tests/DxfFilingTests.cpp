// A drawing saved as DXF and read back keeps every object the module files field by
// field (settings, areas record, grouping manager, rooms, groups and floor areas,
// their styles, display properties with their stamp fields and representations,
// ranges, selections, calculations, anchors and labels): what each files is
// compared before and after. The DXF operations themselves refuse to make an object
// from DXF groups and leave a DXF file to the filed data.
#include <any>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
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
#include "kvdb/KvDbSymbolTable.h"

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
    field->setColorIndex(v.colorIndex);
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
             EXPECT_EQ(group->setLevel(L"OG"), Korv::eOk); // an empty level is taken from the story on reading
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
        {"label anchor to a block", [&] { return putInNod(L"BLOCKANCHOR", new ZevaDbAnchorQuantityIdToBlock); }},
        {"label anchor to an object", [&] { return putInNod(L"GEOANCHOR", new ZevaDbAnchorQuantityIdToGeo); }},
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
    KvDbObject* objects[] = {&rep,        &label,   &record,   &roomProps, &groupProps,
                             &floorProps, &roomRep, &floorRep, &floor,     &group};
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

// The text of a file of the test's folder.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The value line of the first group `code` of the record that starts at `record`
// (its type line), as [begin, end) of the text; npos when the record has none.
std::pair<size_t, size_t> groupValue(const std::string& text, size_t record, const std::string& code) {
    const size_t end = text.find("\n  0\n", record);
    for (size_t at = text.find('\n', record + 1); at < end;) {
        const size_t codeEnd = text.find('\n', at + 1);
        const size_t valueEnd = text.find('\n', codeEnd + 1);
        std::string c = text.substr(at + 1, codeEnd - at - 1);
        c.erase(0, c.find_first_not_of(' '));
        if (c == code) return {codeEnd + 1, valueEnd};
        at = valueEnd;
    }
    return {std::string::npos, std::string::npos};
}

// A DXF file whose record of one object is damaged. Its filed data cut short, a length
// or a hex digit that is no number: the object is kept with its groups only. Filed data
// that reads as items but not as the object (a value cut off, an item of another type):
// the object is kept as a proxy with its data. A handle that is no number: the record
// is left out as damage (358) and the model space lists only what it holds. Each time
// the report names the object, and every other object of the drawing keeps every field.
TEST_F(DxfFilingTest, ADamagedObjectIsReportedAndNothingElseIsLost) {
    ASSERT_EQ(ZevaDbGlobalAreasRecord::createIn(db.get()), Korv::eOk);
    auto* room = new ZevaDbAreaRoom;
    room->setProfile(qnttest::rectProfile(0, 0, 4, 3));
    auto* group = new ZevaDbRoomGroup;
    group->setRoomGroupNumber(L"G1");
    EXPECT_EQ(group->setLevel(L"OG"), Korv::eOk);
    auto* props = new ZevaDbDispPropsAreaRoom;
    setStamp(props->fieldPropsAt(0), addLayer(db.get(), L"Stamp"));
    auto* floor = new ZevaDbFloorArea;
    floor->setStartPoint(KvGePoint2d(5, 6));
    const std::vector<KvDbHandle> others = {add(room).handle(), add(group).handle(),
                                            putInNod(L"ROOMPROPS", props).handle()};
    const KvDbHandle victim = add(floor).handle();
    std::vector<filedfields::FiledObject> before;
    for (const KvDbHandle& h : others) before.push_back(filedfields::filedObject(db.get(), h));
    ASSERT_EQ(db->dxfOut(file("good.dxf").c_str()), Korv::eOk);
    const std::string good = readText(tempDir() + "/good.dxf");
    const size_t record = good.find("\nKVDB_ZEVADBFLOORAREA\n", good.find("ENTITIES"));
    ASSERT_NE(record, std::string::npos);
    const auto length = groupValue(good, record, "90");
    const auto data = groupValue(good, record, "310");
    ASSERT_NE(data.first, std::string::npos);
    size_t lastData = data.first; // the value of the record's last 310 group
    for (size_t at = good.find("\n310\n", record); at < good.find("\n  0\n", record); at = good.find("\n310\n", at + 1))
        lastData = at + 5;
    const size_t lastEnd = good.find('\n', lastData);
    const long long bytes = std::stoll(good.substr(length.first, length.second - length.first));

    const std::string object = "object " + kv::toUtf8(victim.ascii());
    struct Case {
        const char* name;
        std::function<std::string()> damage;
        Korv::ErrorStatus status;
        std::string report; // the line of the report that names the object
        bool keepsData;     // the object stays, as a proxy with its filed data as the file has it
    };
    auto replaced = [&](size_t from, size_t to, const std::string& with) {
        std::string text = good;
        text.replace(from, to - from, with);
        return text;
    };
    const std::string damagedData = "the filed data of " + object + " (KVDB_ZEVADBFLOORAREA) is damaged";
    const std::string proxy = object + " of class ZevaDbFloorArea kept as a proxy";
    const std::vector<Case> cases = {
        {"filed data cut short", [&] { return replaced(lastEnd - 2, lastEnd, ""); }, Korv::eOk, damagedData, false},
        {"odd number of hex digits", [&] { return replaced(lastEnd - 1, lastEnd, ""); }, Korv::eOk, damagedData, false},
        {"length that is no number", [&] { return replaced(length.first, length.second, "abc"); }, Korv::eOk,
         damagedData, false},
        {"digit that is no hex digit", [&] { return replaced(data.first + 4, data.first + 5, "G"); }, Korv::eOk,
         damagedData, false},
        {"a value cut off",
         [&] {
             std::string text = replaced(lastEnd - 2, lastEnd, "");
             return text.replace(length.first, length.second - length.first, std::to_string(bytes - 1));
         },
         Korv::eOk, proxy, true},
        {"an item of another type", [&] { return replaced(data.first, data.first + 2, "10"); }, Korv::eOk, proxy, true},
        {"handle that is no number",
         [&] {
             const auto h = groupValue(good, record, "5");
             return replaced(h.first, h.second, "XY");
         },
         Korv::eFileCorrupt, "damaged file: KVDB_ZEVADBFLOORAREA has no handle; it was left out", false},
    };
    // The filed data of the floor area's record as a file holds it.
    auto filedDataOf = [](const std::string& text) {
        const size_t at = text.find("\nKVDB_ZEVADBFLOORAREA\n", text.find("ENTITIES"));
        std::string hex;
        for (size_t g = text.find("\n310\n", at); at != std::string::npos && g < text.find("\n  0\n", at);
             g = text.find("\n310\n", g + 1))
            hex += text.substr(g + 5, text.find('\n', g + 5) - g - 5);
        return hex;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string damaged = c.damage();
        writeText(tempDir() + "/bad.dxf", damaged);
        std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false, true));
        EXPECT_EQ(back->dxfIn(file("bad.dxf").c_str()), c.status);
        std::string report;
        for (const std::wstring& m : back->dxfInMessages()) report += kv::toUtf8(m) + "\n";
        EXPECT_NE(report.find(c.report), std::string::npos) << report;
        for (size_t i = 0; i < others.size(); ++i) {
            const filedfields::FiledObject kept = filedfields::filedObject(back.get(), others[i]);
            EXPECT_EQ(kept.className, before[i].className);
            EXPECT_EQ(kept.fields, before[i].fields);
        }
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, back->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const std::vector<KvDbObjectId> entities = ms->ownedEntities();
        ms->close();
        EXPECT_EQ(entities.size(), c.status == Korv::eOk ? 3u : 2u)
            << "the damaged object stays unless it has no handle";
        for (const KvDbObjectId& e : entities) {
            KvDbObject* o = nullptr;
            EXPECT_EQ(kvdbOpenObject(o, e, KvDb::kForRead), Korv::eOk) << "no entry without its object";
            if (o != nullptr) o->close();
        }
        if (c.keepsData) {
            EXPECT_EQ(filedfields::filedObject(back.get(), victim).className, L"KvDbProxyEntity");
            ASSERT_EQ(back->dxfOut(file("again.dxf").c_str()), Korv::eOk);
            EXPECT_EQ(filedDataOf(readText(tempDir() + "/again.dxf")), filedDataOf(damaged))
                << "saved again, the proxy writes the data as it came";
        }
    }
}

} // namespace

// The room export: rooms, groups and virtual boundaries as spaces, zones and lines with
// their marker, log and property sets; repeated exports, removal, the overlapping-rooms
// question, zone contents, island splits, visibility and layer locking.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "../src/export/JnDbExportManagerImp.h"
#include "QntTestUtil.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/JnDbExportManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/transcript.h"
#include "kvbase/WinPath.h"
#include "kvdb/resbuf.h"
#include "kvwin/files.h"
#include "kvwin/modules.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbSpace.h"
#include "qelarch/QelDbZone.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDict.h"
#include "qelproject/QelPropertySets.h"
#include "testkit/TempDir.h"

namespace {

using SubArea = JnDbAreaRoomData::SubAreaData;

std::string readText(const std::wstring& winPath) {
    std::ifstream in(kv::WinPath::toNative(winPath));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> linesStartingWith(const std::string& log, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

struct ExportTest : QntTest {
    testkit::DwgManagerDouble manager;
    JnDbExportManager* exporter = nullptr;

    void SetUp() override {
        QntTest::SetUp();
        setUpPlanDrawing();
        exporter = JnDbExportManager::instance();
        // Each test logs under its own drawing name, and starts without a log.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        drawingName = L"export_" + kv::fromUtf8(info->name());
        manager.currentDrawing = (L"C:\\plans\\" + drawingName + L".dwg").c_str();
        removeLogs();
    }
    void TearDown() override {
        removeLogs();
        QntTest::TearDown();
    }
    // The logs of this drawing name in the product's "Projects\Log" folder.
    void removeLogs() const {
        wchar_t module[1024] = {0};
        ASSERT_GT(GetModuleFileNameW(app()->moduleInstance(), module, 1024), 0u);
        std::wstring folder(module);
        folder.resize(folder.find_last_of(L'\\'));
        folder.resize(folder.find_last_of(L'\\'));
        const std::wstring base = folder + L"\\Projects\\Log\\REX_" + drawingName;
        _wremove((base + L".log").c_str());
        for (int n = 1; n <= 11; ++n) _wremove((base + L"_" + std::to_wstring(n) + L".log").c_str());
    }
    std::wstring drawingName;
    JnDbExportManagerImp* imp() const { return static_cast<JnDbExportManagerImp*>(exporter); }

    KvDbObjectId room(double x, double y, double w, double h, const wchar_t* number, double z = 0.0,
                      std::vector<SubArea> subs = {}) {
        auto* r = new ZevaDbAreaRoom;
        r->setProfile(qnttest::boxProfile(x, y, w, h));
        r->setRoomNumber(number);
        r->setDescription((std::wstring(L"Raum ") + number).c_str());
        r->setIsAutomatic(true);
        if (z != 0.0) {
            EXPECT_EQ(r->setLocation(KvGePoint3d(0, 0, z)), Korv::eOk);
        }
        if (!subs.empty()) {
            QzArray<SubArea> list;
            for (const SubArea& s : subs) list.Add(s);
            r->setSubAreas(list);
        }
        return add(r);
    }
    KvDbObjectId group(std::initializer_list<KvDbObjectId> members, const wchar_t* name) {
        auto* g = new ZevaDbRoomGroup;
        QzArray<JnDbAreaRoomGroupData::SubRoom> list;
        for (const KvDbObjectId& id : members) {
            JnDbAreaRoomGroupData::SubRoom m;
            m.roomId = id;
            m.handle = id.handle();
            list.Add(m);
        }
        g->setSubRooms(list);
        g->setDescription(name);
        g->setRoomGroupNumber(L"G1");
        return add(g);
    }
    // The fixture of the end-to-end export: rooms 5 x 4, 3 x 4 and 5 x 4 less a "-"
    // sub-area of 1 x 1, a virtual boundary and a group of the first two rooms.
    void houseFixture() {
        SubArea minus;
        minus.sign = '-';
        minus.profile = qnttest::boxProfile(11, 1, 1, 1);
        rooms = {room(0, 0, 5, 4, L"0.01"), room(6, 0, 3, 4, L"0.02"), room(10, 0, 5, 4, L"0.03", 0.0, {minus})};
        add(new ZevaDbVB(KvGePoint3d(5, 0, 0), KvGePoint3d(5, 4, 0)));
        groupId = group({rooms[0], rooms[1]}, L"Wohnung EG");
    }
    static JnDbExportOptions houseOptions() {
        JnDbExportOptions o;
        o.material = 2;
        o.subareas = 0;
        o.nonAssociative = 1;
        o.display = 1;
        o.stampRoom = 1;
        o.stampGroup = 1;
        o.log = 1;
        return o;
    }
    KvArray<KvDbObjectId> objects(KvRxClass* cls) const { return jnexport::objectsOf(cls); }
    double area6(KvDbObjectId spaceId) const {
        QelDbSpace* space = nullptr;
        EXPECT_EQ(kvdbOpenObject(space, spaceId, KvDb::kForRead), Korv::eOk);
        if (space == nullptr) return -1;
        QelGeProfile p;
        EXPECT_EQ(space->getProfile(QelDbSpace::kBaseBoundaryWorld, p), Korv::eOk);
        space->close();
        return p.area();
    }
    KvDbObjectId spaceOf(KvDbObjectId roomId) const {
        const KvArray<KvDbObjectId> spaces = objects(QelDbSpace::desc());
        for (int i = 0; i < spaces.length(); ++i) {
            KvDbObjectId source;
            if (imp()->readExportSource(spaces[i], source) && source == roomId) return spaces[i];
        }
        return KvDbObjectId();
    }
    unsigned exportStatus() const {
        JnDbExportState state;
        exporter->prepareExport(&state);
        return state.exportStatus;
    }
    std::vector<KvDbObjectId> rooms;
    KvDbObjectId groupId;
};

TEST_F(ExportTest, HouseBecomesSpacesZoneAndLineAndARepeatedExportUpdatesThem) {
    houseFixture();
    JnDbExportOptions options = houseOptions();
    QzProgressMeter meter;
    exporter->setProgressMeter(&meter);
    ASSERT_EQ(exporter->exportAreas(&options), 0);
    exporter->setProgressMeter(nullptr);
    EXPECT_EQ(meter.upper(), 4);
    EXPECT_EQ(meter.position(), 5) << "stepped once more than its upper bound";
    EXPECT_FALSE(meter.isRunning());
    EXPECT_EQ(options.areaMismatch, 0);
    EXPECT_EQ(options.logFailed, 0);
    ASSERT_EQ(objects(QelDbSpace::desc()).length(), 3);
    const double expected[] = {20.0, 12.0, 19.0};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(area6(spaceOf(rooms[static_cast<size_t>(i)])), expected[i], 1e-9) << i;
    const KvArray<KvDbObjectId> zones = objects(QelDbZone::desc());
    ASSERT_EQ(zones.length(), 1);
    QelDbZone* zone = nullptr;
    ASSERT_EQ(kvdbOpenObject(zone, zones[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(zone->numSpaces(), 2);
    EXPECT_TRUE(zone->containsSpace(spaceOf(rooms[0])));
    EXPECT_TRUE(zone->containsSpace(spaceOf(rooms[1])));
    EXPECT_EQ(zone->name(), L"Wohnung EG");
    zone->close();
    EXPECT_EQ(objects(KvDbLine::desc()).length(), 1);
    const std::string log = readText(options.logFile.GetString());
    EXPECT_NE(log.find("Start of export: Area Room: 3; Virtual Boundary: 1; Room Group: 1"), std::string::npos) << log;
    EXPECT_NE(log.find("End of export: Space: 3; Line: 1; Zone: 1; 2D: 0"), std::string::npos) << log;
    EXPECT_EQ(log.find("different areas"), std::string::npos);
    EXPECT_NE(log.find("Export subareas: 0"), std::string::npos);
    EXPECT_EQ(exportStatus(), 1u);
    const std::vector<std::string> first = linesStartingWith(log, "Created Space with handle:");
    ASSERT_EQ(first.size(), 3u);

    JnDbExportOptions again = houseOptions();
    ASSERT_EQ(exporter->exportAreas(&again), 0);
    EXPECT_EQ(again.logFile, options.logFile);
    const std::string both = readText(again.logFile.GetString());
    const std::vector<std::string> all = linesStartingWith(both, "Created Space with handle:");
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(all.begin() + 3, all.end()), first);
    EXPECT_EQ(objects(QelDbSpace::desc()).length(), 3);
    EXPECT_EQ(objects(QelDbZone::desc()).length(), 1);
    EXPECT_EQ(objects(KvDbLine::desc()).length(), 1) << "linework is made anew";

    // Whole boundaries against rooms less their sub-area: the third room differs.
    JnDbExportOptions whole = houseOptions();
    whole.subareas = 1;
    ASSERT_EQ(exporter->exportAreas(&whole), 0);
    EXPECT_EQ(whole.areaMismatch, 1);
    const std::string third = readText(whole.logFile.GetString());
    EXPECT_NE(third.find("The Area Room with handle " + kv::toUtf8(jnexport::hex(rooms[2].handle())) +
                         " and the exported space have different areas!"),
              std::string::npos);
    EXPECT_NEAR(area6(spaceOf(rooms[2])), 20.0, 1e-9);
}

// A drawn sub-area of an associative room 3 m up becomes a polyline of its own, lifted
// from the plan to the room's elevation: the space's boundary stands where the room does.
TEST_F(ExportTest, ADrawnSubAreaOfARoomUpstairsIsLiftedToTheRoomsElevation) {
    SubArea minus;
    minus.sign = '-';
    minus.profile = qnttest::boxProfile(11, 1, 1, 1);
    const KvDbObjectId upstairs = room(10, 0, 5, 4, L"1.01", 3.0, {minus});
    JnDbExportOptions options = houseOptions();
    options.nonAssociative = 0;
    ASSERT_EQ(exporter->exportAreas(&options), 0);
    EXPECT_EQ(options.logFailed, 0);
    EXPECT_EQ(options.areaMismatch, 0);
    const KvArray<KvDbObjectId> drawn = objects(KvDbPolyline::desc());
    ASSERT_EQ(drawn.length(), 1);
    KvDbPolyline* pl = nullptr;
    ASSERT_EQ(kvdbOpenObject(pl, drawn[0], KvDb::kForRead), Korv::eOk);
    EXPECT_DOUBLE_EQ(pl->elevation(), 3.0) << "lifted by the room's 3 m";
    KvGePoint3d corner;
    ASSERT_EQ(pl->getPointAt(0u, corner), Korv::eOk);
    EXPECT_DOUBLE_EQ(corner.z, 3.0);
    pl->close();
    EXPECT_NEAR(area6(spaceOf(upstairs)), 19.0, 1e-9) << "5 x 4 less the 1 x 1 sub-area";
}

TEST_F(ExportTest, RemovalErasesMarkedObjectsAndTheLogFallsBackWhileItsFileIsHeld) {
    houseFixture();
    const KvDbObjectId plain = add(new KvDbLine(KvGePoint3d(0, 10, 0), KvGePoint3d(5, 10, 0)));
    JnDbExportOptions options = houseOptions();
    options.nonAssociative = 0; // automatic rooms: associative spaces
    ASSERT_EQ(exporter->exportAreas(&options), 0);
    EXPECT_EQ(options.updateAssociative, 1);
    JnDbExportState state;
    exporter->prepareExport(&state);
    EXPECT_EQ(state.spaces, 3);
    EXPECT_GT(state.other2d, 0) << "drawn edges of associative spaces get curves of their own";

    // Another program holds the log: the run goes to "_1", the next run tries the first name again.
    const std::wstring held = options.logFile.GetString();
    HANDLE holder = CreateFileW(held.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    JnDbExportOptions removal = houseOptions();
    removal.updateAssociative = 1;
    exporter->removeExportedObjects(&removal);
    CloseHandle(holder);
    EXPECT_EQ(std::wstring(removal.logFile.GetString()), held.substr(0, held.size() - 4) + L"_1.log");
    EXPECT_EQ(removal.updateAssociative, 0);
    EXPECT_NE(readText(removal.logFile.GetString()).find("End removing new objects"), std::string::npos);
    exporter->prepareExport(&state);
    EXPECT_EQ(state.spaces + state.zones + state.lines + state.other2d, 0);
    EXPECT_EQ(state.exportStatus, 2u);
    EXPECT_EQ(objects(KvDbLine::desc()).length(), 1);
    EXPECT_EQ(objects(KvDbLine::desc())[0], plain);
    JnDbExportOptions next = houseOptions();
    ASSERT_EQ(exporter->exportAreas(&next), 0);
    EXPECT_EQ(std::wstring(next.logFile.GetString()), held);

    // Without the log: no file name and no file.
    removeLogs();
    drawingName = L"export_nolog";
    manager.currentDrawing = L"C:\\plans\\export_nolog.dwg";
    JnDbExportOptions quiet = houseOptions();
    quiet.log = 0;
    ASSERT_EQ(exporter->exportAreas(&quiet), 0);
    EXPECT_TRUE(quiet.logFile.IsEmpty());
    EXPECT_EQ(quiet.logFailed, 0);
    EXPECT_EQ(_waccess((held.substr(0, held.find_last_of(L'\\') + 1) + L"REX_export_nolog.log").c_str(), 0), -1);
}

TEST_F(ExportTest, OverlappingRoomsOnDifferentElevationsAskFirst) {
    const KvDbObjectId low = room(0, 0, 5, 4, L"1");
    const KvDbObjectId same = room(2, 2, 5, 4, L"2");
    (void)low;
    (void)same;
    JnDbExportOptions options = houseOptions();
    options.nonAssociative = 0;
    manager.taskDialogAnswer = 7; // No
    ASSERT_EQ(exporter->exportAreas(&options), 0) << "one elevation: no question";
    EXPECT_TRUE(manager.messages.empty());
    exporter->removeExportedObjects(&options);

    const KvDbObjectId high = room(1, 1, 3, 3, L"3", 3.0);
    (void)high;
    JnDbExportOptions asked = houseOptions();
    asked.nonAssociative = 0;
    const unsigned statusBefore = exportStatus();
    EXPECT_EQ(exporter->exportAreas(&asked), JnDbExportManagerImp::kDeclined);
    ASSERT_EQ(manager.messages.size(), 1u);
    EXPECT_EQ(manager.messages[0], qnttest::moduleText(5395));
    EXPECT_EQ(objects(QelDbSpace::desc()).length(), 0);
    EXPECT_EQ(exportStatus(), statusBefore);
    EXPECT_TRUE(asked.logFile.IsEmpty()) << "no log is started";

    // Non-associative spaces raise no question.
    manager.messages.clear();
    JnDbExportOptions flat = houseOptions();
    ASSERT_EQ(exporter->exportAreas(&flat), 0);
    EXPECT_TRUE(manager.messages.empty());
    EXPECT_EQ(objects(QelDbSpace::desc()).length(), 3);
}

TEST_F(ExportTest, WithoutDrawingManagerTheBatchRunGoesOn) {
    room(0, 0, 5, 4, L"1");
    room(1, 1, 3, 3, L"2", 3.0);
    testkit::DwgManagerDouble* none = nullptr;
    (void)none;
    ZevaDbApp::setDwgManager(nullptr);
    JnDbExportOptions options = houseOptions();
    options.nonAssociative = 0;
    EXPECT_EQ(exporter->exportAreas(&options), 0);
    EXPECT_EQ(imp()->overlappingRooms().length(), 0) << "cleared at the end of the run";
    EXPECT_EQ(objects(QelDbSpace::desc()).length(), 2);
    exporter->showMissingMaterials(0); // nothing to show, and no manager to show it with
    ZevaDbApp::setDwgManager(&manager);
    drawingName.clear(); // the unsaved drawing's log
    removeLogs();
}

TEST_F(ExportTest, ZoneOfAGroupWithAFailedMemberHoldsOneSpaceTooFew) {
    const KvDbObjectId a = room(0, 0, 5, 4, L"1"), b = room(6, 0, 3, 4, L"2");
    group({a, b}, L"Gruppe");
    KvDbObject* gone = nullptr;
    ASSERT_EQ(kvdbOpenObject(gone, b, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(gone->erase(), Korv::eOk);
    gone->close();
    JnDbExportOptions options = houseOptions();
    ASSERT_EQ(exporter->exportAreas(&options), 0);
    EXPECT_EQ(options.areaMismatch, 1);
    const KvArray<KvDbObjectId> zones = objects(QelDbZone::desc());
    ASSERT_EQ(zones.length(), 1);
    QelDbZone* zone = nullptr;
    ASSERT_EQ(kvdbOpenObject(zone, zones[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(zone->numSpaces(), 1);
    zone->close();
    EXPECT_NE(readText(options.logFile.GetString()).find("and the exported zone have different content!"),
              std::string::npos);
}

// A room style held by no dictionary has no name to convert it under: the space is made all the
// same, without the style, and the log names the style instead of passing over it.
TEST_F(ExportTest, ARoomStyleThatCannotBeConvertedIsNamedInTheLog) {
    const KvDbObjectId r = room(0, 0, 5, 4, L"1");
    KvDbObjectId styleId;
    auto* style = new ZevaDbAreaRoomStyle;
    ASSERT_EQ(db->addKvDbObject(styleId, style), Korv::eOk);
    style->close();
    ZevaDbAreaRoom* open = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(open, r, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(open->setStyleId(styleId), Korv::eOk);
    open->close();
    JnDbExportOptions options = houseOptions();
    ASSERT_EQ(exporter->exportAreas(&options), 0);
    EXPECT_EQ(objects(QelDbSpace::desc()).length(), 1);
    const std::vector<std::string> named =
        linesStartingWith(readText(options.logFile.GetString()), "The Room Style with handle ");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_NE(named[0].find(" was not exported correctly!"), std::string::npos);
}

TEST_F(ExportTest, MarkerNamesTheSourceAndTwoObjectsOfOneSourceAreBothRemoved) {
    const KvDbObjectId r = room(0, 0, 5, 4, L"1");
    JnDbExportOptions options = houseOptions();
    ASSERT_EQ(exporter->exportAreas(&options), 0);
    const KvDbObjectId space = spaceOf(r);
    resbuf* chain = nullptr;
    ASSERT_EQ(QzVoDRecordManager::instance().getXRecord(space, 0, chain, L"QEL_KOVAR_AREAS_EXPORT_DATA"), Korv::eOk);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->restype, 160);
    EXPECT_EQ(static_cast<uint64_t>(chain->resval.mnInt64), r.handle().value());
    ASSERT_NE(chain->rbnext, nullptr);
    EXPECT_EQ(chain->rbnext->restype, 70);
    EXPECT_EQ(chain->rbnext->resval.rint, 0);
    EXPECT_EQ(chain->rbnext->rbnext, nullptr);
    kvutRelRb(chain);

    // A second space marked with the same room: the first collected one is found.
    QelDbSpace* copy = nullptr;
    ASSERT_EQ(kvdbOpenObject(copy, space, KvDb::kForRead), Korv::eOk);
    auto* twin = QelDbSpace::cast(copy->clone());
    copy->close();
    const KvDbObjectId twinId = add(twin);
    resbuf* marker = kvutBuildList(160, static_cast<int64_t>(r.handle().value()), 70, 0, 0);
    ASSERT_EQ(QzVoDRecordManager::instance().setXRecordAt(twinId, 0, marker, L"QEL_KOVAR_AREAS_EXPORT_DATA"),
              Korv::eOk);
    kvutRelRb(marker);
    imp()->collectExportedObjects();
    KvDbObjectId found;
    EXPECT_TRUE(imp()->findExported(r, found, QelDbSpace::desc()));
    EXPECT_EQ(found, space);
    // Short chains or chains of other codes count as no marker.
    for (resbuf* bad : {kvutBuildList(160, static_cast<int64_t>(r.handle().value()), 0),
                        kvutBuildList(70, 3, 160, static_cast<int64_t>(1), 0)}) {
        const KvDbObjectId other = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 1, 0)));
        ASSERT_EQ(QzVoDRecordManager::instance().setXRecordAt(other, 0, bad, L"QEL_KOVAR_AREAS_EXPORT_DATA"),
                  Korv::eOk);
        kvutRelRb(bad);
        KvDbObjectId source;
        EXPECT_FALSE(imp()->readExportSource(other, source));
    }
    exporter->removeExportedObjects(&options);
    EXPECT_EQ(objects(QelDbSpace::desc()).length(), 0) << "both spaces of the room are erased";
}

TEST_F(ExportTest, NumberTextsGiveTheAreasNumberAndTheTrailingDigitRun) {
    const struct {
        const wchar_t* text;
        int number;
    } cases[] = {{L"A1.05a", 5}, {L"EG-12", 12}, {L"Hall", 0}, {L"12b3", 3}, {L"", 0}, {L"R99999999999", 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(jnexport::numberOf(c.text), c.number) << kv::toUtf8(c.text);
    EXPECT_EQ(jnexport::hex(KvDbHandle(0x1A2B3C4D5E6FULL)), L"1a2b3c4d5e6f");
    EXPECT_EQ(jnexport::hex(KvDbHandle(0xFFULL)), L"ff");

    const KvDbObjectId r = room(0, 0, 4, 4, L"A1.05a");
    JnDbExportOptions options = houseOptions();
    ASSERT_EQ(exporter->exportAreas(&options), 0);
    const KvDbObjectId space = spaceOf(r);
    QelDbSpace* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, space, KvDb::kForRead), Korv::eOk);
    const KvDbObjectIdArray sets = qelproject::propertySetsOf(s);
    s->close();
    ASSERT_EQ(sets.length(), 1);
    QelDbPropertySet* set = nullptr;
    ASSERT_EQ(kvdbOpenObject(set, sets[0], KvDb::kForRead), Korv::eOk);
    _variant_t text, number;
    EXPECT_TRUE(set->storedValue(imp()->spaceAreasNumberProperty.c_str(), text));
    EXPECT_TRUE(set->storedValue(imp()->spaceNumberProperty.c_str(), number));
    const KvDbObjectId defId = set->propertySetDef();
    set->close();
    EXPECT_EQ(std::wstring(text.bstrVal), L"A1.05a");
    EXPECT_EQ(number.lVal, 5);
    QelDbPropertySetDef* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, defId, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(def->numPropertyDefs(), 3);
    EXPECT_EQ(def->propertyDefAt(0)->name, imp()->spaceAutoProperty);
    EXPECT_TRUE(def->propertyDefAt(0)->automatic);
    EXPECT_EQ(def->propertyDefAt(0)->autoSourceId, 539);
    EXPECT_EQ(def->propertyDefAt(0)->autoQueryClass, L"QelQueryQelDbSpace");
    EXPECT_EQ(def->propertyDefAt(1)->dataType, QelPropertyDataType::kInteger);
    EXPECT_EQ(static_cast<long>(def->propertyDefAt(1)->defaultValue), 101);
    EXPECT_EQ(def->propertyDefAt(2)->dataType, QelPropertyDataType::kText);
    EXPECT_EQ(std::wstring(def->propertyDefAt(2)->defaultValue.bstrVal), L"01");
    EXPECT_EQ(def->propertyDefAt(2)->displayOrder, 2);
    EXPECT_TRUE(def->appliesToObjects());
    EXPECT_TRUE(def->appliesToClassName(L"QelDbSpace"));
    def->close();
}

TEST_F(ExportTest, ADefinitionWithOnlyTheNumberGainsTheOtherTwoBehindIt) {
    KvDbObjectId defId;
    ASSERT_EQ(QelDbPropertySetDef::create(db.get(), imp()->spaceSetName.c_str(), defId), Korv::eOk);
    QelDbPropertySetDef* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, defId, KvDb::kForWrite), Korv::eOk);
    QelPropertyDef only;
    only.name = imp()->spaceNumberProperty;
    only.dataType = QelPropertyDataType::kInteger;
    ASSERT_EQ(def->addPropertyDef(only), Korv::eOk);
    def->close();
    room(0, 0, 4, 4, L"EG-12");
    JnDbExportOptions options = houseOptions();
    ASSERT_EQ(exporter->exportAreas(&options), 0);
    ASSERT_EQ(kvdbOpenObject(def, defId, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(def->numPropertyDefs(), 3);
    EXPECT_EQ(def->propertyDefAt(0)->name, imp()->spaceNumberProperty);
    EXPECT_EQ(def->propertyDefAt(1)->name, imp()->spaceAutoProperty);
    EXPECT_EQ(def->propertyDefAt(2)->name, imp()->spaceAreasNumberProperty);
    def->close();
}

TEST_F(ExportTest, ConfigurationNamesComeFromTheFileUntilAMissingProperty) {
    testkit::TempDir dir;
    std::ofstream(dir.native("QelSpaceExConfig.xml"))
        << "<Configuration><Item UID=\"101\"><Property UID=\"1011\" Value=\"Raeume\"/>"
           "<Property UID=\"1012\" Value=\"Nr\"/></Item>"
           "<Item UID=\"102\"><Property UID=\"1021\" Value=\"Zonen\"/><Property UID=\"1022\" Value=\"ZNr\"/>"
           "<Property UID=\"1023\" Value=\"x\"/><Property UID=\"1024\" Value=\"y\"/></Item></Configuration>";
    ASSERT_EQ(db->saveAs(dir.file("cfg.dwg").c_str()), Korv::eOk); // the file lies beside the drawing
    JnDbExportManagerImp fromFile;
    EXPECT_EQ(fromFile.spaceSetName, L"Raeume");
    EXPECT_EQ(fromFile.spaceNumberProperty, L"Nr");
    EXPECT_EQ(fromFile.zoneSetName, qnttest::moduleText(5380)) << "item 101 lacks 1013: the reading stops";
    EXPECT_EQ(fromFile.zoneNumberProperty, qnttest::moduleText(5384));
    EXPECT_EQ(fromFile.spaceAutoProperty, qnttest::moduleText(5382));

    // A damaged file, or one whose names refer to an entity it does not declare
    // (they would come out empty): the names keep their defaults and the
    // command line names the file.
    const char* damaged[] = {
        "<Configuration><Item UID=\"101\">",
        "<!DOCTYPE Configuration SYSTEM \"config.dtd\"><Configuration><Item UID=\"101\">"
        "<Property UID=\"1011\" Value=\"&name;\"/></Item></Configuration>",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        std::ofstream(dir.native("QelSpaceExConfig.xml"), std::ios::trunc) << text;
        kv::Transcript::instance().clear();
        JnDbExportManagerImp malformed;
        EXPECT_EQ(malformed.readSpaceExConfig(), Korv::eInvalidFormat);
        EXPECT_EQ(malformed.spaceSetName, qnttest::moduleText(5379));
        const std::wstring said = kv::Transcript::instance().text();
        EXPECT_NE(
            said.find(qnttest::moduleText(5398) + L" " + kv::WinPath::toWindows(dir.native("QelSpaceExConfig.xml"))),
            std::wstring::npos)
            << kv::toUtf8(said);
    }
}

TEST_F(ExportTest, BadRoomsAreSkippedAndAnOutlineWithoutRingGivesAnEmptySpace) {
    const KvDbObjectId good = room(0, 0, 4, 4, L"1");
    auto* empty = new ZevaDbAreaRoom;
    empty->setRoomNumber(L"2");
    const KvDbObjectId emptyId = add(empty);
    JnDbExportOptions options = houseOptions();
    ASSERT_EQ(exporter->exportAreas(&options), 0);
    EXPECT_FALSE(spaceOf(good).isNull());
    const KvDbObjectId hollow = spaceOf(emptyId);
    ASSERT_FALSE(hollow.isNull()) << "the space is made and marked";
    EXPECT_NEAR(area6(hollow), 0.0, 1e-12);
    // Conversions of objects that do not open are logged and end with their status.
    EXPECT_EQ(imp()->exportAreaRoom(db->modelSpaceId()), Korv::eWrongClass);
    EXPECT_EQ(imp()->exportRoomGroup(KvDbObjectId()), Korv::eNullId);
}

TEST_F(ExportTest, IslandsWithAHoleBecomeSpacesOfTheirOwnWithoutLosingArea) {
    auto* r = new ZevaDbAreaRoom;
    QelGeProfile outline = qnttest::profileOf({*std::unique_ptr<QelGeRing>(qnttest::rectRing(0, 0, 10, 10)),
                                               *std::unique_ptr<QelGeRing>(qnttest::rectRing(20, 0, 24, 4)),
                                               *std::unique_ptr<QelGeRing>(qnttest::rectRing(21, 1, 22, 2, false))});
    r->setProfile(outline);
    r->setRoomNumber(L"1");
    const KvDbObjectId roomId = add(r);
    JnDbExportOptions options = houseOptions();
    ASSERT_EQ(exporter->exportAreas(&options), 0);
    const KvArray<KvDbObjectId> spaces = objects(QelDbSpace::desc());
    ASSERT_EQ(spaces.length(), 2);
    double total = 0;
    for (int i = 0; i < spaces.length(); ++i) {
        total += area6(spaces[i]);
        KvDbObjectId source;
        EXPECT_TRUE(imp()->readExportSource(spaces[i], source));
        EXPECT_EQ(source, roomId);
    }
    EXPECT_NEAR(total, 100.0 + 16.0 - 1.0, 1e-9);
    // The next export rebuilds the split from the one space it keeps.
    ASSERT_EQ(exporter->exportAreas(&options), 0);
    EXPECT_EQ(objects(QelDbSpace::desc()).length(), 2);
}

TEST_F(ExportTest, VisibilityModesSwitchOnlySourcesAndMarkedObjects) {
    const KvDbObjectId r = room(0, 0, 4, 4, L"1");
    const KvDbObjectId plain = add(new KvDbLine(KvGePoint3d(0, 10, 0), KvGePoint3d(5, 10, 0)));
    JnDbExportOptions options = houseOptions();
    ASSERT_EQ(exporter->exportAreas(&options), 0);
    const KvDbObjectId space = spaceOf(r);
    auto visibility = [](KvDbObjectId id) {
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        const int v = e ? e->visibility() : -1;
        if (e) e->close();
        return v;
    };
    const struct { int mode, source, target; } cases[] = {{0, 1, 0}, {1, 0, 1}, {2, 0, 0}};
    for (const auto& c : cases) {
        exporter->setSourceObjectsVisibility(&c.mode);
        EXPECT_EQ(visibility(r), c.source) << c.mode;
        EXPECT_EQ(visibility(space), c.target) << c.mode;
        EXPECT_EQ(visibility(plain), 0) << c.mode;
    }
}

TEST_F(ExportTest, LockedLayersAreUnlockedRememberedAndLockedAgain) {
    const uint8_t off = 0, on = 1;
    const KvDbObjectId a = addLayer(db.get(), L"A", false, true, true);
    const KvDbObjectId b = addLayer(db.get(), L"B", false, true, true);
    auto locked = [](KvDbObjectId id) {
        KvDbLayerTableRecord* layer = nullptr;
        EXPECT_EQ(kvdbOpenObject(layer, id, KvDb::kForRead), Korv::eOk);
        const bool l = layer && layer->isLocked();
        if (layer) layer->close();
        return l;
    };
    exporter->unlockLayers(&off); // nothing remembered: nothing happens
    EXPECT_TRUE(locked(a) && locked(b));
    exporter->unlockLayers(&on);
    EXPECT_FALSE(locked(a) || locked(b));
    exporter->unlockLayers(&off);
    EXPECT_TRUE(locked(a) && locked(b));
    KvDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(kvdbOpenObject(layer, a, KvDb::kForWrite), Korv::eOk);
    layer->setIsLocked(false);
    layer->close();
    exporter->unlockLayers(&off); // the list was emptied
    EXPECT_FALSE(locked(a));
}

TEST_F(ExportTest, ALockedRoomLayerLeavesTheSpaceLayerLockedAfterTheDialog) {
    // A layer standard with the keys of rooms and spaces; the room layer is locked.
    const KvDbObjectId roomLayer = addLayer(db.get(), L"A-Raum", false, true, true);
    {
        QelDict dict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), db.get());
        auto* style = new QelDbLayerKeyStyle;
        for (const auto& [key, layer] : {std::pair<const wchar_t*, const wchar_t*>{L"ROOM", L"A-Raum"},
                                         std::pair<const wchar_t*, const wchar_t*>{L"SPACE", L"A-Space"}}) {
            QelLayerKey k;
            ASSERT_EQ(k.setName(key), Korv::eOk);
            ASSERT_EQ(k.setLayerName(layer), Korv::eOk);
            ASSERT_EQ(style->addKey(k), Korv::eOk);
        }
        KvDbObjectId styleId;
        ASSERT_EQ(dict.addNewRecord(L"Keys", style, styleId), Korv::eOk);
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(setup->setLayerKeyStyleName(L"Keys"), Korv::eOk);
        setup->close();
    }
    room(0, 0, 4, 4, L"1");
    const uint8_t on = 1, off = 0;
    exporter->unlockLayers(&on);
    JnDbExportOptions options = houseOptions();
    ASSERT_EQ(exporter->exportAreas(&options), 0);
    exporter->unlockLayers(&off);
    KvDbLayerTable* table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, KvDb::kForRead), Korv::eOk);
    KvDbObjectId spaceLayer;
    ASSERT_EQ(table->getAt(L"A-Space", spaceLayer), Korv::eOk);
    table->close();
    for (const KvDbObjectId& id : {roomLayer, spaceLayer}) {
        KvDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(kvdbOpenObject(layer, id, KvDb::kForRead), Korv::eOk);
        EXPECT_TRUE(layer->isLocked());
        layer->close();
    }
    QelDbSpace* space = nullptr;
    ASSERT_EQ(kvdbOpenObject(space, objects(QelDbSpace::desc())[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(space->layerId(), spaceLayer);
    space->close();
}

TEST_F(ExportTest, AGroupRoomInAnAttachedDrawingWithoutSpaceIsListedInTheZoneMarker) {
    // rooms.dwg holds one room; the host drawing attaches it and groups that room.
    const KvDbHandle attachedRoom = room(0, 0, 4, 3, L"X1").handle();
    ASSERT_EQ(db->saveAs(file("rooms.dwg").c_str()), Korv::eOk);
    db.reset(new KvDbDatabase());
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    setUpPlanDrawing();
    KvDbObjectId block, insert;
    KvGeMatrix3d placement;
    attachTurnedRooms(block, placement, insert);
    const KvDbObjectId foreign = qnttest::attachedObject(attachedRoom);
    ASSERT_FALSE(foreign.isNull());
    auto* g = new ZevaDbRoomGroup;
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    JnDbAreaRoomGroupData::SubRoom m;
    m.roomId = foreign;
    m.handle = attachedRoom;
    m.xrefHandle = insert.handle();
    members.Add(m);
    g->setSubRooms(members);
    add(g);
    JnDbExportOptions options = houseOptions();
    ASSERT_EQ(exporter->exportAreas(&options), 0);
    EXPECT_EQ(options.areaMismatch, 1) << "the zone holds nothing of its one member";
    const KvArray<KvDbObjectId> zones = objects(QelDbZone::desc());
    ASSERT_EQ(zones.length(), 1);
    KvDbObject* zone = nullptr;
    ASSERT_EQ(kvdbOpenObject(zone, zones[0], KvDb::kForRead), Korv::eOk);
    std::vector<jnexport::XrefKey> sources;
    EXPECT_TRUE(imp()->readExportXrefSources(zone, sources));
    zone->close();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].id, foreign);
    ASSERT_EQ(sources[0].path.size(), 1u);
    EXPECT_EQ(sources[0].path[0], insert);
    JnDbExportState state;
    exporter->prepareExport(&state);
    EXPECT_EQ(state.xrefZoneSources, 1);
    EXPECT_EQ(state.xrefAreaObjects, 1);
}

TEST_F(ExportTest, AnIslandWhoseSpaceCannotBeAddedStaysInTheGivenSpace) {
    const KvDbObjectId roomId = room(0, 0, 4, 4, L"1");
    auto* space = new QelDbSpace;
    QelGeProfile boundary = qnttest::profileOf({*std::unique_ptr<QelGeRing>(qnttest::rectRing(0, 0, 10, 10)),
                                                *std::unique_ptr<QelGeRing>(qnttest::rectRing(20, 0, 24, 4)),
                                                *std::unique_ptr<QelGeRing>(qnttest::rectRing(21, 1, 22, 2, false))});
    ASSERT_EQ(space->setBaseBoundary(boundary), Korv::eOk);
    const KvDbObjectId spaceId = add(space);
    // The block that owns the space is busy: the island's new space cannot be added.
    KvDbBlockTableRecord* busy = nullptr;
    ASSERT_EQ(kvdbOpenObject(busy, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvArray<KvDbObjectId> extra;
    imp()->splitSpace(roomId, spaceId, extra);
    busy->close();
    EXPECT_TRUE(extra.isEmpty());
    EXPECT_NEAR(area6(spaceId), 100.0 + 16.0 - 1.0, 1e-9) << "no part of the room is lost";
    EXPECT_EQ(objects(QelDbSpace::desc()).length(), 1);
}

TEST_F(ExportTest, EraseDeletesTheExportedSourcesAndKeepsTheSpaces) {
    houseFixture();
    const KvDbObjectId untouched = add(new KvDbLine(KvGePoint3d(0, 10, 0), KvGePoint3d(5, 10, 0)));
    JnDbExportOptions options = houseOptions();
    options.erase = 1;
    QzProgressMeter meter;
    exporter->setProgressMeter(&meter);
    ASSERT_EQ(exporter->exportAreas(&options), 0);
    exporter->setProgressMeter(nullptr);
    EXPECT_EQ(meter.upper(), 5) << "one more for the deletion";
    EXPECT_EQ(meter.position(), 6);
    JnDbExportState state;
    exporter->prepareExport(&state);
    EXPECT_EQ(state.areaRooms + state.roomGroups + state.virtualBoundaries, 0);
    EXPECT_EQ(state.spaces, 3);
    EXPECT_EQ(state.zones, 1);
    EXPECT_EQ(state.lines, 1);
    KvDbObject* line = nullptr;
    ASSERT_EQ(kvdbOpenObject(line, untouched, KvDb::kForRead), Korv::eOk);
    line->close();
}

} // namespace

// The settings object: standard values, rounding, filing, versions, proxies and bad input.
#include <cmath>

#include "QntTestUtil.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"

using Vars = ZevaDbVarsAreasQuantities;

namespace {

using SettingsTest = QntTest;

// A settings object under the module's key as a newer release, or a damaged
// file, would have it: filed by a stand-in class registered under the name
// "ZevaDbVarsAreasQuantities" while the module's own class is away.
class StandInVars : public QelDbVars {
public:
    static KvRxClass* standIn;
    static short framework, version;
    static int truncateAfter; // items of the own data written; -1 all
    KvRxClass* isA() const override { return standIn; }
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (Korv::ErrorStatus es = QelDbVars::dwgOutFields(f); es != Korv::eOk) return es;
        f->writeInt16(framework);
        f->writeInt16(version);
        if (truncateAfter == 0) return f->filerStatus();
        QzArray<QzVarsVersionData> history;
        history.Add(QzVarsVersionData::current());
        ZevaDbApp::dwgOutFieldsVars(f, history, QzVarsMigrationData());
        f->writeString(L"07");
        f->writeString(L"03");
        if (truncateAfter == 1) return f->filerStatus();
        f->writeUInt32(5);
        f->writeUInt32(6);
        for (int i = 0; i < 3; ++i) f->writeDouble(3);
        f->writeBoolean(1);
        f->writeUInt8(1);
        f->writeDouble(0.5);
        f->writeUInt16(1);
        f->writeUInt16(0);
        for (int i = 0; i < 5; ++i) {
            f->writeBool(true);
            f->writeDouble(1.0);
        }
        f->writeDouble(1.0);
        for (int i = 0; i < 10; ++i) f->writeBool(false);
        f->writeUInt16(60000); // a count far above the data
        return f->filerStatus();
    }
};
KvRxClass* StandInVars::standIn = nullptr;
short StandInVars::framework = 80;
short StandInVars::version = 102;
int StandInVars::truncateAfter = -1;

// Files a stand-in settings object into a new drawing and reads it back with
// the module's class in place.
Korv::ErrorStatus writeStandInAndRead(QntTest& t, const std::string& name, KvDbObject*& read) {
    read = nullptr;
    KvRxClass* own = Vars::desc();
    const std::wstring path = t.file(name);
    {
        Vars::rxUninit();
        StandInVars::standIn = newKvRxClass(
            L"ZevaDbVarsAreasQuantities", L"QelDbVars", 33, 0, 895,
            [] { return static_cast<KvRxObject*>(new StandInVars); }, nullptr, nullptr);
        KvDbDatabase side;
        kvdbHostApplicationServices()->setWorkingDatabase(&side);
        KvDbObject* vars = nullptr;
        EXPECT_EQ(ZevaDbApp::getVarsObject(Vars::key(), &side, vars, StandInVars::standIn, KvDb::kForRead), Korv::eOk);
        if (vars) vars->close();
        kvdbHostApplicationServices()->setWorkingDatabase(t.db.get());
        EXPECT_EQ(side.saveAs(path.c_str()), Korv::eOk);
    }
    deleteKvRxClass(StandInVars::standIn);
    (void)own;
    Vars::rxInit();
    kvrxBuildClassHierarchy();
    std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
    Korv::ErrorStatus es = back->readDwgFile(path.c_str(), _SH_DENYNO);
    if (es != Korv::eOk) return es;
    kvdbHostApplicationServices()->setWorkingDatabase(back.get());
    t.db = std::move(back);
    KvDbDictionary* nod = nullptr;
    es = t.db->getNamedObjectsDictionary(nod, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbObject* sub = nullptr;
    es = nod->getAt(L"QEL_VARS", sub, KvDb::kForRead);
    nod->close();
    if (es != Korv::eOk) return es;
    es = KvDbDictionary::cast(sub)->getAt(Vars::key(), read, KvDb::kForRead);
    sub->close();
    return es;
}

} // namespace

TEST_F(SettingsTest, StandardValuesOfAMetricDrawingAndLinearUnitScaling) {
    Vars* vars = Vars::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_DOUBLE_EQ(vars->negligibleArea(), 100000);
    EXPECT_DOUBLE_EQ(vars->minWallArea(), 2500000);
    EXPECT_DOUBLE_EQ(vars->minWallWidth(), 175);
    EXPECT_DOUBLE_EQ(vars->minWallVolume(), 500000000);
    EXPECT_DOUBLE_EQ(vars->minFloorSlabArea(), 100000);
    EXPECT_DOUBLE_EQ(vars->minFloorSlabVolume(), 500000000);
    EXPECT_FALSE(vars->floorSlabVolume());
    EXPECT_DOUBLE_EQ(vars->areaPrecision(), 2.0);
    EXPECT_EQ(vars->collectionType(), Vars::kDin277_2016);
    vars->close();
    EXPECT_EQ(Vars::getCurrentDwgCollectionType(), Vars::kDin277_2016);

    ASSERT_NE(vars = Vars::get(KvDb::kForWrite), nullptr);
    ASSERT_EQ(vars->scaleBy(0.001), Korv::eOk); // millimetres to metres
    EXPECT_NEAR(vars->minWallArea(), 2.5, 1e-9);
    EXPECT_NEAR(vars->minWallVolume(), 0.5, 1e-9);
    EXPECT_NEAR(vars->minWallWidth(), 0.175, 1e-12);
    vars->close();
}

TEST_F(SettingsTest, MinimumSizesOfAFreshDrawingAreInItsOwnLinearUnit) {
    // 0.1 m² and 0.5 m³ for the floor and slab rule, 2.5 m² for walls, in whatever metric
    // unit the drawing is drawn; a millimetre drawing keeps the millimetre values.
    struct Case {
        int insunits;
        double perMillimetre;
    };
    for (const Case c : {Case{6, 0.001}, Case{14, 0.01}, Case{5, 0.1}, Case{4, 1.0}}) {
        SCOPED_TRACE(c.insunits);
        KvDbDatabase drawing;
        ASSERT_EQ(drawing.setInsunits(c.insunits), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(&drawing);
        Vars* vars = Vars::get(KvDb::kForRead, &drawing);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        ASSERT_NE(vars, nullptr);
        const double f = c.perMillimetre;
        EXPECT_NEAR(vars->minFloorSlabArea(), 100000 * f * f, 1e-9 * 100000 * f * f);
        EXPECT_NEAR(vars->minFloorSlabVolume(), 500000000 * f * f * f, 1e-9 * 500000000 * f * f * f);
        EXPECT_NEAR(vars->minWallArea(), 2500000 * f * f, 1e-9 * 2500000 * f * f);
        EXPECT_NEAR(vars->minWallWidth(), 175 * f, 1e-9 * 175 * f);
        EXPECT_NEAR(vars->negligibleArea(), 100000 * f * f, 1e-9 * 100000 * f * f);
        vars->close();
    }
}

TEST_F(SettingsTest, StoredMinimumSizesAreTakenAsTheyAreInAMetricDrawingAndConvertedInAnImperialOne) {
    {
        QzRegistry_ area(L"Area_Module", KvDb::kForWrite, L"AREA_MODULE", false);
        ASSERT_TRUE(area.setDouble(L"NegligibleArea", 200000));
    }
    Vars* vars = Vars::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_DOUBLE_EQ(vars->negligibleArea(), 200000) << "not squared against the reference";
    vars->close();

    KvDbDatabase imperial;
    ASSERT_EQ(imperial.setMeasurement(KvDb::kEnglish), Korv::eOk);
    kvdbHostApplicationServices()->setWorkingDatabase(&imperial);
    vars = Vars::get(KvDb::kForRead, &imperial);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    ASSERT_NE(vars, nullptr);
    // The store keeps imperial values apart: nothing stored there, the start value converted.
    EXPECT_NEAR(vars->negligibleArea(), 100000 / (25.4 * 25.4), 1e-6);
    EXPECT_NEAR(vars->minWallVolume(), 500000000 / (25.4 * 25.4 * 25.4), 1e-6);
    EXPECT_NEAR(vars->minWallWidth(), 175 / 25.4, 1e-9);
    vars->close();
}

TEST_F(SettingsTest, StepRoundingOfAreas) {
    struct Case {
        double value;
        int type;
        double expected;
    };
    for (const Case& c : {Case{12.37, 1, 12.25}, Case{12.37, 2, 12.5}, Case{12.37, 3, 12.25}, Case{12.38, 3, 12.5},
                          Case{12.5, 2, 12.5}, Case{12.375, 3, 12.5}, Case{12.3749, 0, 12.37}})
        EXPECT_DOUBLE_EQ(Vars::roundArea(c.value, c.type, 0.25, 2.0), c.expected) << c.value << " type " << c.type;
}

TEST_F(SettingsTest, FullRoundTripThroughSaveAndReopenWithOneHistoryEntryPerBuild) {
    Vars* vars = Vars::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setRoomNumber(L"A-01");
    vars->setAreaPrecision(3);
    vars->setUseAreaRounding(true);
    vars->setAreaRoundingType(Vars::kRoundUp);
    vars->setCollectionType(Vars::kDin277_2005);
    vars->setMinWallWidth(240);
    vars->setExportStatus(2);
    Vars::localAreaEval room;
    room.objectId = db->modelSpaceId();
    room.handle = db->modelSpaceId().handle();
    room.refPath.Add(KvDbHandle(0x2A));
    QzArray<Vars::localAreaEval> rooms;
    rooms.Add(room);
    vars->setRoomsForAreaEval(rooms);
    Vars::areaEval row;
    row.xrefName = L"PART";
    row.selected = true;
    row.number = L"1.01";
    row.level = L"EG";
    QzArray<Vars::areaEval> keyed;
    keyed.Add(row);
    vars->setExtGroupsForAreaEval(keyed);
    Vars::xrefQntId x;
    x.objectHandle = KvDbHandle(0x99);
    x.xrefHandle = KvDbHandle(0x77);
    Vars::qntId q;
    q.kind = 1;
    q.ids.Add(4);
    q.ids.Add(5);
    q.flags.Add(true);
    q.flags.Add(false);
    x.ids.Add(q);
    QzArray<Vars::xrefQntId> xrefs;
    xrefs.Add(x);
    vars->setXRefQntIds(xrefs);
    vars->close();

    ASSERT_EQ(app()->saveDwg(), KvRx::kRetOK);
    ASSERT_EQ(app()->saveDwg(), KvRx::kRetOK);
    saveAndReopen();
    ASSERT_NE(vars = Vars::get(KvDb::kForRead), nullptr);
    EXPECT_EQ(std::wstring(vars->roomNumber().GetString()), L"A-01");
    EXPECT_DOUBLE_EQ(vars->areaPrecision(), 3);
    EXPECT_TRUE(vars->useAreaRounding());
    EXPECT_EQ(vars->areaRoundingType(), Vars::kRoundUp);
    EXPECT_EQ(vars->collectionType(), Vars::kDin277_2005);
    EXPECT_DOUBLE_EQ(vars->minWallWidth(), 240);
    EXPECT_EQ(vars->exportStatus(), 2);
    ASSERT_EQ(vars->roomsForAreaEval().GetSize(), 1);
    EXPECT_EQ(vars->roomsForAreaEval()[0].handle, room.handle);
    EXPECT_EQ(vars->roomsForAreaEval()[0].refPath.GetSize(), 1);
    ASSERT_EQ(vars->extGroupsForAreaEval().GetSize(), 1);
    EXPECT_TRUE(vars->extGroupsForAreaEval()[0] == row);
    ASSERT_EQ(vars->getXRefQntIds().GetSize(), 1);
    EXPECT_TRUE(vars->getXRefQntIds()[0] == x);
    QzArray<QzVarsVersionData> history;
    vars->getVersionHistory(history);
    EXPECT_EQ(history.GetSize(), 1) << "two saves by one build add one entry";
    EXPECT_EQ(vars->getVersion(), 102);
    vars->close();
    EXPECT_FALSE(Vars::getIsAProxy());
}

TEST_F(SettingsTest, ANewerVersionIsKeptAsAProxyThroughASave) {
    for (auto [framework, version] : {std::pair<short, short>{80, 103}, std::pair<short, short>{81, 102}}) {
        StandInVars::framework = framework;
        StandInVars::version = version;
        StandInVars::truncateAfter = -1;
        KvDbObject* read = nullptr;
        ASSERT_EQ(writeStandInAndRead(*this, "future.dwg", read), Korv::eOk);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(Vars::cast(read), nullptr) << "a proxy, not a settings object";
        read->close();
        EXPECT_EQ(Vars::get(KvDb::kForRead), nullptr);
        EXPECT_TRUE(Vars::getIsAProxy());
        EXPECT_EQ(app()->initDwg(), KvRx::kRetOK);
        saveAndReopen("future-again.dwg");
        EXPECT_TRUE(Vars::getIsAProxy()) << "still the newer release's data after a save";
    }
    StandInVars::framework = 80;
    StandInVars::version = 102;
}

TEST_F(SettingsTest, DamagedRecordsGiveAStatusAndLeaveNothingHalfRead) {
    for (int truncate : {0, 1, -1}) {
        StandInVars::truncateAfter = truncate;
        KvDbObject* read = nullptr;
        EXPECT_EQ(writeStandInAndRead(*this, "damaged.dwg", read), Korv::eOk) << truncate;
        if (read != nullptr) {
            EXPECT_EQ(Vars::cast(read), nullptr) << "kept as a proxy: " << truncate;
            read->close();
        }
    }
    StandInVars::truncateAfter = -1;
}

TEST_F(SettingsTest, ListsOver65535ElementsFailTheWriteInsteadOfWrapping) {
    Vars* vars = Vars::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    QzArray<Vars::areaEval> many;
    many.SetSize(65536);
    vars->setExtRoomsForAreaEval(many);
    vars->close();
    EXPECT_NE(db->saveAs(file("too-many.dwg").c_str()), Korv::eOk);
    ASSERT_NE(vars = Vars::get(KvDb::kForWrite), nullptr);
    many.SetSize(65535);
    vars->setExtRoomsForAreaEval(many);
    vars->close();
    EXPECT_EQ(db->saveAs(file("just-enough.dwg").c_str()), Korv::eOk);
}

TEST_F(SettingsTest, GetVersionReportsTheMigratedVersion) {
    Vars* vars = Vars::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    QzArray<QzVarsVersionData> history;
    QzVarsVersionData old, migrated;
    old.symbolicVersion = L"2009";
    migrated.symbolicVersion = L"2010";
    migrated.comment = L"MIGRATED";
    history.Add(old);
    history.Add(migrated);
    QzVarsMigrationData data;
    data.migrated = true;
    data.persistentVersion = 95;
    vars->setMigrationData(data, history);
    EXPECT_EQ(vars->getVersion(), 95);
    data.migrated = false;
    vars->setMigrationData(data, history);
    EXPECT_EQ(vars->getVersion(), 102);
    vars->close();
}

TEST_F(SettingsTest, TheMigrationRemembersItsDrawingUntilTheDrawingCloses) {
    Vars::migrateVars(nullptr);
    Vars::migrateVars(db.get());
    EXPECT_EQ(Vars::lastMigratedSerial(), db->serialNumber());
    Vars::migrateVars(db.get());
    EXPECT_EQ(Vars::lastMigratedSerial(), db->serialNumber());
    ASSERT_EQ(app()->exitDwg(), KvRx::kRetOK);
    EXPECT_EQ(Vars::lastMigratedSerial(), 0u) << "a new drawing at the same address is migrated again";
}

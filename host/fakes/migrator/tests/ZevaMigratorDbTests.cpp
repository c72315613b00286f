// The stand-in migrator as the settings code meets it: loaded by name, called by export name.
#include <cstdlib>
#include <fstream>

#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvrx/KvRxObject.h"
#include "kvwin/modules.h"
#include "mfcx/collections.h"
#include "testkit/HostFixture.h"

namespace {

typedef bool (*NeedFn)(KvDbDatabase*);
typedef bool (*HistoryFn)(KvDbDatabase*, CStringArray&, CStringArray&, CStringArray&, CStringArray&, CStringArray&,
                          CStringArray&, short*, bool*, bool*);

template <class T>
T proc(const char* name) {
    HMODULE h = GetModuleHandleW(L"ZevaMigratorDb.mox");
    return h ? reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(h, name))) : nullptr;
}

} // namespace

class ZevaMigratorDbTest : public testkit::HostFixture {
protected:
    void script(const std::string& json) {
        std::string path = tempDir() + "/migrator.json";
        std::ofstream(path) << json;
        setenv("KORVEX_FAKE_MIGRATOR", path.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("KORVEX_FAKE_MIGRATOR");
        testkit::HostFixture::TearDown();
    }
};

TEST_F(ZevaMigratorDbTest, NoMigrationUnlessScripted) {
    ASSERT_TRUE(loadModule(L"ZevaMigratorDb"));
    EXPECT_NE(kvrxFindKvRxClass(L"ZevaDbVars"), nullptr);
    EXPECT_NE(kvrxFindKvRxClass(L"ZevaDbMessageManager"), nullptr);
    for (const char* name : {"needVarsMigrationToAreasQuantities", "needVarsMigrationToRoof",
                             "needVarsMigrationToPriorities", "needVarsMigrationToGaebExport",
                             "needVarsMigrationToWindow", "needVarsMigrationToPlanes", "needVarsMigrationToShadow"}) {
        NeedFn need = proc<NeedFn>(name);
        ASSERT_NE(need, nullptr) << name;
        EXPECT_FALSE(need(nullptr)) << name;
    }
    for (const char* name : {"getVarsDataRoof", "setVarsDataRoof", "getVarsVersionHistory"})
        EXPECT_NE(proc<NeedFn>(name), nullptr) << name;

    script(R"({"needMigration": {"Roof": true}, "data": {"Roof": true},
               "history": [["2010","21","0","55","00","MIGRATED"], ["2020","22","0","101","00","VTRN"]],
               "persistentVersion": 3, "fromOptra": true})");
    EXPECT_TRUE(proc<NeedFn>("needVarsMigrationToRoof")(nullptr));
    EXPECT_FALSE(proc<NeedFn>("needVarsMigrationToWindow")(nullptr));
    typedef bool (*GetRoofFn)(KvDbDatabase*, KvDbObjectId*, int*);
    KvDbObjectId block;
    int show = 1;
    EXPECT_TRUE(proc<GetRoofFn>("getVarsDataRoof")(nullptr, &block, &show));
    EXPECT_TRUE(block.isNull()) << "no roof values scripted";
    EXPECT_EQ(show, 1) << "the switch stays without a scripted value";
    CStringArray l[6];
    short version = 0;
    bool optra = false, sendral = true;
    ASSERT_TRUE(proc<HistoryFn>("getVarsVersionHistory")(nullptr, l[0], l[1], l[2], l[3], l[4], l[5], &version, &optra,
                                                         &sendral));
    for (auto& list : l) EXPECT_EQ(list.GetSize(), 2);
    EXPECT_STREQ(l[5][0].GetString(), L"MIGRATED");
    EXPECT_STREQ(l[3][1].GetString(), L"101");
    EXPECT_EQ(version, 3);
    EXPECT_TRUE(optra);
    EXPECT_FALSE(sendral);

    ASSERT_TRUE(unloadModule(L"ZevaMigratorDb"));
    EXPECT_EQ(kvrxFindKvRxClass(L"ZevaDbVars"), nullptr);
}

TEST_F(ZevaMigratorDbTest, RaggedHistoryColumnsAndBrokenScripts) {
    ASSERT_TRUE(loadModule(L"ZevaMigratorDb"));
    script(R"({"historyColumns": [["a","b"],["a","b"],["a","b"],["a","b"],["a","b"],["a"]]})");
    CStringArray l[6];
    short version = 9;
    bool optra = true, sendral = true;
    ASSERT_TRUE(proc<HistoryFn>("getVarsVersionHistory")(nullptr, l[0], l[1], l[2], l[3], l[4], l[5], &version, &optra,
                                                         &sendral));
    EXPECT_EQ(l[0].GetSize(), 2);
    EXPECT_EQ(l[5].GetSize(), 1);
    EXPECT_EQ(version, 0);
    script("{ not json");
    EXPECT_FALSE(proc<NeedFn>("needVarsMigrationToAreasQuantities")(nullptr)) << "a broken script means no migration";
}

TEST_F(ZevaMigratorDbTest, TheRoofTrioHandsOverTheRoofSettings) {
    ASSERT_TRUE(loadModule(L"ZevaMigratorDb"));
    typedef bool (*GetRoofFn)(KvDbDatabase*, KvDbObjectId*, int*);
    typedef bool (*SetRoofFn)(KvDbDatabase*, const KvDbObjectId*, const int*);
    typedef bool (*LastRoofFn)(uint64_t*, int*);
    GetRoofFn get = proc<GetRoofFn>("getVarsDataRoof");
    SetRoofFn set = proc<SetRoofFn>("setVarsDataRoof");
    LastRoofFn last = proc<LastRoofFn>("kvFakeMigratorLastRoof");
    ASSERT_TRUE(get && set && last);
    KvDbDatabase db;
    const KvDbObjectId block = db.modelSpaceId();
    wchar_t hex[17];
    ASSERT_TRUE(block.handle().getIntoAsciiBuffer(hex));
    const std::string handle(kv::toUtf8(hex));
    struct Case {
        std::string json;
        bool answer;
        bool blockSet;
        int show;
    } cases[] = {
        {R"({"data": {"Roof": false}, "roof": {"roofWindowBlock": ")" + handle + R"(", "showDormerRectangle": 0}})",
         false, false, 1},
        {R"({"data": {"Roof": true}, "roof": {"roofWindowBlock": ")" + handle + R"(", "showDormerRectangle": 0}})",
         true, true, 0},
        {R"({"data": {"Roof": true}, "roof": {"showDormerRectangle": false}})", true, false, 0},
        {R"({"data": {"Roof": true}, "roof": {"roofWindowBlock": "FFFFFF"}})", true, false, 1}, // not in the drawing
        {R"({"data": {"Roof": true}, "roof": {"showDormerRectangle": "no"}})", true, false, 1}, // not a switch
        {R"({"data": {"Roof": true}})", true, false, 1},
    };
    for (const Case& c : cases) {
        script(c.json);
        KvDbObjectId id;
        int show = 1;
        EXPECT_EQ(get(&db, &id, &show), c.answer) << c.json;
        EXPECT_EQ(id == block, c.blockSet) << c.json;
        EXPECT_EQ(show, c.show) << c.json;
    }
    uint64_t kept = 0;
    int shown = 5;
    EXPECT_FALSE(last(&kept, &shown)) << "nothing handed over yet";
    const int off = 0;
    EXPECT_TRUE(set(&db, &block, &off));
    EXPECT_TRUE(last(&kept, &shown));
    EXPECT_EQ(kept, block.handle().value());
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(unloadModule(L"ZevaMigratorDb"));
}

TEST_F(ZevaMigratorDbTest, TheWindowTrioHandsOverTheProjectionNumber) {
    ASSERT_TRUE(loadModule(L"ZevaMigratorDb"));
    typedef bool (*GetWindowFn)(KvDbDatabase*, unsigned*);
    typedef bool (*SetWindowFn)(KvDbDatabase*, const unsigned*);
    typedef bool (*LastWindowFn)(unsigned*);
    GetWindowFn get = proc<GetWindowFn>("getVarsDataWindow");
    SetWindowFn set = proc<SetWindowFn>("setVarsDataWindow");
    LastWindowFn last = proc<LastWindowFn>("kvFakeMigratorLastWindow");
    ASSERT_TRUE(get && set && last);
    struct Case {
        const char* json;
        bool answer;
        unsigned number;
    } cases[] = {
        {R"({"data": {"Window": false}, "window": {"projectionNumber": 7}})", false, 1},
        {R"({"data": {"Window": true}, "window": {"projectionNumber": 7}})", true, 7},
        {R"({"data": {"Window": true}, "window": {"projectionNumber": "7"}})", true, 1}, // not a number
        {R"({"data": {"Window": true}, "window": {"projectionNumber": -3}})", true, 1},  // not unsigned
        {R"({"data": {"Window": true}})", true, 1},
    };
    for (const Case& c : cases) {
        script(c.json);
        unsigned number = 1;
        EXPECT_EQ(get(nullptr, &number), c.answer) << c.json;
        EXPECT_EQ(number, c.number) << c.json;
    }
    unsigned kept = 0;
    EXPECT_FALSE(last(&kept)) << "nothing handed over yet";
    const unsigned twelve = 12;
    EXPECT_TRUE(set(nullptr, &twelve));
    EXPECT_TRUE(last(&kept));
    EXPECT_EQ(kept, 12u);
    ASSERT_TRUE(unloadModule(L"ZevaMigratorDb"));
}

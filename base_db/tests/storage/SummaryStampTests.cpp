// The extended-data application name and the summary stamp of initDwg.
#include "../../src/storage/ZevaDbStorageDwg.h"
#include "StorageTestUtil.h"
#include "ZevaBaseDb/QzDbUtils.h"

static const std::wstring kStamp = L"Trelvo Erweiterungen 2020 (build 101 VTRN)";

static bool hasApp(KvDbDatabase* db) {
    KvDbRegAppTable* t = nullptr;
    EXPECT_EQ(db->getRegAppTable(t), Korv::eOk);
    bool has = t->has(L"ZintarelXData");
    t->close();
    return has;
}

TEST_F(StorageTest, StampBounds) {
    EXPECT_EQ(std::wstring(zeva::summaryStampLine()), kStamp);
    EXPECT_EQ(kStamp.size(), 42u);
    struct Case {
        const char* name;
        std::wstring comments;
        bool unset;
        std::wstring expected;
    } cases[] = {
        {"no comments at all", L"", true, kStamp},
        {"empty comments get the separator", L"", false, L"\r\n" + kStamp},
        {"467 characters still fit", std::wstring(467, L'x'), false, std::wstring(467, L'x') + L"\r\n" + kStamp},
        {"468 characters do not", std::wstring(468, L'x'), false, std::wstring(468, L'x')},
        {"stamp in the middle", L"a " + kStamp + L" b", false, L"a " + kStamp + L" b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        if (!c.unset) setComments(c.comments);
        db->setModified(false);
        zeva::storageInitDwg();
        EXPECT_EQ(comments(), c.expected);
        EXPECT_TRUE(hasApp(db.get()));
        zeva::storageInitDwg();
        EXPECT_EQ(comments(), c.expected) << "a second run adds nothing";
    }
}

TEST_F(StorageTest, FutureDrawingGetsNeitherStampNorApplication) {
    db->setOriginalFileVersion(static_cast<KvDb::DwgVersion>(KvDb::kDHL_Current + 1));
    zeva::storageInitDwg();
    EXPECT_EQ(comments(), L"<none>");
    EXPECT_FALSE(hasApp(db.get()));
}

TEST_F(StorageTest, StampSurvivesSaveAndReopenOnce) {
    zeva::storageInitDwg();
    saveAndReopen();
    zeva::storageInitDwg();
    EXPECT_FALSE(db->isModified()) << "opening and initialising again changes nothing";
    saveAndReopen();
    EXPECT_EQ(comments(), kStamp);
    EXPECT_TRUE(hasApp(db.get()));
}

TEST_F(StorageTest, RegisterQZAppAndUtilities) {
    EXPECT_EQ(QzDbUtils::registerQZApp(nullptr), Korv::eNoDrawing);
    EXPECT_EQ(QzDbUtils::registerQZApp(db.get()), Korv::eOk);
    EXPECT_EQ(QzDbUtils::registerQZApp(db.get()), Korv::eOk);
    KvDbRegAppTable* t = nullptr;
    EXPECT_EQ(db->getRegAppTable(t), Korv::eOk);
    EXPECT_EQ(t->numRecords(), 2) << "KORV and ZintarelXData, once";
    t->close();

    EXPECT_FALSE(QzDbUtils::checkId(KvDbObjectId()));
    EXPECT_TRUE(QzDbUtils::checkId(db->modelSpaceId()));
    EXPECT_EQ(QzDbUtils::getClass(db->modelSpaceId()), KvDbBlockTableRecord::desc());
    EXPECT_EQ(QzDbUtils::getClass(KvDbObjectId()), nullptr);

    struct Case {
        int insunits;
        double expected;
    } cases[] = {{6, 2.5}, {4, 2500}, {5, 250}, {14, 25}, {1, 2.5 / 0.0254}, {2, 2.5 / 0.3048}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insunits);
        EXPECT_EQ(db->setInsunits(c.insunits), Korv::eOk);
        double v = 2.5;
        QzDbUtils::transfFromMetersInDWGUnit(v);
        EXPECT_NEAR(v, c.expected, 1e-9);
    }
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    double v = 2.5;
    QzDbUtils::transfFromMetersInDWGUnit(v);
    EXPECT_EQ(v, 2.5) << "no working drawing";
}

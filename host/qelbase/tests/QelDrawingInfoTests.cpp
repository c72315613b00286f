// The framework version record, side drawings, project stories, the query
// registry and dictionaries with a standard entry.
#include <gtest/gtest.h>

#include <memory>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDbProject.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelDrawingInfo.h"
#include "qelbase/QelQuery.h"
#include "testkit/TempDir.h"

namespace {
class TestQuery : public QelQuery {
public:
    KV_DECLARE_MEMBERS(TestQuery);
};
KV_DEFINE_MEMBERS(TestQuery, QelQuery)

class TestStyle : public QelDbDictRecord {
public:
    KV_DECLARE_MEMBERS(TestStyle);
};
KV_DEFINE_MEMBERS_CREATABLE(TestStyle, QelDbDictRecord, 0, 0, 0, nullptr, nullptr)
} // namespace

TEST(QelFrameworkVersionTest, RoundTripThroughSaveAndMissingRecord) {
    qelbase::initFrameworkClasses();
    testkit::TempDir tmp("qelver");
    KvDbDatabase db;
    QelFrameworkVersion v;
    EXPECT_EQ(qel::getFrameworkVersion(&db, v), Korv::eKeyAbsent);
    EXPECT_EQ(qel::frameworkVersionOf(&db, 8), 8);
    EXPECT_EQ(qel::getFrameworkVersion(nullptr, v), Korv::eNoDrawing);
    v.values[0] = 5;
    v.values[1] = 1;
    v.values[2] = 2;
    v.values[3] = 3;
    v.text = L"framework 5";
    ASSERT_EQ(qel::setFrameworkVersion(&db, v), Korv::eOk);
    ASSERT_EQ(db.saveAs(tmp.file("v.dwg").c_str()), Korv::eOk);

    KvDbDatabase* side = nullptr;
    EXPECT_EQ(qel::readDrawing(L"", 0, 32, side), Korv::eBadInput);
    EXPECT_NE(qel::readDrawing(tmp.file("missing.dwg").c_str(), 0, 32, side), Korv::eOk);
    EXPECT_EQ(side, nullptr);
    ASSERT_EQ(qel::readDrawing(tmp.file("v.dwg").c_str(), 0, 32, side), Korv::eOk);
    std::unique_ptr<KvDbDatabase> owned(side);
    QelFrameworkVersion back;
    ASSERT_EQ(qel::getFrameworkVersion(side, back), Korv::eOk);
    EXPECT_EQ(back, v);
    EXPECT_EQ(qel::frameworkVersionOf(side, 8), 5);
}

TEST(QelProjectStoriesTest, LevelsOfTheDrawingsProjectOnly) {
    qelbase::initFrameworkClasses();
    testkit::TempDir tmp("qelstories");
    KvDbDatabase db;
    ASSERT_EQ(db.saveAs(tmp.file("member.dwg").c_str()), Korv::eOk);
    std::vector<std::wstring> names;
    std::vector<double> elevations;
    QelProjectServices::setCurrentProject(nullptr);
    EXPECT_EQ(qel::getProjectStories(&db, names, &elevations), Korv::eDataMissing);

    QelDbProject project;
    project.addLevel(L"EG", 0.0);
    project.addLevel(L"1. OG", 2750.0);
    QelProjectServices::setCurrentProject(&project);
    EXPECT_EQ(qel::getProjectStories(&db, names), Korv::eNotFound) << "not one of the project's drawings";
    project.addDrawing(tmp.file("member.dwg").c_str());
    ASSERT_EQ(qel::getProjectStories(&db, names, &elevations), Korv::eOk);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"EG", L"1. OG"}));
    EXPECT_EQ(elevations, (std::vector<double>{0.0, 2750.0}));
    QelProjectServices::setCurrentProject(nullptr);
}

TEST(QelQueryRegistryTest, RegistersQueryClassesOnce) {
    TestQuery::rxInit();
    kvrxBuildClassHierarchy();
    QelQueryRegistry* reg = QelQueryRegistry::instance();
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->registerQuery(nullptr), Korv::eBadInput);
    EXPECT_EQ(reg->registerQuery(QelDict::desc()), Korv::eBadInput) << "not a query class";
    EXPECT_EQ(reg->registerQuery(TestQuery::desc()), Korv::eOk);
    EXPECT_EQ(reg->registerQuery(TestQuery::desc()), Korv::eDuplicateKey);
    EXPECT_TRUE(reg->isRegistered(TestQuery::desc()));
    EXPECT_EQ(reg->unregisterQuery(TestQuery::desc()), Korv::eOk);
    EXPECT_EQ(reg->unregisterQuery(TestQuery::desc()), Korv::eKeyAbsent);
    QelQueryRegistry::setAvailable(false);
    EXPECT_EQ(QelQueryRegistry::instance(), nullptr);
    QelQueryRegistry::setAvailable(true);
    TestQuery::rxUninit();
}

TEST(QelDictStandardEntryTest, OpeningCreatesDictionaryAndStandardEntryOnce) {
    qelbase::initFrameworkClasses();
    TestStyle::rxInit();
    kvrxBuildClassHierarchy();
    KvDbDatabase db;
    QelDict plain(L"QEL_TEST_PLAIN", TestStyle::desc(), &db);
    EXPECT_EQ(plain.openDictionary(true), Korv::eKeyAbsent) << "no create";
    EXPECT_TRUE(plain.standardEntryId().isNull());

    QelDict dict(L"QEL_TEST_STD", TestStyle::desc(), TestStyle::desc(), true, &db);
    ASSERT_EQ(dict.openDictionary(), Korv::eOk);
    KvDbObjectId first = dict.standardEntryId();
    ASSERT_FALSE(first.isNull());
    ASSERT_EQ(dict.openDictionary(), Korv::eOk);
    EXPECT_EQ(dict.standardEntryId(), first);
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    ASSERT_EQ(dict.getNameList(names, ids), Korv::eOk);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Standard"}));
    EXPECT_TRUE(dict.isKindOf(QelDict::desc()));
    TestStyle::rxUninit();
}

TEST(QelStyleKeynoteTest, KeynoteAndTextKeptWithTheRecordAndThroughAFile) {
    qelbase::initFrameworkClasses();
    TestStyle::rxInit();
    kvrxBuildClassHierarchy();
    testkit::TempDir tmp("qelkeynote");
    std::wstring key = L"x", text = L"y";
    {
        TestStyle loose;
        EXPECT_EQ(loose.setKeynote(L"A"), Korv::eNotInDatabase);
        EXPECT_EQ(loose.getKeynote(key, text), Korv::eOk);
        EXPECT_TRUE(key.empty() && text.empty());
    }
    KvDbDatabase db;
    QelDict dict(L"QEL_TEST_KEYNOTES", TestStyle::desc(), TestStyle::desc(), true, &db);
    ASSERT_EQ(dict.openDictionary(), Korv::eOk);
    const KvDbObjectId id = dict.standardEntryId();
    TestStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(style->getKeynote(key, text), Korv::eOk);
    EXPECT_TRUE(key.empty() && text.empty()) << "none set";
    struct Step {
        const wchar_t* keynote;
        const wchar_t* text;
        const wchar_t* wantText;
    };
    for (const Step& step : {Step{L"04 22 00.A1", L"Mauerwerk", L"Mauerwerk"},
                             Step{L"04 22 00.A1", nullptr, L"Mauerwerk"}, // same keynote keeps its text
                             Step{L"09 91 00.B2", nullptr, L""},          // another one does not
                             Step{L"09 91 00.B2", L"Anstrich", L"Anstrich"}}) {
        ASSERT_EQ(style->setKeynote(step.keynote, step.text), Korv::eOk);
        ASSERT_EQ(style->getKeynote(key, text), Korv::eOk);
        EXPECT_EQ(key, step.keynote);
        EXPECT_EQ(text, step.wantText);
    }
    style->close();
    ASSERT_EQ(db.saveAs(tmp.file("keynote.dwg").c_str()), Korv::eOk);

    KvDbDatabase back(false);
    ASSERT_EQ(back.readDwgFile(tmp.file("keynote.dwg").c_str()), Korv::eOk);
    QelDict read(L"QEL_TEST_KEYNOTES", TestStyle::desc(), TestStyle::desc(), true, &back);
    ASSERT_EQ(read.openDictionary(), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(style, read.standardEntryId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(style->getKeynote(key, text), Korv::eOk);
    EXPECT_EQ(key, L"09 91 00.B2");
    EXPECT_EQ(text, L"Anstrich");
    style->close();
    TestStyle::rxUninit();
}

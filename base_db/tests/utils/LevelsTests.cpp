// Levels of a project for a drawing and side drawings.
#include <gtest/gtest.h>

#include <memory>

#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "kvdb/kvdb.h"
#include "qelbase/QelAppServices.h"
#include "qelbase/QelDbProject.h"
#include "testkit/TempDir.h"

using namespace QzDbEntityUtils;

struct LevelsTest : ::testing::Test {
    testkit::TempDir tmp{"zevalevels"};
    QelDbProject project;
    int eg = 0, og1 = 0, ug = 0;
    void SetUp() override {
        ug = project.addLevel(L"UG", -2.8);
        eg = project.addLevel(L"EG", 0.0);
        og1 = project.addLevel(L"OG1", 3.0);
        ASSERT_EQ(project.addElement(L"C:\\p\\both.dwg", L"both.dwg", {eg, og1}), Korv::eOk);
        ASSERT_EQ(project.addElement(L"C:\\p\\low.dwg", L"low.dwg", {ug, eg}), Korv::eOk);
        project.addDrawing(L"C:\\p\\loose.dwg");
        QelProjectServices::setCurrentProject(&project);
    }
    void TearDown() override { QelProjectServices::setCurrentProject(nullptr); }
};

TEST_F(LevelsTest, LevelsOfADrawing) {
    KvDbDatabase db(true, true);
    db.setFilename(L"C:\\p\\both.dwg");
    QelRmCString name;
    ASSERT_EQ(getLevel(&db, name), Korv::eOk);
    EXPECT_EQ(name, CString(L"EG_OG1"));
    KvDbDatabase outside(true, true);
    outside.setFilename(L"C:\\q\\other.dwg");
    QelRmCStringArray names;
    names.append(L"stale");
    EXPECT_EQ(getLevel(&outside, names), Korv::eNotApplicable);
    EXPECT_EQ(names.GetSize(), 0);
    EXPECT_EQ(getLevel(static_cast<KvDbDatabase*>(nullptr), names), Korv::eBadInput);
    QelProjectServices::setCurrentProject(nullptr);
    EXPECT_EQ(getLevel(&db, name), Korv::eDataMissing);
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(LevelsTest, AnAutomaticSaveLiesOnTheLevelsOfItsDrawing) {
    KvDbDatabase autosave(true, true);
    autosave.setFilename(L"C:\\tmp\\both_1_1_4711.sv$");
    ASSERT_EQ(autosave.setOriginalFileName(L"C:\\p\\both.dwg"), Korv::eOk);
    QelRmCString name;
    ASSERT_EQ(getLevel(&autosave, name), Korv::eOk);
    EXPECT_EQ(name, CString(L"EG_OG1"));
    // Without the record of its source it belongs to no drawing of the project.
    ASSERT_EQ(autosave.setOriginalFileName(L""), Korv::eOk);
    EXPECT_EQ(getLevel(&autosave, name), Korv::eNotApplicable);
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(LevelsTest, ElevationsAndProjectFiles) {
    EXPECT_DOUBLE_EQ(minimumElevation(&project, L"C:\\p\\low.dwg"), -2.8);
    EXPECT_DOUBLE_EQ(minimumElevation(&project, L"C:\\p\\loose.dwg"), 1000000.0);
    EXPECT_DOUBLE_EQ(minimumElevation(&project, L"C:\\q\\other.dwg"), 0.0);
    QzArray<CString> names;
    QzArray<double> elevations;
    ASSERT_EQ(getLevel(&project, L"C:\\p\\low.dwg", names, elevations), Korv::eOk);
    ASSERT_EQ(getLevel(&project, L"C:\\p\\low.dwg", names, elevations), Korv::eOk);
    EXPECT_EQ(names.GetSize(), 4) << "appended, not replaced";
    QelRmCString file(L"kept");
    getProjFileName(&project, L"C:\\p\\loose.dwg", file);
    EXPECT_EQ(file, CString(L"kept"));
    getProjFileName(&project, L"C:\\p\\both.dwg", file);
    EXPECT_EQ(file, CString(L"both.dwg"));
    EXPECT_TRUE(fileConnected(&project, L"C:\\p\\both.dwg"));
    EXPECT_FALSE(fileConnected(&project, L"C:\\p\\loose.dwg"));
}

TEST(SideDrawings, ReadAndSave) {
    testkit::TempDir tmp{"zevaside"};
    KvDbDatabase* db = nullptr;
    EXPECT_FALSE(readDrawingFromFile(L"", db, true, 64));
    EXPECT_FALSE(readDrawingFromFile(tmp.file("missing.dwg").c_str(), db, true, 64));
    EXPECT_EQ(db, nullptr);
    KvDbDatabase source(true, true);
    ASSERT_TRUE(saveDrawingToFile(tmp.file("side.dwg").c_str(), &source));
    ASSERT_TRUE(readDrawingFromFile(tmp.file("side.dwg").c_str(), db, true, 64));
    ASSERT_NE(db, nullptr);
    delete db;
    EXPECT_FALSE(saveDrawingToFile(L"", &source));
    EXPECT_FALSE(saveDrawingToFile(tmp.file("x.dwg").c_str(), nullptr));
    QelAppServices::setAvailable(false);
    EXPECT_FALSE(readDrawingFromFile(tmp.file("side.dwg").c_str(), db, false, 16)) << "no drawing manager either";
    QelAppServices::setAvailable(true);
}

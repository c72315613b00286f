// What the project services tell about one drawing, and the length-unit factor.
#include <gtest/gtest.h>

#include "kvdb/KvDbDatabase.h"
#include "qelbase/QelDbProject.h"
#include "qelproject/QelProjectDrawings.h"
#include "testkit/TempDir.h"

namespace {

TEST(QelProjectDrawingsTest, LabelsLevelsAndElevationsOfMemberDrawings) {
    QelDbProject project;
    const int eg = project.addLevel(L"EG", 0.0);
    const int og = project.addLevel(L"OG", 3.1);
    ASSERT_EQ(project.addElement(L"C:\\P\\Haus.dwg", L"Haus.dwg", {og, eg}), Korv::eOk);
    ASSERT_EQ(project.setElementPlacement(L"c:\\p\\haus.dwg", L"Wohnhaus", 0.3), Korv::eOk);
    project.addDrawing(L"C:\\P\\Garage.dwg");
    EXPECT_EQ(project.setElementPlacement(L"C:\\P\\Garage.dwg", L"G", 1.0), Korv::eNotFound) << "no element";

    std::wstring label;
    std::vector<std::wstring> names;
    std::vector<double> elevations;
    double elevation = -1;
    ASSERT_EQ(qelproject::drawingLabel(&project, L"C:\\P\\Haus.dwg", label), Korv::eOk);
    EXPECT_EQ(label, L"Wohnhaus");
    ASSERT_EQ(qelproject::drawingLabel(&project, L"C:\\P\\Garage.dwg", label), Korv::eOk);
    EXPECT_EQ(label, L"Garage") << "without a label: the file name";
    ASSERT_EQ(qelproject::drawingLevelNames(&project, L"C:\\P\\Haus.dwg", names), Korv::eOk);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"EG", L"OG"})) << "project order";
    ASSERT_EQ(qelproject::drawingLevelNames(&project, L"C:\\P\\Garage.dwg", names), Korv::eOk);
    EXPECT_TRUE(names.empty());
    ASSERT_EQ(qelproject::levelsWithElevations(&project, L"C:\\P\\Garage.dwg", names, elevations), Korv::eOk);
    EXPECT_EQ(elevations, (std::vector<double>{0.0, 3.1}));
    ASSERT_EQ(qelproject::drawingElevation(&project, L"C:\\P\\Haus.dwg", elevation), Korv::eOk);
    EXPECT_DOUBLE_EQ(elevation, 0.3);

    EXPECT_EQ(qelproject::drawingLabel(&project, L"C:\\P\\Fremd.dwg", label), Korv::eNotFound);
    EXPECT_EQ(qelproject::drawingElevation(nullptr, L"C:\\P\\Haus.dwg", elevation), Korv::eBadInput);
    EXPECT_FALSE(qelproject::isDrawingOfProject(&project, L""));

    QelProjectServices::setCurrentProject(&project);
    EXPECT_EQ(qelproject::currentProject(), &project);
    QelProjectServices::setAvailable(false);
    EXPECT_EQ(qelproject::currentProject(), nullptr);
    QelProjectServices::setAvailable(true);
    QelProjectServices::setCurrentProject(nullptr);
}

TEST(QelProjectDrawingsTest, LevelNameAndSectionsOfADrawing) {
    QelDbProject project;
    const int eg = project.addLevel(L"EG", 0.0);
    const int og = project.addLevel(L"OG", 3.1);
    const int a = project.addSection(L"Bauteil A");
    const int b = project.addSection(L"Bauteil B");
    ASSERT_EQ(project.addElement(L"C:\\P\\Haus.dwg", L"Haus.dwg", {og, eg}), Korv::eOk);
    ASSERT_EQ(project.setElementSections(L"C:\\P\\Haus.dwg", {b, 99, a}), Korv::eOk);
    project.addDrawing(L"C:\\P\\Plan.dwg");
    EXPECT_EQ(project.setElementSections(L"C:\\P\\Plan.dwg", {a}), Korv::eNotFound) << "no element";

    std::wstring level = L"x";
    std::vector<std::wstring> sections;
    ASSERT_EQ(qelproject::drawingLevelName(&project, L"c:\\p\\haus.dwg", level), Korv::eOk);
    EXPECT_EQ(level, L"EG") << "the first level in project order";
    ASSERT_EQ(qelproject::drawingSectionNames(&project, L"C:\\P\\Haus.dwg", sections), Korv::eOk);
    EXPECT_EQ(sections, (std::vector<std::wstring>{L"Bauteil B", L"Bauteil A"})) << "unknown section left out";
    ASSERT_EQ(qelproject::drawingLevelName(&project, L"C:\\P\\Plan.dwg", level), Korv::eOk);
    EXPECT_EQ(level, L"");
    ASSERT_EQ(qelproject::drawingSectionNames(&project, L"C:\\P\\Plan.dwg", sections), Korv::eOk);
    EXPECT_TRUE(sections.empty());
    EXPECT_EQ(qelproject::drawingSectionNames(&project, L"C:\\P\\Fremd.dwg", sections), Korv::eNotFound);
    EXPECT_EQ(qelproject::drawingLevelName(nullptr, L"C:\\P\\Haus.dwg", level), Korv::eBadInput);
}

TEST(QelProjectDrawingsTest, TheLengthFactorIsTheDrawingsOwnOrOne) {
    testkit::TempDir dir("qelproject");
    KvDbDatabase db(true, true);
    EXPECT_DOUBLE_EQ(qelproject::lengthUnitFactor(nullptr), 1.0);
    EXPECT_DOUBLE_EQ(qelproject::lengthUnitFactor(&db), 1.0) << "drawing units, whatever the drawing's unit";
    EXPECT_EQ(qelproject::setLengthUnitFactor(&db, 0.0), Korv::eBadInput);
    ASSERT_EQ(qelproject::setLengthUnitFactor(&db, 0.5), Korv::eOk);
    ASSERT_EQ(qelproject::setLengthUnitFactor(&db, 0.25), Korv::eOk) << "replaces the stored factor";
    EXPECT_DOUBLE_EQ(qelproject::lengthUnitFactor(&db), 0.25);
    const std::wstring path = dir.file("f.dwg");
    ASSERT_EQ(db.saveAs(path.c_str()), Korv::eOk);
    KvDbDatabase back(false);
    ASSERT_EQ(back.readDwgFile(path.c_str(), _SH_DENYNO), Korv::eOk);
    EXPECT_DOUBLE_EQ(qelproject::lengthUnitFactor(&back), 0.25);
}

} // namespace

// The XML commands: file names, folders, the stylesheet rule and well-formed files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiXMLOutput.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvbase/WriteFailure.h"
#include "volumod/Body.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool wellFormed(const std::string& path) {
    return std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()) == 0;
}

class XmlOutputTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        wallBox(0, 0, 4, 3);
        setNextRoomNumber(L"R1.01");
        std::filesystem::create_directories(driveC() + "/Proj");
        run("ZEVA_AREA_ROOM\n2,1.5\n\n@saveas C:\\Proj\\Haus_EG.dwg\n");
    }
    // Every room of the drawing gets the name `description`, and the storey `storey` unless null.
    void renameRooms(const wchar_t* description, const wchar_t* storey = nullptr) {
        forEachRoom(KvDb::kForWrite, [&](ZevaDbAreaRoom& room) {
            room.setDescription(description);
            if (storey != nullptr) {
                EXPECT_EQ(room.setLevel(storey), Korv::eOk);
            }
        });
    }
    // The product's folder, where "\\Projects\\Xml\\" below the base folder lies.
    static std::string productDir() {
        const char* dir = std::getenv("KORVEX_PRODUCT_DIR");
        return dir != nullptr ? dir : "";
    }
};

TEST_F(XmlOutputTest, OutputWritesThreeWellFormedFilesWithoutStylesheet) {
    {
        QzRegistry_ reg(CString(L"Area_Eval"), KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(reg.setString(L"XMLPath", L"C:\\out\\"));
    }
    run("ZEVA_XML_OUTPUT\n");
    for (const char* name : {"Haus_EG_fla.xml", "Haus_EG_rmm.xml", "Haus_EG_btm.xml"}) {
        const std::string path = driveC() + "/out/" + name;
        ASSERT_TRUE(std::filesystem::exists(path)) << name << "\n" << kv::toUtf8(transcript());
        EXPECT_TRUE(wellFormed(path)) << name;
        const std::string text = readAll(path);
        EXPECT_EQ(text.find("xml-stylesheet"), std::string::npos) << name;
        EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << name;
    }
    EXPECT_NE(readAll(driveC() + "/out/Haus_EG_fla.xml").find("Number=\"R1.01\""), std::string::npos);
}

// A quantity collection the modeler cannot finish ends the command, and the progress bar it
// lent the calculation goes with it: left there, the next output's rooms stepped a bar in a
// frame long gone. The next output, with the modeler whole again, writes its three files.
TEST_F(XmlOutputTest, AnOutputTheModelerCannotFinishLeavesNoProgressBarBehind) {
    {
        QzRegistry_ reg(CString(L"Area_Eval"), KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(reg.setString(L"XMLPath", L"C:\\out\\"));
    }
    Volumod::testing::failNextSections(1 << 24);
    std::wstring error;
    const bool ran = runScriptText("ZEVA_XML_OUTPUT\n", &error);
    Volumod::testing::failNextSections(0);
    EXPECT_FALSE(ran) << "the command could not write its files";
    EXPECT_EQ(JnDbQntCalculationManager::instance().progressMeter(), nullptr);
    run("ZEVA_XML_OUTPUT\n");
    for (const char* name : {"Haus_EG_fla.xml", "Haus_EG_rmm.xml", "Haus_EG_btm.xml"})
        EXPECT_TRUE(wellFormed(driveC() + "/out/" + name)) << name << "\n" << kv::toUtf8(transcript());
}

// A room whose walls the modeler cannot section breaks the output off: the line names the room
// (number and name) and its storey with the modeler's status in German, no file of the run is
// written (the area file was saved before the rooms were measured), and the command counts as
// refused, so that a script ends at its line.
TEST_F(XmlOutputTest, AnOutputTheModelerBreaksOffNamesTheRoomAndWritesNoFile) {
    {
        QzRegistry_ reg(CString(L"Area_Eval"), KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(reg.setString(L"XMLPath", L"C:\\out\\"));
    }
    renameRooms(L"K\u00fcche", L"OG");
    kv::resetRefusedCommands();
    Volumod::testing::failNextSections(1 << 24);
    std::wstring error;
    const bool ran = runScriptText("ZEVA_XML_OUTPUT\n", &error);
    Volumod::testing::failNextSections(0);
    const std::wstring line = L"Die Mengen des Raums \"R1.01 K\u00fcche\" im Geschoss \"OG\" lie\u00dfen sich nicht "
                              L"berechnen (Fehler des Volumenmodellierers: " +
                              std::wstring(Volumod::errorCodeText(Volumod::eInjectedFailure, true)) +
                              L"); es wurde keine XML-Datei geschrieben.";
    EXPECT_FALSE(ran);
    EXPECT_NE(error.find(L"command ZEVA_XML_OUTPUT failed: " + line), std::wstring::npos) << kv::toUtf8(error);
    EXPECT_NE(transcript().find(L"\n" + line + L"\n"), std::wstring::npos) << kv::toUtf8(transcript());
    EXPECT_EQ(kv::refusedCommandCount(), 1);
    for (const char* name : {"Haus_EG_fla.xml", "Haus_EG_rmm.xml", "Haus_EG_btm.xml"})
        EXPECT_FALSE(std::filesystem::exists(driveC() + "/out/" + name)) << name;
}

TEST_F(XmlOutputTest, EvaluationWithATemplateGoesBelowTheBaseFolder) {
    const std::string folder = productDir() + "/Projects/Xml";
    const std::string file = folder + "/Haus_EG_Fla_GRV.xml";
    std::filesystem::remove(file);
    std::filesystem::create_directories(folder);
    const std::string stylesheet = folder + "/AREA_GRV_Template.xslt";
    std::ofstream(stylesheet) << "<xsl:stylesheet/>"; // the reference is written only beside its stylesheet
    run("ZEVA_AREA_EVAL_XML\nGrv\n");
    ASSERT_TRUE(std::filesystem::exists(file)) << kv::toUtf8(transcript());
    EXPECT_TRUE(wellFormed(file));
    EXPECT_NE(readAll(file).find("<?xml-stylesheet type=\"text/xsl\" href=\"AREA_GRV_Template.xslt\"?>"),
              std::string::npos);
    std::filesystem::remove(file);
    std::filesystem::remove(stylesheet);

    run("ZEVA_AREA_EVAL_XML\n^C\n");
    EXPECT_FALSE(std::filesystem::exists(folder + "/Haus_EG_Fla.xml")) << "cancel writes nothing";
}

TEST_F(XmlOutputTest, CombinedOutputCutsAtTheLastUnderscoreAndKeepsUmlauts) {
    {
        QzRegistry_ reg(CString(L"Area_Eval"), KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(reg.setString(L"XMLPath", L"C:\\out2\\"));
    }
    renameRooms(L"K\u00fcche");
    run("@saveas C:\\Proj\\A_B.dwg\nZEVA_XML_OUTPUT\n");
    for (const char* name : {"A_B_fla.xml", "A_B_rmm.xml", "A_B_btm.xml"}) {
        const std::string path = driveC() + "/out2/" + name;
        ASSERT_TRUE(std::filesystem::exists(path)) << name << "\n" << kv::toUtf8(transcript());
        EXPECT_TRUE(wellFormed(path)) << name;
        const std::string text = readAll(path);
        EXPECT_EQ(text.find("<?xml "), text.rfind("<?xml ")) << "one declaration in " << name;
    }
    EXPECT_NE(readAll(driveC() + "/out2/A_B_fla.xml")
                  .find("Description=\"K\xc3\xbc"
                        "che\""),
              std::string::npos);
}

TEST(XmlTemplateTest, SuffixesAndStylesheets) {
    EXPECT_TRUE(JnUiXMLOutput::stylesheetOf(0).IsEmpty());
    EXPECT_TRUE(JnUiXMLOutput::suffixOf(0).IsEmpty());
    EXPECT_STREQ(JnUiXMLOutput::suffixOf(1).GetString(), L"_2BV");
    EXPECT_STREQ(JnUiXMLOutput::stylesheetOf(7).GetString(), L"default.xslt");
    EXPECT_TRUE(JnUiXMLOutput::suffixOf(7).IsEmpty());
}

} // namespace

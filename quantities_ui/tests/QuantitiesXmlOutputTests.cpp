// The quantities XML writer as this plug-in carries it (its own messages: the failed
// save is 4039; its texts of the unconnected story; room descriptions taken with
// their story before the bars are replaced) and the sheet's XML output that calls it.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "QuantitiesUiTestSupport.h"
#include "XmlTestSupport.h"
#include "ZevaAreasUi/JnUiQuaXMLOutput.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesUi/JnUiBPQQuantitiesGrid.h"
#include "ZevaQuantitiesUi/JnUiBPQuantitiesPage.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"
#include "ZevaQuantitiesUi/JnUiRoomQntPropSheet.h"
#include "ZevaQuantitiesUi/JnUiRoomQntQuantitiesPage.h"
#include "ZevaQuantitiesUi/ZevaUiAppQuantities.h"
#include "kvbase/strings.h"
#include "kvcom/objbase.h"
#include "kvcore/KvApDocManager.h"
#include "kvui/UiDriver.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"

namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

QzArray<QzQntEntityData> unconnectedSolid() {
    QzArray<QzQntEntityData> parts;
    QzQntEntityData e;
    e.setType(QzQntEntityType::kMassElement);
    QzQnt3dSolidData solid;
    solid.story = L"_Unconnected";
    e.setQuantities(&solid);
    parts.Add(e);
    return parts;
}

class QuantitiesXmlOutputTest : public qntuitest::QuantitiesHostTest {
protected:
    static std::wstring text(unsigned id) { return qntuitest::moduleText(L"ZevaQuantitiesUi", id); }
    testkit::TempDir dir{"qntxml"};
};

TEST_F(QuantitiesXmlOutputTest, MessagesAndStoryTextsOfThisPlugIn) {
    ASSERT_FALSE(text(8279).empty());
    ASSERT_FALSE(text(4039).empty());
    CoInitialize(nullptr);
    JnUiQuaXMLOutput out(zeva::quantities::quantitiesXmlConfig());
    out.writeBuildPartsFile(unconnectedSolid(), CString(dir.file("a_btm.xml").c_str()));
    ASSERT_TRUE(std::filesystem::exists(dir.native("a_btm.xml"))) << kv::toUtf8(transcript());
    EXPECT_EQ(xmltest::xpathValues(dir.native("a_btm.xml"), "//Story/@Name"),
              std::vector<std::string>{kv::toUtf8(text(8279))});

    out.writeBuildPartsFile(unconnectedSolid(), CString(dir.file("missing/a_btm.xml").c_str()));
    EXPECT_NE(transcript().find(text(4039)), std::wstring::npos);
    EXPECT_EQ(transcript().find(text(4036)), std::wstring::npos) << "this plug-in's 4036 is another message";
    CoUninitialize();
}

TEST_F(QuantitiesXmlOutputTest, RoomDescriptionWithItsStory) {
    auto* r = new ZevaDbAreaRoom;
    r->setProfile(xmltest::box(0, 0, 4, 5));
    r->setRoomNumber(L"0.01");
    r->setDescription(L"Living|Dining");
    ASSERT_EQ(r->setLevel(L"EG"), Korv::eOk);
    const KvDbObjectId id = testkit::addEntity(db, r);
    xmltest::setStoryNaming(db, id, true);
    JnDbQntRoomCalculationData data;
    QzArray<QzQntRoomData> rooms;
    QzQntRoomData room;
    room.room = QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>());
    rooms.Add(room);
    data.setRooms(rooms);
    CoInitialize(nullptr);
    JnUiQuaXMLOutput out(zeva::quantities::quantitiesXmlConfig());
    out.writeRoomsFile(data, CString(dir.file("a_rmm.xml").c_str()));
    CoUninitialize();
    const std::string file = fileText(dir.native("a_rmm.xml"));
    EXPECT_NE(file.find("RoomNumber=\"EG-0.01\" Description=\"EG-Living Dining\""), std::string::npos) << file;
}

TEST_F(QuantitiesXmlOutputTest, ProposedPathOfTheSheetsXmlOutput) {
    KvApDocument* doc = KvApDocManager::instance().curDocument();
    ASSERT_NE(doc, nullptr);
    const std::wstring folder = ZevaUiAppQuantities::getApp()->appFolder();
    std::wstring parent = folder.substr(0, folder.size() - 1);
    parent = parent.substr(0, parent.rfind(L'\\'));
    struct Case {
        const wchar_t* drawing;
        const wchar_t* setting; // null: the default
        std::wstring expected;
    } cases[] = {
        {L"C:\\Plans\\House A.dwg", nullptr, parent + L"\\Projects\\Xml\\House A_btm.xml"},
        {L"C:\\Plans\\a.b.dwg", L"Out\\", parent + L"Out\\a.b_btm.xml"},
        {L"C:\\Plans\\Plan", L"\\X\\", parent + L"\\X\\Plan_btm.xml"},
    };
    for (const Case& c : cases) {
        doc->setFileName(c.drawing);
        if (c.setting != nullptr) {
            QzRegistry_ reg(CString(L"Area_Eval"), KvDb::kForWrite, CString(L"AREA_EVAL"), false);
            ASSERT_TRUE(reg.setString(L"XMLPath", c.setting));
        }
        EXPECT_EQ(std::wstring(JnUiQntPropSheet::proposedXmlPath().GetString()), c.expected) << c.drawing;
    }
}

TEST_F(QuantitiesXmlOutputTest, TheSheetWritesTheGridsRecordsToTheChosenFileAndCancelWritesNothing) {
    JnUiQntPropSheet sheet(nullptr, 0, 0);
    JnUiBPQuantitiesPage* page = sheet.quantitiesPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->grid(), nullptr);
    page->grid()->setVal(unconnectedSolid());
    const std::wstring chosen = dir.file("chosen_btm.xml");
    kvui::FileRequest seen;
    ui().expectFile([&](const kvui::FileRequest& r) {
        seen = r;
        return std::optional<std::wstring>(chosen);
    });
    sheet.writeXmlOutput();
    EXPECT_TRUE(seen.save);
    EXPECT_EQ(seen.proposed, std::wstring(JnUiQntPropSheet::proposedXmlPath().GetString()));
    ASSERT_TRUE(std::filesystem::exists(dir.native("chosen_btm.xml"))) << kv::toUtf8(transcript());
    EXPECT_EQ(xmltest::xpathValues(dir.native("chosen_btm.xml"), "//Story/@Name"),
              std::vector<std::string>{kv::toUtf8(text(8279))});

    std::filesystem::remove(dir.native("chosen_btm.xml"));
    ui().expectFileCancel();
    sheet.writeXmlOutput();
    EXPECT_TRUE(std::filesystem::is_empty(dir.path)) << "a cancelled output writes nothing";
    for (unsigned message : {4037u, 4038u, 4039u}) EXPECT_EQ(transcript().find(text(message)), std::wstring::npos);
}

// One building-part element per grid record whose kind has one; openings,
// composite roofs, breakthroughs and unlisted kinds write none.
TEST_F(QuantitiesXmlOutputTest, OneElementPerRecordOfAKindThatHasOne) {
    QzArray<QzQntEntityData> records;
    for (int type : {1, 8, 5, 14, 20, 24, 25, 99}) {
        QzQntEntityData e;
        e.setType(zq::entityTypeOfFiled(type));
        QzQnt3dSolidData solid;
        solid.story = L"EG";
        QzQntWallData wall;
        wall.story = L"EG";
        if (type == 1) e.setQuantities(&wall);
        else e.setQuantities(&solid);
        records.Add(e);
    }
    JnUiQntPropSheet sheet(nullptr, 0, 0);
    sheet.quantitiesGrid()->setVal(records);
    ui().expectFile(dir.file("parts_btm.xml"));
    sheet.writeXmlOutput();
    const std::vector<std::string> parts = xmltest::xpathValues(dir.native("parts_btm.xml"), "//Story/*");
    EXPECT_EQ(parts.size(), 2u) << fileText(dir.native("parts_btm.xml"));
}

} // namespace

namespace {

// The room sheet's XML output: the proposed file, the dialog's settings, the
// file written for OK and nothing for Cancel or a folder that cannot be written.
TEST_F(QuantitiesXmlOutputTest, TheRoomSheetProposesItsFileAndWritesTheRoomsItHolds) {
    KvApDocument* doc = KvApDocManager::instance().curDocument();
    ASSERT_NE(doc, nullptr);
    const std::wstring folder = ZevaUiAppQuantities::getApp()->appFolder();
    std::wstring parent = folder.substr(0, folder.size() - 1);
    parent = parent.substr(0, parent.rfind(L'\\'));
    auto* r = new ZevaDbAreaRoom;
    r->setProfile(xmltest::box(0, 0, 4, 5));
    r->setRoomNumber(L"1.01");
    r->setDescription(L"Büro");
    const KvDbObjectId id = testkit::addEntity(db, r);
    JnDbQntRoomCalculationData data;
    QzArray<QzQntRoomData> rooms;
    QzQntRoomData room;
    room.room = QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>());
    rooms.Add(room);
    data.setRooms(rooms);
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    ASSERT_NE(sheet.quantitiesPage(), nullptr);
    sheet.quantitiesPage()->setCalculation(data);

    const struct {
        const wchar_t* drawing;
        std::wstring proposed;
    } cases[] = {
        {L"C:\\A\\B\\plan.dwg", parent + L"\\Projects\\Xml\\plan_rmm.xml"},
        {L"C:\\A\\my.plan.v2.dwg", parent + L"\\Projects\\Xml\\my.plan.v2_rmm.xml"},
        {L"C:\\My.Dir\\Drawing1", parent + L"\\Projects\\Xml\\Drawing1_rmm.xml"}, // a dot in a folder only
    };
    for (const auto& c : cases) {
        doc->setFileName(c.drawing);
        kvui::FileRequest seen;
        ui().expectFile([&](const kvui::FileRequest& request) {
            seen = request;
            return std::optional<std::wstring>();
        });
        sheet.writeXmlOutput();
        EXPECT_TRUE(seen.save);
        EXPECT_EQ(seen.proposed, c.proposed) << c.drawing;
        EXPECT_EQ(seen.filter, L"XML Files (*.xml)|*.xml|All Files (*.*)|*.*");
        EXPECT_EQ(seen.defaultExtension, L"xml") << "the dialog appends what follows the \"*.\" it was given";
        EXPECT_EQ(seen.flags, 6u);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path)) << "Cancel writes nothing";
    EXPECT_EQ(transcript().find(text(4039)), std::wstring::npos) << "and reports nothing";

    ui().expectFile(dir.file("chosen_rmm.xml"));
    sheet.writeXmlOutput();
    ASSERT_TRUE(std::filesystem::exists(dir.native("chosen_rmm.xml"))) << kv::toUtf8(transcript());
    const std::string written = fileText(dir.native("chosen_rmm.xml"));
    EXPECT_EQ(written.rfind("<?xml version=\"1.0\"", 0), 0u) << "the declaration, no stylesheet of its own";
    EXPECT_NE(xmltest::xpathValues(dir.native("chosen_rmm.xml"), "/*"), std::vector<std::string>{"<unreadable>"});
    EXPECT_NE(written.find("1.01"), std::string::npos) << written;

    ui().expectFile(dir.file("missing/x_rmm.xml"));
    sheet.writeXmlOutput();
    EXPECT_NE(transcript().find(text(4039)), std::wstring::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.native("missing")));
}

} // namespace

// The quantities writer as the quantities plug-in carries it: its own messages (the
// failed save is 4039), its texts of the unconnected story, and room descriptions
// taken with their story before the bars are replaced.
#include <filesystem>
#include <fstream>

#include "ZevaAreasUi/JnUiQuaXMLOutput.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "kvbase/strings.h"
#include "kvcom/objbase.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"
#include "XmlTestSupport.h"
#include "qelprofile/QelGeRing.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {

CString configText(unsigned id) {
    CString text;
    text.Format(L"[quantities %u]", id);
    return text;
}

} // namespace

const JnUiQuaXMLOutputConfig& JnUiQuaXMLOutput::config() {
    static const JnUiQuaXMLOutputConfig quantities{&configText, 4039, 8279, 8191, true};
    return quantities;
}

namespace {

class QuantityXmlConfigTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaQuantitiesDb"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error));
        CoInitialize(nullptr);
    }
    void TearDown() override {
        CoUninitialize();
        HostFixture::TearDown();
    }
    testkit::TempDir dir{"qntcfg"};
};

TEST_F(QuantityXmlConfigTest, MessagesAndStoryTextsOfTheQuantitiesPlugIn) {
    JnUiQuaXMLOutput out;
    QzArray<QzQntEntityData> parts;
    QzQntEntityData e;
    e.setType(8);
    QzQnt3dSolidData solid;
    solid.story = L"_Unconnected";
    e.setQuantities(&solid);
    parts.Add(e);
    out.writeBuildPartsFile(parts, CString(dir.file("a_btm.xml").c_str()));
    const std::string text = kv::toUtf8(transcript());
    ASSERT_TRUE(std::filesystem::exists(dir.native("a_btm.xml"))) << text;
    std::ifstream in(dir.native("a_btm.xml"));
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find("<Story Name=\"[quantities 8279]\">"), std::string::npos) << file;

    out.writeBuildPartsFile(parts, CString(dir.file("missing/a_btm.xml").c_str()));
    EXPECT_NE(transcript().find(L"[quantities 4039]"), std::wstring::npos);
    EXPECT_EQ(transcript().find(L"[quantities 4036]"), std::wstring::npos);
}

TEST_F(QuantityXmlConfigTest, RoomDescriptionWithItsStory) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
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
    JnUiQuaXMLOutput out;
    out.writeRoomsFile(data, CString(dir.file("a_rmm.xml").c_str()));
    std::ifstream in(dir.native("a_rmm.xml"));
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find("RoomNumber=\"EG-0.01\" Description=\"EG-Living Dining\""), std::string::npos) << file;
}

} // namespace

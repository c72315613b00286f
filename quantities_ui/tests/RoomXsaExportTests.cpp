// The room exchange file: its proposed name, the header and byte-order mark,
// the lines of walls, circumference and sub-areas with their units, factors,
// counts and ids, the room's number and name by its own entry, the file on
// disk read back by python, and the save dialog's failure paths.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "QuantitiesUiTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesUi/JnUiRoomQntXsaExport.h"
#include "ZevaQuantitiesUi/ZevaUiAppQuantities.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbEntity.h"
#include "mfcx/CFile.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "testkit/ModelSpace.h"

namespace {

using RmmSelection = JnDbQntRoomCalculationData::QzQntRoomSelectionData;
using RmmLines = std::vector<std::vector<std::wstring>>;

QzDbObjectId rmmObjectId(const KvDbObjectId& id) {
    QzDbObjectId q;
    q.setId(id);
    return q;
}

std::wstring rmmText(unsigned id) { return qntuitest::moduleText(L"ZevaQuantitiesUi", id); }
std::wstring rmmId(unsigned base, const wchar_t* digits) { return L"0000" + rmmText(base) + digits; }

std::vector<std::wstring> splitRmm(const std::wstring& text, const std::wstring& by) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (size_t at = text.find(by); at != std::wstring::npos; at = text.find(by, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + by.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

class RoomXsaTest : public qntuitest::QuantitiesHostTest {
protected:
    void SetUp() override {
        QuantitiesHostTest::SetUp();
        ASSERT_EQ(db->setInsunits(4), Korv::eOk); // millimetres
    }

    KvDbObjectId wallObject(double length) {
        auto* wall = new QelDbWall;
        EXPECT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(length, 0, 0), 240, 2500), Korv::eOk);
        return testkit::addEntity(db, wall);
    }

    static QzQntSubEntityData wallFace(const KvDbObjectId& object, double length, unsigned number) {
        QzQntWallData record;
        record.styleName = L"Innenwand";
        record.area = length * 2500;
        record.height = 2500;
        record.length = length;
        record.mainIds.Add(number);
        QzQntSubEntityData face;
        face.setType(QzQntEntityType::kWall);
        face.setRoomObjType(zeva::kRoomWalls);
        face.setSurface(L"Putz");
        face.setEntityId(rmmObjectId(object));
        face.setQuantities(&record);
        return face;
    }

    KvDbObjectId polylineObject() {
        auto* line = new KvDbPolyline;
        for (auto [x, y] : {std::pair{0.0, 0.0}, {4000.0, 0.0}, {4000.0, 5000.0}, {0.0, 5000.0}})
            EXPECT_EQ(line->addVertexAt(line->numVerts(), KvGePoint2d(x, y)), Korv::eOk);
        line->setClosed(true);
        return testkit::addEntity(db, line);
    }

    static QzQntSubEntityData circumference(const KvDbObjectId& object, unsigned number) {
        QzQntPLineData record;
        record.length = 18000;
        record.area = 20e6;
        record.mainIds.Add(number);
        QzQntSubEntityData face;
        face.setType(QzQntEntityType::kPolyline);
        face.setRoomObjType(zeva::kRoomOutline);
        face.setEntityId(rmmObjectId(object));
        face.setQuantities(&record);
        return face;
    }

    // Room "1.01", "Büro|Nord": walls 4 m, 5 m, 4 m, 5 m (numbers 11 to 14) and the circumference (20).
    JnDbQntRoomCalculationData office(double reduction = 0) {
        QzQntRoomData room;
        room.room = rmmObjectId(polylineObject());
        room.reduction = reduction;
        unsigned number = 11;
        for (double length : {4000.0, 5000.0, 4000.0, 5000.0})
            room.faces.Add(wallFace(wallObject(length), length, number++));
        QzQntSubEntityData ring = circumference(polylineObject(), 20);
        // Sub-areas of a circumference give no line.
        QzQntSubAreaData sub;
        sub.setVobArea(true, 0);
        QzQntPLineData q;
        q.mainIds.Add(21);
        sub.setQuantities(&q);
        ring.addSubArea(sub);
        room.faces.Add(ring);
        JnDbQntRoomCalculationData data;
        QzArray<QzQntRoomData> rooms;
        rooms.Add(room);
        data.setRooms(rooms);
        QzArray<RmmSelection> entries;
        entries.Add(entry(room.room, L"1.01", L"B\u00fcro|Nord"));
        data.setSelection(entries);
        return data;
    }

    static RmmSelection entry(const QzDbObjectId& id, const wchar_t* number, const wchar_t* name) {
        RmmSelection s;
        s.id = id;
        s.number = 0;
        s.text1 = number;
        s.text2 = name;
        s.selected = true;
        return s;
    }

    static std::wstring header() {
        std::wstring h;
        for (unsigned id : {8501u, 8502u, 8503u, 8504u, 8505u, 8507u, 8508u, 8509u, 8510u, 8511u}) {
            if (!h.empty()) h += L"\t";
            h += rmmText(id);
        }
        return h;
    }

    // The data lines, each split into its fields.
    static RmmLines lines(const JnDbQntRoomCalculationData& data) {
        const std::wstring text = JnUiRoomQntXsaExport::text(data).GetString();
        std::vector<std::wstring> rows = splitRmm(text, L"\r\n");
        EXPECT_EQ(rows.front(), header());
        RmmLines out;
        for (size_t i = 1; i < rows.size(); ++i) out.push_back(splitRmm(rows[i], L"\t"));
        return out;
    }
};

TEST_F(RoomXsaTest, ProposesTheDrawingsNameInTheAsciiFolderBelowTheParentOfTheApplicationFolder) {
    KvApDocument* doc = KvApDocManager::instance().curDocument();
    ASSERT_NE(doc, nullptr);
    const std::wstring folder = ZevaUiAppQuantities::getApp()->appFolder();
    ASSERT_EQ(folder.back(), L'\\');
    std::wstring parent = folder.substr(0, folder.size() - 1);
    parent = parent.substr(0, parent.rfind(L'\\'));
    const struct {
        const wchar_t* drawing;
        std::wstring expected;
    } cases[] = {
        {L"C:\\Plans\\Haus.dwg", parent + L"\\Projects\\F+M_Berechnungen\\Ascii\\Haus_rmm.xsa"},
        {L"C:\\Plans\\Plan", parent + L"\\Projects\\F+M_Berechnungen\\Ascii\\Plan_rmm.xsa"},
        // A dot in a folder name is no extension of the drawing.
        {L"C:\\My.Dir\\Drawing1", parent + L"\\Projects\\F+M_Berechnungen\\Ascii\\Drawing1_rmm.xsa"},
        {L"C:\\My.Dir\\Haus.v2.dwg", parent + L"\\Projects\\F+M_Berechnungen\\Ascii\\Haus.v2_rmm.xsa"},
    };
    for (const auto& c : cases) {
        doc->setFileName(c.drawing);
        EXPECT_EQ(std::wstring(JnUiRoomQntXsaExport::proposedPath().GetString()), c.expected) << c.drawing;
    }
    QzRegistry_ reg(L"QUANTITIES", KvDb::kForWrite, L"QUANTITIES", false);
    ASSERT_TRUE(reg.setString(L"ASCIIPath", L"\\Out\\"));
    doc->setFileName(L"C:\\Plans\\Haus.dwg");
    EXPECT_EQ(std::wstring(JnUiRoomQntXsaExport::proposedPath().GetString()), parent + L"\\Out\\Haus_rmm.xsa")
        << "\"Quantities\" and \"QUANTITIES\" are one section";
}

TEST_F(RoomXsaTest, WallAndCircumferenceLinesOfAMillimetreDrawing) {
    EXPECT_EQ(std::wstring(JnUiRoomQntXsaExport::text(JnDbQntRoomCalculationData()).GetString()), header())
        << "no rooms: the header alone, without a line break";
    const RmmLines l = lines(office());
    ASSERT_EQ(l.size(), 5u) << "four walls and the circumference; the circumference's sub-area gives none";
    const wchar_t* values[] = {L"10", L"12.5", L"10", L"12.5"};
    const wchar_t* ids[] = {L"0000000011", L"0000000012", L"0000000013", L"0000000014"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(l[i].size(), 10u);
        EXPECT_EQ(l[i][0], L"Putz");
        EXPECT_EQ(l[i][1], rmmText(5066));
        EXPECT_EQ(l[i][2], L"Innenwand");
        EXPECT_EQ(l[i][3], rmmText(8543));
        EXPECT_EQ(l[i][4], L"");
        EXPECT_EQ(l[i][5], values[i]);
        EXPECT_EQ(l[i][6], L"1.01");
        EXPECT_EQ(l[i][7], L"B\u00fcro Nord");
        EXPECT_EQ(l[i][8], L"0");
        EXPECT_EQ(l[i][9], rmmId(8546, ids[i]));
    }
    const std::vector<std::wstring> ring = {L"",     rmmText(5069),
                                            L"",     rmmText(8542),
                                            L"",     L"18",
                                            L"1.01", L"B\u00fcro Nord",
                                            L"0",    rmmId(8567, L"0000000020")};
    EXPECT_EQ(l[4], ring);
}

TEST_F(RoomXsaTest, AReductionWritesTheWallAreaAboveIt) {
    const RmmLines l = lines(office(300));
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[0][5], L"8.8");
    EXPECT_EQ(l[1][5], L"11");
}

TEST_F(RoomXsaTest, NumbersCountAcrossRoomsAndFieldsAreWrittenSafely) {
    JnDbQntRoomCalculationData data = office();
    QzArray<QzQntRoomData> rooms = data.rooms();
    QzQntRoomData second = rooms[0];
    second.room = rmmObjectId(polylineObject());
    second.faces.SetSize(1);
    // Number 11 again, a huge value, a surface with a line feed and a tab, and number 0.
    QzQntWallData* record = dynamic_cast<QzQntWallData*>(second.faces[0].quantities());
    ASSERT_NE(record, nullptr);
    record->area = 1234567e6;
    second.faces[0].setSurface(L"Putz\nFarbe\tweiss");
    QzQntSubEntityData zero = second.faces[0];
    dynamic_cast<QzQntWallData*>(zero.quantities())->mainIds[0] = 0;
    zero.setSurface(L"Putz");
    second.faces.Add(zero);
    rooms.Add(second);
    data.setRooms(rooms);
    QzArray<RmmSelection> entries = data.selection();
    entries.InsertAt(0, entry(second.room, L"2.01", L"Flur\tOst")); // matched by object, not by position
    data.setSelection(entries);

    const std::wstring text = JnUiRoomQntXsaExport::text(data).GetString();
    EXPECT_NE(text.find(L"\r\nPutz\r\nFarbe weiss\t"), std::wstring::npos) << "LF becomes CR LF, a tab a blank";
    const RmmLines l = lines(data);
    ASSERT_EQ(l.size(), 8u) << "seven lines, the surface with a line break counted as two";
    EXPECT_EQ(l[0][6], L"1.01") << "the first room keeps its own entry";
    const std::vector<std::wstring>& again = l[6];
    EXPECT_EQ(again.back(), rmmId(8546, L"0000000011"));
    EXPECT_EQ(again[5], L"1.23457e+06");
    EXPECT_EQ(again[6], L"2.01");
    EXPECT_EQ(again[7], L"Flur Ost");
    EXPECT_EQ(again[8], L"1") << "number 11 stood once before, in the other room";
    EXPECT_EQ(l[7][9], L"") << "number 0 has no id";

    const struct {
        int number;
        const wchar_t* id;
    } ids[] = {{5, L"0000W0000000005"}, {0, L""}, {-3, L""}, {1234567890, L"0000W1234567890"}};
    for (const auto& c : ids)
        EXPECT_EQ(std::wstring(QzUiUtils::createAllrightId(L"W", c.number).GetString()), c.id) << c.number;
}

TEST_F(RoomXsaTest, ARoomWithoutAnEntryOfItsOwnIsNamedByItself) {
    // The room came through a room group: the selection holds only the group.
    auto* areaRoom = new ZevaDbAreaRoom;
    areaRoom->setRoomNumber(L"2.07");
    areaRoom->setDescription(L"Lager|Keller");
    const KvDbObjectId roomId = testkit::addEntity(db, areaRoom);
    JnDbQntRoomCalculationData data = office();
    QzArray<QzQntRoomData> rooms = data.rooms();
    rooms[0].room = rmmObjectId(roomId);
    data.setRooms(rooms);
    QzArray<RmmSelection> entries = data.selection();
    entries[0].number = 1; // a room group
    data.setSelection(entries);
    const RmmLines l = lines(data);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0][6], L"2.07");
    EXPECT_EQ(l[0][7], L"Lager Keller");
}

TEST_F(RoomXsaTest, SubAreaLinesAndWhatGivesNone) {
    JnDbQntRoomCalculationData data = office();
    QzArray<QzQntRoomData> rooms = data.rooms();
    QzQntSubEntityData& wall = rooms[0].faces[0];
    auto* window = new QelDbWindow;
    const KvDbObjectId windowId = testkit::addEntity(db, window);
    auto sub = [](const wchar_t* name, bool vob, const QzQuantitiesData* q) {
        QzQntSubAreaData s;
        s.setName(name);
        s.setType(1);
        s.setVobArea(vob, 0);
        s.setSurface(L"Glas");
        if (q != nullptr) s.setQuantities(q);
        return s;
    };
    QzQntWindowData glass;
    glass.area = 2e6;
    glass.roomQntId = 77;
    glass.styleName = L"Fenster";
    glass.mainIds.Add(30);
    QzQntSubAreaData windowSub = sub(L"Fenster 1", true, &glass);
    windowSub.setEntityId(rmmObjectId(windowId));
    const std::wstring whole = qntuitest::moduleText(L"ZevaQuantitiesDb", 2004);
    QzArray<QzQntSubAreaData> subs;
    subs.Add(sub((whole + L" 1").c_str(), true, &glass)); // the whole surface: no line
    subs.Add(sub(L"aus", false, &glass));                 // not counted: no line
    subs.Add(sub(L"leer", true, nullptr));                // no quantities: no line
    subs.Add(windowSub);
    wall.setSubAreaArray(subs);
    QzQntSubEntityData lost = wall;
    lost.setQuantities(nullptr);
    rooms[0].faces.Add(lost); // a sub-entity without quantities: no line at all
    QzQntSubEntityData gone = rooms[0].faces[1];
    gone.setEntityId(QzDbObjectId());
    rooms[0].faces.Add(gone); // a bounding object that does not open
    data.setRooms(rooms);

    const RmmLines l = lines(data);
    ASSERT_EQ(l.size(), 7u);
    const std::vector<std::wstring> windowLine = {
        L"Glas", rmmText(5066), L"Fenster",        rmmText(8543), L"77",
        L"2",    L"1.01",       L"B\u00fcro Nord", L"0",          rmmId(8549, L"0000000030")};
    EXPECT_EQ(l[1], windowLine) << "a window sub-area writes its room id in field 5";
    const std::vector<std::wstring>& unopened = l[6];
    EXPECT_EQ(unopened[2], L"");
    EXPECT_EQ(unopened[5], L"0");
    EXPECT_EQ(unopened[8], L"1") << "number 12 was written once before";
    EXPECT_EQ(unopened[9], L"");
}

TEST_F(RoomXsaTest, TheFileIsUtf16AndPythonReadsTenFieldsPerLine) {
    const std::string path = driveC() + "/Haus_rmm.xsa";
    ui().expectFile(L"C:\\Haus_rmm.xsa");
    ASSERT_TRUE(JnUiRoomQntXsaExport::run(office()));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    const std::string script = "import sys\n"
                               "t = open(sys.argv[1], encoding='utf-16', newline='').read()\n"
                               "rows = [r.split('\\t') for r in t.split('\\r\\n')]\n"
                               "assert all(len(r) == 10 for r in rows), rows\n"
                               "values = [float(r[5]) for r in rows[1:]]\n"
                               "print(len(rows) - 1, sum(values), '|'.join(rows[0][5:8]))\n";
    const std::string scriptPath = driveC() + "/read_rmm.py";
    std::ofstream(scriptPath) << script;
    FILE* pipe = popen(("python3 " + scriptPath + " " + path).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char answer[128] = {0};
    const size_t n = fread(answer, 1, sizeof answer - 1, pipe);
    EXPECT_EQ(pclose(pipe), 0);
    // The value column is titled as in the building-part file, and the room's number and name columns say so.
    EXPECT_EQ(std::string(answer, n), "5 63.0 Menge|Raumnummer|Raumname\n");
    EXPECT_EQ(rmmText(8507), rmmText(8506));
}

TEST_F(RoomXsaTest, CancelWritesNothingAndAnUnwritableFileAsksAgain) {
    ui().expectFileCancel();
    EXPECT_FALSE(JnUiRoomQntXsaExport::run(office()));

    ui().expectFile(L"C:\\fehlt\\Haus_rmm.xsa");
    ui().expectMessageBox(IDOK);
    ui().expectFile(L"C:\\Haus2_rmm.xsa");
    EXPECT_TRUE(JnUiRoomQntXsaExport::run(office()));
    EXPECT_EQ(count(L"[message box]"), 1);
    EXPECT_GE(count(rmmText(4036)), 1);
    EXPECT_TRUE(std::ifstream(driveC() + "/Haus2_rmm.xsa").good());
    EXPECT_TRUE(ui().pending().empty());
}

} // namespace

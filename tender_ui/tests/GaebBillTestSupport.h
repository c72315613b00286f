#pragma once
// What the tests of the two GAEB writers share: the areas service of GaebAreasTestSupport.h,
// and a fixture with the records the bills are made of (walls and the
// 4 x 5 m room).
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GaebAreasTestSupport.h"
#include "TenderUiTestSupport.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaGaebExportUi/JnUiGaebOutputSettingsData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvdb/KvDbEntities.h"
#include "testkit/ModelSpace.h"
#include "kvbase/WinPath.h"
#include "kvdb/KvDbObject.h"
#include "kvrx/KvRxDictionary.h"
#include "kvwin/files.h"
#include "mfcx/CFile.h"

namespace gaebbilltest {

// The bytes of a Latin text in code page 1252.
inline std::string u8(const CString& text) {
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text[i] < 0x100 ? text[i] : '?');
    return out;
}

inline std::string uiText(unsigned id) { return u8(CString(gaebuitest::moduleText(L"ZevaGaebExportUi", id).c_str())); }

// Fixed clock, a metre drawing, the folder C:\g2k, and the records the bills are made of.
template <class Writer>
class GaebBillTest : public gaebuitest::TenderHostTest {
protected:
    void SetUp() override {
        TenderHostTest::SetUp();
        ::setenv("KORVEX_FIXED_TIME", "2024-03-05T09:07:00", 1);
        ASSERT_EQ(db->setInsunits(6), Korv::eOk); // metres
        (void)::CreateDirectoryW(L"C:\\g2k", nullptr);
    }
    void TearDown() override {
        ::unsetenv("KORVEX_FIXED_TIME");
        mfcx::failNthFileWrite(0);
        JnDbExtCatalogsManager::instance().objects().clear();
        TenderHostTest::TearDown();
    }
    static std::string bytes(const wchar_t* path) {
        std::ifstream in(kv::WinPath::toNative(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool exists(const wchar_t* path) { return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }
    // Assigns the catalogue position "Innenputz" (023.001, m2, chosen by object selection) to the
    // object's plies, with its quantity, unit price and formula; false when the object has no
    // cache entry.
    static bool addInnenputz(const KvDbObjectId& id, double quantity, double price, std::initializer_list<int> plies,
                             const wchar_t* formula = nullptr) {
        JnDbDataCacheObject* cached = JnDbExtCatalogsManager::instance().objects().getObject(id);
        if (cached == nullptr) return false;
        JnDbExtCatalogData m;
        m.setName(L"Innenputz");
        m.setQuantity(quantity);
        if (formula != nullptr) m.setFormula(formula);
        m.setQuantityUnit(L"m2");
        m.setPrice(price);
        JnDbMatId key;
        key.setApplySrc(JnDbMatId::kObjectSelection);
        key.setObjectType(QzDbDefinesManager::instance().objectFromKvDbObject(id, true));
        key.setCode(L"023.001");
        m.setMatId(key);
        QzArray<int> chosen;
        for (int ply : plies) chosen.Add(ply);
        m.getPlies().setPlies(chosen);
        (void)cached->addMaterial(m, KvDbObjectId());
        return true;
    }
    static JnUiGaebOutputSettingsData settings(const wchar_t* phase = L"D81",
                                               int format = JnUiGaebOutputSettingsData::kGaeb2000) {
        JnUiGaebOutputSettingsData s;
        s.phase = phase;
        s.projectName = L"Neubau EFH";
        s.currency = L"eur Euro";
        s.format = format;
        return s;
    }
    // A writer with every option bit set (or `word` in every row).
    static std::unique_ptr<Writer> writer(const JnUiGaebOutputSettingsData& s, unsigned word = 0xFFFFFFFFu) {
        auto w = std::make_unique<Writer>();
        w->settings = s;
        w->mode = 2;
        for (int row = 0; row < JnUiGaebOutputManager::kOptionRows; ++row) {
            w->bpRangeFlags1.Add(word);
            w->bpRangeFlags2.Add(word);
        }
        return w;
    }
    static QzQntEntityData entity(QzQntEntityType kind, const QzQuantitiesData& q,
                                  const wchar_t* description = L"Objekt") {
        QzQntEntityData e;
        e.setType(kind);
        e.setDescription(description);
        e.setQuantities(&q);
        return e;
    }
    // The ply part of ply 0 of a wall, as the take-off makes it.
    static QzQntSubAreaData plyPart(const QzQntWallData& q) {
        QzQntSubAreaData part;
        part.setSubEntity(zeva::kSubAreaWall);
        part.setPly(0);
        part.setQuantities(&q);
        return part;
    }
    // A wall whose first sub-area is a ply part of ply 0, as the take-off makes them.
    static QzQntEntityData wallEntity(const QzQntWallData& q, const wchar_t* description = L"Wand") {
        QzQntEntityData e = entity(QzQntEntityType::kWall, q, description);
        e.addSubArea(plyPart(q));
        return e;
    }
    // A window in a wall of plies: its size, and its area and volume in each ply.
    static QzQntWindowData plyWindow(std::initializer_list<unsigned> ids, double width, double height,
                                     std::initializer_list<double> areas, std::initializer_list<double> volumes) {
        QzQntWindowData window;
        for (unsigned id : ids) window.mainIds.Add(id);
        window.width = width;
        window.height = height;
        for (double a : areas) window.plyAreas.Add(a);
        for (double v : volumes) window.plyVolumes.Add(v);
        return window;
    }
    static QzQntWallData wallRecord(std::initializer_list<unsigned> ids, double area, double volume) {
        QzQntWallData q;
        for (unsigned id : ids) q.mainIds.Add(id);
        q.area = area;
        q.volume = volume;
        q.story = L"EG";
        q.styleName = L"Standard";
        return q;
    }
    static QzQntWallPlyData ply(const wchar_t* name, double length, double width, double height, double area,
                                double volume) {
        QzQntWallPlyData p;
        p.componentName = name;
        p.length = length;
        p.width = width;
        p.height = height;
        p.area = area;
        p.volume = volume;
        return p;
    }
    static QzQntSubEntityData part(int kind, const QzQuantitiesData& record, const wchar_t* description) {
        QzQntSubEntityData p;
        p.setRoomObjType(static_cast<short>(kind));
        p.setQuantities(&record);
        p.setDescription(description);
        p.setSurface(L"Putz");
        return p;
    }
    // The whole surface first, as the room calculation files it.
    static void addWholeSurface(QzQntSubEntityData& p, double width, double height, double area) {
        QzQntFilingData surface;
        surface.width = width;
        surface.height = height;
        surface.area = area;
        QzQntSubAreaData whole;
        whole.setType(1);
        whole.setSubEntity(zeva::kSubAreaDoor);
        whole.setName(L"Gesamt");
        ASSERT_TRUE(whole.setVobAreaLength(1));
        whole.setVobArea(true, 0);
        whole.setQuantities(&surface);
        p.addSubArea(whole);
    }
    // A sub-area of a surface: its kind (2 a window, 1 a surface part), area, deduction and VOB flag.
    static void addSubArea(QzQntSubEntityData& p, short subEntity, const wchar_t* name, double area, bool subtract,
                           bool vob) {
        QzQntFilingData record;
        record.area = area;
        QzQntSubAreaData subArea;
        subArea.setSubEntity(subEntity);
        subArea.setName(name);
        subArea.setSubtract(subtract);
        ASSERT_TRUE(subArea.setVobAreaLength(1));
        subArea.setVobArea(vob, 0);
        subArea.setQuantities(&record);
        p.addSubArea(subArea);
    }
    // Walls whose figures are thirds, past the bill's three decimals: on EG 25/3, 32.5/3 and
    // 40/3 m2 (8.333, 10.833 and 13.333 written), on OG 10/3 m2 (3.333), each 1/3 m3 (0.333).
    static QzArray<QzQntEntityData> thirdsWalls() {
        const struct {
            const wchar_t* story;
            double area;
        } rows[] = {{L"EG", 25.0 / 3}, {L"EG", 32.5 / 3}, {L"EG", 40.0 / 3}, {L"OG", 10.0 / 3}};
        QzArray<QzQntEntityData> walls;
        unsigned id = 1;
        for (const auto& row : rows) {
            QzQntWallData q = wallRecord({id++}, row.area, 1.0 / 3);
            q.story = row.story;
            walls.Add(wallEntity(q));
        }
        return walls;
    }
    // Two walls of one style whose sub-areas are past the bill's three decimals. Wall A, one ply:
    // 13.3334 m2 / 3.0004 m3 less an opening of 3.3336 m2 / 1.0006 m3 that VOB deducts, printed
    // 13.333 - 3.334 = 9.999 m2 and 3.000 - 1.001 = 1.999 m3, where its own net figures 9.9998 /
    // 1.9998 are written 10.000 / 2.000. Wall B, two plies of 5.0004 m2 each (its own area 5.0004,
    // not theirs added) and 1.0004 + 2.0004 m3 (its own volume 3.0008, written 3.001).
    static QzArray<QzQntEntityData> deductedAndPliedWalls() {
        // The take-off's wall and ply hold the net figures, its ply part the ply as a whole.
        QzQntWallData a = wallRecord({1}, 13.3334 - 3.3336, 3.0004 - 1.0006);
        a.plies.Add(ply(L"Mauerwerk", 5.0, 0.3, 2.5, 13.3334 - 3.3336, 3.0004 - 1.0006));
        QzQntWallData whole = a;
        whole.plies[0] = ply(L"Mauerwerk", 5.0, 0.3, 2.5, 13.3334, 3.0004);
        QzQntWallData opening = wallRecord({2}, 3.3336, 1.0006);
        QzQntSubAreaData deducted;
        deducted.setSubEntity(zeva::kSubAreaNone);
        deducted.setPly(0);
        deducted.setSubtract(true);
        EXPECT_TRUE(deducted.setVobAreaLength(1));
        EXPECT_TRUE(deducted.setVobVolumeLength(1));
        deducted.setVobArea(true, 0);
        deducted.setVobVolume(true, 0);
        deducted.setQuantities(&opening);
        QzQntEntityData wallA = entity(QzQntEntityType::kWall, a, L"Wand A");
        wallA.addSubArea(plyPart(whole));
        wallA.addSubArea(deducted);

        QzQntWallData b = wallRecord({3}, 5.0004, 1.0004 + 2.0004);
        b.plies.Add(ply(L"Putz", 2.0, 0.1, 2.5, 5.0004, 1.0004));
        b.plies.Add(ply(L"Mauerwerk", 2.0, 0.2, 2.5, 5.0004, 2.0004));
        QzQntEntityData wallB = wallEntity(b, L"Wand B");

        QzArray<QzQntEntityData> walls;
        walls.Add(wallA);
        walls.Add(wallB);
        return walls;
    }
    // A room whose perimeter is made of two parts past the bill's three decimals: 10/3 m
    // standing for two quantity numbers and 13/3 m for one. Each prints its length once
    // (3.333 and 4.333).
    static QzQntRoomData roomOfPerimeters(const KvDbObjectId& id) {
        QzQntRoomData r;
        r.room.getId() = id;
        QzQntPLineData a;
        a.length = 10.0 / 3;
        a.mainIds.Add(1);
        a.mainIds.Add(2);
        r.faces.Add(part(4, a, L"Umfang"));
        QzQntPLineData b;
        b.length = 13.0 / 3;
        b.mainIds.Add(3);
        r.faces.Add(part(4, b, L"Umfang"));
        return r;
    }
    // A room whose wall and ceiling are made of sub-areas with figures past the bill's three
    // decimals: the wall 10.0004 less a window 1.0006 that VOB deducts and a door 2 that it
    // keeps (the wall's own area 8.9998), the ceiling 1.0004 + 2.0004 (its own area 3.0008).
    static QzQntRoomData roomOfSubAreas(const KvDbObjectId& id) {
        QzQntRoomData r;
        r.room.getId() = id;
        QzQntWallData wall;
        wall.area = 10.0004 - 1.0006;
        QzQntSubEntityData w = part(1, wall, L"Wand");
        addWholeSurface(w, 4.0001, 2.5, 10.0004);
        addSubArea(w, 2, L"Fenster", 1.0006, true, true);
        addSubArea(w, 3, L"Tuer", 2.0, true, false);
        r.faces.Add(w);
        QzQntSlabData ceiling;
        ceiling.area = 1.0004 + 2.0004;
        QzQntSubEntityData c = part(3, ceiling, L"Decke");
        addWholeSurface(c, 0, 0, 1.0004);
        addSubArea(c, 2, L"Erker", 2.0004, false, true);
        r.faces.Add(c);
        return r;
    }
    // The 4 x 5 m room, 2.5 m high: four wall surfaces, floor, ceiling and perimeter.
    static QzQntRoomData roomRecord(const KvDbObjectId& id, double ceilingArea = 20) {
        QzQntRoomData r;
        r.room.getId() = id;
        const double lengths[4] = {4, 5, 4, 5};
        for (int i = 0; i < 4; ++i) {
            QzQntWallData wall;
            wall.area = lengths[i] * 2.5;
            QzQntSubEntityData p = part(1, wall, L"Wand");
            addWholeSurface(p, lengths[i], 2.5, lengths[i] * 2.5);
            r.faces.Add(p);
        }
        QzQntSlabData floor;
        floor.area = 20;
        floor.thresholdArea = 0.2;
        QzQntSubEntityData f = part(2, floor, L"Boden");
        addWholeSurface(f, 0, 0, 20);
        r.faces.Add(f);
        QzQntSlabData ceiling;
        ceiling.area = ceilingArea;
        QzQntSubEntityData c = part(3, ceiling, L"Decke");
        addWholeSurface(c, 0, 0, ceilingArea);
        r.faces.Add(c);
        QzQntPLineData perimeter;
        perimeter.length = 18;
        perimeter.mainIds.Add(1);
        r.faces.Add(part(4, perimeter, L"Umfang"));
        return r;
    }
    // roomRecord with a window in its first wall: 1.0006 m2 that VOB deducts, its inner reveal
    // `reveal` m2.
    static QzQntRoomData roomWithRevealedWindow(const KvDbObjectId& id, double reveal) {
        QzQntRoomData r = roomRecord(id);
        QzQntFilingData window;
        window.area = 1.0006;
        window.roomRevealArea = reveal;
        QzQntSubAreaData subArea;
        subArea.setSubEntity(zeva::kSubAreaWindow);
        subArea.setName(L"Fenster");
        subArea.setSubtract(true);
        EXPECT_TRUE(subArea.setVobAreaLength(1));
        subArea.setVobArea(true, 0);
        subArea.setQuantities(&window);
        r.faces[0].addSubArea(subArea);
        return r;
    }
    // A calculation of one such room per id, selected as they are, and the groups
    // selected in the given order.
    static JnDbQntRoomCalculationData roomCalculation(std::initializer_list<KvDbObjectId> rooms,
                                                      std::initializer_list<KvDbObjectId> groups = {}) {
        JnDbQntRoomCalculationData calculation;
        int index = 0;
        for (const KvDbObjectId& id : rooms) {
            QzQntRoomData record = roomRecord(id);
            calculation.setRoomAt(index++, record);
        }
        QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData> selection;
        for (const KvDbObjectId& id : groups) {
            JnDbQntRoomCalculationData::QzQntRoomSelectionData entry;
            entry.id.getId() = id;
            entry.number = 1;
            selection.Add(entry);
        }
        selection.Add(JnDbQntRoomCalculationData::QzQntRoomSelectionData());
        calculation.setSelection(selection);
        return calculation;
    }
    // Area rooms A to D and three groups: G1 holds A and B, G2 B and C, G3 only A; D is
    // in no group. The groups are selected G2, G1, G3, so G1 takes A (and lists B again),
    // G3 takes no room, and D falls to the rooms of no group.
    JnDbQntRoomCalculationData roomGroupScene(GaebRoomAreas& areas) {
        std::vector<KvDbObjectId> rooms, groups;
        for (const wchar_t* name : {L"A", L"B", L"C", L"D"}) {
            rooms.push_back(testkit::addEntity(this->db, new ZevaDbAreaRoom));
            areas.names.push_back({rooms.back(), name, CString(L"Raum ") + name});
        }
        for (const wchar_t* name : {L"G1", L"G2", L"G3"}) {
            groups.push_back(testkit::addEntity(this->db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0))));
            areas.names.push_back({groups.back(), name, CString(L"Gruppe ") + name});
        }
        areas.groups = {{groups[0], {rooms[0], rooms[1]}}, {groups[1], {rooms[1], rooms[2]}}, {groups[2], {rooms[0]}}};
        return roomCalculation({rooms[0], rooms[1], rooms[2], rooms[3]}, {groups[1], groups[0], groups[2]});
    }
};

} // namespace gaebbilltest

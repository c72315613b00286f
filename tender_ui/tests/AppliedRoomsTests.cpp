// The applied-materials pages on the area rooms of a drawing: the room page of the room
// quantities sheet (rooms by number and description, one question for all rooms) and the
// room view of the tender sheet's page (refreshing brings new rooms in, edits stay).
#include <algorithm>
#include <functional>
#include <memory>

#include "GaebAreasTestSupport.h"
#include "RoomHandOverTestSupport.h"
#include "TenderUiTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbDataRMM.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportUi/JnUiCmdGaebExport.h"
#include "ZevaGaebExportUi/JnUiGaebAppliedMaterialsPage.h"
#include "ZevaGaebExportUi/JnUiGaebAppliedMaterialsPageRMM.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebObjectMaterialsRmmTreeGrid.h"
#include "ZevaGaebExportUi/JnUiGaebPropSheet.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvui/UiDriver.h"
#include "mfcx/CWnd.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "testkit/ModelSpace.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"

namespace {

using Status = JnDbExtCatalogDataStatus;

// The areas service of these tests: numbers and descriptions of the rooms by id as well,
// and the room records a room calculation hands out (all for an empty list, else those
// asked for).
class RoomPageAreas : public gaebbilltest::GaebRoomAreas {
public:
    using GaebRoomAreas::getDescription;
    using GaebRoomAreas::getNumber;
    Korv::ErrorStatus getDescription(const KvDbObjectId& id, CString& text, bool withStory) override {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return Korv::eBadInput;
        const Korv::ErrorStatus es = getDescription(object, text, withStory);
        object->close();
        return es;
    }
    Korv::ErrorStatus getNumber(const KvDbObjectId& id, CString& text, bool withStory) override {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return Korv::eBadInput;
        const Korv::ErrorStatus es = getNumber(object, text, withStory);
        object->close();
        return es;
    }
    Korv::ErrorStatus calculateRooms(const KvDbObjectIdArray& rooms, QzArray<QzRoomQntData>& out,
                                     const CString&) override {
        for (INT_PTR i = 0; i < records.GetSize(); ++i)
            if (rooms.length() == 0 || rooms.contains(records[i].room)) out.Add(records[i]);
        return Korv::eOk;
    }
    QzArray<QzRoomQntData> records;
};

class AppliedRoomsTest : public gaebuitest::TenderHostTest {
protected:
    void SetUp() override {
        TenderHostTest::SetUp();
        mAreas = std::make_unique<gaebbilltest::GaebAreasScope>(true, &areas);
    }
    void TearDown() override {
        JnDbExtMatSelectionManager::instance().clearRoomsCache();
        JnDbExtCatalogsManager::instance().objects().clear();
        (void)JnDbExtMaterialStyleManager::instance().closeExternalMaterialsCatalog(false);
        JnUiGaebDialogManager::instance()->setMode(JnUiGaebDialogManager::kNone);
        mAreas.reset();
        TenderHostTest::TearDown();
    }
    // A wall of the style "Innenwand" from a to b.
    KvDbObjectId wall(double x0, double y0, double x1, double y1) {
        if (mWallStyle.isNull()) {
            EXPECT_EQ(QelDbStyle::create(db, QelDbWallStyle::desc(), L"Innenwand", mWallStyle), Korv::eOk);
        }
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(x0, y0, 0), KvGePoint3d(x1, y1, 0), 0.24, 2.5), Korv::eOk);
        EXPECT_EQ(w->setStyleId(mWallStyle), Korv::eOk);
        return testkit::addEntity(db, w);
    }
    // An area room with the number and description, bounded by the walls (their inner faces).
    KvDbObjectId room(const wchar_t* number, const wchar_t* description, std::initializer_list<KvDbObjectId> walls) {
        const KvDbObjectId id = testkit::addEntity(db, new ZevaDbAreaRoom);
        areas.names.push_back({id, number, description});
        QzRoomQntData record;
        record.room = id;
        record.roomNumber = number;
        record.roomDescription = description;
        QzRoomQntTypeData kind;
        kind.kind = zeva::kRoomWalls;
        int face = 0;
        for (const KvDbObjectId& w : walls) {
            QzRoomQntSubAreaData place;
            place.object = w;
            place.text = L"Innenseite";
            place.number = ++face;
            QzRoomQntEntityData entity;
            entity.object = w;
            entity.name = L"Wand";
            entity.surfaces.Add(place);
            kind.objects.Add(entity);
        }
        record.kinds.Add(kind);
        areas.records.Add(record);
        // The applied-materials pages list only rooms whose places carry a position.
        JnDbExtMatSelectionManager::instance().initRoomsCache(id);
        JnDbDataRMM model;
        model.setContext(0);
        KvDbObjectIdArray one;
        one.append(id);
        model.init(one);
        assignEverywhere(model, L"000.1");
        EXPECT_EQ(model.apply(), Korv::eOk);
        JnDbExtCatalogsManager::instance().objects().clear();
        return id;
    }
    static JnDbExtCatalogData position(const wchar_t* code) {
        JnDbExtCatalogData m;
        m.setCatalogType(0);
        m.setName(code);
        m.setCode(code);
        m.setInternalCode(code);
        m.setQuantityUnit(L"m2");
        m.setFormula(L"AREA");
        m.setWPSource(L"Putz\\Innen (Raum)");
        return m;
    }
    // Ticks every place of the model's drawing objects and gives each the position `code`.
    static void assignEverywhere(JnDbDataRMM& model, const wchar_t* code) {
        for (auto& description : model.children)
            for (auto& r : description.children)
                for (auto& type : r.children)
                    for (auto& kind : type.children)
                        for (auto& style : kind.children)
                            for (auto& object : style.children)
                                if (object.getType() == JnDbSelectionDataObject::kObjectEntry)
                                    for (auto& place : object.children) place.setStatus(Status::kSelected, true, false);
        QzArray<JnDbExtCatalogData> positions;
        positions.Add(position(code));
        JnDbMatToEquivalentMatsPairs pairs;
        ASSERT_EQ(model.assign(positions, pairs), Korv::eOk);
    }
    // Prices every material shown in the model.
    static void everyMaterial(JnDbDataRMM& model, const std::function<void(JnDbExtCatalogData&)>& change) {
        for (auto& description : model.children)
            for (auto& r : description.children)
                for (auto& type : r.children)
                    for (auto& kind : type.children)
                        for (auto& style : kind.children)
                            for (auto& object : style.children)
                                for (auto& place : object.children)
                                    for (INT_PTR m = 0; m < place.materialArray.GetSize(); ++m)
                                        change(place.materialArray[m]);
    }
    static void priceEverywhere(JnDbDataRMM& model, double price) {
        everyMaterial(model, [price](JnDbExtCatalogData& m) { m.setPrice(price); });
    }
    // The prices of the room positions the object carries, read afresh from the drawing.
    static std::vector<double> roomPrices(const KvDbObjectId& id) {
        JnDbDataCacheObjects cache;
        std::vector<double> out;
        JnDbDataCacheObject* entry = cache.getObject(id);
        for (const JnDbDataCacheMaterial* m = entry ? entry->materials().first() : nullptr; m != nullptr; m = m->next())
            if (m->mData.getMatId().getApplySrc() == JnDbMatId::kRoom) out.push_back(m->mData.getPrice());
        return out;
    }
    static int comboCount(kvui::DialogDriver& d, int id) {
        return static_cast<int>(::SendMessageW(d.control(id), CB_GETCOUNT, 0, 0));
    }
    static std::wstring comboText(kvui::DialogDriver& d, int id) {
        wchar_t text[256] = {};
        ::GetWindowTextW(d.control(id), text, 256);
        return text;
    }

    RoomPageAreas areas;
    KvDbObjectId mWallStyle;

private:
    std::unique_ptr<gaebbilltest::GaebAreasScope> mAreas;
};

// ---- the room page of the room quantities sheet (mode 3)

class RoomSheet : public QzUiPropertySheet {
public:
    explicit RoomSheet(QzUiPropertyPage* page) : QzUiPropertySheet(nullptr, 0, 10999) {
        AddPage(page);
        (void)addProperty(page);
    }
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
};

class RoomPageTest : public AppliedRoomsTest {
protected:
    // The room page as the room quantities sheet gets it from the tender service, with the
    // calculation of `rooms` handed over; `act` drives the sheet.
    void onRoomPage(std::initializer_list<KvDbObjectId> rooms,
                    const std::function<void(kvui::DialogDriver&, JnUiGaebAppliedMaterialsPageRMM&)>& act) {
        ZevaIfGaebExport* tender = zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport");
        ASSERT_NE(tender, nullptr);
        auto* page = dynamic_cast<JnUiGaebAppliedMaterialsPageRMM*>(
            static_cast<QzUiPropertyPage*>(tender->createAppliedMaterialsPage(3)));
        ASSERT_NE(page, nullptr);
        KvDbObjectIdArray ids;
        for (const KvDbObjectId& id : rooms) ids.append(id);
        const std::shared_ptr<void> calculation = gaebuitest::roomCalculationOf(ids);
        tender->setCalculationData(calculation.get());
        {
            RoomSheet sheet(page);
            ui().expectDialog({L"ZevaGaebExportUi", 10007}, [&](kvui::DialogDriver& d) { act(d, *page); });
            (void)sheet.DoModal();
        }
        tender->setCalculationData(nullptr);
    }
    static JnUiGaebObjectMaterialsRmmTreeGrid& grid(JnUiGaebAppliedMaterialsPageRMM& page) {
        return *dynamic_cast<JnUiGaebObjectMaterialsRmmTreeGrid*>(
            page.getProperty(JnUiGaebAppliedMaterialsPage::kRoomsGrid));
    }
};

TEST_F(RoomPageTest, TwoRoomsOfOneDescriptionAreListedOnceAndTheFirstIsChosen) {
    const KvDbObjectId flur = room(L"0.01", L"Flur", {wall(0, 0, 4, 0)});
    const KvDbObjectId buero1 = room(L"0.02", L"Buero", {wall(0, 5, 4, 5)});
    const KvDbObjectId buero2 = room(L"0.03", L"Buero", {wall(0, 9, 4, 9)});
    bool ran = false;
    onRoomPage({flur, buero1, buero2}, [&](kvui::DialogDriver& d, JnUiGaebAppliedMaterialsPageRMM& page) {
        ASSERT_EQ(page.rooms().GetSize(), 3);
        EXPECT_EQ(comboCount(d, JnUiGaebAppliedMaterialsPageRMM::kRoomNumber), 3);
        EXPECT_EQ(comboCount(d, JnUiGaebAppliedMaterialsPageRMM::kRoomDescription), 2) << "each description once";
        EXPECT_EQ(page.roomIndex(), 0);
        EXPECT_EQ(comboText(d, JnUiGaebAppliedMaterialsPageRMM::kRoomNumber), L"0.01");
        EXPECT_EQ(comboCount(d, JnUiGaebAppliedMaterialsPageRMM::kQuantityType), 1);
        EXPECT_GT(grid(page).rows(), 1) << "the room's walls are shown";

        d.select(JnUiGaebAppliedMaterialsPageRMM::kRoomDescription, L"Buero");
        EXPECT_EQ(page.roomIndex(), 1) << "the first room of the description";
        EXPECT_EQ(comboText(d, JnUiGaebAppliedMaterialsPageRMM::kRoomNumber), L"0.02");
        EXPECT_EQ(grid(page).getVal().children[0].children[0].getId(), buero1);

        d.select(JnUiGaebAppliedMaterialsPageRMM::kRoomNumber, 2);
        EXPECT_EQ(page.roomIndex(), 2);
        EXPECT_EQ(comboText(d, JnUiGaebAppliedMaterialsPageRMM::kRoomDescription), L"Buero");
        ran = true;
        d.cancel();
    });
    EXPECT_TRUE(ran);
}

TEST_F(RoomPageTest, EditsInTwoRoomsAskOnceAndAreBothWritten) {
    const KvDbObjectId w1 = wall(0, 0, 4, 0), w2 = wall(0, 5, 4, 5), w3 = wall(0, 9, 4, 9);
    const KvDbObjectId a = room(L"0.01", L"Buero", {w1});
    const KvDbObjectId b = room(L"0.02", L"Buero", {w2});
    (void)room(L"0.03", L"Flur", {w3});
    int questions = 0;
    for (int answer : {IDNO, IDYES}) {
        questions = 0;
        onRoomPage({a, b}, [&](kvui::DialogDriver& d, JnUiGaebAppliedMaterialsPageRMM& page) {
            ASSERT_EQ(page.rooms().GetSize(), 2);
            priceEverywhere(grid(page).getVal(), 12.5);
            d.select(JnUiGaebAppliedMaterialsPageRMM::kRoomNumber, 1); // stores the first room's edits
            ASSERT_EQ(page.roomIndex(), 1);
            priceEverywhere(grid(page).getVal(), 20.0);
            ui().expectMessageBox([&questions, answer](const kvui::MessageBoxRequest& r) {
                ++questions;
                EXPECT_EQ(r.text, gaebuitest::moduleText(L"ZevaGaebExportUi", 5275));
                return answer;
            });
            d.ok();
        });
        EXPECT_EQ(questions, 1) << "one question for both rooms";
        if (answer == IDNO) {
            EXPECT_EQ(roomPrices(w1), std::vector<double>{0.0}) << "No writes nothing";
            EXPECT_EQ(roomPrices(w2), std::vector<double>{0.0});
        }
    }
    EXPECT_EQ(roomPrices(w1), std::vector<double>{12.5});
    EXPECT_EQ(roomPrices(w2), std::vector<double>{20.0});
    EXPECT_EQ(roomPrices(w3), std::vector<double>{0.0}) << "a room not handed over is not touched";
}

// An edit the drawing refuses to write (a position of a catalogue without name cannot name its
// property set) is named with the object and the status and counts as refused; OK then leaves
// the page open with its edits, and the question comes again on the next OK.
TEST_F(RoomPageTest, AnEditTheDrawingRefusesIsNamedAndOkKeepsThePageOpen) {
    const KvDbObjectId w = wall(0, 0, 4, 0);
    const KvDbObjectId a = room(L"0.01", L"Buero", {w});
    const std::wstring format = gaebuitest::moduleText(L"ZevaGaebExportUi", 4067);
    const std::wstring lead = format.substr(0, format.find(L'%'));
    const int refusedBefore = kv::refusedCommandCount(), linesBefore = count(lead);
    int questions = 0;
    onRoomPage({a}, [&](kvui::DialogDriver& d, JnUiGaebAppliedMaterialsPageRMM& page) {
        everyMaterial(grid(page).getVal(), [](JnDbExtCatalogData& m) {
            m.setPrice(12.5);
            m.setCatalogType(7);
        });
        ui().expectMessageBox([&questions](const kvui::MessageBoxRequest&) {
            ++questions;
            return IDYES;
        });
        d.ok();
        EXPECT_EQ(questions, 1);
        EXPECT_TRUE(::IsWindow(page.GetSafeHwnd())) << "the page stays open";
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, 1);
        EXPECT_EQ(count(lead) - linesBefore, 1) << kv::toUtf8(transcript());
        EXPECT_TRUE(page.hasRoomChanges()) << "the edits stay on the page";
        ui().expectMessageBox([&questions](const kvui::MessageBoxRequest&) {
            ++questions;
            return IDNO;
        });
        d.ok();
    });
    EXPECT_EQ(questions, 2) << "asked again on the second OK, answered No";
    EXPECT_EQ(roomPrices(w), std::vector<double>{0.0}) << "nothing written";
}

// ---- the room view of the tender sheet (mode 0)

class RoomViewTest : public AppliedRoomsTest {
protected:
    static void writeGeneral(const wchar_t* name, const wchar_t* value) {
        QzRegistry_ general(L"General", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(general.setString(name, value));
    }
    void onAppliedPage(const std::function<void(kvui::DialogDriver&, JnUiGaebAppliedMaterialsPage&)>& check) {
        KvDbDatabase catalogue(true, true);
        ASSERT_EQ(catalogue.saveAs(L"C:\\Katalog.dwg"), Korv::eOk);
        writeGeneral(L"GAEBExtCatalogPath", L"C:\\Katalog.dwg");
        bool ran = false;
        ui().expectDialog({L"ZevaGaebExportUi", 1013}, [&](kvui::DialogDriver& d) {
            auto* sheet = dynamic_cast<JnUiGaebPropSheet*>(CWnd::FromHandlePermanent(d.window()));
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(d.page(4));
            auto* page = dynamic_cast<JnUiGaebAppliedMaterialsPage*>(sheet->GetActivePage());
            ASSERT_NE(page, nullptr);
            check(d, *page);
            ran = true;
            d.cancel();
        });
        JnUiCmdGaebExport::externalCatalogs();
        EXPECT_TRUE(ran);
    }
    static JnUiGaebObjectMaterialsRmmTreeGrid& grid(JnUiGaebAppliedMaterialsPage& page) {
        return *dynamic_cast<JnUiGaebObjectMaterialsRmmTreeGrid*>(
            page.getProperty(JnUiGaebAppliedMaterialsPage::kRoomsGrid));
    }
    // The ids of the rooms of the model, description by description.
    static std::vector<KvDbObjectId> roomsOf(const JnDbDataRMM& model) {
        std::vector<KvDbObjectId> ids;
        for (const auto& description : model.children)
            for (const auto& r : description.children) ids.push_back(r.getId());
        return ids;
    }
};

// The room view lists the rooms whose places the session has measured (the rooms cache);
// refreshing measures all rooms of the list and brings the others in.
TEST_F(RoomViewTest, RefreshingBringsNewRoomsIntoBothModelsAndKeepsTheEdits) {
    const KvDbObjectId a = room(L"0.01", L"Buero", {wall(0, 0, 4, 0)});
    const KvDbObjectId b = room(L"0.02", L"Buero", {wall(0, 5, 4, 5)});
    const KvDbObjectId c = room(L"0.03", L"Flur", {wall(0, 9, 4, 9)});
    JnDbExtMatSelectionManager& engine = JnDbExtMatSelectionManager::instance();
    engine.clearRoomsCache();
    engine.initRoomsCache(a); // only the first room has been measured so far
    onAppliedPage([&](kvui::DialogDriver& d, JnUiGaebAppliedMaterialsPage& page) {
        d.select(JnUiGaebAppliedMaterialsPage::kView, gaebuitest::moduleText(L"ZevaGaebExportUi", 5373));
        ASSERT_TRUE(page.isRoomsView());
        ASSERT_EQ(roomsOf(grid(page).getVal()), std::vector<KvDbObjectId>{a});
        ASSERT_EQ(roomsOf(page.referenceRooms()), std::vector<KvDbObjectId>{a});
        priceEverywhere(grid(page).getVal(), 12.5);
        const JnDbDataRMMRoom edited = grid(page).getVal().children[0].children[0];

        d.click(JnUiGaebAppliedMaterialsPage::kRefreshRooms);
        std::vector<KvDbObjectId> shown = roomsOf(grid(page).getVal()), known = roomsOf(page.referenceRooms());
        std::sort(shown.begin(), shown.end());
        std::sort(known.begin(), known.end());
        std::vector<KvDbObjectId> all{a, b, c};
        std::sort(all.begin(), all.end());
        EXPECT_EQ(shown, all) << "the edited model lists the new rooms";
        EXPECT_EQ(known, all) << "and so does the reference";
        for (const auto& description : grid(page).getVal().children)
            for (const auto& r : description.children) {
                if (r.getId() == a) {
                    EXPECT_TRUE(r == edited) << "the first room keeps its edit";
                    continue;
                }
                const JnDbDataRMMRoom* reference = nullptr;
                for (const auto& other : page.referenceRooms().children)
                    for (const auto& candidate : other.children)
                        if (candidate.getId() == r.getId()) reference = &candidate;
                ASSERT_NE(reference, nullptr);
                EXPECT_TRUE(r == *reference) << "a new room is no edit";
            }
        EXPECT_TRUE(page.hasChanges());
        priceEverywhere(grid(page).getVal(), 0.0);
        EXPECT_FALSE(page.hasChanges()) << "with the edit undone nothing is left to write";
    });
}

} // namespace

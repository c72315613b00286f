// The user-interface services handed to the tender database: material quantities per ply,
// the property sets of a room surface, the pages by mode and the calculation name.
#include <cstdlib>
#include <memory>

#include "TenderUiTestSupport.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/ZevaIfUiGaeDbUiInterface.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "testkit/ModelSpace.h"

namespace {

class TenderServicesTest : public gaebuitest::TenderHostTest {
protected:
    void TearDown() override {
        JnUiGaebDialogManager::instance()->setData(nullptr);
        JnUiGaebDialogManager::instance()->setMode(-1);
        TenderHostTest::TearDown();
    }
    KvDbObjectId wall() {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
        return testkit::addEntity(db, w);
    }
    // A priced material of the object's kind with the plies, attached to the object; its set's name.
    CString attach(const KvDbObjectId& object, std::initializer_list<int> plies, double price, double quantity) {
        QzArray<int> list;
        for (int p : plies) list.Add(p);
        JnDbDataPlies numbers;
        numbers.setPlies(list);
        return attach(object, numbers, price, quantity);
    }
    CString attach(const KvDbObjectId& object, const JnDbDataPlies& plies, double price, double quantity) {
        JnDbExtCatalogData m;
        m.setCatalogType(0);
        m.setName(L"Mauerwerk");
        m.setCode(L"012.345");
        m.setPrice(price);
        m.setQuantity(quantity);
        JnDbMatId key;
        key.setApplySrc(JnDbMatId::kObjectSelection);
        key.setObjectType(QzDbDefinesManager::instance().objectFromKvDbObject(object, true));
        key.setCode(L"012.345");
        m.setMatId(key);
        m.setPlies(plies);
        KvDbObjectId set;
        EXPECT_EQ(JnDbPropertySetManager::instance().setPropertySetDefinitionOnObject(object, m, set), Korv::eOk);
        JnDbExtCatalogDataGroup group;
        QzArray<CString> names;
        EXPECT_EQ(JnDbPropertySetManager::instance().getPropertySetDataNamedFromObject(object, group, names),
                  Korv::eOk);
        return names.GetSize() > 0 ? names[0] : CString();
    }
    ZevaIfUiGaeDbUiInterface services;
};

TEST_F(TenderServicesTest, MaterialQuantitiesByKind) {
    const KvDbObjectId w = wall();
    QzQntWallData record;
    record.objectId = w;
    record.plies.SetSize(3);
    QzPropSetData set;
    set.name = attach(w, {2, 3}, 12.5, 4.0);
    record.propertySets.Add(set);
    QzArray<double> quantities, costs;
    quantities.Add(99.0);
    EXPECT_EQ(services.getMaterialQuantities(&record, 1, 0, quantities, costs), Korv::eBadInput);
    EXPECT_EQ(quantities.GetSize(), 1) << "outside mode 2 the lists stay as they are";

    JnUiGaebDialogManager::instance()->setMode(2);
    // Bare ply numbers are not stored (the drawing keeps the plies' text and component
    // identifiers), so none come back: without plies a material of a layered kind has no
    // quantities, one of another kind has one entry.
    EXPECT_EQ(services.getMaterialQuantities(&record, 1, 0, quantities, costs), Korv::eBadInput);
    ASSERT_EQ(services.getMaterialQuantities(&record, 2, 0, quantities, costs), Korv::eOk);
    ASSERT_EQ(quantities.GetSize(), 1);
    EXPECT_DOUBLE_EQ(quantities[0], 4.0);
    EXPECT_DOUBLE_EQ(costs[0], 50.0);
    EXPECT_EQ(services.getMaterialQuantities(&record, 1, 1, quantities, costs), Korv::eBadInput);
    EXPECT_EQ(quantities.GetSize(), 0);
    EXPECT_EQ(services.getMaterialQuantities(nullptr, 1, 0, quantities, costs), Korv::eBadInput);
}

// The material applied by the selection to plies 2 and 3 of a three-component wall
// style, read back from the drawing: the stored component identifiers (given out
// unlike their positions, 21..23) lead to the ply numbers.
TEST_F(TenderServicesTest, AMaterialOnTwoPliesOfAThreeComponentWall) {
    KvDbObjectId style;
    ASSERT_EQ(QelDbStyle::create(db, QelDbWallStyle::desc(), L"Dreischalig", style), Korv::eOk);
    QelDbWallStyle* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, style, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(s->setWallComponents({{L"Putz", 0.02, 0.15, 23, L""},
                                    {L"Mauerwerk", 0.24, -0.09, 21, L""},
                                    {L"Daemmung", 0.06, -0.15, 22, L""}}),
              Korv::eOk);
    s->close();
    const KvDbObjectId w = wall();
    QelDbWall* open = nullptr;
    ASSERT_EQ(kvdbOpenObject(open, w, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(open->setStyleId(style), Korv::eOk);
    open->close();

    JnDbDataPlies plies;
    plies.addPly(1, L"Mauerwerk", 21);
    plies.addPly(2, L"Daemmung", 22);
    const CString name = attach(w, plies, 2.0, 4.0);
    ASSERT_FALSE(name.IsEmpty());

    QzQntWallData record;
    record.objectId = w;
    QzPropSetData propertySet;
    propertySet.name = name;
    record.propertySets.Add(propertySet);
    JnUiGaebDialogManager::instance()->setMode(2);
    QzArray<double> quantities, costs;
    ASSERT_EQ(services.getMaterialQuantities(&record, 1, 0, quantities, costs), Korv::eOk);
    const double want[] = {0, 0, 4, 4};
    ASSERT_EQ(quantities.GetSize(), 4);
    ASSERT_EQ(costs.GetSize(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(quantities[i], want[i]) << i;
        EXPECT_DOUBLE_EQ(costs[i], 2.0 * want[i]) << i;
    }
}

TEST(TenderPlies, QuantitiesLandAtTheMaterialsPlies) {
    struct Case {
        std::vector<int> plies;
        int count;
        std::vector<double> expected;
    } cases[] = {
        {{2, 3}, 4, {0, 0, 11, 12}}, // ply p takes the quantity of ply index p - 1
        {{0}, 4, {-1, 0, 0, 0}},     // the whole part at index 0
        {{1, 5}, 3, {0, 10, 0}},     // a number at or above the count is left out
    };
    for (const Case& c : cases) {
        QzArray<int> plies;
        for (int p : c.plies) plies.Add(p);
        QzArray<double> q, costs;
        ZevaIfUiGaeDbUiInterface::spreadOverPlies(
            plies, c.count, 2.0, [](int ply) { return 10.0 + ply; }, q, costs);
        ASSERT_EQ(q.GetSize(), c.count);
        for (int i = 0; i < c.count; ++i) {
            const double want = c.expected[static_cast<size_t>(i)] == -1 ? 9.0 : c.expected[static_cast<size_t>(i)];
            EXPECT_DOUBLE_EQ(q[i], want) << i;
            EXPECT_DOUBLE_EQ(costs[i], 2.0 * want) << i;
        }
    }
}

TEST_F(TenderServicesTest, PagesByModeAndTheCalculationName) {
    for (unsigned short mode : {0, 1, 4}) {
        EXPECT_EQ(services.createAppliedMaterialsPage(mode), nullptr) << mode;
        EXPECT_EQ(JnUiGaebDialogManager::instance()->getMode(), mode) << "the mode is set all the same";
    }
    std::unique_ptr<QzUiPropertyPage> page(static_cast<QzUiPropertyPage*>(services.createAppliedMaterialsPage(2)));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getId(), 10005u);
    page.reset();
    EXPECT_EQ(JnUiGaebDialogManager::instance()->getMode(), -1) << "the page resets the mode when it goes";

    JnDbQntRoomCalculationData rooms;
    rooms.setName(L"EG");
    JnUiGaebDialogManager::instance()->setMode(3);
    services.setQuantityData(&rooms);
    JnUiGaebDialogManager::instance()->setMode(0);
    EXPECT_EQ(services.getRoomCalculationName(), CString(L"EG")) << "in any mode";
    QzArray<QzPropSetData> records;
    QzQntRoomData room;
    QzQntSubEntityData surface;
    EXPECT_EQ(services.getRoomMaterialPropertySets(&room, &surface, nullptr, records), Korv::eBadInput)
        << "outside mode 3";
    auto* tender = zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport");
    ASSERT_NE(tender, nullptr);
    EXPECT_EQ(tender->getRoomCalculationName(), CString(L"EG")) << "the tender service forwards to the plug-in";
}

} // namespace

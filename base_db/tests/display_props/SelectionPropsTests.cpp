// What a building-part selection can test and the text lists it offers:
// property records and operators, the property lists of kinds, the fixed and
// the drawing's lists, breakthrough styles and room descriptions.
#include <gtest/gtest.h>

#include "../display/DisplayTestUtil.h"
#include "DisplayPropsTestSupport.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbStyles.h"

namespace {

// Stands in for an area room: a line whose run-time class is named "ZevaDbAreaRoom".
class RoomStub : public KvDbLine {
public:
    RoomStub() : KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)) {}
    static KvRxClass* cls;
    KvRxClass* isA() const override { return cls; }
};
KvRxClass* RoomStub::cls = nullptr;

struct SelectionLists : DisplayDrawing {
    KvDbObjectId style(KvRxClass* cls, const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(&db, cls, name, id), Korv::eOk);
        return id;
    }
    KvDbObjectId massElement(KvDbObjectId styleId) {
        auto* m = new QelDbMassElem();
        EXPECT_EQ(m->setStyleId(styleId), Korv::eOk);
        return append(m);
    }
    int count(int list, const wchar_t* text) {
        const QzArray<CString>& l = kinds().resourceStringList(list);
        int n = 0;
        for (INT_PTR i = 0; i < l.GetSize(); ++i) n += l[i] == CString(text) ? 1 : 0;
        return n;
    }
};

TEST(SelectionProperties, RecordsOperatorsAndPropertyLists) {
    const JnDbBPPropData& none = kinds().propertyData(static_cast<JnBPPropCodes::BPProperty>(40));
    EXPECT_EQ(none.property, JnBPPropCodes::kNoProperty) << "out of range: property 0";
    EXPECT_EQ(kinds().propertyDataOperators(none), nullptr);
    const JnDbResourceData_Array* width = kinds().propertyDataOperators(kinds().propertyData(JnBPPropCodes::kWidth));
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->count, 4);
    EXPECT_EQ(width->data[3].value, JnBPPropCodes::kGreater);
    EXPECT_EQ(width->data[3].resourceId, 5168);
    EXPECT_EQ(kinds().propertyDataOperators(kinds().propertyData(JnBPPropCodes::kOpeningSwitch))->count, 1);
    EXPECT_EQ(kinds().propertyData(JnBPPropCodes::kStyleName).operatorList, 29);
    EXPECT_EQ(kinds().propertyData(JnBPPropCodes::kDoorDepth).valueType, JnBPPropCodes::kReal);

    const JnDbObjectBPPropData_Array* blocks = kinds().objectProperties(37);
    ASSERT_NE(blocks, nullptr);
    ASSERT_EQ(blocks->count, 1);
    EXPECT_EQ(blocks->data[0].property, JnBPPropCodes::kBlockName);
    EXPECT_EQ(blocks->data[0].valueList, 0);
    EXPECT_EQ(kinds().objectProperties(55), nullptr);
    EXPECT_EQ(kinds().objectProperties(200), nullptr);
    EXPECT_EQ(kinds().objectProperties(43), kinds().objectProperties(64));
    EXPECT_EQ(kinds().objectProperties(42)->count, 15);
    EXPECT_EQ(kinds().objectProperties(52)->data[9].property, JnBPPropCodes::kStairTreadDepth);
}

TEST(SelectionProperties, FixedListsAndTheirValues) {
    EXPECT_EQ(&kinds().resourceStringList(32), &kinds().resourceStringList(0));
    EXPECT_EQ(kinds().resourceString(31, 32), nullptr);
    EXPECT_EQ(kinds().resourceString(40, 0), nullptr);
    EXPECT_EQ(kinds().resourceDataList(17), nullptr);
    ASSERT_NE(kinds().resourceDataList(31), nullptr);
    EXPECT_EQ(kinds().resourceDataList(31)->count, 32);
    EXPECT_EQ(kinds().resourceDataList(31)->data[26].resourceId, 8580);
    const JnDbResourceData_Array* roofs = kinds().resourceDataList(21);
    EXPECT_EQ(roofs->data[2].value, 2);
    EXPECT_EQ(roofs->data[2].resourceId, 5155);
    EXPECT_EQ(roofs->data[1].value, 4) << "position and value differ";
    EXPECT_EQ(kinds().resourceDataList(24)->count, 20);
}

TEST_F(SelectionLists, DrawingListsAreRebuiltAndFixedListsFilledOnce) {
    style(QelDbWallStyle::desc(), L"Aussenwand");
    style(QelDbWallStyle::desc(), L"Innenwand");
    newBlock(L"Tuer");
    kinds().resetStringList(nullptr);
    EXPECT_EQ(kinds().resourceStringList(1).GetSize(), 2);
    EXPECT_EQ(count(1, L"Innenwand"), 1);
    EXPECT_EQ(count(0, L"Tuer"), 1);
    if (queryIfRefurbish() == nullptr) {
        EXPECT_EQ(kinds().resourceStringList(14).GetSize(), 0) << "no refurbishment";
    }
    const INT_PTR fixed = kinds().resourceStringList(31).GetSize();
    EXPECT_EQ(fixed, 32) << "one entry per property, empty texts keeping their place";
    const CString firstName = kinds().resourceStringList(31)[1];

    style(QelDbWallStyle::desc(), L"Brandwand");
    kinds().resetStringList(nullptr);
    EXPECT_EQ(kinds().resourceStringList(1).GetSize(), 3) << "rebuilt";
    EXPECT_EQ(kinds().resourceStringList(31).GetSize(), fixed) << "filled once";
    EXPECT_EQ(kinds().resourceStringList(31)[1], firstName);
}

// The tender's shape list (19) names each code of doors, windows and openings as the shape table
// does, whatever order its texts stand in.
TEST_F(SelectionLists, TheShapeListNamesEachCodeAsTheShapeTable) {
    const wchar_t* const names[] = {L"Rechteck",
                                    L"Rund",
                                    L"Halbrund",
                                    L"Viertelrund",
                                    L"Oval",
                                    L"Bogen",
                                    L"Trapez",
                                    L"Spitzbogen",
                                    L"Gleichschenkliges Dreieck",
                                    L"Rechtwinkliges Dreieck",
                                    L"Giebelfünfeck",
                                    L"Achteck",
                                    L"Sechseck"};
    kinds().resetStringList(nullptr);
    const JnDbResourceData_Array* shapes = kinds().resourceDataList(19);
    ASSERT_NE(shapes, nullptr);
    const QzArray<CString>& texts = kinds().resourceStringList(19);
    ASSERT_EQ(shapes->count, 13);
    ASSERT_EQ(texts.GetSize(), 13);
    for (int i = 0; i < shapes->count; ++i) {
        const int code = shapes->data[i].value;
        ASSERT_TRUE(code >= 0 && code < 13) << i;
        EXPECT_EQ(texts[i], CString(names[code])) << "code " << code;
    }
}

TEST_F(SelectionLists, BreakthroughStylesOncePerElementAndRoomDescriptionsOnce) {
    const KvDbObjectId opening = style(QelDbMassElemStyle::desc(), L"Durchbruch");
    const KvDbObjectId closed = style(QelDbMassElemStyle::desc(), L"Verschluss");
    KvDbObjectId elements[4];
    for (int i = 0; i < 3; ++i) elements[i] = massElement(opening);
    elements[3] = massElement(closed);
    testkit::RefurbishDouble refurbish;
    for (int i = 0; i < 3; ++i) refurbish.newBreakThroughs.insert(elements[i]);
    refurbish.closedBreakThroughs.insert(elements[3]);

    KvRxClass* existing = kvrxFindKvRxClass(L"ZevaDbAreaRoom");
    RoomStub::cls =
        existing ? existing : newKvRxClass(L"ZevaDbAreaRoom", L"KvDbLine", 0, 0, 0, nullptr, nullptr, nullptr);
    testkit::AreasDouble areas;
    for (const wchar_t* text : {L"Kueche", L"Kueche", L"Bad"}) areas.descriptions[append(new RoomStub())] = text;
    {
        testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
        testkit::AttachedService<ZevaIfAreas> withAreas(L"ZevaDbVarsAreasQuantities", &areas);
        QzDbCacheManager::instance().setActive(false, true);
        kinds().resetStringList(nullptr);
        EXPECT_EQ(count(14, L"Durchbruch"), 3) << "once per new breakthrough";
        EXPECT_EQ(count(15, L"Verschluss"), 1);
        EXPECT_EQ(kinds().resourceStringList(17).GetSize(), 2);
        EXPECT_EQ(count(17, L"Kueche"), 1);
    }
}

} // namespace

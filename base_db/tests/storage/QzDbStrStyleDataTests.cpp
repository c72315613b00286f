// The member-style record: defaults per drawing unit, the stored-values list written and
// read back for every member type, lists of a later version or cut short, and the values
// filed with a style.
#include <gtest/gtest.h>

#include <cmath>

#include "StorageTestUtil.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "kvdb/KvDbXrecord.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelbase/QelDict.h"
#include "qelprofile/QelGeRing.h"

namespace {

struct StrStyleDataTest : StorageTest {};

QelGeRing strStyleRectangle(double w, double h) {
    KvArray<KvGePoint2d> points;
    points.append(KvGePoint2d(0, 0));
    points.append(KvGePoint2d(w, 0));
    points.append(KvGePoint2d(w, h));
    points.append(KvGePoint2d(0, h));
    return QelGeRing(points);
}

int strStyleListLength(const resbuf* list) {
    int n = 0;
    for (; list; list = list->rbnext) ++n;
    return n;
}

TEST_F(StrStyleDataTest, DefaultsInMetresAndMillimetres) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    const QzDbStrStyleData metres;
    EXPECT_EQ(metres.shapeKind, QzDbStructureStyleData::kRectangular);
    EXPECT_EQ(metres.memberType, QzDbStructureStyleData::kRegular);
    EXPECT_EQ(metres.priority, 100);
    EXPECT_DOUBLE_EQ(metres.regular.width, 0.24);
    EXPECT_DOUBLE_EQ(metres.regular.thickness, 0.01);
    EXPECT_DOUBLE_EQ(metres.y.armHeight, 2.05);
    EXPECT_EQ(metres.console.count, 1);
    EXPECT_EQ(metres.polygonal.sideCount, 5);
    EXPECT_NEAR(metres.capitel.angle, M_PI / 12.0, 1e-15);

    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    const QzDbStrStyleData millimetres;
    EXPECT_NEAR(millimetres.regular.depth, 240.0, 1e-9);
    EXPECT_NEAR(millimetres.console.lowerProjection, 350.0, 1e-9);
    EXPECT_NEAR(millimetres.y.angle, M_PI / 6.0, 1e-15) << "angles are not converted";

    // Without a working drawing only the regular record has its (metre) values.
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    const QzDbStrStyleData none;
    EXPECT_DOUBLE_EQ(none.regular.depth, 0.24);
    EXPECT_EQ(none.polygonal.radius, 0.0);
    EXPECT_EQ(QzTypeCapitelData().setToStandard(nullptr), Korv::eNoDrawing);
}

TEST_F(StrStyleDataTest, StoredValuesRoundTripForEveryMemberType) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    // Items after the version: type, its parameters, text, priority.
    const int itemsOfType[] = {3, 12, 2, 6, 6, 0};
    for (int type = 0; type <= 5; ++type) {
        QzDbStrStyleData data;
        data.memberType = type;
        data.shapeKind = QzDbStructureStyleData::kIBeam;
        data.extraText = L"Zeile 4";
        data.priority = 250;
        data.scaleBy(2.0);
        data.capitel.angle = 0.3;
        data.console.count = 3;
        data.polygonal.sideCount = 8;
        resbuf* list = nullptr;
        data.buildNewDataList(list);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(strStyleListLength(list), 1 + 1 + itemsOfType[type] + 2) << type;

        QzDbStrStyleData back;
        EXPECT_EQ(back.getNewData(list, 0, db.get()), 1 + itemsOfType[type] + 2) << type;
        EXPECT_EQ(back.memberType, type);
        EXPECT_STREQ(static_cast<const wchar_t*>(back.extraText), L"Zeile 4");
        EXPECT_EQ(back.priority, 250);
        EXPECT_EQ(back.shapeKind, type == 4 ? QzDbStructureStyleData::kIBeam : QzDbStructureStyleData::kRectangular);
        EXPECT_DOUBLE_EQ(back.regular.width, type == 4 ? 0.48 : 0.24);
        EXPECT_DOUBLE_EQ(back.capitel.angle, type == 0 ? 0.3 : M_PI / 12.0);
        EXPECT_DOUBLE_EQ(back.console.lowerTop, type == 1 ? 2.0 : 1.0);
        EXPECT_EQ(back.console.count, type == 1 ? 3 : 1);
        EXPECT_EQ(back.polygonal.sideCount, type == 2 ? 8 : 5);
        EXPECT_DOUBLE_EQ(back.y.armHeight, type == 3 ? 4.1 : 2.05);
        kvutRelRb(list);
    }
    QzDbStrStyleData outside;
    outside.memberType = 6;
    resbuf* untouched = nullptr;
    outside.buildNewDataList(untouched);
    EXPECT_EQ(untouched, nullptr);
}

TEST_F(StrStyleDataTest, LaterVersionsAndShortListsChangeOnlyWhatWasRead) {
    QzDbStrStyleData data;
    EXPECT_EQ(data.getNewData(static_cast<const resbuf*>(nullptr), 0, db.get()), 0);
    resbuf* later = kvutBuildList(70, 2, 280, 0, 40, 9.0, 0);
    EXPECT_EQ(data.getNewData(later, 0, db.get()), 0);
    EXPECT_EQ(data.memberType, QzDbStructureStyleData::kRegular);
    kvutRelRb(later);

    // Regular: shape, two of three reals, then the list ends.
    resbuf* shortList = kvutBuildList(70, 1, 280, 4, 280, 0, 40, 0.5, 40, 0.6, 0);
    EXPECT_EQ(data.getNewData(shortList, 0, db.get()), 4);
    EXPECT_EQ(data.shapeKind, QzDbStructureStyleData::kCircular);
    EXPECT_DOUBLE_EQ(data.regular.depth, 0.5);
    EXPECT_DOUBLE_EQ(data.regular.width, 0.6);
    EXPECT_EQ(data.priority, 100);
    kvutRelRb(shortList);

    // One handle half only: the profile stays null and that item counts alone; an item
    // of the wrong kind ends the list like a missing one.
    resbuf* halfHandle = kvutBuildList(70, 1, 280, 4, 280, 4, 40, 0.1, 40, 0.2, 40, 0.3, 90, 7, 1, L"x", 70, 9, 0);
    EXPECT_EQ(data.getNewData(halfHandle, 0, db.get()), 8);
    EXPECT_TRUE(data.customProfileId.isNull());
    EXPECT_STREQ(static_cast<const wchar_t*>(data.extraText), L"x");
    EXPECT_EQ(data.priority, 9);
    kvutRelRb(halfHandle);
    resbuf* wrongKind = kvutBuildList(70, 1, 280, 2, 1, L"kein Zaehler", 0);
    EXPECT_EQ(data.getNewData(wrongKind, 0, db.get()), 1);
    EXPECT_EQ(data.polygonal.sideCount, 5);
    kvutRelRb(wrongKind);
}

TEST_F(StrStyleDataTest, ValuesFiledWithAStyleAndItsProfile) {
    KvDbObjectId ms = db->currentSpaceId();
    auto* owner = new KvDbXrecord;
    KvDbObjectId ownerId;
    ASSERT_EQ(db->addKvDbObject(ownerId, owner), Korv::eOk);
    (void)owner->close();
    QzDbStrStyleData none;
    KvDbObjectPointer<KvDbObject> plain(ownerId, KvDb::kForRead);
    EXPECT_EQ(none.getNewData(plain.object()), Korv::eCannotAdd) << "no extension dictionary";
    EXPECT_EQ(none.getNewData(static_cast<KvDbObject*>(nullptr)), Korv::eBadInput);
    (void)plain.close();

    QelGeProfile square;
    ASSERT_EQ(square.appendRing(strStyleRectangle(1, 1)), Korv::eOk);
    KvDbObjectId profileDef;
    ASSERT_EQ(QelDbProfileDef::create(db.get(), L"Quadrat", square, profileDef), Korv::eOk);

    // The profile definition comes back; a handle of any other object (here the
    // model space) is no profile and reads as none.
    for (const KvDbObjectId& stored : {profileDef, ms}) {
        QzDbStrStyleData data;
        data.shapeKind = QzDbStructureStyleData::kCustom;
        data.customProfileId = stored;
        resbuf* list = nullptr;
        data.buildNewDataList(list);
        ASSERT_EQ(QzVoDRecordManager::instance().setXRecord(ownerId, list, L"ZINTARELX2000_PROPS"), Korv::eOk);
        kvutRelRb(list);
        KvDbObjectPointer<KvDbObject> filed(ownerId, KvDb::kForRead);
        QzDbStrStyleData back;
        EXPECT_EQ(back.getNewData(filed.object()), Korv::eOk);
        EXPECT_EQ(back.shapeKind, QzDbStructureStyleData::kCustom);
        EXPECT_EQ(back.customProfileId, stored == profileDef ? profileDef : KvDbObjectId());
    }
}

TEST_F(StrStyleDataTest, ItemCountsOfCompleteAndCutLists) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    struct Case {
        const char* what;
        resbuf* list;
        int taken;
    };
    const Case cases[] = {
        {"complete polygonal", kvutBuildList(70, 1, 280, 2, 70, 6, 40, 0.4, 1, L"", 70, 7, 0), 5},
        {"polygonal cut after the side count", kvutBuildList(70, 1, 280, 2, 70, 6, 0), 2},
        {"complete regular",
         kvutBuildList(70, 1, 280, 4, 280, 3, 40, .1, 40, .2, 40, .3, 90, 0, 90, 0, 1, L"", 70, 7, 0), 9},
    };
    for (const Case& c : cases) {
        QzDbStrStyleData data;
        EXPECT_EQ(data.getNewData(c.list, 0, db.get()), c.taken) << c.what;
        EXPECT_EQ(data.polygonal.sideCount, data.memberType == 2 ? 6 : 5) << c.what;
        EXPECT_DOUBLE_EQ(data.polygonal.radius, c.taken == 5 ? 0.4 : 0.25) << c.what;
        kvutRelRb(c.list);
    }
}

TEST_F(StrStyleDataTest, ComponentsScaleAndCopyButSelectorAndSectionStay) {
    QzComponentData component;
    EXPECT_STREQ(static_cast<const wchar_t*>(component.name), L"Unnamed");
    EXPECT_STREQ(static_cast<const wchar_t*>(component.start.shapeName), QelDict::standardEntryName());
    EXPECT_EQ(component.componentNumber, 1);
    component.startOffset = 0.1, component.endOffset = 0.2;
    component.start.offset = 0.3, component.start.x = 0.4, component.start.y = 0.5;
    component.end.firstReal = 0.25, component.end.secondReal = 0.75;
    QzDbStrStyleData data;
    data.components.Add(component);
    data.predefined.Add(QzPredefData{L"Vorgabe", 3});
    data.capitel.angle = 0.4;
    data.scaleBy(2.0);
    const QzComponentData& scaled = data.components[0];
    EXPECT_DOUBLE_EQ(scaled.startOffset, 0.2);
    EXPECT_DOUBLE_EQ(scaled.endOffset, 0.4);
    EXPECT_DOUBLE_EQ(scaled.start.offset, 0.6);
    EXPECT_DOUBLE_EQ(scaled.start.x, 0.8);
    EXPECT_DOUBLE_EQ(scaled.start.y, 1.0);
    EXPECT_DOUBLE_EQ(scaled.end.firstReal, 0.25) << "the nodes' reals are no lengths";
    EXPECT_DOUBLE_EQ(scaled.end.secondReal, 0.75);
    EXPECT_DOUBLE_EQ(data.capitel.angle, 0.4);
    EXPECT_DOUBLE_EQ(data.y.angle, M_PI / 6.0);

    data.columnSelector = 0;
    ASSERT_EQ(data.sectionProfile.appendRing(strStyleRectangle(1, 2)), Korv::eOk);
    QzDbStrStyleData target;
    target.copyFrom(data);
    EXPECT_EQ(target.components.GetSize(), 1);
    EXPECT_DOUBLE_EQ(target.components[0].start.x, 0.8);
    ASSERT_EQ(target.predefined.GetSize(), 1);
    EXPECT_EQ(target.predefined[0].value, 3);
    EXPECT_EQ(target.columnSelector, 1) << "copyFrom keeps the selector";
    EXPECT_TRUE(target.sectionProfile.isEmpty()) << "copyFrom keeps the section profile";
    const QzDbStrStyleData copied(data);
    EXPECT_EQ(copied.components.GetSize(), 1);
    EXPECT_EQ(copied.columnSelector, 1);
}

} // namespace

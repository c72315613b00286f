// Profile definitions through the profile manager: creating, overwriting by
// name, reading and writing a record, and the record's profile.
#include <gtest/gtest.h>

#include "../display/DisplayTestUtil.h"
#include "ZevaBaseDb/QzDbProfileMgr.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
QelGeProfile squareOfSide(double size) {
    KvArray<KvGePoint2d> p;
    p.append(KvGePoint2d(0, 0));
    p.append(KvGePoint2d(size, 0));
    p.append(KvGePoint2d(size, size));
    p.append(KvGePoint2d(0, size));
    QelGeProfile profile;
    EXPECT_EQ(profile.appendRing(new QelGeRing(p)), Korv::eOk);
    return profile;
}
} // namespace

struct ProfileMgrTest : DisplayDrawing {
    QzDbProfileMgr& mgr() { return QzDbProfileMgr::instance(); }
};

TEST_F(ProfileMgrTest, CreatingTwiceOverwritesTheDefinitionOfThatName) {
    const QelGeProfile small = squareOfSide(1.0), large = squareOfSide(2.0);
    KvDbObjectId first, second;
    ASSERT_EQ(mgr().createProfileDefinition(&small, L"Gaube", KvGePoint2d(0.5, 0), first), Korv::eOk);
    ASSERT_FALSE(first.isNull());
    ASSERT_EQ(mgr().createProfileDefinition(&large, L"Gaube", KvGePoint2d(1, 1), second), Korv::eOk);
    EXPECT_EQ(second, first) << "the same definition";
    QelDbProfileDef* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, first, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(def->profile().area(), 4.0, 1e-12);
    EXPECT_EQ(def->insertionPoint().x, 1.0);
    QzDbProfileDefData data;
    data.name = L"bleibt";
    ASSERT_EQ(mgr().getProfileDefData(def, data), Korv::eOk);
    EXPECT_EQ(data.name, QelRmCString(L"bleibt"));
    ASSERT_NE(data.profile, nullptr);
    EXPECT_NEAR(data.profile->area(), 4.0, 1e-12);
    EXPECT_EQ(data.insertionPoint.y, 1.0);
    def->close();
    EXPECT_EQ(mgr().createProfileDefinition(&small, L"", KvGePoint2d(), second), Korv::eBadInput);

    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(mgr().createProfileDefinition(&small, L"Ohne", KvGePoint2d(), second), Korv::eNotCreated);
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
}

TEST_F(ProfileMgrTest, ARecordWithoutProfileSetsOnlyTheInsertionPoint) {
    const QelGeProfile shape = squareOfSide(3.0);
    KvDbObjectId id;
    ASSERT_EQ(mgr().createProfileDefinition(&shape, L"Rahmen", KvGePoint2d(), id), Korv::eOk);
    QelDbProfileDef* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, id, KvDb::kForWrite), Korv::eOk);
    QzDbProfileDefData data;
    data.insertionPoint = KvGePoint2d(2, 5);
    EXPECT_EQ(mgr().setProfileDefData(def, data), Korv::eOk);
    EXPECT_EQ(def->insertionPoint().y, 5.0);
    EXPECT_NEAR(def->profile().area(), 9.0, 1e-12) << "the profile stays";
    def->close();
}

TEST_F(ProfileMgrTest, ARecordKeepsOneProfileThatCopiesShare) {
    const QelGeProfile a = squareOfSide(1.0), b = squareOfSide(2.0);
    QzDbProfileDefData data;
    data.dataSetProfile(&a);
    QelGeProfile* kept = data.profile;
    data.dataSetProfile(&b);
    EXPECT_EQ(data.profile, kept) << "overwritten in place";
    EXPECT_NEAR(data.profile->area(), 4.0, 1e-12);
    QzDbProfileDefData copy(data);
    EXPECT_EQ(copy.profile, data.profile);
    QzDbProfileDefData assigned;
    assigned = data;
    EXPECT_EQ(assigned.profile, data.profile);
}

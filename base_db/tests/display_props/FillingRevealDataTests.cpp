// Window-style and reveal records: defaults of every field, copies, the shape
// and type tests, scaling and the tolerant comparison of reveals.
#include <gtest/gtest.h>

#include "ZevaBaseDb/QzDbFillingStyleData.h"

namespace {
QzSizeData size(double w, double h, double r, double l) {
    QzSizeData s;
    s.width = w;
    s.height = h;
    s.rise = r;
    s.leaf = l;
    return s;
}
void expectDefaults(const QzDbFillingStyleData& d) {
    EXPECT_EQ(d.frameType, 1);
    EXPECT_EQ(d.shape, 0);
    EXPECT_EQ(d.windowType, 1);
    EXPECT_EQ(d.fillingType, 1);
    EXPECT_TRUE(d.styleName.IsEmpty() && d.description.IsEmpty() && d.extraText1.IsEmpty() && d.extraText2.IsEmpty());
    EXPECT_TRUE(d.profileId.isNull());
    EXPECT_EQ(d.styleLength1 + d.frameDepth + d.frameWidth + d.styleLength2 + d.styleLength3, 0.0);
    EXPECT_FALSE(d.styleFlag);
    EXPECT_EQ(d.standardSizes.GetSize(), 0);
    EXPECT_EQ(d.intValues.length() + d.objectIds.length(), 0);
    EXPECT_FALSE(d.rise());
    EXPECT_FALSE(d.leaf());
}
} // namespace

TEST(FillingStyleData, EveryFieldStartsAtItsDefaultAndInitRestoresIt) {
    QzDbFillingStyleData fresh;
    expectDefaults(fresh); // initialised without init
    QzDbFillingStyleData d;
    d.frameType = 0;
    d.styleName = L"Fenster";
    d.shape = 10;
    d.frameDepth = 0.07;
    d.styleFlag = true;
    d.standardSizes.Add(size(1, 1, 0, 0));
    d.intValues.append(4);
    d.fillingType = 7;
    EXPECT_EQ(d.init(), Korv::eOk);
    expectDefaults(d);
}

TEST(FillingStyleData, ShapeAndTypeTests) {
    QzDbFillingStyleData d;
    for (int shape : {5, 6, 7, 10}) {
        d.shape = shape;
        EXPECT_TRUE(d.rise()) << shape;
    }
    for (int shape : {0, 8, 9, 11}) {
        d.shape = shape;
        EXPECT_FALSE(d.rise()) << shape;
    }
    for (int type : {6, 7, 8}) {
        d.fillingType = type;
        EXPECT_TRUE(d.leaf()) << type;
    }
    for (int type : {1, 5, 9}) {
        d.fillingType = type;
        EXPECT_FALSE(d.leaf()) << type;
    }
}

TEST(FillingStyleData, CopiesAreFieldByFieldAndScalingTouchesOnlySizes) {
    QzDbFillingStyleData source;
    source.styleName = L"Dachfenster";
    source.extraText2 = L"x";
    source.frameDepth = 0.07;
    source.frameWidth = 0.05;
    source.standardSizes.Add(size(0.9, 1.2, 0.1, 0.4));
    source.objectIds.append(KvDbObjectId());
    QzDbFillingStyleData target;
    for (int i = 0; i < 3; ++i) target.standardSizes.Add(size(i, i, i, i));
    target.copyFrom(source);
    EXPECT_EQ(target.standardSizes.GetSize(), 1) << "exactly the source's sizes";
    EXPECT_EQ(target.styleName, CString(L"Dachfenster"));
    EXPECT_EQ(target.extraText2, CString(L"x"));
    EXPECT_EQ(target.objectIds.length(), 1);
    QzDbFillingStyleData copy(source), assigned;
    assigned = source;
    EXPECT_EQ(copy.standardSizes.GetSize(), 1);
    EXPECT_EQ(assigned.frameWidth, 0.05);

    copy.scaleBy(1000.0);
    const QzSizeData s = copy.standardSizes[0];
    EXPECT_DOUBLE_EQ(s.width, 900.0);
    EXPECT_DOUBLE_EQ(s.height, 1200.0);
    EXPECT_DOUBLE_EQ(s.rise, 100.0);
    EXPECT_DOUBLE_EQ(s.leaf, 400.0);
    EXPECT_DOUBLE_EQ(copy.frameDepth, 0.07);
    EXPECT_DOUBLE_EQ(source.standardSizes[0].width, 0.9) << "the source is untouched";
    QzDbFillingStyleData empty;
    empty.scaleBy(1000.0);
    EXPECT_EQ(empty.standardSizes.GetSize(), 0);
}

TEST(RevealsData, DefaultsAndTolerantComparison) {
    JnDbRevealsData fresh;
    EXPECT_EQ(fresh.side, JnDbRevealsData::kSide1);
    EXPECT_EQ(fresh.angle, 45.0);
    EXPECT_EQ(fresh.quoin, JnDbRevealsData::kQuoin0);
    EXPECT_EQ(fresh.distance8, 0.0);
    EXPECT_FALSE(fresh.useAngle);
    JnDbRevealsData a;
    a.distance3 = 5.0;
    a.side = JnDbRevealsData::kSide2;
    EXPECT_EQ(a.init(), Korv::eOk);
    EXPECT_TRUE(a == fresh);

    JnDbRevealsData b = a;
    b.distance3 = a.distance3 + 0.5e-5;
    EXPECT_TRUE(a == b) << "within 1e-5";
    b.distance3 = a.distance3 + 2e-5;
    EXPECT_FALSE(a == b);
    b = a;
    b.useAngle = true;
    EXPECT_FALSE(a == b);
    b = a;
    b.distance8 = 1.0;
    EXPECT_TRUE(a != b) << "the two further distances are compared too";
    b = a;
    b.finish = JnDbRevealsData::kFinish2;
    EXPECT_FALSE(a == b);
}

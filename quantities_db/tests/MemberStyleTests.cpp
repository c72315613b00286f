// Members measured through their style: the first component's shape gives width, depth
// and the body; the system's member-style data gives shape, type, thickness, the profile
// name and the exact circle of a circular column's section.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AdapterTestUtil.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"

namespace {

struct MemberStyleTest : AdapterTest {
    ZevaIfStructure* adapter = ZevaIfStructure::instance();
    void TearDown() override {
        adapter->setObject(nullptr);
        AdapterTest::TearDown();
    }
    KvDbObjectId shapeDef(const wchar_t* name, const QelGeProfile& profile) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbProfileDef::create(db.get(), name, profile, id), Korv::eOk);
        return id;
    }
    // A member style whose first component's first shape is the profile (none: no component).
    KvDbObjectId style(const wchar_t* name, const QelGeProfile* profile) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db.get(), QelsDbMemberStyle::desc(), name, id), Korv::eOk);
        if (profile) {
            const KvDbObjectId first = shapeDef(name, *profile);
            KvDbObjectPointer<QelsDbMemberStyle> s(id, KvDb::kForWrite);
            s->addMemberComponent(L"Kern", first, KvDbObjectId());
        }
        return id;
    }
    void storeData(KvDbObjectId styleId, const QzDbStrStyleData& data) {
        resbuf* list = nullptr;
        data.buildNewDataList(list);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(QzVoDRecordManager::instance().setXRecord(styleId, list, L"ZINTARELX2000_PROPS"), Korv::eOk);
        kvutRelRb(list);
    }
    KvDbObjectId member(KvDbObjectId styleId, int type, const KvGePoint3d& a, const KvGePoint3d& b) {
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->set(a, b, type), Korv::eOk);
        EXPECT_EQ(m->setStyleId(styleId), Korv::eOk);
        return add(m);
    }
};

// A circle of radius r round (0, 0) as a polygon of n corners.
QelGeProfile facetedCircle(double r, int n) {
    KvArray<KvGePoint2d> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        pts.append(KvGePoint2d(r * std::cos(a), r * std::sin(a)));
    }
    QelGeProfile p;
    EXPECT_EQ(p.appendRing(QelGeRing(pts)), Korv::eOk);
    return p;
}

TEST_F(MemberStyleTest, FirstComponentProfileGivesWidthDepthAndBody) {
    const QelGeProfile section = qnttest::rectProfile(-0.15, -0.25, 0.15, 0.25);
    const KvDbObjectId beam =
        member(style(L"Unterzug", &section), QelsDbMember::kBeam, KvGePoint3d(0, 0, 2), KvGePoint3d(5, 0, 2));
    double width = -1, depth = -1;
    EXPECT_EQ(adapter->getWidth(width, beam), Korv::eOk);
    EXPECT_EQ(adapter->getDepth(depth, beam), Korv::eOk);
    EXPECT_NEAR(width, 0.3, 1e-9);
    EXPECT_NEAR(depth, 0.5, 1e-9);

    // The record: the swept profile's volume and the style's extents.
    KvDbObjectPointer<KvDbObject> o(beam, KvDb::kForRead);
    adapter->setObject(o.object());
    QzQuantitiesData* raw = nullptr;
    ASSERT_EQ(adapter->getQuantities(0x40 | 0x80 | 0x200, 0, raw, QzDbObjectId(), true, false, QzArray<uint16_t>()),
              Korv::eOk);
    std::unique_ptr<QzQuantitiesData> rec(raw);
    auto* b = dynamic_cast<QzQntBeamData*>(rec.get());
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->volume, 0.3 * 0.5 * 5.0, 1e-6);
    EXPECT_NEAR(b->width, 0.3, 1e-9);
    EXPECT_NEAR(b->depth, 0.5, 1e-9);

    // A style without components measures an empty profile; a null id is refused.
    const KvDbObjectId bare =
        member(style(L"Leer", nullptr), QelsDbMember::kColumn, KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, 2));
    EXPECT_EQ(adapter->getWidth(width, bare), Korv::eOk);
    EXPECT_EQ(width, 0.0);
    EXPECT_EQ(adapter->getDepth(depth, KvDbObjectId()), Korv::eBadInput);
    EXPECT_EQ(depth, 0.0);
}

// A beam bent in plan whose style's section lies off its axis: x from 0.1 to 0.4 (the section's
// x lies in the plane of the bend, towards the bulge), y from -0.25 to 0.25. On the arc
// (Pappus) over (0, 0)-(5, 0), r = 2.5 / sin(2 atan 0.2) = 6.5, angle t = 4 atan 0.2 = 0.789582:
//   bulge  0.2, the section outside the axis: volume 0.15 x (6.5 + 0.25) t = 0.799452, surface
//          without the ends t (0.5 x 6.9 + 0.5 x 6.6 + 2 x 0.3 x 6.75) = 10.8 t = 8.527488.
//   bulge -0.2, the section towards the centre: volume 0.15 x (6.5 - 0.25) t = 0.740233,
//          surface t (0.5 x 6.1 + 0.5 x 6.4 + 2 x 0.3 x 6.25) = 10 t = 7.895822.
// The member's own faceted body bends the same way: its volume lies within 1 % of the arc's (the
// chords' share and the wedges its ends, square to their chords, leave off an off-axis section:
// 0.4 % here), where the other side would miss it by 8 %.
TEST_F(MemberStyleTest, ACurvedBeamWithASectionOffItsAxisIsTakenOffOnItsArcs) {
    const QelGeProfile section = qnttest::rectProfile(0.1, -0.25, 0.4, 0.25);
    const KvDbObjectId offAxis = style(L"Randtraeger", &section);
    const struct { double bulge, volume, surface; } cases[] = {{0.2, 0.799452, 8.527488}, {-0.2, 0.740233, 7.895822}};
    for (const auto& c : cases) {
        auto* m = new QelsDbMember;
        ASSERT_EQ(m->set(KvGePoint3d(0, 0, 2), KvGePoint3d(5, 0, 2), QelsDbMember::kBeam, QelsDbMember::kCurved),
                  Korv::eOk);
        ASSERT_EQ(m->setBulge(c.bulge), Korv::eOk);
        ASSERT_EQ(m->setStyleId(offAxis), Korv::eOk);
        const KvDbObjectId beam = add(m);
        KvDbObjectPointer<KvDbObject> o(beam, KvDb::kForRead);
        adapter->setObject(o.object());
        QzQuantitiesData* raw = nullptr;
        ASSERT_EQ(adapter->getQuantities(0x40 | 0x2000, 0, raw, QzDbObjectId(), true, false, QzArray<uint16_t>()),
                  Korv::eOk);
        adapter->setObject(nullptr);
        std::unique_ptr<QzQuantitiesData> rec(raw);
        auto* b = dynamic_cast<QzQntBeamData*>(rec.get());
        ASSERT_NE(b, nullptr) << c.bulge;
        EXPECT_NEAR(b->volume, c.volume, 1e-6) << c.bulge;
        EXPECT_NEAR(b->area, c.surface, 1e-6) << c.bulge;
        Volumod::Body own;
        ASSERT_EQ(QelsDbMember::cast(o.object())->bodyWorld(own), Korv::eOk) << c.bulge;
        EXPECT_NEAR(own.volume(), c.volume, 1e-2 * c.volume) << c.bulge;
    }
}

TEST_F(MemberStyleTest, ShapeTypeAndThicknessFromTheStyleData) {
    const KvDbObjectId plainStyle = style(L"Ohne", nullptr);
    const KvDbObjectId plain = member(plainStyle, QelsDbMember::kColumn, KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, 2));
    short shape = -1, type = -1;
    double thickness = -1;
    EXPECT_EQ(adapter->getShape(shape, plain), Korv::eOk);
    EXPECT_EQ(adapter->getType(type, plain), Korv::eOk);
    EXPECT_EQ(shape, 5) << "a style without extension dictionary";
    EXPECT_EQ(type, 5);
    EXPECT_EQ(adapter->getThickness(thickness, plain), Korv::eOk);
    EXPECT_EQ(thickness, 0.0);

    // An extension dictionary without the record: the look-up's status, output kept.
    resbuf* other = kvutBuildList(70, 1, 0);
    const Korv::ErrorStatus stored = QzVoDRecordManager::instance().setXRecord(plainStyle, other, L"ANDERES");
    kvutRelRb(other);
    ASSERT_EQ(stored, Korv::eOk);
    shape = -1;
    EXPECT_NE(adapter->getShape(shape, plain), Korv::eOk);
    EXPECT_EQ(shape, -1);

    struct Case {
        int memberType, shapeKind;
        double expectedThickness;
    };
    const Case cases[] = {{4, 3, 0.012}, {4, 4, 0.0}, {2, 3, 0.0}};
    int n = 0;
    for (const Case& c : cases) {
        const std::wstring name = L"Daten" + std::to_wstring(n++);
        const KvDbObjectId s = style(name.c_str(), nullptr);
        QzDbStrStyleData data;
        data.memberType = c.memberType;
        data.shapeKind = c.shapeKind;
        data.regular.thickness = 0.012;
        storeData(s, data);
        const KvDbObjectId m = member(s, QelsDbMember::kBeam, KvGePoint3d(0, 0, 0), KvGePoint3d(3, 0, 0));
        EXPECT_EQ(adapter->getType(type, m), Korv::eOk);
        EXPECT_EQ(type, c.memberType);
        EXPECT_EQ(adapter->getShape(shape, m), Korv::eOk);
        EXPECT_EQ(shape, c.memberType == 4 ? c.shapeKind : QzDbStructureStyleData::kRectangular);
        EXPECT_EQ(adapter->getThickness(thickness, m), Korv::eOk);
        EXPECT_NEAR(thickness, c.expectedThickness, 1e-12) << c.memberType << "/" << c.shapeKind;
    }

    // No object; an object of another class.
    EXPECT_EQ(adapter->getThickness(thickness, static_cast<QelDbGeo*>(nullptr)), Korv::eNeedsReadOpen);
    EXPECT_EQ(adapter->getThickness(thickness, shapeDef(L"Fremd", qnttest::rectProfile(0, 0, 1, 1))),
              Korv::eWrongClass);
}

TEST_F(MemberStyleTest, ProfileNameOfTheStyleData) {
    const KvDbObjectId profileDef = shapeDef(L"HEB 200", qnttest::rectProfile(0, 0, 0.2, 0.2));
    const KvDbObjectId s = style(L"Stahl", nullptr);
    QzDbStrStyleData data;
    data.shapeKind = QzDbStructureStyleData::kCustom;
    data.customProfileId = profileDef;
    storeData(s, data);
    const KvDbObjectId m = member(s, QelsDbMember::kBeam, KvGePoint3d(0, 0, 0), KvGePoint3d(3, 0, 0));
    QelRmCString name;
    EXPECT_EQ(adapter->getProfile(name, m), Korv::eOk);
    EXPECT_STREQ(static_cast<const wchar_t*>(name), L"HEB 200");
    const KvDbObjectId without =
        member(style(L"Ohne", nullptr), QelsDbMember::kBeam, KvGePoint3d(0, 0, 0), KvGePoint3d(3, 0, 0));
    EXPECT_EQ(adapter->getProfile(name, without), Korv::eOk);
    EXPECT_STREQ(static_cast<const wchar_t*>(name), L"");
    EXPECT_EQ(adapter->getProfile(name, KvDbObjectId()), Korv::eBadInput);
}

TEST_F(MemberStyleTest, CircularColumnSectionIsTwoExactHalfArcs) {
    const QelGeProfile circle = facetedCircle(0.15, 24);
    const KvDbObjectId s = style(L"Rund", &circle);
    QzDbStrStyleData data;
    data.shapeKind = QzDbStructureStyleData::kCircular;
    data.regular.width = 0.15;
    storeData(s, data);
    const KvDbObjectId column = member(s, QelsDbMember::kColumn, KvGePoint3d(2, 3, 0), KvGePoint3d(2, 3, 2.5));
    KvDbObjectPointer<KvDbObject> c(column, KvDb::kForRead);
    QelGeProfile* raw = nullptr;
    ASSERT_EQ(adapter->getProfile(c.object(), raw), Korv::eOk);
    std::unique_ptr<QelGeProfile> profile(raw);
    ASSERT_EQ(profile->numRings(), 1);
    const QelGeRing* ring = profile->ringAt(0);
    ASSERT_EQ(ring->numSegments(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(ring->segmentAt(i)->isArc());
    EXPECT_NEAR(std::fabs(ring->area()), M_PI * 0.15 * 0.15, 1e-9);
    const KvGePoint2d centre = ring->centroid();
    EXPECT_NEAR(centre.x, 2.0, 1e-9);
    EXPECT_NEAR(centre.y, 3.0, 1e-9);

    // A beam of that style keeps its horizontal section, the band 4 x 0.3 through its axis:
    // only a cross-section is the style's circle.
    const KvDbObjectId beam = member(s, QelsDbMember::kBeam, KvGePoint3d(0, 0, 1), KvGePoint3d(4, 0, 1));
    KvDbObjectPointer<KvDbObject> b(beam, KvDb::kForRead);
    ASSERT_EQ(adapter->getProfile(b.object(), raw), Korv::eOk);
    std::unique_ptr<QelGeProfile> band(raw);
    ASSERT_EQ(band->numRings(), 1);
    EXPECT_EQ(band->ringAt(0)->numSegments(), 4);
    EXPECT_NEAR(band->ringAt(0)->area(), 4.0 * 0.3, 1e-9);

    // A rectangular style keeps the section as the body gives it.
    const QelGeProfile square = qnttest::rectProfile(-0.12, -0.12, 0.12, 0.12);
    const KvDbObjectId other =
        member(style(L"Eckig", &square), QelsDbMember::kColumn, KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, 2.5));
    KvDbObjectPointer<KvDbObject> o(other, KvDb::kForRead);
    ASSERT_EQ(adapter->getProfile(o.object(), raw), Korv::eOk);
    std::unique_ptr<QelGeProfile> kept(raw);
    EXPECT_EQ(kept->ringAt(0)->numSegments(), 4);
}

} // namespace

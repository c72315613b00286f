// The structural-member adapter's record: a beam under a slab (surface, top, free surface,
// ends), a column (foot, surface, circumference, volume), word 0, another class, the end
// faces of a box, and a top that cannot be measured counted as none.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <memory>
#include <vector>

#include "AdapterTestUtil.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"
#include "testkit/ModelSpace.h"
#include "volumod/Body.h"

namespace {

// A member class of another module, derived from the host's.
class DerivedMember : public QelsDbMember {
public:
    KV_DECLARE_MEMBERS(DerivedMember);
};
KV_DEFINE_MEMBERS_CREATABLE(DerivedMember, QelsDbMember, 0, 0, 0, nullptr, nullptr)

// Gives the adapter its protected measures.
struct StructureProbe : ZevaIfStructure {
    using ZevaIfStructure::getFaces;
    using ZevaIfStructure::getFrontFaces;
    using ZevaIfStructure::upperFace;
    using ZevaIfStructure::getArea;
    // Remembers the member's bodies as none: its top can then not be measured.
    void forgetBodies(KvDbObjectId id) {
        mBodyCache.store(JnCacheData(id, CString(L"components_r")), QzArray<Volumod::Body*>(), KvArray<int>());
    }
};

struct MemberTest : AdapterTest {
    ZevaIfStructure* adapter = ZevaIfStructure::instance();
    KvDbObjectId style;
    void SetUp() override {
        AdapterTest::SetUp();
        ASSERT_EQ(QelDbStyle::create(db.get(), QelsDbMemberStyle::desc(), L"Stahlbeton", style), Korv::eOk);
    }
    void TearDown() override {
        adapter->setObject(nullptr);
        AdapterTest::TearDown();
    }
    KvDbObjectId member(const KvGePoint3d& a, const KvGePoint3d& b, int type, double w, double d,
                        KvDbObjectId block = KvDbObjectId(), double bulge = 0.0) {
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->set(a, b, type, bulge != 0.0 ? QelsDbMember::kCurved : QelsDbMember::kStraight), Korv::eOk);
        EXPECT_EQ(m->setSection(w, d), Korv::eOk);
        if (bulge != 0.0) {
            EXPECT_EQ(m->setBulge(bulge), Korv::eOk);
        }
        EXPECT_EQ(m->setStyleId(style), Korv::eOk);
        if (block.isNull()) return add(m);
        return testkit::addEntity(db.get(), m, block);
    }
    // The member's section profile for the contour engines, with the status it comes with.
    std::unique_ptr<QelGeProfile> sectionOf(KvDbObjectId id, Korv::ErrorStatus expected = Korv::eOk) {
        KvDbObjectPointer<KvDbObject> o(id, KvDb::kForRead);
        QelGeProfile* raw = nullptr;
        EXPECT_EQ(adapter->getProfile(o.object(), raw), expected);
        return std::unique_ptr<QelGeProfile>(raw);
    }
    // A slab 0.2 thick whose underside lies at z over the rectangle.
    KvDbObjectId slab(double z, KvDbObjectId block = KvDbObjectId()) {
        auto* s = new QelDbSlab;
        EXPECT_EQ(s->setOutline(qnttest::rectProfile(-1, -1, 6, 3)), Korv::eOk);
        EXPECT_EQ(s->setThickness(0.2), Korv::eOk);
        EXPECT_EQ(s->setLocation(KvGePoint3d(0, 0, z)), Korv::eOk);
        if (block.isNull()) return add(s);
        return testkit::addEntity(db.get(), s, block);
    }
    std::unique_ptr<QzQuantitiesData> record(KvDbObjectId id, uint64_t word1, Korv::ErrorStatus expected = Korv::eOk) {
        KvDbObjectPointer<KvDbObject> o(id, KvDb::kForRead);
        adapter->setObject(o.object());
        QzQuantitiesData* rec = nullptr;
        EXPECT_EQ(adapter->getQuantities(word1, 0, rec, QzDbObjectId(), true, false, QzArray<uint16_t>()), expected);
        adapter->setObject(nullptr);
        return std::unique_ptr<QzQuantitiesData>(rec);
    }
};

constexpr uint64_t kAll = 0xFFFFFFFFFFFFFFFFull;

TEST_F(MemberTest, BeamUnderASlab) {
    const KvDbObjectId beam = member(KvGePoint3d(0, 1, 2.3), KvGePoint3d(5, 1, 2.3), QelsDbMember::kBeam, 0.2, 0.4);
    slab(2.5);
    auto rec = record(beam, kAll);
    auto* b = dynamic_cast<QzQntBeamData*>(rec.get());
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->area, 6.0, 1e-9);
    EXPECT_NEAR(b->upperFace, 1.0, 1e-9);
    EXPECT_NEAR(b->freeSurface, 5.0, 1e-9);
    EXPECT_NEAR(b->frontFaces, 0.16, 1e-9);
    EXPECT_NEAR(b->volume, 0.4, 1e-9);
    EXPECT_NEAR(b->circumference, 1.2, 1e-9);
    EXPECT_NEAR(b->height, 0.4, 1e-9);
    EXPECT_STREQ(b->styleName, L"Stahlbeton");
}

TEST_F(MemberTest, SlabsInAnotherBlockOrOverlappingCarryNothing) {
    KvDbObjectId block;
    {
        KvDbObjectPointer<KvDbBlockTable> bt(db->blockTableId(), KvDb::kForWrite);
        auto* b = new KvDbBlockTableRecord();
        ASSERT_EQ(b->setName(L"DECKE"), Korv::eOk);
        ASSERT_EQ(bt->add(block, b), Korv::eOk);
        b->close();
    }
    const KvDbObjectId beam = member(KvGePoint3d(0, 1, 2.3), KvGePoint3d(5, 1, 2.3), QelsDbMember::kBeam, 0.2, 0.4);
    slab(2.5, block);
    slab(2.4); // overlaps the beam: not resting on it
    auto rec = record(beam, 0x100000 | 0x80000000ull);
    auto* b = dynamic_cast<QzQntBeamData*>(rec.get());
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->upperFace, 0.0, 1e-9);
    EXPECT_NEAR(b->freeSurface, 6.0, 1e-9);
}

TEST_F(MemberTest, ColumnAndWordZero) {
    const KvDbObjectId column = member(KvGePoint3d(2, 3, 0), KvGePoint3d(2, 3, 2.5), QelsDbMember::kColumn, 0.24, 0.24);
    auto rec = record(column, kAll);
    auto* c = dynamic_cast<QzQntColumnData*>(rec.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(dynamic_cast<QzQntBeamData*>(rec.get()), nullptr) << "a column record";
    EXPECT_NEAR(c->footingArea, 0.0576, 1e-9);
    EXPECT_NEAR(c->area, 2.4, 1e-9);
    EXPECT_NEAR(c->circumference, 0.96, 1e-9);
    EXPECT_NEAR(c->volume, 0.144, 1e-9);
    EXPECT_NEAR(c->height, 2.5, 1e-9);

    auto none = record(column, 0);
    auto* n = dynamic_cast<QzQntColumnData*>(none.get());
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(n->styleName, L"Stahlbeton");
    EXPECT_EQ(n->area, 0.0);
    EXPECT_EQ(n->footingArea, 0.0);
    EXPECT_EQ(n->height, 0.0);
}

TEST_F(MemberTest, OtherObjectsAndEndFaces) {
    DerivedMember::rxInit();
    auto* derived = new DerivedMember;
    ASSERT_EQ(derived->set(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, 2), QelsDbMember::kColumn), Korv::eOk);
    const KvDbObjectId d = add(derived);
    EXPECT_EQ(record(d, kAll, Korv::eNotInDatabase), nullptr) << "a derived class is not a member here";
    QzQuantitiesData* rec = nullptr;
    adapter->setObject(nullptr);
    EXPECT_EQ(adapter->getQuantities(kAll, 0, rec, QzDbObjectId(), true, false, QzArray<uint16_t>()),
              Korv::eNothingThere);
    EXPECT_EQ(rec, nullptr);

    // A box beam's end faces are its two ends only.
    const KvDbObjectId beam = member(KvGePoint3d(0, 0, 1), KvGePoint3d(4, 0, 1), QelsDbMember::kBeam, 0.2, 0.4);
    KvDbObjectPointer<QelsDbMember> m(beam, KvDb::kForRead);
    Volumod::Body body;
    ASSERT_EQ(m->bodyWorld(body), Korv::eOk);
    QzArray<Volumod::Face*> starts, ends;
    auto* probe = static_cast<StructureProbe*>(adapter);
    ASSERT_TRUE(probe->getFrontFaces(m, body, starts, ends));
    ASSERT_EQ(starts.GetSize(), 1);
    ASSERT_EQ(ends.GetSize(), 1);
    EXPECT_NEAR(starts[0]->plane().normal().x, -1.0, 1e-12);
    EXPECT_NEAR(ends[0]->plane().normal().x, 1.0, 1e-12);

    // Without a member-style dictionary the style name is 292 with an empty text.
    auto* bare = new QelsDbMember;
    ASSERT_EQ(bare->set(KvGePoint3d(9, 9, 0), KvGePoint3d(9, 9, 2), QelsDbMember::kColumn), Korv::eOk);
    const KvDbObjectId bareId = add(bare);
    QelRmCString name;
    EXPECT_EQ(adapter->getStyleName(name, bareId), Korv::eInvalidExtents);
    EXPECT_STREQ(name, L"");

    // A column has no top that slabs rest on: -1, which a beam record never stores.
    adapter->setObject(nullptr);
    EXPECT_EQ(probe->upperFace(), -1.0);
    double area = 7;
    EXPECT_EQ(probe->getArea(nullptr, area), Korv::eBadInput);
    EXPECT_EQ(area, 0.0);
}

// A beam bent in plan (bulge 0.2 over 5.0): its ends are faces across its arc's ends, its
// surface and volume follow the arc's length (the chords of the drawing's faceting).
TEST_F(MemberTest, ACurvedBeamIsMeasuredAlongItsArc) {
    const KvDbObjectId beam =
        member(KvGePoint3d(0, 1, 2.3), KvGePoint3d(5, 1, 2.3), QelsDbMember::kBeam, 0.2, 0.4, {}, 0.2);
    const double half = 2.0 * std::atan(0.2), arc = 2.5 / std::sin(half) * 2.0 * half;
    auto rec = record(beam, kAll);
    auto* b = dynamic_cast<QzQntBeamData*>(rec.get());
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->frontFaces, 2 * 0.08, 1e-9);
    // Within the faceting (the chord 5.0 alone is 2.6 % short).
    EXPECT_NEAR(b->volume, 0.08 * arc, 0.005 * 0.08 * arc);
    EXPECT_NEAR(b->area, 1.2 * arc, 0.005 * 1.2 * arc);
    EXPECT_NEAR(b->circumference, 1.2, 1e-9);

    // The end faces face out of the arc's ends (within half a chord's turn): the start
    // bends off towards +y.
    KvDbObjectPointer<QelsDbMember> curved(beam, KvDb::kForRead);
    Volumod::Body body;
    ASSERT_EQ(curved->bodyWorld(body), Korv::eOk);
    QzArray<Volumod::Face*> starts, ends;
    ASSERT_TRUE(static_cast<StructureProbe*>(adapter)->getFrontFaces(curved, body, starts, ends));
    ASSERT_EQ(starts.GetSize(), 1);
    ASSERT_EQ(ends.GetSize(), 1);
    const Volumod::Vector3d s = starts[0]->plane().normal(), e = ends[0]->plane().normal();
    EXPECT_GT(s.x * -std::cos(half) + s.y * -std::sin(half), 0.99);
    EXPECT_GT(e.x * std::cos(half) + e.y * -std::sin(half), 0.99);
}

// A beam bent in plan under a slab resting on it: its top ("Oberseite") is taken on the arc as its
// surface, the section's width times the path's arc s = 2 r a (a half the arc's angle, 2 atan of
// the bulge; r half the chord over sin a); the free surface is the rest of the girth.
//   bulge 0.2 over (0, 1)-(5, 1), 0.2 x 0.4: r 6.5, s = 5.132284, top 0.2 s = 1.026457,
//      surface 1.2 s = 6.158741, free 1.0 s = 5.132284.
//   bulge -0.5 over (10, 1)-(14, 1), 0.3 x 0.5: r 2.5, s = 4.636476, top 0.3 s = 1.390943,
//      surface 1.6 s = 7.418362, free 1.3 s = 6.027419.
// On the chords the top falls 0.03 % short (71 a turn) and the free surface as much over.
TEST_F(MemberTest, ACurvedBeamsTopUnderASlabIsOnTheArc) {
    const struct { double x0, bulge, width, depth; } cases[] = {{0.0, 0.2, 0.2, 0.4}, {10.0, -0.5, 0.3, 0.5}};
    for (const auto& c : cases) {
        const double chord = c.x0 == 0.0 ? 5.0 : 4.0, half = 2.0 * std::atan(std::fabs(c.bulge));
        const double s = chord / 2.0 / std::sin(half) * 2.0 * half;
        const KvDbObjectId beam =
            member(KvGePoint3d(c.x0, 1, 2.5 - c.depth / 2.0), KvGePoint3d(c.x0 + chord, 1, 2.5 - c.depth / 2.0),
                   QelsDbMember::kBeam, c.width, c.depth, {}, c.bulge);
        auto* slabOver = new QelDbSlab;
        ASSERT_EQ(slabOver->setOutline(qnttest::rectProfile(c.x0 - 1, -1.5, c.x0 + chord + 1, 3.5)), Korv::eOk);
        ASSERT_EQ(slabOver->setThickness(0.2), Korv::eOk);
        ASSERT_EQ(slabOver->setLocation(KvGePoint3d(0, 0, 2.5)), Korv::eOk);
        add(slabOver);
        auto rec = record(beam, kAll);
        auto* b = dynamic_cast<QzQntBeamData*>(rec.get());
        ASSERT_NE(b, nullptr) << c.bulge;
        EXPECT_NEAR(b->upperFace, c.width * s, 1e-6) << c.bulge;
        EXPECT_NEAR(b->area, 2.0 * (c.width + c.depth) * s, 1e-6) << c.bulge;
        EXPECT_NEAR(b->freeSurface, (c.width + 2.0 * c.depth) * s, 1e-6) << c.bulge;
    }
}

// While the body cache is on or a slab run lasts the slabs are listed once for all beams
// and those whose extents miss a beam's are passed over: every top is the one measured
// without either.
TEST_F(MemberTest, BeamTopsWithTheBodyCacheOrInASlabRunAreTheTopsWithout) {
    struct Case {
        double x;     // where the beam starts (5 long, 0.2 x 0.4, its top at 2.5)
        double slabZ; // the underside of the slab over x - 1 .. x + 6 (0: none)
    };
    const Case cases[] = {{0, 2.5}, {8, 2.4}, {16, 0}, {24, 2.5}}; // resting, overlapping, none, resting
    std::vector<KvDbObjectId> beams;
    for (const Case& c : cases) {
        beams.push_back(member(KvGePoint3d(c.x, 1, 2.3), KvGePoint3d(c.x + 5, 1, 2.3), QelsDbMember::kBeam, 0.2, 0.4));
        if (c.slabZ == 0) continue;
        auto* s = new QelDbSlab;
        ASSERT_EQ(s->setOutline(qnttest::rectProfile(c.x - 1, -1, c.x + 6, 3)), Korv::eOk);
        ASSERT_EQ(s->setThickness(0.2), Korv::eOk);
        ASSERT_EQ(s->setLocation(KvGePoint3d(0, 0, c.slabZ)), Korv::eOk);
        add(s);
    }
    enum Mode { kPlain, kBodyCache, kSlabRun };
    auto tops = [&](Mode mode) {
        adapter->setBodyCacheActive(mode == kBodyCache, true);
        if (mode == kSlabRun) adapter->keepSlabsForRun(true);
        std::vector<double> out;
        for (const KvDbObjectId& beam : beams) {
            auto rec = record(beam, 0x100000 | 0x80000000ull);
            auto* b = dynamic_cast<QzQntBeamData*>(rec.get());
            out.push_back(b != nullptr ? b->upperFace : -99.0);
        }
        if (mode == kSlabRun) adapter->keepSlabsForRun(false);
        adapter->setBodyCacheActive(false, true);
        return out;
    };
    const std::vector<double> without = tops(kPlain);
    EXPECT_EQ(tops(kBodyCache), without);
    EXPECT_EQ(tops(kSlabRun), without);
    const std::vector<double> expected = {1.0, 0.0, 0.0, 1.0};
    ASSERT_EQ(without.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(without[i], expected[i], 1e-9) << "beam " << i;
}

TEST_F(MemberTest, ATopThatCannotBeMeasuredCountsAsNone) {
    const KvDbObjectId beam = member(KvGePoint3d(0, 1, 2.3), KvGePoint3d(5, 1, 2.3), QelsDbMember::kBeam, 0.2, 0.4);
    slab(2.5);
    // The beam's bodies are remembered as none while the cache is on: the top answers -1.
    adapter->setBodyCacheActive(true, true);
    struct CacheOff {
        ~CacheOff() { ZevaIfStructure::instance()->setBodyCacheActive(false, true); }
    } off;
    static_cast<StructureProbe*>(adapter)->forgetBodies(beam);
    {
        KvDbObjectPointer<KvDbObject> o(beam, KvDb::kForRead);
        adapter->setObject(o.object());
        EXPECT_EQ(static_cast<StructureProbe*>(adapter)->upperFace(), -1.0);
        adapter->setObject(nullptr);
    }
    auto rec = record(beam, 0x100000 | 0x80000000ull | 0x2000);
    auto* b = dynamic_cast<QzQntBeamData*>(rec.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->upperFace, 0.0) << "never a negative top";
    EXPECT_NEAR(b->area, 6.0, 1e-9);
    EXPECT_NEAR(b->freeSurface, 6.0, 1e-9) << "a missing top neither adds to nor takes from the free surface";
}

} // namespace

namespace {

TEST_F(MemberTest, SectionProfileOfAColumnAtItsPlace) {
    const KvDbObjectId column = member(KvGePoint3d(2, 3, 0), KvGePoint3d(2, 3, 2.5), QelsDbMember::kColumn, 0.24, 0.24);
    const KvDbObjectId beam = member(KvGePoint3d(0, 0, 2), KvGePoint3d(4, 0, 2), QelsDbMember::kBeam, 0.2, 0.4);
    const std::unique_ptr<QelGeProfile> profile = sectionOf(column);
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(profile->numRings(), 1);
    KvGePoint2d lo, hi;
    profile->getExtents(lo, hi);
    EXPECT_NEAR(lo.x, 1.88, 1e-9);
    EXPECT_NEAR(hi.x, 2.12, 1e-9);
    EXPECT_NEAR(std::min(lo.y, hi.y), 2.88, 1e-9);
    EXPECT_NEAR(std::max(lo.y, hi.y), 3.12, 1e-9);

    // A level beam's horizontal section through its start: the band 4 x 0.2 along it.
    const std::unique_ptr<QelGeProfile> band = sectionOf(beam);
    ASSERT_NE(band, nullptr);
    ASSERT_EQ(band->numRings(), 1);
    EXPECT_NEAR(band->ringAt(0)->area(), 4.0 * 0.2, 1e-9);
    band->getExtents(lo, hi);
    EXPECT_TRUE(lo.isEqualTo(KvGePoint2d(0, -0.1)) && hi.isEqualTo(KvGePoint2d(4, 0.1)));

    const KvDbObjectId brace = member(KvGePoint3d(0, 0, 0), KvGePoint3d(3, 0, 2), QelsDbMember::kBrace, 0.2, 0.2);
    EXPECT_EQ(sectionOf(brace, Korv::eModelerFailed), nullptr) << "no horizontal section of a sloping brace";
    QelGeProfile* none = nullptr;
    EXPECT_EQ(adapter->getProfile(static_cast<KvDbObject*>(nullptr), none), Korv::eDataMissing);
}

// A beam bent in plan (bulge 0.2 over the chord 5.0, so the path's radius is 6.5 and its
// centre lies 6.5 below the chord's middle at (2.5, -5)): its horizontal section is the ring
// of two exact arcs of radii 6.4 and 6.6 about that centre and the two end lines 0.2 long,
// as large as the arc's length times the width. A column bent the same way gives its
// cross-section at its foot, across the arc there.
TEST_F(MemberTest, ABentBeamsSectionIsARingOfTwoArcs) {
    const std::unique_ptr<QelGeProfile> profile =
        sectionOf(member(KvGePoint3d(0, 1, 2.3), KvGePoint3d(5, 1, 2.3), QelsDbMember::kBeam, 0.2, 0.4, {}, 0.2));
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(profile->numRings(), 1);
    const QelGeRing* ring = profile->ringAt(0);
    ASSERT_EQ(ring->numSegments(), 4);
    std::vector<double> radii, lines;
    for (int i = 0; i < ring->numSegments(); ++i) {
        const QelGeSegment2d* seg = ring->segmentAt(i);
        if (seg->isArc()) {
            EXPECT_TRUE(seg->arc()->center().isEqualTo(KvGePoint2d(2.5, -5.0), KvGeTol(1e-9, 1e-9)));
            radii.push_back(seg->arc()->radius());
        } else {
            lines.push_back(seg->length());
        }
    }
    std::sort(radii.begin(), radii.end());
    ASSERT_EQ(radii.size(), 2u);
    EXPECT_NEAR(radii[0], 6.4, 1e-9);
    EXPECT_NEAR(radii[1], 6.6, 1e-9);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0], 0.2, 1e-9);
    EXPECT_NEAR(lines[1], 0.2, 1e-9);
    const double a = 2.0 * std::atan(0.2); // half the arc's angle
    EXPECT_NEAR(ring->area(), 2.0 * a * 6.5 * 0.2, 1e-9);
    KvGePoint2d lo, hi;
    profile->getExtents(lo, hi);
    EXPECT_NEAR(hi.y, -5.0 + 6.6, 1e-9) << "the outer arc's middle";
    EXPECT_EQ(ring->pointLocation(KvGePoint2d(2.5, 1.5)), QelGeRing::kInside) << "the path's middle";

    const std::unique_ptr<QelGeProfile> foot =
        sectionOf(member(KvGePoint3d(2, 3, 0), KvGePoint3d(2, 3, 2.5), QelsDbMember::kColumn, 0.24, 0.24, {}, 0.2));
    ASSERT_NE(foot, nullptr);
    ASSERT_EQ(foot->numRings(), 1);
    EXPECT_NEAR(foot->ringAt(0)->area(), 0.24 * 0.24, 1e-9);
    const KvGePoint2d centre = foot->ringAt(0)->centroid();
    EXPECT_NEAR(centre.x, 2.0, 1e-9);
    EXPECT_NEAR(centre.y, 3.0, 1e-9);
}

} // namespace

// Contour segments: ring helpers, filing of their object references (current and
// older formats, newer ones refused) and copying.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvge/KvGeLineSeg2d.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeProfileFiling.h"
#include "qelprofile/QelGeRing.h"

namespace {

// A record that files one profile; `raw`, when set, writes the data instead (hand-made
// streams of older or newer releases).
class ProfileRecord : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(ProfileRecord);
    QelGeProfile profile;
    static std::function<void(KvDbDwgFiler*)> raw;
    static Korv::ErrorStatus lastRead;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(f); es != Korv::eOk) return es;
        if (raw) {
            raw(f);
            return f->filerStatus();
        }
        return qelDwgOutProfile(f, profile);
    }
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* f) override {
        if (Korv::ErrorStatus es = KvDbObject::dwgInFields(f); es != Korv::eOk) return es;
        lastRead = qelDwgInProfile(f, profile);
        return Korv::eOk;
    }
};
KV_DEFINE_MEMBERS_CREATABLE(ProfileRecord, KvDbObject, 0, 0, 0, nullptr, nullptr)
std::function<void(KvDbDwgFiler*)> ProfileRecord::raw;
Korv::ErrorStatus ProfileRecord::lastRead = Korv::eOk;

struct SegmentTest : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        ProfileRecord::rxInit();
        kvrxBuildClassHierarchy();
    }
    void TearDown() override {
        ProfileRecord::raw = nullptr;
        ProfileRecord::rxUninit();
        QntTest::TearDown();
    }
    void store(ProfileRecord* rec) {
        KvDbDictionary* nod = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        (void)nod->remove(L"PROFILE");
        ASSERT_EQ(nod->setAt(L"PROFILE", rec), Korv::eOk);
        rec->close();
        nod->close();
    }
    // Reopens the drawing and returns the read profile (and the reading status).
    Korv::ErrorStatus readBack(QelGeProfile& out) {
        ProfileRecord::lastRead = Korv::eNotImplemented;
        saveAndReopen();
        KvDbDictionary* nod = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
        KvDbObject* obj = nullptr;
        EXPECT_EQ(nod->getAt(L"PROFILE", obj, KvDb::kForRead), Korv::eOk);
        nod->close();
        if (auto* rec = dynamic_cast<ProfileRecord*>(obj)) out = rec->profile;
        if (obj) obj->close();
        return ProfileRecord::lastRead;
    }
    KvDbObjectId addLine(const KvGePoint3d& a, const KvGePoint3d& b) { return add(new KvDbLine(a, b)); }
};

QelGeRing ringOf(std::initializer_list<QelGeSegment2d> segs) {
    QelGeRing r;
    for (const auto& s : segs) EXPECT_EQ(r.appendSegment(s), Korv::eOk);
    return r;
}

// One segment of a v2 stream (before the insert handle and the handle path).
void writeOldSegment(KvDbDwgFiler* f, short version, KvDbObjectId crt, KvDbObjectId xref, const KvDbHandle& h,
                     short framework = 80) {
    f->writeUInt32(1); // rings
    f->writeInt32(0);
    f->writeUInt32(1); // segments
    f->writeString(L"KEMU_QzGeSegment2d");
    f->writeUInt8(1);
    f->writePoint2d(KvGePoint2d(0, 0));
    f->writePoint2d(KvGePoint2d(4, 0));
    f->writeDouble(0.0);
    f->writeInt16(framework);
    f->writeInt16(version);
    f->writeDouble(2.5);
    f->writeSoftPointerId(crt);
    if (version >= 2) {
        f->writeSoftPointerId(xref);
        f->writeKvDbHandle(h);
    }
}

TEST(ContourRingHelpers, ClassifyRings) {
    const KvGePoint2d a(0, 0), b(4, 0), c(4, 3), d(0, 3);
    struct Case {
        const char* name;
        QelGeRing ring;
        bool closed, twoLines, polygon;
    };
    const Case cases[] = {
        {"empty", QelGeRing(), false, false, false},
        {"one segment", ringOf({QelGeSegment2d(a, a)}), true, false, false},
        {"out and back", ringOf({QelGeSegment2d(a, b), QelGeSegment2d(b, a)}), true, true, false},
        {"arc and chord", ringOf({QelGeSegment2d(a, b, 0.5), QelGeSegment2d(b, a)}), true, false, true},
        {"two arcs", ringOf({QelGeSegment2d(a, b, 1.0), QelGeSegment2d(b, a, 1.0)}), true, false, true},
        {"rectangle", ringOf({QelGeSegment2d(a, b), QelGeSegment2d(b, c), QelGeSegment2d(c, d), QelGeSegment2d(d, a)}),
         true, false, true},
        {"bow tie", ringOf({QelGeSegment2d(a, c), QelGeSegment2d(c, b), QelGeSegment2d(b, d), QelGeSegment2d(d, a)}),
         true, false, false},
        {"open chain", ringOf({QelGeSegment2d(a, b), QelGeSegment2d(b, c)}), false, true, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(isClosed(k.ring), k.closed) << k.name;
        EXPECT_EQ(isTwoLineRing(k.ring), k.twoLines) << k.name;
        EXPECT_EQ(isPolygonRing(k.ring), k.polygon) << k.name;
    }
    EXPECT_TRUE(ringStartPoint(QelGeRing()).isEqualTo(KvGePoint2d()));
    EXPECT_TRUE(ringEndPoint(QelGeRing()).isEqualTo(KvGePoint2d()));
    const QelGeRing chain = ringOf({QelGeSegment2d(a, b), QelGeSegment2d(b, c)});
    EXPECT_TRUE(ringStartPoint(chain).isEqualTo(a));
    EXPECT_TRUE(ringEndPoint(chain).isEqualTo(c));
}

TEST_F(SegmentTest, CopyFromPlainSegmentKeepsReferences) {
    const KvDbObjectId wall = addLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    ZevaGeSegment2d seg(2.5, wall);
    QzArray<KvDbHandle> path;
    path.Add(KvDbHandle(0x42));
    seg.setRefPath(path);
    const QelGeSegment2d plain(KvGePoint2d(1, 1), KvGePoint2d(3, 1));
    EXPECT_EQ(seg.copyFrom(static_cast<const KvRxObject*>(nullptr)), Korv::eOk);
    seg.copyFrom(plain);
    EXPECT_TRUE(seg.endPoint().isEqualTo(KvGePoint2d(3, 1)));
    EXPECT_EQ(seg.crtId(), wall);
    EXPECT_EQ(seg.height(), 2.5);
    EXPECT_EQ(seg.refPath().GetSize(), 1);
    // A ring copy keeps the class and the references.
    QelGeRing ring;
    ASSERT_EQ(ring.appendSegment(seg.clone()), Korv::eOk);
    QelGeRing copy(ring);
    auto* back = dynamic_cast<const ZevaGeSegment2d*>(copy.segmentAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->crtId(), wall);
}

TEST_F(SegmentTest, RoundTripKeepsEveryField) {
    const KvDbObjectId wall = addLine(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0));
    const KvDbHandle wallHandle = wall.handle();
    auto* rec = new ProfileRecord;
    QelGeRing ring;
    auto* line = new ZevaGeSegment2d(2.75, wall);
    line->setCurve(new KvGeLineSeg2d(KvGePoint2d(0, 0), KvGePoint2d(4, 0)));
    line->setXRefHandle(KvDbHandle(0x77));
    QzArray<KvDbHandle> path;
    path.Add(KvDbHandle(0x10));
    path.Add(KvDbHandle(0x11));
    line->setRefPath(path);
    auto* arc = new ZevaGeSegment2d(0.0, KvDbObjectId());
    QelGeSegment2d shape(KvGePoint2d(4, 0), KvGePoint2d(0, 0), 1.0);
    arc->setCurve(shape.releaseCurve());
    ASSERT_EQ(ring.appendSegment(line), Korv::eOk);
    ASSERT_EQ(ring.appendSegment(arc), Korv::eOk);
    ring.setId(7);
    ASSERT_EQ(rec->profile.appendRing(ring), Korv::eOk);
    store(rec);

    QelGeProfile back;
    ASSERT_EQ(readBack(back), Korv::eOk);
    ASSERT_EQ(back.numRings(), 1);
    const QelGeRing* r = back.ringAt(0);
    EXPECT_EQ(r->id(), 7);
    ASSERT_EQ(r->numSegments(), 2);
    auto* s0 = dynamic_cast<const ZevaGeSegment2d*>(r->segmentAt(0));
    auto* s1 = dynamic_cast<const ZevaGeSegment2d*>(r->segmentAt(1));
    ASSERT_NE(s0, nullptr);
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s0->height(), 2.75);
    EXPECT_EQ(s0->crtId().handle(), wallHandle);
    EXPECT_EQ(s0->xRefHandle(), KvDbHandle(0x77));
    ASSERT_EQ(s0->refPath().GetSize(), 2);
    EXPECT_EQ(s0->refPath()[1], KvDbHandle(0x11));
    EXPECT_TRUE(s1->isArc());
    EXPECT_NEAR(s1->bulge(), 1.0, 1e-12);
    EXPECT_TRUE(s1->crtId().isNull());
    EXPECT_NEAR(std::fabs(r->area()), 3.14159265358979 * 2.0 * 2.0 / 2.0, 1e-9);
}

TEST_F(SegmentTest, OlderFormatsReadAndInsertBecomesItsBlock) {
    // A block and an insert of it; a version 2 segment kept the insert as its reference.
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KvDb::kForWrite), Korv::eOk);
    auto* block = new KvDbBlockTableRecord;
    ASSERT_EQ(block->setName(L"PART"), Korv::eOk);
    KvDbObjectId blockId;
    ASSERT_EQ(table->add(blockId, block), Korv::eOk);
    block->close();
    table->close();
    const KvDbObjectId insert = add(new KvDbBlockReference(KvGePoint3d(), blockId));
    const KvDbObjectId wall = addLine(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0));
    const KvDbHandle insertHandle = insert.handle(), wallHandle = wall.handle(), blockHandle = blockId.handle();
    ProfileRecord::raw = [&](KvDbDwgFiler* f) { writeOldSegment(f, 2, wall, insert, KvDbHandle(0x99)); };
    store(new ProfileRecord);
    QelGeProfile back;
    ASSERT_EQ(readBack(back), Korv::eOk);
    ASSERT_EQ(back.numRings(), 1);
    auto* s = dynamic_cast<const ZevaGeSegment2d*>(back.ringAt(0)->segmentAt(0));
    ASSERT_NE(s, nullptr) << "the legacy class name reads as a contour segment";
    EXPECT_EQ(s->height(), 2.5);
    EXPECT_EQ(s->crtId().handle(), wallHandle);
    EXPECT_EQ(s->refPath().GetSize(), 0);
    EXPECT_EQ(s->handle(), KvDbHandle(0x99));
    EXPECT_EQ(s->xRefHandle(), insertHandle);
    KvDbBlockTableRecord* rec = nullptr;
    ASSERT_EQ(kvdbOpenObject(rec, s->xRefId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(rec->objectId().handle(), blockHandle);
    rec->close();
}

TEST_F(SegmentTest, NewerOrDamagedStreamsAreRefusedAndLeaveNothing) {
    struct Case {
        const char* name;
        std::function<void(KvDbDwgFiler*)> write;
        Korv::ErrorStatus expected;
    };
    const Case cases[] = {
        {"framework 81",
         [](KvDbDwgFiler* f) { writeOldSegment(f, 4, KvDbObjectId(), KvDbObjectId(), KvDbHandle(), 81); },
         Korv::eNewerVersion},
        {"own version 5", [](KvDbDwgFiler* f) { writeOldSegment(f, 5, KvDbObjectId(), KvDbObjectId(), KvDbHandle()); },
         Korv::eNewerVersion},
        {"truncated",
         [](KvDbDwgFiler* f) {
             f->writeUInt32(1);
             f->writeInt32(0);
             f->writeUInt32(3);
         },
         Korv::eFileCorrupt},
        {"unknown class",
         [](KvDbDwgFiler* f) {
             f->writeUInt32(1);
             f->writeInt32(0);
             f->writeUInt32(1);
             f->writeString(L"NoSuchSegment");
             f->writeUInt8(1);
         },
         Korv::eFileCorrupt},
        {"NaN coordinate",
         [](KvDbDwgFiler* f) {
             f->writeUInt32(1);
             f->writeInt32(0);
             f->writeUInt32(1);
             f->writeString(L"QelGeSegment2d");
             f->writeUInt8(1);
             f->writePoint2d(KvGePoint2d(std::nan(""), 0));
             f->writePoint2d(KvGePoint2d(1, 0));
             f->writeDouble(0);
         },
         Korv::eFileCorrupt},
    };
    for (const Case& k : cases) {
        ProfileRecord::raw = k.write;
        store(new ProfileRecord);
        QelGeProfile back;
        const Korv::ErrorStatus es = readBack(back);
        EXPECT_EQ(es, k.expected) << k.name;
        EXPECT_EQ(back.numRings(), 0) << k.name;
        ProfileRecord::raw = nullptr;
    }
}

} // namespace

// The object-kind catalogue: codes, classes, companions, dictionaries, object
// lists and the refined kinds of mass elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>

#include "DisplayPropsTestSupport.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"

namespace {

class RoofDouble : public ZevaIfDormex {};
class RefurbishDouble : public ZevaIfRefurbish {
public:
    void pushSuppressNotification(bool) override {}
    void popSuppressNotification() override {}
    bool isNewBreakThrough(const KvDbObject*) override { return newOnes; }
    bool isClosedBreakThrough(const KvDbObject*) override { return true; }
    bool newOnes = true;
};

// A mass element in model space with a props record of the given 16-bit items.
KvDbObjectId massElement(KvDbDatabase& db, std::initializer_list<int> items) {
    auto* m = new QelDbMassElem();
    EXPECT_EQ(m->setBox(1, 1, 1), Korv::eOk);
    KvDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(ms->appendKvDbEntity(id, m), Korv::eOk);
    m->close();
    ms->close();
    if (items.size() == 0) return id;
    resbuf* chain = nullptr;
    resbuf* tail = nullptr;
    for (int v : items) {
        resbuf* rb = kvutNewRb(70);
        rb->resval.rint = static_cast<short>(v);
        if (tail) tail->rbnext = rb;
        else chain = rb;
        tail = rb;
    }
    EXPECT_EQ(QzVoDRecordManager::instance().setXRecordAt(id, 0, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
    kvutRelRb(chain);
    return id;
}

} // namespace

TEST(QzDbDefinesManager, CodesClassesCompanionsAndDictionaries) {
    struct Case {
        int code, kind;
    } codes[] = {{2002, 43}, {2023, 64}, {4000, -1}, {0, 0}, {1000, 40}, {3009, 74}, {4031, 105}, {-1, -1}};
    for (const Case& c : codes) EXPECT_EQ(kinds().objectFromDbCode(c.code), c.kind) << c.code;
    for (int k = 0; k < QzDbDefinesManager::kObjectKindCount; ++k)
        EXPECT_EQ(kinds().objectFromDbCode(kinds().objectDbCode(k)), k);
    for (int none : {-1, 106}) {
        EXPECT_EQ(kinds().objectDbCode(none), -1);
        EXPECT_EQ(kinds().objectClass(none), nullptr);
        EXPECT_EQ(kinds().objectDbName(none), nullptr);
        EXPECT_EQ(kinds().objectName(none), nullptr);
        EXPECT_EQ(kinds().objectStyle(none), -1);
        EXPECT_EQ(kinds().objectStyleDictName(none), nullptr);
        EXPECT_FALSE(kinds().objectHasPlyes(none));
    }
    EXPECT_EQ(kinds().objectFromClass(QelDbWall::desc()), 41);
    EXPECT_EQ(kinds().objectStyle(41), 75);
    EXPECT_EQ(kinds().objectFromStyle(75), 41);
    EXPECT_EQ(kinds().objectStylePtr(75), QelDbWall::desc());
    EXPECT_STREQ(kinds().objectStyleDictName(75), L"QEL_WALL_STYLES");
    EXPECT_STREQ(kinds().objectStyleDictName(41), L"QEL_WALL_STYLES");
    EXPECT_EQ(kinds().objectStyleDictName(55), nullptr);
    EXPECT_STREQ(kinds().objectStyleDictName(100), L"");
    EXPECT_STREQ(kinds().objectDbName(41), L"QelDbWall");
    EXPECT_STREQ(kinds().objectDbName(74), L"");
    EXPECT_EQ(kinds().objectFromClass(QelDbMassElem::desc()), 54) << "the first of the rows sharing a class";
    EXPECT_EQ(kinds().objectFromClass(KvDbLine::desc()), 12);
    EXPECT_EQ(kinds().objectFromClass(nullptr), -1);
    for (int k = 0; k < QzDbDefinesManager::kObjectKindCount; ++k)
        EXPECT_EQ(kinds().objectHasPlyes(k), k == 41 || k == 49 || k == 50 || k == 75 || k == 83 || k == 84) << k;
}

TEST(QzDbDefinesManager, ClassesRegisteredLaterOrAgainAreFound) {
    // A module registers its classes after the catalogue was made, or again after an unload.
    // Another test's stand-in class of that name comes back afterwards with its parent.
    std::wstring parent = L"KvDbEntity";
    if (KvRxClass* earlier = kvrxFindKvRxClass(L"ZevaDbAreaRoom")) {
        parent = earlier->parentName();
        deleteKvRxClass(earlier);
    }
    EXPECT_EQ(kinds().objectClass(67), nullptr);
    KvRxClass* first = newKvRxClass(L"ZevaDbAreaRoom", L"KvDbEntity", 0, 0, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(kinds().objectClass(67), first);
    EXPECT_EQ(kinds().objectFromClass(first), 67);
    deleteKvRxClass(first);
    EXPECT_EQ(kinds().objectClass(67), nullptr) << "never a class that is gone";
    KvRxClass* again = newKvRxClass(L"ZevaDbAreaRoom", parent.c_str(), 0, 0, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(kinds().objectClass(67), again);
    EXPECT_EQ(kinds().objectFromClass(again), 67);
    kvrxBuildClassHierarchy();
}

TEST(QzDbDefinesManager, ObjectListsAndTheirClasses) {
    ASSERT_NE(kinds().objectList(0), nullptr);
    EXPECT_EQ(kinds().objectList(0)->size(), 22u);
    EXPECT_EQ(*kinds().objectList(1), (std::list<int>{12, 13, 10, 8, 9, 23}));
    EXPECT_EQ(kinds().objectList(2), nullptr);
    std::list<KvRxClass*> all{nullptr};
    kinds().getClassList(0, all, false);
    EXPECT_EQ(all.size(), 23u) << "appended, not replaced";
    EXPECT_EQ(all.back(), nullptr) << "kind 74 has no class";
    std::list<KvRxClass*> found;
    kinds().getClassList(0, found, true);
    for (KvRxClass* c : found) EXPECT_NE(c, nullptr);
    EXPECT_EQ(std::count(found.begin(), found.end(), QelDbMassElem::desc()), 4);
    kinds().getClassList(5, found, true);
}

TEST(QzDbDefinesManager, KindsOfObjects) {
    KvDbDatabase db(true, true);
    KvDbLine line({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(kinds().objectFromKvDbObject(&line, false), 12);
    EXPECT_EQ(kinds().objectFromKvDbObject(&line, true), 74);
    KvDb3dPolyline poly3d;
    EXPECT_EQ(kinds().objectFromKvDbObject(&poly3d, true), 22);
    EXPECT_EQ(kinds().objectFromKvDbObject(static_cast<const KvDbObject*>(nullptr), true), -1);
    EXPECT_EQ(kinds().objectFromKvDbObject(KvDbObjectId(), true), -1);
}

// Composite roofs need the roof service; breakthroughs the refurbishment service.
TEST(QzDbDefinesManager, RefinedMassElements) {
    KvDbDatabase db(true, true);
    KvDbObjectId roof = massElement(db, {0, 0, 19});
    KvDbObjectId type16 = massElement(db, {0, 0, 16});
    KvDbObjectId flagged = massElement(db, {0, 0, 3, 1});
    KvDbObjectId plain = massElement(db, {});
    EXPECT_EQ(kinds().objectFromKvDbObject(roof, false), 54);
    EXPECT_EQ(kinds().objectFromKvDbObject(roof, true), 63) << "no roof service";

    RoofDouble roofService;
    testkit::AttachedService<ZevaIfDormex> withRoof(L"ZevaDbVarsRoof", &roofService);
    EXPECT_EQ(kinds().objectFromKvDbObject(roof, true), 71);
    EXPECT_EQ(kinds().objectFromKvDbObject(plain, true), 63) << "no refurbishment service";

    KvDbObjectPointer<QelDbMassElem> t16(type16, KvDb::kForRead);
    EXPECT_TRUE(QzDbDefinesManager::isComplexRoof(t16.object(), false, false, false));
    EXPECT_FALSE(QzDbDefinesManager::isComplexRoof(t16.object(), false, true, false));
    EXPECT_FALSE(QzDbDefinesManager::isComplexRoof(t16.object(), true, false, false));
    KvDbObjectPointer<QelDbMassElem> fl(flagged, KvDb::kForRead);
    EXPECT_TRUE(QzDbDefinesManager::isComplexRoof(fl.object(), false, false, false));
    EXPECT_FALSE(QzDbDefinesManager::isComplexRoof(fl.object(), true, false, false));
    EXPECT_FALSE(QzDbDefinesManager::isComplexRoof(nullptr, false, false, false));

    RefurbishDouble refurbish;
    testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    EXPECT_EQ(kinds().objectFromKvDbObject(plain, true), 72);
    refurbish.newOnes = false;
    EXPECT_EQ(kinds().objectFromKvDbObject(plain, true), 73);
    EXPECT_EQ(kinds().objectFromKvDbObject(roof, true), 71) << "the composite-roof test decides first";
    KvDbLine line;
    EXPECT_FALSE(QzDbDefinesManager::isClosedBreakThrough(&line)) << "mass elements only";
}

TEST(QzDbDefinesManager, VolumeRooms) {
    KvDbDatabase db(true, true);
    KvDbObjectId single = massElement(db, {7});
    KvDbObjectId two = massElement(db, {7, 8});
    KvDbObjectPointer<QelDbMassElem> a(single, KvDb::kForRead);
    KvDbObjectPointer<QelDbMassElem> b(two, KvDb::kForRead);
    EXPECT_TRUE(QzDbDefinesManager::isVolumeRoom(a.object(), false));
    EXPECT_FALSE(QzDbDefinesManager::isVolumeRoom(b.object(), false));
    EXPECT_FALSE(QzDbDefinesManager::isVolumeRoom(a.object(), true)) << "no areas service";
    EXPECT_FALSE(QzDbDefinesManager::isVolumeRoom(nullptr, false));

    // Mass groups: the items must keep the layout of the volume-room record.
    auto group = [&](int count) {
        auto* g = new QelDbMassGroup();
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, g), Korv::eOk);
        g->close();
        ms->close();
        static const int kCodes[] = {40, 290, 1, 1, 40, 40, 290, 40, 290, 290, 290, 290};
        resbuf* chain = nullptr;
        resbuf* tail = nullptr;
        for (int i = 0; i < count; ++i) {
            resbuf* rb = kvutNewRb(kCodes[i]);
            if (kCodes[i] == 1) rb->resval.rstring = kvutNewString(L"x");
            if (tail) tail->rbnext = rb;
            else chain = rb;
            tail = rb;
        }
        if (chain) {
            EXPECT_EQ(QzVoDRecordManager::instance().setXRecordAt(id, 0, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
            kvutRelRb(chain);
        }
        return id;
    };
    struct Case {
        int items;
        bool volumeRoom;
    } cases[] = {{11, true}, {12, false}, {5, true}, {0, false}};
    for (const Case& c : cases) {
        KvDbObjectPointer<QelDbMassGroup> g(group(c.items), KvDb::kForRead);
        EXPECT_EQ(QzDbDefinesManager::isVolumeRoom(g.object(), false), c.volumeRoom) << c.items;
    }
}

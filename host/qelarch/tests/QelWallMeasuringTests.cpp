// What the quantity take-off asks of walls and openings while it measures reveals:
// the opening's plan line, the wall's anchored openings, the cache's copy flag and
// the wall group definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDict.h"
#include "QelArchTestSupport.h"

using qelarchtest::appendOpen;

namespace {

struct PlanLineCase {
    KvGePoint3d start, end;
    double offset, sill, width;
    KvGePoint3d from, to;
};

TEST(QelWallMeasuring, PlanLineIsTheWidthOnTheMiddleLine) {
    const PlanLineCase cases[] = {
        {{0, 0, 0}, {6, 0, 0}, 1.0, 0.8, 1.2, {1, 0, 0.8}, {2.2, 0, 0.8}},
        {{2, 1, 0.5}, {2, 6, 0.5}, 2.0, 0.9, 1.0, {2, 3, 1.4}, {2, 4, 1.4}},
        {{5, 0, 0}, {0, 0, 0}, 0.5, 0.0, 0.885, {4.5, 0, 0}, {3.615, 0, 0}},
    };
    for (const PlanLineCase& c : cases) {
        KvDbDatabase db(true, true);
        auto* wall = new QelDbWall();
        ASSERT_EQ(wall->set(c.start, c.end, 0.3, 2.5), Korv::eOk);
        appendOpen(db, wall);
        auto* op = new QelDbOpening();
        ASSERT_EQ(op->setSize(c.width, 1.3), Korv::eOk);
        appendOpen(db, op);
        ASSERT_EQ(op->anchorTo(wall, c.offset, c.sill), Korv::eOk);
        std::unique_ptr<KvDbLine> line(op->planLine());
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->startPoint().isEqualTo(c.from, KvGeTol(1e-9, 1e-9))) << c.offset;
        EXPECT_TRUE(line->endPoint().isEqualTo(c.to, KvGeTol(1e-9, 1e-9))) << c.offset;
        EXPECT_TRUE(line->objectId().isNull()) << "the line stands outside the drawing";
        op->close();
        wall->close();
    }
}

TEST(QelWallMeasuring, AnchoredOpeningsAndTheCopyFlag) {
    KvDbDatabase db(true, true);
    auto* wall = new QelDbWall();
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(8, 0, 0), 0.3, 2.5), Korv::eOk);
    const KvDbObjectId wallId = appendOpen(db, wall);
    EXPECT_TRUE(wall->anchoredOpenings().empty());
    EXPECT_FALSE(wall->isTemporaryCopy());
    std::vector<KvDbObjectId> made;
    for (double offset : {0.5, 3.0, 6.0}) {
        auto* op = new QelDbOpening();
        made.push_back(appendOpen(db, op));
        ASSERT_EQ(op->anchorTo(wall, offset, 0.0), Korv::eOk);
        op->close();
    }
    ASSERT_EQ(wall->addOpening(made[1]), Korv::eOk); // anchoring twice lists it once
    EXPECT_EQ(wall->anchoredOpenings(), made);

    // The flag is the cache's marker on its own copies: a copy of a marked wall is a wall of its own.
    wall->setTemporaryCopy(true);
    EXPECT_TRUE(wall->isTemporaryCopy());
    QelDbWall dup;
    ASSERT_EQ(dup.copyFrom(wall), Korv::eOk);
    EXPECT_FALSE(dup.isTemporaryCopy());
    wall->close();

    // Erased openings stay listed: the wall still holds them and gets them back when they are restored.
    KvDbObject* first = nullptr;
    ASSERT_EQ(kvdbOpenObject(first, made[0], KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(first->erase(), Korv::eOk);
    first->close();
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(wall->anchoredOpenings(), made);
    wall->close();
}

TEST(QelWallMeasuring, GroupDefinitionsCloneAnonymouslyAndHaveADefault) {
    KvDbDatabase db(true, true);
    EXPECT_TRUE(QelDbCleanupGroupDef::defaultGroupId(&db).isNull()) << "no group is made by asking";
    EXPECT_TRUE(QelDbCleanupGroupDef::defaultGroupId(nullptr).isNull());
    KvDbObjectId facade, standard;
    ASSERT_EQ(QelDbCleanupGroupDef::create(&db, L"Facade", facade), Korv::eOk);
    EXPECT_TRUE(QelDbCleanupGroupDef::defaultGroupId(&db).isNull());
    ASSERT_EQ(QelDbCleanupGroupDef::create(&db, L"Standard", standard), Korv::eOk);
    EXPECT_EQ(QelDbCleanupGroupDef::defaultGroupId(&db), standard);

    // A clone filed under "*U" gets a fresh anonymous name each time.
    QelDict dict(QelDbCleanupGroupDef::dictionaryKey(), QelDbCleanupGroupDef::desc(), &db);
    std::wstring names[2];
    for (std::wstring& name : names) {
        QelDbCleanupGroupDef* group = nullptr;
        ASSERT_EQ(kvdbOpenObject(group, facade, KvDb::kForRead), Korv::eOk);
        auto* copy = QelDbCleanupGroupDef::cast(group->clone());
        group->close();
        ASSERT_NE(copy, nullptr) << "the clone is a group definition";
        KvDbObjectId id;
        ASSERT_EQ(QelDbCleanupGroupDef::add(&db, L"*U", copy, id), Korv::eOk);
        ASSERT_EQ(dict.nameOf(id, name), Korv::eOk);
        EXPECT_EQ(name.rfind(L"*U", 0), 0U) << std::string(name.begin(), name.end());
        EXPECT_GT(name.size(), 2U);
    }
    EXPECT_NE(names[0], names[1]);

    KvDbObjectId id;
    EXPECT_EQ(QelDbCleanupGroupDef::add(&db, L"Facade", nullptr, id), Korv::eBadInput);
    auto* spare = new QelDbCleanupGroupDef;
    EXPECT_EQ(QelDbCleanupGroupDef::add(&db, L"Facade", spare, id), Korv::eDuplicateKey) << "the caller keeps it";
    EXPECT_EQ(QelDbCleanupGroupDef::add(nullptr, L"Other", spare, id), Korv::eNoDrawing);
    delete spare;
}

} // namespace

// A wall's bottom and top relative to its base: from its base up by its height wherever it
// stands.
TEST(QelWallElevations, BottomAndTopAreMeasuredFromTheBase) {
    QelDbWall wall;
    ASSERT_EQ(wall.set(KvGePoint3d(0, 0, 3.0), KvGePoint3d(4, 0, 3.0), 0.3, 2.5), Korv::eOk);
    double bottom = -1.0, top = -1.0;
    ASSERT_EQ(wall.getBottomAndTopElevation(bottom, top), Korv::eOk);
    EXPECT_NEAR(bottom, 0.0, 1e-9);
    EXPECT_NEAR(top, 2.5, 1e-9);
    EXPECT_NEAR(wall.location().z, 3.0, 1e-9);
}

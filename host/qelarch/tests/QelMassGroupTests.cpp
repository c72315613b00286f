// Mass groups and free-form elements: member order, removal, operations,
// validity, the height of a free form that scales its body, and the extents.
#include <gtest/gtest.h>

#include <vector>

#include "QelArchTestSupport.h"
#include "kvdb/KvDbEntities.h"
#include "qelarch/QelDbMassElem.h"
#include "testkit/TempDir.h"

namespace {
using qelarchtest::append;

KvDbObjectId box(KvDbDatabase& db, double h, const wchar_t* name) {
    auto* e = new QelDbMassElem;
    EXPECT_EQ(e->setBox(1, 1, h), Korv::eOk);
    e->setDescription(name);
    return append(db, e);
}
} // namespace

TEST(QelMassGroup, MembersAreReorderedRemovedAndChecked) {
    KvDbDatabase db;
    const KvDbObjectId a = box(db, 1, L"a"), b = box(db, 2, L"b"), c = box(db, 3, L"c");
    auto* group = new QelDbMassGroup;
    for (const KvDbObjectId& id : {a, b, c}) ASSERT_EQ(group->addMember(id, QelDbMassGroup::kAdd), Korv::eOk);
    ASSERT_EQ(group->moveMemberAfter(c, a), Korv::eOk);
    KvDbObjectIdArray order = group->memberIds();
    ASSERT_EQ(order.length(), 3);
    EXPECT_EQ(order[1], c);
    EXPECT_EQ(order[2], b);
    EXPECT_EQ(group->moveMemberAfter(a, a), Korv::eBadInput);
    EXPECT_EQ(group->moveMemberAfter(KvDbObjectId(), a), Korv::eBadInput);

    ASSERT_EQ(group->setMemberOperation(b, QelDbMassGroup::kSubtract), Korv::eOk);
    EXPECT_EQ(group->memberOperation(b), QelDbMassGroup::kSubtract);
    EXPECT_TRUE(group->isUpdateOn());
    group->setUpdate(false);
    EXPECT_FALSE(group->isUpdateOn());
    const KvDbObjectId groupId = append(db, group);
    QelDbMassGroup* open = nullptr;
    ASSERT_EQ(kvdbOpenObject(open, groupId, KvDb::kForWrite), Korv::eOk);
    EXPECT_TRUE(open->isValidGroup());
    ASSERT_EQ(open->removeMember(c), Korv::eOk);
    EXPECT_EQ(open->removeMember(c), Korv::eBadInput);
    EXPECT_EQ(open->elementCount(), 2);
    // A member that is no mass element makes the group invalid, as does having none.
    ASSERT_EQ(open->addMember(groupId, QelDbMassGroup::kAdd), Korv::eOk);
    EXPECT_FALSE(open->isValidGroup());
    open->close();
    QelDbMassGroup empty;
    EXPECT_FALSE(empty.isValidGroup());
}

TEST(QelMassGroup, FreeFormHeightScalesTheBodyAndTheDescriptionIsFiled) {
    testkit::TempDir dir;
    KvDbHandle handle;
    {
        KvDbDatabase db;
        auto* e = new QelDbMassElem;
        ASSERT_EQ(e->setBody(Volumod::Body::box(Volumod::Point3d(0, 0, 1), Volumod::Vector3d(2, 3, 4))), Korv::eOk);
        EXPECT_DOUBLE_EQ(e->height(), 4.0) << "a free form is as high as its body";
        ASSERT_EQ(e->setHeight(2.0), Korv::eOk);
        EXPECT_EQ(e->setHeight(0.0), Korv::eBadInput);
        Volumod::Body body;
        ASSERT_EQ(e->bodyLocal(body), Korv::eOk);
        EXPECT_NEAR(body.interval().lower().z, 1.0, 1e-12) << "scaled about its lowest point";
        EXPECT_NEAR(body.interval().upper().z, 3.0, 1e-12);
        EXPECT_NEAR(body.volume(), 12.0, 1e-9);
        e->setDescription(L"Main");
        handle = append(db, e).handle();
        ASSERT_EQ(db.saveAs(dir.file("mass.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("mass.dwg").c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, handle), Korv::eOk);
    QelDbMassElem* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(e->description(), L"Main");
    EXPECT_DOUBLE_EQ(e->height(), 2.0);
    e->close();
}

// The extents of a free-form element are its body's box in the world, wherever the plan
// display would draw its height lines or whether its plan cut finds a section at all: a
// box well below the height lines, and sloped roof planes (a thin plank tilted in the XZ
// plane, a ridge of two) of several sizes.
TEST(QelMassGroup, FreeFormExtentsAreItsBodysBoxInTheWorld) {
    struct Shape {
        const char* name;
        std::vector<Volumod::Point3d> section; // in the XZ plane, extruded over the depth in y
        double depth;
    };
    const Shape shapes[] = {
        {"flat box", {{0, 0, 0}, {2, 0, 0}, {2, 0, 0.33}, {0, 0, 0.33}}, 1.5},
        {"plank", {{0, 0, 0}, {1.6, 0, 0.9}, {1.6, 0, 1.05}, {0, 0, 0.15}}, 2.0},
        {"steep plank", {{0, 0, 0}, {0.4, 0, 1.2}, {0.4, 0, 1.4}, {0, 0, 0.2}}, 0.8},
        {"ridge", {{0, 0, 0}, {1.2, 0, 0.7}, {2.4, 0, 0}, {2.4, 0, 0.12}, {1.2, 0, 0.82}, {0, 0, 0.12}}, 3.0},
        {"low ridge", {{0, 0, 0}, {3, 0, 0.33}, {6, 0, 0}, {6, 0, 0.05}, {3, 0, 0.38}, {0, 0, 0.05}}, 1.0},
    };
    const KvGePoint3d places[] = {{5, -2, 1.13}, {0, 0, 0}, {-3, 4, 2.6}};
    for (const Shape& s : shapes)
        for (const KvGePoint3d& at : places) {
            SCOPED_TRACE(testing::Message() << s.name << " at " << at.x << ", " << at.y << ", " << at.z);
            KvDbDatabase db;
            auto* e = new QelDbMassElem;
            const Volumod::Body body = Volumod::Body::extrusion(
                s.section.data(), nullptr, static_cast<int>(s.section.size()), Volumod::Vector3d(0, s.depth, 0));
            ASSERT_EQ(e->setBody(body), Korv::eOk);
            ASSERT_EQ(e->setLocation(at), Korv::eOk);
            const KvDbObjectId id = append(db, e);
            QelDbMassElem* open = nullptr;
            ASSERT_EQ(kvdbOpenObject(open, id, KvDb::kForRead), Korv::eOk);
            Volumod::Body world;
            ASSERT_EQ(open->bodyWorld(world), Korv::eOk);
            KvDbExtents ext;
            const Korv::ErrorStatus es = kvdbGetGeomExtents(open, ext);
            open->close();
            ASSERT_EQ(es, Korv::eOk);
            const Volumod::Interval3d box = world.interval();
            EXPECT_TRUE(ext.minPoint().isEqualTo(KvGePoint3d(box.lower().x, box.lower().y, box.lower().z)))
                << ext.minPoint().x << ", " << ext.minPoint().y << ", " << ext.minPoint().z;
            EXPECT_TRUE(ext.maxPoint().isEqualTo(KvGePoint3d(box.upper().x, box.upper().y, box.upper().z)))
                << ext.maxPoint().x << ", " << ext.maxPoint().y << ", " << ext.maxPoint().z;
        }
}

// A group's extents are the box of what its members make, their heights and places included, less
// what they take away. The room 10 x 8 x 3 at (30, -12, 0) spans (30, -12, 0)-(40, -4, 3); by hand:
// a gable 10 x 8 rising 2.5 added on it at z 3 reaches z 5.5; a slab 10 x 8 x 1.2 added under it
// reaches down to -1.2; a box 12 x 10 from z 2 to 4 over the whole footprint taken away leaves the
// room's top at 2; a box over x 29.5..34.5 taken away leaves the rest's top at 3.
TEST(QelMassGroup, ExtentsAreTheBoxOfTheMembersBodies) {
    struct Member {
        int shape; // 0 box, 1 gable (rise = height)
        double w, d, h;
        KvGePoint3d at;
        int operation;
    };
    struct Case {
        const char* what;
        std::vector<Member> more;
        KvGePoint3d low, high;
    } cases[] = {
        {"room alone", {}, {30, -12, 0}, {40, -4, 3}},
        {"roof added", {{1, 10, 8, 2.5, {30, -12, 3}, QelDbMassGroup::kAdd}}, {30, -12, 0}, {40, -4, 5.5}},
        {"floor added", {{0, 10, 8, 1.2, {30, -12, -1.2}, QelDbMassGroup::kAdd}}, {30, -12, -1.2}, {40, -4, 3}},
        {"top taken", {{0, 12, 10, 2, {29, -13, 2}, QelDbMassGroup::kSubtract}}, {30, -12, 0}, {40, -4, 2}},
        {"half taken", {{0, 5, 10, 2, {29.5, -13, 2}, QelDbMassGroup::kSubtract}}, {30, -12, 0}, {40, -4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KvDbDatabase db;
        std::vector<Member> members = {{0, 10, 8, 3, {30, -12, 0}, QelDbMassGroup::kAdd}};
        members.insert(members.end(), c.more.begin(), c.more.end());
        auto* group = new QelDbMassGroup;
        for (const Member& m : members) {
            auto* e = new QelDbMassElem;
            ASSERT_EQ(m.shape == 0 ? e->setBox(m.w, m.d, m.h) : e->setGable(m.w, m.d, m.h, m.h), Korv::eOk);
            ASSERT_EQ(e->setLocation(m.at), Korv::eOk);
            ASSERT_EQ(group->addMember(append(db, e), m.operation), Korv::eOk);
        }
        const KvDbObjectId id = append(db, group);
        QelDbMassGroup* open = nullptr;
        ASSERT_EQ(kvdbOpenObject(open, id, KvDb::kForRead), Korv::eOk);
        KvDbExtents ext;
        const Korv::ErrorStatus es = kvdbGetGeomExtents(open, ext);
        open->close();
        ASSERT_EQ(es, Korv::eOk);
        EXPECT_TRUE(ext.minPoint().isEqualTo(c.low))
            << ext.minPoint().x << ", " << ext.minPoint().y << ", " << ext.minPoint().z;
        EXPECT_TRUE(ext.maxPoint().isEqualTo(c.high))
            << ext.maxPoint().x << ", " << ext.maxPoint().y << ", " << ext.maxPoint().z;
    }
}

// Body-part lists of walls, slabs, roof slabs, members and stairs: what is kept, what is
// refused, and filing (copies go through the object's filing).
#include <gtest/gtest.h>

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

Volumod::Body partBox(double height) { return Volumod::Body::box({0, 0, 0}, {1, 1, height}); }

// Fills every list of a new object with parts whose codes and sizes tell them apart, checks the
// refusals, and checks that a copy has the same parts. `lists` is the object's number of lists.
template <class T>
void checkBodyPartLists(int lists) {
    SCOPED_TRACE(T::desc()->name());
    T source;
    for (int list = 0; list < lists; ++list)
        for (int code = 0; code <= 2; ++code)
            ASSERT_EQ(source.addBodyPart(list, code, partBox(1 + list + 0.1 * code)), Korv::eOk);
    EXPECT_EQ(source.addBodyPart(-1, 0, partBox(1)), Korv::eBadInput);
    EXPECT_EQ(source.addBodyPart(lists, 0, partBox(1)), Korv::eBadInput);
    EXPECT_EQ(source.addBodyPart(0, 3, partBox(1)), Korv::eBadInput);
    EXPECT_EQ(source.addBodyPart(0, -1, partBox(1)), Korv::eBadInput);
    EXPECT_EQ(source.addBodyPart(0, 0, Volumod::Body()), Korv::eBadInput);
    EXPECT_TRUE(source.bodyParts(lists).empty());

    T copy;
    ASSERT_EQ(copy.copyFrom(&source), Korv::eOk);
    for (int list = 0; list < lists; ++list) {
        const QelBodyPartList& parts = copy.bodyParts(list);
        ASSERT_EQ(parts.size(), 3u) << "list " << list;
        for (int code = 0; code <= 2; ++code) {
            EXPECT_EQ(parts[static_cast<size_t>(code)].opCode, code);
            EXPECT_NEAR(parts[static_cast<size_t>(code)].body.volume(), 1 + list + 0.1 * code, 1e-12);
        }
    }
}

// Files one part with a code of its choice and reads it back into `read`.
class BodyPartsRecord : public QelDbStair {
public:
    int writtenCode = 0;
    QelBodyPartList read;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        QelBodyModifier part;
        part.opCode = writtenCode;
        part.body = partBox(2);
        qelarch::writeBodyParts(f, {part});
        return f->filerStatus();
    }
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* f) override { return qelarch::readBodyParts(f, read); }
};

} // namespace

TEST(QelBodyParts, EachObjectKeepsItsListsThroughFilingAndRefusesWhatCannotBeAPart) {
    checkBodyPartLists<QelDbWall>(2);
    checkBodyPartLists<QelDbSlab>(2);
    checkBodyPartLists<QelDbRoofSlab>(2);
    checkBodyPartLists<QelsDbMember>(2);
    checkBodyPartLists<QelDbStair>(8);
}

TEST(QelBodyParts, TheFirstListOfWallsAndSlabsIsTheirBodyModifiers) {
    QelDbWall wall;
    ASSERT_EQ(wall.addBodyPart(0, QelBodyModifier::kSubtract, partBox(1)), Korv::eOk);
    ASSERT_EQ(wall.addBodyModifier(QelBodyModifier::kAdd, 1, partBox(2)), Korv::eOk);
    ASSERT_EQ(wall.addBodyPart(1, QelBodyModifier::kAdd, partBox(3)), Korv::eOk);
    EXPECT_EQ(wall.numBodyModifiers(), 2);
    ASSERT_EQ(wall.bodyParts(0).size(), 2u);
    EXPECT_EQ(wall.bodyParts(0)[0].componentId, 0);
    EXPECT_EQ(wall.bodyParts(0)[1].opCode, QelBodyModifier::kAdd);
    EXPECT_EQ(wall.bodyParts(1).size(), 1u);

    QelDbSlab slab;
    ASSERT_EQ(slab.addBodyPart(0, QelBodyModifier::kReplace, partBox(1)), Korv::eOk);
    ASSERT_EQ(slab.addBodyPart(1, QelBodyModifier::kAdd, partBox(1)), Korv::eOk);
    EXPECT_EQ(slab.numBodyModifiers(), 1);
    EXPECT_EQ(slab.bodyModifier(0)->opCode, QelBodyModifier::kReplace);
}

TEST(QelBodyParts, AStoredCodeOutsideTheRangeIsRefusedAndTheListKept) {
    for (int code : {0, 2, 3, -1}) {
        SCOPED_TRACE(code);
        BodyPartsRecord written, reader;
        written.writtenCode = code;
        reader.read.push_back(QelBodyModifier());
        const Korv::ErrorStatus es = reader.copyFrom(&written);
        if (code == 0 || code == 2) {
            ASSERT_EQ(es, Korv::eOk);
            ASSERT_EQ(reader.read.size(), 1u);
            EXPECT_EQ(reader.read[0].opCode, code);
            EXPECT_NEAR(reader.read[0].body.volume(), 2.0, 1e-12);
        } else {
            EXPECT_EQ(es, Korv::eFileCorrupt);
            ASSERT_EQ(reader.read.size(), 1u);
            EXPECT_TRUE(reader.read[0].body.isNull()) << "the list is as it was";
        }
    }
}

namespace {
Volumod::Body boxAt(double x, double y, double z, double dx, double dy, double dz) {
    return Volumod::Body::box({x, y, z}, {dx, dy, dz});
}
} // namespace

TEST(QelBodyParts, AWallsBodyQueriesAddAndRemoveItsPartsByTheirCodes) {
    QelDbWall wall; // 5 long, 0.3 wide, 3 high: 4.5 of its own
    ASSERT_EQ(wall.set({0, 0, 0}, {5, 0, 0}, 0.3, 3.0), Korv::eOk);
    Volumod::Body plain;
    ASSERT_EQ(wall.bodyLocal(plain), Korv::eOk);
    const double own = plain.volume();
    ASSERT_NEAR(own, 4.5, 1e-9);

    ASSERT_EQ(wall.addBodyPart(1, 0, boxAt(0, -0.15, 3, 5, 0.3, 0.2)), Korv::eOk); // +0.3 on top
    ASSERT_EQ(wall.addBodyPart(1, 2, boxAt(1, -0.2, 0, 1, 0.4, 2)), Korv::eOk);    // -0.6 taken away
    ASSERT_EQ(wall.addBodyPart(0, 1, boxAt(4, -0.2, 0, 1, 0.4, 1)), Korv::eOk);    // -0.3, of no component
    Volumod::Body body;
    ASSERT_EQ(wall.bodyLocal(body), Korv::eOk);
    EXPECT_NEAR(body.volume(), 4.5 + 0.3 - 0.6 - 0.3, 1e-9);
    double bottom = 0, top = 0;
    ASSERT_EQ(wall.getBottomAndTopElevation(bottom, top), Korv::eOk);
    EXPECT_NEAR(top, 3.2, 1e-9);

    // The shrink-wrap body takes the parts with the body-modifier switch only.
    Volumod::Body wrapped;
    ASSERT_EQ(wall.getShrinkWrapBody(wrapped, false, false, false, false, true), Korv::eOk);
    EXPECT_NEAR(wrapped.volume(), body.volume(), 1e-9);
    ASSERT_EQ(wall.getShrinkWrapBody(wrapped, false, false, false, false, false), Korv::eOk);
    EXPECT_NEAR(wrapped.volume(), own, 1e-9);
}

TEST(QelBodyParts, SlabsAndRoofSlabsTakeAwayTheirJoinPartsOfCodeOne) {
    KvArray<KvGePoint2d> corners;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 2), KvGePoint2d(0, 2)})
        corners.append(p);
    QelGeProfile outline; // 4 x 2, 0.5 thick: 4 of its own
    ASSERT_EQ(outline.appendRing(QelGeRing(corners)), Korv::eOk);
    auto check = [&](auto& slab) {
        SCOPED_TRACE(slab.isA()->name());
        ASSERT_EQ(slab.setOutline(outline), Korv::eOk);
        ASSERT_EQ(slab.setThickness(0.5), Korv::eOk);
        Volumod::Body body;
        ASSERT_EQ(slab.bodyLocal(body), Korv::eOk);
        EXPECT_NEAR(body.volume(), 4.0, 1e-9);
        ASSERT_EQ(slab.addBodyPart(1, 1, boxAt(0, 0, 0, 1, 1, 1)), Korv::eOk); // -0.5
        ASSERT_EQ(slab.addBodyPart(1, 2, boxAt(5, 0, 0, 1, 1, 1)), Korv::eOk); // +1
        ASSERT_EQ(slab.bodyLocal(body), Korv::eOk);
        EXPECT_NEAR(body.volume(), 4.5, 1e-9);
        ASSERT_EQ(slab.getShrinkWrapBody(body, false, false, false, true, false), Korv::eOk);
        EXPECT_NEAR(body.volume(), 4.5, 1e-9);
    };
    QelDbSlab slab;
    check(slab);
    QelDbRoofSlab roofSlab;
    check(roofSlab);
}

TEST(QelBodyParts, AMembersBodyAppliesBothListsInOrder) {
    QelsDbMember member; // 0.2 x 0.4 x 3: 0.24 of its own
    ASSERT_EQ(member.set({0, 0, 0}, {0, 0, 3}, QelsDbMember::kColumn), Korv::eOk);
    ASSERT_EQ(member.setSection(0.2, 0.4), Korv::eOk);
    Volumod::Body body;
    ASSERT_EQ(member.bodyLocal(body), Korv::eOk);
    ASSERT_NEAR(body.volume(), 0.24, 1e-9);

    ASSERT_EQ(member.addBodyPart(0, 1, boxAt(-1, -1, 0, 2, 2, 1)), Korv::eOk); // -0.08
    ASSERT_EQ(member.addBodyPart(1, 0, boxAt(1, 0, 0, 1, 1, 1)), Korv::eOk);   // +1
    ASSERT_EQ(member.addBodyPart(1, 2, boxAt(1, 0, 0, 0.5, 1, 1)), Korv::eOk); // -0.5
    ASSERT_EQ(member.bodyLocal(body), Korv::eOk);
    EXPECT_NEAR(body.volume(), 0.24 - 0.08 + 1 - 0.5, 1e-9);

    ASSERT_EQ(member.addBodyPart(0, 2, boxAt(0, 0, 0, 1, 1, 2)), Korv::eOk); // replaces what list 0 had made
    ASSERT_EQ(member.bodyLocal(body), Korv::eOk);
    EXPECT_NEAR(body.volume(), 2 + 1 - 0.5, 1e-9);
}

TEST(QelBodyParts, AStairsBodyIsBuiltFromItsParts) {
    QelDbStair stair;
    Volumod::Body body;
    EXPECT_EQ(stair.bodyLocal(body), Korv::eNotApplicable) << "no parts, no body, as before";
    EXPECT_TRUE(body.isNull());
    ASSERT_EQ(stair.addBodyPart(7, 2, boxAt(0, 0, 0, 1, 1, 1)), Korv::eOk);
    EXPECT_EQ(stair.bodyLocal(body), Korv::eNotApplicable) << "a part that only removes gives none";

    ASSERT_EQ(stair.addBodyPart(0, 0, boxAt(0, 0, 0, 1, 1, 1)), Korv::eOk);
    ASSERT_EQ(stair.addBodyPart(3, 1, boxAt(2, 0, 0, 1, 1, 1)), Korv::eOk);   // own bodies add whatever the code
    ASSERT_EQ(stair.addBodyPart(6, 1, boxAt(0, 0, 0, 0.5, 1, 1)), Korv::eOk); // -0.5
    ASSERT_EQ(stair.addBodyPart(7, 0, boxAt(4, 0, 0, 1, 1, 1)), Korv::eOk);   // +1
    ASSERT_EQ(stair.bodyLocal(body), Korv::eOk);
    // The removing part of list 7 took away the other half of the first box.
    EXPECT_NEAR(body.volume(), 2 - 0.5 + 1 - 0.5, 1e-9);
}

// Body-part lists of walls, slabs, roof slabs, members and stairs: what is kept, what is
// refused, and filing (copies go through the object's filing).
#include <gtest/gtest.h>

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"

namespace {

Volumod::Body partBox(double height) { return Volumod::Body::box({0, 0, 0}, {1, 1, height}); }

// Fills every list of a new object with parts whose codes and sizes tell them apart, checks the
// refusals, and checks that a copy has the same parts. `lists` is the object's number of lists.
template <class T> void checkBodyPartLists(int lists) {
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

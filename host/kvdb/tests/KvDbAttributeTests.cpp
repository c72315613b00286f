// Attribute definitions and the attributes of block references: tags, ownership
// (in memory and in a drawing), moving, erasing, filing and copying.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kvdb/KvDbAttribute.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbSymbolTable.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"

namespace {

KvDbObjectId addBlock(KvDbDatabase& db, const wchar_t* name) {
    KvDbObjectPointer<KvDbBlockTable> bt(db.blockTableId(), KvDb::kForWrite);
    auto* b = new KvDbBlockTableRecord();
    EXPECT_EQ(b->setName(name), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(bt->add(id, b), Korv::eOk);
    b->close();
    return id;
}

std::wstring textOf(const KvDbAttribute* a) { return a ? a->textStringConst() : L"<none>"; }

// The tag, text and position of a reference's attributes in a drawing, in order.
struct Seen {
    std::wstring tag, text;
    KvGePoint3d at;
};
std::vector<Seen> attributesOf(KvDbObjectId refId) {
    std::vector<Seen> seen;
    KvDbObjectPointer<KvDbBlockReference> r(refId, KvDb::kForRead);
    EXPECT_EQ(r.openStatus(), Korv::eOk);
    if (r.openStatus() != Korv::eOk) return seen;
    std::unique_ptr<KvDbObjectIterator> it(r->attributeIterator());
    for (it->start(); !it->done(); it->step()) {
        KvDbObjectPointer<KvDbAttribute> a(it->objectId(), KvDb::kForRead);
        EXPECT_EQ(a.openStatus(), Korv::eOk);
        if (a.openStatus() != Korv::eOk) continue;
        EXPECT_EQ(a->ownerId(), refId);
        seen.push_back({a->tagConst(), a->textStringConst(), a->position()});
    }
    return seen;
}

TEST(KvDbAttribute, TagsAreWordsInCapitals) {
    KvDbAttributeDefinition d(KvGePoint3d(1, 2, 0), L"17", L"raum_nr", L"Raumnummer");
    EXPECT_STREQ(d.tagConst(), L"RAUM_NR");
    EXPECT_STREQ(d.promptConst(), L"Raumnummer");
    EXPECT_STREQ(d.textStringConst(), L"17");
    EXPECT_EQ(d.setTag(L"mit blank"), Korv::eBadInput);
    EXPECT_EQ(d.setTag(L""), Korv::eBadInput);
    EXPECT_EQ(d.setTag(nullptr), Korv::eBadInput);
    EXPECT_STREQ(d.tagConst(), L"RAUM_NR") << "a refused tag keeps the old one";
    KvDbAttribute a;
    EXPECT_EQ(a.setTag(L"x y"), Korv::eBadInput);
    EXPECT_STREQ(a.tagConst(), L"");

    // An attribute from a definition takes its tag and default text, placed by the block transform.
    ASSERT_EQ(d.setInvisible(true), Korv::eOk);
    ASSERT_EQ(d.setHeight(0.25), Korv::eOk);
    KvGeMatrix3d m = KvGeMatrix3d::translation(KvGeVector3d(10, 0, 0));
    ASSERT_EQ(a.setAttributeFromBlock(&d, m), Korv::eOk);
    EXPECT_STREQ(a.tagConst(), L"RAUM_NR");
    EXPECT_STREQ(a.textStringConst(), L"17");
    EXPECT_TRUE(a.isInvisible());
    EXPECT_EQ(a.height(), 0.25);
    EXPECT_TRUE(a.position().isEqualTo(KvGePoint3d(11, 2, 0)));
    EXPECT_EQ(a.setAttributeFromBlock(nullptr, m), Korv::eBadInput);
}

TEST(KvDbAttribute, BlockReferenceOwnsItsAttributes) {
    testkit::TempDir dir;
    KvDbHandle refH;
    {
        KvDbDatabase db(true, true);
        const KvDbObjectId blk = addBlock(db, L"TISCH");
        // Appended in memory: they join the drawing with the reference.
        auto* ref = new KvDbBlockReference(KvGePoint3d(5, 5, 0), blk);
        ASSERT_EQ(ref->appendAttribute(new KvDbAttribute(KvGePoint3d(5, 6, 0), L"Eiche", L"MAT")), Korv::eOk);
        EXPECT_EQ(ref->attributeCount(), 1);
        EXPECT_EQ(textOf(ref->attributeAt(0)), L"Eiche");
        EXPECT_EQ(ref->attributeAt(1), nullptr);
        const KvDbObjectId refId = testkit::addEntity(&db, ref);
        refH = refId.handle();
        {
            KvDbObjectPointer<KvDbBlockReference> r(refId, KvDb::kForWrite);
            ASSERT_EQ(r.openStatus(), Korv::eOk);
            KvDbObjectId second;
            ASSERT_EQ(r->appendAttribute(second, new KvDbAttribute(KvGePoint3d(5, 7, 0), L"4", L"SITZE")), Korv::eOk);
            EXPECT_FALSE(second.isNull());
            // Refused: null, an attribute already in a drawing.
            EXPECT_EQ(r->appendAttribute(nullptr), Korv::eBadInput);
            KvDbObjectId none;
            KvDbAttribute* resident = nullptr;
            ASSERT_EQ(kvdbOpenObject(resident, second, KvDb::kForRead), Korv::eOk);
            EXPECT_EQ(r->appendAttribute(none, resident), Korv::eBadInput);
            resident->close();
            EXPECT_EQ(r->attributeCount(), 2);
            EXPECT_EQ(r->attributeAt(0), nullptr) << "attributes in a drawing are opened by id";
            // Moving the reference moves its attributes.
            ASSERT_EQ(r->transformBy(KvGeMatrix3d::translation(KvGeVector3d(1, 0, 0))), Korv::eOk);
        }
        const std::vector<Seen> seen = attributesOf(refId);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_TRUE(seen[0].at.isEqualTo(KvGePoint3d(6, 6, 0))) << "moved with the reference";
        ASSERT_EQ(db.saveAs(dir.file("attributes.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("attributes.dwg").c_str()), Korv::eOk);
    KvDbObjectId refId;
    ASSERT_EQ(db.getKvDbObjectId(refId, false, refH), Korv::eOk);
    {
        const std::vector<Seen> seen = attributesOf(refId);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].tag, L"MAT");
        EXPECT_EQ(seen[1].text, L"4");
        EXPECT_TRUE(seen[1].at.isEqualTo(KvGePoint3d(6, 7, 0)));
    }
    // Erasing the reference erases its attributes; unerasing brings them back.
    KvDbObjectId first;
    {
        KvDbObjectPointer<KvDbBlockReference> r(refId, KvDb::kForWrite);
        std::unique_ptr<KvDbObjectIterator> it(r->attributeIterator());
        first = it->objectId();
        ASSERT_EQ(r->erase(), Korv::eOk);
    }
    EXPECT_TRUE(first.isErased());
    {
        KvDbObjectPointer<KvDbBlockReference> r(refId, KvDb::kForWrite, true);
        ASSERT_EQ(r->erase(false), Korv::eOk);
    }
    EXPECT_FALSE(first.isErased());

    // A deep copy copies the attributes.
    KvDbObjectIdArray ids;
    ids.append(refId);
    KvDbIdMapping map;
    ASSERT_EQ(db.deepCloneObjects(ids, db.modelSpaceId(), map), Korv::eOk);
    KvDbIdPair pair(refId, KvDbObjectId(), false);
    ASSERT_TRUE(map.compute(pair));
    KvDbObjectPointer<KvDbBlockReference> copy(pair.value(), KvDb::kForRead);
    ASSERT_EQ(copy.openStatus(), Korv::eOk);
    ASSERT_EQ(copy->attributeCount(), 2);
    std::unique_ptr<KvDbObjectIterator> it(copy->attributeIterator());
    EXPECT_NE(it->objectId(), first) << "the copy owns attributes of its own";
    copy.close();
    const std::vector<Seen> copied = attributesOf(pair.value());
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0].text, L"Eiche");
}

TEST(KvDbAttribute, ReferencesWithoutAttributesFileAsBefore) {
    // A reference without attributes files nothing more, so drawings written
    // before references owned attributes read unchanged and vice versa.
    testkit::TempDir dir;
    KvDbHandle h;
    {
        KvDbDatabase db(true, true);
        const KvDbObjectId blk = addBlock(db, L"LEER");
        h = testkit::addEntity(&db, new KvDbBlockReference(KvGePoint3d(1, 2, 3), blk)).handle();
        ASSERT_EQ(db.saveAs(dir.file("plain.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("plain.dwg").c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, h), Korv::eOk);
    KvDbObjectPointer<KvDbBlockReference> r(id, KvDb::kForRead);
    ASSERT_EQ(r.openStatus(), Korv::eOk);
    EXPECT_EQ(r->attributeCount(), 0);
    EXPECT_EQ(r->position(), KvGePoint3d(1, 2, 3));
}

} // namespace

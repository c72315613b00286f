// Usage tests and clean-up: free blocks and objects, the content-palette
// marker, empty override dictionaries, anchors, the solid of a block, and the
// debug output into the working drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "../display/DisplayTestUtil.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDbAnchor.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/TempDir.h"

using namespace QzDbUtils;

struct UsageTest : DisplayDrawing {
    KvDbObjectId insert(KvDbObjectId block) { return append(new KvDbBlockReference({0, 0, 0}, block)); }
    KvDbObjectId box(double x) {
        auto* m = new QelDbMassElem();
        EXPECT_EQ(m->setBox(1, 1, 1), Korv::eOk);
        KvGeMatrix3d at;
        at.setToTranslation(KvGeVector3d(x, 0, 0));
        EXPECT_EQ(m->setEcs(at), Korv::eOk);
        return append(m);
    }
    int modelSpaceCount() {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForRead), Korv::eOk);
        KvArray<KvDbObjectId> ids;
        (void)QzDbEntityUtils::getEntitiesFromBlock(ms, ids, true);
        ms->close();
        return ids.length();
    }
};

TEST_F(UsageTest, ABlockIsFreeWithoutReferencesAndUsers) {
    const KvDbObjectId block = newBlock(L"Fenstersymbol");
    const KvDbObjectId ref = insert(block);
    KvArray<KvDbObjectId> ignored;
    bool free = true;
    ASSERT_EQ(isFreeBlock(block, ignored, nullptr, free), Korv::eOk);
    EXPECT_FALSE(free) << "inserted";
    ignored.append(ref);
    ASSERT_EQ(isFreeBlock(block, ignored, nullptr, free), Korv::eOk);
    EXPECT_TRUE(free) << "its only reference is ignored";

    // Display properties that draw the block use it.
    auto* props = new QelDbDispProps();
    auto* custom = new QelCustomOpeningBlock();
    ASSERT_EQ(custom->setBlockId(block), Korv::eOk);
    ASSERT_EQ(props->appendComponent(custom), Korv::eOk);
    KvDbObjectId propsId;
    ASSERT_EQ(db.addKvDbObject(propsId, props), Korv::eOk);
    props->close();
    ASSERT_EQ(isFreeBlock(block, ignored, nullptr, free), Korv::eOk);
    EXPECT_FALSE(free);
    EXPECT_TRUE(isDispPropsCustomBlock(block));
    EXPECT_FALSE(isDispPropsCustomBlock(newBlock(L"Frei")));

    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(db.getBlockTable(table, KvDb::kForRead), Korv::eOk);
    KvDbObjectId layout;
    ASSERT_EQ(table->getAt(L"*Paper_Space", layout), Korv::eOk);
    table->close();
    for (const KvDbObjectId& special : {newBlock(L"*U7"), layout}) {
        ASSERT_EQ(isFreeBlock(special, ignored, nullptr, free), Korv::eOk);
        EXPECT_FALSE(free) << "never free";
    }
    EXPECT_EQ(isFreeBlock(KvDbObjectId(), ignored, nullptr, free), Korv::eBadInput);
}

TEST_F(UsageTest, AMaterialUsedByAStyleIsNotFreeUnlessTheStyleIsIgnored) {
    KvDbObjectId material, style;
    ASSERT_EQ(QelDbMaterialDef::create(&db, L"Beton", L"", material), Korv::eOk);
    ASSERT_EQ(QelDbStyle::create(&db, QelDbWallStyle::desc(), L"Tragwand", style), Korv::eOk);
    KvArray<KvDbObjectId> ignored;
    bool free = false;
    ASSERT_EQ(isFree(material, ignored, nullptr, nullptr, free), Korv::eOk);
    EXPECT_TRUE(free);
    {
        QelDbStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, style, KvDb::kForWrite), Korv::eOk);
        s->addComponent(L"Kern", material);
        s->close();
    }
    ASSERT_EQ(isFree(material, ignored, nullptr, nullptr, free), Korv::eOk);
    EXPECT_FALSE(free);
    ignored.append(style);
    ASSERT_EQ(isFree(material, ignored, nullptr, nullptr, free), Korv::eOk);
    EXPECT_TRUE(free);
    ignored.removeAll();
    ASSERT_EQ(isFree(material, ignored, QelDbWallStyle::desc(), nullptr, free), Korv::eOk);
    EXPECT_FALSE(free) << "a user of exactly the class";
    ASSERT_EQ(isFree(material, ignored, QelDbSlabStyle::desc(), nullptr, free), Korv::eOk);
    EXPECT_TRUE(free);
    EXPECT_EQ(isFree(KvDbObjectId(), ignored, nullptr, nullptr, free), Korv::eBadInput);
}

TEST_F(UsageTest, ContentPaletteMarkerOnlyAsTheFirstApplicationsFirstString) {
    for (const wchar_t* app : {L"DEPOT", L"OTHER"}) {
        KvDbRegAppTable* t = nullptr;
        ASSERT_EQ(db.getRegAppTable(t, KvDb::kForWrite), Korv::eOk);
        auto* rec = new KvDbRegAppTableRecord();
        ASSERT_EQ(rec->setName(app), Korv::eOk);
        ASSERT_EQ(t->add(rec), Korv::eOk);
        rec->close();
        t->close();
    }
    auto marked = [&](resbuf* chain) {
        KvDbLine* line = new KvDbLine({0, 0, 0}, {1, 0, 0});
        const KvDbObjectId id = append(line, false);
        EXPECT_EQ(line->setXData(chain), Korv::eOk);
        line->close();
        kvutRelRb(chain);
        return isDepotviewData(id);
    };
    EXPECT_TRUE(marked(kvutBuildList(1001, L"DEPOT", 1000, L"Depotview Data", 0)));
    EXPECT_FALSE(marked(kvutBuildList(1001, L"DEPOT", 1000, L"Anderes", 1001, L"OTHER", 1000, L"Depotview Data", 0)));
    EXPECT_FALSE(isDepotviewData(KvDbObjectId()));
}

TEST_F(UsageTest, AnEmptyOverrideDictionaryGoesAFullOneStays) {
    KvDbLine* line = new KvDbLine({0, 0, 0}, {1, 0, 0});
    append(line, false);
    EXPECT_EQ(deleteOverrideDictionary(nullptr), Korv::eBadInput);
    EXPECT_EQ(deleteOverrideDictionary(line), Korv::eNullId);
    ASSERT_EQ(line->createExtensionDictionary(), Korv::eOk);
    KvDbDictionary* ext = nullptr;
    ASSERT_EQ(kvdbOpenObject(ext, line->extensionDictionary(), KvDb::kForWrite), Korv::eOk);
    auto* overrides = new KvDbDictionary();
    KvDbObjectId overridesId;
    ASSERT_EQ(ext->setAt(L"QEL_OVERRIDES", overrides, overridesId), Korv::eOk);
    auto* entry = new KvDbXrecord();
    KvDbObjectId entryId;
    ASSERT_EQ(overrides->setAt(L"A", entry, entryId), Korv::eOk);
    entry->close();
    overrides->close();
    ext->close();
    EXPECT_EQ(deleteOverrideDictionary(line), Korv::eOk);
    EXPECT_FALSE(overridesId.isErased()) << "it still has an entry";
    ASSERT_EQ(kvdbOpenObject(overrides, overridesId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(overrides->remove(L"A"), Korv::eOk);
    overrides->close();
    EXPECT_EQ(deleteOverrideDictionary(line), Korv::eOk);
    EXPECT_TRUE(overridesId.isErased());
    EXPECT_NE(deleteOverrideDictionary(line), Korv::eOk) << "nothing left to remove";
    line->close();
}

TEST_F(UsageTest, ReleasingAnchorsErasesOnlyAnchorsLeftAlone) {
    const KvDbObjectId a = box(0), b = box(2), c = box(4);
    KvDbObjectId shared, single;
    {
        QelDbGeo *ga = nullptr, *gb = nullptr;
        ASSERT_EQ(kvdbOpenObject(ga, a, KvDb::kForWrite), Korv::eOk);
        auto* anchor = new QelDbAnchorToRef();
        ASSERT_EQ(ga->setAnchor(anchor), Korv::eOk);
        shared = anchor->objectId();
        ASSERT_EQ(anchor->addTiedObject(b), Korv::eOk);
        ASSERT_EQ(anchor->addTiedObject(c), Korv::eOk);
        anchor->close();
        ga->close();
        ASSERT_EQ(kvdbOpenObject(gb, b, KvDb::kForWrite), Korv::eOk);
        auto* own = new QelDbAnchorToRef();
        ASSERT_EQ(gb->setAnchor(own), Korv::eOk);
        single = own->objectId();
        own->close();
        gb->close();
    }
    KvArray<KvDbObjectId> entities;
    EXPECT_EQ(releaseAnchor(entities), Korv::eOk);
    entities.append(a);
    entities.append(b);
    EXPECT_EQ(releaseAnchor(entities), Korv::eOk);
    EXPECT_FALSE(shared.isErased()) << "it still ties two objects";
    EXPECT_TRUE(single.isErased()) << "it tied only the released object";
    QelDbGeo* geo = nullptr;
    ASSERT_EQ(kvdbOpenObject(geo, a, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(geo->anchorId().isNull());
    geo->close();
}

TEST_F(UsageTest, TheSolidOfABlockAndItsOtherEntities) {
    const KvDbObjectId lines = newBlock(L"Linien");
    append(new KvDbLine({0, 0, 0}, {1, 0, 0}), true, lines);
    append(new KvDbLine({0, 0, 0}, {0, 1, 0}), true, lines);
    Volumod::Body body;
    KvArray<KvDbObjectId> others;
    EXPECT_EQ(getBlockTableRecordObjectsAndBody(lines, body, others, false), Korv::eModelerFailed);
    EXPECT_EQ(others.length(), 2);

    const KvDbObjectId solids = newBlock(L"Koerper");
    auto* m = new QelDbMassElem();
    ASSERT_EQ(m->setBox(2, 1, 1), Korv::eOk);
    append(m, true, solids);
    append(new KvDbLine({0, 0, 0}, {1, 0, 0}), true, solids);
    others.removeAll();
    Volumod::Body solid;
    EXPECT_EQ(getBlockTableRecordObjectsAndBody(solids, solid, others, false), Korv::eOk);
    EXPECT_NEAR(solid.volume(), 2.0, 1e-9);
    EXPECT_EQ(others.length(), 1);
    EXPECT_NE(getBlockTableRecordObjectsAndBody(KvDbObjectId(), solid, others, false), Korv::eOk);
}

TEST_F(UsageTest, DebugOutputLandsInModelSpace) {
    const int before = modelSpaceCount();
    addLineToDatabase({0, 0, 0}, {1, 1, 0}, 1);
    addPointToDatabase({2, 2, 0}, 2);
    addStringToDatabase({3, 3, 0}, CString(L"Hier"), 3);
    addArcToDatabase({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 4);
    Volumod::Body body = boxBody(10, 10, 0, 2, 2, 2);
    addBodyToDatabase(body, 5);
    dbgDisplayBody(body, 6);
    dbgDisplayBody2(body, 7);
    KvArray<KvGePoint2d> pts;
    pts.append(KvGePoint2d(0, 0));
    pts.append(KvGePoint2d(0, 1));
    pts.append(KvGePoint2d(1, 1)); // clockwise
    QelGeProfile profile;
    ASSERT_EQ(profile.appendRing(new QelGeRing(pts)), Korv::eOk);
    dbgDisplayProfile(&profile, 1, 2);
    dbgDisplayProfile(nullptr, 1, 2);
    EXPECT_EQ(modelSpaceCount(), before + 6 + 6 + 1) << "four plain, two bodies, six faces, one ring";
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForRead), Korv::eOk);
    KvArray<KvDbObjectId> ids;
    (void)QzDbEntityUtils::getEntitiesFromBlock(ms, ids, true);
    ms->close();
    int bodies = 0;
    for (int i = 0; i < ids.length(); ++i) {
        QelDbMassElem* m = nullptr;
        if (kvdbOpenObject(m, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        EXPECT_EQ(m->displacement(), 500.0);
        EXPECT_EQ(m->shape(), QelDbMassElem::kFreeForm);
        ++bodies;
        m->close();
    }
    EXPECT_EQ(bodies, 2);
    KvDbPolyline* ring = nullptr;
    ASSERT_EQ(kvdbOpenObject(ring, ids.last(), KvDb::kForRead), Korv::eOk) << "converted to a lightweight polyline";
    EXPECT_EQ(ring->numVerts(), 3u);
    EXPECT_TRUE(ring->isClosed());
    EXPECT_EQ(ring->colorIndex(), 2) << "clockwise";
    ring->close();
}

TEST_F(UsageTest, AFaceIsSavedAsItsLoopVertices) {
    testkit::TempDir folder("zeva-save-face");
    Volumod::Body body = boxBody(0, 0, 0, 1, 2, 3);
    saveFace(CString(folder.file("face.txt").c_str()), body.faceList());
    std::ifstream in(folder.native("face.txt"));
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 3) << "four vertices, no break after the last";
    EXPECT_NE(content.find("0.000000 0.000000 0.000000"), std::string::npos);
    saveFace(CString(folder.file("missing/face.txt").c_str()), body.faceList()); // no folder: nothing
}

// Spaces and zones: the world boundary of kind 6, source references of boundary
// segments through filing, zone membership, rings as polylines, the layers of
// layer keys and the space-bounding setting by value.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelBoundSpace.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbSpace.h"
#include "qelarch/QelDbZone.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDict.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/TempDir.h"
#include "QelArchTestSupport.h"

namespace {

using qelarchtest::append;
using qelarchtest::rectRing;

TEST(QelSpaceZone, SpaceAnswersItsBoundaryInWorldAndKeepsSourcesThroughFiling) {
    testkit::TempDir dir;
    KvDbHandle spaceHandle, lineHandle;
    {
        KvDbDatabase db(true, true);
        const KvDbObjectId line = append(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0)));
        lineHandle = line.handle();
        QelGeProfile boundary;
        ASSERT_EQ(boundary.appendRing(rectRing(0, 0, 4, 3)), Korv::eOk);
        ASSERT_EQ(boundary.appendRing(rectRing(1, 1, 2, 2, true)), Korv::eOk);
        QelGeSegmentSource src;
        src.objectId = line;
        src.database = &db;
        boundary.ringAt(0)->segmentAt(0)->setSourceReference(&src);
        auto* space = new QelDbSpace;
        ASSERT_EQ(space->setLocation(KvGePoint3d(10, 20, 3)), Korv::eOk);
        ASSERT_EQ(space->setRotation(M_PI / 2), Korv::eOk);
        ASSERT_EQ(space->setBaseBoundary(boundary), Korv::eOk);
        ASSERT_EQ(space->setName(L"Wohnen"), Korv::eOk);
        ASSERT_EQ(space->setAssociative(true), Korv::eOk);
        ASSERT_EQ(space->setBoundaryMode(QelDbSpace::kBoundaryFromBase), Korv::eOk);
        EXPECT_EQ(space->setBoundaryMode(2), Korv::eBadInput);
        QelGeProfile world;
        ASSERT_EQ(space->getProfile(QelDbSpace::kBaseBoundaryWorld, world), Korv::eOk);
        EXPECT_NEAR(world.area(), 11.0, 1e-9); // the hole is cut out
        EXPECT_NEAR(world.startPoint().x, 10.0, 1e-9);
        KvGePoint2d lo, hi;
        world.getExtents(lo, hi);
        EXPECT_NEAR(lo.x, 7.0, 1e-9); // turned a quarter to the left about the location
        EXPECT_NEAR(hi.y, 24.0, 1e-9);
        EXPECT_EQ(space->getProfile(5, world), Korv::eNotApplicable);
        EXPECT_NEAR(space->rotation(), M_PI / 2, 1e-12);
        spaceHandle = append(db, space).handle();
        ASSERT_EQ(db.saveAs(dir.file("space.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("space.dwg").c_str()), Korv::eOk);
    KvDbObjectId id, line;
    ASSERT_EQ(db.getKvDbObjectId(id, false, spaceHandle), Korv::eOk);
    ASSERT_EQ(db.getKvDbObjectId(line, false, lineHandle), Korv::eOk);
    QelDbSpace* space = nullptr;
    ASSERT_EQ(kvdbOpenObject(space, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(space->name(), L"Wohnen");
    EXPECT_TRUE(space->isAssociative());
    EXPECT_EQ(space->boundaryMode(), QelDbSpace::kBoundaryFromBase);
    ASSERT_EQ(space->baseBoundary().numRings(), 2);
    const QelGeSegmentSource* src = space->baseBoundary().ringAt(0)->segmentAt(0)->sourceReference();
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->objectId, line);
    EXPECT_EQ(src->database, &db);
    EXPECT_EQ(space->baseBoundary().ringAt(0)->segmentAt(1)->sourceReference(), nullptr);
    space->close();
}

TEST(QelSpaceZone, ZoneHoldsEachSpaceAndZoneOnceThroughFiling) {
    testkit::TempDir dir;
    KvDbHandle zoneHandle;
    {
        KvDbDatabase db(true, true);
        const KvDbObjectId s1 = append(db, new QelDbSpace), s2 = append(db, new QelDbSpace);
        const KvDbObjectId inner = append(db, new QelDbZone);
        auto* zone = new QelDbZone;
        KvArray<KvDbObjectId> spaces;
        spaces.append(s1);
        spaces.append(s2);
        spaces.append(s1);
        ASSERT_EQ(zone->addSpaces(spaces), Korv::eOk);
        KvArray<KvDbObjectId> bad;
        bad.append(KvDbObjectId());
        EXPECT_EQ(zone->addZones(bad), Korv::eBadInput);
        KvArray<KvDbObjectId> zones;
        zones.append(inner);
        ASSERT_EQ(zone->addZones(zones), Korv::eOk);
        ASSERT_EQ(zone->setIncludeSpaces(true), Korv::eOk);
        ASSERT_EQ(zone->setName(L"Wohnung EG"), Korv::eOk);
        EXPECT_EQ(zone->numSpaces(), 2);
        EXPECT_TRUE(zone->containsSpace(s2));
        EXPECT_FALSE(zone->containsSpace(inner));
        zoneHandle = append(db, zone).handle();
        ASSERT_EQ(db.saveAs(dir.file("zone.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("zone.dwg").c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, zoneHandle), Korv::eOk);
    QelDbZone* zone = nullptr;
    ASSERT_EQ(kvdbOpenObject(zone, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(zone->name(), L"Wohnung EG");
    EXPECT_EQ(zone->numSpaces(), 2);
    EXPECT_EQ(zone->numZones(), 1);
    EXPECT_TRUE(zone->includeSpaces());
    EXPECT_FALSE(zone->includeZones());
    zone->close();
}

TEST(QelSpaceZone, RingBecomesAClosedPolylineOfLinesAndArcs) {
    KvArray<KvGePoint2d> pts;
    pts.append(KvGePoint2d(0, 0));
    pts.append(KvGePoint2d(2, 0));
    pts.append(KvGePoint2d(2, 2));
    KvArray<double> bulges;
    bulges.append(0.0);
    bulges.append(0.5);
    bulges.append(0.0);
    std::unique_ptr<KvDbPolyline> pl(qelarch::ringToPolyline(QelGeRing(pts, bulges)));
    ASSERT_NE(pl, nullptr);
    EXPECT_TRUE(pl->isClosed());
    ASSERT_EQ(pl->numVerts(), 3u);
    double bulge = 0;
    ASSERT_EQ(pl->getBulgeAt(1, bulge), Korv::eOk);
    EXPECT_NEAR(bulge, 0.5, 1e-12);
    EXPECT_EQ(qelarch::ringToPolyline(QelGeRing()), nullptr);
}

TEST(QelSpaceZone, LayerKeysResolveThroughTheSetupStyleOrToLayerZero) {
    KvDbDatabase db(true, true);
    KvDbObjectId layer;
    ASSERT_EQ(qelarch::layerForKey(&db, L"SPACE", layer), Korv::eOk);
    KvDbLayerTableRecord* zero = nullptr;
    ASSERT_EQ(kvdbOpenObject(zero, layer, KvDb::kForRead), Korv::eOk);
    std::wstring zeroName;
    EXPECT_EQ(zero->getName(zeroName), Korv::eOk);
    EXPECT_EQ(zeroName, L"0");
    zero->close();
    // A style with the key, named by the drawing setup.
    KvDbObjectId styleId;
    {
        QelDict dict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), &db);
        auto* style = new QelDbLayerKeyStyle;
        QelLayerKey key;
        ASSERT_EQ(key.setName(L"SPACE"), Korv::eOk);
        ASSERT_EQ(key.setLayerName(L"A-Raum"), Korv::eOk);
        ASSERT_EQ(style->addKey(key), Korv::eOk);
        ASSERT_EQ(dict.addNewRecord(L"Keys", style, styleId), Korv::eOk);
        style->close();
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(&db, setup, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(setup->setLayerKeyStyleName(L"Keys"), Korv::eOk);
        setup->close();
    }
    ASSERT_EQ(qelarch::layerForKey(&db, L"space", layer), Korv::eOk);
    KvDbLayerTableRecord* rec = nullptr;
    ASSERT_EQ(kvdbOpenObject(rec, layer, KvDb::kForRead), Korv::eOk);
    std::wstring name;
    EXPECT_EQ(rec->getName(name), Korv::eOk);
    EXPECT_EQ(name, L"A-Raum");
    rec->close();
    KvDbObjectId again;
    ASSERT_EQ(qelarch::layerForKey(&db, L"SPACE", again), Korv::eOk);
    EXPECT_EQ(again, layer);
    EXPECT_EQ(qelarch::layerForKey(nullptr, L"SPACE", again), Korv::eNoDrawing);
}

TEST(QelSpaceZone, SpaceBoundingSettingByValue) {
    KvDbDatabase db(true, true);
    const KvDbObjectId id = append(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    KvDbLine* line = nullptr;
    ASSERT_EQ(kvdbOpenObject(line, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(qelSetSpaceBoundingSetting(line, 1), Korv::eOk);
    EXPECT_FALSE(qelCanBoundSpaces(line));
    ASSERT_EQ(qelSetSpaceBoundingSetting(line, 0), Korv::eOk);
    EXPECT_TRUE(qelCanBoundSpaces(line));
    EXPECT_EQ(qelSetSpaceBoundingSetting(line, 2), Korv::eBadInput);
    line->close();
}

} // namespace

namespace {

TEST(QelSpaceZone, NestedReferencesOfABlockFollowTheDirectOnes) {
    KvDbDatabase db(true, true);
    auto block = [&](const wchar_t* name) {
        KvDbBlockTable* table = nullptr;
        EXPECT_EQ(db.getBlockTable(table, KvDb::kForWrite), Korv::eOk);
        auto* rec = new KvDbBlockTableRecord;
        EXPECT_EQ(rec->setName(name), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(table->add(id, rec), Korv::eOk);
        rec->close();
        table->close();
        return id;
    };
    const KvDbObjectId inner = block(L"INNER"), outer = block(L"OUTER");
    KvDbBlockTableRecord* rec = nullptr;
    ASSERT_EQ(kvdbOpenObject(rec, outer, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId nested;
    auto* innerRef = new KvDbBlockReference(KvGePoint3d(0, 0, 0), inner);
    ASSERT_EQ(rec->appendKvDbEntity(nested, innerRef), Korv::eOk);
    innerRef->close();
    rec->close();
    const KvDbObjectId direct = append(db, new KvDbBlockReference(KvGePoint3d(1, 0, 0), inner));
    const KvDbObjectId outerRef = append(db, new KvDbBlockReference(KvGePoint3d(2, 0, 0), outer));
    ASSERT_EQ(kvdbOpenObject(rec, inner, KvDb::kForRead), Korv::eOk);
    KvDbObjectIdArray ids;
    ASSERT_EQ(rec->getBlockReferenceIds(ids, true), Korv::eOk);
    EXPECT_EQ(ids.length(), 2);
    ASSERT_EQ(rec->getBlockReferenceIds(ids, false), Korv::eOk);
    rec->close();
    ASSERT_EQ(ids.length(), 3);
    EXPECT_TRUE(ids.contains(nested) && ids.contains(direct));
    EXPECT_EQ(ids[2], outerRef) << "the references of the holding block follow";
}

} // namespace

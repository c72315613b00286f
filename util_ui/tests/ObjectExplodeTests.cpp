// The explode of objects by their class and of 2D solids into hatches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbLight.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGePoint2d.h"
#include "qelarch/QelDbDimensionGroup.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDbAnchor.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace {

class ObjectExplodeTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaUtilUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error));
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
        ZevaUiConversionJob::resetClassSets();
    }
    void TearDown() override {
        for (auto& [key, entity] : output) delete entity;
        output.clear();
        HostFixture::TearDown();
    }
    void freezeLayer(const wchar_t* name) {
        testkit::addLayer(*db, name, false);
        KvDbLayerTable* table = nullptr;
        ASSERT_EQ(db->getLayerTable(table, KvDb::kForRead), Korv::eOk);
        KvDbSymbolTableRecord* record = nullptr;
        ASSERT_EQ(table->getAt(name, record, KvDb::kForWrite), Korv::eOk);
        table->close();
        ASSERT_EQ(KvDbLayerTableRecord::cast(record)->setIsFrozen(true), Korv::eOk);
        record->close();
    }
    int countOf(const KvRxClass* cls) const {
        int n = 0;
        for (const auto& entry : output) n += entry.second->isA() == cls ? 1 : 0;
        return n;
    }
    KvDbDatabase* db = nullptr;
    ZevaUiOutputMap output;
};

double loopArea(const KvArray<KvGePoint2d>& points) {
    double twice = 0.0;
    for (int i = 0; i + 1 < points.length(); ++i)
        twice += points[i].x * points[i + 1].y - points[i + 1].x * points[i].y;
    return std::fabs(twice) / 2.0;
}

TEST_F(ObjectExplodeTest, ASolidBecomesASolidHatchOverItsOutlineInOutlineOrderAndTheOutlinesLines) {
    struct Case {
        const char* name;
        KvGePoint3d corners[4];
        std::vector<KvGePoint2d> outline;
        double area;
    };
    const Case cases[] = {
        {"four corners", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1.0},
        {"third and fourth alike", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}}, {{0, 0}, {1, 0}, {0, 1}, {0, 0}}, 0.5},
        {"a corner within 1e-5 of the one before, at a height",
         {{0, 0, 2}, {1, 0, 2}, {1, 0.000001, 2}, {1, 1, 2}},
         {{0, 0}, {1, 0}, {1, 1}, {0, 0}},
         0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZevaUiConversionJob job(3);
        KvDbTrace solid(c.corners[0], c.corners[1], c.corners[2], c.corners[3]);
        ASSERT_EQ(solid.setColorIndex(3), Korv::eOk);
        ASSERT_EQ(job.solidToHatch(&solid, output), Korv::eOk);
        ASSERT_EQ(countOf(KvDbHatch::desc()), 1);
        EXPECT_EQ(countOf(KvDbLine::desc()), static_cast<int>(c.outline.size()) - 1);
        for (auto& [key, entity] : output) {
            EXPECT_TRUE(key.isNull());
            EXPECT_EQ(entity->colorIndex(), 3) << "the solid's traits";
            if (auto* hatch = KvDbHatch::cast(entity)) {
                EXPECT_TRUE(hatch->isSolidFill());
                int type = 0;
                KvArray<KvGePoint2d> points;
                KvArray<double> bulges;
                ASSERT_EQ(hatch->getLoopAt(0, type, points, bulges), Korv::eOk);
                ASSERT_EQ(points.length(), static_cast<int>(c.outline.size()));
                for (int i = 0; i < points.length(); ++i) EXPECT_TRUE(points[i].isEqualTo(c.outline[i])) << i;
                EXPECT_NEAR(loopArea(points), c.area, 1e-9);
            } else if (auto* line = KvDbLine::cast(entity)) {
                EXPECT_EQ(line->startPoint().z, 0.0);
            }
            delete entity;
        }
        output.clear();
    }
    ZevaUiConversionJob job(3);
    KvDbLine line(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    EXPECT_EQ(job.solidToHatch(&line, output), Korv::eBadInput);
    EXPECT_TRUE(output.empty());
}

TEST_F(ObjectExplodeTest, ObjectsAreTreatedByClassAndTheListKeepsOnlyWhatWasConvertedOrDidNotOpen) {
    freezeLayer(L"OFF");
    auto* onOff = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    ASSERT_EQ(onOff->setLayer(L"OFF"), Korv::eOk);
    const KvDbObjectId offId = testkit::addEntity(db, onOff);
    auto* hidden = new KvDbLine(KvGePoint3d(0, 1, 0), KvGePoint3d(1, 1, 0));
    ASSERT_EQ(hidden->setVisibility(1), Korv::eOk);
    const KvDbObjectId hiddenId = testkit::addEntity(db, hidden);
    const KvDbObjectId solidId = testkit::addEntity(
        db, new KvDbSolid(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), KvGePoint3d(0, 1, 0), KvGePoint3d(1, 1, 0)));
    const KvDbObjectId lightId = testkit::addEntity(db, new KvDbLight);
    auto* symbol = new ZevaDbSymLine;
    ASSERT_EQ(symbol->addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
    ASSERT_EQ(symbol->addVertexAt(1, KvGePoint2d(4, 0)), Korv::eOk);
    const KvDbObjectId symbolId = testkit::addEntity(db, symbol);
    const KvDbObjectId erased = testkit::addEntity(db, new KvDbLine(KvGePoint3d(), KvGePoint3d(1, 1, 0)));
    KvDbEntity* gone = nullptr;
    ASSERT_EQ(kvdbOpenObject(gone, erased, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(gone->erase(), Korv::eOk);
    gone->close();

    struct Case {
        int mode, saveFormat;
        std::vector<KvDbObjectId> left;
        int lights, converted;
        std::map<std::wstring, int> notDrawn; // streamed but drew nothing: not converted
    };
    const Case cases[] = {
        // Outside the drawing the symbol line, drawn by nothing here, is named, not counted.
        {3, 61, {solidId, symbolId, erased}, 0, 1, {{L"ZevaDbSymLine", 1}}},
        {3, 65, {solidId, symbolId, erased}, 1, 1, {{L"ZevaDbSymLine", 1}}},
        {2, 64, {solidId, symbolId, erased}, 0, 1, {{L"ZevaDbSymLine", 1}}},
        // In place the symbol line stays as it is; a light survives a 2018 drawing.
        {1, 64, {solidId, erased}, 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " code " << c.saveFormat);
        ZevaUiConversionJob job(c.mode);
        job.settings.saveFormat = c.saveFormat;
        job.settings.neglectFrozenLayers = true;
        ASSERT_EQ(job.collectFrozenLayers(db), Korv::eOk);
        std::vector<KvDbObjectId> ids{offId, hiddenId, solidId, lightId, symbolId, erased};
        ASSERT_EQ(job.explodeEntities(db, db, ids, output, true, false, false), Korv::eOk);
        EXPECT_EQ(ids, c.left) << "left out, hidden, lights and what stays unchanged leave the list";
        EXPECT_EQ(job.objectCount, 6);
        EXPECT_EQ(job.convertedCount, c.converted);
        EXPECT_EQ(job.notDrawn, c.notDrawn);
        EXPECT_EQ(countOf(KvDbLight::desc()), c.lights);
        EXPECT_EQ(countOf(KvDbHatch::desc()), 1);
        for (auto& [key, entity] : output) {
            EXPECT_NE(entity->layer(), L"OFF");
            delete entity;
        }
        output.clear();
    }

    ZevaUiConversionJob job(3);
    std::vector<KvDbObjectId> ids{solidId};
    EXPECT_EQ(job.explodeEntities(nullptr, db, ids, output, true, false, false), Korv::eBadInput);
    EXPECT_EQ(ids.size(), 1u);
}

TEST_F(ObjectExplodeTest, AnObjectOnANeglectedLayerIsTakenInPlaceOnlyWhenAnAnchoredPartIsVisible) {
    freezeLayer(L"OFF");
    const KvDbObjectId visible = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    auto* hiddenPart = new KvDbLine(KvGePoint3d(0, 1, 0), KvGePoint3d(1, 1, 0));
    ASSERT_EQ(hiddenPart->setLayer(L"OFF"), Korv::eOk);
    const KvDbObjectId hidden = testkit::addEntity(db, hiddenPart);
    const auto groupTiedTo = [&](KvDbObjectId part) {
        auto* group = new QelDbDimensionGroup;
        EXPECT_EQ(group->addManualPoint(0, KvGePoint3d(0, 0, 0)), Korv::eOk);
        EXPECT_EQ(group->addManualPoint(0, KvGePoint3d(5, 0, 0)), Korv::eOk);
        EXPECT_EQ(group->finishChains(), Korv::eOk);
        EXPECT_EQ(group->setLayer(L"OFF"), Korv::eOk);
        const KvDbObjectId id = testkit::addEntity(db, group);
        QelDbDimensionGroup* open = nullptr;
        EXPECT_EQ(kvdbOpenObject(open, id, KvDb::kForWrite), Korv::eOk);
        auto* anchor = new QelDbAnchor;
        EXPECT_EQ(open->setAnchor(anchor), Korv::eOk);
        EXPECT_EQ(anchor->addTiedObject(part), Korv::eOk);
        anchor->close();
        open->close();
        return id;
    };
    const KvDbObjectId seen = groupTiedTo(visible);
    const KvDbObjectId unseen = groupTiedTo(hidden);

    struct Case {
        int mode;
        bool baseDrawing;
        std::vector<KvDbObjectId> left;
    };
    const Case cases[] = {{1, false, {seen}}, {1, true, {}}, {3, false, {}}, {2, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " base drawing " << c.baseDrawing);
        ZevaUiConversionJob job(c.mode);
        job.settings.neglectFrozenLayers = true;
        ASSERT_EQ(job.collectFrozenLayers(db), Korv::eOk);
        std::vector<KvDbObjectId> ids{seen, unseen};
        ASSERT_EQ(job.explodeEntities(db, db, ids, output, true, false, c.baseDrawing), Korv::eOk);
        EXPECT_EQ(ids, c.left);
        for (auto& [key, entity] : output) delete entity;
        output.clear();
    }
}

TEST_F(ObjectExplodeTest, InPlaceADimensionWithNothingToMeasureIsLeftAsItIs) {
    // Fewer than two distinct points give no manual dimensions: the in-place run, which erases
    // what stays listed, would lose the dimension.
    struct Case {
        const char* name;
        std::vector<KvGePoint3d> points;
        bool converted;
    };
    const Case cases[] = {
        {"one point", {KvGePoint3d(1, 1, 0)}, false},
        {"two equal points", {KvGePoint3d(1, 1, 0), KvGePoint3d(1, 1, 0)}, false},
        {"two points", {KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* group = new QelDbDimensionGroup;
        for (const KvGePoint3d& p : c.points) ASSERT_EQ(group->addManualPoint(0, p), Korv::eOk);
        ASSERT_EQ(group->finishChains(), Korv::eOk);
        const KvDbObjectId id = testkit::addEntity(db, group);
        ZevaUiConversionJob job(1);
        std::vector<KvDbObjectId> ids{id};
        ASSERT_EQ(job.explodeEntities(db, db, ids, output, true, false, false), Korv::eOk);
        EXPECT_EQ(ids.size(), c.converted ? 1u : 0u);
        EXPECT_EQ(job.convertedCount, c.converted ? 1 : 0);
        EXPECT_EQ(output.empty(), !c.converted);
        for (auto& [key, entity] : output) delete entity;
        output.clear();
    }
}

TEST_F(ObjectExplodeTest, ASelectionIsExplodedWithFrozenLayersNeglectedAndTheLayersAndSettingsComeBack) {
    freezeLayer(L"OFF");
    auto* onOff = new KvDbSolid(KvGePoint3d(5, 5, 0), KvGePoint3d(6, 5, 0), KvGePoint3d(5, 6, 0), KvGePoint3d(6, 6, 0));
    ASSERT_EQ(onOff->setLayer(L"OFF"), Korv::eOk);
    const KvDbObjectId offId = testkit::addEntity(db, onOff);
    const KvDbObjectId solidId = testkit::addEntity(
        db, new KvDbSolid(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), KvGePoint3d(0, 1, 0), KvGePoint3d(1, 1, 0)));

    ZevaUiConversionJob job(1);
    job.settings.saveFormat = 12;
    job.convertRooms = true;
    std::vector<KvDbObjectId> ids{offId, solidId};
    ASSERT_EQ(job.explodeSelection(ids, output), Korv::eOk);
    EXPECT_EQ(ids, std::vector<KvDbObjectId>{solidId});
    EXPECT_EQ(countOf(KvDbHatch::desc()), 1) << "the solid on the frozen layer gives nothing";
    EXPECT_EQ(countOf(KvDbLine::desc()), 4);
    EXPECT_EQ(job.settings.mode, 1);
    EXPECT_EQ(job.settings.saveFormat, 12);
    EXPECT_FALSE(job.settings.neglectFrozenLayers);
    EXPECT_TRUE(job.convertRooms);

    KvDbLayerTable* table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, KvDb::kForRead), Korv::eOk);
    KvDbSymbolTableRecord* record = nullptr;
    ASSERT_EQ(table->getAt(L"OFF", record, KvDb::kForRead), Korv::eOk);
    table->close();
    EXPECT_TRUE(KvDbLayerTableRecord::cast(record)->isFrozen()) << "frozen again after the run";
    record->close();
}

} // namespace

namespace {

class BlockExplodeTest : public ObjectExplodeTest {
protected:
    KvDbObjectId addSymLine(KvDbObjectId block, double x, double y, double z) {
        auto* symbol = new ZevaDbSymLine;
        EXPECT_EQ(symbol->addVertexAt(0, KvGePoint2d(x, y)), Korv::eOk);
        EXPECT_EQ(symbol->addVertexAt(1, KvGePoint2d(x + 4, y)), Korv::eOk);
        symbol->setElevation(z);
        return testkit::addEntity(db, symbol, block);
    }
    static std::wstring handleOf(KvDbObjectId id) { return id.handle().ascii(); }
    // The entities of a block definition of the drawing, by class name.
    static std::vector<std::wstring> contents(KvDbDatabase* in, const wchar_t* blockName) {
        std::vector<std::wstring> names;
        KvDbBlockTable* table = nullptr;
        EXPECT_EQ(in->getBlockTable(table, KvDb::kForRead), Korv::eOk);
        KvDbBlockTableRecord* block = nullptr;
        const Korv::ErrorStatus es = table->getAt(blockName, block, KvDb::kForRead);
        table->close();
        if (es != Korv::eOk) return names;
        KvDbBlockTableRecordIterator* it = nullptr;
        EXPECT_EQ(block->newIterator(it), Korv::eOk);
        for (; !it->done(); it->step()) {
            KvDbEntity* entity = nullptr;
            if (it->getEntity(entity, KvDb::kForRead) != Korv::eOk) continue;
            names.push_back(entity->isA()->name());
            entity->close();
        }
        delete it;
        block->close();
        return names;
    }
    static bool hasBlock(KvDbDatabase* in, const wchar_t* name) {
        KvDbBlockTable* table = nullptr;
        EXPECT_EQ(in->getBlockTable(table, KvDb::kForRead), Korv::eOk);
        const bool has = table->has(name);
        table->close();
        return has;
    }
};

TEST_F(BlockExplodeTest, ObjectBlocksAreNamedByClassAndHandleAndASecondRunNumbersThem) {
    const KvDbObjectId first = addSymLine(KvDbObjectId(), 10, 20, 3);
    const KvDbObjectId second = addSymLine(KvDbObjectId(), 0, 0, 0);
    const KvDbObjectId solid = testkit::addEntity(
        db, new KvDbSolid(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), KvGePoint3d(0, 1, 0), KvGePoint3d(1, 1, 0)));
    ZevaUiConversionJob job(1);
    job.settings.buildingPartsToBlocks = true;
    for (const wchar_t* suffix : {L"", L"_1"}) {
        SCOPED_TRACE(suffix);
        output.emplace(first, new KvDbLine(KvGePoint3d(10, 20, 3), KvGePoint3d(14, 20, 3)));
        output.emplace(second, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0)));
        output.emplace(solid, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 1, 0)));
        output.emplace(KvDbObjectId(), new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 9, 0)));
        ZevaUiObjectBlockMap blocks;
        ASSERT_EQ(job.createObjectBlocks(nullptr, output, blocks), Korv::eOk);
        ASSERT_EQ(blocks.size(), 3u);
        const std::wstring name = L"SymLine_" + handleOf(first) + suffix;
        EXPECT_EQ(blocks[first].blockName, name);
        EXPECT_EQ(blocks[second].blockName, L"SymLine_" + handleOf(second) + suffix);
        // A 2D solid has no point of its own: its block keeps the drawing's coordinates at the origin.
        EXPECT_EQ(blocks[solid].blockName, L"Solid_" + handleOf(solid) + suffix);
        EXPECT_TRUE(blocks[solid].insertionPoint.isEqualTo(KvGePoint3d(0, 0, 0)));

        const KvDbObjectId modelSpace = db->modelSpaceId();
        KvDbBlockTableRecord* target = nullptr;
        ASSERT_EQ(kvdbOpenObject(target, modelSpace, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(job.postObjectBlocks(target, output, blocks), Korv::eOk);
        target->close();
        EXPECT_TRUE(output.empty());

        // Plan view: the reference at elevation 0, its contents moved by the reference point.
        KvDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KvDb::kForRead), Korv::eOk);
        KvDbBlockTableRecord* block = nullptr;
        ASSERT_EQ(table->getAt(name.c_str(), block, KvDb::kForRead), Korv::eOk);
        table->close();
        KvDbBlockTableRecordIterator* it = nullptr;
        ASSERT_EQ(block->newIterator(it), Korv::eOk);
        KvDbEntity* entity = nullptr;
        ASSERT_EQ(it->getEntity(entity, KvDb::kForRead), Korv::eOk);
        EXPECT_TRUE(KvDbLine::cast(entity)->startPoint().isEqualTo(KvGePoint3d(0, 0, 3)));
        entity->close();
        delete it;
        block->close();
    }
    std::vector<KvDbObjectId> references;
    ASSERT_EQ(job.collectBlockEntities(db->modelSpaceId(), references, true), Korv::eOk);
    int placed = 0;
    for (KvDbObjectId id : references) {
        KvDbEntity* entity = nullptr;
        ASSERT_EQ(kvdbOpenObject(entity, id, KvDb::kForRead), Korv::eOk);
        if (const KvDbBlockReference* reference = KvDbBlockReference::cast(entity)) {
            EXPECT_EQ(reference->position().z, 0.0);
            ++placed;
        }
        entity->close();
    }
    EXPECT_EQ(placed, 6) << "three objects, two runs";

    ZevaUiObjectBlockMap none;
    EXPECT_EQ(job.postObjectBlocks(nullptr, output, none), 15);
    KvDbBlockTableRecord* readOnly = nullptr;
    ASSERT_EQ(kvdbOpenObject(readOnly, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(job.postObjectBlocks(readOnly, output, none), 100);
    readOnly->close();
}

// An object with a point of its own whose output holds a hatch (a symbol line drawing filled
// symbols) gets its block at that point, and the hatch goes into the block moved by it like the
// lines: resolved at the reference it lies where the object drew it. The symbol line runs from
// (10, 20) turned 30°; its filled symbol is the loop (11, 20.5) (12, 20.5) (12, 21.5) (11, 21.5),
// the edge (12, 21.5) → (11, 21.5) a half circle of bulge 1: area 1 + π 0.5² / 2 = 1.392699. In
// the block the loop is moved by −(10, 20): (1, 0.5) (2, 0.5) (2, 1.5) (1, 1.5), the same bulge
// and area. (The host once could not move a hatch, which then lay off by the point.)
TEST_F(BlockExplodeTest, AHatchGoesIntoItsObjectsBlockMovedByTheObjectsPoint) {
    auto* symbol = new ZevaDbSymLine;
    ASSERT_EQ(symbol->addVertexAt(0, KvGePoint2d(10, 20)), Korv::eOk);
    ASSERT_EQ(symbol->addVertexAt(1, KvGePoint2d(10 + 4 * std::cos(M_PI / 6), 20 + 4 * std::sin(M_PI / 6))), Korv::eOk);
    const KvDbObjectId line = testkit::addEntity(db, symbol);
    auto* hatch = new KvDbHatch;
    KvArray<KvGePoint2d> loop;
    KvArray<double> bulges;
    for (const KvGePoint2d& p :
         {KvGePoint2d(11, 20.5), KvGePoint2d(12, 20.5), KvGePoint2d(12, 21.5), KvGePoint2d(11, 21.5)})
        loop.append(p);
    for (double b : {0.0, 0.0, 1.0, 0.0}) bulges.append(b);
    ASSERT_EQ(hatch->appendLoop(KvDbHatchDefs::kExternal, loop, bulges), Korv::eOk);
    output.emplace(line, hatch);
    output.emplace(line, new KvDbLine(KvGePoint3d(10, 20, 0), KvGePoint3d(13, 21, 0)));

    ZevaUiConversionJob job(1);
    job.settings.buildingPartsToBlocks = true;
    ZevaUiObjectBlockMap blocks;
    ASSERT_EQ(job.createObjectBlocks(nullptr, output, blocks), Korv::eOk);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_TRUE(blocks[line].insertionPoint.isEqualTo(KvGePoint3d(10, 20, 0)));
    const std::wstring name = blocks[line].blockName;
    KvDbBlockTableRecord* target = nullptr;
    ASSERT_EQ(kvdbOpenObject(target, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(job.postObjectBlocks(target, output, blocks), Korv::eOk);
    target->close();

    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KvDb::kForRead), Korv::eOk);
    KvDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(table->getAt(name.c_str(), block, KvDb::kForRead), Korv::eOk);
    table->close();
    int hatches = 0;
    for (const KvDbObjectId& id : block->entityIds()) {
        KvDbEntity* entity = nullptr;
        ASSERT_EQ(kvdbOpenObject(entity, id, KvDb::kForRead), Korv::eOk);
        if (const KvDbHatch* moved = KvDbHatch::cast(entity)) {
            ++hatches;
            int type = 0;
            KvArray<KvGePoint2d> corners;
            KvArray<double> arcs;
            ASSERT_EQ(moved->getLoopAt(0, type, corners, arcs), Korv::eOk);
            const KvGePoint2d want[] = {{1, 0.5}, {2, 0.5}, {2, 1.5}, {1, 1.5}};
            ASSERT_EQ(corners.length(), 4);
            for (int i = 0; i < 4; ++i) EXPECT_TRUE(corners[i].isEqualTo(want[i])) << i;
            EXPECT_DOUBLE_EQ(arcs[2], 1.0);
            double area = 0;
            ASSERT_EQ(moved->getArea(area), Korv::eOk);
            EXPECT_NEAR(area, 1.0 + M_PI * 0.25 / 2, 1e-12);
        } else if (const KvDbLine* moved = KvDbLine::cast(entity)) {
            EXPECT_TRUE(moved->endPoint().isEqualTo(KvGePoint3d(3, 1, 0)));
        }
        entity->close();
    }
    block->close();
    EXPECT_EQ(hatches, 1);
}

TEST_F(BlockExplodeTest, ABlocksObjectsGoIntoTheSameNamedBlockOfTheTargetThroughATemporaryBlock) {
    const KvDbObjectId parts = testkit::addBlock(*db, L"PARTS");
    const KvDbObjectId plain = testkit::addBlock(*db, L"PLAIN");
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), plain);
    testkit::addEntity(
        db, new KvDbSolid(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), KvGePoint3d(0, 1, 0), KvGePoint3d(1, 1, 0)),
        parts);

    // With object blocks the clones are taken back and placed again: the same result.
    for (bool partsToBlocks : {false, true}) {
        SCOPED_TRACE(partsToBlocks);
        KvDbDatabase target(true, true);
        testkit::addBlock(target, L"PARTS");
        testkit::addBlock(target, L"PLAIN");
        ZevaUiConversionJob job(3);
        job.settings.buildingPartsToBlocks = partsToBlocks;
        ZevaUiConversionJob::resetClassSets();
        ZevaUiConversionJob::removeCopiedClass(L"KvDbSolid");
        EXPECT_EQ(job.explodeBlock(db, &target, plain), Korv::eOk);
        EXPECT_TRUE(contents(&target, L"PLAIN").empty()) << "only copied classes: nothing touched";
        ASSERT_EQ(job.explodeBlock(db, &target, parts), Korv::eOk);
        EXPECT_FALSE(hasBlock(db, ZevaUiConversionJob::kTemporaryBlockName));
        std::vector<std::wstring> made = contents(&target, L"PARTS");
        std::sort(made.begin(), made.end());
        EXPECT_EQ(made, (std::vector<std::wstring>{L"KvDbHatch", L"KvDbLine", L"KvDbLine", L"KvDbLine", L"KvDbLine"}));
        EXPECT_EQ(contents(db, L"PARTS").size(), 1u) << "the source block stays as it was";
    }
    ZevaUiConversionJob job(3);
    KvDbDatabase target(true, true);
    EXPECT_EQ(job.explodeBlock(db, &target, KvDbObjectId()), Korv::eBadInput);
    EXPECT_EQ(job.explodeBlock(db, &target, db->layerTableId()), 46);
    EXPECT_NE(job.explodeBlock(db, &target, parts), Korv::eOk) << "the target has no such block";
}

TEST_F(BlockExplodeTest, ProducedDimensionsLandOnLayerZeroWithoutACounterpartAndShowTheirMeasurement) {
    testkit::addLayer(*db, L"DIM", false);
    const KvDbObjectId parts = testkit::addBlock(*db, L"PARTS");
    auto* group = new QelDbDimensionGroup;
    ASSERT_EQ(group->addManualPoint(0, KvGePoint3d(0, 0, 0)), Korv::eOk);
    ASSERT_EQ(group->addManualPoint(0, KvGePoint3d(5, 0, 0)), Korv::eOk);
    ASSERT_EQ(group->finishChains(), Korv::eOk);
    ASSERT_EQ(group->setLayer(L"DIM"), Korv::eOk);
    testkit::addEntity(db, group, parts);

    KvDbDatabase target(true, true);
    testkit::addBlock(target, L"PARTS");
    ZevaUiConversionJob job(2);
    job.outputKind = ZevaUiConversionJob::kDwg;
    ZevaUiConversionJob::resetClassSets();
    ASSERT_EQ(job.explodeBlock(db, &target, parts), Korv::eOk);
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(target.getBlockTable(table, KvDb::kForRead), Korv::eOk);
    KvDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(table->getAt(L"PARTS", block, KvDb::kForRead), Korv::eOk);
    table->close();
    KvDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(block->newIterator(it), Korv::eOk);
    int dimensions = 0;
    for (; !it->done(); it->step()) {
        KvDbEntity* entity = nullptr;
        ASSERT_EQ(it->getEntity(entity, KvDb::kForRead), Korv::eOk);
        if (const KvDbDimension* dimension = KvDbDimension::cast(entity)) {
            ++dimensions;
            EXPECT_EQ(dimension->layer(), L"0");
            EXPECT_EQ(dimension->linetypeId(), target.continuousLinetype());
            EXPECT_EQ(dimension->dimensionText(), L"");
        }
        entity->close();
    }
    delete it;
    block->close();
    EXPECT_EQ(dimensions, 1);
    EXPECT_EQ(job.dimensionFactors.size(), 1u);
}

TEST_F(BlockExplodeTest, AProducedDimensionsOwnRecordsGoOverToTheirCounterpartsWhereTheMappingHasThem) {
    // A multi-view block whose plan block holds a dimension of its own text style, arrow heads,
    // material and plot style: drawn through the stream, the dimension comes over as a copy.
    const KvDbObjectId plan = testkit::addBlock(*db, L"MESS_PLAN");
    KvDbObjectId source[7], counterpart[7];
    KvDbDatabase target(true, true);
    for (int i = 0; i < 7; ++i) {
        source[i] = testkit::addBlock(*db, (L"S" + std::to_wstring(i)).c_str());
        counterpart[i] = testkit::addBlock(target, (L"T" + std::to_wstring(i)).c_str());
    }
    auto* dimension = new KvDbRotatedDimension(0.0, KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), KvGePoint3d(2, 1, 0),
                                               L"", KvDbObjectId());
    ASSERT_EQ(dimension->setDimensionTextStyle(source[0]), Korv::eOk);
    ASSERT_EQ(dimension->setArrowBlock(KvDbDimension::kArrowBoth, source[1]), Korv::eOk);
    ASSERT_EQ(dimension->setArrowBlock(KvDbDimension::kArrowFirst, source[2]), Korv::eOk);
    ASSERT_EQ(dimension->setArrowBlock(KvDbDimension::kArrowSecond, source[3]), Korv::eOk);
    ASSERT_EQ(dimension->setArrowBlock(KvDbDimension::kArrowLeader, source[4]), Korv::eOk);
    ASSERT_EQ(dimension->setMaterial(source[5]), Korv::eOk);
    ASSERT_EQ(dimension->setPlotStyleName(KvDbEntity::kPlotStyleNameById, source[6]), Korv::eOk);
    testkit::addEntity(db, dimension, plan);
    KvDbObjectId definition;
    ASSERT_EQ(QelDbStyle::create(db, QelDbMvBlockDef::desc(), L"Mess", definition), Korv::eOk);
    {
        KvDbObjectPointer<QelDbMvBlockDef> d(definition, KvDb::kForWrite);
        ASSERT_EQ(d->addViewBlock(L"Plan", plan), Korv::eOk);
    }
    const KvDbObjectId parts = testkit::addBlock(*db, L"PARTS");
    auto* mv = new QelDbMvBlockRef;
    ASSERT_EQ(mv->setDefinitionId(definition), Korv::eOk);
    testkit::addEntity(db, mv, parts);
    testkit::addBlock(target, L"PARTS");

    ZevaUiConversionJob job(2);
    job.outputKind = ZevaUiConversionJob::kDwg;
    job.settings.dimsSuperscriptNumbers = true;
    // The leader's arrow block has no counterpart: it stays as it was.
    for (int i : {0, 1, 2, 3, 5, 6})
        ASSERT_EQ(job.idMapping.assign(KvDbIdPair(source[i], counterpart[i], true)), Korv::eOk);
    ZevaUiConversionJob::resetClassSets();
    ASSERT_EQ(job.explodeBlock(db, &target, parts), Korv::eOk);

    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(target.getBlockTable(table, KvDb::kForRead), Korv::eOk);
    KvDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(table->getAt(L"PARTS", block, KvDb::kForRead), Korv::eOk);
    table->close();
    int dimensions = 0;
    for (KvDbObjectId id : block->entityIds()) {
        KvDbObjectPointer<KvDbDimension> copy(id, KvDb::kForRead);
        if (copy.openStatus() != Korv::eOk) continue;
        ++dimensions;
        EXPECT_EQ(copy->dimensionTextStyle(), counterpart[0]);
        EXPECT_EQ(copy->arrowBlock(KvDbDimension::kArrowBoth), counterpart[1]);
        EXPECT_EQ(copy->arrowBlock(KvDbDimension::kArrowFirst), counterpart[2]);
        EXPECT_EQ(copy->arrowBlock(KvDbDimension::kArrowSecond), counterpart[3]);
        EXPECT_EQ(copy->arrowBlock(KvDbDimension::kArrowLeader), source[4]);
        EXPECT_EQ(copy->materialId(), counterpart[5]);
        KvDbEntity::PlotStyleNameType type = KvDbEntity::kPlotStyleNameByLayer;
        EXPECT_EQ(copy->plotStyleNameId(type), counterpart[6]);
        EXPECT_EQ(type, KvDbEntity::kPlotStyleNameById);
    }
    block->close();
    EXPECT_EQ(dimensions, 1);
}

} // namespace

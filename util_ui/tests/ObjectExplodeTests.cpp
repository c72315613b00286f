// The explode of objects by their class and of 2D solids into hatches.
#include <gtest/gtest.h>

#include <cmath>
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
        {"four corners",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
         1.0},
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
    };
    const Case cases[] = {
        {3, 61, {solidId, symbolId, erased}, 0, 2},
        {3, 65, {solidId, symbolId, erased}, 1, 2},
        {2, 64, {solidId, symbolId, erased}, 0, 2},
        // In place the symbol line stays as it is; a light survives a 2018 drawing.
        {1, 64, {solidId, erased}, 1, 1},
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

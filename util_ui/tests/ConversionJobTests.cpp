// The conversion job record and the explode's class lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXrecord.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace {

class ConversionJobTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaUtilUi"));
    }
};

TEST_F(ConversionJobTest, AJobOfAModeWritesTheDrawingFormatOf2018) {
    ZevaUiConversionJob job(3);
    EXPECT_EQ(job.settings.mode, 3);
    EXPECT_EQ(job.settings.saveFormat, 64);
    EXPECT_EQ(job.outputKind, ZevaUiConversionJob::kDxfOrSelection);
    EXPECT_FALSE(job.settings.buildingPartsToBlocks);
    EXPECT_TRUE(job.thawedLayers.empty());
}

TEST_F(ConversionJobTest, TheClassListsAreRefilledEachRunAndARegionStaysCopiedAfterOneRemoval) {
    ZevaUiConversionJob::resetClassSets();
    const std::vector<std::wstring>& copied = ZevaUiConversionJob::copiedClasses();
    ASSERT_EQ(copied.size(), 36u) << "34 fixed names and the two raster image classes the host has";
    EXPECT_EQ(copied.front(), L"KvDbFace");
    EXPECT_EQ(copied.back(), L"KvDbRasterImageDef");
    EXPECT_EQ(ZevaUiConversionJob::dimensionClasses().size(), 7u);

    ZevaUiConversionJob::removeCopiedClass(L"KvDbRegion");
    EXPECT_TRUE(ZevaUiConversionJob::isCopiedClass(L"KvDbRegion", false));
    ZevaUiConversionJob::removeCopiedClass(L"KvDbRegion");
    EXPECT_FALSE(ZevaUiConversionJob::isCopiedClass(L"KvDbRegion", false));
    ZevaUiConversionJob::removeCopiedClass(L"KvDbLine");
    EXPECT_FALSE(ZevaUiConversionJob::isCopiedClass(L"KvDbLine", false));

    EXPECT_FALSE(ZevaUiConversionJob::isCopiedClass(L"KvDbRotatedDimension", false));
    EXPECT_TRUE(ZevaUiConversionJob::isCopiedClass(L"KvDbRotatedDimension", true));
    EXPECT_FALSE(ZevaUiConversionJob::isCopiedClass(L"kvdbline", true)) << "exact names";
    EXPECT_FALSE(ZevaUiConversionJob::isCopiedClass(L"QelDbWall", true));

    ZevaUiConversionJob::resetClassSets();
    EXPECT_TRUE(ZevaUiConversionJob::isCopiedClass(L"KvDbLine", false)) << "the next run starts afresh";
    EXPECT_EQ(std::count(copied.begin(), copied.end(), L"KvDbRegion"), 2);
}

class ConversionJobSupportTest : public ConversionJobTest {
protected:
    void SetUp() override {
        ConversionJobTest::SetUp();
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error));
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
        ZevaUiConversionJob::resetClassSets();
    }
    // Frozen and locked as asked; a name that is not there yet is made.
    void setLayer(const wchar_t* name, bool frozen, bool locked) {
        KvDbLayerTable* table = nullptr;
        ASSERT_EQ(db->getLayerTable(table, KvDb::kForRead), Korv::eOk);
        const bool known = table->has(name);
        table->close();
        if (!known) testkit::addLayer(*db, name, false);
        ASSERT_EQ(db->getLayerTable(table, KvDb::kForRead), Korv::eOk);
        KvDbSymbolTableRecord* record = nullptr;
        ASSERT_EQ(table->getAt(name, record, KvDb::kForWrite), Korv::eOk);
        table->close();
        auto* layer = KvDbLayerTableRecord::cast(record);
        ASSERT_EQ(layer->setIsFrozen(frozen), Korv::eOk);
        layer->setIsLocked(locked);
        layer->close();
    }
    std::pair<bool, bool> layerState(const wchar_t* name) {
        KvDbLayerTable* table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, KvDb::kForRead), Korv::eOk);
        KvDbSymbolTableRecord* record = nullptr;
        EXPECT_EQ(table->getAt(name, record, KvDb::kForRead), Korv::eOk);
        table->close();
        auto* layer = KvDbLayerTableRecord::cast(record);
        const std::pair<bool, bool> state{layer->isFrozen(), layer->isLocked()};
        layer->close();
        return state;
    }
    KvDbDatabase* db = nullptr;
};

TEST_F(ConversionJobSupportTest, LayersAreThawedAndUnlockedForTheRunAndLayerZeroIsNeverLockedAgain) {
    setLayer(L"FL", true, true);
    setLayer(L"L", false, true);
    setLayer(L"0", false, true);
    ZevaUiConversionJob job(2);
    ASSERT_EQ(job.collectFrozenLayers(db), Korv::eOk);
    EXPECT_EQ(job.neglectedLayers, (std::set<std::wstring>{L"FL"}));
    ASSERT_EQ(job.setLayerStates(true, db), Korv::eOk);
    EXPECT_EQ(layerState(L"FL"), std::make_pair(false, false));
    EXPECT_EQ(layerState(L"0"), std::make_pair(false, false));
    EXPECT_EQ(job.unlockedLayers, (std::set<std::wstring>{L"0", L"FL", L"L"}));
    ASSERT_EQ(job.setLayerStates(false, db), Korv::eOk);
    EXPECT_EQ(layerState(L"FL"), std::make_pair(true, true));
    EXPECT_EQ(layerState(L"L"), std::make_pair(false, true));
    EXPECT_EQ(layerState(L"0"), std::make_pair(false, false)) << "layer 0 stays unlocked";
    EXPECT_TRUE(job.thawedLayers.empty() && job.unlockedLayers.empty());
    EXPECT_EQ(job.setLayerStates(true, nullptr), Korv::eBadInput);
}

TEST_F(ConversionJobSupportTest, BlockListsLeaveOutArrowBlocksAndExternalReferencesButForTheirOwnKind) {
    testkit::addBlock(*db, L"DOOR");
    testkit::addBlock(*db, L"_ArchTick");
    const KvDbObjectId xref = testkit::addBlock(*db, L"SITE");
    KvDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(kvdbOpenObject(record, xref, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(record->setPathName(L"C:\\plans\\site.dwg"), Korv::eOk);
    record->close();

    auto names = [&](int kind) {
        ZevaUiConversionJob job(3);
        std::vector<KvDbObjectId> ids;
        std::vector<std::wstring> found;
        EXPECT_EQ(job.collectBlocks(ids, found, nullptr, kind), Korv::eOk) << kind;
        EXPECT_EQ(ids.size(), found.size());
        return std::set<std::wstring>(found.begin(), found.end());
    };
    const std::set<std::wstring> plain = names(0);
    EXPECT_EQ(plain.count(L"DOOR"), 1u);
    EXPECT_EQ(plain.count(L"SITE"), 0u);
    EXPECT_EQ(plain.count(L"_ArchTick"), 0u);
    EXPECT_EQ(names(2), (std::set<std::wstring>{L"SITE"}));
    for (int kind : {0, 1, 3, 4}) EXPECT_EQ(names(kind).count(L"_ArchTick"), 0u) << kind;
    EXPECT_GT(names(1).size(), plain.size()) << "the layouts join";
    EXPECT_EQ(names(4).count(L"DOOR"), 0u);
    ZevaUiConversionJob job(3);
    std::vector<KvDbObjectId> ids;
    std::vector<std::wstring> found;
    EXPECT_EQ(job.collectBlocks(ids, found, db, 9), Korv::eBadInput);
}

TEST_F(ConversionJobSupportTest, BlockEntitiesByClassAndTheCopiedOnesOnNeglectedLayers) {
    setLayer(L"OFF", true, false);
    const KvDbObjectId block = testkit::addBlock(*db, L"PARTS");
    auto* hidden = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    ASSERT_EQ(hidden->setLayer(L"OFF"), Korv::eOk);
    const KvDbObjectId onOff = testkit::addEntity(db, hidden, block);
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 1, 0), KvGePoint3d(1, 1, 0)), block);
    auto* symbol = new ZevaDbSymLine;
    ASSERT_EQ(symbol->addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
    ASSERT_EQ(symbol->addVertexAt(1, KvGePoint2d(1, 0)), Korv::eOk);
    const KvDbObjectId drawn = testkit::addEntity(db, symbol, block);

    ZevaUiConversionJob job(3);
    std::vector<KvDbObjectId> ids;
    ASSERT_EQ(job.collectBlockEntities(block, ids, true), Korv::eOk);
    EXPECT_EQ(ids.size(), 3u);
    ids.clear();
    ASSERT_EQ(job.collectBlockEntities(block, ids, false), Korv::eOk);
    EXPECT_EQ(ids, (std::vector<KvDbObjectId>{drawn})) << "only what is not copied as it is";
    ASSERT_EQ(job.collectFrozenLayers(db), Korv::eOk);
    ids.clear();
    ASSERT_EQ(job.collectNeglectedEntities(block, ids), Korv::eOk);
    EXPECT_EQ(ids, (std::vector<KvDbObjectId>{onOff}));
    EXPECT_EQ(job.collectBlockEntities(KvDbObjectId(), ids, true), Korv::eBadInput);
    EXPECT_EQ(job.collectBlockEntities(db->layerTableId(), ids, true), Korv::eBadInput) << "no block definition";
}

TEST_F(ConversionJobSupportTest, TheSystemsSubDictionariesAreEmptiedAndErasedInAnyCase) {
    KvDbDictionary* root = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(root, KvDb::kForWrite), Korv::eOk);
    auto* holder = new KvDbDictionary;
    KvDbObjectId holderId;
    ASSERT_EQ(root->setAt(L"TEST_HOLDER", holder, holderId), Korv::eOk);
    root->close();
    KvDbObjectId systemId, recordId, otherId, innerId;
    auto* system = new KvDbDictionary;
    ASSERT_EQ(holder->setAt(L"QzDisplayData", system, systemId), Korv::eOk);
    ASSERT_EQ(system->setAt(L"inner", new KvDbXrecord, innerId), Korv::eOk);
    system->close();
    ASSERT_EQ(holder->setAt(L"qzRecord", new KvDbXrecord, recordId), Korv::eOk);
    auto* other = new KvDbDictionary;
    ASSERT_EQ(holder->setAt(L"OTHER", other, otherId), Korv::eOk);
    other->close();

    ZevaUiConversionJob::purgeSystemDictionaries(holder);
    EXPECT_FALSE(holder->has(L"QzDisplayData"));
    EXPECT_TRUE(holder->has(L"qzRecord")) << "an xrecord stays";
    EXPECT_TRUE(holder->has(L"OTHER"));
    holder->close();
    KvDbObject* inner = nullptr;
    EXPECT_NE(kvdbOpenObject(inner, innerId, KvDb::kForRead), Korv::eOk) << "the contents went too";
    EXPECT_EQ(ZevaUiConversionJob::clearDictionary(nullptr), Korv::eBadInput);
}

TEST_F(ConversionJobSupportTest, TheOutputIsWrittenInTheFormOfItsCodeAndOnlyCode64KeepsABackup) {
    const std::string folder = driveC();
    const struct {
        int code;
        const char* file;
        const char* head; // how the file starts (the host writes a comment first in a DXF file)
        bool backup;
        Korv::ErrorStatus status;
    } cases[] = {
        {64, "a.dwg", nullptr, true, Korv::eOk},
        {12, "b.dwg", nullptr, false, Korv::eOk},
        {1, "c.dxf", "999", false, Korv::eOk},
        {61, "d.dxf", "999", false, Korv::eOk},
        {99, "e.dwg", nullptr, false, Korv::eFileNotFound},
    };
    for (const auto& c : cases) {
        const std::string native = folder + "/" + c.file;
        {
            FILE* old = std::fopen(native.c_str(), "w");
            ASSERT_NE(old, nullptr);
            std::fputs("old", old);
            std::fclose(old);
        }
        ZevaUiConversionJob job(3);
        job.settings.saveFormat = c.code;
        job.settings.fileName = (L"C:\\" + kv::fromUtf8(c.file)).c_str();
        EXPECT_EQ(job.saveOutput(db), c.status) << c.code;
        FILE* bak = std::fopen((native + ".bak").c_str(), "r");
        if (bak == nullptr) bak = std::fopen((native.substr(0, native.size() - 4) + ".bak").c_str(), "r");
        EXPECT_EQ(bak != nullptr, c.backup) << c.code;
        if (bak != nullptr) std::fclose(bak);
        FILE* written = std::fopen(native.c_str(), "r");
        ASSERT_NE(written, nullptr);
        char head[4] = {};
        EXPECT_EQ(std::fread(head, 1, 3, written), 3u);
        std::fclose(written);
        if (c.status != Korv::eOk) {
            EXPECT_STREQ(head, "old") << "a refused code writes nothing";
        } else {
            EXPECT_STRNE(head, "old") << c.code;
        }
        if (c.head != nullptr) {
            EXPECT_STREQ(head, c.head) << c.code;
        }
    }
    ZevaUiConversionJob job(3);
    EXPECT_EQ(job.saveOutput(nullptr), Korv::eBadInput);
}

TEST_F(ConversionJobSupportTest, SymbolTablesGoOverWithoutLayoutsReferencesAndNeglectedFrozenLayers) {
    setLayer(L"WALLS", false, false);
    setLayer(L"OFF", true, false);
    const KvDbObjectId door = testkit::addBlock(*db, L"DOOR");
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), door);
    const KvDbObjectId xref = testkit::addBlock(*db, L"SITE");
    KvDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(kvdbOpenObject(record, xref, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(record->setPathName(L"C:\\plans\\site.dwg"), Korv::eOk);
    record->close();

    KvDbDatabase target(true, true);
    ZevaUiConversionJob job(3);
    job.settings.neglectFrozenLayers = true;
    ASSERT_EQ(job.transferSymbolTable(db, &target, db->layerTableId(), KvDb::kDrcIgnore, true), Korv::eOk);
    ASSERT_EQ(job.transferSymbolTable(db, &target, db->blockTableId(), KvDb::kDrcIgnore, true), Korv::eOk);
    KvDbLayerTable* layers = nullptr;
    ASSERT_EQ(target.getLayerTable(layers, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(layers->has(L"WALLS"));
    EXPECT_FALSE(layers->has(L"OFF")) << "a frozen layer stays behind";
    layers->close();
    KvDbBlockTable* blocks = nullptr;
    ASSERT_EQ(target.getBlockTable(blocks, KvDb::kForRead), Korv::eOk);
    KvDbObjectId copied;
    EXPECT_EQ(blocks->getAt(L"DOOR", copied), Korv::eOk);
    EXPECT_FALSE(blocks->has(L"SITE"));
    blocks->close();
    KvDbIdPair pair;
    pair.setKey(door);
    ASSERT_TRUE(job.idMapping.compute(pair)) << "the pair is kept";
    EXPECT_EQ(pair.value(), copied);
    KvDbBlockTableRecord* copy = nullptr;
    ASSERT_EQ(kvdbOpenObject(copy, copied, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(copy->entityIds().length(), 1) << "the block's entities come along";
    copy->close();
    EXPECT_EQ(job.transferSymbolTable(db, nullptr, db->layerTableId(), KvDb::kDrcIgnore, true), Korv::eBadInput);
    EXPECT_EQ(job.transferSymbolTable(db, &target, db->modelSpaceId(), KvDb::kDrcIgnore, true), Korv::eBadInput);
}

TEST_F(ConversionJobSupportTest, FlatteningProjectsBlockContentsAndRepairsOrErasesHatches) {
    const KvDbObjectId block = testkit::addBlock(*db, L"PARTS");
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 2), KvGePoint3d(1, 0, 5)), block);
    const KvDbObjectId level = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 1, 3), KvGePoint3d(1, 1, 3)), block);
    auto hatchOf = [&](std::initializer_list<KvGePoint2d> loop) {
        auto* hatch = new KvDbHatch;
        (void)hatch->setPattern(KvDbHatchDefs::kPreDefined, L"SOLID");
        KvArray<KvGePoint2d> points;
        for (const KvGePoint2d& p : loop) points.append(p);
        EXPECT_EQ(hatch->appendLoop(KvDbHatchDefs::kPolyline | KvDbHatchDefs::kOutermost, points, KvArray<double>()),
                  Korv::eOk);
        return testkit::addEntity(db, hatch, block);
    };
    const KvDbObjectId repeated = hatchOf({{0, 0}, {4, 0}, {4, 4}, {4, 4}, {0, 4}, {0, 0}});
    const KvDbObjectId tiny = hatchOf({{0, 0}, {0.001, 0}, {0.001, 0.001}});

    ZevaUiConversionJob::resetClassSets();
    ZevaUiConversionJob job(3);
    ASSERT_EQ(job.flattenBlockDefinitions(db, true, true), Korv::eOk);
    std::vector<KvDbObjectId> ids;
    ASSERT_EQ(job.collectBlockEntities(block, ids, true), Korv::eOk);
    ASSERT_EQ(ids.size(), 3u) << "the tiny hatch is erased";
    EXPECT_NE(std::find(ids.begin(), ids.end(), level), ids.end()) << "a level line is moved in place";
    int lines = 0;
    for (const KvDbObjectId& id : ids) {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        if (const KvDbLine* l = KvDbLine::cast(e)) {
            ++lines;
            EXPECT_DOUBLE_EQ(l->startPoint().z, 0.0);
            EXPECT_DOUBLE_EQ(l->endPoint().z, 0.0);
        } else if (const KvDbHatch* h = KvDbHatch::cast(e)) {
            EXPECT_EQ(id, repeated);
            int type = 0;
            KvArray<KvGePoint2d> v;
            KvArray<double> b;
            ASSERT_EQ(h->getLoopAt(0, type, v, b), Korv::eOk);
            EXPECT_EQ(v.length(), 4) << "the repeated corner and the closing point went";
        }
        e->close();
    }
    EXPECT_EQ(lines, 2);
    (void)tiny;
}

} // namespace

// Window display properties for free muntins: unique block names, muntin
// blocks, custom window blocks attached to a window's or its style's display.
#include <gtest/gtest.h>

#include <memory>

#include "ZevaBaseDb/JnDbWindowDisplay.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbOverride.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispRepManager.h"
#include "volumod/Body.h"

namespace {

struct WindowDisplay : ::testing::Test {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    void SetUp() override { kvdbHostApplicationServices()->setWorkingDatabase(db.get()); }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
    }
    KvDbObjectId block(const wchar_t* name) {
        KvDbBlockTable* t = nullptr;
        EXPECT_EQ(db->getBlockTable(t, KvDb::kForWrite), Korv::eOk);
        auto* r = new KvDbBlockTableRecord();
        EXPECT_EQ(r->setName(name), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(t->add(id, r), Korv::eOk);
        r->close();
        t->close();
        return id;
    }
    /// A window of a new style in model space, left open for read.
    QelDbWindow* window(KvDbObjectId& id, KvDbObjectId& styleId) {
        EXPECT_EQ(QelDbStyle::create(db.get(), QelDbWindowStyle::desc(), L"W", styleId), Korv::eOk);
        auto* w = new QelDbWindow();
        EXPECT_EQ(w->setStyleId(styleId), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(ms->appendKvDbEntity(id, w), Korv::eOk);
        ms->close();
        EXPECT_EQ(w->downgradeOpen(), Korv::eOk);
        return w;
    }
    /// The first entity of the block, open for read (null when there is none).
    KvDbEntity* firstEntityOf(KvDbObjectId blockId) {
        KvDbBlockTableRecord* rec = nullptr;
        if (kvdbOpenObject(rec, blockId, KvDb::kForRead) != Korv::eOk) return nullptr;
        KvDbBlockTableRecordIterator* it = nullptr;
        KvDbEntity* e = nullptr;
        if (rec->newIterator(it) == Korv::eOk && it && it->getEntity(e, KvDb::kForRead) != Korv::eOk) e = nullptr;
        delete it;
        rec->close();
        return e;
    }
    KvDbObjectId modelRep() { return QelDispRepManager::getDispRep(db.get(), QelDbDispRepWindowModel::desc()); }
    int customBlocksOf(const KvDbObject* object) {
        KvDbObjectId props;
        if (qeldisplay::getOverride(object, modelRep(), props) != Korv::eOk) return -1;
        QelDbDispProps* p = nullptr;
        EXPECT_EQ(kvdbOpenObject(p, props, KvDb::kForRead), Korv::eOk);
        const int n = p->numCustomBlocks();
        p->close();
        return n;
    }
};


TEST_F(WindowDisplay, UniqueBlockNamesCountOnFromTheGreatestNumber) {
    std::wstring name;
    jnwindow::makeUniqueBlockName(L"Muntin", name);
    EXPECT_EQ(name, L"Muntin_1");
    for (const wchar_t* n : {L"Muntin_1", L"Muntin_7", L"Muntin_x", L"Other_9"}) block(n);
    jnwindow::makeUniqueBlockName(L"Muntin", name);
    EXPECT_EQ(name, L"Muntin_8");
}

TEST_F(WindowDisplay, MuntinBlockHoldsTheBodyAsAFreeFormMassElementByBlock) {
    const Volumod::Body body = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(2, 1, 3));
    KvDbObjectId blockId;
    ASSERT_EQ(jnwindow::createMuntinBlock(body, KvGePoint3d(1, 5, 0), L"Muntin", KvDbObjectId(), blockId), Korv::eOk);
    KvDbBlockTableRecord* rec = nullptr;
    ASSERT_EQ(kvdbOpenObject(rec, blockId, KvDb::kForRead), Korv::eOk);
    const wchar_t* name = nullptr;
    ASSERT_EQ(rec->getName(name), Korv::eOk);
    EXPECT_STREQ(name, L"Muntin_1");
    rec->close();
    KvDbEntity* e = firstEntityOf(blockId);
    ASSERT_NE(e, nullptr);
    QelDbMassElem* m = QelDbMassElem::cast(e);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shape(), QelDbMassElem::kFreeForm);
    EXPECT_EQ(m->colorIndex(), 0);
    EXPECT_EQ(m->lineWeight(), -2);
    Volumod::Body b;
    ASSERT_EQ(m->bodyLocal(b), Korv::eOk);
    EXPECT_NEAR(b.volume(), 6.0, 1e-9);
    e->close();
    // A body the modeler rejects makes no block.
    KvDbObjectId none;
    EXPECT_NE(jnwindow::createMuntinBlock(Volumod::Body(), KvGePoint3d(), L"Muntin", KvDbObjectId(), none), Korv::eOk);
    EXPECT_TRUE(none.isNull());
}

TEST_F(WindowDisplay, MuntinBlockTakesTheMuntinsMaterialOfTheWindowItsStyleOrTheStandard) {
    auto material = [&](const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbMaterialDef::create(db.get(), name, L"", id), Korv::eOk);
        return id;
    };
    const KvDbObjectId standard = material(L"Standard"), ofStyle = material(L"Oak"), ofWindow = material(L"Pine");
    KvDbObjectId windowId, styleId;
    window(windowId, styleId)->close();
    // The material the mass element of a new muntin block is given for its component 1.
    auto blockMaterial = [&] {
        const Volumod::Body body = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1));
        KvDbObjectId blockId;
        EXPECT_EQ(jnwindow::createMuntinBlock(body, KvGePoint3d(), L"Muntin", windowId, blockId), Korv::eOk);
        KvDbEntity* e = firstEntityOf(blockId);
        KvDbObjectId got;
        const QelDbGeo* m = QelDbGeo::cast(e);
        const QelDbMaterialOverride* o =
            m && m->numOverrides() == 1 ? QelDbMaterialOverride::cast(m->overrideAt(0)) : nullptr;
        EXPECT_NE(o, nullptr);
        if (o) {
            EXPECT_EQ(o->componentIndex(), 1);
            EXPECT_TRUE(o->isMaterialOverridden());
            got = o->materialId();
        }
        if (e) e->close();
        return got;
    };
    EXPECT_EQ(blockMaterial(), standard) << "neither window nor style names one";
    {
        QelDbStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, styleId, KvDb::kForWrite), Korv::eOk);
        for (int i = 1; i < 4; ++i) s->addComponent(L"Part");
        EXPECT_EQ(s->addComponent(L"Muntins", ofStyle), 4);
        s->close();
    }
    EXPECT_EQ(blockMaterial(), ofStyle);
    // A roof window's muntins take its style's material through the roof service.
    const KvDbObjectId host = windowId;
    {
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
        ASSERT_EQ(ms->appendKvDbEntity(windowId, line), Korv::eOk);
        line->close();
        ms->close();
    }
    EXPECT_EQ(blockMaterial(), standard) << "no roof module";
    testkit::RoofDouble roof;
    testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &roof);
    roof.roofWindows[windowId] = {styleId, 100, 100, 0, false};
    EXPECT_EQ(blockMaterial(), ofStyle);
    windowId = host;
    {
        QelDbGeo* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, windowId, KvDb::kForWrite), Korv::eOk);
        auto* o = new QelDbMaterialOverride();
        ASSERT_EQ(o->setComponentIndex(4), Korv::eOk);
        ASSERT_EQ(o->setMaterialId(ofWindow), Korv::eOk);
        ASSERT_EQ(w->addOverride(o), Korv::eOk);
        w->close();
    }
    EXPECT_EQ(blockMaterial(), ofWindow);
}

TEST_F(WindowDisplay, CustomWindowBlockIsBoundToItsPane) {
    QelCustomWindowBlock* b = nullptr;
    EXPECT_EQ(jnwindow::createCustomWindowBlock(KvDbObjectId(), 1, b), Korv::eBadInput);
    const KvDbObjectId blk = block(L"Muntin_1");
    ASSERT_EQ(jnwindow::createCustomWindowBlock(blk, 3, b), Korv::eOk);
    std::unique_ptr<QelCustomWindowBlock> owned(b);
    EXPECT_EQ(b->blockId(), blk);
    EXPECT_EQ(b->placement(), 2);
    EXPECT_EQ(b->paneNumber(), 3);
    EXPECT_EQ(b->paneMode(), 4);
    EXPECT_FALSE(b->isFramePart());
    ASSERT_EQ(jnwindow::createCustomWindowBlock(blk, 0, b), Korv::eOk);
    owned.reset(b);
    EXPECT_EQ(b->paneMode(), 0); // the whole window
}

TEST_F(WindowDisplay, AttachingToTheObjectGivesEachDistinctPropertiesTheBlockOnce) {
    KvDbObjectId id, styleId;
    QelDbWindow* w = window(id, styleId);
    const KvDbObjectId blk = block(L"Muntin_1");
    QelCustomWindowBlock* b = nullptr;
    // No display configurations yet: nothing to attach to, still 0.
    ASSERT_EQ(jnwindow::createCustomWindowBlock(blk, 0, b), Korv::eOk);
    EXPECT_EQ(jnwindow::attachCustomWindowBlock(w, b, 1), Korv::eOk);
    EXPECT_EQ(customBlocksOf(w), -1);

    // Three configurations; two of them show windows through the one model representation.
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    KvDbObjectIdArray configs;
    ASSERT_EQ(jnwindow::getDisplayConfigurations(configs), Korv::eOk);
    EXPECT_EQ(configs.length(), 3);
    ASSERT_EQ(jnwindow::createCustomWindowBlock(blk, 0, b), Korv::eOk);
    EXPECT_EQ(jnwindow::attachCustomWindowBlock(w, b, 1), Korv::eOk);
    EXPECT_EQ(customBlocksOf(w), 1);
    EXPECT_TRUE(w->isReadEnabled() && !w->isWriteEnabled());
    w->close();
    EXPECT_EQ(jnwindow::attachCustomWindowBlock(nullptr, nullptr, 1), Korv::eBadInput);
}

TEST_F(WindowDisplay, AttachingToTheStyleRemovesTheWindowsOwnOverrideFirst) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    KvDbObjectId id, styleId;
    QelDbWindow* w = window(id, styleId);
    QelDbDispProps* own = nullptr;
    ASSERT_EQ(jnwindow::createDisplayPropsOverride(QelDbWindow::desc(), w, nullptr, own, KvDbObjectId(),
                                                   jnwindow::viewDirections()[0]),
              Korv::eOk);
    own->close();
    EXPECT_EQ(customBlocksOf(w), 0);
    // A second override for the same representation is refused.
    QelDbDispProps* again = nullptr;
    EXPECT_EQ(jnwindow::createDisplayPropsOverride(QelDbWindow::desc(), w, nullptr, again, KvDbObjectId(),
                                                   jnwindow::viewDirections()[0]),
              static_cast<Korv::ErrorStatus>(26));
    EXPECT_EQ(again, nullptr);

    QelCustomWindowBlock* b = nullptr;
    ASSERT_EQ(jnwindow::createCustomWindowBlock(KvDbObjectId(block(L"Muntin_1")), 2, b), Korv::eOk);
    EXPECT_EQ(jnwindow::attachCustomWindowBlock(w, b, 0), Korv::eOk);
    EXPECT_EQ(customBlocksOf(w), -1) << "the window's own override is gone";
    w->close();
    QelDbStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(customBlocksOf(style), 1);
    style->close();
    // The found properties of the window are now its style's.
    KvDbObjectId found;
    EXPECT_TRUE(
        jnwindow::findDisplayProps(QelDbWindow::desc(), nullptr, found, KvDbObjectId(), jnwindow::viewDirections()[0]));
    EXPECT_FALSE(found.isNull());
}

} // namespace

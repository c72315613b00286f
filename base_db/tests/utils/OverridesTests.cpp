// Display-property overrides of objects: adding and replacing, copying across
// drawings with layer and linetype mapping, the clean-up of records whose
// representation is gone (also after save and reopen), bad input, and what an
// object draws with.
#include <gtest/gtest.h>

#include <memory>

#include "TestLayers.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/TempDir.h"

namespace {

// A drawing with the default display system and walls in model space.
struct Drawing {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    Drawing() { EXPECT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk); }
    KvDbObjectId add(QelDbEntity* e) {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
        e->close();
        ms->close();
        return id;
    }
    KvDbObjectId wall() {
        auto* w = new QelDbWall();
        EXPECT_EQ(w->set({0, 0, 0}, {6, 0, 0}, 0.24, 2.75), Korv::eOk);
        return add(w);
    }
    KvDbObjectId rep(const wchar_t* cls) const { return QelDispRepManager::getDispRep(db.get(), cls); }
    KvDbObjectId layer(const wchar_t* name) { return testLayer(db.get(), name); }
};

// New properties of a representation with one component on the layer.
QelDbDispProps* propsFor(KvDbObjectId repId, KvDbObjectId layer, int color) {
    QelDbDispRep* rep = nullptr;
    EXPECT_EQ(kvdbOpenObject(rep, repId, KvDb::kForRead), Korv::eOk);
    QelDbDispProps* p = rep->createDefaultDispProps();
    rep->close();
    EXPECT_EQ(p->componentAt(0)->setColorIndex(color), Korv::eOk);
    EXPECT_EQ(p->componentAt(0)->setLayerId(layer), Korv::eOk);
    return p;
}

int colorOf(KvDbObjectId propsId) {
    QelDbDispProps* p = nullptr;
    EXPECT_EQ(kvdbOpenObject(p, propsId, KvDb::kForRead), Korv::eOk);
    const int c = p ? p->componentAt(0)->colorIndex() : -1;
    if (p) p->close();
    return c;
}

} // namespace

TEST(OverridesTest, AddingTwiceRefusesOrReplaces) {
    Drawing d;
    const KvDbObjectId wallId = d.wall(), plan = d.rep(L"QelDbDispRepWallPlan");
    KvDbObject* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
    QelDbDispProps* p = propsFor(plan, KvDbObjectId(), 1);
    ASSERT_EQ(QzDbEntityUtils::addDispPropObjectOverride(w, p, plan), Korv::eOk);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isWriteEnabled()) << "the stored properties come back open for write";
    const KvDbObjectId first = p->objectId();
    p->close();
    std::unique_ptr<QelDbDispProps> again(propsFor(plan, KvDbObjectId(), 2));
    QelDbDispProps* raw = again.get();
    EXPECT_EQ(QzDbEntityUtils::addDispPropObjectOverride(w, raw, plan), Korv::eNullPointer);
    EXPECT_EQ(raw, again.get()) << "a refused add leaves the properties with the caller";
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(w), 1);
    // addOverride keeps the record and points it to the new properties; the old ones are erased.
    ASSERT_EQ(QzDbEntityUtils::addOverride(w, plan, again.release()), Korv::eOk);
    ASSERT_EQ(qeldisplay::numDispPropsOverrides(w), 1);
    KvDbObjectId now;
    ASSERT_EQ(qeldisplay::getOverride(w, plan, now), Korv::eOk);
    EXPECT_NE(now, first);
    EXPECT_TRUE(first.isErased());
    EXPECT_EQ(colorOf(now), 2);
    auto* wall = QelDbEntity::cast(w);
    EXPECT_TRUE(QzDbEntityUtils::hasOverride(wall, plan));
    EXPECT_TRUE(QzDbEntityUtils::hasDispPropOverride(wall, plan));
    QelDbDispProps* read = nullptr;
    EXPECT_EQ(QzDbEntityUtils::getDispPropOverride(wall, d.rep(L"QelDbDispRepWallModel"), read, KvDb::kForRead),
              Korv::eNotApplicable);
    EXPECT_EQ(QzDbEntityUtils::getDispPropOverride(wall, KvDbObjectId(), read, KvDb::kForRead), Korv::eBadInput);
    w->close();
}

TEST(OverridesTest, CopyAcrossDrawingsMapsByNameAndTakesTheFirstPerRepresentation) {
    Drawing src, dst;
    const KvDbObjectId from = src.wall(), to = dst.wall();
    const KvDbObjectId plan = src.rep(L"QelDbDispRepWallPlan");
    const KvDbObjectId shared = src.layer(L"Waende"), missing = src.layer(L"NurQuelle");
    const KvDbObjectId target = dst.layer(L"Waende");
    KvDbObject* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, from, KvDb::kForWrite), Korv::eOk);
    // Two records for one representation: only the first is copied.
    ASSERT_EQ(qeldisplay::setOverride(w, plan, *std::unique_ptr<QelDbDispProps>(propsFor(plan, shared, 3))), Korv::eOk);
    std::unique_ptr<QelDbDispProps> second(propsFor(plan, missing, 4));
    KvDbObjectId secondId;
    ASSERT_EQ(qeldisplay::storeOverrideDispProps(w, second.get(), secondId), Korv::eOk);
    second.release();
    auto* rec = new QelDbDispPropsOverride();
    ASSERT_EQ(rec->setDispRepId(plan), Korv::eOk);
    ASSERT_EQ(rec->setDispPropsId(secondId), Korv::eOk);
    ASSERT_EQ(qeldisplay::appendDispPropsOverride(w, rec), Korv::eOk);
    ASSERT_EQ(w->downgradeOpen(), Korv::eOk);

    KvDbObject* y = nullptr;
    ASSERT_EQ(kvdbOpenObject(y, to, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(QzDbEntityUtils::copyOverrides(QelDbEntity::cast(w), QelDbEntity::cast(y)), Korv::eNeedsWriteOpen);
    ASSERT_EQ(y->upgradeOpen(), Korv::eOk);
    KvDbDatabase* before = kvdbHostApplicationServices()->workingDatabase();
    ASSERT_EQ(QzDbEntityUtils::copyOverrides(QelDbEntity::cast(w), QelDbEntity::cast(y)), Korv::eOk);
    EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), before) << "the working drawing is set back";
    ASSERT_EQ(qeldisplay::numDispPropsOverrides(y), 1);
    std::unique_ptr<QelDbDispPropsOverride> copied = qeldisplay::dispPropsOverrideAt(y, 0);
    EXPECT_EQ(copied->dispRepId(), dst.rep(L"QelDbDispRepWallPlan"));
    QelDbDispProps* p = nullptr;
    ASSERT_EQ(kvdbOpenObject(p, copied->dispPropsId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(p->componentAt(0)->colorIndex(), 3);
    EXPECT_EQ(p->componentAt(0)->layerId(), target) << "a layer of the same name in the target";
    p->close();

    // A second copy replaces, and a layer the target lacks becomes layer "0", never the source's.
    ASSERT_EQ(w->upgradeOpen(), Korv::eOk);
    ASSERT_EQ(qeldisplay::setOverride(w, plan, *std::unique_ptr<QelDbDispProps>(propsFor(plan, missing, 5))),
              Korv::eOk);
    ASSERT_EQ(QzDbEntityUtils::copyOverrides(QelDbEntity::cast(w), QelDbEntity::cast(y)), Korv::eOk);
    ASSERT_EQ(qeldisplay::numDispPropsOverrides(y), 1);
    copied = qeldisplay::dispPropsOverrideAt(y, 0);
    ASSERT_EQ(kvdbOpenObject(p, copied->dispPropsId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(p->componentAt(0)->colorIndex(), 5);
    EXPECT_EQ(p->componentAt(0)->layerId().database(), dst.db.get());
    KvDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(kvdbOpenObject(layer, p->componentAt(0)->layerId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(layer->name(), L"0");
    layer->close();
    p->close();

    // Objects of different classes, and null input.
    auto* slab = new QelDbSlab();
    const KvDbObjectId slabId = dst.add(slab);
    KvDbObject* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, slabId, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(QzDbEntityUtils::copyOverrides(QelDbEntity::cast(w), QelDbEntity::cast(s)), Korv::eBadInput);
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(s), 0);
    EXPECT_EQ(QzDbEntityUtils::copyOverrides(static_cast<QelDbEntity*>(nullptr), QelDbEntity::cast(s)),
              Korv::eNothingThere);
    s->close();
    y->close();
    w->close();
}

// A representation that is gone takes its records along; the rest stay, also
// in a drawing saved and read again.
TEST(OverridesTest, CleaningRemovesOnlyRecordsOfRepresentationsThatAreGone) {
    testkit::TempDir dir("overrides");
    const std::wstring path = dir.file("clean.dwg");
    {
        Drawing d;
        const KvDbObjectId wallId = d.wall();
        const KvDbObjectId plan = d.rep(L"QelDbDispRepWallPlan"), model = d.rep(L"QelDbDispRepWallModel");
        KvDbObject* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
        for (KvDbObjectId r : {plan, model})
            ASSERT_EQ(qeldisplay::setOverride(w, r, *std::unique_ptr<QelDbDispProps>(propsFor(r, KvDbObjectId(), 6))),
                      Korv::eOk);
        w->close();
        ASSERT_EQ(QzDbEntityUtils::cleanDispPropsOverrides(d.db.get()), Korv::eOk);
        ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(qeldisplay::numDispPropsOverrides(w), 2) << "nothing dangling: nothing changes";
        w->close();
        QelDbDispRep* rep = nullptr;
        ASSERT_EQ(kvdbOpenObject(rep, model, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(rep->erase(), Korv::eOk);
        rep->close();
        ASSERT_EQ(d.db->saveAs(path.c_str()), Korv::eOk);
        ASSERT_EQ(QzDbEntityUtils::cleanDispPropsOverrides(d.db.get()), Korv::eOk);
        ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
        ASSERT_EQ(qeldisplay::numDispPropsOverrides(w), 1);
        EXPECT_EQ(qeldisplay::dispPropsOverrideAt(w, 0)->dispRepId(), plan);
        w->close();
    }
    KvDbDatabase again(false, true);
    ASSERT_EQ(again.readDwgFile(path.c_str()), Korv::eOk);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, again.modelSpaceId(), KvDb::kForRead), Korv::eOk);
    KvDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(ms->newIterator(it), Korv::eOk);
    KvDbObjectId wallId;
    for (; !it->done() && wallId.isNull(); it->step()) {
        KvDbObjectId id;
        ASSERT_EQ(it->getEntityId(id), Korv::eOk);
        if (QzDbEntityUtils::getClassType(id) == QelDbWall::desc()) wallId = id;
    }
    delete it;
    ms->close();
    KvDbObject* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(w), 2) << "both records were saved";
    w->close();
    ASSERT_EQ(QzDbEntityUtils::cleanDispPropsOverrides(&again), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(w), 1) << "the erased representation was not saved";
    w->close();
    EXPECT_EQ(QzDbEntityUtils::cleanDispPropsOverrides(nullptr), Korv::eNothingThere);
}

// Many entities in one walk of the block, each with its own mix of records: every one
// keeps exactly its records of representations still there, in their order; an erased
// entity in the block is passed over without a failure.
TEST(OverridesTest, CleaningWalksEveryEntityOfTheBlockOnce) {
    Drawing d;
    const KvDbObjectId plan = d.rep(L"QelDbDispRepWallPlan"), model = d.rep(L"QelDbDispRepWallModel");
    struct Case {
        std::vector<KvDbObjectId> records;
        std::vector<KvDbObjectId> kept;
        bool erased;
    };
    const std::vector<Case> cases = {
        {{plan}, {plan}, false},        {{model}, {}, false},    {{plan, model}, {plan}, false},
        {{model, plan}, {plan}, false}, {{}, {}, false},         {{model}, {model}, true},
        {{model, plan}, {plan}, false}, {{plan}, {plan}, false},
    };
    std::vector<KvDbObjectId> walls;
    for (const Case& c : cases) {
        walls.push_back(d.wall());
        KvDbObject* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, walls.back(), KvDb::kForWrite), Korv::eOk);
        for (KvDbObjectId r : c.records)
            ASSERT_EQ(qeldisplay::setOverride(w, r, *std::unique_ptr<QelDbDispProps>(propsFor(r, KvDbObjectId(), 3))),
                      Korv::eOk);
        if (c.erased) {
            ASSERT_EQ(w->erase(), Korv::eOk);
        }
        w->close();
    }
    QelDbDispRep* rep = nullptr;
    ASSERT_EQ(kvdbOpenObject(rep, model, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(rep->erase(), Korv::eOk);
    rep->close();
    ASSERT_EQ(QzDbEntityUtils::cleanDispPropsOverrides(d.db.get()), Korv::eOk);
    for (size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].erased) continue;
        KvDbObject* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, walls[i], KvDb::kForRead), Korv::eOk) << i;
        std::vector<KvDbObjectId> kept;
        for (int k = 0; k < qeldisplay::numDispPropsOverrides(w); ++k)
            kept.push_back(qeldisplay::dispPropsOverrideAt(w, k)->dispRepId());
        EXPECT_EQ(kept, cases[i].kept) << "wall " << i;
        w->close();
    }
}

// Overrides naming erased representations or erased properties, and a
// destination drawing without the representation, copy nothing and fail nothing.
TEST(OverridesTest, ErasedReferencesAndMissingRepresentationsAreSkipped) {
    Drawing src, dst;
    const KvDbObjectId from = src.wall(), to = dst.wall();
    const KvDbObjectId plan = src.rep(L"QelDbDispRepWallPlan"), model = src.rep(L"QelDbDispRepWallModel");
    KvDbObject* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, from, KvDb::kForWrite), Korv::eOk);
    for (KvDbObjectId r : {plan, model})
        ASSERT_EQ(qeldisplay::setOverride(w, r, *std::unique_ptr<QelDbDispProps>(propsFor(r, KvDbObjectId(), 2))),
                  Korv::eOk);
    // The plan override's properties are erased; the model representation is gone from the destination.
    KvDbObjectId planProps;
    ASSERT_EQ(qeldisplay::getOverride(w, plan, planProps), Korv::eOk);
    QelDbDispProps* p = nullptr;
    ASSERT_EQ(kvdbOpenObject(p, planProps, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(p->erase(), Korv::eOk);
    p->close();
    QelDbDispRep* rep = nullptr;
    ASSERT_EQ(kvdbOpenObject(rep, dst.rep(L"QelDbDispRepWallModel"), KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(rep->erase(), Korv::eOk);
    rep->close();
    KvDbObject* y = nullptr;
    ASSERT_EQ(kvdbOpenObject(y, to, KvDb::kForWrite), Korv::eOk);
    EXPECT_NE(QzDbEntityUtils::copyOverrides(QelDbEntity::cast(w), QelDbEntity::cast(y)), Korv::eOk)
        << "the last record failed";
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(y), 0);
    QelDbDispProps* read = nullptr;
    EXPECT_NE(QzDbEntityUtils::getDispPropOverride(QelDbEntity::cast(w), plan, read, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(QzDbEntityUtils::copyOverride(QelDbEntity::cast(w), KvDbObjectId(), model), Korv::eDataMissing);
    y->close();
    w->close();
}

// What an object draws with: its own override, else its style's, else the
// representation's defaults; a mass element's new override starts from the
// representation's defaults.
TEST(OverridesTest, TheObjectsOverrideWinsOverTheStylesAndTheDefaults) {
    Drawing d;
    kvdbHostApplicationServices()->setWorkingDatabase(d.db.get());
    const KvDbObjectId wallId = d.wall(), plan = d.rep(L"QelDbDispRepWallPlan");
    KvDbObjectId styleId;
    ASSERT_EQ(QelDbStyle::create(d.db.get(), QelDbWallStyle::desc(), L"Aussenwand", styleId), Korv::eOk);
    QelDbGeo* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(wall->setStyleId(styleId), Korv::eOk);
    QelDbDispRep* rep = nullptr;
    ASSERT_EQ(kvdbOpenObject(rep, plan, KvDb::kForRead), Korv::eOk);
    QelDbDispProps* props = nullptr;
    ASSERT_EQ(QzDbEntityUtils::getDispProp(wall, rep, props), Korv::eOk);
    EXPECT_EQ(props->objectId(), rep->defaultDispPropsId()) << "neither object nor style override";
    props->close();
    QelDbStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(qeldisplay::setOverride(style, plan, *std::unique_ptr<QelDbDispProps>(propsFor(plan, KvDbObjectId(), 3))),
              Korv::eOk);
    style->close();
    ASSERT_EQ(QzDbEntityUtils::getDispProp(wall, rep, props), Korv::eOk);
    EXPECT_EQ(props->componentAt(0)->colorIndex(), 3) << "the style's override";
    props->close();
    ASSERT_EQ(qeldisplay::setOverride(wall, plan, *std::unique_ptr<QelDbDispProps>(propsFor(plan, KvDbObjectId(), 4))),
              Korv::eOk);
    ASSERT_EQ(QzDbEntityUtils::getDispProp(wall, rep, props), Korv::eOk);
    EXPECT_EQ(props->componentAt(0)->colorIndex(), 4) << "the object's own override";
    props->close();
    ASSERT_EQ(QzDbEntityUtils::getDispProp(wall, props, L"Plan"), Korv::eOk);
    EXPECT_EQ(props->componentAt(0)->colorIndex(), 4);
    props->close();
    EXPECT_EQ(QzDbEntityUtils::getDispProp(wall, props, L"NoSuchSet"), ZevaDb::eNoDispRepInSet);
    rep->close();
    // A copy of the plan override for the model representation.
    const KvDbObjectId model = d.rep(L"QelDbDispRepWallModel");
    ASSERT_EQ(QzDbEntityUtils::copyOverride(static_cast<QelDbEntity*>(wall), plan, model), Korv::eOk);
    EXPECT_TRUE(QzDbEntityUtils::hasOverride(static_cast<QelDbEntity*>(wall), model));
    wall->close();

    auto* mass = new QelDbMassElem();
    ASSERT_EQ(mass->setBox(1, 1, 1), Korv::eOk);
    const KvDbObjectId massId = d.add(mass);
    KvDbObject* m = nullptr;
    ASSERT_EQ(kvdbOpenObject(m, massId, KvDb::kForRead), Korv::eOk);
    QelDbDispProps* made = nullptr;
    ASSERT_EQ(QzDbEntityUtils::createDispPropsOverride(QelDbMassElem::desc(), m, nullptr, made), Korv::eOk);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->dispRepId(), d.rep(L"QelDbDispRepMassElem")) << "bound to the plan representation";
    made->close();
    EXPECT_FALSE(m->isWriteEnabled()) << "lowered to read again";
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(m), 1);
    m->close();
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

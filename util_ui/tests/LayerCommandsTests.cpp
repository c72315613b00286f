// The layer and visibility commands on a drawing with the layers 0 (current), A and B and one
// line on each: switching all off and on, the swap's per-drawing record, the exemption of the
// current layer, unlocking with and without a refresh, freezing in one layout viewport and the
// hiding and showing of single objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ZevaUtilUi/JnUiLayerCommands.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbLayerStateManager.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbViewport.h"
#include "qelbase/QelResMgr.h"
#include "UtilUiDrawingTest.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace layer_commands_tests {

namespace lt = zeva::utilui::layers;

struct Flags {
    bool off = false, frozen = false, locked = false;
};

Flags flagsOf(const KvDbObjectId& layer) {
    Flags f;
    KvDbLayerTableRecord* l = nullptr;
    EXPECT_EQ(kvdbOpenObject(l, layer, KvDb::kForRead), Korv::eOk);
    if (l == nullptr) return f;
    f.off = l->isOff();
    f.frozen = l->isFrozen();
    f.locked = l->isLocked();
    l->close();
    return f;
}

template <class F>
void change(const KvDbObjectId& id, F f) {
    KvDbLayerTableRecord* l = nullptr;
    ASSERT_EQ(kvdbOpenObject(l, id, KvDb::kForWrite), Korv::eOk);
    f(l);
    l->close();
}

class LayerCommandsTest : public utilui_testing::UtilUiDrawingTest {
protected:
    void SetUp() override {
        UtilUiDrawingTest::SetUp();
        if (HasFatalFailure()) return;
        zero = db->clayer();
        a = testkit::addLayer(*db, L"A", false);
        b = testkit::addLayer(*db, L"B", false);
        onZero = line(zero, 0);
        onA = line(a, 1);
        onB = line(b, 2);
    }
    KvDbObjectId line(const KvDbObjectId& layer, double y) {
        auto* l = new KvDbLine(KvGePoint3d(0, y, 0), KvGePoint3d(10, y, 0));
        l->setDatabaseDefaults(db);
        EXPECT_EQ(l->setLayer(layer), Korv::eOk);
        return testkit::addEntity(db, l);
    }
    static Korv::ErrorStatus run(const wchar_t* command) {
        const Korv::ErrorStatus es = KvEdCommandStack::instance().runCommand(command);
        kvcore::InputQueue::instance().endCommand();
        return es;
    }
    static void select(std::vector<KvDbObjectId> ids) { kvcore::InputQueue::instance().select(ids); }
    static int visibility(const KvDbObjectId& id) {
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        const int v = e != nullptr ? e->visibility() : -1;
        if (e != nullptr) e->close();
        return v;
    }
    KvDbObjectId zero, a, b, onZero, onA, onB;
};

TEST_F(LayerCommandsTest, AllOffLeavesTheCurrentLayerOnAndAllOnKeepsFrozenLayersFrozen) {
    ASSERT_EQ(run(L"ZEVA_2D_ALL_LAYERS_OFF"), Korv::eOk);
    EXPECT_FALSE(flagsOf(zero).off);
    EXPECT_TRUE(flagsOf(a).off);
    EXPECT_TRUE(flagsOf(b).off);
    change(b, [](KvDbLayerTableRecord* l) { ASSERT_EQ(l->setIsFrozen(true), Korv::eOk); });
    ASSERT_EQ(run(L"ZEVA_2D_ALL_LAYERS_ON"), Korv::eOk);
    EXPECT_FALSE(flagsOf(a).off);
    EXPECT_FALSE(flagsOf(b).off);
    EXPECT_TRUE(flagsOf(b).frozen);
}

TEST_F(LayerCommandsTest, TheCurrentLayerIsExemptFromSwitchingOffFreezingAndSwapping) {
    for (const wchar_t* command : {L"ZEVA_2D_SEL_LAYER_OFF", L"ZEVA_2D_FREEZ_SEL_LAYERS", L"ZEVA_2D_SWAP_LAYERS"}) {
        select({onZero});
        ASSERT_EQ(run(command), Korv::eOk) << kv::toUtf8(command);
        const Flags f = flagsOf(zero);
        EXPECT_FALSE(f.off || f.frozen) << kv::toUtf8(command);
    }
    EXPECT_TRUE(lt::getOffLayers(db).isEmpty()) << "no record: the next swap asks again";
    select({onA, onB});
    ASSERT_EQ(run(L"ZEVA_2D_FREEZ_SEL_LAYERS"), Korv::eOk);
    EXPECT_TRUE(flagsOf(a).frozen && flagsOf(b).frozen);
}

// The first swap switches A and B off and remembers them; the second asks nothing and switches
// them on, also one that was off before; the third asks again.
TEST_F(LayerCommandsTest, TheSwapTogglesPerDrawing) {
    change(b, [](KvDbLayerTableRecord* l) { l->setIsOff(true); });
    select({onA, onB, onA});
    ASSERT_EQ(run(L"ZEVA_2D_SWAP_LAYERS"), Korv::eOk);
    EXPECT_TRUE(flagsOf(a).off && flagsOf(b).off);
    const KvDbObjectIdArray remembered = lt::getOffLayers(db);
    ASSERT_EQ(remembered.length(), 2) << "each layer once";
    EXPECT_EQ(remembered[0], a);
    ASSERT_EQ(run(L"ZEVA_2D_SWAP_LAYERS"), Korv::eOk); // no input queued: no prompt may come
    EXPECT_FALSE(flagsOf(a).off || flagsOf(b).off);
    EXPECT_TRUE(lt::getOffLayers(db).isEmpty());
    select({onA});
    ASSERT_EQ(run(L"ZEVA_2D_SWAP_LAYERS"), Korv::eOk);
    EXPECT_TRUE(flagsOf(a).off);
    EXPECT_FALSE(flagsOf(b).off);
}

// A second drawing keeps its own record; a drawing's record goes with the drawing, so a later
// drawing (even at the same address) never finds it.
TEST_F(LayerCommandsTest, RecordsBelongToTheirDrawingAndGoWithIt) {
    select({onA});
    ASSERT_EQ(run(L"ZEVA_2D_SWAP_LAYERS"), Korv::eOk);
    auto* other = new KvDbDatabase(true, true);
    const KvDbObjectId otherLayer = testkit::addLayer(*other, L"X", false);
    KvDbObjectIdArray list;
    list.append(otherLayer);
    lt::storeOffLayers(list);
    EXPECT_EQ(lt::getOffLayers(other).length(), 1);
    EXPECT_EQ(lt::getOffLayers(db).length(), 1);
    EXPECT_EQ(lt::getOffLayers(db)[0], a);
    const KvDbDatabase* gone = other;
    delete other;
    EXPECT_TRUE(lt::getOffLayers(const_cast<KvDbDatabase*>(gone)).isEmpty());
    std::unique_ptr<KvDbDatabase> later(new KvDbDatabase(true, true));
    EXPECT_TRUE(lt::getOffLayers(later.get()).isEmpty());
    EXPECT_EQ(lt::getOffLayers(db).length(), 1) << "the working drawing's record stays";
}

// Enter unlocks every layer without a refresh; an object unlocks its layer, refreshes the
// layers through a saved and restored state and sends "Regen ".
TEST_F(LayerCommandsTest, UnlockingAllNeedsNoRefreshUnlockingOneRegenerates) {
    for (const KvDbObjectId& l : {a, b}) change(l, [](KvDbLayerTableRecord* r) { r->setIsLocked(true); });
    kvcore::InputQueue& input = kvcore::InputQueue::instance();
    KvDbLayerStateManager* states = db->getLayerStateManager();
    input.enter();
    ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"ZEVA_2D_UNLOCK_LAYER"), Korv::eOk);
    EXPECT_FALSE(flagsOf(a).locked || flagsOf(b).locked);
    EXPECT_EQ(states->restoreCount(), 0);
    EXPECT_TRUE(input.empty()) << "nothing sent";
    input.endCommand();

    for (const KvDbObjectId& l : {a, b}) change(l, [](KvDbLayerTableRecord* r) { r->setIsLocked(true); });
    input.pick(onA, KvGePoint3d(5, 1, 0));
    ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"ZEVA_2D_UNLOCK_LAYER"), Korv::eOk);
    EXPECT_FALSE(flagsOf(a).locked);
    EXPECT_TRUE(flagsOf(b).locked);
    EXPECT_EQ(states->restoreCount(), 1);
    EXPECT_FALSE(states->hasLayerState(L"TEMP_STATE"));
    kvcore::InputItem sent;
    ASSERT_TRUE(input.peek(sent, L""));
    EXPECT_EQ(sent.text, L"Regen ");
    input.clear();
    input.endCommand();
}

// On the Model tab nothing happens and nothing is printed; in a layout's paper space message
// 1073; inside viewport 2 the layers are frozen there only, and the viewport's own locked layer
// keeps its flags.
TEST_F(LayerCommandsTest, LayersAreFrozenInTheCurrentLayoutViewportOnly) {
    const KvDbObjectId own = testkit::addLayer(*db, L"VP", true);
    auto viewport = [&](int number, const KvDbObjectId& layer) {
        auto* vp = new KvDbViewport;
        EXPECT_EQ(vp->setNumber(number), Korv::eOk);
        vp->setDatabaseDefaults(db);
        EXPECT_EQ(vp->setLayer(layer), Korv::eOk);
        return testkit::addEntity(db, vp, db->paperSpaceId());
    };
    const KvDbObjectId paper = viewport(1, zero);
    const KvDbObjectId second = viewport(2, own);
    change(own, [](KvDbLayerTableRecord* l) { l->setIsLocked(false); });
    change(own, [](KvDbLayerTableRecord* l) { l->setIsLocked(true); });
    const std::wstring message = QelResMgr::getString(L"ZevaUtilUi", 1073);

    select({onA});
    ASSERT_EQ(run(L"ZEVA_2D_LAYER_OFF_CURRENT_VPORT"), Korv::eOk);
    EXPECT_EQ(transcript().find(message), std::wstring::npos) << "the Model tab: no message";

    db->setActiveLayoutName(L"Layout1");
    select({onA});
    ASSERT_EQ(run(L"ZEVA_2D_LAYER_OFF_CURRENT_VPORT"), Korv::eOk);
    EXPECT_NE(transcript().find(message), std::wstring::npos) << "paper space";

    db->setCurrentViewportId(second);
    select({onA});
    ASSERT_EQ(run(L"ZEVA_2D_LAYER_OFF_CURRENT_VPORT"), Korv::eOk);
    for (const auto& [id, frozen] : {std::pair{second, true}, std::pair{paper, false}}) {
        KvDbViewport* vp = nullptr;
        ASSERT_EQ(kvdbOpenObject(vp, id, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(vp->isLayerFrozenInViewport(a), frozen);
        EXPECT_FALSE(vp->isLayerFrozenInViewport(b));
        vp->close();
    }
    EXPECT_FALSE(flagsOf(a).frozen || flagsOf(a).off) << "on and thawed everywhere else";
    EXPECT_TRUE(flagsOf(own).locked);
    EXPECT_FALSE(flagsOf(own).frozen);
    db->setActiveLayoutName(L"Model");
}

// Three lines hidden; showing lets one be chosen and hides the others again; a cancelled choice
// leaves all three visible; with nothing hidden no prompt comes.
TEST_F(LayerCommandsTest, SwitchingOnKeepsTheChosenHiddenObjectsVisible) {
    select({onZero, onA, onB});
    ASSERT_EQ(run(L"ZEVA_2D_SWITCH_OFF"), Korv::eOk);
    for (const KvDbObjectId& id : {onZero, onA, onB}) EXPECT_EQ(visibility(id), 1);
    select({onA});
    ASSERT_EQ(run(L"ZEVA_2D_SWITCH_ON"), Korv::eOk);
    EXPECT_EQ(visibility(onA), 0);
    EXPECT_EQ(visibility(onZero), 1);
    EXPECT_EQ(visibility(onB), 1);
    kvcore::InputQueue::instance().escape();
    ASSERT_EQ(run(L"ZEVA_2D_SWITCH_ON"), Korv::eOk);
    for (const KvDbObjectId& id : {onZero, onA, onB}) EXPECT_EQ(visibility(id), 0);
    ASSERT_EQ(run(L"ZEVA_2D_SWITCH_ON"), Korv::eOk); // nothing hidden: no prompt
    select({onB});
    ASSERT_EQ(run(L"ZEVA_2D_SWITCH_OFF"), Korv::eOk);
    ASSERT_EQ(run(L"ZEVA_2D_SWITCH_ALL_ON"), Korv::eOk);
    EXPECT_EQ(visibility(onB), 0);
}

TEST_F(LayerCommandsTest, ObjectsMoveToThePickedObjectsLayerAndLayerZeroBecomesCurrent) {
    select({onZero, onA});
    kvcore::InputQueue::instance().pick(onB, KvGePoint3d(5, 2, 0));
    ASSERT_EQ(run(L"ZEVA_2D_CHANGE_LAYERS"), Korv::eOk);
    for (const KvDbObjectId& id : {onZero, onA}) {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(e->layerId(), b);
        e->close();
    }
    kvcore::InputQueue::instance().pick(onB, KvGePoint3d(5, 2, 0));
    ASSERT_EQ(run(L"ZEVA_2D_SET_LAYER_CURRENT"), Korv::eOk);
    EXPECT_EQ(db->clayer(), b);
    change(a, [](KvDbLayerTableRecord* l) { l->setIsOff(true); });
    ASSERT_EQ(run(L"ZEVA_2D_FREEZ_OFF_LAYERS"), Korv::eOk);
    EXPECT_TRUE(flagsOf(a).frozen && flagsOf(a).off);
    ASSERT_EQ(run(L"ZEVA_2D_SET_LAYER_ZERO"), Korv::eOk);
    EXPECT_EQ(db->clayer(), zero);
    kvcore::InputQueue::instance().pick(onA, KvGePoint3d(5, 1, 0));
    ASSERT_EQ(run(L"ZEVA_2DLOCK_LAYER"), Korv::eOk);
    EXPECT_TRUE(flagsOf(b).locked) << "onA is on B now";
}

} // namespace layer_commands_tests

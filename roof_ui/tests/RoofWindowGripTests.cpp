// The roof-window grips through the host's grip edits: where the seven grips sit, what
// drags, typed dimensions and clicks do to the window, and the registration of the
// grip classes and the factory.
#include <cmath>

#include "RoofUiTestSupport.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofUi/ZevaUiRwGrips.h"
#include "kvcore/KvEditorReactor.h"
#include "kvdb/KvDbEntities.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelGrip.h"
#include "testkit/ModelSpace.h"

namespace {

using roofuitest::moduleText;

const KvGePoint3d kRwGripAt(1000, 2000, 0);

class RoofWindowGripTest : public roofuitest::RoofUiHostTest {
protected:
    // A free roof window of 900 × 1200 at kRwGripAt with world axes; frame width `frame`
    // through its style (none for 0).
    KvDbObjectId addWindow(double frame, short justify = 0, bool fromParapet = true) {
        auto* window = new ZevaDbRoofWindow;
        EXPECT_EQ(window->setWidth(900), Korv::eOk);
        EXPECT_EQ(window->setHeight(1200), Korv::eOk);
        window->setJustify(justify);
        window->setFromParapet(fromParapet);
        EXPECT_EQ(window->setLocation(kRwGripAt), Korv::eOk);
        if (frame > 0) {
            KvDbObjectId style;
            const std::wstring name = L"RW grips " + std::to_wstring(++mStyles);
            EXPECT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), name.c_str(), style), Korv::eOk);
            QelDbWindowStyle* s = nullptr;
            EXPECT_EQ(kvdbOpenObject(s, style, KvDb::kForWrite), Korv::eOk);
            EXPECT_EQ(s->setFrameWidth(frame), Korv::eOk);
            s->close();
            EXPECT_EQ(window->setStyleId(style), Korv::eOk);
        }
        return testkit::addEntity(db, window);
    }
    int mStyles = 0;
    static std::vector<std::shared_ptr<QelGrip>> grips(const KvDbObjectId& id) {
        std::vector<std::shared_ptr<QelGrip>> list;
        EXPECT_EQ(qelgrips::listGrips(id, list), Korv::eOk);
        return list;
    }
    struct State {
        double width, height;
        KvGePoint3d location;
        bool flipX, flipY;
    };
    static State state(const KvDbObjectId& id) {
        ZevaDbRoofWindow* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
        const State s{w->width(), w->height(), w->location(), w->flipX(), w->flipY()};
        w->close();
        return s;
    }
};

void expectPoint(const KvGePoint3d& actual, const KvGePoint3d& expected, const char* what) {
    EXPECT_LT(actual.distanceTo(expected), 1e-9) << what << ": " << actual.x << "," << actual.y << "," << actual.z;
}

TEST_F(RoofWindowGripTest, SevenGripsWithTheirPointsLimitsDimensionsAndLooks) {
    const KvDbObjectId id = addWindow(50);
    const std::vector<std::shared_ptr<QelGrip>> list = grips(id);
    ASSERT_EQ(list.size(), 7u);
    const KvGePoint3d o = kRwGripAt;
    const KvGePoint3d p = o + KvGeVector3d(450, 0, 0);
    const KvGeVector3d x(1, 0, 0), z(0, 0, 1);
    struct Row {
        KvRxClass* cls;
        KvGePoint3d base, shown;
        int limits, dims, kind;
        bool plane;
        unsigned tip;
        int look[4];
    } rows[] = {
        {ZevaUiRwGripLocation::desc(), p, p, 0, 0, 8, false, 6001, {5, 0, 1, 80}},
        {ZevaUiRwGripStrechWidth::desc(), o + x * 900, o, 1, 1, 12, false, 6003, {4, 3, 2, 80}},
        {ZevaUiRwGripStrechWidth::desc(), o, o + x * 900, 1, 1, 12, false, 6003, {4, 3, 2, 80}},
        {ZevaUiRwGripStrechHeight::desc(), p + z * 1200, p, 1, 1, 12, true, 6004, {4, 3, 4, 80}},
        {ZevaUiRwGripStrechHeight::desc(), p, p + z * 1200, 1, 1, 12, true, 6004, {4, 3, 4, 80}},
        {ZevaUiRwGripTrigger::desc(), p, p, 0, 0, 1, false, 6002, {0, 2, 3, 96}},
        {ZevaUiRwGripTrigger::desc(), o, o, 0, 0, 1, false, 6002, {0, 2, 3, 96}},
    };
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        QelGrip& g = *list[i];
        const Row& r = rows[i];
        EXPECT_EQ(g.isA(), r.cls);
        expectPoint(g.basePoint(), r.base, "base");
        expectPoint(g.gripPoint(), r.shown, "shown");
        EXPECT_EQ(static_cast<int>(g.limits().size()), r.limits);
        EXPECT_EQ(static_cast<int>(g.dimensions().size()), r.dims);
        EXPECT_EQ(g.workingPlane() != nullptr, r.plane);
        ASSERT_EQ(g.dragModes().size(), 1u);
        EXPECT_EQ(g.dragModes()[0]->kind(), r.kind);
        EXPECT_EQ(std::wstring(g.gripTip()), moduleText(L"ZevaRoofUi", r.tip));
        EXPECT_FALSE(std::wstring(g.gripTip()).empty());
        const QelGripData* look = g.gripData();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look, g.gripData()) << "one record per class";
        EXPECT_EQ((std::vector<int>{look->shape, look->colour, look->symbol, look->size}),
                  std::vector<int>(r.look, r.look + 4));
    }
    // The moving edge keeps four frame widths (200) from the other one.
    expectPoint(list[1]->limits()[0]->point(), o + x * 700, "width side 1 limit");
    expectPoint(list[2]->limits()[0]->point(), o + x * 200, "width side 0 limit");
    expectPoint(list[3]->limits()[0]->point(), p + z * 1000, "lower limit");
    expectPoint(list[4]->limits()[0]->point(), p + z * 200, "upper limit");
    EXPECT_DOUBLE_EQ(list[1]->dimensions()[0]->referenceValue(), 900.0);
    EXPECT_DOUBLE_EQ(list[4]->dimensions()[0]->referenceValue(), 1200.0);
    EXPECT_EQ(list[1]->outwardDirection(), -x);
    EXPECT_EQ(list[4]->outwardDirection(), z);
    EXPECT_EQ(list[5]->dragDirection(), -z) << "not flipped";

    // Something that is no roof window gets no usable grips.
    JnUiRwGripFactory factory;
    const KvDbObjectId line = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, line, KvDb::kForRead), Korv::eOk);
    QelGripSet none;
    EXPECT_EQ(factory.createGrips(e, 0, none), Korv::eOk);
    e->close();
    EXPECT_TRUE(none.grips.empty());
}

TEST_F(RoofWindowGripTest, DragsAndTypedSizesKeepTheOppositeEdgeAndRefuseTooSmallSizes) {
    enum Op { kDrag, kValue, kDelta };
    struct Case {
        const char* name;
        double frame;
        short justify;
        bool fromParapet;
        int grip;
        Op op;
        double amount;
        int status;
        double width, height;
        KvGeVector3d moved;
    } cases[] = {
        {"value on the far width grip, centred", 50, 1, true, 2, kValue, 1200, 0, 1200, 1200, {150, 0, 0}},
        {"a negative value is a size", 50, 1, true, 2, kValue, -1200, 0, 1200, 1200, {150, 0, 0}},
        {"delta on the origin-side grip, left", 50, 0, true, 1, kDelta, 100, 0, 800, 1200, {100, 0, 0}},
        {"delta leaving less than four frames", 50, 0, true, 1, kDelta, 750, 151, 900, 1200, {0, 0, 0}},
        {"drag to exactly four frames", 50, 0, true, 2, kDrag, 200, 0, 200, 1200, {0, 0, 0}},
        {"drag closer than four frames", 50, 0, true, 2, kDrag, 199.9, 151, 900, 1200, {0, 0, 0}},
        {"origin-side grip outward, left", 50, 0, true, 1, kDrag, 1000, 0, 1000, 1200, {-100, 0, 0}},
        {"far grip outward, right", 50, 2, true, 2, kDrag, 1000, 0, 1000, 1200, {100, 0, 0}},
        {"centred, origin side", 50, 1, true, 1, kDrag, 1000, 0, 1000, 1200, {-50, 0, 0}},
        {"lower grip, placed from the head", 50, 0, false, 3, kDrag, 1300, 0, 900, 1300, {0, 0, 0}},
        {"upper grip, placed from the head", 50, 0, false, 4, kDrag, 1300, 0, 900, 1300, {0, 0, 100}},
        {"lower grip, placed from the parapet", 50, 0, true, 3, kDrag, 1300, 0, 900, 1300, {0, 0, -100}},
        {"height delta", 50, 0, false, 4, kDelta, 200, 0, 900, 1000, {0, 0, -200}},
        {"no frame: down to nothing", 0, 0, true, 2, kDrag, 0, 0, 0, 1200, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KvDbObjectId id = addWindow(c.frame, c.justify, c.fromParapet);
        Korv::ErrorStatus result = Korv::eNotImplemented;
        if (c.op == kDrag) {
            // The vector runs from the grip's base point, so its length is the new size.
            const KvGeVector3d along = c.grip <= 2 ? KvGeVector3d(1, 0, 0) : KvGeVector3d(0, 0, 1);
            ASSERT_EQ(qelgrips::dragGrip(id, c.grip, along * c.amount, result), Korv::eOk);
        } else {
            ASSERT_EQ(qelgrips::typeGripDimension(id, c.grip, c.amount, c.op == kDelta, result), Korv::eOk);
        }
        EXPECT_EQ(static_cast<int>(result), c.status);
        const State s = state(id);
        EXPECT_NEAR(s.width, c.width, 1e-9);
        EXPECT_NEAR(s.height, c.height, 1e-9);
        expectPoint(s.location, kRwGripAt + c.moved, "location");
    }

    // The location grip moves the window.
    const KvDbObjectId id = addWindow(50);
    Korv::ErrorStatus result = Korv::eNotImplemented;
    ASSERT_EQ(qelgrips::dragGrip(id, 0, KvGeVector3d(10, 20, 30), result), Korv::eOk);
    EXPECT_EQ(result, Korv::eOk);
    expectPoint(state(id).location, kRwGripAt + KvGeVector3d(10, 20, 30), "moved");
}

TEST_F(RoofWindowGripTest, AHandlerOfAnotherGripOrWithoutWindowChangesNothing) {
    const KvDbObjectId id = addWindow(50);
    const std::vector<std::shared_ptr<QelGrip>> list = grips(id);
    ASSERT_EQ(list.size(), 7u);
    JnUiRwGripDimSetValueVertex widthOnHeightGrip(list[3].get());
    JnUiRwGripHeightDimSetValueDeltaVertex heightOnWidthGrip(list[1].get());
    ZevaDbRoofWindow* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(widthOnHeightGrip.setValue(w, 1500), Korv::eNotInDatabase);
    EXPECT_EQ(heightOnWidthGrip.setValue(w, 100), Korv::eNotInDatabase);
    EXPECT_EQ(widthOnHeightGrip.setValue(nullptr, 1500), Korv::eNotInDatabase);
    EXPECT_EQ(list[1]->applyDrag(nullptr, KvGeVector3d(1, 0, 0)), Korv::eNotInDatabase);
    w->close();
    const State s = state(id);
    EXPECT_EQ(s.width, 900.0) << "the size stays when the owner is wrong";
    EXPECT_EQ(s.height, 1200.0);
}

TEST_F(RoofWindowGripTest, FlipGripsToggleTheirFlagAndAWindowThatDoesNotOpenGivesThree) {
    const KvDbObjectId id = addWindow(50);
    for (int side : {5, 6}) {
        SCOPED_TRACE(side);
        const State before = state(id);
        int answer = 0;
        ASSERT_EQ(qelgrips::clickGrip(id, side, answer), Korv::eOk);
        EXPECT_EQ(answer, 4);
        const State once = state(id);
        EXPECT_EQ(once.flipX, side == 5 ? !before.flipX : before.flipX);
        EXPECT_EQ(once.flipY, side == 6 ? !before.flipY : before.flipY);
        ASSERT_EQ(qelgrips::clickGrip(id, side, answer), Korv::eOk);
        EXPECT_EQ(answer, 4);
        EXPECT_EQ(state(id).flipX, before.flipX);
        EXPECT_EQ(state(id).flipY, before.flipY);
    }
    // A flipped window turns the flip grips round.
    int answer = 0;
    ASSERT_EQ(qelgrips::clickGrip(id, 5, answer), Korv::eOk);
    ASSERT_EQ(qelgrips::clickGrip(id, 6, answer), Korv::eOk);
    const std::vector<std::shared_ptr<QelGrip>> flipped = grips(id);
    EXPECT_EQ(flipped[5]->dragDirection(), KvGeVector3d(0, 0, 1));
    EXPECT_EQ(flipped[5]->outwardDirection(), KvGeVector3d(0, 0, -1));
    expectPoint(flipped[6]->basePoint(), kRwGripAt + KvGeVector3d(900, 0, 0), "flip-Y grip");

    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(e->erase(true), Korv::eOk);
    e->close();
    EXPECT_EQ(flipped[5]->trigger(0), 3) << "an erased window does not open";
}

TEST_F(RoofWindowGripTest, FactoryGoesAtUnloadAndATakenClassNameAborts) {
    QelGripFactoryRegistry* registry = QelGripFactoryRegistry::get(false);
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->factoryCount(L"ZevaRoofUi"), 1);
    EXPECT_NE(registry->findFactory(ZevaDbRoofWindow::desc()), nullptr);
    std::vector<KvRxClass*> classes;
    registry->findFactory(ZevaDbRoofWindow::desc())->gripClasses(classes);
    EXPECT_EQ(classes, (std::vector<KvRxClass*>{ZevaUiRwGripLocation::desc(), ZevaUiRwGripTrigger::desc(),
                                                ZevaUiRwGripStrechWidth::desc(), ZevaUiRwGripStrechHeight::desc()}));
    EXPECT_STREQ(ZevaUiRwGripTrigger::desc()->parentName(), L"QelGrip");
    KvRxObject* made = ZevaUiRwGripStrechHeight::desc()->create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<ZevaUiRwGripStrechHeight*>(made)->side(), 0);
    EXPECT_FALSE(static_cast<QelGrip*>(made)->isGripUsable()) << "no placement data";
    delete made;

    ZevaUiRwGripLocation::rxInit(); // the same descriptor again: accepted
    ZevaUiRwGripLocation::rxUninit();
    KvRxClass* foreign = newKvRxClass(L"ZevaUiRwGripLocation", L"QelGrip", 0, 0, 0, nullptr, nullptr, nullptr);
    try {
        ZevaUiRwGripLocation::rxInit();
        ADD_FAILURE() << "no abort";
    } catch (const kv::HostAbort& abort) {
        EXPECT_EQ(abort.message, L"Class mismatch");
    }
    deleteKvRxClass(foreign);
    ZevaUiRwGripLocation::rxInit();

    ASSERT_TRUE(unloadModule(L"ZevaRoofUi"));
    EXPECT_EQ(registry->factoryCount(L"ZevaRoofUi"), 0);
    EXPECT_EQ(kvrxFindKvRxClass(L"ZevaUiRwGripStrechWidth"), nullptr);
    ASSERT_TRUE(loadModule(L"ZevaRoofUi"));
    EXPECT_EQ(registry->factoryCount(L"ZevaRoofUi"), 1);
}

} // namespace

// Services of other modules come and go with their modules: every look-up must
// answer from the service attached at that moment, never from one an earlier call
// found (that one may be gone with its module).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "kvdb/kvdb.h"
#include "kvdb/resbuf.h"
#include "kvwin/registry.h"
#include "qelarch/QelDbMassElem.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/TempDir.h"

namespace {

// The answers of `ask` with no service, with `first` attached, after `first` is
// detached, with `second` attached and after that. Both services stay alive, so a
// look-up that kept the first one answers from it instead of crashing.
template <class Service, class Ask>
auto answersOverTwoLifetimes(const wchar_t* settingsClass, Service* first, Service* second, Ask ask) {
    std::vector<decltype(ask())> out;
    out.push_back(ask());
    {
        testkit::AttachedService<Service> attached(settingsClass, first);
        out.push_back(ask());
    }
    out.push_back(ask());
    {
        testkit::AttachedService<Service> attached(settingsClass, second);
        out.push_back(ask());
    }
    out.push_back(ask());
    return out;
}

// Knows every object, so every display set counts as the framework's own.
class KnowingRefurbish : public testkit::RefurbishDouble {
public:
    int findObjectIndex(const KvDbObject*, int) override { return 0; }
};

} // namespace

struct ServiceLifetimeTest : ::testing::Test {
    testkit::TempDir tmp{"zevaservices"};
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    KvDbObjectId element;

    void SetUp() override {
        kvwin::registrySetFolder(tmp.native("registry"));
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
        // A mass element carrying the one-item props record of a volume room.
        auto* m = new QelDbMassElem();
        ASSERT_EQ(m->setBox(1, 1, 1), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(ms->appendKvDbEntity(element, m), Korv::eOk);
        m->close();
        ms->close();
        resbuf* item = kvutNewRb(70);
        item->resval.rint = 7;
        ASSERT_EQ(QzVoDRecordManager::instance().setXRecordAt(element, 0, item, L"ZINTARELX2000_PROPS"), Korv::eOk);
        kvutRelRb(item);
    }
    void TearDown() override { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

TEST_F(ServiceLifetimeTest, EachCallAnswersFromTheServiceAttachedAtThatMoment) {
    using Answers = std::vector<bool>;
    KvDbObjectPointer<QelDbMassElem> e(element, KvDb::kForRead);
    ASSERT_EQ(e.openStatus(), Korv::eOk);

    { // refurbishment: the object kinds and the display sets
        testkit::RefurbishDouble first, second;
        first.breakThroughs = {element};
        EXPECT_EQ(
            answersOverTwoLifetimes<ZevaIfRefurbish>(L"ZevaDbVarsRenovation", &first, &second,
                                                     [&] { return QzDbDefinesManager::isBreakThrough(e.object()); }),
            (Answers{false, true, false, false, false}));
        KnowingRefurbish knowing;
        testkit::RefurbishDouble unknowing;
        const KvDbObjectId plan = QzDbDispPropsManager::instance().getDispRepSetId(L"Plan");
        ASSERT_FALSE(plan.isNull());
        EXPECT_EQ(answersOverTwoLifetimes<ZevaIfRefurbish>(
                      L"ZevaDbVarsRenovation", static_cast<ZevaIfRefurbish*>(&knowing), &unknowing,
                      [&] { return QzDbDispPropsManager::instance().isOwnDispRepSet(plan); }),
                  (Answers{false, true, false, false, false}));
    }
    { // areas: a volume room is one only while the areas module is there
        testkit::AreasDouble first, second;
        EXPECT_EQ(
            answersOverTwoLifetimes<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities", &first, &second,
                                                 [&] { return QzDbDefinesManager::isVolumeRoom(e.object(), true); }),
            (Answers{false, true, false, true, false}));
    }
    { // roof
        testkit::RoofDouble first, second;
        EXPECT_EQ(answersOverTwoLifetimes<ZevaIfDormex>(L"ZevaDbVarsRoof", &first, &second,
                                                        [] { return QzDbUtils::queryIfDormex(); }),
                  (std::vector<ZevaIfDormex*>{nullptr, &first, nullptr, &second, nullptr}));
    }
    { // priorities: whether the layer standard's key style becomes the drawing's
        QzRegistry_ reg(L"General", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(reg.setBool(L"Layer SetQZStyleCurrent", true));
        testkit::PrioritiesDouble old, recent;
        old.version = 27;
        recent.version = 30;
        QzVarsVersionData build;
        build.buildNumber = L"200";
        recent.history.Add(build);
        EXPECT_EQ(answersOverTwoLifetimes<ZevaIfPriorities>(
                      L"ZevaDbVarsPriorities", &old, &recent,
                      [] { return QzDbLayerManager_::instance().useSystemLayerKeyStyle(); }),
                  (Answers{false, true, false, false, false}));
    }
}

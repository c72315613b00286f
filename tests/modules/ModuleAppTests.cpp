// Every database module, unloaded, takes its classes out of the display-properties tree: the
// tree outlives the module and must not name a class that is deleted.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbTree.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelApp.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qeldisplay/QelDispRepRegistration.h"
#include "testkit/HostFixture.h"

// A representation the test gives a module's class, so that the tree reads a class node for it.
class ProbeRep : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(ProbeRep);
};
KV_DEFINE_MEMBERS_CREATABLE(ProbeRep, QelDbDispRep, 0, 0, 0, nullptr, nullptr)

namespace {

struct ModuleAppTest : testkit::HostFixture {
    std::unique_ptr<KvDbDatabase> db;
    void SetUp() override {
        HostFixture::SetUp();
        // The drawing holds the probe's representation before any module comes, and no module
        // sees the drawing (it is the working drawing only while the tree reads it): so it
        // holds no object of a class that goes with its module.
        db.reset(new KvDbDatabase());
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
        ProbeRep::rxInit();
        kvrxBuildClassHierarchy();
        qeldisplay::registerDispRepClass(ProbeRep::desc(), QelDbWall::desc(), qeldisplay::kModelView);
        ASSERT_EQ(QelDispRepManager::addRegisteredDispReps(db.get()), Korv::eOk);
        qeldisplay::unregisterDispRepClass(ProbeRep::desc());
    }
    void TearDown() override {
        QzDbDispPropsManager::instance().createDisplayPropsTree();
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        ProbeRep::rxUninit();
        HostFixture::TearDown();
    }
};

std::vector<const KvRxClass*> classNodes() {
    std::vector<const KvRxClass*> out;
    for (QzDbObjForData* d : QzDbDispPropsManager::instance().getObjForData(false)) out.push_back(d->object());
    return out;
}

// The application class is one the framework's class list enters for each module (the host
// removes it), so a module that skips the tree on its way out leaves that class's node behind.
// Modules that others require come after them, so each unloads alone.
TEST_F(ModuleAppTest, EveryDatabaseModuleTakesItsClassesOutOfTheDisplayTreeWhenItUnloads) {
    const wchar_t* const modules[] = {L"ZevaGaebExportDb", L"ZevaQuantitiesDb", L"ZevaRoofDb",
                                      L"ZevaShadowDb",     L"ZevaWindowDb",     L"ZevaUtilDb",
                                      L"ZevaPlanesDb",     L"ZevaPrioritiesDb", L"ZevaBaseDb"};
    QzDbDispPropsManager& tree = QzDbDispPropsManager::instance();
    for (const wchar_t* name : modules) {
        SCOPED_TRACE(kv::toUtf8(name));
        ASSERT_TRUE(loadModule(name));
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        tree.createDisplayPropsTree();
        QelAppMox* app = QelAppMox::findApp(name);
        ASSERT_NE(app, nullptr);
        KvRxClass* appClass = app->isA();
        ASSERT_NE(appClass, nullptr);
        qeldisplay::registerDispRepClass(ProbeRep::desc(), appClass, qeldisplay::kModelView);
        QzDbTree* node = nullptr;
        ASSERT_EQ(tree.readClassFromDwg(appClass, node, false), Korv::eOk);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(tree.getCurrentContent(appClass, true), nullptr);
        ASSERT_EQ(classNodes(), std::vector<const KvRxClass*>{appClass});
        qeldisplay::unregisterDispRepClass(ProbeRep::desc());
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        ASSERT_TRUE(unloadModule(name));
        EXPECT_TRUE(classNodes().empty());
        EXPECT_TRUE(tree.getObjForData(true).IsEmpty()) << "nor its working copy";
    }
}

} // namespace

// The property-palette entry, the object lists of the tender dialog manager (picking,
// highlighting, isolating) and the reactor.
#include "TenderUiTestSupport.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiOPMExternalMaterials.h"
#include "ZevaGaebExportUi/QzUiGaebExportReactor.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdSubentHighlight.h"
#include "kvcore/KvEdXref.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvOpm.h"
#include "kvdb/KvDbEntities.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDynamicPropertyRegistry.h"
#include "qelbase/QelUiSelection.h"
#include "testkit/ModelSpace.h"

namespace {

class TenderObjectsTest : public gaebuitest::TenderHostTest {
protected:
    void SetUp() override {
        TenderHostTest::SetUp();
        JnUiGaebDialogManager::instance()->setMode(-1);
        JnUiOPMExternalMaterials::paletteSelection.setLogicalLength(0);
    }
    void TearDown() override {
        kvopm::hostPalette().select({});
        JnUiGaebDialogManager::instance()->setMode(-1);
        TenderHostTest::TearDown();
    }
    KvDbObjectId wall(double y) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, y, 0), KvGePoint3d(5, y, 0), 0.3, 2.5), Korv::eOk);
        return testkit::addEntity(db, w);
    }
    KvDbObjectId circle() {
        return testkit::addEntity(db, new KvDbCircle(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1), 1.0));
    }
    static std::wstring entryName() { return gaebuitest::moduleText(L"ZevaGaebExportUi", 10005); }
    static bool inList(int list, const KvRxClass* c) {
        std::list<KvRxClass*> classes;
        QzDbDefinesManager::instance().getClassList(list, classes, true);
        for (KvRxClass* k : classes)
            if (c != nullptr && c->isDerivedFrom(k)) return true;
        return false;
    }
};

TEST_F(TenderObjectsTest, ThePaletteEntryIsOnEightClassesAndGoesWithThePlugIn) {
    QelDynamicPropertyRegistry* registry = QelDynamicPropertyRegistry::get(false);
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(JnUiOPMExternalMaterials::entry(), nullptr);
    const std::vector<std::wstring> classes = JnUiOPMExternalMaterials::entryClassNames();
    ASSERT_EQ(classes.size(), 8u);
    EXPECT_EQ(classes[1], L"KvDbBlockReference");
    EXPECT_EQ(classes[7], L"KvDbEllipse");
    for (const std::wstring& c : classes) EXPECT_EQ(registry->flagsOf(c.c_str(), 71), 7) << c;
    BSTR progId = nullptr;
    VARIANT none;
    VariantInit(&none);
    ASSERT_EQ(JnUiOPMExternalMaterials::entry()->GetCustomPropertyCtrl(none, 0, &progId), S_OK);
    EXPECT_STREQ(progId, L"QelX.QelPeCtrlDlgLaunch.8.2");
    SysFreeString(progId);
    EXPECT_EQ(JnUiOPMExternalMaterials::entry()->GetCustomPropertyCtrl(none, 0, nullptr), E_POINTER);

    ASSERT_TRUE(unloadModule(L"ZevaGaebExportUi"));
    for (const std::wstring& c : classes) EXPECT_EQ(registry->flagsOf(c.c_str(), 71), -1) << c;
    EXPECT_EQ(JnUiOPMExternalMaterials::entry(), nullptr);
}

TEST_F(TenderObjectsTest, TheEntryIsEnabledForObjectsOfTheSystemsKinds) {
    const KvDbObjectId w1 = wall(0), w2 = wall(5), c = circle();
    kvopm::Palette& palette = kvopm::hostPalette();
    palette.select({w1, w2});
    EXPECT_TRUE(palette.isEnabled(entryName()));
    ASSERT_EQ(JnUiOPMExternalMaterials::paletteSelection.length(), 2);
    EXPECT_EQ(JnUiOPMExternalMaterials::paletteSelection[1], w2);
    EXPECT_EQ(palette.value(entryName()).text(), gaebuitest::moduleText(L"ZevaGaebExportUi", 10007));

    palette.select({c});
    EXPECT_EQ(palette.isEnabled(entryName()), inList(0, KvDbCircle::desc()) || inList(1, KvDbCircle::desc()));

    palette.select({w1});
    ui().expectDialog({L"ZevaGaebExportUi", 1027}, [](kvui::DialogDriver& d) { d.cancel(); });
    EXPECT_EQ(palette.openDialog(entryName()), kvopm::PaletteStatus::kOk);
}

TEST_F(TenderObjectsTest, ObjectListsByMode) {
    const KvDbObjectId w1 = wall(0), w2 = wall(5);
    JnUiGaebDialogManager* dialogs = JnUiGaebDialogManager::instance();
    KvDbObjectIdArray ids;
    ids.append(w1);
    dialogs->collectBuildingPartIds(ids);
    EXPECT_EQ(ids.length(), 0) << "no tender dialog open";

    QzArray<QzQntEntityData> parts;
    for (const KvDbObjectId& id : {w1, w1, w2}) {
        QzQntEntityData e;
        QzDbObjectId objectId;
        objectId.getId() = id;
        e.setEntityId(objectId);
        parts.Add(e);
    }
    dialogs->setMode(2);
    dialogs->setData(&parts);
    dialogs->collectBuildingPartIds(ids);
    ASSERT_GE(ids.length(), 3);
    EXPECT_EQ(ids[0], w1);
    EXPECT_EQ(ids[1], w1) << "the same object twice lies side by side";
    EXPECT_EQ(ids[2], w2);
    dialogs->setData(nullptr);

    dialogs->setMode(0);
    dialogs->collectBuildingPartIds(ids);
    int walls = 0;
    for (int i = 0; i < ids.length(); ++i) walls += ids[i] == w1 || ids[i] == w2 ? 1 : 0;
    EXPECT_EQ(walls, 2);
    KvDbObjectIdArray rooms;
    dialogs->collectRoomIds(rooms);
    EXPECT_EQ(rooms.length(), 0);
}

TEST_F(TenderObjectsTest, HighlightingShowingAndPicking) {
    const KvDbObjectId w1 = wall(0), w2 = wall(5);
    JnUiGaebDialogManager* dialogs = JnUiGaebDialogManager::instance();
    KvDbObjectIdArray ids;
    ids.append(w1);
    ids.append(w2);
    kvcore::displayRecord().highlighted.clear();
    dialogs->highlightObjects(ids, true);
    EXPECT_EQ(kvcore::displayRecord().highlighted.size(), 2u);
    dialogs->highlightObjects(ids, false);
    EXPECT_TRUE(kvcore::displayRecord().highlighted.empty());

    type(L""); // Enter ends the show
    dialogs->showObjects(ids);
    EXPECT_TRUE(kvcore::displayRecord().highlighted.empty());

    KvDbObjectIdArray picked;
    picked.append(w1);
    kvcore::InputQueue::instance().escape();
    dialogs->selectObjects(picked);
    ASSERT_EQ(picked.length(), 1) << "cancelled: the list stays";
    kvcore::InputQueue::instance().select({});
    kvcore::InputQueue::instance().select({w2});
    dialogs->selectObjects(picked);
    EXPECT_EQ(count(gaebuitest::moduleText(L"ZevaGaebExportUi", 4053)), 1) << "nothing selected: asked again";
    ASSERT_EQ(picked.length(), 1);
    EXPECT_EQ(picked[0], w2);
}

TEST_F(TenderObjectsTest, AnObjectInAnAttachedReferenceIsLitThroughItsFullPath) {
    {
        KvDbDatabase b(true, true);
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.5), Korv::eOk);
        (void)testkit::addEntity(&b, w);
        ASSERT_EQ(b.saveAs(L"C:\\b.dwg"), Korv::eOk);
    }
    KvDbObjectId blockB, refB;
    const KvGePoint3d at(0, 0, 0);
    ASSERT_EQ(kvedXrefAttach(L"C:\\b.dwg", L"B", &blockB, &refB, &at), Korv::eOk);
    ZevaDbApp::updateXRefsData();
    KvDbBlockTableRecord* b = nullptr;
    ASSERT_EQ(kvdbOpenObject(b, blockB, KvDb::kForRead), Korv::eOk);
    const KvDbObjectIdArray inB = b->entityIds();
    b->close();
    ASSERT_EQ(inB.length(), 1);
    KvDbObjectIdArray ids;
    ids.append(inB[0]);
    JnUiGaebDialogManager::instance()->highlightObjects(ids, true);
    ASSERT_EQ(kvcore::highlightedPaths().size(), 1u);
    const std::vector<KvDbObjectId>& path = kvcore::highlightedPaths()[0].objectIds;
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0], refB) << "the carrying reference, then the object";
    EXPECT_EQ(path[1], inB[0]);
    JnUiGaebDialogManager::instance()->highlightObjects(ids, false);
    EXPECT_TRUE(kvcore::highlightedPaths().empty());
}

TEST_F(TenderObjectsTest, IsolatingShowsOnlyTheListUntilEnter) {
    const KvDbObjectId w1 = wall(0);
    JnUiGaebDialogManager* dialogs = JnUiGaebDialogManager::instance();
    KvDbObjectIdArray ids;
    ids.append(w1);
    std::vector<KvDbObjectId> during;
    kvcore::InputQueue::instance().setFeeder([&during] {
        during = qel::isolatedObjects();
        kvcore::InputQueue::instance().enter();
        return true;
    });
    dialogs->isolateObjects(ids, L"Weiter");
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during[0], w1);
    EXPECT_FALSE(qel::isIsolating());

    const int objectsBefore = [this] {
        int n = 0;
        KvDbBlockTableRecord* ms = nullptr;
        if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return -1;
        KvDbBlockTableRecordIterator* it = nullptr;
        if (ms->newIterator(it) == Korv::eOk) {
            for (; !it->done(); it->step()) ++n;
            delete it;
        }
        ms->close();
        return n;
    }();
    dialogs->isolateObjects(KvDbObjectIdArray(), L"Weiter");
    ASSERT_EQ(during.size(), 1u) << "an empty list isolates a temporary object of its own";
    EXPECT_NE(during[0], w1);
    EXPECT_TRUE(during[0].isErased()) << "and erases it again";
    EXPECT_GE(objectsBefore, 1);
    kvcore::InputQueue::instance().setFeeder(nullptr);
}

TEST_F(TenderObjectsTest, TheReactorForwardsItsNotifications) {
    ZevaUiAppGaebExport* app = ZevaUiAppGaebExport::getApp();
    ASSERT_NE(app, nullptr);
    QzUiGaebExportReactor* reactor = app->reactor();
    ASSERT_NE(reactor, nullptr);
    JnDbPropertySetManager& sets = JnDbPropertySetManager::instance();
    (void)sets.initMaterialDefinitionCache(true);
    reactor->documentBecameCurrent(nullptr);
    EXPECT_EQ(sets.cachedDefinitions(), 0);
    reactor->commandCancelled(L"LINE"); // the queue is empty: nothing to do, nothing breaks
    reactor->modelessOperationEnded(L"x");
    reactor->beginQuit();
}

} // namespace

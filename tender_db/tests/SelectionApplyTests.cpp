// Writing a selection tree's materials to walls, the plies of assigned materials following
// their wall style (the reactor in the same command, the queue for a changed style), and
// the equivalents of assigned materials.
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionData.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "ZevaGaebExportDb/ZevaDbGaeReactor.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDrawingState.h"
#include "testkit/ModelSpace.h"
#include "GaebTestUtil.h"

namespace {

using St = JnDbExtCatalogDataStatus;

struct SelectionApplyTest : gaebtest::GaebTest {
    KvDbObjectId style;
    void SetUp() override {
        GaebTest::SetUp();
        fresh();
        ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Aussen", style), Korv::eOk);
        QelDbWallStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, style, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(s->setWallComponents({{L"Putz", 0.02, 0.15, 1, L""},
                                        {L"Mauerwerk", 0.24, -0.09, 2, L""},
                                        {L"Daemmung", 0.06, -0.15, 3, L""}}),
                  Korv::eOk);
        s->close();
    }
    void TearDown() override {
        fresh();
        GaebTest::TearDown();
    }
    static void fresh() {
        JnDbExtCatalogsManager::instance().objects().clear();
        JnDbPropertySetManager::instance().cleanMaterialDefinitionCache();
        QzDbObjectIdManager::instance().resetIds();
    }
    KvDbObjectId wall(double y) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, y, 0), KvGePoint3d(5, y, 0), 0.32, 2.5), Korv::eOk);
        const KvDbObjectId id = testkit::addEntity(db.get(), w);
        QelDbWall* open = nullptr;
        QelDbWallStyle* s = nullptr;
        EXPECT_EQ(kvdbOpenObject(open, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(kvdbOpenObject(s, style, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(open->applyStyle(s), Korv::eOk);
        s->close();
        open->close();
        return id;
    }
    static JnDbExtCatalogData position(const wchar_t* code, int catalog = 0) {
        JnDbExtCatalogData m;
        m.setCatalogType(catalog);
        m.setName(code);
        m.setCode(code);
        m.setInternalCode(code);
        m.setQuantityUnit(L"m2");
        m.setFormula(L"AREA");
        m.setWPSource(L"Mauerwerk\\Wand (Rohbau)");
        return m;
    }
    /// The tree of the given walls: one kind, one style, an entry per wall.
    static JnDbSelectionData_ treeOf(std::initializer_list<KvDbObjectId> walls) {
        KvDbObjectIdArray ids;
        for (const KvDbObjectId& id : walls) ids.append(id);
        JnDbSelectionData_ branch;
        branch.init(&ids, nullptr);
        return branch;
    }
    static JnDbSelectionDataObject& entryOf(JnDbSelectionData_& branch, const KvDbObjectId& id) {
        JnDbSelectionDataStyle& s = branch.objectTypeArray[0].styleArray[0];
        for (INT_PTR i = 0; i < s.objectArray.GetSize(); ++i)
            if (s.objectArray[i].getId() == id) return s.objectArray[i];
        ADD_FAILURE() << "no entry";
        return s.objectArray[0];
    }
    /// The plies ("n (name)") the wall's stored material of that code lies on.
    static CString storedPlies(const KvDbObjectId& id, const wchar_t* code) {
        JnDbDataCacheObjects cache;
        JnDbDataCacheObject* entry = cache.getObject(id);
        for (const JnDbDataCacheMaterial* m = entry ? entry->materials().first() : nullptr; m != nullptr; m = m->next())
            if (m->mData.getCode() == code) return m->mData.getPlies().getPliesAsString();
        return L"none";
    }
};

TEST_F(SelectionApplyTest, PliesOfAWallFollowTheTree) {
    const KvDbObjectId w = wall(0);
    JnDbSelectionData_ branch = treeOf({w});
    JnDbSelectionDataObject& entry = entryOf(branch, w);
    ASSERT_EQ(entry.componentArray.GetSize(), 4) << "the whole wall and its three plies";
    entry.componentArray[2].setStatus(St::kSelected, true, false);
    entry.componentArray[3].setStatus(St::kSelected, true, false);
    QzArray<JnDbExtCatalogData> source;
    source.Add(position(L"012.001"));
    JnDbMatToEquivalentMatsPairs pairs;
    ASSERT_EQ(branch.assign(source, pairs), Korv::eOk);
    ASSERT_EQ(branch.apply(), Korv::eOk);
    EXPECT_EQ(entry.componentArray[2].materialArray[0].getStatus().modified(), 0) << "written";
    EXPECT_EQ(storedPlies(w, L"012.001"), L"2 (Mauerwerk), 3 (Daemmung)");

    // Taken off ply 2 only: the set is written again with ply 3.
    entry.componentArray[2].materialArray[0].setStatus(St::kRemove, true, false);
    ASSERT_EQ(branch.apply(), Korv::eOk);
    EXPECT_EQ(storedPlies(w, L"012.001"), L"3 (Daemmung)");
    EXPECT_EQ(entry.componentArray[2].materialArray.GetSize(), 0);
    EXPECT_EQ(entry.componentArray[3].materialArray.GetSize(), 1);

    // Taken off every ply: the set is erased and the cache forgets the material.
    entry.componentArray[3].materialArray[0].setStatus(St::kRemove, true, false);
    ASSERT_EQ(branch.apply(), Korv::eOk);
    EXPECT_EQ(storedPlies(w, L"012.001"), L"none");
    EXPECT_EQ(entry.componentArray[3].materialArray.GetSize(), 0);
    EXPECT_EQ(JnDbExtCatalogsManager::instance().objects().getObject(w)->materials().first(), nullptr);
}

TEST_F(SelectionApplyTest, AFailedWriteKeepsTheBitsAndIsPassedUp) {
    const KvDbObjectId a = wall(0), b = wall(3);
    JnDbSelectionData_ branch = treeOf({a, b});
    entryOf(branch, a).componentArray[0].setStatus(St::kSelected, true, false);
    entryOf(branch, b).componentArray[0].setStatus(St::kSelected, true, false);
    QzArray<JnDbExtCatalogData> source;
    source.Add(position(L"900.1", 7)); // a catalogue without name: no definition can be named
    JnDbMatToEquivalentMatsPairs pairs;
    ASSERT_EQ(branch.assign(source, pairs), Korv::eOk);
    // Only the first entry's material cannot be written; the second writes a good one.
    entryOf(branch, b).componentArray[0].materialArray[0].setCatalogType(0);
    EXPECT_EQ(branch.apply(), Korv::eBadInput) << "the first failure, not the last entry's success";
    EXPECT_TRUE(entryOf(branch, a).componentArray[0].materialArray[0].getStatus().isModified(St::kApplied));
    EXPECT_EQ(storedPlies(a, L"900.1"), L"none");
    EXPECT_EQ(entryOf(branch, b).componentArray[0].materialArray[0].getStatus().modified(), 0);
    EXPECT_NE(storedPlies(b, L"900.1"), L"none");
}

TEST_F(SelectionApplyTest, RenamingAStyleComponentUpdatesItsWallsAtOnce) {
    const KvDbObjectId w = wall(0);
    JnDbSelectionData_ branch = treeOf({w});
    entryOf(branch, w).componentArray[2].setStatus(St::kSelected, true, false);
    QzArray<JnDbExtCatalogData> source;
    source.Add(position(L"012.002"));
    JnDbMatToEquivalentMatsPairs pairs;
    ASSERT_EQ(branch.assign(source, pairs), Korv::eOk);
    ASSERT_EQ(branch.apply(), Korv::eOk);
    ZevaDbGaeReactor* reactor = ZevaDbAppGaebExport::mpDatabaseReactor;
    ASSERT_NE(reactor, nullptr);
    reactor->attachTo(db.get());

    const auto rename = [&](const wchar_t* name) {
        QelDbWallStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, style, KvDb::kForWrite), Korv::eOk);
        std::vector<QelWallComponent> comps = s->wallComponents();
        comps[1].name = name;
        ASSERT_EQ(s->setWallComponents(comps), Korv::eOk);
        s->close();
    };
    // Suppressed notifications and a bulk change leave the plies alone.
    ZevaDbApp::pushSuppressNotification(true);
    rename(L"Ziegel");
    ZevaDbApp::popSuppressNotification();
    EXPECT_EQ(storedPlies(w, L"012.002"), L"2 (Mauerwerk)");
    QelDrawingState::of(db.get())->setBulkChange(true);
    rename(L"Beton");
    QelDrawingState::of(db.get())->setBulkChange(false);
    EXPECT_EQ(storedPlies(w, L"012.002"), L"2 (Mauerwerk)");
    EXPECT_EQ(reactor->entryCount(), 0);

    rename(L"Kalksandstein");
    EXPECT_EQ(storedPlies(w, L"012.002"), L"2 (Kalksandstein)");
    EXPECT_EQ(reactor->entryCount(), 0);
    reactor->detachFrom(db.get());
}

TEST_F(SelectionApplyTest, QueueAndEquivalents) {
    JnDbExtMaterialStyleManager& m = JnDbExtMaterialStyleManager::instance();
    const KvDbObjectId a = wall(0);
    ASSERT_EQ(m.addForUpdateEntityMaterialPlies(a, false), Korv::eOk);
    ASSERT_EQ(m.addForUpdateEntityMaterialPlies(a, false), Korv::eOk);
    EXPECT_EQ(m.updateList(false).length(), 1);
    ASSERT_EQ(m.addForUpdateEntityMaterialPlies(a, true), Korv::eOk);
    EXPECT_EQ(m.updateList(false).length(), 0);
    EXPECT_EQ(m.updateEntitiesMaterialPlies(true), Korv::eOk);
    EXPECT_EQ(m.updateList(true).length(), 0);

    // A style entry holding the material: an object entry's material finds it there.
    JnDbSelectionDataObjectType kind;
    kind.setType(41);
    JnDbSelectionDataStyle s;
    JnDbSelectionDataObject styleEntry, objectEntry;
    styleEntry.setType(JnDbSelectionDataObject::kStyleEntry);
    objectEntry.setType(JnDbSelectionDataObject::kObjectEntry);
    JnDbSelectionDataComponent c;
    JnDbExtCatalogData mat = position(L"A");
    mat.setState(JnDbExtCatalogData::kOverriddenType1);
    c.materialArray.Add(mat);
    styleEntry.componentArray.Add(c);
    objectEntry.componentArray.Add(c);
    s.objectArray.Add(styleEntry);
    s.objectArray.Add(objectEntry);
    kind.styleArray.Add(s);
    JnDbMatToEquivalentMatsPairs pairs;
    QzArray<int> path;
    path.Add(1); // the object entry
    path.Add(0); // of the first style
    m.updateExternalMaterials(path, kind, pairs);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs.front().equivalents.GetSize(), 1);
    EXPECT_EQ(pairs.front().equivalents[0], &kind.styleArray[0].objectArray[0].componentArray[0].materialArray[0]);

    // A path that does not fit the tree selects nothing.
    QzArray<int> outside;
    outside.Add(5);
    outside.Add(0);
    m.updateExternalMaterials(outside, kind, pairs);
    EXPECT_EQ(pairs.size(), 1u);
}

} // namespace

// The quantities reactor: references into erased or detached external
// references leave the stored calculations, every one of them however many
// one command erased, and nothing happens while the areas plug-in is loaded.
#include <algorithm>
#include <string>
#include <vector>

#include "QuantitiesUiTestSupport.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdXref.h"
#include "kvdb/KvDbXref.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbWall.h"
#include "testkit/ModelSpace.h"

namespace {

class QuantitiesReactorTest : public qntuitest::QuantitiesHostTest {
protected:
    void SetUp() override {
        QuantitiesHostTest::SetUp();
        for (const wchar_t* name : {L"A", L"B"}) {
            const std::wstring path = std::wstring(L"C:\\part") + name + L".dwg";
            {
                KvDbDatabase part(true, true);
                auto* w = new QelDbWall;
                ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.5), Korv::eOk);
                (void)testkit::addEntity(&part, w);
                ASSERT_EQ(part.saveAs(path.c_str()), Korv::eOk);
            }
            KvDbObjectId block, ref;
            const KvGePoint3d at(name[0] == L'A' ? 0 : 50, 0, 0);
            ASSERT_EQ(kvedXrefAttach(path.c_str(), name, &block, &ref, &at), Korv::eOk);
            refs.push_back(ref);
            blocks.push_back(block);
            KvDbBlockTableRecord* record = nullptr;
            ASSERT_EQ(kvdbOpenObject(record, block, KvDb::kForRead), Korv::eOk);
            const KvDbObjectIdArray inside = record->entityIds();
            record->close();
            ASSERT_EQ(inside.length(), 1);
            walls.push_back(inside[0]);
        }
        ZevaDbApp::updateXRefsData();
        JnDbQntBpCalculationData data;
        data.setName(L"Referenzen");
        data.setRangeId(ZevaDictBuildPartsRange::getStandardStyle(db));
        KvArray<KvDbObjectId> parts;
        QzArray<KvDbHandle> handles;
        QzArray<QzArray<KvDbHandle>> paths;
        for (size_t i = 0; i < walls.size(); ++i) {
            parts.append(walls[i]);
            handles.Add(refs[i].handle());
            paths.Add(QzArray<KvDbHandle>());
        }
        data.setBpIdArray(parts);
        data.setBpXRefHandles(handles);
        data.setBpRefPathArray(paths);
        ASSERT_EQ(manager().saveBpCalculation(data), Korv::eOk);
        ASSERT_EQ(storedParts(), 2);
    }
    void TearDown() override {
        ZevaDbApp::setLoadedUiModules(loadedBefore);
        QuantitiesHostTest::TearDown();
    }
    static JnDbQntCalculationManagerImp& manager() {
        return dynamic_cast<JnDbQntCalculationManagerImp&>(JnDbQntCalculationManager::instance());
    }
    // The parts the stored record still names (read from the record itself:
    // reading it into a data record would drop parts that no longer resolve).
    int storedParts() {
        const KvDbObjectId id = ZevaDictQntBpCalculation(db).getAt(L"Referenzen");
        ZevaDbQntBpCalculation* record = nullptr;
        EXPECT_EQ(kvdbOpenObject(record, id, KvDb::kForRead), Korv::eOk);
        if (record == nullptr) return -1;
        const int parts = static_cast<int>(record->bpXRefHandles().GetSize());
        record->close();
        return parts;
    }
    std::string handleOf(int i) {
        wchar_t text[17] = {0};
        EXPECT_TRUE(refs[static_cast<size_t>(i)].handle().getIntoAsciiBuffer(text));
        return kv::toUtf8(text);
    }

    void setSettingsEntries(const std::vector<KvDbObjectId>& definitions) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        QzArray<ZevaDbVarsAreasQuantities::xrefQntId> list;
        for (const KvDbObjectId& d : definitions) {
            ZevaDbVarsAreasQuantities::xrefQntId entry;
            entry.xrefDefId = d;
            list.Add(entry);
        }
        vars->setXRefQntIds(list);
        vars->close();
    }
    std::vector<KvDbObjectId> settingsEntries() {
        std::vector<KvDbObjectId> out;
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
        EXPECT_NE(vars, nullptr);
        if (vars == nullptr) return out;
        const QzArray<ZevaDbVarsAreasQuantities::xrefQntId>& list = vars->getXRefQntIds();
        for (INT_PTR i = 0; i < list.GetSize(); ++i) out.push_back(list[i].xrefDefId);
        vars->close();
        return out;
    }

    std::vector<KvDbObjectId> refs, walls, blocks;
    QzArray<CString> loadedBefore = ZevaDbApp::loadedUiModules();
};

TEST_F(QuantitiesReactorTest, ErasingTwoReferencesPurgesBoth) {
    run("ERASE\n@select h:" + handleOf(0) + ",h:" + handleOf(1) + "\n\n");
    EXPECT_EQ(storedParts(), 0) << kv::toUtf8(transcript());
}

TEST_F(QuantitiesReactorTest, DetachingPurgesOnlyThatReference) {
    ASSERT_EQ(kvedXrefDetach(L"A"), Korv::eOk);
    EXPECT_EQ(storedParts(), 1);
}

// The settings keep an identifier entry per attached drawing, which the
// drawing's own clean-up after a detach leaves alone (it does drop the
// calculation's parts): that entry tells the reactor's purge apart.
TEST_F(QuantitiesReactorTest, OnlyTheReactorsPurgeRemovesTheDetachedDrawingsSettingsEntry) {
    for (const bool idle : {true, false}) {
        SCOPED_TRACE(idle ? "reactor idle" : "reactor active");
        QzArray<CString> loaded = loadedBefore;
        if (idle) loaded.Add(L"ZevaAreasUi");
        ZevaDbApp::setLoadedUiModules(loaded);
        const std::wstring name = idle ? L"A" : L"B";
        const KvDbObjectId block = blocks[idle ? 0 : 1];
        const KvDbObjectId other = blocks[idle ? 1 : 0];
        setSettingsEntries({block, other});
        ASSERT_EQ(kvedXrefDetach(name.c_str()), Korv::eOk);
        const std::vector<KvDbObjectId> left = settingsEntries();
        EXPECT_EQ(std::count(left.begin(), left.end(), block), idle ? 1 : 0);
        EXPECT_EQ(std::count(left.begin(), left.end(), other), 1);
    }
}

TEST_F(QuantitiesReactorTest, WithTheAreasPluginLoadedItLeavesEverythingToThatOne) {
    QzArray<CString> loaded = loadedBefore;
    loaded.Add(L"ZevaAreasUi");
    ZevaDbApp::setLoadedUiModules(loaded);
    run("ERASE\n@select h:" + handleOf(0) + "\n\n");
    EXPECT_EQ(storedParts(), 2);
}

// Reloading a reference in "External References" (typed XREF) purges nothing; unloading one
// (there or through "-XREF") purges the references into it (its settings entry,
// which only the reactor's purge removes); "XATTACH" and "REFCLOSE" purge nothing.
TEST_F(QuantitiesReactorTest, UnloadingInTheReferenceManagerPurgesAndReloadingDoesNot) {
    KvDbObjectIdArray first;
    first.append(blocks[0]);
    ASSERT_EQ(kvdbUnloadXrefs(db, first), Korv::eOk); // outside any command: nothing watches
    setSettingsEntries({blocks[0], blocks[1]});
    const auto entries = [this](const KvDbObjectId& block) {
        const std::vector<KvDbObjectId> left = settingsEntries();
        return std::count(left.begin(), left.end(), block);
    };
    const auto status = [](const KvDbObjectId& block) {
        KvDbBlockTableRecord* record = nullptr;
        if (kvdbOpenObject(record, block, KvDb::kForRead) != Korv::eOk) return -1;
        const int s = record->xrefStatus();
        record->close();
        return s;
    };
    run("XREF\nReload\nA\n");
    EXPECT_EQ(status(blocks[0]), KvDb::kXrfResolved);
    EXPECT_EQ(entries(blocks[0]), 1) << "a reload purges nothing";
    EXPECT_EQ(entries(blocks[1]), 1);
    run("XATTACH\nC:\\partA.dwg\n0,20,0\n");
    KvDbObjectId attached;
    {
        KvDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(table->getAt(L"partA", attached), Korv::eOk) << "attached under the file's name";
        table->close();
    }
    EXPECT_EQ(status(attached), KvDb::kXrfResolved);
    run("REFCLOSE\n");
    EXPECT_EQ(entries(blocks[0]), 1);
    EXPECT_EQ(entries(blocks[1]), 1);
    run("XREF\nUnload\nB\n");
    EXPECT_EQ(status(blocks[1]), KvDb::kXrfUnloaded);
    EXPECT_EQ(entries(blocks[1]), 0) << "the unloaded reference is purged";
    EXPECT_EQ(entries(blocks[0]), 1);
    run("-XREF\nUnload\n*\n");
    EXPECT_EQ(status(blocks[0]), KvDb::kXrfUnloaded);
    EXPECT_EQ(status(attached), KvDb::kXrfUnloaded);
    EXPECT_EQ(entries(blocks[0]), 0) << "unloaded through the command-line form";
}

// "-XREF" takes several names: a detached reference is purged, a name that is no
// reference is named in the transcript and the others are still handled.
TEST_F(QuantitiesReactorTest, DetachingSeveralNamesThroughTheCommandLinePurgesTheReferences) {
    setSettingsEntries({blocks[0], blocks[1]});
    run("-XREF\nDetach\nA, NOPE\n");
    EXPECT_EQ(count(L"NOPE is no external reference."), 1);
    const std::vector<KvDbObjectId> left = settingsEntries();
    EXPECT_EQ(std::count(left.begin(), left.end(), blocks[0]), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), blocks[1]), 1);
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(table->has(L"A"));
    EXPECT_TRUE(table->has(L"B"));
    table->close();
}

} // namespace

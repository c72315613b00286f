// The quantity-identifier switch run twice, a reload of the plug-in, the
// precisions of the dialog manager and showing an object seen through an
// external reference attached inside another one.
#include <set>

#include "QuantitiesUiTestSupport.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/DtlCompManagerDouble.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"
#include "ZevaQuantitiesUi/ZevaUiAppQuantities.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdSubentHighlight.h"
#include "kvcore/KvEdXref.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDict.h"
#include "testkit/ModelSpace.h"

namespace {

class QuantitiesCommandsTest : public qntuitest::QuantitiesHostTest {
protected:
    bool layerOff(const wchar_t* name) {
        KvDbLayerTable* table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, KvDb::kForRead), Korv::eOk);
        KvDbLayerTableRecord* layer = nullptr;
        const bool found = table->getAt(name, layer, KvDb::kForRead) == Korv::eOk;
        table->close();
        if (!found) return false;
        const bool off = layer->isOff();
        layer->close();
        return off;
    }
    bool switchShown() {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
        EXPECT_NE(vars, nullptr);
        const bool shown = vars->getQIDLayersStatus();
        vars->close();
        return shown;
    }
};

TEST_F(QuantitiesCommandsTest, TheIdentifierSwitchTwiceGivesTheFirstStateBack) {
    QelDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead, true), Korv::eOk);
    const std::wstring styleName = setup->layerKeyStyleName();
    setup->close();
    QelDict styles(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), db);
    KvDbObjectId styleId = styles.getAt(styleName.c_str());
    if (styleId.isNull()) {
        ASSERT_EQ(styles.addNewRecord(styleName.c_str(), new QelDbLayerKeyStyle(), styleId), Korv::eOk);
    }
    QelDbLayerKeyStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
    for (const wchar_t* key : {L"QID_BPART", L"QID_ROOM"}) {
        QelLayerKey k;
        ASSERT_EQ(k.setName(key), Korv::eOk);
        ASSERT_EQ(k.setLayerName((std::wstring(L"A-") + key).c_str()), Korv::eOk);
        (void)style->addKey(k);
    }
    style->close();
    for (const wchar_t* name : {L"A-QID_BPART", L"A-QID_ROOM"}) {
        ASSERT_EQ(QzDbLayerManager_::instance().createLayer(name, L"", 1, L"Continuous", -1, L"", true, false, false,
                                                            false, false),
                  Korv::eOk);
        auto* line = new KvDbLine({0, 0, 0}, {1, 0, 0});
        ASSERT_EQ(line->setLayer(name), Korv::eOk);
        (void)testkit::addEntity(db, line);
    }
    const bool shownBefore = switchShown();
    run("ZEVA_QUANTITYID\n");
    EXPECT_NE(switchShown(), shownBefore);
    EXPECT_EQ(layerOff(L"A-QID_BPART"), shownBefore);
    EXPECT_EQ(layerOff(L"A-QID_ROOM"), shownBefore);
    run("ZEVA_QUANTITYID\n");
    EXPECT_EQ(switchShown(), shownBefore);
    EXPECT_EQ(layerOff(L"A-QID_BPART"), !shownBefore);
    EXPECT_EQ(layerOff(L"A-QID_ROOM"), !shownBefore);
}

// Records which objects of the drawing were modified.
class ModifiedRecorder : public KvDbDatabaseReactor {
public:
    void objectModified(const KvDbDatabase*, const KvDbObject* obj) override { modified.insert(obj->objectId()); }
    std::set<KvDbObjectId> modified;
};

TEST_F(QuantitiesCommandsTest, TheShowingRunMarksEveryModelSpaceIdentifierModified) {
    const KvDbObjectId labels[] = {testkit::addEntity(db, new ZevaDbQuantityId),
                                   testkit::addEntity(db, new ZevaDbQuantityId),
                                   testkit::addEntity(db, new ZevaDbSurfaceId)};
    ModifiedRecorder recorder;
    db->addReactor(&recorder);
    for (int run = 0; run < 2; ++run) {
        recorder.modified.clear();
        const bool showing = !switchShown();
        this->run("ZEVA_QUANTITYID\n");
        for (const KvDbObjectId& label : labels)
            EXPECT_EQ(recorder.modified.count(label), showing ? 1u : 0u) << "run " << run;
    }
    db->removeReactor(&recorder);
}

TEST_F(QuantitiesCommandsTest, AReloadCallsNoFreedReactorAndKeepsTheDetailComponentManager) {
    // The priorities plug-in installs its own manager when it starts: it stays loaded here.
    ASSERT_TRUE(loadModule(L"ZevaPrioritiesUi"));
    int deletions = 0;
    auto* details = new testkit::DtlCompManagerDouble(&deletions);
    ZevaUiApp::setDtlCompManager(details);
    run("@new\n"); // a drawing the plug-in starts on hands the manager over
    auto& manager = dynamic_cast<JnDbQntCalculationManagerImp&>(JnDbQntCalculationManager::instance());
    EXPECT_EQ(manager.getDtlCompManager(), details);
    ASSERT_TRUE(unloadModule(L"ZevaQuantitiesUi"));
    EXPECT_EQ(deletions, 0) << "the framework still owns it";
    EXPECT_EQ(manager.getDtlCompManager(), nullptr);
    EXPECT_EQ(manager.progressMeter(), nullptr);
    ASSERT_TRUE(loadModule(L"ZevaQuantitiesUi"));
    run("@new\nZEVA_QUANTITYID\n"); // a command the new reactor hears
    EXPECT_EQ(manager.getDtlCompManager(), details);
    ASSERT_TRUE(unloadModule(L"ZevaQuantitiesUi"));
    ZevaUiApp::setDtlCompManager(nullptr);
    delete details;
    EXPECT_EQ(deletions, 1);
}

// The plug-in stays mapped over an unload while the quantities database is
// unloaded and loaded again with new class descriptors: the showing run must
// still find the identifiers of a new drawing.
TEST_F(QuantitiesCommandsTest, AfterTheDatabaseIsReloadedTheShowingRunStillFindsTheIdentifiers) {
    run("ZEVA_QUANTITYID\nZEVA_QUANTITYID\n"); // the redraw has run once
    ASSERT_TRUE(unloadModule(L"ZevaQuantitiesUi"));
    run("@new\n");
    (void)unloadModule(L"ZevaQuantitiesDb");
    ASSERT_TRUE(loadModule(L"ZevaQuantitiesUi"));
    run("@new\n");
    db = kvdbHostApplicationServices()->workingDatabase();
    const KvDbObjectId label = testkit::addEntity(db, new ZevaDbQuantityId);
    ModifiedRecorder recorder;
    db->addReactor(&recorder);
    for (int i = 0; i < 2; ++i) {
        const bool showing = !switchShown();
        run("ZEVA_QUANTITYID\n");
        if (showing) {
            EXPECT_EQ(recorder.modified.count(label), 1u);
        }
    }
    db->removeReactor(&recorder);
}

TEST_F(QuantitiesCommandsTest, PrecisionsWithAndWithoutAreaRounding) {
    double length = 0, area = 0, volume = 0;
    short rounding = 7;
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setLengthPrecision(3);
    vars->setAreaPrecision(2);
    vars->setVolumePrecision(1);
    vars->setUseAreaRounding(true);
    vars->setAreaRoundingValue(0.05);
    vars->close();
    JnUiQuantitiesDialogManager& dialogs = JnUiQuantitiesDialogManager::instance();
    EXPECT_EQ(&dialogs, &JnUiQuantitiesDialogManager::instance());
    dialogs.getPrecisions(length, area, volume, &rounding);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(area, 0.05) << "the rounding step takes the place of the area precision";
    EXPECT_EQ(volume, 1);
    dialogs.getPrecisions(length, area, volume, nullptr);
    EXPECT_EQ(area, 2) << "without a rounding-type output the precision itself";
}

TEST_F(QuantitiesCommandsTest, ShowingAnObjectOfANestedReferenceHighlightsItsPathOnTheOuterReference) {
    KvDbObjectId wallInB;
    {
        KvDbDatabase b(true, true);
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.5), Korv::eOk);
        (void)testkit::addEntity(&b, w);
        ASSERT_EQ(b.saveAs(L"C:\\b.dwg"), Korv::eOk);
        KvDbDatabase a(true, true);
        KvDbObjectId block;
        ASSERT_EQ(kvdbAttachXref(&a, L"C:\\b.dwg", L"B", block), Korv::eOk);
        (void)testkit::addEntity(&a, new KvDbBlockReference({10, 0, 0}, block));
        ASSERT_EQ(a.saveAs(L"C:\\a.dwg"), Korv::eOk);
    }
    KvDbObjectId blockA, refA;
    const KvGePoint3d at(0, 0, 0);
    ASSERT_EQ(kvedXrefAttach(L"C:\\a.dwg", L"A", &blockA, &refA, &at), Korv::eOk);
    ZevaDbApp::updateXRefsData();
    // B's reference and the wall as the host sees them through A.
    KvDbBlockTableRecord* a = nullptr;
    ASSERT_EQ(kvdbOpenObject(a, blockA, KvDb::kForRead), Korv::eOk);
    const KvDbObjectIdArray inA = a->entityIds();
    a->close();
    ASSERT_EQ(inA.length(), 1);
    const KvDbObjectId refB = inA[0];
    KvDbBlockReference* insertB = nullptr;
    ASSERT_EQ(kvdbOpenObject(insertB, refB, KvDb::kForRead), Korv::eOk);
    const KvDbObjectId blockB = insertB->blockTableRecord();
    insertB->close();
    KvDbBlockTableRecord* b = nullptr;
    ASSERT_EQ(kvdbOpenObject(b, blockB, KvDb::kForRead), Korv::eOk);
    const KvDbObjectIdArray inB = b->entityIds();
    b->close();
    ASSERT_EQ(inB.length(), 1);
    QzArray<KvDbHandle> path;
    path.Add(refA.handle());
    const QzDbObjectId wall(inB[0], refB.handle(), path);

    for (const char* end : {"", "^C"}) {
        SCOPED_TRACE(end);
        type(L""); // the empty line the manager queues to start the prompt on a clean line
        type(L"weiter");
        type(kv::fromUtf8(end));
        const size_t before = transcript().size();
        JnUiQuantitiesDialogManager::instance().showEntity(wall);
        const std::wstring said = transcript().substr(before);
        wchar_t a1[17] = {0}, b1[17] = {0}, w1[17] = {0};
        ASSERT_TRUE(refA.handle().getIntoAsciiBuffer(a1));
        ASSERT_TRUE(refB.handle().getIntoAsciiBuffer(b1));
        ASSERT_TRUE(inB[0].handle().getIntoAsciiBuffer(w1));
        const std::wstring shown = std::wstring(a1) + L" > " + b1 + L" > " + w1;
        EXPECT_NE(said.find(L"Highlighted: " + shown), std::wstring::npos) << kv::toUtf8(said);
        EXPECT_NE(said.find(L"Unhighlighted: " + shown), std::wstring::npos);
        EXPECT_TRUE(kvcore::highlightedPaths().empty()) << "no highlight is left";
    }
}

} // namespace

// The room quantities sheet and its main page: the records the sheet copies,
// pages, body caches and placement, the area-changed marks, the results
// cleared with the tender export told, the output kinds and the workbook
// writers' order, and the main page's output list, template description,
// default output, save prompt and calculate guard.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "QuantitiesUiTestSupport.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaQuantitiesUi/JnUiRoomQntRangePage.h"
#include "ZevaQuantitiesUi/JnUiRoomOutput.h"
#include "RoomOutputRecorder.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/GaebExportDouble.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntOutputRoomCalcManagerImp.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiRoomQntMainPage.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "ZevaQuantitiesUi/JnUiRoomQntPropSheet.h"
#include "ZevaQuantitiesUi/JnUiRoomQntQuantitiesPage.h"
#include "ZevaQuantitiesUi/ZevaUiAppQuantities.h"
#include "kvbase/Clock.h"
#include "kvbase/WinPath.h"
#include "qelbase/QelResMgr.h"
#include "testkit/CompoundFile.h"
#include "testkit/FixedClock.h"

namespace {

std::wstring sheetText(unsigned id) { return qntuitest::moduleText(L"ZevaQuantitiesUi", id); }

JnDbQntRoomCalculationManager& roomManager() {
    return dynamic_cast<JnDbQntRoomCalculationManager&>(JnDbQntCalculationManager::instance());
}

// The tender export: what operation 11 was last handed.
class RecordingTender : public testkit::GaebExportDouble {
public:
    std::vector<void*> handed;
    int runs = 0;
    void setAppliedMaterialsPage(void* record) override { handed.push_back(record); }
    void runOutput() override { ++runs; }
};

// Counts the calculations that the sheet marks as changed.
class MarkCounter : public JnDbQntOutputRoomCalcManagerImp {
public:
    explicit MarkCounter(int& marks) : mMarks(marks) {}
    Korv::ErrorStatus markAreaChangingFlag(const KvDbObjectId&, bool, bool) override {
        ++mMarks;
        return Korv::eOk;
    }

private:
    int& mMarks;
};

QzQntSubEntityData roomFace(short kind, QzQntEntityType type, double value, unsigned number) {
    QzQntSubEntityData face;
    face.setRoomObjType(kind);
    face.setType(type);
    if (kind == 1) {
        QzQntWallData wall;
        wall.area = value;
        wall.height = 2.5;
        wall.mainIds.Add(number);
        face.setQuantities(&wall);
    } else {
        QzQntSlabData slab;
        slab.area = value;
        slab.mainIds.Add(number);
        face.setQuantities(&slab);
    }
    return face;
}

JnDbQntRoomCalculationData oneRoom() {
    QzQntRoomData room;
    room.reduction = 0.3;
    room.wallAreaChanged = true;
    room.faces.Add(roomFace(1, QzQntEntityType::kWall, 10, 1));
    room.faces.Add(roomFace(2, QzQntEntityType::kFloorSlab, 20, 2));
    QzArray<QzQntRoomData> rooms;
    rooms.Add(room);
    JnDbQntRoomCalculationData data;
    data.setName(L"Büro");
    data.setDescription(L"Erdgeschoss");
    data.setOutput(L"Raumbuch.xlt");
    data.setRooms(rooms);
    QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData> entries;
    JnDbQntRoomCalculationData::QzQntRoomSelectionData entry;
    entry.text1 = L"1.01";
    entry.text2 = L"Büro";
    entry.selected = true;
    entries.Add(entry);
    data.setSelection(entries);
    data.setAllSelected(false);
    return data;
}

class RoomSheetTest : public qntuitest::QuantitiesHostTest {
protected:
    void TearDown() override {
        ZevaDbApp::setLoadedUiModules(mLoadedBefore);
        QuantitiesHostTest::TearDown();
    }
    void storeRoomCalculation(const wchar_t* name, const wchar_t* output, const wchar_t* description = L"") {
        JnDbQntRoomCalculationData record;
        record.setName(name);
        record.setDescription(description);
        record.setRangeId(ZevaDictRoomRange::getStandardStyle(db));
        record.setOutput(output);
        ASSERT_TRUE(roomManager().saveRoomCalculation(record));
    }
    JnDbQntRoomCalculationData storedRoom(const wchar_t* name) {
        JnDbQntRoomCalculationData record;
        KvDbObjectId id;
        if (QzUiStyleManager::instance().getStyleId(ZevaDictRoomCalculation::desc(), name, id, nullptr))
            (void)roomManager().getRoomCalculationData(id, record);
        return record;
    }
    // The number of rooms and the description stored with the named calculation (-1 when it does not open).
    int storedRoomCount(const wchar_t* name, std::wstring* description = nullptr) {
        KvDbObjectId id;
        if (!QzUiStyleManager::instance().getStyleId(ZevaDictRoomCalculation::desc(), name, id, nullptr)) return -1;
        ZevaDbQntRoomCalculation* calculation = nullptr;
        if (kvdbOpenObject(calculation, id, KvDb::kForRead) != Korv::eOk) return -1;
        const int n = static_cast<int>(calculation->roomsArray().GetSize());
        if (description != nullptr) *description = calculation->description();
        calculation->close();
        return n;
    }
    INT_PTR runSheet(JnUiRoomQntPropSheet& sheet, std::function<void(kvui::DialogDriver&)> handler) {
        sheet.enableMruAndPreview(false);
        ui().expectDialog({L"ZevaQuantitiesUi", 1017}, std::move(handler));
        return sheet.DoModal();
    }
    void loadTenderUi() {
        QzArray<CString> loaded = mLoadedBefore;
        loaded.Add(L"ZevaGaebExportUi");
        ZevaDbApp::setLoadedUiModules(loaded);
    }
    QzArray<CString> mLoadedBefore = ZevaDbApp::loadedUiModules();
};

TEST_F(RoomSheetTest, ACopiedTakeOffEqualsItsSourceFieldByField) {
    const JnDbQntRoomCalculationData source = oneRoom();
    JnDbQntRoomCalculationData copy(source);
    JnDbQntRoomCalculationData assigned;
    assigned = source;
    for (const JnDbQntRoomCalculationData* c : {&copy, &assigned}) {
        EXPECT_EQ(c->name(), source.name());
        EXPECT_EQ(c->description(), source.description());
        EXPECT_EQ(c->output(), source.output());
        EXPECT_EQ(c->allSelected(), source.allSelected());
        ASSERT_EQ(c->selection().GetSize(), 1);
        EXPECT_EQ(c->selection()[0].text1, CString(L"1.01"));
        ASSERT_EQ(c->rooms().GetSize(), 1);
        const QzQntRoomData& room = c->rooms()[0];
        EXPECT_EQ(room.reduction, 0.3);
        EXPECT_TRUE(room.wallAreaChanged);
        ASSERT_EQ(room.faces.GetSize(), 2);
        EXPECT_NE(room.faces[0].quantities(), source.rooms()[0].faces[0].quantities()) << "records are copied";
        EXPECT_TRUE(room.faces[0].quantities()->isEqual(source.rooms()[0].faces[0].quantities()));
    }
    JnDbQntRoomCalculationData& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.rooms().GetSize(), 1) << "self-assignment changes nothing";
    EXPECT_EQ(assigned.name(), source.name());
}

TEST_F(RoomSheetTest, FourPagesCachesForTheSheetsLifeAndItsPlacementRemembered) {
    storeRoomCalculation(L"Standard", L"");
    {
        JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
        EXPECT_EQ(sheet.GetPageCount(), 4);
        EXPECT_TRUE(QzDbCacheManager::instance().isActive());
    }
    EXPECT_FALSE(QzDbCacheManager::instance().isActive());
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    EXPECT_EQ(runSheet(sheet, [](kvui::DialogDriver& d) { d.ok(); }), IDOK);
    QzRegistry_ dialogs(L"Room_Quantitities\\Dialog", KvDb::kForRead, CString(), false);
    CString placement;
    EXPECT_TRUE(dialogs.getString(L"RoomQntPropSheet Position", placement));
    EXPECT_FALSE(placement.IsEmpty());
    QzRegistry_ quantities(L"QUANTITIES", KvDb::kForRead, L"QUANTITIES", false);
    CString last;
    EXPECT_TRUE(quantities.getString(L"Room_Calculation", last));
    EXPECT_EQ(last, CString(L"Standard")) << "OK stores the chosen calculation";
}

TEST_F(RoomSheetTest, OnlyChangedAreasMarkTheStoredCalculationsAndTheSheetClearsTheFlags) {
    storeRoomCalculation(L"Standard", L"");
    storeRoomCalculation(L"Umbau", L"");
    int marks = 0;
    JnDbQntCalculationManager::setFactory([&marks] { return std::make_unique<MarkCounter>(marks); });
    { JnUiRoomQntPropSheet sheet(nullptr, 0, 0); }
    EXPECT_EQ(marks, 0) << "neither flag set: nothing is marked";
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setWallAreaChanged(true);
    vars->close();
    { JnUiRoomQntPropSheet sheet(nullptr, 0, 0); }
    EXPECT_EQ(marks, 2);
    vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_FALSE(vars->wallAreaChanged()) << "the sheet clears the flags when it goes";
    vars->close();
    JnDbQntCalculationManager::setFactory(nullptr);
}

TEST_F(RoomSheetTest, AChangedRangeEmptiesTheResultsAndTheTenderExportLetsGoOfThem) {
    storeRoomCalculation(L"Standard", L"");
    RecordingTender tender;
    testkit::AttachedService<ZevaIfGaebExport> attached(L"ZevaDbVarsGaebExport", &tender);
    loadTenderUi();
    {
        JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
        sheet.mainPage()->chooser()->selectStyle(L"Standard", false);
        sheet.setCalculated(true);
        sheet.calculate();
        ASSERT_FALSE(tender.handed.empty());
        EXPECT_EQ(tender.handed.back(), &sheet.quantitiesPage()->calculation()) << "operation 11 gets the record";
        sheet.quantitiesPage()->setCalculation(oneRoom());
        sheet.childWasChanged(sheet.mainPage()->getProperty(1078), 0);
        EXPECT_EQ(sheet.quantitiesPage()->calculation().rooms().GetSize(), 0);
        EXPECT_EQ(tender.handed.back(), nullptr);
        sheet.calculate();
        EXPECT_NE(tender.handed.back(), nullptr);
    }
    EXPECT_EQ(tender.handed.back(), nullptr) << "the record's address does not outlive the sheet";
}

TEST_F(RoomSheetTest, TheExchangeKindWritesOnlyTheFileAndATemplateTheChosenKindsInWorkbookOrder) {
    storeRoomCalculation(L"Standard", L"");
    JnDbRangeData range;
    range.setStrRange(QelRmCString(L"Drei"));
    QzArray<bool> flags;
    for (bool on : {true, true, true, false, false, false}) flags.Add(on);
    range.setRoomRange(flags);
    ASSERT_TRUE(JnDbRangeManager::instance().saveRoomRange(range));
    testkit::RoomOutputRecorder recorder;
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    sheet.quantitiesPage()->setCalculation(oneRoom());
    auto* outputs = dynamic_cast<QzUiStringComboBox*>(sheet.mainPage()->getProperty(1079));
    ASSERT_NE(outputs, nullptr);
    outputs->setVal(CString(sheetText(5204).c_str()));
    ui().expectFile(L"C:\\Haus_rmm.xsa");
    sheet.writeOutput();
    EXPECT_TRUE(std::ifstream(driveC() + "/Haus_rmm.xsa").good());
    EXPECT_EQ(recorder.record.made, 0) << "no workbook";

    outputs->setVal(CString(sheetText(5206).c_str()));
    ui().expectFile(L"C:\\Haus_rmm.xml");
    sheet.writeOutput();
    EXPECT_TRUE(std::ifstream(driveC() + "/Haus_rmm.xml").good()) << "the XML kind writes the room XML file";

    outputs->setVal(L"Raumbuch.xlt");
    dynamic_cast<QzUiStyleCombo*>(sheet.mainPage()->getProperty(1078))->setVal(L"Drei");
    sheet.writeOutput();
    EXPECT_EQ(recorder.record.calls, (std::vector<std::wstring>{L"walls", L"ceilings", L"floors", L"run"}));
    EXPECT_EQ(recorder.record.range, L"Drei");
    EXPECT_NE(recorder.record.templatePath.find(L"Raumbuch.xlt"), std::wstring::npos);
    EXPECT_EQ(recorder.record.made, 1) << "one output for the run, gone after it";

    RecordingTender tender;
    testkit::AttachedService<ZevaIfGaebExport> attached(L"ZevaDbVarsGaebExport", &tender);
    loadTenderUi();
    outputs->setVal(CString(sheetText(5227).c_str()));
    sheet.writeOutput();
    EXPECT_EQ(tender.runs, 1) << "the hand-over runs the tender export";
    EXPECT_EQ(recorder.record.made, 1);
}

// A node or cell of the quantity tree that cannot be made ends the run with a message:
// the kinds before it were handed to the workbook, but the workbook is not written.
TEST_F(RoomSheetTest, ACellTheOutputCannotMakeIsToldAndNoWorkbookIsWritten) {
    storeRoomCalculation(L"Standard", L"");
    JnDbRangeData range;
    range.setStrRange(QelRmCString(L"Drei"));
    QzArray<bool> flags;
    for (bool on : {true, true, true, false, false, false}) flags.Add(on);
    range.setRoomRange(flags);
    ASSERT_TRUE(JnDbRangeManager::instance().saveRoomRange(range));
    testkit::RoomOutputRecorder recorder;
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    sheet.quantitiesPage()->setCalculation(oneRoom());
    auto* outputs = dynamic_cast<QzUiStringComboBox*>(sheet.mainPage()->getProperty(1079));
    ASSERT_NE(outputs, nullptr);
    outputs->setVal(L"Raumbuch.xlt");
    dynamic_cast<QzUiStyleCombo*>(sheet.mainPage()->getProperty(1078))->setVal(L"Drei");
    qntuitest::tNothrowAllocations = 0;
    sheet.writeOutput();
    ASSERT_EQ(recorder.record.calls, (std::vector<std::wstring>{L"walls", L"ceilings", L"floors", L"run"}));
    // The floors' tree is the run's last: its last node or cell fails.
    const int allocations = qntuitest::tNothrowAllocations;
    ASSERT_GT(allocations, 0);
    recorder.record.calls.clear();
    std::wstring told;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
        told = r.text;
        return IDOK;
    });
    qntuitest::tFailNothrowAllocation = allocations;
    sheet.writeOutput();
    qntuitest::tFailNothrowAllocation = 0;
    EXPECT_EQ(told, sheetText(8383));
    EXPECT_EQ(recorder.record.calls, (std::vector<std::wstring>{L"walls", L"ceilings"})) << "no run of the workbook";
}

TEST_F(RoomSheetTest, TheTemplateFolderIsTheParentOfTheApplicationFolderWithOrWithoutItsSeparator) {
    const struct {
        const wchar_t* application;
        const wchar_t* folder;
    } cases[] = {
        {L"D:\\Prog\\Ext\\Mod\\", L"D:\\Prog\\Ext\\Room\\"},
        {L"D:\\Prog\\Ext\\Mod", L"D:\\Prog\\Ext\\Room\\"},
        {L"Mod", L"\\Room\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zeva::quantities::roomTemplateFolder(c.application, L"\\Room\\"), CString(c.folder)) << c.application;
}

TEST_F(RoomSheetTest, TheOutputListTheDefaultTemplateAndTheTemplatesDescription) {
    const std::string relative = "\\q56-room-templates-" + std::to_string(getpid()) + "\\";
    const CString folder = zeva::quantities::roomTemplateFolder(ZevaUiAppQuantities::getApp()->appFolder().c_str(),
                                                                CString(relative.c_str()));
    const std::string native = kv::WinPath::toNative(folder.GetString());
    std::filesystem::create_directories(native);
    ASSERT_TRUE(
        testkit::writeCompoundFile(native + "/Raumbuch.xlt", "\005SummaryInformation",
                                   testkit::summaryInformation({{6, testkit::textProperty("Raumbuch Standard")}})));
    std::ofstream(native + "/a.XLT", std::ios::binary) << std::string("PK\x03\x04", 4) << std::string(60, '\0');
    std::ofstream(native + "/Notiz.txt") << "x";
    {
        QzRegistry_ reg(L"QUANTITIES", KvDb::kForWrite, L"QUANTITIES", false);
        ASSERT_TRUE(reg.setString(L"Room", CString(relative.c_str())));
    }
    storeRoomCalculation(L"Standard", L"");
    for (bool tender : {false, true}) {
        if (tender) loadTenderUi();
        JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
        runSheet(sheet, [&](kvui::DialogDriver& d) {
            JnUiRoomQntMainPage* page = sheet.mainPage();
            auto* outputs = dynamic_cast<QzUiStringComboBox*>(page->getProperty(1079));
            ASSERT_NE(outputs, nullptr);
            std::vector<std::wstring> items;
            for (int i = 0; i < outputs->GetCount(); ++i) {
                CString item;
                outputs->GetLBText(i, item);
                items.push_back(item.GetString());
            }
            std::vector<std::wstring> expected = {L"a.XLT", L"Raumbuch.xlt", sheetText(5204), sheetText(5206)};
            if (tender) expected.push_back(sheetText(5227));
            EXPECT_EQ(items, expected);
            EXPECT_EQ(outputs->getVal(), CString(L"Trelvo_Massen_R\u00e4ume.xlt")) << "an empty output";
            EXPECT_EQ(std::wstring(page->outputDescription(L"Raumbuch.xlt").GetString()), L"Raumbuch Standard");
            EXPECT_EQ(std::wstring(page->outputDescription(L"a.XLT").GetString()), sheetText(4005));
            EXPECT_EQ(std::wstring(page->outputDescription(CString(sheetText(5206).c_str())).GetString()),
                      sheetText(5207));
            d.cancel();
        });
    }
    EXPECT_EQ(storedRoom(L"Standard").output(), CString(L"Trelvo_Massen_R\u00e4ume.xlt"))
        << "the page stores the default output";
    std::filesystem::remove_all(native);
}

TEST_F(RoomSheetTest, ACalculateClickRightAfterEnablingIsIgnored) {
    testkit::FixedClock clock("2024-05-01T10:00:00");
    JnUiRoomQntMainPage page(L"ZevaQuantitiesUi", 1017, 0);
    EXPECT_TRUE(page.enableCalculateButton(true));
    kv::Clock::advance(100);
    EXPECT_FALSE(page.enableCalculateButton(false)) << "0.1 s after enabling";
    kv::Clock::advance(300);
    EXPECT_TRUE(page.enableCalculateButton(false));
}

TEST_F(RoomSheetTest, SwitchingCalculationsAsksAndCancelKeepsTheOldName) {
    {
        // A template folder of this test's own, without the product's templates in the list.
        QzRegistry_ reg(L"QUANTITIES", KvDb::kForWrite, L"QUANTITIES", false);
        ASSERT_TRUE(reg.setString(L"Room", CString(("\\q56-no-templates-" + std::to_string(getpid()) + "\\").c_str())));
    }
    storeRoomCalculation(L"Standard", L"Alt.xlt", L"vorher");
    storeRoomCalculation(L"Umbau", L"Umbau.xlt", L"anders");
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    runSheet(sheet, [&](kvui::DialogDriver& d) {
        JnUiRoomQntMainPage* page = sheet.mainPage();
        QzUiCatalogGroup* chooser = page->chooser();
        auto* outputs = dynamic_cast<QzUiStringComboBox*>(page->getProperty(1079));
        ASSERT_NE(outputs, nullptr);
        // An edit, then Umbau chosen: Cancel keeps the edit under the old name.
        outputs->setVal(CString(sheetText(5204).c_str()));
        page->setModified(true);
        ui().expectMessageBox(IDCANCEL);
        d.select(1080, L"Umbau");
        EXPECT_EQ(chooser->getSelectedName(), CString(L"Standard"));
        EXPECT_TRUE(page->isModified());
        // Now Yes: the edit is stored under the name shown before the switch.
        ui().expectMessageBox(IDYES);
        d.select(1080, L"Umbau");
        EXPECT_EQ(chooser->getSelectedName(), CString(L"Umbau"));
        EXPECT_EQ(outputs->getVal(), CString(L"Umbau.xlt"));
        d.cancel();
    });
    EXPECT_EQ(storedRoom(L"Standard").output(), CString(sheetText(5204).c_str()));
    std::wstring description;
    (void)storedRoomCount(L"Standard", &description);
    EXPECT_EQ(description, L"vorher") << "stored under the previous name with its previous description";
    EXPECT_EQ(storedRoom(L"Umbau").output(), CString(L"Umbau.xlt"));
}

// Yes to the save question when the drawing does not take the calculation (its record held open
// by another writer from the moment the chosen calculation was shown): the calculation is named
// in a box and on the command line and counted as refused; as on Cancel, the edit stays and the
// old name stays chosen, and the stored calculation keeps its output.
TEST_F(RoomSheetTest, YesForACalculationTheDrawingDoesNotTakeKeepsTheEditAndTheOldName) {
    storeRoomCalculation(L"Standard", L"Alt.xlt", L"vorher");
    storeRoomCalculation(L"Umbau", L"Umbau.xlt", L"anders");
    KvDbObjectId id;
    ASSERT_TRUE(QzUiStyleManager::instance().getStyleId(ZevaDictRoomCalculation::desc(), L"Standard", id, nullptr));
    CString said;
    said.Format(zeva::quantities::text(4043).GetString(), L"Standard", zeva::quantities::text(4046).GetString());
    std::vector<std::wstring> boxes;
    int refused = 0;
    bool modified = false;
    CString chosen;
    const size_t shown = transcript().size();
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    runSheet(sheet, [&](kvui::DialogDriver& d) {
        JnUiRoomQntMainPage* page = sheet.mainPage();
        auto* outputs = dynamic_cast<QzUiStringComboBox*>(page->getProperty(1079));
        ASSERT_NE(outputs, nullptr);
        outputs->setVal(CString(sheetText(5204).c_str()));
        page->setModified(true);
        ZevaDbQntRoomCalculation* holder = nullptr;
        ASSERT_EQ(kvdbOpenObject(holder, id, KvDb::kForWrite), Korv::eOk);
        const int refusedBefore = kv::refusedCommandCount();
        ui().expectMessageBox(IDYES);
        ui().expectMessageBox([&boxes](const kvui::MessageBoxRequest& request) {
            boxes.push_back(request.text);
            return IDOK;
        });
        d.select(1080, L"Umbau");
        refused = kv::refusedCommandCount() - refusedBefore;
        holder->close();
        chosen = page->chooser()->getSelectedName();
        modified = page->isModified();
        d.cancel();
    });
    EXPECT_EQ(boxes, std::vector<std::wstring>{said.GetString()});
    EXPECT_NE(transcript().find(said.GetString(), shown), std::wstring::npos) << kv::toUtf8(transcript().substr(shown));
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(chosen, CString(L"Standard"));
    EXPECT_TRUE(modified);
    EXPECT_EQ(storedRoom(L"Standard").output(), CString(L"Alt.xlt"));
}

// The main page, when it opens, stores the output it shows with the chosen calculation, so that
// one stored without an output keeps the default workbook from then on. Where the drawing takes
// it, the record read back from the drawing holds "Trelvo_Massen_Räume.xlt" and nothing is said;
// where it does not (the record held open for reading elsewhere, so the page reads it but the
// drawing refuses the write), the calculation is named in a box and on the command line and
// counted as refused, the page still shows that output, and the record keeps its empty output
// and its description.
TEST_F(RoomSheetTest, TheOutputStoredAsThePageOpensIsReadBackOrNamedWhenTheDrawingRefusesIt) {
    const CString workbook(L"Trelvo_Massen_R\u00e4ume.xlt");
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held by a reader" : "taken");
        storeRoomCalculation(L"Standard", L"", L"vorher");
        KvDbObjectId id;
        ASSERT_TRUE(QzUiStyleManager::instance().getStyleId(ZevaDictRoomCalculation::desc(), L"Standard", id, nullptr));
        ZevaDbQntRoomCalculation* holder = nullptr;
        if (held) {
            ASSERT_EQ(kvdbOpenObject(holder, id, KvDb::kForRead), Korv::eOk);
        }
        CString said;
        said.Format(zeva::quantities::text(4043).GetString(), L"Standard", zeva::quantities::text(4046).GetString());
        std::vector<std::wstring> boxes;
        if (held)
            ui().expectMessageBox([&boxes](const kvui::MessageBoxRequest& request) {
                boxes.push_back(request.text);
                return IDOK;
            });
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        CString output;
        JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
        runSheet(sheet, [&](kvui::DialogDriver& d) {
            auto* outputs = dynamic_cast<QzUiStringComboBox*>(sheet.mainPage()->getProperty(1079));
            ASSERT_NE(outputs, nullptr);
            output = outputs->getVal();
            d.cancel();
        });
        if (holder != nullptr) holder->close();
        EXPECT_EQ(output, workbook) << "the page shows the default workbook";
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, held ? 1 : 0);
        EXPECT_EQ(boxes, held ? std::vector<std::wstring>{said.GetString()} : std::vector<std::wstring>{});
        EXPECT_EQ(transcript().find(said.GetString(), shown) != std::wstring::npos, held)
            << kv::toUtf8(transcript().substr(shown));
        EXPECT_EQ(storedRoom(L"Standard").output(), held ? CString() : workbook);
        std::wstring description;
        (void)storedRoomCount(L"Standard", &description);
        EXPECT_EQ(description, L"vorher");
    }
}

// A calculation held open for writing elsewhere cannot be read: as the page opens it names the
// calculation once, in a box and on the command line, with the drawing's answer, and counts the
// run as failed; the record is left as it was.
TEST_F(RoomSheetTest, ACalculationTheDrawingDoesNotGiveIsNamedAndCountedAsTheSheetOpens) {
    storeRoomCalculation(L"Standard", L"", L"vorher");
    KvDbObjectId id;
    ASSERT_TRUE(QzUiStyleManager::instance().getStyleId(ZevaDictRoomCalculation::desc(), L"Standard", id, nullptr));
    ZevaDbQntRoomCalculation* holder = nullptr;
    ASSERT_EQ(kvdbOpenObject(holder, id, KvDb::kForWrite), Korv::eOk);
    CString reason, said;
    reason.Format(L"Status %d: %s", static_cast<int>(Korv::eKeyAbsent), QelResMgr::statusText(Korv::eKeyAbsent));
    said.Format(zeva::quantities::text(4047).GetString(), L"Standard", reason.GetString());
    std::vector<std::wstring> boxes;
    ui().expectMessageBox([&boxes](const kvui::MessageBoxRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    const size_t shown = transcript().size();
    const int refusedBefore = kv::refusedCommandCount();
    {
        JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
        runSheet(sheet, [&](kvui::DialogDriver& d) { d.cancel(); });
    }
    holder->close();
    EXPECT_EQ(boxes, std::vector<std::wstring>{said.GetString()});
    EXPECT_NE(transcript().find(said.GetString(), shown), std::wstring::npos) << kv::toUtf8(transcript().substr(shown));
    EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, 1);
    EXPECT_EQ(storedRoom(L"Standard").output(), CString());
    std::wstring description;
    (void)storedRoomCount(L"Standard", &description);
    EXPECT_EQ(description, L"vorher");
}

TEST_F(RoomSheetTest, LeavingThePageAfterARunStoresTheRoomsWithoutAsking) {
    storeRoomCalculation(L"Standard", L"");
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    runSheet(sheet, [&](kvui::DialogDriver& d) {
        sheet.setCalculated(true);
        JnDbQntRoomCalculationData data = oneRoom();
        data.setRangeId(ZevaDictRoomRange::getStandardStyle(db));
        sheet.quantitiesPage()->setCalculation(data);
        sheet.mainPage()->enableOutputButton(true);
        ASSERT_TRUE(d.page(3));
        d.cancel();
    });
    EXPECT_EQ(storedRoomCount(L"Standard"), 1);
}

// The tender plug-in's page for room quantities, as the tender double hands it out.
class RoomTenderPage : public QzUiPropertyPage {
public:
    RoomTenderPage() : QzUiPropertyPage(L"ZevaQuantitiesUi", 1010) {}
    unsigned getHelpId() override { return 0; }
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
};

class PageGivingTender : public RecordingTender {
public:
    std::vector<unsigned short> modes;
    void* createAppliedMaterialsPage(unsigned short mode) override {
        modes.push_back(mode);
        return static_cast<QzUiPropertyPage*>(new RoomTenderPage);
    }
};

TEST_F(RoomSheetTest, WithTheTenderPlugInTheTenderPageComesFifthAndItRunsTheOutput) {
    storeRoomCalculation(L"Standard", L"");
    PageGivingTender tender;
    testkit::AttachedService<ZevaIfGaebExport> attached(L"ZevaDbVarsGaebExport", &tender);
    {
        JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
        EXPECT_EQ(sheet.GetPageCount(), 4) << "the plug-in is not loaded";
        EXPECT_FALSE(sheet.addGaebMaterialsPage());
        sheet.handOverToTenderExport();
        EXPECT_EQ(tender.runs, 0);
    }
    loadTenderUi();
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    ASSERT_EQ(sheet.GetPageCount(), 5);
    EXPECT_NE(dynamic_cast<RoomTenderPage*>(sheet.GetPage(4)), nullptr) << "the tender page is the last";
    EXPECT_EQ(tender.modes, std::vector<unsigned short>{3});
    auto* outputs = dynamic_cast<QzUiStringComboBox*>(sheet.mainPage()->getProperty(1079));
    ASSERT_NE(outputs, nullptr);
    outputs->setVal(CString(sheetText(5227).c_str()));
    sheet.writeOutput();
    EXPECT_EQ(tender.runs, 1) << "the output kind 5227 hands over to the tender export";
}

TEST_F(RoomSheetTest, OkStoresTheResultGridsWidthsAndCancelDoesNot) {
    storeRoomCalculation(L"Standard", L"");
    auto stored = [] {
        QzRegistry_ dialogs(L"Room_Quantitities\\Dialog", KvDb::kForRead, CString(), false);
        CString widths;
        (void)dialogs.getString(L"1114", widths);
        return widths;
    };
    {
        JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
        (void)runSheet(sheet, [](kvui::DialogDriver& d) { d.cancel(); });
    }
    EXPECT_TRUE(stored().IsEmpty()) << "Cancel stores nothing";
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    (void)runSheet(sheet, [](kvui::DialogDriver& d) { d.ok(); });
    EXPECT_FALSE(stored().IsEmpty());
}

TEST_F(RoomSheetTest, DeletingARangeLeavesBothListsAndTheRangePageOnTheGroupsFirstEntry) {
    storeRoomCalculation(L"Standard", L"");
    for (const wchar_t* name : {L"Alpha", L"Zeta"}) {
        JnDbRangeData range;
        range.setStrRange(QelRmCString(name));
        QzArray<bool> flags;
        for (int k = 0; k < 6; ++k) flags.Add(k == (name[0] == L'Z' ? 2 : 0));
        range.setRoomRange(flags);
        ASSERT_TRUE(JnDbRangeManager::instance().saveRoomRange(range));
    }
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    (void)runSheet(sheet, [&](kvui::DialogDriver& d) {
        ASSERT_TRUE(d.page(2));
        auto* chooser = dynamic_cast<QzUiCatalogGroup*>(sheet.rangePage()->getProperty(1088));
        auto* mainRange = dynamic_cast<QzUiStyleCombo*>(sheet.mainPage()->getProperty(1078));
        auto* pageRange = dynamic_cast<QzUiStyleCombo*>(sheet.rangePage()->getProperty(1036));
        ASSERT_TRUE(chooser != nullptr && mainRange != nullptr && pageRange != nullptr);
        ASSERT_TRUE(pageRange->GetCount() >= 2);
        CString first;
        pageRange->GetLBText(0, first);
        ASSERT_TRUE(chooser->selectStyle(L"Zeta", false));
        mainRange->setVal(L"Zeta");
        sheet.childWasChanged(chooser, 3);
        EXPECT_EQ(pageRange->getVal(), first);
        EXPECT_EQ(mainRange->getVal(), first);
        EXPECT_LT(pageRange->FindStringExact(-1, L"Zeta"), 0) << "the deleted range is gone from the list";
        auto* slabs = dynamic_cast<QzUiButton*>(sheet.rangePage()->getProperty(1053));
        ASSERT_NE(slabs, nullptr);
        EXPECT_EQ(slabs->getVal(), 0) << "the range page shows the first range";
        CWnd* prices = sheet.rangePage()->GetDlgItem(1056);
        ASSERT_NE(prices, nullptr);
        EXPECT_FALSE(prices->IsWindowVisible()) << "no tender plug-in: the prices switch is hidden";
        d.cancel();
    });
}

// Under the sanitizer build, a room output and the records it was given are
// released exactly once.
TEST_F(RoomSheetTest, ARoomOutputReleasesItsTextsOnce) {
    for (int round = 0; round < 3; ++round) {
        std::unique_ptr<JnUiRoomOutput> out = JnUiRoomOutput::make(L"C:\\Vorlagen\\Raumbuch.xlt", round == 1);
        const CString longText(L'x', 4000);
        out->setDocumentTexts(longText, L"Büro", longText + L"|" + longText, L"Standard");
        out->setDocumentTexts(L"Haus.dwg", longText, L"Titel", longText);
        out->setPrecisions(0.01, 0.01, 0.001);
        EXPECT_EQ(out->title(), CString(L"Titel"));
        EXPECT_EQ(out->roomRangeFlag5(), round == 1);
        JnDbQntRoomCalculationData data = oneRoom();
        JnDbQntRoomCalculationData copy(data);
        copy = copy;
        data = copy;
        QzAttrNode node;
        out->writeWallSurfaces(&node);
        out.reset();
        EXPECT_EQ(data.rooms().GetSize(), 1);
    }
}

} // namespace

// The building-part sheet's take-off: the building-part type of drawing
// objects, the exchange-file line fields, the routing of a run with the
// workbook writers' columns, the pages with the tender export (which must
// never keep the address of a grid that is gone) and the graphic selection.
#include <algorithm>
#include <cwchar>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "QuantitiesUiTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/RoofModuleClasses.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaBaseDbTesting/TenderExportDouble.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiBPQMainPage.h"
#include "ZevaQuantitiesUi/JnUiBPQOutput.h"
#include "ZevaQuantitiesUi/JnUiBPQPages.h"
#include "ZevaQuantitiesUi/JnUiBPQQuantitiesGrid.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "testkit/ModelSpace.h"

namespace qntuitest {
int tNothrowAllocations = 0;
int tFailNothrowAllocation = 0;
} // namespace qntuitest

// What is not failed comes from the ordinary operator new, so that the plain delete the
// output frees its nodes with matches the allocation.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++qntuitest::tNothrowAllocations;
    if (qntuitest::tFailNothrowAllocation > 0 && --qntuitest::tFailNothrowAllocation == 0) return nullptr;
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }

// A block reference of a class of its own (as some applications derive them).
class TakeOffDerivedBlockRef : public KvDbBlockReference {
public:
    KV_DECLARE_MEMBERS(TakeOffDerivedBlockRef);
    TakeOffDerivedBlockRef() = default;
    ~TakeOffDerivedBlockRef() override = default;
};
KV_DEFINE_MEMBERS_CREATABLE(TakeOffDerivedBlockRef, KvDbBlockReference, 0, 0, 0, nullptr, nullptr)

namespace {

std::wstring qtext(unsigned id) { return qntuitest::moduleText(L"ZevaQuantitiesUi", id); }

// A mass element with the given items (group code 70) in its props record.
KvDbObjectId massElement(KvDbDatabase* db, std::initializer_list<int> items) {
    auto* mass = new QelDbMassElem;
    EXPECT_EQ(mass->setBox(2, 2, 1), Korv::eOk);
    const KvDbObjectId id = testkit::addEntity(db, mass);
    if (items.size() == 0) return id;
    resbuf* chain = nullptr;
    resbuf* tail = nullptr;
    for (int v : items) {
        resbuf* rb = kvutNewRb(70);
        rb->resval.rint = static_cast<short>(v);
        (tail ? tail->rbnext : chain) = rb;
        tail = rb;
    }
    EXPECT_EQ(QzVoDRecordManager::instance().setXRecordAt(id, 0, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
    kvutRelRb(chain);
    return id;
}

KvDbObjectId member(KvDbDatabase* db, int type) {
    auto* m = new QelsDbMember;
    EXPECT_EQ(m->set(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, 3), type), Korv::eOk);
    return testkit::addEntity(db, m);
}

KvDbObjectId wall(KvDbDatabase* db) {
    auto* w = new QelDbWall;
    EXPECT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.5), Korv::eOk);
    return testkit::addEntity(db, w);
}

KvDbObjectId blockDefinition(KvDbDatabase* db, const wchar_t* name) { return testkit::addBlock(*db, name); }

class TakeOffSheetTest : public qntuitest::QuantitiesHostTest {};

// The tender plug-in's page: one of the framework's pages with an id of its own.
class TenderPage : public QzUiPropertyPage {
public:
    TenderPage() : QzUiPropertyPage(L"ZevaQuantitiesUi", 1008) { setId(37501); }
    unsigned getHelpId() override { return 0; }
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
};

TEST_F(TakeOffSheetTest, BuildingPartTypeByExactClass) {
    testkit::RefurbishDouble refurbish;
    testkit::AttachedService<ZevaIfRefurbish> attachedRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    testkit::RoofDouble roofService;
    testkit::AttachedService<ZevaIfDormex> attachedRoof(L"ZevaDbVarsRoof", &roofService);
    const KvDbObjectId newBreak = massElement(db, {});
    const KvDbObjectId closedBreak = massElement(db, {});
    const KvDbObjectId roofAndBreak = massElement(db, {0, 0, 19});
    refurbish.newBreakThroughs = {newBreak, roofAndBreak};
    refurbish.closedBreakThroughs = {closedBreak};
    const KvDbObjectId erased = wall(db);
    {
        KvDbObject* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, erased, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(w->erase(), Korv::eOk);
        w->close();
    }
    const KvDbObjectId block = blockDefinition(db, L"Tisch");
    TakeOffDerivedBlockRef::rxInit();
    kvrxBuildClassHierarchy();
    struct Case {
        const char* what;
        KvDbObjectId id;
        int type;
    } cases[] = {
        {"wall", wall(db), 0},
        {"window assembly", testkit::addEntity(db, new QelDbWindowAssembly), 6},
        {"curtain-wall unit", testkit::addEntity(db, new QelDbCurtainWallUnit), 2},
        {"column", member(db, 1), 7},
        {"beam", member(db, 0), 8},
        {"brace", member(db, 2), 8},
        {"composite roof", massElement(db, {0, 0, 19}), 14},
        {"composite roof marked as breakthrough", roofAndBreak, 14},
        {"new breakthrough", newBreak, 20},
        {"closed breakthrough", closedBreak, 21},
        {"plain mass element", massElement(db, {}), 15},
        {"multi-view block", testkit::addEntity(db, new QelDbMvBlockRef), 17},
        {"block reference", testkit::addEntity(db, new KvDbBlockReference(KvGePoint3d(), block)), 18},
        {"derived block reference", testkit::addEntity(db, new TakeOffDerivedBlockRef), 19},
        {"line", testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0))), 19},
        {"erased wall", erased, 22},
        {"null id", KvDbObjectId(), 22},
    };
    for (const Case& c : cases) EXPECT_EQ(JnUiQntPropSheet::buildPartTypeOfEntity(c.id), c.type) << c.what;
}

TEST_F(TakeOffSheetTest, ARoofWindowIsAWindowOnlyWithTheRoofModule) {
    KvDbObjectId id;
    {
        testkit::RoofModuleClasses roofModule;
        id = testkit::addEntity(db, new testkit::ZevaDbRoofWindow);
        EXPECT_EQ(JnUiQntPropSheet::buildPartTypeOfEntity(id), 3);
        KvDbObject* o = nullptr;
        ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(o->erase(), Korv::eOk);
        o->close();
    }
}

// The line fields of one call, with the caller's starting values.
struct Line {
    CString material = L"m", kind = L"k", style = L"s", unit = L"u", id = L"i";
    double value = -1;
    int ply = 5;
    unsigned number = 99;
    bool written = false;
};

Line fields(const KvDbObjectId& object, const QzQuantitiesData* record, bool entityLine, int idIndex, bool byArea,
            QzQntEntityType entityType, int subAreaKind, int ply = 5) {
    Line l;
    l.ply = ply;
    l.written =
        JnUiQntPropSheet::getXsaLineFields(object, record, entityLine, l.material, l.kind, l.style, l.unit, l.value,
                                           l.ply, l.id, l.number, idIndex, byArea, entityType, subAreaKind);
    return l;
}

std::wstring idOf(unsigned base, unsigned number) {
    wchar_t digits[16];
    std::swprintf(digits, 16, L"%010u", number);
    return L"0000" + qtext(base) + digits;
}

TEST_F(TakeOffSheetTest, LineFieldsInAMillimetreDrawing) {
    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    QzQntWallData wallRecord;
    wallRecord.mainIds.Add(3);
    for (int type : {24, 25}) {
        const Line l = fields(wall(db), &wallRecord, true, 0, true, zq::entityTypeOfFiled(type), 0);
        EXPECT_FALSE(l.written) << type;
        EXPECT_EQ(l.material, CString(L"m")) << "a breakthrough line changes nothing";
    }

    // A block reference without a number of its own gives no line.
    QzQntBlockData blockRecord;
    blockRecord.mainIds.Add(0);
    const KvDbObjectId block = blockDefinition(db, L"Stuhl");
    EXPECT_FALSE(fields(testkit::addEntity(db, new KvDbBlockReference(KvGePoint3d(), block)), &blockRecord, true, 0,
                        true, QzQntEntityType::kBlock, 0)
                     .written);

    // A user sub-area without an object, area 0: the second area value counts.
    QzQntStructureData user;
    user.area = 7500000;
    user.mainIds.Add(17);
    Line l = fields(KvDbObjectId(), &user, false, 0, true, QzQntEntityType::kNone, 0);
    EXPECT_TRUE(l.written);
    EXPECT_EQ(l.unit, CString(qtext(8543).c_str()));
    EXPECT_EQ(l.kind, CString(qtext(8538).c_str()));
    EXPECT_DOUBLE_EQ(l.value, 7.5);
    EXPECT_EQ(l.ply, -1);
    EXPECT_EQ(l.number, 99u) << "the caller's number is kept";
    EXPECT_EQ(std::wstring(l.id.GetString()), idOf(8572, 99));
    EXPECT_TRUE(l.material.IsEmpty() && l.style.IsEmpty());

    // A slab sub-area by volume whose ply index lies beyond the plies: the record's volume.
    auto* slab = new QelDbSlab;
    const KvDbObjectId slabId = testkit::addEntity(db, slab);
    QzQntSlabData slabRecord;
    slabRecord.volume = 2.0e9;
    slabRecord.mainIds.Add(8);
    QzQntSlabPlyData ply;
    ply.volume = 1.0e9;
    slabRecord.plies.Add(ply);
    l = fields(slabId, &slabRecord, false, 0, false, QzQntEntityType::kSlab, 8, 3);
    EXPECT_DOUBLE_EQ(l.value, 2.0);
    EXPECT_EQ(l.unit, CString(qtext(8544).c_str()));
    EXPECT_EQ(l.number, 99u) << "a sub-area line keeps the caller's number";
    EXPECT_EQ(std::wstring(l.id.GetString()), idOf(8556, 8)) << "while its id uses the record's number";
    l = fields(slabId, &slabRecord, false, 0, false, QzQntEntityType::kSlab, 8, 0);
    EXPECT_DOUBLE_EQ(l.value, 1.0) << "a valid ply index reads the ply";

    // A dormer roof among the mass elements on an entity line of type 6.
    testkit::RoofDouble roofService;
    testkit::AttachedService<ZevaIfDormex> attachedRoof(L"ZevaDbVarsRoof", &roofService);
    const KvDbObjectId dormerRoof = massElement(db, {});
    roofService.dormerRoofs.insert(dormerRoof);
    QzQntRoofData roofRecord;
    roofRecord.material = L"Ziegel";
    roofRecord.exteriorSurface = 4.0e6;
    roofRecord.mainIds.Add(21);
    l = fields(dormerRoof, &roofRecord, true, 0, true, QzQntEntityType::kRoof, 0);
    EXPECT_EQ(l.kind, CString(qtext(8593).c_str()));
    EXPECT_EQ(std::wstring(l.id.GetString()), idOf(8594, 21));
    EXPECT_EQ(l.material, CString(L"Ziegel"));
    EXPECT_DOUBLE_EQ(l.value, 4.0);
    EXPECT_EQ(l.number, 21u) << "an entity line takes the record's number";

    // A polyline of 18,000 mm.
    auto* poly = new KvDbPolyline;
    const KvDbObjectId polyId = testkit::addEntity(db, poly);
    QzQntPLineData polyRecord;
    polyRecord.length = 18000;
    polyRecord.mainIds.Add(4);
    l = fields(polyId, &polyRecord, true, 0, true, QzQntEntityType::k2dElement, 0);
    EXPECT_DOUBLE_EQ(l.value, 18.0);
    EXPECT_EQ(l.unit, CString(qtext(8542).c_str()));
    EXPECT_EQ(std::wstring(l.id.GetString()), idOf(8567, 4));
    EXPECT_TRUE(l.material.IsEmpty());
}

TEST_F(TakeOffSheetTest, RoofWindowsAndDormersAreKnownByTheirClassNames) {
    testkit::RoofModuleClasses roofModule;
    const KvDbObjectId window = testkit::addEntity(db, new testkit::ZevaDbRoofWindow);
    const KvDbObjectId dormer = testkit::addEntity(db, new testkit::ZevaDbDormer);
    QzQntWindowData glazing;
    glazing.material = L"Glas";
    glazing.mainIds.Add(5);
    QzQntRoofSlabData slab;
    slab.material = L"Ziegel";
    slab.mainIds.Add(6);
    Line l = fields(window, &glazing, true, 0, true, QzQntEntityType::kWindow, 0);
    EXPECT_EQ(l.kind, CString(qtext(8515).c_str())) << "a roof window is a window";
    EXPECT_EQ(std::wstring(l.id.GetString()), idOf(8549, 5));
    EXPECT_EQ(l.material, CString(L"Glas")) << "the filling record's material";
    l = fields(window, &slab, false, 0, true, QzQntEntityType::kNone, 15);
    EXPECT_EQ(l.material, CString(L"Ziegel")) << "on a roof-slab part: the record's own material";
    l = fields(dormer, &slab, false, 0, true, QzQntEntityType::kNone, 15, 2);
    EXPECT_EQ(l.kind, CString(qtext(8595).c_str()));
    EXPECT_EQ(l.unit, CString(qtext(8545).c_str()));
    EXPECT_DOUBLE_EQ(l.value, 1);
    EXPECT_EQ(l.ply, -1);
    EXPECT_EQ(std::wstring(l.id.GetString()), idOf(8596, 6));
    for (const KvDbObjectId& id : {window, dormer}) {
        KvDbObject* o = nullptr;
        ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(o->erase(), Korv::eOk);
        o->close();
    }
}

// Records what the workbook writers were handed.
class WriterLog : public JnUiBPQOutput::Observer {
public:
    WriterLog() { JnUiBPQOutput::setObserver(this); }
    ~WriterLog() override { JnUiBPQOutput::setObserver(nullptr); }
    void sheetPrepared(const JnUiBPQOutput::PreparedSheet& sheet) override { sheets.push_back(sheet); }
    void workbookStarted(const JnUiBPQOutput& output) override {
        ++starts;
        selection = output.selectionName();
    }
    std::vector<JnUiBPQOutput::PreparedSheet> sheets;
    int starts = 0;
    CString selection;
};

std::vector<std::wstring> shownKeys(const JnUiRangeInfoList& list) {
    std::vector<std::wstring> keys;
    for (const JnUiRangeInfo& c : list)
        if (c.shown) keys.push_back(c.key.GetString());
    return keys;
}

TEST_F(TakeOffSheetTest, ColumnListsFollowTheRangeFlagsAndThePresentTypes) {
    QzArray<bool> flags[JnUiQntPropSheet::kTypeCount];
    bool present[JnUiQntPropSheet::kTypeCount] = {};
    present[0] = true;
    for (int i = 0; i < 15; ++i) flags[0].Add(i == 3 || i == 14);
    JnUiRangeInfoList walls = JnUiQntPropSheet::columnList(0, flags, present, false);
    EXPECT_EQ(walls.size(), 24u);
    EXPECT_EQ(shownKeys(walls), (std::vector<std::wstring>{L"_Story", L"_Style", L"_SubArea", L"_Operator", L"_Area",
                                                           L"_VOBArea", L"_PropertySets"}));
    flags[0][14] = false;
    EXPECT_EQ(JnUiQntPropSheet::columnList(0, flags, present, false).size(), 23u) << "no property-sets entry at all";
    flags[0][7] = true;
    EXPECT_EQ(shownKeys(JnUiQntPropSheet::columnList(0, flags, present, false)).size(), 6u) << "flag 7 steers nothing";
    flags[0][8] = true;
    const std::vector<std::wstring> withNumbers = shownKeys(JnUiQntPropSheet::columnList(0, flags, present, true));
    EXPECT_NE(std::find(withNumbers.begin(), withNumbers.end(), L"_Ply"), withNumbers.end());
    EXPECT_NE(std::find(withNumbers.begin(), withNumbers.end(), L"_TotalPriceCumulated"), withNumbers.end());

    // Window assemblies: type 2 alone shows the material only through type 6's flag.
    present[2] = true;
    for (int i = 0; i < 12; ++i) flags[6].Add(i == 1);
    for (int i = 0; i < 9; ++i) flags[2].Add(i == 0);
    const std::vector<std::wstring> assemblies = shownKeys(JnUiQntPropSheet::columnList(15, flags, present, false));
    EXPECT_EQ(assemblies,
              (std::vector<std::wstring>{L"_Story", L"_Style", L"_Description", L"_Material", L"_Number", L"_ID"}));
    EXPECT_TRUE(JnUiQntPropSheet::columnList(99, flags, present, false).empty());
}

class TakeOffRunTest : public qntuitest::QuantitiesHostTest {
protected:
    void SetUp() override {
        QuantitiesHostTest::SetUp();
        sheet = std::make_unique<JnUiQntPropSheet>(nullptr, 0, 0);
    }
    void TearDown() override {
        sheet.reset();
        QuantitiesHostTest::TearDown();
    }
    void chooseOutput(unsigned kind) { chooseOutput(CString(qtext(kind).c_str())); }
    void chooseOutput(const CString& name) {
        auto* output = dynamic_cast<QzUiLeafProperty<CString>*>(sheet->mainPage()->getProperty(1104));
        ASSERT_NE(output, nullptr);
        output->setVal(name);
        sheet->mainPage()->childWasChanged(sheet->mainPage()->getProperty(1104), 0);
    }
    void graphicMode(bool on) {
        dynamic_cast<QzUiButton*>(sheet->mainPage()->getProperty(1101))->setVal(on ? 0 : 1);
        dynamic_cast<QzUiButton*>(sheet->mainPage()->getProperty(1102))->setVal(on ? 1 : 0);
    }
    std::unique_ptr<JnUiQntPropSheet> sheet;
    WriterLog log;
};

TEST_F(TakeOffRunTest, TheOutputKindDecidesTheRoute) {
    testkit::TenderExportDouble tender;
    testkit::AttachedService<ZevaIfGaebExport> attached(L"ZevaDbVarsGaebExport", &tender);
    testkit::TenderUiLoaded loaded;
    chooseOutput(5227);
    sheet->runTakeOff();
    EXPECT_EQ(tender.runs, 1) << "the tender kind runs the tender export";
    EXPECT_EQ(log.starts, 0);

    chooseOutput(5204);
    kvui::FileRequest seen;
    ui().expectFile([&](const kvui::FileRequest& r) {
        seen = r;
        return std::optional<std::wstring>();
    });
    sheet->runTakeOff();
    EXPECT_NE(seen.proposed.find(L"_btm.xsa"), std::wstring::npos) << "the exchange file is asked for";

    chooseOutput(5206);
    ui().expectFile([&](const kvui::FileRequest& r) {
        seen = r;
        return std::optional<std::wstring>();
    });
    sheet->runTakeOff();
    EXPECT_NE(seen.proposed.find(L"_btm.xml"), std::wstring::npos) << "the XML file is asked for";
    EXPECT_EQ(tender.runs, 1);
    EXPECT_EQ(log.starts, 0);

    // The same text in other letters is a template name.
    CString other(qtext(5206).c_str());
    other.MakeUpper();
    ASSERT_NE(other, CString(qtext(5206).c_str()));
    chooseOutput(other);
    graphicMode(true);
    std::wstring told;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
        told = r.text;
        return IDOK;
    });
    sheet->runTakeOff();
    EXPECT_EQ(log.starts, 1) << "a workbook run starts the workbook even without picks";
    EXPECT_EQ(told, qtext(8381)) << "a template that is not there is told, not passed over";
    EXPECT_TRUE(log.sheets.empty()) << "graphic mode without picks calls no writer";
    for (int t = 0; t < JnUiQntPropSheet::kTypeCount; ++t) EXPECT_FALSE(sheet->typePresent(t)) << t;
}

TEST_F(TakeOffRunTest, PickedRoofsGiveOneRoofSheetAndTheCountNamesTheSelection) {
    graphicMode(true);
    chooseOutput(CString(L"Vorlage.xlt"));
    JnUiBPQSelGraphPage* page = sheet->graphicSelectionPage();
    ASSERT_NE(page, nullptr);
    testkit::RoofDouble roofService;
    testkit::AttachedService<ZevaIfDormex> attachedRoof(L"ZevaDbVarsRoof", &roofService);
    KvArray<KvDbObjectId> ids;
    ids.append(massElement(db, {0, 0, 19}));
    ids.append(testkit::addEntity(db, new QelDbRoof));
    ids.append(wall(db));
    page->setPickedEntities(ids, true, QzArray<KvDbHandle>(), QzArray<QzArray<KvDbHandle>>());
    dynamic_cast<QzUiDistPrecStatic*>(page->getProperty(1105))->setVal(3.7);
    ui().expectMessageBox(IDOK); // the template is not there
    sheet->runTakeOff();
    ASSERT_EQ(log.sheets.size(), 2u);
    EXPECT_EQ(log.sheets[0].writer, CString(L"writeWallSheet"));
    EXPECT_EQ(log.sheets[1].writer, CString(L"writeRoofSheet"));
    EXPECT_EQ(log.sheets[1].recordType, QzQntEntityType::kRoof) << "roofs and composite roofs share one call";
    EXPECT_EQ(log.selection, CString((qtext(5171) + L"3").c_str())) << "the count truncated, no separator";
}

// A value a writer cannot convert ends the run with a message, before any workbook.
TEST_F(TakeOffRunTest, AValueThatDoesNotConvertIsToldAndNoWorkbookStarts) {
    struct Failing : JnUiBPQOutput::Observer {
        void sheetPrepared(const JnUiBPQOutput::PreparedSheet&) override { throw _com_error(DISP_E_TYPEMISMATCH); }
        void workbookStarted(const JnUiBPQOutput&) override { ++starts; }
        int starts = 0;
    } failing;
    graphicMode(true);
    chooseOutput(CString(L"Vorlage.xlt"));
    JnUiBPQSelGraphPage* page = sheet->graphicSelectionPage();
    ASSERT_NE(page, nullptr);
    KvArray<KvDbObjectId> ids;
    ids.append(wall(db));
    page->setPickedEntities(ids, true, QzArray<KvDbHandle>(), QzArray<QzArray<KvDbHandle>>());
    std::wstring told;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
        told = r.text;
        return IDOK;
    });
    JnUiBPQOutput::setObserver(&failing);
    sheet->runTakeOff();
    JnUiBPQOutput::setObserver(&log);
    EXPECT_EQ(told, qtext(8382));
    EXPECT_EQ(failing.starts, 0);
}

// A node or cell of the quantity tree that cannot be made ends the run with a message,
// before any sheet or workbook: a bill a figure short is no bill.
TEST_F(TakeOffRunTest, ACellTheOutputCannotMakeIsToldAndNoWorkbookStarts) {
    graphicMode(true);
    chooseOutput(CString(L"Vorlage.xlt"));
    JnUiBPQSelGraphPage* page = sheet->graphicSelectionPage();
    ASSERT_NE(page, nullptr);
    KvArray<KvDbObjectId> ids;
    ids.append(wall(db));
    page->setPickedEntities(ids, true, QzArray<KvDbHandle>(), QzArray<QzArray<KvDbHandle>>());
    // The take-off's record of the wall: one ply, its main area.
    QzQntWallData record;
    record.mainIds.Add(1);
    record.story = L"EG";
    record.styleName = L"Außenwand";
    QzQntWallPlyData ply;
    ply.componentName = L"Kern";
    ply.width = 0.2;
    ply.length = 4;
    ply.height = 2.5;
    record.plies.Add(ply);
    QzQntEntityData part;
    part.setType(QzQntEntityType::kWall);
    part.setQuantities(&record);
    QzQntSubAreaData main;
    main.setName(L"Wandfläche");
    main.setQuantities(&record);
    part.addSubArea(main);
    QzArray<QzQntEntityData> records;
    records.Add(part);
    sheet->quantitiesGrid()->setVal(records);
    std::wstring told;
    const auto answer = [&](const kvui::MessageBoxRequest& r) {
        told = r.text;
        return IDOK;
    };
    // Sees the run's sheets and workbook, and how many non-throwing allocations the run
    // had made when the wall's sheet was prepared: the last of them are the tree's.
    struct Counting : JnUiBPQOutput::Observer {
        void sheetPrepared(const JnUiBPQOutput::PreparedSheet&) override {
            if (sheets++ == 0) madeBefore = qntuitest::tNothrowAllocations;
        }
        void workbookStarted(const JnUiBPQOutput&) override { ++starts; }
        int sheets = 0, starts = 0, madeBefore = 0;
    };
    Counting whole;
    JnUiBPQOutput::setObserver(&whole);
    // The whole run: the wall's sheet is prepared and the workbook started (the template
    // is not there, which is told).
    ui().expectMessageBox(answer);
    qntuitest::tNothrowAllocations = 0;
    sheet->runTakeOff();
    EXPECT_EQ(whole.sheets, 1);
    EXPECT_EQ(whole.starts, 1);
    EXPECT_EQ(told, qtext(8381));
    // The tree of the one wall: its story, element, ply and sub-area nodes and 15 cells.
    ASSERT_GT(whole.madeBefore, 18);
    for (int back : {0, 1, 9, 18}) {
        const int failing = whole.madeBefore - back;
        Counting cut;
        JnUiBPQOutput::setObserver(&cut);
        told.clear();
        ui().expectMessageBox(answer);
        qntuitest::tFailNothrowAllocation = failing;
        sheet->runTakeOff();
        qntuitest::tFailNothrowAllocation = 0;
        EXPECT_EQ(told, qtext(8383)) << "allocation " << failing;
        EXPECT_EQ(cut.sheets, 0) << "allocation " << failing;
        EXPECT_EQ(cut.starts, 0) << "allocation " << failing;
    }
    JnUiBPQOutput::setObserver(&log);
}

TEST_F(TakeOffSheetTest, ADrawingsFirstTakeOffOffersTheStandardCalculationOnTheStandardRange) {
    ASSERT_TRUE(ZevaDictQntBpCalculation(db).getAt(L"Standard").isNull()) << "a drawing without a take-off";
    CString calculation, range;
    LRESULT outputs = 0;
    {
        JnUiQntPropSheet sheet(nullptr, 0, 0);
        sheet.enableMruAndPreview(false);
        ui().expectDialog({L"ZevaQuantitiesUi", 1015}, [&](kvui::DialogDriver& d) {
            JnUiBPQMainPage* main = sheet.mainPage();
            calculation = main->catalogGroup()->getSelectedName();
            range = dynamic_cast<QzUiStyleCombo*>(main->getProperty(1103))->getVal();
            outputs = ::SendMessageW(d.control(1104), CB_GETCOUNT, 0, 0);
            d.cancel();
        });
        sheet.DoModal();
    }
    EXPECT_EQ(std::wstring(calculation.GetString()), L"Standard");
    EXPECT_EQ(std::wstring(range.GetString()), L"Standard");
    // The workbook kinds the page always offers (XSA and XML) at least: the list was filled.
    EXPECT_GE(outputs, 2);
    EXPECT_FALSE(ZevaDictQntBpCalculation(db).getAt(L"Standard").isNull());
}

TEST_F(TakeOffSheetTest, PagesOfTheModeAndTheTenderExportLetsGoOfTheGrid) {
    testkit::TenderExportDouble tender;
    tender.pageFactory = [](unsigned short mode) -> void* {
        if (mode != 2) return nullptr;
        return static_cast<QzUiPropertyPage*>(new TenderPage());
    };
    testkit::AttachedService<ZevaIfGaebExport> attached(L"ZevaDbVarsGaebExport", &tender);
    testkit::TenderUiLoaded loaded;
    std::vector<unsigned> tabs;
    bool selectionEnabled = true;
    {
        JnUiQntPropSheet sheet(nullptr, 0, 0);
        sheet.enableMruAndPreview(false);
        ui().expectDialog({L"ZevaQuantitiesUi", 1015}, [&](kvui::DialogDriver& d) {
            JnUiBPQMainPage* main = sheet.mainPage();
            dynamic_cast<QzUiButton*>(main->getProperty(1101))->setVal(1);
            dynamic_cast<QzUiButton*>(main->getProperty(1102))->setVal(0);
            sheet.childWasChanged(main->getProperty(1101), 0);
            ASSERT_NE(sheet.selCritPage(), nullptr);
            sheet.loadCalculationEntities();
            ASSERT_NE(tender.heldRecords(), nullptr) << "a load hands the grid's records over";
            dynamic_cast<QzUiButton*>(main->getProperty(1101))->setVal(0);
            dynamic_cast<QzUiButton*>(main->getProperty(1102))->setVal(1);
            sheet.childWasChanged(main->getProperty(1102), 0);
            EXPECT_EQ(tender.heldRecords(), nullptr) << "withdrawn before the grid was rebuilt";
            for (int i = 0; i < sheet.GetPageCount(); ++i)
                tabs.push_back(dynamic_cast<QzUiPropertyPage*>(sheet.GetPage(i))->getId());
            auto* combo = dynamic_cast<CWnd*>(main->getProperty(1077));
            selectionEnabled = combo->GetSafeHwnd() == nullptr || combo->IsWindowEnabled();
            sheet.loadCalculationEntities();
            // The page offers the standard calculation; renamed while the sheet is open, it leaves
            // OK no stored calculation to take the grid's edits.
            ASSERT_EQ(ZevaDictQntBpCalculation(db).rename(L"Standard", L"Umbenannt"), Korv::eOk);
            ui().expectMessageBox(IDOK);
            d.ok();
        });
        sheet.DoModal();
        EXPECT_NE(tender.heldRecords(), nullptr);
    }
    EXPECT_EQ(tender.heldRecords(), nullptr) << "a closed sheet leaves the tender export no address";
    EXPECT_EQ(tabs, (std::vector<unsigned>{1015, 1016, 1004, 1008, 37501}));
    EXPECT_FALSE(selectionEnabled) << "the stored selection is not used in graphic mode";
    EXPECT_NE(transcript().find(qtext(37500)), std::wstring::npos)
        << "OK without a stored calculation tells that the grid's edits were not stored";
    QzRegistry_ reg(L"BP_Quantitities\\Dialog", KvDb::kForRead, CString(), false);
    CString widths;
    EXPECT_FALSE(reg.getString(L"1098", widths)) << "no column widths after a failed write-back";
}

TEST_F(TakeOffSheetTest, GraphicPageKeepsEachModesPicksWithTheirPaths) {
    JnUiQntPropSheet sheet(nullptr, 0, 0);
    JnUiBPQSelGraphPage* page = sheet.graphicSelectionPage();
    ASSERT_NE(page, nullptr);
    KvArray<KvDbObjectId> ids;
    bool byKind = false;
    QzArray<KvDbHandle> handles;
    QzArray<QzArray<KvDbHandle>> paths;
    page->pickedEntities(ids, byKind, handles, paths);
    EXPECT_TRUE(byKind && ids.length() == 0) << "a new page picks by kind and holds nothing";

    const KvDbObjectId w = wall(db);
    testkit::RoofDouble roofService;
    testkit::AttachedService<ZevaIfDormex> attachedRoof(L"ZevaDbVarsRoof", &roofService);
    const KvDbObjectId roof = massElement(db, {0, 0, 19});
    const KvDbObjectId line = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    for (int round = 0; round < 2; ++round) {
        kvcore::InputQueue::instance().select({w, roof, line});
        page->pickByKind();
    }
    const auto count = [&](unsigned id) { return dynamic_cast<QzUiDistPrecStatic*>(page->getProperty(id))->getVal(); };
    EXPECT_EQ(count(1106), 1) << "the same wall picked twice counts once";
    EXPECT_EQ(count(1114), 1) << "a composite roof counts under roofs";
    EXPECT_EQ(count(1140), 1) << "a line counts with the 2D elements";
    EXPECT_EQ(count(1105), 3);

    // One individual pick of a nested wall: its path stays with the individual set.
    QzArray<KvDbHandle> nested;
    nested.Add(KvDbHandle(0x77));
    QzArray<QzArray<KvDbHandle>> nestedPaths;
    nestedPaths.Add(nested);
    KvArray<KvDbObjectId> single;
    single.append(w);
    single.append(w);
    QzArray<KvDbHandle> singleHandles;
    singleHandles.Add(KvDbHandle(0x55));
    singleHandles.Add(KvDbHandle(0x55));
    nestedPaths.Add(nested);
    page->setPickedEntities(single, false, singleHandles, nestedPaths);
    EXPECT_EQ(count(1117), 2) << "two entries of the same wall";
    page->setMode(true);
    page->pickedEntities(ids, byKind, handles, paths);
    EXPECT_EQ(ids.length(), 0) << "setting a stored selection emptied the other mode";
    kvcore::InputQueue::instance().select({roof});
    page->pickByKind();
    page->pickedEntities(ids, byKind, handles, paths);
    ASSERT_EQ(ids.length(), 1);
    ASSERT_EQ(paths.GetSize(), 1);
    EXPECT_EQ(paths[0].GetSize(), 0) << "the by-kind set has its own paths";
    page->setMode(false);
    page->pickedEntities(ids, byKind, handles, paths);
    ASSERT_EQ(ids.length(), 2);
    ASSERT_EQ(paths.GetSize(), 2);
    EXPECT_EQ(paths[0][0], KvDbHandle(0x77)) << "the individual set keeps its paths";

    page->setMode(true);
    page->clearByKind();
    page->pickedEntities(ids, byKind, handles, paths);
    EXPECT_EQ(ids.length(), 0);
    EXPECT_EQ(page->kindCounts().GetSize(), 23);
    EXPECT_EQ(count(1105), 0);
    page->setMode(false);
    page->pickedEntities(ids, byKind, handles, paths);
    EXPECT_EQ(ids.length(), 2) << "clearing one mode leaves the other";
}

} // namespace

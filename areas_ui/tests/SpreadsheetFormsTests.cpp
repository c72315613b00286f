// The spreadsheet forms of the area evaluation: sheet names, the row texts of the
// living-area forms, the net-floor-area sums, orderings and collection.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AreasUiTestSupport.h"
#include "ForwardingDispatch.h"
#include "XmlTestSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiExcelAutomation.h"
#include "ZevaAreasUi/JnUiFormWoflOutput.h"
#include "ZevaAreasUi/JnUiNFADin277Output.h"
#include "ZevaAreasUi/JnUiXMLOutput.h"
#include "ZevaBaseDb/QzDbTmpFileManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcom/dispatch.h"
#include "kvcom/objbase.h"
#include "kvdb/KvDbEntity.h"
#include "kvwin/headless.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/TempDir.h"
#include "testkit/Workbooks.h"
#include "xlauto/xlauto.h"

namespace {

using SubAreaData = JnDbAreaRoomData::SubAreaData;
using GroupMember = JnDbAreaRoomGroupData::SubRoom;

QelGeRing formsRing(std::initializer_list<KvGePoint2d> points) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : points) pts.append(p);
    return QelGeRing(pts);
}

// ---- sheet names ---------------------------------------------------------------------

TEST(SpreadsheetSheetNames, CleanedCutAndUniqueIgnoringCase) {
    const CString forty(L"A123456789B123456789C123456789D123456789");
    struct Case {
        const char* name;
        CString base;
        std::vector<CString> taken;
        int firstSuffix;
        CString expected;
    };
    const Case cases[] = {
        {"plain", L"Flat", {L"Wohnflächenberechnung"}, 1, L"Flat"},
        {"second of a name", L"Flat", {L"Flat"}, 2, L"Flat (2)"},
        {"third of a name", L"Flat", {L"Flat", L"Flat (2)"}, 3, L"Flat (3)"},
        {"forbidden characters", L"A/B*C:D?E\\F[G]", {}, 1, L"A_B_C_D_E_F_G_"},
        {"cut to 31", forty, {}, 1, forty.Left(31)},
        {"equal after cleaning", L"A_B", {L"A/B", L"a_b"}, 1, L"A_B (2)"},
        {"equal to the form's name ignoring case",
         L"WOHNFLÄCHENBERECHNUNG",
         {L"Wohnflächenberechnung"},
         1,
         L"WOHNFLÄCHENBERECHNUNG (2)"},
        {"suffix keeps its room in 31", forty, {forty.Left(31)}, 2, forty.Left(27) + L" (2)"},
        {"suffix taken as well", L"Flat", {L"Flat", L"flat (2)"}, 2, L"Flat (3)"},
        {"edge apostrophes and empty", L"''", {}, 1, L"_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString name = JnUiExcelAutomation::uniqueSheetName(c.base, c.taken, c.firstSuffix);
        EXPECT_EQ(std::wstring(name.GetString()), std::wstring(c.expected.GetString()));
        EXPECT_LE(name.GetLength(), JnUiExcelAutomation::kMaxSheetName);
    }
}

// ---- net-floor-area sums and orderings -------------------------------------------------

SubArea nfaEntry(double area, const wchar_t* heightClass, std::initializer_list<double> shapes = {}) {
    SubArea s;
    s.area = area;
    s.heightClass = heightClass;
    for (double a : shapes) {
        SubAreaDissection d;
        d.area = a;
        s.dissections.Add(d);
    }
    return s;
}

NFADin277Output nfaRow(const wchar_t* number, const wchar_t* usage, wchar_t sector, double propReduction,
                       std::initializer_list<SubArea> entries, const wchar_t* story = L"EG") {
    NFADin277Output row;
    row.roomNumber = number;
    row.usageType = usage;
    row.nfaDivision = usage;
    row.detailedUsage = usage;
    row.sector = sector;
    row.propReduction = propReduction;
    row.story = story;
    for (const SubArea& e : entries) row.subAreas.Add(e);
    return row;
}

TEST(NetFloorAreaSums, ReducedAreasByUsageSectorAndHeightClass) {
    QzArray<NFADin277Output> rows;
    rows.Add(nfaRow(L"1", L"NUF 1", L'a', 10,
                    {nfaEntry(20, JnUiNFADin277Output::kHigh, {12, 8}), nfaEntry(4, JnUiNFADin277Output::kLow),
                     nfaEntry(-1, JnUiNFADin277Output::kHigh)}));
    double sum = 0;
    JnUiNFADin277Output::sumOfUsage(rows, L"NUF 1", L'a', true, sum);
    EXPECT_NEAR(sum, 20.7, 1e-9);
    JnUiNFADin277Output::sumOfUsageAndHeightClass(rows, JnUiNFADin277Output::kHigh, L"NUF 1", L'a', true, sum);
    EXPECT_NEAR(sum, 17.1, 1e-9);
    JnUiNFADin277Output::sumOfUsageAndHeightClass(rows, JnUiNFADin277Output::kLow, L"NUF 1", L'a', true, sum);
    EXPECT_NEAR(sum, 3.6, 1e-9);
    JnUiNFADin277Output::sumOfUsage(rows, L"NUF 1", L'b', true, sum);
    EXPECT_EQ(sum, 0.0) << "another sector counts nothing";
    JnUiNFADin277Output::sumOfUsage(rows, L"nuf 1", L'a', true, sum);
    EXPECT_EQ(sum, 0.0) << "usage texts compare case-sensitively";
    // Without the area source the shapes count: 12 + 8 less 10 %.
    JnUiNFADin277Output::sumOfDivision(rows, L"NUF 1", L'a', false, 0, sum);
    EXPECT_NEAR(sum, 18.0, 1e-9);
    JnUiNFADin277Output::sumOfDivisionAndHeightClass(rows, JnUiNFADin277Output::kLow, L"NUF 1", L'a', false, 2, sum);
    EXPECT_EQ(sum, 0.0);
}

TEST(NetFloorAreaSums, StoryRowsByNumberTextAndGroupsByHeightClass) {
    QzArray<NFADin277Output> rows;
    rows.Add(nfaRow(L"2", L"B", L'a', 0, {nfaEntry(1, JnUiNFADin277Output::kLow)}));
    rows.Add(nfaRow(L"10", L"A", L'a', 0, {nfaEntry(1, JnUiNFADin277Output::kHigh)}));
    rows.Add(nfaRow(L"1", L"C", L'a', 0, {nfaEntry(1, JnUiNFADin277Output::kHigh)}, L"OG"));
    rows.Add(nfaRow(L"1", L"A", L'a', 0, {nfaEntry(1, JnUiNFADin277Output::kHigh)}));
    QzArray<NFADin277Output> selected;
    JnUiNFADin277Output::rowsOfStory(Story{L"EG", 0, CString()}, rows, selected);
    ASSERT_EQ(selected.GetSize(), 3);
    EXPECT_EQ(std::wstring(selected[0].roomNumber), L"1");
    EXPECT_EQ(std::wstring(selected[1].roomNumber), L"10");
    EXPECT_EQ(std::wstring(selected[2].roomNumber), L"2");

    QzArray<CString> usages;
    JnUiNFADin277Output::usageTypesByHeightClass(rows, usages);
    ASSERT_EQ(usages.GetSize(), 3);
    EXPECT_EQ(std::wstring(usages[0]), L"A");
    EXPECT_EQ(std::wstring(usages[1]), L"C");
    EXPECT_EQ(std::wstring(usages[2]), L"B") << "a type only below 1,50 m comes last";
}

// ---- rooms in a drawing --------------------------------------------------------------

class SpreadsheetFormsRoomsTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setLengthPrecision(2);
        vars->setAreaPrecision(2);
        vars->setUseAreaRounding(false);
        vars->setNeglectBelowFlag(false);
        vars->setCalculationType(static_cast<ZevaDbVarsAreasQuantities::CalculationType>(0));
        collectionType = static_cast<int>(vars->collectionType());
        vars->close();
    }

    KvDbObjectId room(const wchar_t* number, const QelGeProfile& outline, unsigned short accountability = 100,
                      QzArray<SubAreaData> subs = {}, const wchar_t* level = L"EG") {
        auto* r = new ZevaDbAreaRoom;
        r->setProfile(outline);
        r->setRoomNumber(number);
        r->setDescription(L"Room|A");
        r->setUsageType(L"NUF 1");
        r->setSector(collectionType == 2 ? L'R' : L'a');
        r->setAccountability(accountability);
        r->setCollectionType(static_cast<ZevaDbAreaRoom::CollectionType>(collectionType));
        EXPECT_EQ(r->setLevel(level), Korv::eOk);
        r->setSubAreas(subs);
        return testkit::addEntity(db, r);
    }

    KvDbObjectId group(const wchar_t* description, std::initializer_list<KvDbObjectId> members) {
        auto* g = new ZevaDbRoomGroup;
        QzArray<GroupMember> list;
        for (const KvDbObjectId& id : members) {
            GroupMember m;
            m.roomId = id;
            m.handle = id.handle();
            list.Add(m);
        }
        g->setSubRooms(list);
        g->setDescription(description);
        return testkit::addEntity(db, g);
    }

    void addMember(const KvDbObjectId& groupId, const KvDbObjectId& member) {
        ZevaDbRoomGroup* g = nullptr;
        ASSERT_EQ(ZevaDbRoomGroup::open(g, groupId, KvDb::kForWrite), Korv::eOk);
        QzArray<GroupMember> list = g->subRooms();
        GroupMember m;
        m.roomId = member;
        m.handle = member.handle();
        list.Add(m);
        g->setSubRooms(list);
        g->close();
    }

    static AreaEvalData entry(const KvDbObjectId& id, const wchar_t* description = L"") {
        AreaEvalData e;
        e.objectId = id;
        e.handle = id.handle();
        e.description = description;
        return e;
    }

    int collectionType = 0;
};

TEST_F(SpreadsheetFormsRoomsTest, RowTextsJoinShapesWrapFactorsAndDeductInFull) {
    // A 4 x 3 rectangle and a right triangle of legs 2 and 3 apart from it.
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(formsRing({{0, 0}, {4, 0}, {4, 3}, {0, 3}})), Korv::eOk);
    ASSERT_EQ(outline.appendRing(formsRing({{10, 0}, {12, 0}, {10, 3}})), Korv::eOk);
    SubAreaData niche;
    niche.sign = '-';
    niche.accountability = 0;
    niche.profile = xmltest::box(1, 1, 2, 1);
    QzArray<SubAreaData> subs;
    subs.Add(niche);
    const KvDbObjectId id = room(L"1", outline, 50, subs);

    JnUiFormWoflOutput form(L"", L"", QzArray<AreaEvalData>(), QzArray<AreaEvalData>());
    ZevaDbAreaRoom* r = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForRead), Korv::eOk);
    FormRowData row;
    form.fillRowData(db, r, row);
    r->close();
    EXPECT_EQ(std::wstring(row.label), L"Room A");
    EXPECT_EQ(std::wstring(row.areaFormula), L"0,50*(4,00 * 3,00 + (2,00 * 3,00) / 2)");
    EXPECT_NEAR(row.area, 7.5, 1e-9);
    EXPECT_EQ(std::wstring(row.deductionFormula), L"2,00 * 1,00") << "a deduction at 0 % counts in full";
    EXPECT_NEAR(row.deduction, 2.0, 1e-9);
    EXPECT_NEAR(row.area - row.deduction, 5.5, 1e-9);
}

// A room's finishing deduction is a deduction of its row, so that the row's result is the
// living area the room carries.
TEST_F(SpreadsheetFormsRoomsTest, TheFinishingDeductionIsListedWithTheDeductions) {
    const KvDbObjectId id = room(L"1", xmltest::box(0, 0, 5, 4));
    ZevaDbAreaRoom* r = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForWrite), Korv::eOk);
    r->setIsFixedReduction(false);
    r->setPropReduction(3.0);
    r->close();
    JnUiFormWoflOutput form(L"", L"", QzArray<AreaEvalData>(), QzArray<AreaEvalData>());
    ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForRead), Korv::eOk);
    FormRowData row;
    form.fillRowData(db, r, row);
    const double living = r->livingArea();
    r->close();
    EXPECT_NEAR(row.area, 20.0, 1e-9);
    EXPECT_NEAR(row.deduction, 0.6, 1e-9);
    EXPECT_EQ(std::wstring(row.deductionFormula), L"0,03*(5,00 * 4,00)");
    EXPECT_NEAR(row.area - row.deduction, living, 1e-9);
}

TEST_F(SpreadsheetFormsRoomsTest, CollectionTakesEachRoomOnceThroughCyclicGroupsAndSkipsStaleMembers) {
    const KvDbObjectId a = room(L"1", xmltest::box(0, 0, 4, 5));
    const KvDbObjectId b = room(L"2", xmltest::box(10, 0, 2, 5));
    const KvDbObjectId gone = room(L"3", xmltest::box(20, 0, 2, 2));
    const KvDbObjectId c = room(L"4", xmltest::box(30, 0, 3, 3));
    const KvDbObjectId outer = group(L"Outer", {a});
    const KvDbObjectId inner = group(L"Inner", {outer, gone, b});
    addMember(outer, inner); // Outer holds Inner, which holds Outer again
    KvDbEntity* erased = nullptr;
    ASSERT_EQ(kvdbOpenObject(erased, gone, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(erased->erase(), Korv::eOk);
    erased->close();

    QzArray<AreaEvalData> rooms, groups;
    rooms.Add(entry(b));
    rooms.Add(entry(c));
    groups.Add(entry(outer));
    JnUiNFADin277Output output(L"", L"", rooms, groups, nullptr);
    std::vector<std::wstring> numbers;
    for (INT_PTR i = 0; i < output.rows().GetSize(); ++i) numbers.push_back(output.rows()[i].roomNumber.GetString());
    EXPECT_EQ(numbers, (std::vector<std::wstring>{L"1", L"2", L"4"}))
        << "the group's rooms first, the erased member skipped, room 2 listed once";
    ASSERT_GE(output.stories().GetSize(), 1);
    EXPECT_EQ(std::wstring(output.stories()[0].name), L"EG");
}


// ---- runs against the spreadsheet application ------------------------------------------

// Forwards every call to the application's object and wraps the objects it
// answers, failing the calls of one member as the application would.
class FailingDispatch : public areastest::ForwardingDispatch {
public:
    FailingDispatch(IDispatch* inner, DISPID failing, int* failures)
        : ForwardingDispatch(inner), mFailing(failing), mFailures(failures) {}
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* info,
                   UINT* argErr) override {
        if (id == mFailing && *mFailures > 0) {
            --*mFailures;
            if (info != nullptr) {
                *info = EXCEPINFO{};
                info->scode = E_FAIL;
                info->bstrSource = SysAllocString(L"Test");
                info->bstrDescription = SysAllocString(L"refused by the test");
            }
            return DISP_E_EXCEPTION;
        }
        // The application knows only its own objects as arguments.
        for (UINT i = 0; params != nullptr && i < params->cArgs; ++i) {
            VARIANT& arg = params->rgvarg[i];
            if (arg.vt == VT_DISPATCH && arg.pdispVal != nullptr)
                if (auto* proxy = dynamic_cast<FailingDispatch*>(arg.pdispVal)) arg.pdispVal = proxy->mInner;
        }
        const HRESULT hr = mInner->Invoke(id, riid, lcid, flags, params, result, info, argErr);
        if (SUCCEEDED(hr) && result != nullptr && result->vt == VT_DISPATCH && result->pdispVal != nullptr) {
            IDispatch* inner = result->pdispVal;
            result->pdispVal = new FailingDispatch(inner, mFailing, mFailures);
            inner->Release();
        }
        return hr;
    }

private:
    DISPID mFailing;
    int* mFailures;
};

class SpreadsheetFormsRunTest : public SpreadsheetFormsRoomsTest {
protected:
    void SetUp() override {
        SpreadsheetFormsRoomsTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        xlauto::registerServer();
        app = JnXl::attachApplication();
        ASSERT_TRUE(app);
    }
    void TearDown() override {
        if (registration != 0) (void)RevokeActiveObject(registration, nullptr);
        app.reset();
        xlauto::quitAll();
        CoUninitialize();
        SpreadsheetFormsRoomsTest::TearDown();
    }

    static _variant_t byName(IDispatch* target, const wchar_t* name, WORD flags, std::vector<_variant_t> args = {}) {
        return kvcom::invokeByName(target, name, flags, args);
    }
    static JnXl::Ref objectByName(IDispatch* target, const wchar_t* name, std::vector<_variant_t> args = {},
                                  WORD flags = DISPATCH_PROPERTYGET | DISPATCH_METHOD) {
        _variant_t v = byName(target, name, flags, std::move(args));
        if (v.vt != VT_DISPATCH || v.pdispVal == nullptr) return JnXl::Ref();
        v.pdispVal->AddRef();
        return JnXl::Ref(v.pdispVal);
    }

    // A template workbook with the named sheets and marker texts ({sheet, cell, text}), saved as .xlt.
    std::wstring makeTemplate(const char* file, const std::vector<CString>& sheetNames,
                              const std::vector<std::tuple<int, CString, CString>>& texts) {
        const JnXl::Ref books = objectByName(app.get(), L"Workbooks");
        const JnXl::Ref book = objectByName(books.get(), L"Add", {}, DISPATCH_METHOD);
        const JnXl::Ref sheets = objectByName(book.get(), L"Sheets");
        for (size_t i = 0; i < sheetNames.size(); ++i) {
            JnXl::Ref sheet = i == 0 ? objectByName(sheets.get(), L"Item", {_variant_t(1)})
                                     : objectByName(sheets.get(), L"Add", {}, DISPATCH_METHOD);
            byName(sheet.get(), L"Name", DISPATCH_PROPERTYPUT, {_variant_t(sheetNames[i].GetString())});
        }
        for (const auto& [index, address, text] : texts) {
            const JnXl::Ref sheet = objectByName(sheets.get(), L"Item", {_variant_t(sheetNames[index].GetString())});
            JnUiExcelAutomation::putText(sheet.get(), address, text);
        }
        const std::wstring path = L"C:\\" + std::wstring(file, file + std::strlen(file));
        byName(book.get(), L"SaveAs", DISPATCH_METHOD, {_variant_t(path.c_str())});
        byName(book.get(), L"Close", DISPATCH_METHOD, {_variant_t(false)});
        return path;
    }
    std::wstring formTemplate(unsigned sheetText) {
        return makeTemplate(sheetText == 8073 ? "wofl.xlt" : "living.xlt", {zeva::areas::text(sheetText)},
                            {{0, L"B5", zeva::areas::text(8035)}});
    }

    // The workbook opened last and its sheets.
    JnXl::Ref lastBook() const {
        const JnXl::Ref books = objectByName(app.get(), L"Workbooks");
        const int count = static_cast<int>(byName(books.get(), L"Count", DISPATCH_PROPERTYGET));
        return count > 0 ? objectByName(books.get(), L"Item", {_variant_t(count)}) : JnXl::Ref();
    }
    std::vector<std::wstring> sheetNames() const {
        std::vector<std::wstring> names;
        const JnXl::Ref book = lastBook();
        if (!book) return names;
        const JnXl::Ref sheets = objectByName(book.get(), L"Sheets");
        const int count = static_cast<int>(byName(sheets.get(), L"Count", DISPATCH_PROPERTYGET));
        for (int i = 1; i <= count; ++i)
            names.push_back(
                JnUiExcelAutomation::sheetName(objectByName(sheets.get(), L"Item", {_variant_t(i)}).get()).GetString());
        return names;
    }
    JnXl::Ref sheet(const CString& name) const {
        const JnXl::Ref sheets = objectByName(lastBook().get(), L"Sheets");
        return objectByName(sheets.get(), L"Item", {_variant_t(name.GetString())});
    }
    static _variant_t value(const JnXl::Ref& s, const wchar_t* address) {
        return byName(JnUiExcelAutomation::rangeOf(s.get(), address).get(), L"Value", DISPATCH_PROPERTYGET);
    }
    static double number(const JnXl::Ref& s, const wchar_t* address) {
        const _variant_t v = value(s, address);
        return v.vt == VT_R8 || v.vt == VT_I4 || v.vt == VT_R4 || v.vt == VT_I2 ? static_cast<double>(v) : -1e300;
    }
    static std::wstring text(const JnXl::Ref& s, const wchar_t* address) {
        const _variant_t v = value(s, address);
        return v.vt == VT_BSTR && v.bstrVal != nullptr ? std::wstring(v.bstrVal) : std::wstring();
    }
    static bool empty(const JnXl::Ref& s, const wchar_t* address) { return value(s, address).vt == VT_EMPTY; }
    static std::wstring format(const JnXl::Ref& s, const wchar_t* address) {
        return std::wstring(_bstr_t(
            byName(JnUiExcelAutomation::rangeOf(s.get(), address).get(), L"NumberFormat", DISPATCH_PROPERTYGET)));
    }

    // Puts a proxy in front of the running application that refuses `failing` calls of one member.
    void failCalls(DISPID failing, int count) {
        failures = count;
        if (registration != 0) (void)RevokeActiveObject(registration, nullptr);
        registration = 0;
        CLSID clsid{};
        ASSERT_TRUE(SUCCEEDED(CLSIDFromProgID(L"Excel.Application", &clsid)));
        auto* proxy = new FailingDispatch(app.get(), failing, &failures);
        ASSERT_TRUE(SUCCEEDED(RegisterActiveObject(proxy, clsid, ACTIVEOBJECT_STRONG, &registration)));
        proxy->Release();
    }
    bool alerts() const { return static_cast<bool>(JnXl::get(app.get(), JnXl::disp::DisplayAlerts)); }
    void setAlerts(bool on) { JnXl::put(app.get(), JnXl::disp::DisplayAlerts, _variant_t(on)); }

    // Rooms of 20, 15 (with a deduction of 2) and 10 square metres.
    std::vector<KvDbObjectId> threeRooms() {
        SubAreaData niche;
        niche.sign = '-';
        niche.accountability = 100;
        niche.profile = xmltest::box(1, 1, 2, 1);
        QzArray<SubAreaData> subs;
        subs.Add(niche);
        return {room(L"1", xmltest::box(0, 0, 4, 5)), room(L"2", xmltest::box(10, 0, 5, 3), 100, subs),
                room(L"3", xmltest::box(20, 0, 5, 2))};
    }
    static QzArray<AreaEvalData> entries(const std::vector<KvDbObjectId>& ids) {
        QzArray<AreaEvalData> list;
        for (const KvDbObjectId& id : ids) list.Add(entry(id));
        return list;
    }

    JnXl::Ref app;
    DWORD registration = 0;
    int failures = 0;
    CString outputPath = L"C:\\out.xls";
};

TEST_F(SpreadsheetFormsRunTest, TemplateDecidesWhichLivingAreaFormFillsIt) {
    const QzArray<AreaEvalData> rooms = entries(threeRooms());
    {
        SCOPED_TRACE("the form's own sheet is filled and takes the calculation sheet's name");
        const std::wstring path = formTemplate(8073);
        JnUiFormWoflOutput wofl(path.c_str(), outputPath, rooms, QzArray<AreaEvalData>());
        EXPECT_TRUE(wofl.run());
        EXPECT_EQ(sheetNames(), std::vector<std::wstring>{zeva::areas::text(8033).GetString()});
    }
    {
        SCOPED_TRACE("the calculation template goes back unsaved, then the calculation form fills it");
        const std::wstring path = formTemplate(8033);
        const size_t before = xlauto::openWorkbookNames().size();
        JnUiFormWoflOutput wofl(path.c_str(), outputPath, rooms, QzArray<AreaEvalData>());
        EXPECT_FALSE(wofl.run());
        EXPECT_EQ(xlauto::openWorkbookNames().size(), before) << "closed without saving";
        JnUiFormLivingOutput living(path.c_str(), outputPath, rooms, QzArray<AreaEvalData>());
        EXPECT_TRUE(living.run());
        EXPECT_EQ(xlauto::openWorkbookNames().size(), before + 1);
    }
    {
        SCOPED_TRACE("a template of neither kind is handed on by both");
        const std::wstring path = makeTemplate("other.xlt", {L"Other"}, {});
        JnUiFormWoflOutput wofl(path.c_str(), outputPath, rooms, QzArray<AreaEvalData>());
        EXPECT_FALSE(wofl.run());
        JnUiFormLivingOutput living(path.c_str(), outputPath, rooms, QzArray<AreaEvalData>());
        EXPECT_FALSE(living.run());
    }
    {
        SCOPED_TRACE("a missing template: reported and shown, the run counts as done");
        ui().expectMessageBox(IDOK);
        testing::internal::CaptureStdout();
        JnUiFormWoflOutput wofl(L"C:\\missing.xlt", outputPath, rooms, QzArray<AreaEvalData>());
        EXPECT_TRUE(wofl.run());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.rfind("Oops - hit an error!\n\tCode = ", 0), 0u) << out;
        EXPECT_NE(out.find("\tCode meaning = "), std::string::npos);
        EXPECT_NE(out.find("\tSource = "), std::string::npos);
    }
    {
        SCOPED_TRACE("without the application: false, nothing reported");
        const std::wstring path = formTemplate(8073);
        app.reset();
        xlauto::quitAll();
        xlauto::unregisterProgId();
        testing::internal::CaptureStdout();
        JnUiFormWoflOutput wofl(path.c_str(), outputPath, rooms, QzArray<AreaEvalData>());
        EXPECT_FALSE(wofl.run());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
}

TEST_F(SpreadsheetFormsRunTest, FormRowsTotalsAndInsertedRows) {
    const std::wstring path = formTemplate(8073);
    {
        // A room of a drawing file that cannot be read is skipped; the rest is written.
        QzArray<AreaEvalData> rooms = entries(threeRooms());
        AreaEvalData unreadable;
        unreadable.xrefName = L"C:\\missing\\other.dwg";
        unreadable.handle = KvDbHandle(0x4711);
        rooms.InsertAt(1, unreadable);
        JnUiFormWoflOutput wofl(path.c_str(), outputPath, rooms, QzArray<AreaEvalData>());
        ASSERT_TRUE(wofl.run());
        const JnXl::Ref s = sheet(zeva::areas::text(8033));
        EXPECT_EQ(number(s, L"E6"), 20);
        EXPECT_EQ(number(s, L"E7"), 15);
        EXPECT_EQ(number(s, L"H7"), 2);
        EXPECT_EQ(number(s, L"I6"), 20);
        EXPECT_EQ(number(s, L"I7"), 13);
        EXPECT_EQ(number(s, L"I8"), 10);
        EXPECT_TRUE(empty(s, L"H6")) << "a room without deduction leaves F and H empty";
        EXPECT_EQ(text(s, L"C6"), L"4,00 * 5,00");
        EXPECT_EQ(number(s, L"I22"), 45);
        EXPECT_EQ(number(s, L"I23"), 2);
        EXPECT_EQ(number(s, L"I24"), 43);
        // The saved workbook reads back with the same figures and formats.
        if (!testkit::openpyxlPython().empty()) {
            const std::vector<std::string> files = testkit::saveWorkbooks(tempDir() + "/xl");
            ASSERT_FALSE(files.empty());
            const std::string read = testkit::readXlsx(
                files.back(), "ws = wb.worksheets[0]\n"
                              "print(ws['E7'].value, ws['H7'].value, ws['I24'].value, ws['I24'].number_format, "
                              "ws['C7'].value)");
            EXPECT_EQ(read, "15 2 43 0.00 5,00 * 3,00\n");
        }
    }
    {
        SCOPED_TRACE("17 rooms insert row 22, numbered and framed; calculation type 1 writes no formulas");
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCalculationType(static_cast<ZevaDbVarsAreasQuantities::CalculationType>(1));
        vars->close();
        std::vector<KvDbObjectId> ids;
        for (int k = 0; k < 17; ++k) ids.push_back(room(L"9", xmltest::box(k * 10.0, 50, 2, 1)));
        JnUiFormWoflOutput wofl(path.c_str(), outputPath, entries(ids), QzArray<AreaEvalData>());
        ASSERT_TRUE(wofl.run());
        const JnXl::Ref s = sheet(zeva::areas::text(8033));
        EXPECT_EQ(number(s, L"A22"), 17);
        EXPECT_EQ(number(s, L"I22"), 2);
        EXPECT_EQ(number(s, L"I23"), 34);
        EXPECT_EQ(number(s, L"I25"), 34);
        EXPECT_TRUE(empty(s, L"C6"));
        EXPECT_TRUE(empty(s, L"F6"));
        EXPECT_EQ(number(s, L"E6"), 2);
    }
}

// A printed sum is the sum of the printed figures above it: rooms of 2.50 x 1.75 = 4.375,
// 2.00 x 3.50 = 7 and 2.50 x 1.75 = 4.375 m2 print 4.38, 7.00 and 4.38 (two decimals, half away
// from zero), so their sum is 15.76, where the unrounded 15.75 would print under them; the
// calculation form takes 3 % of those 15.76, 0.4728, printed -0.47, and prints 15.29 below.
TEST_F(SpreadsheetFormsRunTest, APrintedSumIsTheSumOfThePrintedRows) {
    const std::vector<KvDbObjectId> ids = {room(L"1", xmltest::box(0, 0, 2.5, 1.75)),
                                           room(L"2", xmltest::box(10, 0, 2, 3.5)),
                                           room(L"3", xmltest::box(20, 0, 2.5, 1.75))};
    {
        JnUiFormWoflOutput wofl(formTemplate(8073).c_str(), outputPath, entries(ids), QzArray<AreaEvalData>());
        ASSERT_TRUE(wofl.run());
        const JnXl::Ref s = sheet(zeva::areas::text(8033));
        const struct {
            const wchar_t* cell;
            double value;
        } cells[] = {{L"E6", 4.38}, {L"E7", 7},      {L"E8", 4.38}, {L"I6", 4.38},  {L"I7", 7},
                     {L"I8", 4.38}, {L"I22", 15.76}, {L"I23", 0},   {L"I24", 15.76}};
        for (const auto& c : cells) EXPECT_NEAR(number(s, c.cell), c.value, 1e-9) << c.cell;
    }
    {
        JnUiFormLivingOutput living(formTemplate(8033).c_str(), outputPath, entries(ids), QzArray<AreaEvalData>());
        ASSERT_TRUE(living.run());
        const JnXl::Ref s = sheet(zeva::areas::text(8033));
        EXPECT_NEAR(number(s, L"I22"), 15.76, 1e-9);
        EXPECT_NEAR(number(s, L"I23"), -0.47, 1e-9);
        EXPECT_NEAR(number(s, L"I24"), 15.29, 1e-9);
    }
}

// A room's long name wraps in the form's name column, as the template asks, and its row is
// saved as tall as its lines (read back from the saved workbook); a short name keeps its row
// one line high.
TEST_F(SpreadsheetFormsRunTest, ALongRoomNameWrapsAndItsRowTakesItsLines) {
    if (testkit::openpyxlPython().empty()) GTEST_SKIP() << "no python3 with openpyxl";
    const KvDbObjectId id = room(L"1", xmltest::box(0, 0, 4, 5));
    {
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForWrite), Korv::eOk);
        r->setDescription(L"Wohnen und Essen mit offener Küche und Zugang zur Terrasse");
        r->close();
    }
    const std::vector<KvDbObjectId> ids = {id, room(L"2", xmltest::box(10, 0, 5, 3))};
    // The template asks its names' and formulas' columns to wrap, as the product's does.
    const std::wstring path = formTemplate(8073);
    {
        const JnXl::Ref books = objectByName(app.get(), L"Workbooks");
        const JnXl::Ref book = objectByName(books.get(), L"Open", {_variant_t(path.c_str())}, DISPATCH_METHOD);
        const JnXl::Ref first = objectByName(objectByName(book.get(), L"Sheets").get(), L"Item", {_variant_t(1)});
        byName(JnUiExcelAutomation::rangeOf(first.get(), L"B6:C21").get(), L"WrapText", DISPATCH_PROPERTYPUT,
               {_variant_t(true)});
        for (const auto& [column, width] : {std::pair{L"B1", 30.0}, std::pair{L"C1", 24.0}})
            byName(JnUiExcelAutomation::rangeOf(first.get(), column).get(), L"ColumnWidth", DISPATCH_PROPERTYPUT,
                   {_variant_t(width)});
        byName(book.get(), L"SaveAs", DISPATCH_METHOD, {_variant_t(path.c_str())});
        byName(book.get(), L"Close", DISPATCH_METHOD, {_variant_t(false)});
    }
    JnUiFormWoflOutput wofl(path.c_str(), outputPath, entries(ids), QzArray<AreaEvalData>());
    ASSERT_TRUE(wofl.run());
    const std::vector<std::string> files = testkit::saveWorkbooks(tempDir() + "/xl");
    ASSERT_FALSE(files.empty());
    const std::string read = testkit::readXlsx(
        files.back(), "ws = wb.worksheets[0]\n"
                      "for r in (6, 7): print(repr(ws.cell(r, 2).value), ws.cell(r, 2).alignment.wrap_text, "
                      "ws.row_dimensions[r].height)");
    // Column B is 30 digits wide, 20 characters to a line: "Wohnen und Essen mit" / "offener Küche und"
    // / "Zugang zur Terrasse", three lines of 15 pt; "Room A" and the formulas ("4,00 * 5,00" in
    // column C, 24 wide) take one.
    EXPECT_EQ(read, "'Wohnen und Essen mit offener Küche und Zugang zur Terrasse' True 45.0\n'Room A' True None\n");
}

TEST_F(SpreadsheetFormsRunTest, CalculationBlockTakesThreePercentAndSubtractsTheTemplateCell) {
    const std::wstring path = formTemplate(8033);
    JnUiFormLivingOutput living(path.c_str(), outputPath, entries(threeRooms()), QzArray<AreaEvalData>());
    ASSERT_TRUE(living.run());
    const JnXl::Ref s = sheet(zeva::areas::text(8033));
    EXPECT_NEAR(number(s, L"I22"), 43, 1e-9);
    EXPECT_NEAR(number(s, L"I23"), -1.29, 1e-9);
    EXPECT_NEAR(number(s, L"I24"), 41.71, 1e-9);
    EXPECT_TRUE(empty(s, L"I25"));
    EXPECT_EQ(std::wstring(_bstr_t(
                  byName(JnUiExcelAutomation::rangeOf(s.get(), L"I26").get(), L"Formula", DISPATCH_PROPERTYGET))),
              L"=I24-I25");
    EXPECT_NEAR(number(s, L"I26"), 41.71, 1e-9);
    EXPECT_EQ(format(s, L"I22"), L"0,00");
    EXPECT_EQ(format(s, L"I26"), format(s, L"J26")) << "with rounding off the last cell keeps the template's format";
}

TEST_F(SpreadsheetFormsRunTest, CalculationBlockWithAreaRoundingRoundsEveryCellAndFormatsTheLast) {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setAreaPrecision(0);
    vars->setUseAreaRounding(true);
    vars->setAreaRoundingType(ZevaDbVarsAreasQuantities::kRoundNearest);
    vars->setAreaRoundingValue(0.5);
    vars->close();
    const std::wstring path = formTemplate(8033);
    JnUiFormLivingOutput living(path.c_str(), outputPath, entries(threeRooms()), QzArray<AreaEvalData>());
    ASSERT_TRUE(living.run());
    const JnXl::Ref s = sheet(zeva::areas::text(8033));
    // Each printed figure is rounded by the step, and the reduced sum adds the two printed
    // above it: 3 % of 43 is 1.29, 2.58 steps of 0.5, so the reduction is -1.5 (rounded by its
    // magnitude, as 1.29 would be) and 43 + (-1.5) = 41.5, which is 43 - 1.29 = 41.71 rounded
    // once too.
    EXPECT_NEAR(number(s, L"I22"), 43, 1e-9);
    EXPECT_NEAR(number(s, L"I23"), -1.5, 1e-9);
    EXPECT_NEAR(number(s, L"I24"), 41.5, 1e-9) << "the sum of the printed figures above it";
    EXPECT_NEAR(number(s, L"I26"), 41.5, 1e-9);
    EXPECT_EQ(format(s, L"I26"), L"0,0") << "the decimals of the rounding step";
}

TEST_F(SpreadsheetFormsRunTest, GroupSheetsNamedUniquelyAndCyclicGroupsEnd) {
    const std::vector<KvDbObjectId> ids = threeRooms();
    const CString forty(L"A123456789B123456789C123456789D123456789");
    const KvDbObjectId g1 = group(L"Flat", {ids[0]});
    addMember(g1, g1); // a group that holds itself
    QzArray<AreaEvalData> groups;
    groups.Add(entry(g1, L"Flat"));
    groups.Add(entry(group(L"Flat", {ids[1]}), L"Flat"));
    groups.Add(entry(group(L"Flat", {}), L"Flat"));
    groups.Add(entry(group(L"A/B", {}), L"A/B"));
    groups.Add(entry(group(forty, {ids[2]}), forty));
    setAlerts(false);
    JnUiFormWoflOutput wofl(formTemplate(8073).c_str(), outputPath, entries(ids), groups);
    ASSERT_TRUE(wofl.run());
    EXPECT_EQ(sheetNames(),
              (std::vector<std::wstring>{L"Flat", L"Flat (2)", L"Flat (3)", L"A_B", forty.Left(31).GetString()}))
        << "every room went to a group sheet, so the form itself was deleted";
    EXPECT_FALSE(alerts()) << "the user's setting is kept";
    EXPECT_EQ(number(sheet(L"Flat"), L"E6"), 20) << "the room of the self-holding group is written once";
    EXPECT_TRUE(empty(sheet(L"Flat"), L"E7"));
    EXPECT_EQ(text(sheet(L"Flat"), L"A1"), L"Flat");
}

// A group's description four rows above the marker wraps over the empty cells to its right,
// up to the first filled one or the totals column I, and its row takes its lines. Columns as the
// template sets them: A 5, B 30, C 24, D 2, E to I 10 each; the stand-in spreadsheet counts a
// character one and a half digits and a line 15 points, and breaks at blanks (and after a hyphen
// before a letter: none here). The words of the 90-character name: "Wohnung" 7, "Süd" 3, "mit" 3,
// "Küche," 6, "zwei" 4, "Bädern," 7, "drei" 4, "Schlafräumen" 12, "und" 3, "überdachter" 11,
// "Loggia" 6, "zum" 3, "Gartenhof" 9.
TEST_F(SpreadsheetFormsRunTest, ALongGroupDescriptionWrapsOverTheEmptyCellsBesideIt) {
    if (testkit::openpyxlPython().empty()) GTEST_SKIP() << "no python3 with openpyxl";
    const CString name(L"Wohnung Süd mit Küche, zwei Bädern, drei Schlafräumen und überdachter Loggia zum Gartenhof");
    struct Case {
        const wchar_t* filled; // the cell of row 1 the template fills, or none
        const char* read;      // merged range, wrap, row height
    };
    const Case cases[] = {
        // A:D, 61 digits, 40.667 a line: "Wohnung … drei" (40) | "Schlafräumen … zum" (39) | "Gartenhof".
        {L"E1", "A1:D1 True 45.0\n"},
        // A:I, 111 digits, 74 a line: "Wohnung … überdachter" (69, with "Loggia" 76) | "Loggia zum Gartenhof".
        {nullptr, "A1:I1 True 30.0\n"},
        // A:B, 35 digits, 23.333 a line: "Wohnung Süd mit Küche," (22) | "zwei Bädern, drei" (17) |
        // "Schlafräumen und" (16) | "überdachter Loggia zum" (22) | "Gartenhof".
        {L"C1", "A1:B1 True 75.0\n"},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        const std::wstring path = formTemplate(8073);
        {
            const JnXl::Ref books = objectByName(app.get(), L"Workbooks");
            const JnXl::Ref book = objectByName(books.get(), L"Open", {_variant_t(path.c_str())}, DISPATCH_METHOD);
            const JnXl::Ref first = objectByName(objectByName(book.get(), L"Sheets").get(), L"Item", {_variant_t(1)});
            for (const auto& [column, width] : {std::pair{L"A1", 5.0}, std::pair{L"B1", 30.0}, std::pair{L"C1", 24.0},
                                                std::pair{L"D1", 2.0}, std::pair{L"E1:I1", 10.0}})
                byName(JnUiExcelAutomation::rangeOf(first.get(), column).get(), L"ColumnWidth", DISPATCH_PROPERTYPUT,
                       {_variant_t(width)});
            if (c.filled != nullptr) JnUiExcelAutomation::putText(first.get(), c.filled, L"Wohnflächen");
            byName(book.get(), L"SaveAs", DISPATCH_METHOD, {_variant_t(path.c_str())});
            byName(book.get(), L"Close", DISPATCH_METHOD, {_variant_t(false)});
        }
        const KvDbObjectId r = room(L"1", xmltest::box(0, 0, 4, 5));
        QzArray<AreaEvalData> groups;
        groups.Add(entry(group(name, {r}), name));
        JnUiFormWoflOutput wofl(path.c_str(), outputPath, entries({r}), groups);
        ASSERT_TRUE(wofl.run());
        const std::vector<std::string> files = testkit::saveWorkbooks(tempDir() + "/xl" + std::to_string(run++));
        ASSERT_FALSE(files.empty());
        const std::string read = testkit::readXlsx(
            files.back(), "ws = wb.worksheets[0]\n"
                          "assert ws['A1'].value == '" +
                              kv::toUtf8(name.GetString()) +
                              "', ws['A1'].value\n"
                              "print(' '.join(str(m) for m in ws.merged_cells.ranges), ws['A1'].alignment.wrap_text, "
                              "ws.row_dimensions[1].height)");
        EXPECT_EQ(read, c.read);
    }
}

TEST_F(SpreadsheetFormsRunTest, FailedSheetCopySkipsTheGroupAndAlertsComeBack) {
    const std::vector<KvDbObjectId> ids = threeRooms();
    QzArray<AreaEvalData> groups;
    groups.Add(entry(group(L"First", {ids[0]}), L"First"));
    groups.Add(entry(group(L"Second", {ids[1]}), L"Second"));
    const std::wstring path = formTemplate(8073);
    failCalls(JnXl::disp::Copy, 1);
    std::wstring shown;
    ui().expectMessageBox([&shown](const kvui::MessageBoxRequest& box) {
        shown = box.text;
        return IDOK;
    });
    testing::internal::CaptureStdout();
    JnUiFormWoflOutput wofl(path.c_str(), outputPath, entries(ids), groups);
    EXPECT_TRUE(wofl.run());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Oops - hit an error!\n\tCode = 80004005\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\tDescription = refused by the test\n"), std::string::npos);
    EXPECT_NE(shown.find(L"refused by the test"), std::wstring::npos) << "the failure is also shown";
    EXPECT_EQ(sheetNames(), (std::vector<std::wstring>{zeva::areas::text(8033).GetString(), L"Second"}));
    const JnXl::Ref form = sheet(zeva::areas::text(8033));
    EXPECT_EQ(number(form, L"E6"), 20) << "the skipped group's room stays on the form";
    EXPECT_EQ(number(form, L"E7"), 10);
    EXPECT_EQ(number(sheet(L"Second"), L"E6"), 15);

    // Every room on group sheets, and the form's deletion refused: alerts are set back all the same.
    QzArray<AreaEvalData> all;
    all.Add(entry(group(L"All", {ids[0], ids[1], ids[2]}), L"All"));
    failCalls(JnXl::disp::Delete, 1);
    ui().expectMessageBox(IDOK);
    setAlerts(true);
    testing::internal::CaptureStdout();
    JnUiFormWoflOutput again(path.c_str(), outputPath, entries(ids), all);
    EXPECT_TRUE(again.run());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Oops"), std::string::npos);
    EXPECT_TRUE(alerts());
}

class NetFloorAreaRunTest : public SpreadsheetFormsRunTest {
protected:
    void setCollection(int collection, int calculation) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCollectionType(static_cast<ZevaDbVarsAreasQuantities::CollectionType>(collection));
        vars->setCalculationType(static_cast<ZevaDbVarsAreasQuantities::CalculationType>(calculation));
        vars->setIncludeSketch(false);
        vars->close();
        collectionType = collection;
    }
    // The edition's two sheets with the marker in A3: the body starts in row 8.
    std::wstring nfaTemplate() {
        const unsigned first = collectionType == 2 ? 8065 : 8017;
        return makeTemplate("nfa.xlt", {zeva::areas::text(first), zeva::areas::text(first + 1)},
                            {{0, L"A3", zeva::areas::text(8003)}, {1, L"A3", zeva::areas::text(8003)}});
    }
    // One 4 x 5 room with a proportional reduction of 10 %.
    QzArray<AreaEvalData> reducedRoom() {
        const KvDbObjectId id = room(L"1", xmltest::box(0, 0, 4, 5));
        ZevaDbAreaRoom* r = nullptr;
        EXPECT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForWrite), Korv::eOk);
        if (r != nullptr) {
            r->setPropReduction(10);
            r->setHeight(SubAreaData::kAbove150);
            r->close();
        }
        return entries({id});
    }
};

TEST_F(NetFloorAreaRunTest, RoomBlockSubtotalReductionAndTotal) {
    setCollection(0, 0);
    JnUiNFADin277Output output(nfaTemplate().c_str(), outputPath, reducedRoom(), QzArray<AreaEvalData>(), nullptr);
    output.run();
    const JnXl::Ref s = sheet(zeva::areas::text(8017));
    EXPECT_EQ(text(s, L"A8"), L"EG");
    EXPECT_EQ(text(s, L"B9"), L"1");
    EXPECT_EQ(text(s, L"D9"), L"NUF 1");
    EXPECT_EQ(text(s, L"F9"), L"1.");
    EXPECT_NEAR(number(s, L"H9"), 20, 1e-9);
    EXPECT_EQ(text(s, L"E10"), std::wstring(zeva::areas::text(8014)));
    EXPECT_NEAR(number(s, L"H10"), 20, 1e-9);
    EXPECT_NEAR(number(s, L"H11"), -2, 1e-9);
    EXPECT_NEAR(number(s, L"K11"), -2, 1e-9);
    EXPECT_EQ(text(s, L"E12"), std::wstring(zeva::areas::text(8011)));
    EXPECT_NEAR(number(s, L"H12"), 18, 1e-9);
    EXPECT_NEAR(number(s, L"K12"), 18, 1e-9);
    // The story summary: caption, the class block, the usage totals and the sector totals.
    EXPECT_EQ(text(s, L"C14"), L"H>=1,50 m");
    EXPECT_EQ(text(s, L"D14"), L"NUF 1:");
    EXPECT_NEAR(number(s, L"K14"), 18, 1e-9);
    EXPECT_EQ(text(s, L"D18"), std::wstring(zeva::areas::text(8012)));
    EXPECT_NEAR(number(s, L"K18"), 18, 1e-9);
    const JnXl::Ref second = sheet(zeva::areas::text(8018));
    EXPECT_NEAR(number(second, L"H12"), 18, 1e-9) << "the second sheet carries the same rooms";
}

// The summary adds the rooms as their blocks print them: two rooms of 2.50 x 1.75 = 4.375 m2
// each print 4.38 in their shape row and total, so the usage line and the story's total print
// 4.38 + 4.38 = 8.76 (the unrounded 8.75 would print under two rows of 4.38), in the story's
// summary and in the summary of all stories.
TEST_F(NetFloorAreaRunTest, TheSummaryAddsTheRoomsAsPrinted) {
    setCollection(0, 0);
    const QzArray<AreaEvalData> rooms =
        entries({room(L"1", xmltest::box(0, 0, 2.5, 1.75)), room(L"2", xmltest::box(10, 0, 2.5, 1.75))});
    JnUiNFADin277Output output(nfaTemplate().c_str(), outputPath, rooms, QzArray<AreaEvalData>(), nullptr);
    output.run();
    const JnXl::Ref s = sheet(zeva::areas::text(8017));
    std::vector<double> roomTotals, usage, story;
    for (int row = 8; row < 40; ++row) {
        const std::wstring at = std::to_wstring(row);
        if (text(s, (L"E" + at).c_str()) == std::wstring(zeva::areas::text(8011)))
            roomTotals.push_back(number(s, (L"K" + at).c_str()));
        if (text(s, (L"D" + at).c_str()) == L"NUF 1:") usage.push_back(number(s, (L"K" + at).c_str()));
        if (text(s, (L"D" + at).c_str()) == std::wstring(zeva::areas::text(8012)))
            story.push_back(number(s, (L"K" + at).c_str()));
    }
    EXPECT_EQ(roomTotals, std::vector<double>({4.38, 4.38}));
    // The story's summary and the summary of all stories, each with the height class's line
    // and the usage total.
    EXPECT_EQ(usage, std::vector<double>({8.76, 8.76, 8.76, 8.76}));
    EXPECT_EQ(story, std::vector<double>({8.76, 8.76}));
}

// One room, one area: an L of 1 x 2.006 beside 2 x 6.004 (14.014, shown 14.01) dissects into two
// shapes that each round up, either way it is cut: 2.006 + 12.008 shows 2.01 + 12.01, or 3 x
// 2.006 + 2 x 3.998 shows 6.02 + 8.00, one cent over the whole either way. The form's shape rows
// add up to the room's 14.01 (the shape rounding moved furthest up takes the cent back), and so
// do the story's and the building's sums, as the area XML states the room and its story; beside
// the origin and at (3,500,000, 5,800,000). Before, the form and the XML's story totals gave 14.02.
TEST_F(NetFloorAreaRunTest, TheRoomsShapeRowsAddUpToTheRoomsAreaAsTheAreaXmlStatesIt) {
    setCollection(0, 0);
    for (const KvGePoint2d at : {KvGePoint2d(0, 0), KvGePoint2d(3500000, 5800000)}) {
        SCOPED_TRACE(std::to_string(at.x));
        KvArray<KvGePoint2d> pts;
        for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(3, 0), KvGePoint2d(3, 6.004), KvGePoint2d(1, 6.004),
                                     KvGePoint2d(1, 2.006), KvGePoint2d(0, 2.006)})
            pts.append(KvGePoint2d(p.x + at.x, p.y + at.y));
        QelGeProfile outline;
        ASSERT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
        const QzArray<AreaEvalData> rooms = entries({room(L"1", outline)});

        testkit::TempDir dir("nfa-one-area");
        CString xmlPath(dir.file("Plan_Fla.xml").c_str());
        JnUiXMLOutput xml(&xmlPath, 0, rooms, {}, {}, {});
        ASSERT_EQ(xml.write(), 0);
        const std::vector<std::string> stated =
            xmltest::xpathValues(kv::WinPath::toNative(std::wstring(xmlPath.GetString())),
                                 "/Drawing/Story/Room/TotalRoom/TotalArea[@Type='Real Area']/@Total");
        ASSERT_EQ(stated.size(), 1u);
        EXPECT_DOUBLE_EQ(std::stod(stated[0]), 14.01) << "the area XML";
        // The XML's story totals: the height class's line, the usage's and the story's.
        for (const char* total : {"TotalHeight/TotalAreaType/@Total", "TotalAreaType/@Total"}) {
            const std::vector<std::string> story =
                xmltest::xpathValues(kv::WinPath::toNative(std::wstring(xmlPath.GetString())),
                                     std::string("/Drawing/Story/TotalStory[@Part='1']/") + total);
            ASSERT_FALSE(story.empty()) << total;
            for (const std::string& v : story) EXPECT_DOUBLE_EQ(std::stod(v), 14.01) << total;
        }

        JnUiNFADin277Output output(nfaTemplate().c_str(), outputPath, rooms, QzArray<AreaEvalData>(), nullptr);
        output.run();
        const JnXl::Ref s = sheet(zeva::areas::text(8017));
        std::vector<double> shapes, totals, sums;
        for (int row = 8; row < 40; ++row) {
            const std::wstring n = std::to_wstring(row);
            const std::wstring shape = text(s, (L"F" + n).c_str());
            if (!shape.empty() && shape.back() == L'.') shapes.push_back(number(s, (L"H" + n).c_str()));
            if (text(s, (L"E" + n).c_str()) == std::wstring(zeva::areas::text(8011)))
                totals.push_back(number(s, (L"K" + n).c_str()));
            if (text(s, (L"D" + n).c_str()) == std::wstring(zeva::areas::text(8012)))
                sums.push_back(number(s, (L"K" + n).c_str()));
        }
        ASSERT_EQ(shapes.size(), 2u);
        EXPECT_NEAR(shapes[0] + shapes[1], 14.01, 1e-9) << shapes[0] << " + " << shapes[1];
        EXPECT_EQ(totals, std::vector<double>({14.01}));
        EXPECT_EQ(sums, std::vector<double>({14.01, 14.01})) << "the story's and the building's sums";
    }
}

// With the areas rounded to steps (0.25, halves up) the net floor area form prints each room as
// its stamp and the area XML state it, the parts adding up on each level. By hand (steps in
// brackets), on two storeys:
// - A (EG), 4 x 5 = 20 with five sub-areas: two balconies 1.00 x 1.10 in one (2.20, two shapes),
//   three of 1.00 x 1.10, a shaft 0.50 x 0.50 taken off: 25.25 (101 steps). The entries 20 + 2.25
//   + 3 x 1.00 - 0.25 miss it by a step, which the first 1.10 takes (1.25); the balconies' shapes
//   1.00 + 1.00 miss their 2.25 by a step, which the first takes. Shape rows 20 / 1.25 / 1.00 /
//   1.25 / 1.00 / 1.00 / -0.25; before, the shapes were spread over the room: 1.25 / 1.25 under
//   the balconies.
// - B (EG), 4 x 5.10 = 20.40 (20.50) less 3 %: 20.40 x 0.97 = 19.788 rounded once is 19.75, so
//   the reduction prints -0.75; before, 3 % of 20.50 = 0.615 printed -0.50 and the room 20.00.
// - C (OG), 2.50 x 1.75 = 4.375 (17.5 steps, 4.50).
// The EG sums 25.25 + 19.75 = 45.00 (height class, usage and story lines), OG 4.50, the building
// 49.50. Beside the origin and at (3,500,000, 5,800,000).
TEST_F(NetFloorAreaRunTest, RoundedToStepsEachRoomPrintsItsStampsFigureAndItsPartsAddUpToIt) {
    setCollection(0, 0);
    areastest::roundAreasToSteps(0.25);
    if (HasFatalFailure()) return;
    for (const KvGePoint2d at : {KvGePoint2d(0, 0), KvGePoint2d(3500000, 5800000)}) {
        SCOPED_TRACE(std::to_string(at.x));
        const auto boxAt = [&](double x, double y, double w, double h) {
            return xmltest::box(at.x + x, at.y + y, w, h);
        };
        const auto sub = [&](char sign, double x, double w, double h) {
            SubAreaData s;
            s.sign = sign;
            s.accountability = 100;
            s.heightLimit = SubAreaData::kAbove150;
            s.profile = boxAt(x, 20, w, h);
            s.dissectProfile = s.profile;
            return s;
        };
        QzArray<SubAreaData> many;
        SubAreaData balconies = sub('+', 20, 1, 1.1);
        ASSERT_EQ(balconies.profile.appendRing(*boxAt(30, 20, 1, 1.1).ringAt(0)), Korv::eOk);
        balconies.dissectProfile = balconies.profile;
        many.Add(balconies);
        for (int k = 0; k < 3; ++k) many.Add(sub('+', 40 + 5 * k, 1, 1.1));
        many.Add(sub('-', 60, 0.5, 0.5));
        const KvDbObjectId a = room(L"A", boxAt(0, 0, 4, 5), 100, many), b = room(L"B", boxAt(10, 0, 4, 5.1)),
                           c = room(L"C", boxAt(0, 10, 2.5, 1.75), 100, {}, L"OG");
        for (const KvDbObjectId& id : {a, b, c}) {
            ZevaDbAreaRoom* r = nullptr;
            ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForWrite), Korv::eOk);
            r->setHeight(SubAreaData::kAbove150);
            if (id == b) {
                r->setIsFixedReduction(false);
                r->setPropReduction(3);
            }
            r->close();
        }
        const QzArray<AreaEvalData> rooms = entries({a, b, c});

        testkit::TempDir dir("nfa-steps");
        CString xmlPath(dir.file("Plan_Fla.xml").c_str());
        JnUiXMLOutput xml(&xmlPath, 0, rooms, {}, {}, {});
        ASSERT_EQ(xml.write(), 0);
        const std::string file = kv::WinPath::toNative(std::wstring(xmlPath.GetString()));
        EXPECT_EQ(xmltest::xpathValues(file, "/Drawing/Story/Room/TotalRoom/TotalArea[@Type='Real Area']/@Total"),
                  std::vector<std::string>({"25.25", "19.75", "4.5"}))
            << "the area XML";
        EXPECT_EQ(xmltest::xpathValues(file, "/Drawing/Story/Room/SubArea/SADissection/@Area"),
                  std::vector<std::string>({"20", "1.25", "1", "1.25", "1", "1", "-0.25", "20.5", "4.5"}));

        JnUiNFADin277Output output(nfaTemplate().c_str(), outputPath, rooms, QzArray<AreaEvalData>(), nullptr);
        output.run();
        const JnXl::Ref s = sheet(zeva::areas::text(8017));
        std::vector<double> shapes, subtotals, reductions, totals, usage, sums;
        for (int row = 8; row < 80; ++row) {
            const std::wstring n = std::to_wstring(row);
            const std::wstring shape = text(s, (L"F" + n).c_str()), label = text(s, (L"E" + n).c_str());
            if (!shape.empty() && shape.back() == L'.') shapes.push_back(number(s, (L"H" + n).c_str()));
            if (label == std::wstring(zeva::areas::text(8014))) subtotals.push_back(number(s, (L"K" + n).c_str()));
            if (label.rfind(std::wstring(zeva::areas::text(8015)), 0) == 0 && !label.empty())
                reductions.push_back(number(s, (L"K" + n).c_str()));
            if (label == std::wstring(zeva::areas::text(8011))) totals.push_back(number(s, (L"K" + n).c_str()));
            if (text(s, (L"D" + n).c_str()) == L"NUF 1:") usage.push_back(number(s, (L"K" + n).c_str()));
            if (text(s, (L"D" + n).c_str()) == std::wstring(zeva::areas::text(8012)))
                sums.push_back(number(s, (L"K" + n).c_str()));
        }
        EXPECT_EQ(shapes, std::vector<double>({20, 1.25, 1, 1.25, 1, 1, -0.25, 20.5, 4.5}));
        EXPECT_EQ(subtotals, std::vector<double>({20.5}));
        EXPECT_EQ(reductions, std::vector<double>({-0.75}));
        EXPECT_EQ(totals, std::vector<double>({25.25, 19.75, 4.5})) << "the stamps' figures";
        // Each summary's height-class line and usage total: EG, OG, all stories.
        EXPECT_EQ(usage, std::vector<double>({45, 45, 4.5, 4.5, 49.5, 49.5}));
        EXPECT_EQ(sums, std::vector<double>({45, 4.5, 49.5}));
        for (const KvDbObjectId& id : {a, b, c}) {
            KvDbObject* o = nullptr;
            ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(o->erase(), Korv::eOk);
            o->close();
        }
    }
}

TEST_F(NetFloorAreaRunTest, EditionsCalculationTypeOneAndAnEmptyEvaluation) {
    {
        SCOPED_TRACE("2016 edition: totals in J, no column for sector c");
        setCollection(2, 0);
        JnUiNFADin277Output output(nfaTemplate().c_str(), outputPath, reducedRoom(), QzArray<AreaEvalData>(), nullptr);
        output.run();
        const JnXl::Ref s = sheet(zeva::areas::text(8065));
        EXPECT_NEAR(number(s, L"J12"), 18, 1e-9);
        EXPECT_EQ(text(s, L"D18"), std::wstring(zeva::areas::text(8012)));
        EXPECT_NEAR(number(s, L"H18"), 18, 1e-9);
        EXPECT_NEAR(number(s, L"I18"), 0, 1e-9);
        EXPECT_NEAR(number(s, L"J18"), 18, 1e-9);
        EXPECT_TRUE(empty(s, L"K18"));
    }
    {
        SCOPED_TRACE("calculation type 1: the shape-number and formula columns are deleted");
        setCollection(0, 1);
        JnUiNFADin277Output output(nfaTemplate().c_str(), outputPath, reducedRoom(), QzArray<AreaEvalData>(), nullptr);
        output.run();
        const JnXl::Ref s = sheet(zeva::areas::text(8017));
        EXPECT_NEAR(number(s, L"F9"), 20, 1e-9);
        EXPECT_NEAR(number(s, L"I9"), 20, 1e-9);
        EXPECT_EQ(text(s, L"J9"), L"H>=1,50 m");
    }
    {
        SCOPED_TRACE("a story name longer than any fixed buffer is written in full");
        setCollection(0, 0);
        const std::wstring story(300, L'S');
        const KvDbObjectId id = room(L"1", xmltest::box(0, 0, 4, 5), 100, {}, story.c_str());
        JnUiNFADin277Output output(nfaTemplate().c_str(), outputPath, entries({id}), QzArray<AreaEvalData>(), nullptr);
        output.run();
        const JnXl::Ref s = sheet(zeva::areas::text(8017));
        EXPECT_EQ(text(s, L"A8"), story);
        EXPECT_EQ(text(s, L"A11"), story + L" " + zeva::areas::text(8011).GetString());
    }
    {
        SCOPED_TRACE("no rooms: the building summary has its caption, the totals caption and the sector totals");
        setCollection(0, 0);
        JnUiNFADin277Output output(nfaTemplate().c_str(), outputPath, QzArray<AreaEvalData>(), QzArray<AreaEvalData>(),
                                   nullptr);
        output.run();
        const JnXl::Ref s = sheet(zeva::areas::text(8017));
        EXPECT_EQ(text(s, L"A8"), std::wstring(zeva::areas::text(8013)));
        EXPECT_EQ(text(s, L"A9"), std::wstring(zeva::areas::text(8013)));
        EXPECT_EQ(text(s, L"C10"), std::wstring(zeva::areas::text(8011)));
        EXPECT_EQ(text(s, L"D11"), std::wstring(zeva::areas::text(8012)));
        EXPECT_NEAR(number(s, L"K11"), 0, 1e-9);
        EXPECT_TRUE(empty(s, L"A12"));
    }
}

// The shipped template carries the sheets of both editions: the form keeps only its
// edition's filled pair and opens on the form itself, never on a header-only sheet.
TEST_F(NetFloorAreaRunTest, OnlyTheEditionsSheetsStayAndTheFormIsActive) {
    const struct {
        int collection;
        unsigned form, summary;
    } cases[] = {{2, 8065, 8066}, {0, 8017, 8018}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collection);
        setCollection(c.collection, 0);
        std::vector<CString> names;
        std::vector<std::tuple<int, CString, CString>> markers;
        for (unsigned id : {8017u, 8018u, 8065u, 8066u}) {
            markers.emplace_back(static_cast<int>(names.size()), L"A3", zeva::areas::text(8003));
            names.push_back(zeva::areas::text(id));
        }
        const std::wstring path = makeTemplate("nfa-both.xlt", names, markers);
        JnUiNFADin277Output output(path.c_str(), outputPath, reducedRoom(), QzArray<AreaEvalData>(), nullptr);
        output.run();
        std::vector<std::wstring> kept = sheetNames();
        std::sort(kept.begin(), kept.end());
        std::vector<std::wstring> pair{zeva::areas::text(c.form).GetString(), zeva::areas::text(c.summary).GetString()};
        std::sort(pair.begin(), pair.end());
        EXPECT_EQ(kept, pair);
        const JnXl::Ref active = objectByName(lastBook().get(), L"ActiveSheet");
        EXPECT_EQ(std::wstring(JnUiExcelAutomation::sheetName(active.get()).GetString()),
                  std::wstring(zeva::areas::text(c.form).GetString()));
        EXPECT_FALSE(empty(sheet(zeva::areas::text(c.form)), L"A8")) << "the active sheet holds the rooms";
    }
}

// A 4 x 3 room with a fixed reduction on every side: 2.00 leaves nothing, so the room
// and its shapes count 0; 0.50 leaves its reduced area of 6.00.
TEST_F(NetFloorAreaRunTest, AFixedReductionThatLeavesNothingCountsNoArea) {
    setCollection(0, 0);
    for (auto [reduction, expected] : {std::pair{2.0, 0.0}, {0.5, 6.0}}) {
        SCOPED_TRACE(reduction);
        const KvDbObjectId id = room(L"1", xmltest::box(0, 0, 4, 3));
        reduceOnEverySide(id, reduction);
        JnUiNFADin277Output output(nfaTemplate().c_str(), outputPath, entries({id}), QzArray<AreaEvalData>(), nullptr);
        ASSERT_EQ(output.rows().GetSize(), 1);
        const auto& main = output.rows()[0].subAreas[0];
        EXPECT_NEAR(main.area, expected, 1e-9);
        if (expected == 0.0) {
            for (INT_PTR i = 0; i < main.dissections.GetSize(); ++i)
                EXPECT_NEAR(main.dissections[i].area, 0.0, 1e-9) << "shape " << i;
        }
    }
}

TEST_F(NetFloorAreaRunTest, RoomPictureTallerThanItsBlockAddsARow) {
    setCollection(0, 0);
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setIncludeSketch(true);
    vars->close();
    const KvDbObjectId id = room(L"1", xmltest::box(0, 0, 4, 5));
    JnUiNFADin277Output output(nfaTemplate().c_str(), outputPath, entries({id}), QzArray<AreaEvalData>(), nullptr);
    output.run();
    const JnXl::Ref s = sheet(zeva::areas::text(8017));
    // The sketch column stays: the shape's area stands in I, its total one column on.
    EXPECT_NEAR(number(s, L"I9"), 20, 1e-9);
    const auto height = [&s](int row) {
        return static_cast<double>(JnXl::get(
            JnUiExcelAutomation::rangeOf(s.get(), JnUiExcelAutomation::cell(L'A', row)).get(), JnXl::disp::Height));
    };
    // Rows 9 (the shape) and 10 (the total's row) are lower than the 95-point picture: one row is
    // added with the missing height and 5 points, and the total moves into it.
    EXPECT_NEAR(height(11), 95 - (height(9) + height(10)) + 5, 1e-6);
    EXPECT_EQ(text(s, L"F11"), std::wstring(zeva::areas::text(8011)));
    EXPECT_NEAR(number(s, L"L11"), 20, 1e-9);
    const std::wstring dump = testkit::workbookDump();
    EXPECT_NE(dump.find(zeva::areas::text(8017).GetString() + std::wstring(L"!E9 picture")), std::wstring::npos);
}

// The room's sketch as the saved workbook holds it: the 4 x 5 room's outline stands out
// from the picture's background, a closed frame of the room's proportions. The sheet keeps
// its own copy: the sketches' temporary files are gone once the output has run.
TEST_F(NetFloorAreaRunTest, TheSketchReadBackFromTheWorkbookShowsTheRoomsOutline) {
    setCollection(0, 0);
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setIncludeSketch(true);
    vars->close();
    const KvDbObjectId id = room(L"1", xmltest::box(0, 0, 4, 5));
    const auto sketchFiles = [] {
        std::error_code ec;
        int count = 0;
        const std::string folder = kv::WinPath::toNative(QzDbTmpFileManager::instance().trashDirPath().GetString());
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            count += entry.path().extension() == ".wmf" ? 1 : 0;
        return count;
    };
    const int before = sketchFiles();
    JnUiNFADin277Output output(nfaTemplate().c_str(), outputPath, entries({id}), QzArray<AreaEvalData>(), nullptr);
    output.run();
    EXPECT_EQ(sketchFiles(), before) << "a sketch's temporary file was left behind";
    testkit::TempDir dir("nfa-sketch");
    const std::vector<std::string> written = testkit::saveWorkbooks(dir.native("out"));
    ASSERT_EQ(written.size(), 1u);
    if (testkit::openpyxlPython().empty())
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/install-deps.sh)";
    const std::string png = dir.native("sketch.png");
    // openpyxl keeps no pictures, so the picture is taken from the package itself.
    const std::string names = testkit::readXlsx(written[0], R"(
import zipfile
package = zipfile.ZipFile(sys.argv[1])
names = sorted(n for n in package.namelist() if n.startswith('xl/media/'))
print(names)
open(')" + png + R"(', 'wb').write(package.read(names[0])))");
    ASSERT_EQ(names, "['xl/media/image1.png']\n");
    kvwin::Image image;
    ASSERT_EQ(kvwin::loadPng(png, image), kvwin::ImageStatus::Ok);
    ASSERT_EQ(image.width, 128);
    ASSERT_EQ(image.height, 128);
    // The background is the colour of the picture's middle; everything else is drawn.
    const COLORREF background = image.colorAt(64, 64);
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.colorAt(x, y) != background) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "nothing drawn";
    EXPECT_NEAR(static_cast<double>(right - left) / (bottom - top), 4.0 / 5.0, 0.05) << "the room's proportions";
    EXPECT_GT(bottom - top, 64) << "the room fills the picture";
    const auto drawn = [&](RECT r) {
        return (r.right - r.left) * (r.bottom - r.top) - image.countColor(r, background);
    };
    EXPECT_EQ(drawn(RECT{left, top, right + 1, top + 1}), right - left + 1) << "top edge";
    EXPECT_EQ(drawn(RECT{left, bottom, right + 1, bottom + 1}), right - left + 1) << "bottom edge";
    EXPECT_EQ(drawn(RECT{left, top, left + 1, bottom + 1}), bottom - top + 1) << "left edge";
    EXPECT_EQ(drawn(RECT{right, top, right + 1, bottom + 1}), bottom - top + 1) << "right edge";
}

// A room that is gone by the time its sketch is drawn is named on the command line,
// and its block gets no picture.
TEST_F(NetFloorAreaRunTest, ARoomThatCannotBeDrawnIsReportedAndGetsNoPicture) {
    setCollection(0, 0);
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setIncludeSketch(true);
    vars->close();
    const KvDbObjectId id = room(L"R7", xmltest::box(0, 0, 4, 5));
    JnUiNFADin277Output output(nfaTemplate().c_str(), outputPath, entries({id}), QzArray<AreaEvalData>(), nullptr);
    KvDbEntity* gone = nullptr;
    ASSERT_EQ(kvdbOpenObject(gone, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(gone->erase(), Korv::eOk);
    gone->close();
    kv::Transcript::instance().clear();
    output.run();
    const std::wstring printed = kv::Transcript::instance().text();
    CString expected;
    expected.Format(zeva::areas::text(8092).GetString(), L"R7", 0);
    const std::wstring named = expected.Left(expected.Find(L"(")).GetString();
    EXPECT_NE(printed.find(named), std::wstring::npos) << kv::toUtf8(printed);
    const JnXl::Ref s = sheet(zeva::areas::text(8017));
    EXPECT_NEAR(number(s, L"I9"), 20, 1e-9) << "the room's figures are written";
    EXPECT_EQ(testkit::workbookDump().find(L" picture "), std::wstring::npos);
}

} // namespace

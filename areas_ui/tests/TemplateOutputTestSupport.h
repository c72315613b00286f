#pragma once
// What the template-output tests share: a metre drawing with rooms and groups
// built from rectangles, evaluation entries of them, and a room saved into a
// drawing file of its own.
#include <xlsxwriter.h>

#include <cwchar>
#include <initializer_list>
#include <string>
#include <vector>

#include "AreasUiTestSupport.h"
#include "XmlTestSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnXlDispatch.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "testkit/TempDir.h"

namespace templatetest {

using SubArea = JnDbAreaRoomData::SubAreaData;
using SubRoom = JnDbAreaRoomGroupData::SubRoom;

inline SubArea subArea(const wchar_t* name, char sign, unsigned short percent, double w, double h) {
    SubArea s;
    s.name = name;
    s.sign = sign;
    s.accountability = percent;
    s.profile = xmltest::box(1, 1, w, h);
    s.dissectProfile = s.profile;
    return s;
}

class TemplateOutputTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        setVars(0, 0);
    }
    void setVars(int collection, int calculation, bool neglect = false, double negligible = 0.0, bool sketch = false) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCollectionType(static_cast<ZevaDbVarsAreasQuantities::CollectionType>(collection));
        vars->setCalculationType(static_cast<ZevaDbVarsAreasQuantities::CalculationType>(calculation));
        vars->setNeglectBelowFlag(neglect);
        vars->setNegligibleArea(negligible);
        vars->setLengthPrecision(2);
        vars->setAreaPrecision(2);
        vars->setIncludeSketch(sketch);
        vars->close();
        collectionType = collection;
    }
    // A room of w × h whose dissection is the rectangle itself.
    KvDbObjectId room(const wchar_t* number, const wchar_t* level, double w = 4, double h = 5,
                      QzArray<SubArea> subs = {}, unsigned short accountability = 100, KvDbDatabase* in = nullptr) {
        auto* r = new ZevaDbAreaRoom;
        r->setProfile(xmltest::box(0, 0, w, h));
        r->setRoomNumber(number);
        r->setDescription(L"Room");
        r->setUsageType(L"Office");
        r->setRoomType(L"Work");
        r->setSector(collectionType == 2 ? L'R' : L'a');
        r->setAccountability(accountability);
        r->setCollectionType(static_cast<ZevaDbAreaRoom::CollectionType>(collectionType));
        EXPECT_EQ(r->setLevel(level), Korv::eOk);
        r->setSubAreas(subs);
        return testkit::addEntity(in != nullptr ? in : db, r);
    }
    KvDbObjectId group(const wchar_t* number, const wchar_t* level, std::initializer_list<KvDbObjectId> members,
                       bool reduction = false, double percent = 0.0, KvDbDatabase* in = nullptr) {
        auto* g = new ZevaDbRoomGroup;
        QzArray<SubRoom> list;
        for (const KvDbObjectId& id : members) {
            SubRoom m;
            m.roomId = id;
            m.handle = id.handle();
            list.Add(m);
        }
        g->setSubRooms(list);
        g->setRoomGroupNumber(number);
        EXPECT_EQ(g->setLevel(level), Korv::eOk);
        g->setIsGlobalReduction(reduction);
        g->setGlobalReduction(percent);
        const KvDbObjectId id = testkit::addEntity(in != nullptr ? in : db, g);
        ZevaDbRoomGroup* open = nullptr;
        if (ZevaDbRoomGroup::open(open, id, KvDb::kForWrite) == Korv::eOk) {
            open->updateData();
            open->close();
        }
        return id;
    }
    // Replaces a group's members (for memberships built after the group).
    void setMembers(const KvDbObjectId& groupId, std::initializer_list<KvDbObjectId> members) {
        ZevaDbRoomGroup* g = nullptr;
        ASSERT_EQ(ZevaDbRoomGroup::open(g, groupId, KvDb::kForWrite), Korv::eOk);
        QzArray<SubRoom> list;
        for (const KvDbObjectId& id : members) {
            SubRoom m;
            m.roomId = id;
            m.handle = id.handle();
            list.Add(m);
        }
        g->setSubRooms(list);
        g->close();
    }
    static AreaEvalData entry(const KvDbObjectId& id, const wchar_t* level, const wchar_t* number = L"") {
        AreaEvalData e;
        e.objectId = id;
        e.handle = id.handle();
        e.level = level;
        e.number = number;
        return e;
    }
    static QzArray<AreaEvalData> list(std::initializer_list<AreaEvalData> entries) {
        QzArray<AreaEvalData> l;
        for (const AreaEvalData& e : entries) l.Add(e);
        return l;
    }
    // A drawing file holding rooms of the given numbers; their entries (by path and handle).
    QzArray<AreaEvalData> sideFile(const std::string& name, std::initializer_list<const wchar_t*> numbers) {
        QzArray<AreaEvalData> entries;
        KvDbDatabase side(true, true);
        EXPECT_EQ(side.setInsunits(6), Korv::eOk) << "a metre drawing";
        const std::string path = dir.native(name);
        for (const wchar_t* number : numbers) {
            const KvDbObjectId id = room(number, L"EG", 3, 3, {}, 100, &side);
            AreaEvalData e;
            e.xrefName = kv::WinPath::toWindows(path).c_str();
            e.handle = id.handle();
            e.level = L"EG";
            e.number = number;
            entries.Add(e);
        }
        EXPECT_EQ(side.saveAs(kv::WinPath::toWindows(path).c_str()), Korv::eOk);
        return entries;
    }

    testkit::TempDir dir{"templates"};
    int collectionType = 0;
};

} // namespace templatetest


namespace templatetest {

// The last workbook the running spreadsheet application opened, read cell by cell.
class OpenWorkbook {
public:
    OpenWorkbook() {
        mApp = JnXl::attachApplication();
        if (!mApp) return;
        const JnXl::Ref books = JnXl::object(mApp.get(), JnXl::disp::Workbooks);
        const long count = static_cast<long>(JnXl::get(books.get(), JnXl::disp::Count));
        if (count > 0) mBook = JnXl::object(books.get(), JnXl::disp::Item, {_variant_t(count)});
    }
    explicit operator bool() const { return static_cast<bool>(mBook); }
    IDispatch* application() const { return mApp.get(); }
    std::vector<std::wstring> sheetNames() const {
        std::vector<std::wstring> names;
        const JnXl::Ref sheets = JnXl::object(mBook.get(), JnXl::disp::Sheets);
        const long count = static_cast<long>(JnXl::get(sheets.get(), JnXl::disp::Count));
        for (long i = 1; i <= count; ++i) {
            const JnXl::Ref s = JnXl::object(sheets.get(), JnXl::disp::Item, {_variant_t(i)});
            names.emplace_back(static_cast<const wchar_t*>(_bstr_t(JnXl::get(s.get(), JnXl::disp::Name))));
        }
        return names;
    }
    JnXl::Ref sheet(const CString& name) const {
        const JnXl::Ref sheets = JnXl::object(mBook.get(), JnXl::disp::Sheets);
        return JnXl::object(sheets.get(), JnXl::disp::Item, {_variant_t(name.GetString())});
    }

private:
    JnXl::Ref mApp, mBook;
};

// Cells of one sheet.
class SheetCells {
public:
    explicit SheetCells(JnXl::Ref sheet) : mSheet(std::move(sheet)) {}
    JnXl::Ref range(const wchar_t* address) const {
        return JnXl::object(mSheet.get(), JnXl::disp::Range, {_variant_t(address)});
    }
    // The value as text: texts as they are, numbers in C locale with up to 6 decimals, "" when empty.
    std::wstring text(const wchar_t* address) const {
        const _variant_t v = JnXl::get(range(address).get(), JnXl::disp::Value);
        if (v.vt == VT_EMPTY) return L"";
        if (v.vt == VT_BSTR) return v.bstrVal != nullptr ? v.bstrVal : L"";
        wchar_t buffer[64];
        std::swprintf(buffer, 64, L"%.6g", static_cast<double>(v));
        return buffer;
    }
    double number(const wchar_t* address) const {
        const _variant_t v = JnXl::get(range(address).get(), JnXl::disp::Value);
        return v.vt == VT_R8 || v.vt == VT_I4 || v.vt == VT_I2 ? static_cast<double>(v) : -999999.0;
    }
    std::wstring format(const wchar_t* address) const {
        return static_cast<const wchar_t*>(_bstr_t(JnXl::get(range(address).get(), JnXl::disp::NumberFormat)));
    }
    bool bold(const wchar_t* address) const {
        const JnXl::Ref font = JnXl::object(range(address).get(), JnXl::disp::Font);
        const _variant_t v = JnXl::get(font.get(), JnXl::disp::Bold);
        return v.vt == VT_BOOL && v.boolVal != VARIANT_FALSE;
    }
    // LineStyle of one border item of the range (7 left, 8 top, 9 bottom, 10 right).
    long line(const wchar_t* address, long item) const {
        const JnXl::Ref borders = JnXl::object(range(address).get(), JnXl::disp::Borders);
        const JnXl::Ref border = JnXl::object(borders.get(), JnXl::disp::Item, {_variant_t(item)});
        const _variant_t v = JnXl::get(border.get(), JnXl::disp::LineStyle);
        return v.vt == VT_NULL ? 0 : static_cast<long>(v);
    }
    // A frame round the range: every outer edge continuous.
    bool framed(const wchar_t* address) const {
        return line(address, 7) == 1 && line(address, 8) == 1 && line(address, 9) == 1 && line(address, 10) == 1;
    }
    IDispatch* get() const { return mSheet.get(); }

private:
    JnXl::Ref mSheet;
};

inline std::string utf8(const CString& s) { return kv::toUtf8(std::wstring(s.GetString())); }

// The table-column template: the two named sheets (and a third one), the drawing
// marker in A2, column headings with the head marker in A5, formatted sample rows
// 6 to 12 below it.
inline void writeTabColTemplate(const std::string& path, bool thirdSheet = false, bool namedSheets = true) {
    lxw_workbook* wb = workbook_new(path.c_str());
    const std::string first = namedSheets ? utf8(zeva::areas::text(8027)) : std::string("Eins");
    const std::string second = namedSheets ? utf8(zeva::areas::text(8028)) : std::string("Zwei");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* sample = workbook_add_format(wb);
    format_set_num_format(sample, "0.00");
    format_set_border(sample, LXW_BORDER_THIN);
    for (const std::string& name : {first, second}) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, name.c_str());
        worksheet_write_string(ws, 0, 0, "Flächenauswertung", bold);
        worksheet_write_string(ws, 1, 0, utf8(zeva::areas::text(8003)).c_str(), bold);
        worksheet_write_string(ws, 4, 0, utf8(zeva::areas::text(8005)).c_str(), bold);
        const char* headings[] = {"Bezeichnung", "Bodenbelag", "",           "",       "Attribut", "Wert",
                                  "Raumart",     "Nutzung",    "Gliederung", "Umfang", "Fläche"};
        for (int c = 0; c < 11; ++c) worksheet_write_string(ws, 4, static_cast<lxw_col_t>(c + 1), headings[c], bold);
        for (int r = 5; r < 12; ++r)
            for (int c = 0; c < 21; ++c)
                worksheet_write_number(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), 1.5, sample);
    }
    if (thirdSheet) worksheet_write_string(workbook_add_worksheet(wb, "Hinweise"), 0, 0, "Vorlage", nullptr);
    EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

} // namespace templatetest

namespace templatetest {

// A template with two sheets named by `firstId` and `secondId`, the drawing marker
// in A2, the head marker (text 8005, or the drawing marker when `headId` is 8003)
// in `headRow` and sample rows below it.
inline void writeTwoSheetTemplate(const std::string& path, unsigned firstId, unsigned secondId, int headRow = 5) {
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    for (unsigned id : {firstId, secondId}) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, utf8(zeva::areas::text(id)).c_str());
        worksheet_write_string(ws, 1, 0, utf8(zeva::areas::text(8003)).c_str(), bold);
        worksheet_write_string(ws, static_cast<lxw_row_t>(headRow - 1), 0, utf8(zeva::areas::text(8005)).c_str(), bold);
        for (int r = headRow; r < headRow + 5; ++r)
            for (int c = 0; c < 11; ++c)
                worksheet_write_number(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), 7, nullptr);
    }
    EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

} // namespace templatetest

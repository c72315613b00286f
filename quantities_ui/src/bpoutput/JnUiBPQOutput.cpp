/// \file The building-part workbook output: the prepared sheets of one run and
/// the template part of each filled worksheet (header block, table below it).
#include "ZevaQuantitiesUi/JnUiBPQOutput.h"

#include <set>

namespace {
JnUiBPQOutput::Observer* gBpqObserver = nullptr;

// The columns that state an object's size as drawn rather than a quantity of it. A dimension is
// never summed and an architect reads it as drawn: a 36.5 cm wall at two decimals shows 0.365,
// not 0.37, so these keep a figure's own few decimals more than the drawing's. Every other
// number column (areas, volumes, the lengths a take-off measures and sums such as a rim or a
// wall's length, prices) is rounded to the drawing's decimals, as its sums add it.
const std::set<CString>& dimensionKeys() {
    static const std::set<CString> keys = {
        // the sizes of a wall, slab, opening, door, window, column or beam, an arch's rise
        L"_Thickness", L"_Width", L"_Height", L"_Depth", L"_Rise", L"_Radius", L"_A", L"_B", L"_C",
        // a roof's pitch, level, ridge height and overhangs
        L"_Angle", L"_Elevation", L"_RidgeHeight", L"_Extension", L"_GableExtension",
        // a stair's step
        L"_RiserHeight", L"_TreadDepth"};
    return keys;
}
} // namespace

void JnUiBPQOutput::setObserver(Observer* observer) { gBpqObserver = observer; }

JnUiBPQOutput::JnUiBPQOutput(const CString& templatePath) : JnUiQuantitiesOutput(templatePath) {
    // Every worksheet of the template gets a table, so that the workbook run
    // removes those no writer fills. Its quantities are rounded to the drawing's decimals, as the
    // building-part XML and the bills state them, and its sums add them so; its dimensions are
    // shown as drawn.
    for (int id : sheetTextIds()) {
        sheetTable(moduleText(L"ZevaQuantitiesUi", static_cast<unsigned>(id)), JnUiSheetEntry())
            ->setRoundsToPrecision(true, dimensionKeys());
    }
}

JnUiBPQOutput::~JnUiBPQOutput() { removeSketchFiles(); }

void JnUiBPQOutput::setRunNames(const CString& drawing, const CString& calculation, const CString& selection,
                                const CString& range) {
    setHeaderTexts(drawing, calculation, selection, range);
}

void JnUiBPQOutput::prepare(const wchar_t* writer, QzQntEntityType recordType, QzAttrNode* node,
                            const JnUiRangeInfoList& columns) {
    PreparedSheet sheet;
    sheet.writer = writer;
    sheet.recordType = recordType;
    sheet.columns = columns;
    sheet.hadNode = node != nullptr;
    mPrepared.push_back(sheet);
    if (gBpqObserver != nullptr) gBpqObserver->sheetPrepared(mPrepared.back());
}

void JnUiBPQOutput::buildTables() {
    if (gBpqObserver != nullptr) gBpqObserver->workbookStarted(*this);
}

void JnUiBPQOutput::writeTemplateOutput(IDispatch* sheet, QzUiTTable* table) {
    if (fillTemplateSheet(sheet, table)) return;
    // The sheet keeps the template's sample rows: the run must say so.
    for (const auto& [name, entry] : sheets())
        if (&entry.table == table) mFailedSheets.push_back(name);
}

bool JnUiBPQOutput::fillTemplateSheet(IDispatch* sheet, QzUiTTable* table) {
    const CString header[4] = {documentText(0), documentText(1), mSelectionName, documentText(2)};
    return fillTemplate(sheet, table, header, &mSketchPaths);
}

// Each writer stands for one element type and so for one record type code.

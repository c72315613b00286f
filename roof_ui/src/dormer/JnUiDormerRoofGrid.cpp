/// \file The roof grid of the dormer property sheet: the rows of each dormer
/// shape, their checks, and the common eave, style and style-description rows.
#include <cmath>
#include <cwchar>

#include "DormerDialogSupport.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormerRoofPage.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/windows.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelStyleSupport.h"
#include "qelbase/QelRmCString.h"

namespace {

// What a parameter row shows and sets.
enum class Field {
    kFront1stAngle,
    kFront2ndAngle,
    kSide1stAngle,
    kSide2ndAngle,
    kFrontExtension,
    kSideExtension,
    kThickness,
    kFrontElevation,
    kSideElevation,
    kBothElevations, // shed and gable: one row sets front and side elevation
    kCompassRise,
    kCompassSideElevation,
    kRidgeHeight,
    kCalculatedWidth,
    kSegments,
};

// How a typed value is checked.
enum class Check { kAngle, kNotNegative, kPositive, kReadOnly, kSegments };

struct RowSpec {
    const wchar_t* letter; // "A - " …, or empty for a row without a letter
    unsigned label;
    Field field;
    Check check;
    double lowDegrees = 0.0, highDegrees = 0.0;
    bool needsWalls = false; // trapezoid side rows: shown and taken only with walls
};

using F = Field;
using C = Check;

const std::vector<RowSpec> kShed = {
    {L"A - ", 1820, F::kFront1stAngle, C::kAngle, 0, 85}, {L"B - ", 1827, F::kFrontExtension, C::kNotNegative},
    {L"C - ", 1814, F::kThickness, C::kPositive},         {L"D - ", 1829, F::kSideExtension, C::kNotNegative},
    {L"E - ", 1817, F::kBothElevations, C::kNotNegative}, {L"F - ", 1831, F::kRidgeHeight, C::kReadOnly},
};
// A gable has the shed's rows, its first angle being the sides' one.
const std::vector<RowSpec> kGable = [] {
    std::vector<RowSpec> rows = kShed;
    rows[0] = {L"A - ", 1820, F::kSide1stAngle, C::kAngle, 5, 89};
    return rows;
}();
const std::vector<RowSpec> kTrapezoid = {
    {L"A - ", 1820, F::kFront1stAngle, C::kAngle, 0, 89},
    {L"B - ", 1827, F::kFrontExtension, C::kNotNegative},
    {L"C - ", 1814, F::kThickness, C::kPositive},
    {L"D - ", 1822, F::kSide1stAngle, C::kAngle, 5, 89},
    {L"E - ", 1829, F::kSideExtension, C::kNotNegative, 0, 0, true},
    {L"F - ", 1819, F::kSideElevation, C::kNotNegative, 0, 0, true},
    {L"G - ", 1817, F::kFrontElevation, C::kNotNegative},
    {L"H - ", 1831, F::kRidgeHeight, C::kReadOnly},
    {L"I - ", 1923, F::kCalculatedWidth, C::kReadOnly},
};
const std::vector<RowSpec> kTriangle = {
    {L"A - ", 1820, F::kSide1stAngle, C::kAngle, 5, 89},
    {L"B - ", 1827, F::kFrontExtension, C::kNotNegative},
    {L"C - ", 1814, F::kThickness, C::kPositive},
    {L"D - ", 1831, F::kRidgeHeight, C::kReadOnly},
};
const std::vector<RowSpec> kHip = {
    {L"A - ", 1820, F::kFront1stAngle, C::kAngle, 5, 89}, {L"B - ", 1827, F::kFrontExtension, C::kNotNegative},
    {L"C - ", 1814, F::kThickness, C::kPositive},         {L"D - ", 1822, F::kSide1stAngle, C::kAngle, 5, 89},
    {L"E - ", 1829, F::kSideExtension, C::kNotNegative},  {L"F - ", 1817, F::kFrontElevation, C::kNotNegative},
    {L"", 1819, F::kSideElevation, C::kNotNegative},      {L"G - ", 1831, F::kRidgeHeight, C::kReadOnly},
};
const std::vector<RowSpec> kDoubleHip = {
    {L"A - ", 1824, F::kFront2ndAngle, C::kAngle, 5, 89}, {L"B - ", 1823, F::kFront1stAngle, C::kAngle, 5, 175},
    {L"C - ", 1817, F::kFrontElevation, C::kNotNegative}, {L"D - ", 1814, F::kThickness, C::kPositive},
    {L"E - ", 1827, F::kFrontExtension, C::kNotNegative}, {L"", 1829, F::kSideExtension, C::kNotNegative},
    {L"F - ", 1826, F::kSide2ndAngle, C::kAngle, 5, 89},  {L"G - ", 1825, F::kSide1stAngle, C::kAngle, 5, 175},
    {L"H - ", 1819, F::kSideElevation, C::kNotNegative},  {L"I - ", 1831, F::kRidgeHeight, C::kReadOnly},
};
const std::vector<RowSpec> kRound = {
    {L"A - ", 1842, F::kFrontElevation, C::kNotNegative},
    {L"B - ", 1827, F::kFrontExtension, C::kNotNegative},
    {L"C - ", 1814, F::kThickness, C::kPositive},
    {L"D - ", 1831, F::kRidgeHeight, C::kReadOnly},
    {L"", 1870, F::kSegments, C::kSegments},
};
const std::vector<RowSpec> kCompass = {
    {L"A - ", 1842, F::kCompassRise, C::kNotNegative},
    {L"B - ", 1827, F::kFrontExtension, C::kNotNegative},
    {L"C - ", 1814, F::kThickness, C::kPositive},
    {L"D - ", 1829, F::kSideExtension, C::kNotNegative},
    {L"E - ", 1817, F::kCompassSideElevation, C::kNotNegative},
    {L"F - ", 1831, F::kRidgeHeight, C::kReadOnly},
    {L"", 1870, F::kSegments, C::kSegments},
};

const std::vector<RowSpec>* rowsOf(int shape) {
    static const std::vector<RowSpec>* const kByShape[] = {&kShed, &kTrapezoid, &kTriangle, &kGable,
                                                           &kHip,  &kDoubleHip, &kRound,    &kCompass};
    return shape >= 0 && shape < 8 ? kByShape[shape] : nullptr;
}

// Triangle and round dormers have no eave.
bool hasEaveRow(int shape) { return shape != 2 && shape != 6; }

constexpr int kCommonRowsWithEave = 5;
using zeva::roofui::dlg::kEditBox;
using zeva::roofui::dlg::kEditCombo;
using zeva::roofui::dlg::kEditNone;

KvDbDatabase* workingDrawing() { return kvdbHostApplicationServices()->workingDatabase(); }

KvDbObjectId standardMassElementStyle() {
    KvDbObjectId id;
    if (!QzUiStyleManager::instance().getStyleId(QelDbMassElemStyle::desc(), CString(qelarch::standardStyleName()), id,
                                                 workingDrawing()))
        return KvDbObjectId();
    return id;
}

double fieldValue(const JnDbDormerRoofData& r, Field f) {
    switch (f) {
    case F::kFront1stAngle: return r.front1stAngle();
    case F::kFront2ndAngle: return r.front2ndAngle();
    case F::kSide1stAngle: return r.side1stAngle();
    case F::kSide2ndAngle: return r.side2ndAngle();
    case F::kFrontExtension: return r.frontExtention();
    case F::kSideExtension: return r.sideExtention();
    case F::kThickness: return r.thickness();
    case F::kFrontElevation:
    case F::kBothElevations: return r.frontElevation();
    case F::kSideElevation:
    case F::kCompassSideElevation: return r.sideElevation();
    case F::kCompassRise: return r.frontElevation() - r.sideElevation();
    case F::kRidgeHeight: return r.ridgeHeight();
    case F::kCalculatedWidth: return r.calculatedWidth();
    case F::kSegments: return r.segmentsNo();
    }
    return 0.0;
}

// The material the dormer's roof shows: the roof's own entry for component 1,
// else the style's, else the drawing's default.
CString materialName(const JnDbDormerRoofData& r) {
    KvDbDatabase* db = workingDrawing();
    KvDbObjectId material = QelDbMaterialDef::defaultId(db);
    bool fromRoof = false;
    if (r.roofId().isValid()) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, r.roofId(), KvDb::kForRead) == Korv::eOk) {
            if (auto* geo = QelDbGeo::cast(object)) {
                KvArray<int> indices;
                QelRmCStringArray names;
                KvDbObjectIdArray materials;
                if (geo->getMaterialComponents(indices, names, materials) == Korv::eOk)
                    for (int i = 0; i < indices.length() && i < materials.length(); ++i)
                        if (indices[i] == 1) {
                            material = materials[i];
                            fromRoof = true;
                        }
            }
            object->close();
        }
    }
    if (!fromRoof && r.styleId().isValid()) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, r.styleId(), KvDb::kForRead) == Korv::eOk) {
            if (auto* style = QelDbStyle::cast(object)) {
                const KvDbObjectId own = style->componentMaterial(1);
                if (!own.isNull()) material = own;
            }
            object->close();
        }
    }
    CString name;
    if (!QzUiStyleManager::instance().getStyleName(QelDbMaterialDef::desc(), material, name, db)) return CString();
    return name;
}

} // namespace

JnUiDormerRoofGrid::JnUiDormerRoofGrid(unsigned id)
    : QzUiGridProperty<JnDbDormerRoofData>(L"ZevaRoofUi", id, 1, 2, 1, 0, CString(), true) {
    setEditable(true);
    zeva::roofui::dlg::setTwoColumnHeader(*this);
}

JnUiDormerRoofGrid::~JnUiDormerRoofGrid() = default;

int JnUiDormerRoofGrid::rowCount(int shape) {
    const std::vector<RowSpec>* rows = rowsOf(shape);
    if (rows == nullptr) return 1;
    return 1 + static_cast<int>(rows->size()) + kCommonRowsWithEave - (hasEaveRow(shape) ? 0 : 1);
}

int JnUiDormerRoofGrid::styleRow(int shape) {
    const std::vector<RowSpec>* rows = rowsOf(shape);
    if (rows == nullptr) return -1;
    return static_cast<int>(rows->size()) + (hasEaveRow(shape) ? 2 : 1);
}

void JnUiDormerRoofGrid::updateGridFromValue() {
    const std::vector<RowSpec>* rows = rowsOf(mShape);
    setRowCount(rowCount(mShape), true);
    if (rows == nullptr) return;
    const JnDbDormerRoofData& r = getVal();
    int row = 1;
    for (const RowSpec& rowSpec : *rows) {
        const QzCellID label(row, 0), value(row, 1);
        (void)setItemText(label, CString(rowSpec.letter) + zeva::roofui::text(rowSpec.label));
        (void)setItemFormat(label, 0);
        (void)setItemFormat(value, 0);
        (void)setItemEditType(label, kEditNone);
        const bool hidden = rowSpec.needsWalls && !mWallsCreated;
        const double v = fieldValue(r, rowSpec.field);
        if (hidden) (void)setItemText(value, CString());
        else if (rowSpec.check == C::kAngle) (void)setItemAngValue(value, v);
        else if (rowSpec.check == C::kSegments) (void)setItemIntValue(value, static_cast<int>(r.segmentsNo()));
        else (void)setItemDistValue(value, v);
        if (rowSpec.field == F::kCompassRise) mCompassRise = v;
        (void)setItemEditType(value, hidden || rowSpec.check == C::kReadOnly ? kEditNone : kEditBox);
        ++row;
    }
    fillCommonRows(row);
}

void JnUiDormerRoofGrid::fillCommonRows(int row) {
    const JnDbDormerRoofData& r = getVal();
    KvDbDatabase* db = workingDrawing();
    const auto put = [this](int at, unsigned label, const CString& value, UINT editor) {
        (void)setItemText(QzCellID(at, 0), zeva::roofui::text(label));
        (void)setItemText(QzCellID(at, 1), value);
        (void)setItemFormat(QzCellID(at, 0), 0);
        (void)setItemFormat(QzCellID(at, 1), 0);
        (void)setItemEditType(QzCellID(at, 0), kEditNone);
        (void)setItemEditType(QzCellID(at, 1), editor);
    };
    if (hasEaveRow(mShape))
        put(row++, 1830, zeva::roofui::text(r.eaveType() == JnDbDormerRoofData::kEaveType1 ? 1804 : 1805), kEditCombo);

    CString styleName;
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    if (!styles.getStyleName(QelDbMassElemStyle::desc(), r.styleId(), styleName, db) || styleName.IsEmpty())
        styleName = qelarch::standardStyleName();
    put(row++, 1868, styleName, kEditCombo);

    ZevaIfPriorities* priorities = queryIfPriorities();
    CString priority;
    priority.Format(L"%u", priorities != nullptr ? static_cast<unsigned>(priorities->objPriority(r.styleId())) : 100u);
    put(row++, 1816, priority, kEditNone);
    put(row++, 1869, materialName(r), kEditNone);
    CString umbrella;
    if (priorities != nullptr) umbrella = zeva::roofui::text(priorities->hasUmbrella(r.styleId()) ? 1844 : 1845);
    put(row, 1871, umbrella, kEditNone);
}

void JnUiDormerRoofGrid::fail(CDataExchange* pDX) { zeva::roofui::dlg::failExchange(pDX); }

void JnUiDormerRoofGrid::updateValueFromGrid(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    if (cell.row < 1 || cell.col < 1) return;
    const std::vector<RowSpec>* rows = rowsOf(mShape);
    if (rows == nullptr) return;
    const CString text = itemText(QzCellID(cell.row, 1));
    JnDbDormerRoofData r = getVal();
    KvDbDatabase* db = workingDrawing();

    const int parameterRows = static_cast<int>(rows->size());
    if (cell.row > parameterRows) {
        const int style = styleRow(mShape);
        if (hasEaveRow(mShape) && cell.row == style - 1) {
            r.setEaveType(text == zeva::roofui::text(1805) ? JnDbDormerRoofData::kEaveType2
                                                           : JnDbDormerRoofData::kEaveType1);
        } else if (cell.row == style) {
            KvDbObjectId id;
            if (!QzUiStyleManager::instance().getStyleId(QelDbMassElemStyle::desc(), text, id, db) || !id.isValid())
                id = standardMassElementStyle();
            r.setStyleId(id);
        } else {
            return; // the style's description rows are read-only
        }
        setVal(r);
        return;
    }

    const RowSpec& rowSpec = (*rows)[static_cast<size_t>(cell.row - 1)];
    if (rowSpec.check == C::kReadOnly) return;
    if (rowSpec.needsWalls && !mWallsCreated) return;

    double value = 0.0;
    switch (rowSpec.check) {
    case C::kAngle: {
        if (!QzUiUtils::stringToAng(text, value)) failFormat(pDX);
        const double toRadians = 4.0 * std::atan(1.0) / 180.0;
        if (value < rowSpec.lowDegrees * toRadians || value > rowSpec.highDegrees * toRadians) {
            CString low, high;
            (void)QzUiUtils::distToString(rowSpec.lowDegrees, low);
            (void)QzUiUtils::distToString(rowSpec.highDegrees, high);
            rangeMessage(pDX, low, high);
            fail(pDX);
        }
        break;
    }
    case C::kNotNegative:
    case C::kPositive:
        if (!QzUiUtils::stringToDist(text, value)) failFormat(pDX);
        if (value < 0.0) {
            noNegativeMessage(pDX);
            fail(pDX);
        }
        if (rowSpec.check == C::kPositive && QzUiUtils::fuzzeq(value, 0.0)) {
            noNullMessage(pDX);
            fail(pDX);
        }
        break;
    case C::kSegments: {
        const CString trimmed = CString(text).Trim();
        wchar_t* end = nullptr;
        const long number = trimmed.IsEmpty() ? 0 : std::wcstol(trimmed.GetString(), &end, 10);
        if (trimmed.IsEmpty() || end == nullptr || *end != L'\0') failFormat(pDX);
        if (number < 0) {
            noNegativeMessage(pDX);
            fail(pDX);
        }
        if (number < 3 || number > 256) {
            zeva::roofui::dlg::warn(pDX, zeva::roofui::text(number < 3 ? 4041 : 4042));
            fail(pDX);
        }
        value = static_cast<double>(number);
        break;
    }
    case C::kReadOnly: return;
    }

    switch (rowSpec.field) {
    case F::kFront1stAngle: r.setFront1stAngle(value); break;
    case F::kFront2ndAngle: r.setFront2ndAngle(value); break;
    case F::kSide1stAngle: r.setSide1stAngle(value); break;
    case F::kSide2ndAngle: r.setSide2ndAngle(value); break;
    case F::kFrontExtension: r.setFrontExtention(value); break;
    case F::kSideExtension: r.setSideExtention(value); break;
    case F::kThickness: r.setThickness(value); break;
    case F::kFrontElevation: r.setFrontElevation(value); break;
    case F::kSideElevation: r.setSideElevation(value); break;
    case F::kBothElevations:
        r.setFrontElevation(value);
        r.setSideElevation(value);
        break;
    case F::kCompassRise:
        mCompassRise = value;
        r.setFrontElevation(mCompassRise + r.sideElevation());
        break;
    case F::kCompassSideElevation:
        r.setSideElevation(value);
        r.setFrontElevation(mCompassRise + value);
        break;
    case F::kSegments: r.setSegmentsNo(static_cast<unsigned short>(value)); break;
    case F::kRidgeHeight:
    case F::kCalculatedWidth: return;
    }
    setVal(r);
}

void JnUiDormerRoofGrid::getComboBoxItems(CStringArray& items) const {
    const int row = currentCell().row;
    const int style = styleRow(mShape);
    if (style < 0) return;
    if (hasEaveRow(mShape) && row == style - 1) {
        items.Add(zeva::roofui::text(1804));
        items.Add(zeva::roofui::text(1805));
    } else if (row == style) {
        QzArray<CString> names;
        if (QzUiStyleManager::instance().getStyleNames(QelDbMassElemStyle::desc(), names, workingDrawing()))
            for (INT_PTR i = 0; i < names.GetSize(); ++i) items.Add(names[i]);
    }
}

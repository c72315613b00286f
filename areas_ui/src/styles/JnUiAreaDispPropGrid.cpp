/// \file The display-component grid of the area display pages.
#include "ZevaAreasUi/JnUiAreaDispPropGrid.h"

#include <cmath>
#include <cwchar>
#include <memory>
#include <vector>

#include "../core/JnUiGridCellDialogs.h"
#include "ZevaAreasUi/JnUiAreaRoomDispProps.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiSubAreasDispProps.h"
#include "ZevaAreasUi/JnUi_FA_DispPropsHatch.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvwin/files.h"
#include "kvwin/gdi.h"
#include "kvwin/registry.h"

namespace {

constexpr int kAreaVisibleImage = 3, kAreaHiddenImage = 2;
constexpr unsigned kHeaders[13] = {1801, 1802, 1803, 1804, 1805, 1806, 1807, 1891, 1808, 1809, 1810, 1811, 1812};
// Text type values 0..3 and where they stand in the list.
constexpr unsigned kTypeTexts[4] = {1840, 1841, 1842, 1843};
constexpr unsigned kTypeListOrder[4] = {1840, 1842, 1841, 1843};
constexpr unsigned kAlignmentTexts[6] = {1844, 1845, 1846, 1847, 1848, 1849};
// Components 0..32 are the room's own; the sub-areas' components follow.
constexpr int64_t kRoomComponents = 33;

QzArray<CString>& fonts() {
    static QzArray<CString> list;
    return list;
}

void setCell(QzUiGridCtrl& grid, int row, int col, const CString& text, UINT format, UINT editType) {
    QzCellData cell;
    cell.cell = QzCellID(row, col);
    cell.mask = QzUiGridCtrl::maskText | QzUiGridCtrl::maskFormat | QzUiGridCtrl::maskEditType;
    cell.item.text = text;
    cell.item.format = format;
    cell.item.editType = editType;
    grid.fillItemData(&cell);
}

// A header text with its one integer placeholder filled with 0.
CString headerText(unsigned id) {
    CString text = zeva::areas::text(id);
    const int at = text.Find(L"%d");
    if (at >= 0) text = text.Left(at) + L"0" + text.Mid(at + 2);
    return text;
}

CString beforeDot(const CString& name) {
    const int dot = name.Find(L'.');
    return dot >= 0 ? name.Left(dot) : name;
}

CString lower(CString text) {
    text.MakeLower();
    return text;
}

// A plain number, point or comma as decimal separator.
bool readNumber(const CString& text, double& value) {
    CString number = text;
    number.Trim();
    number.Replace(L',', L'.');
    if (number.IsEmpty()) return false;
    wchar_t* end = nullptr;
    value = std::wcstod(number.GetString(), &end);
    return end != nullptr && *end == L'\0';
}

std::unique_ptr<QzDispCompData> componentAt(const QzDbPropsData* data, int64_t index) {
    QzDispCompData* copy = nullptr;
    if (data == nullptr || index < 0 || !data->getDataAt(index, copy)) return nullptr;
    return std::unique_ptr<QzDispCompData>(copy);
}

int enumTrueType(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType, LPARAM param) {
    if (fontType == TRUETYPE_FONTTYPE && font != nullptr)
        reinterpret_cast<QzArray<CString>*>(param)->Add(CString(font->lfFaceName));
    return 1;
}

QzArray<CString> trueTypeFaces() {
    QzArray<CString> faces;
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (dc == nullptr) return faces;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    (void)::EnumFontFamiliesExW(dc, &wanted, enumTrueType, reinterpret_cast<LPARAM>(&faces), 0);
    (void)::DeleteDC(dc);
    return faces;
}

// The host folder from "KorvLocation", with a trailing backslash; empty when
// it cannot be read. The value is read whole, however long the path is.
CString hostFolder() {
    HKEY key = nullptr;
    const CString subKey = CString(QzRegistry_::get_key_QZ_KORVEX_VERSION_PATH()) + L"\\";
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.GetString(), 0, KEY_READ, &key) != ERROR_SUCCESS) return CString();
    CString folder;
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(key, L"KorvLocation", nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
        size > 0) {
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        DWORD got = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
        if (::RegQueryValueExW(key, L"KorvLocation", nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &got) ==
            ERROR_SUCCESS)
            folder = CString(buffer.data()) + L"\\";
    }
    (void)::RegCloseKey(key);
    return folder;
}

// The .shx files of the host's Fonts and Support folders, in find order, each name once.
QzArray<CString> collectShxFontFiles() {
    QzArray<CString> names;
    const CString folder = hostFolder();
    if (folder.IsEmpty()) return names;
    for (const wchar_t* pattern : {L"Fonts\\*.shx", L"Support\\*.shx"}) {
        WIN32_FIND_DATAW found{};
        HANDLE find = ::FindFirstFileW((folder + pattern).GetString(), &found);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            const CString name(found.cFileName);
            if (!name.IsEmpty() && names.find(name) < 0) names.Add(name);
        } while (::FindNextFileW(find, &found));
        (void)::FindClose(find);
    }
    return names;
}

} // namespace

JnUiAreaDispPropGrid::JnUiAreaDispPropGrid(unsigned int id, bool hatchColumns)
    : QzUiGridProperty(L"ZevaAreasUi", id, 1, 10, 1, 1, CString(), true) {
    setColumnCount(hatchColumns ? 13 : 10);
    for (int c = 0; c < columns(); ++c) {
        QzCellData cell;
        cell.cell = QzCellID(0, c);
        cell.mask = QzUiGridCtrl::maskText | QzUiGridCtrl::maskFormat;
        cell.item.text = headerText(kHeaders[c]);
        cell.item.format = 0x11;
        fillItemData(&cell);
    }
    setRowResize(false);
    setFixedColumn3D(false);
    setEditable(true);
    buildFontList(trueTypeFaces(), collectShxFontFiles());
    keepScrollOnClick = true;
    mCollectionType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
}

JnUiAreaDispPropGrid::~JnUiAreaDispPropGrid() = default;

const QzArray<CString>& JnUiAreaDispPropGrid::fontList() { return fonts(); }

void JnUiAreaDispPropGrid::buildFontList(const QzArray<CString>& trueTypeFaces, const QzArray<CString>& shxFiles) {
    QzArray<CString>& list = fonts();
    list.RemoveAll();
    for (INT_PTR i = 0; i < trueTypeFaces.GetSize(); ++i) list.Add(trueTypeFaces[i]);
    QzArray<CString> remaining;
    QzArray<CString> shortNames;
    for (INT_PTR i = 0; i < shxFiles.GetSize(); ++i) {
        remaining.Add(shxFiles[i]);
        shortNames.Add(beforeDot(shxFiles[i]));
    }
    QzUiUtils::order(list);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const CString face = lower(list[i]);
        bool matched = false;
        for (INT_PTR s = 0; s < shortNames.GetSize() && !matched; ++s) {
            if (face != lower(shortNames[s])) continue;
            matched = true;
            list[i] = shortNames[s] + L".shx";
            const INT_PTR at = remaining.find(list[i]);
            if (at >= 0) remaining.RemoveAt(at);
        }
        if (!matched) list[i] += L".ttf";
    }
    for (INT_PTR r = 0; r < remaining.GetSize(); ++r) {
        const CString key = lower(beforeDot(remaining[r]));
        INT_PTR at = 0;
        while (at < list.GetSize() && lower(beforeDot(list[at])).Compare(key) <= 0) ++at;
        list.InsertAt(at, remaining[r]);
    }
}

void JnUiAreaDispPropGrid::setUsedComponents(const QzArray<JnUiAreaDispPropsGridUsedComp>& used) {
    mUsed.RemoveAll();
    for (INT_PTR i = 0; i < used.GetSize(); ++i) mUsed.Add(used[i]);
}

bool JnUiAreaDispPropGrid::isCellEditable(const QzDispCompData* comp, int col) {
    const bool hatch = dynamic_cast<const QzDispCompHatchData*>(comp) != nullptr;
    const bool text = dynamic_cast<const QzDispCompFieldTextData*>(comp) != nullptr;
    return (col <= colAlignment || hatch) && (col < colFont || col > colAlignment || text) && (col != colOrder || text);
}

int JnUiAreaDispPropGrid::containerKind() const {
    if (dynamic_cast<JnUiSubAreasDispProps*>(getContainer()) != nullptr) return 3;
    auto* page = dynamic_cast<JnUiAreaRoomDispProps*>(getContainer());
    if (page == nullptr) return 0;
    if (page->styleDictionaryClass() == ZevaDictAreaRoomStyle::desc()) return 1;
    if (page->styleDictionaryClass() == ZevaDictAreaFloorStyle::desc()) return 2;
    return 0;
}

int64_t JnUiAreaDispPropGrid::componentIndexOfRow(int row) const {
    if (row < 1 || row > mUsed.GetSize()) return -1;
    int64_t index = mUsed[row - 1].index;
    // The DIN 277 (2016) collection hides components the data still holds.
    if (mCollectionType == 2) {
        const int kind = containerKind();
        if (kind == 1 && index > 7) index += 1;
        if (kind == 2) index += (index > 7 ? 1 : 0) + (index > 9 ? 1 : 0) + (index > 11 ? 1 : 0);
    }
    return index;
}

bool JnUiAreaDispPropGrid::allowsAlignment5(int row, bool writing) const {
    const int n = rows();
    if (n == 17) return true;
    if (n == 41 || n == 30 || (writing && n == 40)) return row >= 3 && row <= 6;
    if (n == 10) return row >= 2 && row <= 5;
    return false;
}

void JnUiAreaDispPropGrid::setCellNotEditable(int row, int col) {
    setCell(*this, row, col, L"-", 1, editNone);
    (void)setItemImage(QzCellID(row, col), -1);
}

void JnUiAreaDispPropGrid::fillRow(int row) {
    const std::unique_ptr<QzDispCompData> comp = componentAt(getVal().get(), componentIndexOfRow(row));
    if (comp == nullptr) return;
    auto* hatch = dynamic_cast<QzDispCompHatchData*>(comp.get());
    auto* field = dynamic_cast<QzDispCompFieldData*>(comp.get());
    auto* text = dynamic_cast<QzDispCompFieldTextData*>(comp.get());
    const CString& label = mUsed[row - 1].name;
    setCell(*this, row, colLabel, label, 0, editNone);

    const bool visible = hatch != nullptr ? hatch->visible : field != nullptr && field->visible;
    setCell(*this, row, colVisible, CString(), 1, editCheckBox);
    (void)setItemImage(QzCellID(row, colVisible), visible ? kAreaVisibleImage : kAreaHiddenImage);

    (void)setItemImage(QzCellID(row, colOrder), -1);
    if (isCellEditable(comp.get(), colOrder) && label != zeva::areas::text(5051)) {
        setCell(*this, row, colOrder, CString(), 0, editText);
        (void)setItemIntValue(QzCellID(row, colOrder), field->order + 1);
    } else {
        setCellNotEditable(row, colOrder);
    }

    const KvDbObjectId layerId = hatch != nullptr ? hatch->layer : field != nullptr ? field->layer : KvDbObjectId();
    CString layer;
    if (layerId.isValid() && !layerId.isErased() &&
        QzDbLayerManager_::instance().getLayerName(layerId, layer) != Korv::eOk)
        layer.Empty();
    setCell(*this, row, colLayer, layer, 0, editComboBox);

    const KvCmColor color = hatch != nullptr ? hatch->color : field != nullptr ? field->color : KvCmColor();
    setCell(*this, row, colColor, CString(color.colorNameForDisplay().c_str()), 0, editButton);
    (void)setItemColor(QzCellID(row, colColor), color);

    for (int c = colFont; c <= colAlignment; ++c) {
        if (text == nullptr) {
            setCellNotEditable(row, c);
            continue;
        }
        const QzCellID cell(row, c);
        switch (c) {
        case colFont: setCell(*this, row, c, text->font, 0, editComboBox); break;
        case colHeight:
            setCell(*this, row, c, CString(), 0, editText);
            (void)setItemDistValue(cell, text->height);
            break;
        case colWidth:
            setCell(*this, row, c, CString(), 0, editText);
            (void)setItemDoubleValue(cell, text->xScale * 100.0, 0.01);
            break;
        case colType:
            setCell(*this, row, c, zeva::areas::text(kTypeTexts[text->type >= 0 && text->type <= 3 ? text->type : 0]),
                    0, editComboBox);
            break;
        default:
            setCell(
                *this, row, c,
                zeva::areas::text(kAlignmentTexts[text->alignment >= 0 && text->alignment <= 5 ? text->alignment : 0]),
                0, editComboBox);
            break;
        }
    }
    for (int c = colPattern; c < columns(); ++c) {
        if (hatch == nullptr) {
            setCellNotEditable(row, c);
            continue;
        }
        const QzCellID cell(row, c);
        if (c == colPattern) {
            setCell(*this, row, c, hatch->patternName.GetString(), 0, editButton);
        } else if (c == colScale) {
            CString scale;
            (void)QzUiUtils::distToString(hatch->scale, scale, 2);
            setCell(*this, row, c, scale, 0, editText);
        } else {
            setCell(*this, row, c, CString(), 0, editText);
            (void)setItemAngValue(cell, hatch->angle);
        }
        (void)setItemImage(cell, -1);
    }
}

void JnUiAreaDispPropGrid::updateGridFromValue() {
    const int wanted = static_cast<int>(mUsed.GetSize()) + 1;
    if (rows() != wanted) setRowCount(wanted, false);
    for (int r = 1; r < wanted; ++r) fillRow(r);
}

int JnUiAreaDispPropGrid::numberedRowCount() const {
    int count = 0;
    for (int r = 1; r < rows(); ++r)
        if (itemEditType(QzCellID(r, colOrder)) == editText) ++count;
    return count;
}

bool JnUiAreaDispPropGrid::swapFieldOrder(unsigned short newOrder, unsigned short oldOrder, QzDbPropsData* data) {
    if (newOrder == oldOrder) return true;
    if (data == nullptr) return false;
    const int kind = containerKind();
    // The room's own fields on the room page; in the sub-area dialog only the
    // sub-areas' components, so that no field of the room changes its number.
    const int64_t begin = kind == 3 ? JnUiSubAreasDispProps::kFirstComponent : 0;
    const int64_t end = kind == 1 ? kRoomComponents : countDisplayComponents(data);
    bool written = false;
    for (int64_t i = begin; i < end; ++i) {
        if (mCollectionType == 2 && ((kind == 1 && i == 8) || (kind == 2 && (i == 8 || i == 11 || i == 14)))) continue;
        std::unique_ptr<QzDispCompData> comp = componentAt(data, i);
        auto* field = dynamic_cast<QzDispCompFieldData*>(comp.get());
        if (field == nullptr || field->order != newOrder) continue;
        field->order = oldOrder;
        written = data->setDataAt(i, field);
    }
    return written;
}

bool JnUiAreaDispPropGrid::storeCell(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    QzDbPropsData* data = getVal().get();
    if (cell.row < 0 || cell.col < 0 || data == nullptr) return true;
    const int64_t index = componentIndexOfRow(cell.row);
    std::unique_ptr<QzDispCompData> comp = componentAt(data, index);
    if (comp == nullptr) return true;
    auto* hatch = dynamic_cast<QzDispCompHatchData*>(comp.get());
    auto* field = dynamic_cast<QzDispCompFieldData*>(comp.get());
    auto* text = dynamic_cast<QzDispCompFieldTextData*>(comp.get());
    const bool applies = isCellEditable(comp.get(), cell.col);
    const CString shown = itemText(cell);
    switch (cell.col) {
    case colVisible: {
        const bool visible = itemImage(cell) == kAreaVisibleImage;
        if (hatch != nullptr) hatch->visible = visible;
        else if (field != nullptr) field->visible = visible;
        break;
    }
    case colOrder: {
        if (!applies || field == nullptr) return true;
        double value = 0;
        if (!QzUiUtils::stringToDist(shown, value)) {
            invalidFormatMessage(pDX);
            return false;
        }
        const int n = static_cast<int>(value);
        const int count = numberedRowCount();
        if (n < 1 || n > count) {
            CString high;
            high.Format(L"%d", count);
            rangeMessage(pDX, L"1", high);
            return false;
        }
        if (swapFieldOrder(static_cast<unsigned short>(n - 1), field->order, data))
            field->order = static_cast<unsigned short>(n - 1);
        break;
    }
    case colLayer: {
        KvDbObjectId layer;
        if (QzDbLayerManager_::instance().getLayerKeyStyleId(layer, shown.GetString()) != Korv::eOk) break;
        if (hatch != nullptr) hatch->layer = layer;
        else if (field != nullptr) field->layer = layer;
        break;
    }
    case colColor:
        if (hatch != nullptr) hatch->color = itemColor(cell);
        else if (field != nullptr) field->color = itemColor(cell);
        break;
    case colFont:
        if (text != nullptr) text->font = shown;
        break;
    case colHeight: {
        if (text == nullptr) return true;
        double value = 0;
        if (!QzUiUtils::stringToDist(shown, value)) {
            invalidFormatMessage(pDX);
            return false;
        }
        if (value < 0) {
            noNegativeMessage(pDX);
            return false;
        }
        text->height = value;
        break;
    }
    case colWidth: {
        if (text == nullptr) return true;
        double value = 0;
        if (!readNumber(shown, value)) {
            invalidFormatMessage(pDX);
            return false;
        }
        if (value < 0) {
            noNegativeMessage(pDX);
            return false;
        }
        if (value < 50.0 || value > 200.0) {
            CString low, high;
            (void)QzUiUtils::round(0.1, 50.0, low, true);
            (void)QzUiUtils::round(0.1, 200.0, high, true);
            rangeMessage(pDX, low, high);
            return false;
        }
        text->xScale = value / 100.0;
        break;
    }
    case colType:
        if (text == nullptr) return true;
        for (int v = 0; v < 4; ++v)
            if (shown == zeva::areas::text(kTypeTexts[v])) {
                text->type = v;
                break;
            }
        break;
    case colAlignment:
        if (text == nullptr) return true;
        if (shown == zeva::areas::text(kAlignmentTexts[5]) && !allowsAlignment5(cell.row, true)) return true;
        for (int v = 0; v < 6; ++v)
            if (shown == zeva::areas::text(kAlignmentTexts[v])) {
                text->alignment = v;
                break;
            }
        break;
    case colPattern:
        if (hatch == nullptr) return true;
        hatch->patternName = shown.GetString();
        // A named pattern is no solid fill any more; a solid fill stays as it is.
        if (shown != L"SOLIDFILL" && hatch->patternType == 3) hatch->patternType = 1;
        break;
    case colScale: {
        if (hatch == nullptr) return true;
        double value = 0;
        if (!QzUiUtils::stringToDist(shown, value)) {
            invalidFormatMessage(pDX);
            return false;
        }
        if (QzUiUtils::fuzzeq(value, 0.0)) {
            noNullMessage(pDX);
            return false;
        }
        if (value < 0) {
            noNegativeMessage(pDX);
            return false;
        }
        hatch->scale = value;
        break;
    }
    case colAngle: {
        if (hatch == nullptr) return true;
        double degrees = 0;
        if (!QzUiUtils::stringToDist(shown, degrees)) degrees = 0;
        if (degrees > 360.0 || degrees < -360.0) degrees = 0;
        hatch->angle = degrees * 4.0 * std::atan(1.0) / 180.0;
        break;
    }
    default: return true;
    }
    // False only for an index outside the record; the index comes from the record itself.
    (void)data->setDataAt(index, comp.get());
    return true;
}

void JnUiAreaDispPropGrid::updateValueFromGrid(CDataExchange* pDX) {
    if (!storeCell(pDX) && pDX != nullptr) pDX->Fail();
}

void JnUiAreaDispPropGrid::getCheckBoxData(CString&, int& image) const {
    if (image == kAreaVisibleImage) image = kAreaHiddenImage;
    else if (image == kAreaHiddenImage) image = kAreaVisibleImage;
}

void JnUiAreaDispPropGrid::getComboBoxItems(CStringArray& items) const {
    const QzCellID cell = currentCell();
    switch (cell.col) {
    case colLayer: {
        QzArray<CString> names;
        if (QzDbLayerManager_::instance().getLayerNames(names, true) != Korv::eOk) return;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) items.Add(names[i]);
        break;
    }
    case colFont:
        for (INT_PTR i = 0; i < fontList().GetSize(); ++i) items.Add(fontList()[i]);
        break;
    case colType:
        for (unsigned id : kTypeListOrder) items.Add(zeva::areas::text(id));
        break;
    case colAlignment:
        for (int v = 0; v < 3; ++v) items.Add(zeva::areas::text(kAlignmentTexts[v]));
        if (allowsAlignment5(cell.row, false)) items.Add(zeva::areas::text(kAlignmentTexts[5]));
        break;
    default: break;
    }
}

void JnUiAreaDispPropGrid::callButtonDialog(CWnd* editor) {
    const QzCellID cell = currentCell();
    if (cell.col == colColor) (void)zeva::areas::chooseGridCellColor(*this, cell, editor);
    else if (cell.col == colPattern) (void)zeva::areas::chooseGridCellPattern(*this, editor);
}

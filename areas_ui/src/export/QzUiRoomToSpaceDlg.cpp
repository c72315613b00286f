/// \file The room export settings dialog and the per-user storage of the export options.
#include "ZevaAreasUi/QzUiRoomToSpaceDlg.h"

#include <cwchar>
#include <string>

#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiTaskDialog.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvwin/dialogs.h"
#include "kvwin/registry.h"
#include "kvwin/user.h"

namespace {

enum : int {
    kMaterial = 1486,
    kCatalog = 1487,
    kBrowse = 1488,
    kSubareas = 1482,
    kNonAssociative = 1496,
    kDisplay = 1483,
    kStampRoom = 1484,
    kStampGroup = 1490,
    kHide = 1485,
    kErase = 1493,
    kLog = 1495,
    kDefaults = 1494
};

// Each choice lists `count` texts of the plug-in from `firstText` on; the index is what the export reads.
struct Choice {
    int control;
    unsigned firstText;
    int count;
    uint32_t JnDbExportOptions::*field;
};
const Choice kChoices[] = {
    {kMaterial, 5120, 3, &JnDbExportOptions::material},     {kSubareas, 5123, 2, &JnDbExportOptions::subareas},
    {kDisplay, 5125, 3, &JnDbExportOptions::display},       {kStampRoom, 5128, 3, &JnDbExportOptions::stampRoom},
    {kStampGroup, 5128, 3, &JnDbExportOptions::stampGroup}, {kHide, 5131, 3, &JnDbExportOptions::hide},
};

struct Check {
    int control;
    uint8_t JnDbExportOptions::*field;
};
const Check kChecks[] = {
    {kNonAssociative, &JnDbExportOptions::nonAssociative},
    {kErase, &JnDbExportOptions::erase},
    {kLog, &JnDbExportOptions::log},
};

uint32_t readIndex(const QzRegistry_& reg, const wchar_t* name, long fallback) {
    CString fallbackText;
    fallbackText.Format(L"%ld", fallback);
    long value = fallback;
    reg.getLong(name, value, fallbackText);
    return value < 0 ? static_cast<uint32_t>(fallback) : static_cast<uint32_t>(value);
}

uint8_t readFlag(const QzRegistry_& reg, const wchar_t* name) {
    bool value = false;
    reg.getBool(name, value, CString(L"FALSE"));
    return value ? 1 : 0;
}

} // namespace

QzUiRoomToSpaceDlg::QzUiRoomToSpaceDlg(const JnDbExportOptions& options, CWnd* parent)
    : QzUiDialog(L"ZevaAreasUi", kTemplate, parent), mOptions(options) {}

QzUiRoomToSpaceDlg::~QzUiRoomToSpaceDlg() = default;

CString QzUiRoomToSpaceDlg::defaultCatalogDrawing() {
    HKEY key = nullptr;
    const CString path = CString(L"SOFTWARE\\Veltrane\\Veltrane Plinthor\\") + L"82" + L"\\";
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.GetString(), 0, KEY_READ, &key) != ERROR_SUCCESS) return CString();
    wchar_t folder[129] = {0}; // at most 256 bytes of value
    DWORD size = 256;
    DWORD type = 0;
    const LSTATUS rc =
        RegQueryValueExW(key, L"ToolContentRoot", nullptr, &type, reinterpret_cast<BYTE*>(folder), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ) return CString();
    CString result;
    result.Format(L"%sStyles\\%s", folder, zeva::areas::text(5108).GetString());
    return result;
}

JnDbExportOptions QzUiRoomToSpaceDlg::defaultOptions() {
    JnDbExportOptions o;
    o.catalog = defaultCatalogDrawing();
    o.stampGroup = 1;
    o.hide = 2;
    return o;
}

JnDbExportOptions QzUiRoomToSpaceDlg::readOptions() {
    JnDbExportOptions o;
    QzRegistry_ reg(CString(L"RoomExport"), KvDb::kForRead, CString(L"ROOM_EXPORT"), false);
    o.material = readIndex(reg, L"Material", 0);
    reg.getString(L"Catalog", o.catalog, defaultCatalogDrawing());
    o.subareas = readIndex(reg, L"Subareas", 0);
    o.nonAssociative = readFlag(reg, L"NonAssociative");
    o.display = readIndex(reg, L"Display", 0);
    o.stampRoom = readIndex(reg, L"StampRoom", 0);
    o.stampGroup = readIndex(reg, L"StampGroup", 1);
    o.hide = readIndex(reg, L"Hide", 2);
    o.erase = readFlag(reg, L"Erase");
    o.log = readFlag(reg, L"Log");
    o.logFile.Empty();
    return o;
}

void QzUiRoomToSpaceDlg::writeOptions(const JnDbExportOptions& o) {
    QzRegistry_ reg(CString(L"RoomExport"), KvDb::kForWrite, CString(L"ROOM_EXPORT"), false);
    zeva::remembered(reg.setLong(L"Material", static_cast<long>(o.material)));
    zeva::remembered(reg.setString(L"Catalog", o.catalog.GetString()));
    zeva::remembered(reg.setLong(L"Subareas", static_cast<long>(o.subareas)));
    zeva::remembered(reg.setBool(L"NonAssociative", o.nonAssociative != 0));
    zeva::remembered(reg.setLong(L"Display", static_cast<long>(o.display)));
    zeva::remembered(reg.setLong(L"StampRoom", static_cast<long>(o.stampRoom)));
    zeva::remembered(reg.setLong(L"StampGroup", static_cast<long>(o.stampGroup)));
    zeva::remembered(reg.setLong(L"Hide", static_cast<long>(o.hide)));
    zeva::remembered(reg.setBool(L"Erase", o.erase != 0));
    zeva::remembered(reg.setBool(L"Log", o.log != 0));
}

QelRmCString QzUiRoomToSpaceDlg::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

BOOL QzUiRoomToSpaceDlg::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"BaseUi\\Dialog", L"AreaRoomToSpaceExportDlg Position");
    for (const Choice& c : kChoices) {
        SendDlgItemMessageW(m_hWnd, c.control, CB_RESETCONTENT, 0, 0);
        for (int i = 0; i < c.count; ++i) {
            const CString item = zeva::areas::text(c.firstText + static_cast<unsigned>(i));
            SendDlgItemMessageW(m_hWnd, c.control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.GetString()));
        }
    }
    fillControls();
    return TRUE;
}

void QzUiRoomToSpaceDlg::fillControls() {
    for (const Choice& c : kChoices)
        SendDlgItemMessageW(m_hWnd, c.control, CB_SETCURSEL, static_cast<WPARAM>(mOptions.*c.field), 0);
    for (const Check& c : kChecks) CheckDlgButton(c.control, mOptions.*c.field ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(kCatalog, mOptions.catalog.GetString());
    enableCatalog();
}

void QzUiRoomToSpaceDlg::enableCatalog() {
    const bool catalogue = SendDlgItemMessageW(m_hWnd, kMaterial, CB_GETCURSEL, 0, 0) == 1;
    ::EnableWindow(::GetDlgItem(m_hWnd, kCatalog), catalogue ? TRUE : FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, kBrowse), catalogue ? TRUE : FALSE);
}

void QzUiRoomToSpaceDlg::browse() {
    CString filter;
    filter.Format(L"%s (*.dwg)|*.dwg|%s (*.dwt)|*.dwt||", zeva::areas::baseUiText(10581).GetString(),
                  zeva::areas::baseUiText(10582).GetString());
    // The system dialog takes the pairs separated by null characters.
    std::wstring pairs(filter.GetString());
    for (wchar_t& ch : pairs)
        if (ch == L'|') ch = L'\0';
    CString current;
    GetDlgItemText(kCatalog, current);
    wchar_t file[1024] = {0};
    wcsncpy(file, current.GetString(), 1023);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_hWnd;
    ofn.lpstrFilter = pairs.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = 1024;
    ofn.lpstrDefExt = L"dwg";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (GetOpenFileNameW(&ofn) && file[0] != 0) SetDlgItemText(kCatalog, file);
}

BOOL QzUiRoomToSpaceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kMaterial && code == CBN_SELCHANGE) {
        enableCatalog();
        return TRUE;
    }
    if (id == kBrowse && code == BN_CLICKED) {
        browse();
        return TRUE;
    }
    if (id == kErase && code == BN_CLICKED) {
        // Only switching it on warns: the area objects are gone after the export.
        if (IsDlgButtonChecked(kErase) == BST_CHECKED) {
            // A note with OK only: its answer carries nothing.
            (void)QzUiTaskDialog::ShowDialog(this, zeva::areas::text(5088), zeva::areas::text(5089),
                                             zeva::areas::text(5090), CString(L"RoomExportWarning"), getHelpFileName(),
                                             10000 + kDialogId, 48, true);
        }
        return TRUE;
    }
    if (id == kDefaults && code == BN_CLICKED) {
        mOptions = defaultOptions();
        fillControls();
        return TRUE;
    }
    return QzUiDialog::OnCommand(wParam, lParam);
}

void QzUiRoomToSpaceDlg::OnOK() {
    for (const Choice& c : kChoices) {
        const LRESULT index = SendDlgItemMessageW(m_hWnd, c.control, CB_GETCURSEL, 0, 0);
        if (index >= 0) mOptions.*c.field = static_cast<uint32_t>(index);
    }
    for (const Check& c : kChecks) mOptions.*c.field = IsDlgButtonChecked(c.control) == BST_CHECKED ? 1 : 0;
    GetDlgItemText(kCatalog, mOptions.catalog);
    QzUiDialog::OnOK();
}

/// \file The room export dialog.
#include "ZevaAreasUi/QzUiRoomExportDlg.h"

#include <memory>

#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/QzUiRoomToSpaceDlg.h"
#include "ZevaBaseUi/QzProgressBar.h"
#include "ZevaBaseUi/QzUiTaskDialog.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbExportManager.h"
#include "ZevaQuantitiesDb/JnDbQntMeterScope.h"
#include "kvdb/KvDbDatabase.h"
#include "kvwin/controls.h"
#include "kvwin/dialogs.h"
#include "kvwin/user.h"
#include "mfcx/controls.h"

namespace {

enum : int {
    kExportRadio = 1500,
    kRemoveRadio = 1501,
    kRunButton = 1497,
    kSettingsButton = 1498,
    kStatusText = 1502,
    kToExportList = 1495,
    kExportedList = 1496
};
constexpr int kCountColumnWidth = 30;

// The catalogue drawing can be read into a side database (read-only, shared reading).
bool catalogReadable(const CString& path) {
    if (path.IsEmpty()) return false;
    std::unique_ptr<KvDbDatabase> side(new KvDbDatabase(false, true));
    return side->readDwgFile(path.GetString(), KvDb::kForReadAndReadShare) == Korv::eOk;
}

// Four rows of a label and a count; a negative count shows as "-".
void fillList(HWND dialog, int id, const unsigned (&labels)[4], const int (&counts)[4]) {
    CListCtrl list;
    list.Attach(::GetDlgItem(dialog, id));
    list.DeleteAllItems();
    for (int row = 0; row < 4; ++row) {
        (void)list.InsertItem(row, zeva::areas::text(labels[row]).GetString());
        CString count = L"-";
        if (counts[row] >= 0) count.Format(L"%d", counts[row]);
        list.SetItemText(row, 1, count.GetString());
    }
    list.Detach();
}

} // namespace

BEGIN_MESSAGE_MAP(QzUiRoomExportDlg, QzUiDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

QzUiRoomExportDlg::QzUiRoomExportDlg(CWnd* parent) : QzUiDialog(L"ZevaAreasUi", kTemplate, parent) {}

QzUiRoomExportDlg::~QzUiRoomExportDlg() = default;

QelRmCString QzUiRoomExportDlg::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

BOOL QzUiRoomExportDlg::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    mOptions = QzUiRoomToSpaceDlg::readOptions();
    EnableSaveRestore(L"BaseUi\\Dialog", L"AreaRoomExportMain Position");
    CheckRadioButton(kExportRadio, kRemoveRadio, kExportRadio);
    for (const int id : {kToExportList, kExportedList}) {
        CListCtrl list;
        list.Attach(::GetDlgItem(m_hWnd, id));
        (void)list.InsertColumn(0, L"FRST", LVCFMT_LEFT, 100);
        (void)list.InsertColumn(1, L"SECOND", LVCFMT_RIGHT, kCountColumnWidth);
        list.Detach();
    }
    fitColumns();
    refresh();
    return TRUE;
}

void QzUiRoomExportDlg::OnSize(UINT type, int cx, int cy) {
    QzUiDialog::OnSize(type, cx, cy);
    fitColumns();
}

void QzUiRoomExportDlg::fitColumns() {
    for (const int id : {kToExportList, kExportedList}) {
        HWND hwnd = ::GetDlgItem(m_hWnd, id);
        if (hwnd == nullptr) continue;
        RECT client{};
        ::GetClientRect(hwnd, &client);
        CListCtrl list;
        list.Attach(hwnd);
        list.SetColumnWidth(0, (client.right - client.left) - kCountColumnWidth);
        list.Detach();
    }
}

bool QzUiRoomExportDlg::exportMode() const { return IsDlgButtonChecked(kExportRadio) == BST_CHECKED; }

void QzUiRoomExportDlg::refresh() {
    JnDbExportState state;
    JnDbExportManager::instance()->prepareExport(&state);
    const bool exporting = exportMode();
    const int toExport = state.areaRooms + state.roomGroups + state.virtualBoundaries;
    const int exported = state.spaces + state.zones + state.lines + state.other2d;
    ::EnableWindow(::GetDlgItem(m_hWnd, kRunButton), (exporting ? toExport != 0 : exported != 0) ? TRUE : FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, kSettingsButton), exporting ? TRUE : FALSE);

    CString status;
    if (state.exportStatus == 1) status += zeva::areas::text(5091);
    if (state.exportStatus == 2) status += zeva::areas::text(5109);
    if (toExport == 0) status += zeva::areas::text(5093);
    if (state.xrefAreaObjects) status += zeva::areas::text(5094);
    if (state.xrefZoneSources) status += zeva::areas::text(5095);
    if (status.IsEmpty()) status = zeva::areas::text(5092);
    if (!mOptions.logFile.IsEmpty()) {
        CString log;
        log.Format(zeva::areas::text(mOptions.logFailed ? 5113 : 5110).GetString(), mOptions.logFile.GetString());
        status += log;
    }
    status.TrimRight(L"\r\n");
    SetDlgItemText(kStatusText, status.GetString());

    fillList(m_hWnd, kToExportList, {5102, 5103, 5104, 5111},
             {state.areaRooms, state.virtualBoundaries, state.roomGroups, -1});
    fillList(m_hWnd, kExportedList, {5105, 5106, 5107, 5112}, {state.spaces, state.lines, state.zones, state.other2d});
}

void QzUiRoomExportDlg::run() {
    JnDbExportManager* manager = JnDbExportManager::instance();
    if (exportMode()) {
        if (mOptions.material == 1 && !catalogReadable(mOptions.catalog)) {
            // A note with OK only: its answer carries nothing.
            (void)QzUiTaskDialog::ShowDialog(this, zeva::areas::text(5099), zeva::areas::text(5100),
                                             zeva::areas::text(5101), CString(L"CatalogReadOnly"), getHelpFileName(),
                                             getHelpId(), 48, true);
        }
        int32_t result = 0;
        {
            QzProgressBar bar;
            const JnDbQntMeterScope scope(*manager, &bar);
            // The export manager takes its message parent as the dialog object, not its handle.
            mOptions.parentWindow = reinterpret_cast<uintptr_t>(static_cast<CWnd*>(this));
            result = manager->exportAreas(&mOptions);
        }
        mExported = true;
        mVisibility = static_cast<int>(mOptions.hide);
        if (result == 0) {
            if (mOptions.material == 1)
                manager->showMissingMaterials(reinterpret_cast<uintptr_t>(static_cast<CWnd*>(this)));
            if (mOptions.areaMismatch) {
                // A note with OK only: its answer carries nothing.
                (void)QzUiTaskDialog::ShowDialog(this, zeva::areas::text(5099), zeva::areas::text(5114),
                                                 zeva::areas::text(5115), CString(L"AreaMissmatch"), getHelpFileName(),
                                                 getHelpId(), 48, true);
            }
        }
    } else {
        QzProgressBar bar;
        const JnDbQntMeterScope scope(*manager, &bar);
        manager->removeExportedObjects(&mOptions);
    }
    if (CWnd* ok = GetDlgItem(IDOK)) GotoDlgCtrl(ok);
    refresh();
}

void QzUiRoomExportDlg::settings() {
    QzUiRoomToSpaceDlg dialog(mOptions, this);
    if (dialog.DoModal() != IDOK) return;
    // The settings dialog changes only the settings; the results of the last run come back as they were.
    mOptions = dialog.options();
    QzUiRoomToSpaceDlg::writeOptions(mOptions);
}

BOOL QzUiRoomExportDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kExportRadio:
        case kRemoveRadio: refresh(); return TRUE;
        case kRunButton: run(); return TRUE;
        case kSettingsButton: settings(); return TRUE;
        default: break;
        }
    }
    return QzUiDialog::OnCommand(wParam, lParam);
}

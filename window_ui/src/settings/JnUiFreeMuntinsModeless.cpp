/// \file The free-muntins worksheet: its controls, and the settings it loads
/// when it opens and stores when it closes without having been cancelled.
#include "ZevaWindowUi/JnUiFreeMuntinsModeless.h"

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiUtils.h"

namespace {

const wchar_t* const kSection = L"Window\\FreeMuntins";
const double kMinLength = 1e-7;
const double kMaxLength = 1000000.0;

} // namespace

BEGIN_MESSAGE_MAP(JnUiFreeMuntinsModeless, JnUiDlgWorksheet)
ON_EN_SETFOCUS(1001, OnSetfocusEdit)
ON_EN_SETFOCUS(1002, OnSetfocusEdit)
END_MESSAGE_MAP()

JnUiFreeMuntinsModeless::Settings JnUiFreeMuntinsModeless::loadSettings() {
    QzRegistry_ reg(CString(kSection), KvDb::kForRead, CString(L"WINDOW_FREEMUNTINS"), true);
    Settings s;
    reg.getDouble(L"Width", s.width, CString(L"50"));
    reg.getDouble(L"Depth", s.depth, CString(L"50"));
    reg.setMeasurementDep(false);
    reg.getShort(L"ApplyTo", s.applyTo, CString(L"1"));
    reg.getShort(L"EraseGeometry", s.eraseGeometry, CString(L"1"));
    return s;
}

void JnUiFreeMuntinsModeless::saveSettings(const Settings& s) {
    QzRegistry_ reg(CString(kSection), KvDb::kForWrite, CString(), true);
    zeva::remembered(reg.setDouble(L"Width", s.width));
    zeva::remembered(reg.setDouble(L"Depth", s.depth));
    reg.setMeasurementDep(false);
    zeva::remembered(reg.setShort(L"ApplyTo", s.applyTo));
    zeva::remembered(reg.setShort(L"EraseGeometry", s.eraseGeometry));
}

JnUiFreeMuntinsModeless::JnUiFreeMuntinsModeless(CWnd* parent)
    : JnUiDlgWorksheet(L"ZevaWindowUi", 7, 1054, parent, 2, true) {}

JnUiFreeMuntinsModeless::~JnUiFreeMuntinsModeless() {
    // The window still open is destroyed here, with the same storing of the values.
    if (GetSafeHwnd() != nullptr) JnUiFreeMuntinsModeless::DestroyWindow();
}

QelRmCString JnUiFreeMuntinsModeless::getHelpFileName() { return QzUiUtils::getHelpFileNameUtilities(); }

BOOL JnUiFreeMuntinsModeless::OnInitDialog() {
    JnUiDlgWorksheet::OnInitDialog();
    mWidth.SetRange(kMinLength, kMaxLength);
    mDepth.SetRange(kMinLength, kMaxLength);
    EnableSaveRestore(L"Window\\FreeMuntins\\Dialog", L"FreeMuntinsDlg Position");
    mSettings = loadSettings();
    mWidth.SetValue(mSettings.width);
    mDepth.SetValue(mSettings.depth);
    mApplyToObject.SetCheck(mSettings.applyTo != 0 ? 1 : 0);
    mApplyToStyle.SetCheck(mSettings.applyTo == 0 ? 1 : 0);
    mErase.SetCheck(mSettings.eraseGeometry == 1 ? 1 : 0);
    UpdateData(FALSE);
    return TRUE;
}

void JnUiFreeMuntinsModeless::DoDataExchange(CDataExchange* pDX) {
    JnUiDlgWorksheet::DoDataExchange(pDX);
    // The exchange may show an edit's range message: the focus stays here meanwhile.
    setKeepFocus(true);
    DDX_Control(pDX, 1007, mApplyToObject);
    DDX_Control(pDX, 1008, mApplyToStyle);
    DDX_Control(pDX, 1011, mErase);
    DDX_Control(pDX, 1001, mWidth);
    DDX_Control(pDX, 1002, mDepth);
    setKeepFocus(false);
}

JnUiFreeMuntinsModeless::Settings JnUiFreeMuntinsModeless::fromControls() const {
    Settings s = mSettings;
    if (GetSafeHwnd() == nullptr) return s;
    double value = 0.0;
    if (mWidth.GetValue(value)) s.width = value;
    if (mDepth.GetValue(value)) s.depth = value;
    s.applyTo = static_cast<short>(mApplyToObject.GetCheck() == BST_CHECKED ? 1 : 0);
    s.eraseGeometry = static_cast<short>(mErase.GetCheck() == BST_CHECKED ? 1 : 0);
    return s;
}

BOOL JnUiFreeMuntinsModeless::DestroyWindow() {
    if (GetSafeHwnd() != nullptr && !wasCanceled()) {
        UpdateData(TRUE);
        mSettings = fromControls();
        saveSettings(mSettings);
    }
    return JnUiDlgWorksheet::DestroyWindow();
}

double JnUiFreeMuntinsModeless::width() const { return fromControls().width; }
double JnUiFreeMuntinsModeless::depth() const { return fromControls().depth; }
short JnUiFreeMuntinsModeless::applyTo() const { return fromControls().applyTo; }
short JnUiFreeMuntinsModeless::eraseGeometry() const { return fromControls().eraseGeometry; }

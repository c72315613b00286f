/// \file The reveals dialog: the combinations it allows, the dimensions each
/// combination uses and the pictures it shows.
#include "ZevaWindowUi/JnUiParametricalRevealsDlg.h"

#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "kvwin/gdi.h"
#include "qelbase/QelResMgr.h"

namespace {

// What a valid combination shows and lets the user edit.
struct Combination {
    int code;
    UINT quoinBevelPicture;
    UINT quoinFinishPicture;
    bool quoin;  // B, C
    bool bevel;  // D, the check box, A or the angle
    bool finish; // E, F
};
const Combination kCombinations[] = {
    {0, 1039, 1038, false, false, false}, {1, 1033, 1029, true, false, false},   {2, 1032, 1026, true, false, false},
    {8, 1034, 1038, false, true, false},  {9, 1035, 1029, true, true, false},    {16, 1036, 1038, false, true, false},
    {18, 1037, 1026, true, true, false},  {64, 1039, 1024, false, false, true},  {65, 1033, 1030, true, false, true},
    {66, 1032, 1027, true, false, true},  {128, 1039, 1025, false, false, true}, {129, 1033, 1031, true, false, true},
    {130, 1032, 1028, true, false, true},
};

const Combination* combination(int code) {
    for (const Combination& c : kCombinations)
        if (c.code == code) return &c;
    return nullptr;
}

void fill(CComboBox& combo, std::initializer_list<unsigned> texts) {
    combo.ResetContent();
    for (unsigned id : texts) combo.AddString(zeva::window::text(id).GetString());
}

int selection(const CComboBox& combo, int fallback) {
    const int i = combo.GetCurSel();
    return i >= 0 && i <= 2 ? i : fallback;
}

} // namespace

BEGIN_MESSAGE_MAP(JnUiParametricalRevealsDlg, JnUiDlgWorksheetModal)
ON_CBN_SELCHANGE(2043, onQuoinChanged)
ON_CBN_SELCHANGE(2040, onFinishChanged)
ON_CBN_SELCHANGE(2041, onBevelChanged)
ON_BN_CLICKED(2051, onAngleCheckClicked)
END_MESSAGE_MAP()

JnUiParametricalRevealsDlg::JnUiParametricalRevealsDlg(CWnd* parent)
    : JnUiDlgWorksheetModal(L"ZevaWindowUi", 1006, 1049, parent, 2, false) {}

JnUiParametricalRevealsDlg::~JnUiParametricalRevealsDlg() = default;

bool JnUiParametricalRevealsDlg::isValidCombination(int code) { return combination(code) != nullptr; }

QelRmCString JnUiParametricalRevealsDlg::getHelpFileName() { return QzUiUtils::getHelpFileNameUtilities(); }

void JnUiParametricalRevealsDlg::setData(const JnDbRevealsData& data, int applyTo) {
    mQuoin = data.quoin;
    mFinish = data.finish;
    mBevel = data.bevel;
    mSides = data.side;
    const double dims[6] = {data.distance1, data.distance2, data.distance3,
                            data.distance4, data.distance5, data.distance6};
    for (int i = 0; i < 6; ++i) mValues[i] = dims[i];
    mAngleValue = data.angle;
    mAngleChecked = data.useAngle ? 1 : 0;
    mApplyTo = applyTo;
}

void JnUiParametricalRevealsDlg::getData(JnDbRevealsData& data, int& applyTo) const {
    data.quoin = static_cast<JnDbRevealsData::RevealQuoin>(mQuoin);
    data.finish = static_cast<JnDbRevealsData::RevealFinish>(mFinish);
    data.bevel = static_cast<JnDbRevealsData::RevealBevel>(mBevel);
    data.side = static_cast<JnDbRevealsData::RevealSide>(mSides);
    double* dims[6] = {&data.distance1, &data.distance2, &data.distance3,
                       &data.distance4, &data.distance5, &data.distance6};
    for (int i = 0; i < 6; ++i) *dims[i] = mValues[i];
    data.angle = mAngleValue;
    data.useAngle = mAngleChecked != 0;
    applyTo = mApplyTo;
}

CKvUiNumericEdit& JnUiParametricalRevealsDlg::dimension(int index) { return mDims[index]; }

BOOL JnUiParametricalRevealsDlg::OnInitDialog() {
    JnUiDlgWorksheetModal::OnInitDialog();
    EnableSaveRestore(L"Windows\\Reveals\\Dialog", L"RevealsDialog Position");
    fill(mQuoinCombo, {5007, 5008, 5009});
    fill(mBevelCombo, {5010, 5012, 5011});
    fill(mFinishCombo, {5004, 5005, 5006});
    fill(mSidesCombo, {5014, 5013, 5015});
    mAngle.SetRange(0.0, 90.0);
    mQuoinCombo.SetCurSel(mQuoin);
    mFinishCombo.SetCurSel(mFinish);
    mBevelCombo.SetCurSel(mBevel);
    mSidesCombo.SetCurSel(mSides);
    for (int i = 0; i < 6; ++i) mDims[i].SetValue(mValues[i]);
    mAngle.SetValue(mAngleValue);
    mAngleCheck.SetCheck(mAngleChecked != 0 ? BST_CHECKED : BST_UNCHECKED);
    mApplyToObjects.SetCheck(mApplyTo != 0 ? BST_CHECKED : BST_UNCHECKED);
    mApplyToStyles.SetCheck(mApplyTo == 0 ? BST_CHECKED : BST_UNCHECKED);
    UpdateData(FALSE);
    onRevealTypeChanged(2043);
    return TRUE;
}

void JnUiParametricalRevealsDlg::DoDataExchange(CDataExchange* pDX) {
    JnUiDlgWorksheetModal::DoDataExchange(pDX);
    DDX_Control(pDX, 1009, mApplyToObjects);
    DDX_Control(pDX, 1008, mApplyToStyles);
    DDX_Control(pDX, 2043, mQuoinCombo);
    DDX_Control(pDX, 2041, mBevelCombo);
    DDX_Control(pDX, 2040, mFinishCombo);
    DDX_Control(pDX, 2042, mSidesCombo);
    DDX_Control(pDX, 2054, mQuoinBevelPicture);
    DDX_Control(pDX, 2053, mQuoinFinishPicture);
    for (int i = 0; i < 6; ++i) DDX_Control(pDX, 2044 + i, mDims[i]);
    DDX_Control(pDX, 2050, mAngle);
    DDX_Control(pDX, 2051, mAngleCheck);
}

void JnUiParametricalRevealsDlg::OnOK() {
    // Kept silently, a value the edit cannot take would leave the reveal at the old one.
    CKvUiNumericEdit* const fields[] = {&mDims[0], &mDims[1], &mDims[2], &mDims[3], &mDims[4], &mDims[5], &mAngle};
    for (CKvUiNumericEdit* field : fields) {
        double value = 0.0;
        if (field->GetSafeHwnd() == nullptr || !field->IsWindowEnabled() || field->GetValue(value)) continue;
        CString typed;
        field->GetWindowText(typed);
        CString message = zeva::window::baseUiText(10404); // nothing typed: no format at all
        if (!CString(typed).Trim().IsEmpty())
            message.Format(zeva::window::baseUiText(10408).GetString(), typed.GetString());
        MessageBoxW(GetSafeHwnd(), message.GetString(), L"Korvex", MB_OK | MB_ICONWARNING);
        field->SetFocus();
        return;
    }
    JnUiDlgWorksheetModal::OnOK();
}

BOOL JnUiParametricalRevealsDlg::DestroyWindow() {
    if (GetSafeHwnd() != nullptr) {
        UpdateData(TRUE);
        mQuoin = selection(mQuoinCombo, mQuoin);
        mFinish = selection(mFinishCombo, mFinish);
        mBevel = selection(mBevelCombo, mBevel);
        mSides = selection(mSidesCombo, mSides);
        // A dimension or angle the edit refuses keeps the value it had.
        for (int i = 0; i < 6; ++i) (void)mDims[i].GetValue(mValues[i]);
        (void)mAngle.GetValue(mAngleValue);
        mAngleChecked = mAngleCheck.GetCheck() == BST_CHECKED ? 1 : 0;
        mApplyTo = mApplyToObjects.GetCheck() == BST_CHECKED ? 1 : 0;
    }
    return JnUiDlgWorksheetModal::DestroyWindow();
}

void JnUiParametricalRevealsDlg::onRevealTypeChanged(UINT itemId) {
    const int quoin = selection(mQuoinCombo, mQuoin);
    const int bevel = selection(mBevelCombo, mBevel);
    const int finish = selection(mFinishCombo, mFinish);
    if (isValidCombination(combinationCode(quoin, bevel, finish))) {
        mQuoin = quoin;
        mBevel = bevel;
        mFinish = finish;
        updateControls();
        return;
    }
    MessageBoxW(GetSafeHwnd(), zeva::window::text(5016).GetString(), L"Korvex", MB_OK | MB_ICONWARNING);
    CComboBox& changed = itemId == 2040 ? mFinishCombo : itemId == 2041 ? mBevelCombo : mQuoinCombo;
    changed.SetFocus();
    changed.SetCurSel(itemId == 2040 ? mFinish : itemId == 2041 ? mBevel : mQuoin);
}

void JnUiParametricalRevealsDlg::updateControls() {
    for (CKvUiNumericEdit& edit : mDims) edit.EnableWindow(FALSE);
    mSidesCombo.EnableWindow(FALSE);
    mAngleCheck.EnableWindow(FALSE);
    mAngle.EnableWindow(FALSE);
    if (mQuoin == 0 && mBevel == 0 && mFinish == 0) {
        mSidesCombo.SetCurSel(2);
    } else {
        mSidesCombo.EnableWindow(TRUE);
    }
    const Combination* c = combination(combinationCode(mQuoin, mBevel, mFinish));
    if (c == nullptr) return;
    showPicture(mQuoinBevelPicture, c->quoinBevelPicture);
    showPicture(mQuoinFinishPicture, c->quoinFinishPicture);
    if (c->quoin) {
        mDims[1].EnableWindow(TRUE);
        mDims[2].EnableWindow(TRUE);
    }
    if (c->bevel) {
        mDims[3].EnableWindow(TRUE);
        mAngleCheck.EnableWindow(TRUE);
        const bool byAngle = mAngleCheck.GetCheck() == BST_CHECKED;
        mAngle.EnableWindow(byAngle ? TRUE : FALSE);
        mDims[0].EnableWindow(byAngle ? FALSE : TRUE);
    }
    if (c->finish) {
        mDims[4].EnableWindow(TRUE);
        mDims[5].EnableWindow(TRUE);
    }
}

void JnUiParametricalRevealsDlg::onAngleCheckClicked() {
    const bool byAngle = mAngleCheck.GetCheck() == BST_CHECKED;
    mAngle.EnableWindow(byAngle ? TRUE : FALSE);
    mDims[0].EnableWindow(byAngle ? FALSE : TRUE);
}

void JnUiParametricalRevealsDlg::showPicture(CStatic& picture, UINT bitmapId) {
    HBITMAP bitmap = nullptr;
    {
        QelRmResourceSwitch scope(L"ZevaWindowUi");
        bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(bitmapId));
    }
    if (bitmap == nullptr) return;
    HBITMAP previous = picture.SetBitmap(bitmap);
    if (previous != nullptr && previous != bitmap) (void)DeleteObject(previous);
}

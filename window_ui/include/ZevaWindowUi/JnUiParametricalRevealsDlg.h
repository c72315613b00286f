#pragma once
/// \file The reveals dialog: quoin, bevel and finish kinds (only the sensible
/// combinations), sides, dimensions A to F, the bevel angle and where the
/// reveal goes, with two pictures of the chosen combination.
#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaBaseUi/JnUiDlgWorksheet.h"
#include "kvui/HostControls.h"
#include "mfcx/controls.h"

class KV_EXPORT JnUiParametricalRevealsDlg : public JnUiDlgWorksheetModal {
public:
    explicit JnUiParametricalRevealsDlg(CWnd* parent);
    ~JnUiParametricalRevealsDlg() override;

    /// Before the dialog runs: the record to edit and the apply-to choice.
    void setData(const JnDbRevealsData& data, int applyTo);
    /// After OK: the edited kinds, dimensions, angle and choice; the record's
    /// other fields keep what the caller put there.
    void getData(JnDbRevealsData& data, int& applyTo) const;

    /// Code quoin + 8 * bevel + 64 * finish of a combination.
    static int combinationCode(int quoin, int bevel, int finish) { return quoin + 8 * bevel + 64 * finish; }
    /// Bevel and finish exclude each other; bevel 1 goes with quoin 0 or 1, bevel 2 with quoin 0 or 2.
    static bool isValidCombination(int code);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Refuses, naming it, a dimension or angle that can be edited and holds no value of its
    /// kind and range; the dialog stays open.
    void OnOK() override;
    /// Reads the controls back into the members (on OK and on Cancel).
    BOOL DestroyWindow() override;
    unsigned getHelpId() override { return 25006; }
    QelRmCString getHelpFileName() override;

protected:
    void onQuoinChanged() { onRevealTypeChanged(2043); }
    void onFinishChanged() { onRevealTypeChanged(2040); }
    void onBevelChanged() { onRevealTypeChanged(2041); }
    void onAngleCheckClicked();
    DECLARE_MESSAGE_MAP()

private:
    void onRevealTypeChanged(UINT itemId);
    void updateControls();
    void showPicture(CStatic& picture, UINT bitmapId);
    CKvUiNumericEdit& dimension(int index);

    CComboBox mQuoinCombo, mBevelCombo, mFinishCombo, mSidesCombo;
    CKvUiNumericEdit mDims[6] = {
        CKvUiNumericEdit(CKvUiNumericEdit::kLength), CKvUiNumericEdit(CKvUiNumericEdit::kLength),
        CKvUiNumericEdit(CKvUiNumericEdit::kLength), CKvUiNumericEdit(CKvUiNumericEdit::kLength),
        CKvUiNumericEdit(CKvUiNumericEdit::kLength), CKvUiNumericEdit(CKvUiNumericEdit::kReal)};
    CKvUiAngleEdit mAngle;
    CButton mAngleCheck, mApplyToObjects, mApplyToStyles;
    CStatic mQuoinBevelPicture, mQuoinFinishPicture;

    int mQuoin = 0, mFinish = 0, mBevel = 0, mSides = 1;
    int mAngleChecked = 0;
    int mApplyTo = 1;
    double mValues[6] = {0, 0, 0, 0, 0, 0};
    double mAngleValue = 45.0;
};

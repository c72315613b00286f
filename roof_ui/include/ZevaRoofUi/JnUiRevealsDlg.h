#pragma once
/// \file The reveals dialog of the dormer window page: quoin, bevel, finish and side of the
/// opening's reveals, six distances, and an angle that may stand in for distance A. Only the
/// fields the chosen combination uses are live; combinations outside the allowed ones are
/// refused with a warning.
#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiRevealsDlg : public QzUiDialog {
public:
    enum ControlId : unsigned {
        kQuoin = 2043,
        kBevel = 2041,
        kFinish = 2040,
        kSide = 2042,
        kFirstPicture = 2054,
        kSecondPicture = 2053,
        kDistanceA = 2044,
        kDistanceB = 2045,
        kDistanceC = 2046,
        kDistanceD = 2047,
        kDistanceE = 2048,
        kDistanceF = 2049,
        kUseAngle = 2051,
        kAngle = 2050,
    };

    JnUiRevealsDlg(UINT templateId = 1006, UINT resizeLayoutId = 12147, CWnd* parent = nullptr);
    ~JnUiRevealsDlg() override;
    unsigned getHelpId() override { return mTemplateId + 26000; }
    BOOL OnInitDialog() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// Puts the record's values into the controls (before the modal run). The record keeps its
    /// angle in degrees; the angle field shows it in the drawing's angle units.
    void setRevealsData(const JnDbRevealsData& data);
    /// Copies the controls' values into the record (after OK). The record's two further
    /// distances, which the dialog does not show, keep what the record held. Nothing when a
    /// control is missing.
    void getRevealsData(JnDbRevealsData& data) const;

    /// The combination key: quoin | bevel × 8 | finish × 64.
    static int combinationKey(int quoin, int bevel, int finish) { return quoin | bevel * 8 | finish * 64; }
    static bool isValidCombination(int key);
    /// Refuses a combination that is not allowed: warning 5023, the changed combo takes back
    /// its previous value and the focus.
    void checkCombination(unsigned item);
    /// Pictures, side and live fields by the combination.
    void updateControls();
    /// The angle or distance A, by the angle switch.
    void onAngleSwitch();
    bool hasNoReveal() const;

private:
    void getComboValues(int& quoin, int& bevel, int& finish) const;
    void enableAngleGroup();
    void setFieldLive(unsigned id, bool live);
    UINT mTemplateId;
};

#pragma once
/// \file The shadow hatch dialog (template 1002): the hatches' entity properties and pattern
/// (type, name, angle, scale, spacing, ISO pen width, crossed lines), edited in place in the
/// owner's record. The pattern list is read from the host's pattern file and the pattern files
/// of the user's pattern folder. The chosen layer is current while the dialog is open.
#include <string>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaShadowDb/ZevaDbShadowStyle.h"
#include "ZevaShadowUi/JnUiShadowPropertyDialog.h"
#include "kvbase/export.h"
#include "kvui/HostControls.h"
#include "mfcx/CString.h"

namespace zeva::shadowui {
/// Appends the pattern names of a pattern file: the text after a leading "*" up to the first ","
/// (trimmed) of each line; empty names, comment and other lines are skipped. False, nothing
/// appended, when the file cannot be opened.
KV_EXPORT bool readPatternNames(const std::wstring& path, QzArray<CString>& names);
/// A scale or spacing as the dialog shows it: decimal mode at the current precision, with more
/// decimals (up to 8) while the text reads as 0; "0.00000001" when it still does.
KV_EXPORT CString scaleText(double value);
} // namespace zeva::shadowui

class KV_EXPORT JnUiShadowHatchDialog : public JnUiShadowPropertyDialog {
public:
    enum ControlId : unsigned {
        kColor = 1025,
        kLayer = 211,
        kLinetype = 208,
        kLinetypeScale = 245,
        kLineWeight = 1023,
        kPlotStyle = 1024,
        kPatternType = 212,
        kPattern = 209,
        kBrowse = 1021,
        kAngle = 213,
        kScale = 210,
        kSpacing = 246,
        kPenWidth = 214,
        kCrossed = 1000,
    };

    explicit JnUiShadowHatchDialog(CWnd* parent = nullptr);
    ~JnUiShadowHatchDialog() override;

    /// The part being edited (not owned); set before the dialog runs.
    void setRecord(JnDbShadowHatchData* record);
    int lastPredefinedIndex() const { return mLastPredefined; }
    int firstUserDefinedIndex() const { return mFirstUserDefined; }

    unsigned getHelpId() override { return 22000 + 1002; }
    BOOL OnInitDialog() override;
    void OnOK() override;

    void fillPatternList();
    void onPatternTypeChanged();
    void onPatternChanged();
    void syncPatternType();
    void browsePattern();

protected:
    void OnPatternTypeSelChange() { onPatternTypeChanged(); }
    void OnPatternSelChange() { onPatternChanged(); }
    void OnKillFocusValue();
    DECLARE_MESSAGE_MAP()

private:
    bool validate();
    int patternKind() const; // 0 user-defined, 1 predefined, 2 custom: the type list's choice
    void enable(unsigned id, bool on);

    JnDbShadowHatchData* mRecord = nullptr;
    int mLastPredefined = -1;
    int mFirstUserDefined = 0;
    CComboBox mTypes, mPatterns, mScales, mPens;
    CKvUiAngleComboBox mAngles;
};

#pragma once
/// \file The detail detach dialog: the detail's name, its scaling, frame, label and font, the
/// external references and where the detail goes; kept per user under "D2Utilities\\Detach2D".
/// After OK the command reads the results from the public members (collectResults first).
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"
#include "kvdb/KvCmColor.h"
#include "mfcx/CString.h"

class KvDbDatabase;

class KV_EXPORT JnUiDetach2dDlg : public QzUiDialog {
public:
    enum ControlId : UINT {
        kScaleDetail = 1035,
        kInsertTemplate = 1057,
        kInsertDrawing = 1058,
        kLinkDrawing = 1059,
        kLabelArea = 1060,
        kName = 1061,
        kFontSize = 1062,
        kFontColor = 1063,
        kFontFace = 1064,
        kFontFormat = 1065,
        kConvertToBlocks = 1066,
        kBrowseTemplate = 1067,
        kBrowseDrawing = 1068,
        kBrowseLinked = 1069,
        kTargetScale = 1070,
        kMarkWithFrame = 1071,
        kInsertBlock = 1072,
        kCurrentScale = 1073,
        kTemplatePath = 1074,
        kDrawingPath = 1075,
        kLinkedPath = 1076,
        kFactor = 1077,
        kScaleAnchor = 1079,
        kIncludeXRefs = 12201,
        kBindXRefs = 12202,
        kInsertXRefs = 12203,
    };
    static constexpr UINT kTemplateId = 1021;
    static constexpr UINT kResizeLayoutId = 1031;

    explicit JnUiDetach2dDlg(CWnd* parent = nullptr);
    ~JnUiDetach2dDlg() override;

    unsigned getHelpId() override { return kTemplateId + 14000; }
    QelRmCString getHelpFileName() override;

    /// "n:m" with white space allowed before each number only; the value n / m (m = 0 counts as
    /// 1). A first number 0 is refused: its scale divides by zero.
    static bool parseScale(const CString& text, double& value);
    /// 0 for a usable detail name (blanks around it do not count), 10440 (of ZevaBaseUi) for one
    /// with a character a block name cannot hold, 4005 for an empty one.
    static unsigned checkName(const CString& text);
    /// The first of "<5007> 01", "<5007> 02" ... "<5007> 10" ... that no detail marker of a
    /// layout carries as its label and no block of the drawing is named.
    static CString defaultDetailName(KvDbDatabase* db);
    /// The template under the tool content root (with the framework's service) or under
    /// LOCALROOTPREFIX, named by text 5005; empty when no root is known.
    static CString defaultTemplatePath();
    /// Where the choice of a drawing starts: "projects\*.dwg" in the parent of the plug-in's
    /// application folder; empty while the framework reports no folder.
    static CString projectsPattern();

    /// Saves the settings and fills the result members; once, after IDOK.
    void collectResults();

    CString mTargetScaleText, mCurrentScaleText;
    double mTargetScale = 1.0, mCurrentScale = 1.0;
    bool mScaleDetail = false;
    bool mCancelClicked = false;
    CString mFontFormat;
    double mScaleFactor = 1.0;
    bool mMarkWithFrame = true, mLabelArea = true;
    bool mConvertToVmrBlocks = false;
    bool mIncludeXRefs = false, mBindXRefs = true;
    CString mLabel;
    double mFontSize = 250.0;
    /// The font size as typed (saved as a distance).
    CString mFontSizeText;
    KvCmColor mFontColor;
    CString mFontFace;
    bool mBold = true, mItalic = true;
    int mInsertIn = 0;
    CString mTemplatePath, mDrawingPath, mLinkedDrawingPath;

protected:
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// The path texts are fitted to their controls again after every resize.
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void loadSettings();
    void takeControls();
    void saveSettings();
    bool checkScale(UINT id);
    bool checkFontSize();
    bool checkNameControl();
    bool checkAll();
    bool checkInsertTarget() const;
    int insertModeFromRadios() const;
    void updateEnabling();
    void updateTexts();
    /// The three path texts, each shortened with an ellipsis to fit its control.
    void updatePathTexts();
    void showError(unsigned id, const wchar_t* module);
    CString controlText(UINT id) const;
    void setControlText(UINT id, const CString& text);
    bool isChecked(UINT id) const;
    void setChecked(UINT id, bool on);
    void enable(UINT id, bool on);
    void selectOrAdd(UINT id, const CString& text);
    void browseFile(int mode);
};

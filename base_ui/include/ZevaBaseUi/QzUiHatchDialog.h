#pragma once
/// \file The hatch pattern dialog: the patterns of one family (predefined,
/// custom files of the support path, user-defined) in a list and twenty at a
/// time as previews; the caller hands in a pattern name and reads the chosen
/// one back after OK.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "mfcx/controls.h"

class QzUiPreviewHatch;

class KV_EXPORT QzUiHatchDialog : public QzUiDialog {
public:
    enum QzHatchType { predefined = 0, custom = 1, userDefined = 2 };

    struct KV_EXPORT QzHatchDef {
        CString name;
        CString description;
        double previewScale = 0.0;
        CString filePath;
        bool usable = false;
    };

    static constexpr UINT kTemplate = 10002;
    static constexpr UINT kResizeLayout = 12046;
    static constexpr UINT kPatternList = 12050;
    static constexpr UINT kPrevButton = 12051;
    static constexpr UINT kFirstPreview = 12052;
    static constexpr UINT kNextButton = 12072;
    static constexpr UINT kTypeCombo = 12269;
    static constexpr int kPerPage = 20;

    QzUiHatchDialog(CString& patternName, CWnd* parent);
    ~QzUiHatchDialog() override;

    /// The name handed in; after OK the chosen name.
    CString patternName;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    unsigned getHelpId() override { return kTemplate + 12000; }
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}

    // What the tests look at.
    int page() const { return mPage; }
    int highlightedButton() const { return mHighlighted; }
    QzHatchType hatchType() const { return mType; }
    const QzArray<QzHatchDef>& patterns(QzHatchType type) const { return mLists[type]; }
    QzUiPreviewHatch* preview(int k) const { return k >= 0 && k < mButtons.GetSize() ? mButtons[k] : nullptr; }
    CString toolTipText(int k) const { return k >= 0 && k < kPerPage ? mTipTexts[k] : CString(); }

    /// Parses one pattern's definition text; the preview scale follows the
    /// extent of its line families (0 when they give none). True.
    static bool getPatternSettings(QzArray<CString> lines, CString& name, CString& description, double& previewScale,
                                   bool matchName);

protected:
    int findHatch(const CString& name) const;
    bool setHatchType(QzHatchType type, bool force);
    bool readPatternFromFile(CString folder, CString fileName, QzHatchType type);
    bool readPatternsFromFolder(CString folder, QzHatchType type);
    void updateButtons(int keepIndex);
    void onHatch(int k);
    void onDoubleclickedHatch(int k);
    bool validateHatch();

    void OnHatch(UINT id) { onHatch(static_cast<int>(id - kFirstPreview)); }
    void OnDoubleclickedHatch(UINT id) { onDoubleclickedHatch(static_cast<int>(id - kFirstPreview)); }
    void OnButtonNext();
    void OnButtonPrev();
    void OnSetfocusListHatch();
    void OnSelchangeListHatch() { OnSetfocusListHatch(); }
    void OnDblclkListHatch() { OnOK(); }
    void OnSelchangeCombo();

    DECLARE_MESSAGE_MAP()

private:
    void highlight(int k);
    void unhighlight(int k);

    CToolTipCtrl mToolTip;
    CListBox* mList = nullptr;
    CComboBox* mCombo = nullptr;
    QzArray<QzUiPreviewHatch*> mButtons;
    CString mTipTexts[kPerPage];
    QzHatchType mType = predefined;
    QzArray<QzHatchDef> mLists[3];
    int mPage = 0;
    int mHighlighted = 0;
};

#pragma once
/// \file The text tool's settings and its dialog in two forms: labelling (template 1000), which
/// writes texts with a host text command, and modify (template 1001), which changes existing
/// texts by the switched-on values. The settings live for the session, never in a drawing.
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvdb/KvCmColor.h"
#include "mfcx/CString.h"

class KV_EXPORT QzUiTextToolData {
public:
    /// What the user chose: close, modify, or one of the host's text commands.
    enum Action : int { kClose = 0, kModify = 1, kMText = 2, kDText = 3, kText = 4 };

    QzUiTextToolData() { kv::setConstantColorIndex<0>(mColor); }
    virtual ~QzUiTextToolData() = default;

    double height() const { return mHeight; }
    void setHeight(double v) { mHeight = v; }
    const CString& scaleText() const { return mScaleText; }
    void setScaleText(const CString& v) { mScaleText = v; }
    double scale() const { return mScale; }
    void setScale(double v) { mScale = v; }
    const CString& sourceScaleText() const { return mSourceScaleText; }
    void setSourceScaleText(const CString& v) { mSourceScaleText = v; }
    double sourceScale() const { return mSourceScale; }
    void setSourceScale(double v) { mSourceScale = v; }
    double widthFactor() const { return mWidthFactor; }
    void setWidthFactor(double v) { mWidthFactor = v; }
    KvCmColor color() const { return mColor; }
    void setColor(const KvCmColor& v) { mColor = v; }
    const CString& fontName() const { return mFontName; }
    void setFontName(const CString& v) { mFontName = v; }
    int fontStyle() const { return mFontStyle; }
    void setFontStyle(int v) { mFontStyle = v; }
    int action() const { return mAction; }
    void setAction(int v) { mAction = v; }
    bool applyHeight() const { return mApplyHeight; }
    void setApplyHeight(bool v) { mApplyHeight = v; }
    bool applyTargetScale() const { return mApplyTargetScale; }
    void setApplyTargetScale(bool v) { mApplyTargetScale = v; }
    bool applySourceScale() const { return mApplySourceScale; }
    void setApplySourceScale(bool v) { mApplySourceScale = v; }
    bool applyWidthFactor() const { return mApplyWidthFactor; }
    void setApplyWidthFactor(bool v) { mApplyWidthFactor = v; }
    bool applyColor() const { return mApplyColor; }
    void setApplyColor(bool v) { mApplyColor = v; }
    bool applyFont() const { return mApplyFont; }
    void setApplyFont(bool v) { mApplyFont = v; }
    bool applyFontStyle() const { return mApplyFontStyle; }
    void setApplyFontStyle(bool v) { mApplyFontStyle = v; }
    void setApplyAll(bool v) {
        mApplyHeight = mApplyTargetScale = mApplySourceScale = mApplyWidthFactor = mApplyColor = mApplyFont =
            mApplyFontStyle = v;
    }

private:
    double mHeight = 0.18;
    CString mScaleText = L"1:100";
    double mScale = 0.01;
    CString mSourceScaleText = L"1:100";
    double mSourceScale = 0.01;
    double mWidthFactor = 1.0;
    KvCmColor mColor;
    CString mFontName;
    int mFontStyle = 0;
    int mAction = kClose;
    bool mApplyHeight = false, mApplyTargetScale = false, mApplySourceScale = false, mApplyWidthFactor = false,
         mApplyColor = false, mApplyFont = false, mApplyFontStyle = false;
};

class KV_EXPORT QzUiTextToolDlg : public QzUiDialog {
public:
    static constexpr UINT kLabelTemplate = 1000, kLabelLayout = 1029;
    static constexpr UINT kModifyTemplate = 1001, kModifyLayout = 1034;
    enum ControlId : UINT {
        // labelling form
        kClose = 1007,
        kDText = 1008,
        kMText = 1006,
        kText = 1009,
        kColor = 1024,
        kHeight = 1028,
        kScale = 1023,
        kFont = 1019,
        kWidth = 1025,
        kStyle = 1026,
        // modify form
        kApply = 1015,
        kUseHeight = 1022,
        kUseScale = 1010,
        kUseSourceScale = 1035,
        kUseColor = 1011,
        kUseFont = 1012,
        kUseWidth = 1013,
        kUseStyle = 1014,
        kModColor = 1018,
        kModHeight = 1016,
        kModScale = 1017,
        kModSourceScale = 1034,
        kModFont = 1003,
        kModWidth = 1020,
        kModStyle = 1021,
    };

    QzUiTextToolDlg(const CString& moduleName, UINT templateId, UINT resizeLayoutId, QzUiTextToolData* settings,
                    CWnd* parent);
    ~QzUiTextToolDlg() override;

    /// "a:b" with both parts positive decimal numbers gives a / b; a text without ":" (or with
    /// it first) a positive fractional-mode number. False, `factor` unchanged, otherwise.
    static bool parseScale(const CString& text, double& factor);
    /// The value as a list offers it: decimal with that many decimals, "0" before a leading ".".
    static CString numberText(double value, int decimals);

    void setData();
    void getData();
    bool validate();

    unsigned getHelpId() override { return mTemplateId + 12000; }
    BOOL OnInitDialog() override;
    void OnClose() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    bool labelling() const { return mTemplateId == kLabelTemplate; }
    CString valueOf(UINT id);
    void offer(UINT id, const CString& text);
    void showError(UINT focus);
    bool checkPositive(UINT id, int unit);
    bool checkScale(UINT id, bool source);
    void enable(UINT id, bool on);

    UINT mTemplateId;
    QzUiTextToolData* mSettings;
};

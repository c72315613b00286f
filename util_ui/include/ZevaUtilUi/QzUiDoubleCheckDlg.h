#pragma once
/// \file The doubled-object check dialog: the kinds of objects to examine (or all of them), an
/// optional pick of the objects, the layer that receives the doubles, and the check itself,
/// which can run again and again while the dialog stays open.
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class CProgressCtrl;
class KvRxClass;

class KV_EXPORT QzUiDoubleCheckDlg : public QzUiDialog {
public:
    static constexpr UINT kTemplate = 1006, kLayout = 12066;
    static constexpr int kSwitchCount = 18;
    enum ControlId : UINT {
        kAllTypes = 2048,
        kSelect = 2051,
        kLayerName = 2094,
        kSelectionLabel = 2096,
        kStart = 2046,
        kResultLabel = 2098,
        kCloseButton = 2097,
        kProgress = 2049,
        kFrame = 12275,
    };
    /// The button of each switch, by index (0 is AllTypes).
    static const UINT kSwitchButtons[kSwitchCount];

    QzUiDoubleCheckDlg(const CString& moduleName, UINT templateId, UINT resizeLayoutId, CWnd* parent);
    ~QzUiDoubleCheckDlg() override;

    /// The classes a check hands to the manager for the switches that are on, in table order.
    std::vector<KvRxClass*> checkedClasses() const;
    const KvArray<KvDbObjectId>& selection() const { return mSelection; }
    const CString& layerName() const { return mLayerName; }

    unsigned getHelpId() override { return 12000 + kTemplate; }
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnClose() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

protected:
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void readSettings();
    void saveSettings();
    void addCheckedClasses();
    void checkAllTypes();
    void enableTypeButtons(bool enable);
    void enableControls(bool enable);
    void updateStartButton();
    bool layerExists();
    void selectObjects();
    void startCheck();
    void setLabel(UINT id, const CString& text);

    KvArray<KvDbObjectId> mSelection;
    QzArray<bool> mFlags;
    CString mLayerName;
    std::unique_ptr<CProgressCtrl> mProgressBar;
    bool mRunning = false;
    bool mInLayerChange = false;
};

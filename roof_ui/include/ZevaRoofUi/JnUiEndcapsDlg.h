#pragma once
/// \file The end-caps dialog of the dormer window page: the opening end-cap style of the
/// dormer's window, chosen by name among the drawing's styles, or none (text 5010).
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KV_EXPORT JnUiEndcapsDlg : public QzUiDialog {
public:
    static constexpr unsigned kStyleCombo = 1016;

    JnUiEndcapsDlg(UINT templateId = 1017, UINT resizeLayoutId = 12146, CWnd* parent = nullptr);
    ~JnUiEndcapsDlg() override;
    unsigned getHelpId() override { return mTemplateId + 26000; }
    BOOL OnInitDialog() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// The style the dialog starts with (before the modal run).
    void setEndcapStyleId(const KvDbObjectId& id) { mEndcapStyleId = id; }
    /// After OK: the style named by the chosen entry; the null id for text 5010 or a name
    /// that names no opening end-cap style.
    void getEndcapStyleId(KvDbObjectId& id) const;

private:
    KvDbObjectId mEndcapStyleId;
    UINT mTemplateId;
};

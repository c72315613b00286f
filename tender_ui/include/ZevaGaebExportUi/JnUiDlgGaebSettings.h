#pragma once
/// \file The settings dialog of the tender output: phase, format, project name, currency
/// and the owner's address; its write button writes the tender files at once.
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaGaebExportUi/JnUiGaebOutputSettingsData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiDlgGaebSettings : public QzUiDialog {
public:
    enum ControlId : unsigned {
        kTemplate = 1026,
        kResizeLayout = 1064,
        kPhase = 1023,
        kCurrency = 1040,
        kProjectName = 1031,
        kOwnerAddress = 1032,
        kWriteFiles = 1074,
        kFormatXml = 1072,
        kFormat2000 = 1073,
        kAddressGrid = 1071
    };
    static constexpr int kProjectNameLength = 8;

    explicit JnUiDlgGaebSettings(CWnd* parent = nullptr);
    ~JnUiDlgGaebSettings() override;

    /// Filled by the caller before the dialog runs; read after OK.
    JnUiGaebOutputSettingsData settings;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    unsigned getHelpId() override { return kTemplate + 30000; }
    QelRmCString getHelpFileName() override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;

    /// Reads and checks the controls into `record`; false (with a message and the focus on
    /// the control to correct) when a check fails, false without a message when a control is missing.
    bool readControls(JnUiGaebOutputSettingsData& record);

private:
    bool mBodyCachesSwitched = false;
};

#pragma once
/// \file The surface-resolution dialog of "ZEVA_MSA" (template 1007): the path
/// resolution (item 1086, for "surftab1") and the profile resolution (item 1087,
/// for "surftab2"), each a whole number from 3 to 256.
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiResolutionDlg : public QzUiDialog {
public:
    enum ControlId : unsigned { kPathResolution = 1086, kProfileResolution = 1087 };
    static constexpr int kLowest = 3;
    static constexpr int kHighest = 256;

    /// Each value is brought into 3…256.
    JnUiResolutionDlg(int pathResolution, int profileResolution, CWnd* parent = nullptr);
    ~JnUiResolutionDlg() override;

    int pathResolution() const { return mPath; }
    int profileResolution() const { return mProfile; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    unsigned getHelpId() override { return 26000 + 1007; }
    QelRmCString getHelpFileName() override;

private:
    int mPath;
    int mProfile;
};

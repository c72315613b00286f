#pragma once
/// \file The room export dialog: export the area objects to host spaces and zones,
/// or remove what an earlier export made, with the counts of both and the drawing's
/// export status.
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaQuantitiesDb/JnDbExportOptions.h"

class KV_EXPORT QzUiRoomExportDlg : public QzUiDialog {
public:
    static constexpr UINT kTemplate = 1559;
    static constexpr UINT kDialogId = 1559;

    explicit QzUiRoomExportDlg(CWnd* parent = nullptr);
    ~QzUiRoomExportDlg() override;

    const JnDbExportOptions& options() const { return mOptions; }
    /// An export ran (whatever its result) while the dialog was open.
    bool exported() const { return mExported; }
    /// The visibility value of the last export (2 before any).
    int exportVisibility() const { return mVisibility; }

    unsigned getHelpId() override { return 10000 + kDialogId; }
    QelRmCString getHelpFileName() override;
    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy);

private:
    bool exportMode() const;
    void refresh();
    void run();
    void settings();
    void fitColumns();

    JnDbExportOptions mOptions;
    bool mExported = false;
    int mVisibility = 2;

    DECLARE_MESSAGE_MAP()
};

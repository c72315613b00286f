#pragma once
/// \file The settings of the room export (materials, catalogue drawing, sub-areas,
/// associativity, display, stamps, visibility, erase, log) and their per-user storage.
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaQuantitiesDb/JnDbExportOptions.h"

class KV_EXPORT QzUiRoomToSpaceDlg : public QzUiDialog {
public:
    static constexpr UINT kTemplate = 1556;
    static constexpr UINT kDialogId = 1558;

    explicit QzUiRoomToSpaceDlg(const JnDbExportOptions& options, CWnd* parent = nullptr);
    ~QzUiRoomToSpaceDlg() override;

    const JnDbExportOptions& options() const { return mOptions; }

    /// The options last saved by the user ("RoomExport"; defaults file "ROOM_EXPORT").
    /// The results of a run (log path and flags) start empty.
    static JnDbExportOptions readOptions();
    /// Writes the stored options (not the results of a run) to "RoomExport".
    static void writeOptions(const JnDbExportOptions& options);
    /// The options a fresh profile starts with.
    static JnDbExportOptions defaultOptions();
    /// The "Styles" drawing below the machine's tool-content folder; empty without one.
    static CString defaultCatalogDrawing();

    unsigned getHelpId() override { return 10000 + kDialogId; }
    QelRmCString getHelpFileName() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void fillControls();
    void enableCatalog();
    void browse();

    JnDbExportOptions mOptions;
};

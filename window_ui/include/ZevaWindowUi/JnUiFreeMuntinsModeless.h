#pragma once
/// \file The worksheet of the free-muntins command beside the drawing: muntin
/// width and depth, where the muntins go and whether the drawn lines are
/// erased. It loads the last values when it opens and stores them when it
/// closes without having been cancelled.
#include "ZevaBaseUi/JnUiDlgWorksheet.h"
#include "kvui/HostControls.h"
#include "mfcx/controls.h"

class KV_EXPORT JnUiFreeMuntinsModeless : public JnUiDlgWorksheet {
public:
    /// The four settings; lengths in drawing units.
    struct Settings {
        double width = 50.0;
        double depth = 50.0;
        short applyTo = 1;
        short eraseGeometry = 1;
    };
    /// "Window\FreeMuntins" (defaults "WINDOW_FREEMUNTINS"): the lengths stored
    /// in millimetres or inches by the drawing's measurement system.
    static Settings loadSettings();
    static void saveSettings(const Settings& settings);

    explicit JnUiFreeMuntinsModeless(CWnd* parent);
    ~JnUiFreeMuntinsModeless() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Stores the controls' values unless the worksheet was cancelled.
    BOOL DestroyWindow() override;
    unsigned getHelpId() override { return 24007; }
    QelRmCString getHelpFileName() override;

    /// The values the command reads while it runs: the controls' when the
    /// window exists, else the last loaded or stored ones.
    double width() const;
    double depth() const;
    short applyTo() const;
    short eraseGeometry() const;

    CKvUiNumericEdit& widthEdit() { return mWidth; }
    CKvUiNumericEdit& depthEdit() { return mDepth; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The controls' values over the last ones; a length the edit refuses keeps the last value.
    Settings fromControls() const;

    CKvUiNumericEdit mWidth{CKvUiNumericEdit::kDistance};
    CKvUiNumericEdit mDepth{CKvUiNumericEdit::kDistance};
    CButton mApplyToObject;
    CButton mApplyToStyle;
    CButton mErase;
    Settings mSettings;
};

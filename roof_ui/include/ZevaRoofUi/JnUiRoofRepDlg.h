#pragma once
/// \file The roof representation of "ZEVA_ROOFREP": the settings the roof-representation
/// dialog edits, the dialog itself with the grid of the German roof plan's nine display
/// components, and the step that stores the chosen representation on the objects.
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class QelDbDispProps;
class QelDispComp;
class ZevaIfPriorities;

/// What the roof-representation command works with: the walls and openings under the roofs
/// (`objects`), the roofs, the cut-plane height, whether the height counts from the slab, and
/// the German roof plan's display properties (made by the priorities service, owned here).
struct KV_EXPORT JnUiRoofRepSettings {
    explicit JnUiRoofRepSettings(ZevaIfPriorities& service);
    ~JnUiRoofRepSettings();
    JnUiRoofRepSettings(const JnUiRoofRepSettings&) = delete;
    JnUiRoofRepSettings& operator=(const JnUiRoofRepSettings&) = delete;

    KvDbObjectIdArray objects;
    KvDbObjectIdArray roofs;
    double cutPlaneHeight = 0.0;
    bool elevationFromSlab = false;
    QelDbDispProps* dispProps = nullptr;
};

/// The nine display components of the German roof plan, one row each: name, visibility,
/// colour, linetype, linetype scale, lineweight and, for the roof hatch, its pattern, scale,
/// angle and orientation. Cells a component does not have show "-". Every saved cell goes
/// straight into the display properties through the priorities service.
class KV_EXPORT JnUiRoofRepGrid : public QzUiGridProperty<QelDbDispProps*> {
public:
    explicit JnUiRoofRepGrid(unsigned id);
    ~JnUiRoofRepGrid() override;
    void getComboBoxItems(CStringArray& items) const override;
    void getComboBoxStyle(DWORD& style) const override;
    void callButtonDialog(CWnd* editor) override;
    /// Toggles a check cell: visibility pictures 3 and 2, orientation 5 (text 10569) and 4 (10570).
    void getCheckBoxData(CString& text, int& image) const override;
    /// Writes the current cell into its component; a scale that is no number, negative or 0
    /// is refused and the component keeps its value.
    void updateValueFromGrid(CDataExchange* pDX) override;
    void updateGridFromValue() override;

private:
    void fillHeaderRow();
    void fillComponentRow(ZevaIfPriorities& service, int index);
    /// The title text (of "ZevaBaseUi") of a column.
    static unsigned columnTitle(int column);
};

class KV_EXPORT JnUiRoofRepDlg : public QzUiDialog {
public:
    enum ControlId : unsigned {
        kCutPlaneHeight = 1022,
        kElevationFromSlab = 1003,
        kSelect = 1078,
        kClear = 1019,
        kCount = 1080,
        kGrid = 1023,
        kPicture = 1083,
    };

    JnUiRoofRepDlg(const CString& moduleName = CString(L"ZevaRoofUi"), UINT templateId = 1018,
                   UINT resizeLayoutId = 1073, CWnd* parent = nullptr);
    ~JnUiRoofRepDlg() override;

    unsigned getHelpId() override { return 26000 + 1018; }
    QelRmCString getHelpFileName() override;
    BOOL OnInitDialog() override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    /// The first exchange: a count of 0 and the clear button off.
    bool initialize() override;
    /// The clear and select buttons; the selection runs while the dialog is hidden.
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// Cut plane, switch and display properties into the controls; every run starts with
    /// empty selections.
    void setSettings(const JnUiRoofRepSettings& settings);
    /// After OK: the controls' values and the two selections.
    bool getSettings(JnUiRoofRepSettings& settings) const;

    const KvDbObjectIdArray& objects() const { return mObjects; }
    const KvDbObjectIdArray& roofs() const { return mRoofs; }

private:
    void showCount();
    KvDbObjectIdArray mObjects;
    KvDbObjectIdArray mRoofs;
};

namespace zeva::roofui {
/// Stores the settings' representation on their objects when they hold roofs and objects
/// under them (false, nothing changed, otherwise): the elevation flag on each roof, the roof
/// representation data, the under-roof flag; redraws them, gives the roofs' dormers the
/// representation and switches the drawing's German representation on.
KV_EXPORT bool applyRoofRep(ZevaIfPriorities& service, const JnUiRoofRepSettings& settings);
} // namespace zeva::roofui

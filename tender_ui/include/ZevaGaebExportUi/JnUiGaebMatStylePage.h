#pragma once
/// \file The material-style page of the tender sheet: the material styles of the current
/// outside catalogue, kept in the outside-materials catalogue drawing. A style chooser picks,
/// saves as, deletes, imports and exports styles; the material-style grid edits the chosen
/// style's catalogue tree; groups and positions are added from the outside catalogue and
/// prices converted to the drawing currency. The page asks before edits would be lost.
#include <memory>

#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class CToolTipCtrl;
class JnDbExtMaterialStyleData;
class JnUiGaebMatStyleGrid;
class KvDbDatabase;
class QzUiCatalogGroup;

class KV_EXPORT JnUiGaebMatStylePage : public QzUiPropertyPage {
public:
    enum Control : unsigned {
        kChooser = 2090,
        kStyleCombo = 2066,
        kDescription = 2067,
        kSaveAs = 2069,
        kDeleteStyle = 2070,
        kImportExport = 2071,
        kKeynote = 2078,
        kGrid = 1003,
        kAddFromCatalogue = 1004,
        kDeleteRows = 1006,
        kCurrency = 1046,
        kCatalogueType = 1002,
    };

    JnUiGaebMatStylePage(const CString& moduleName, UINT templateId, UINT captionId = 0);
    ~JnUiGaebMatStylePage() override;

    unsigned getHelpId() override { return 30000 + getId(); }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool initialize() override { return true; }
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;

    /// Points the style chooser at the catalogue drawing now open.
    void setCatalogDatabase(KvDbDatabase* db);
    KvDbDatabase* catalogDatabase() const;
    /// Re-reads the styles of the catalogue drawing.
    bool rescanStyles();
    /// Shows the style of that name (asking first to save pending edits); true.
    bool loadStyle(const CString& name, bool keepExpandState);
    /// Stores the grid's tree under the chooser's name; the name saved.
    CString saveStyle();
    void reloadStyle();
    bool removeStyle(const CString& name);
    /// Yes saves, No reloads; false for Cancel (the edits stay).
    bool askSaveChanges();
    void collectStyleData(JnDbExtMaterialStyleData& record);
    bool writeStyle(const JnDbExtMaterialStyleData& record);
    void addFromCatalogue();
    void convertCurrency();

    JnUiGaebMatStyleGrid* grid();
    QzUiCatalogGroup* chooser();

private:
    // The style's tree into the grid, its description and catalogue type into the fields.
    void showStyle(const JnDbExtMaterialStyleData& style, bool keepExpandState);
    HWND sheetWindow() const;

    bool mSwitchingStyle = false;
    std::unique_ptr<CToolTipCtrl> mCurrencyTip;
};

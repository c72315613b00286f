#pragma once
/// \file The main page of the material definition sheet: the style chooser of
/// material definitions and the display properties of the chosen definition,
/// per representation and level, in the display-properties grid. The edits
/// live in the material display manager's own display-properties tree until
/// they are saved into the drawing.
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"

class QzUiCatalogGroup;

class KV_EXPORT QzUiMaterialMainPage : public QzUiPropertyPage {
public:
    static constexpr UINT kTemplate = 1002, kResizeLayout = 12059;
    static constexpr UINT kCatalogGroup = 12185, kStyleCombo = 2104, kDescription = 2107, kSaveAs = 2108,
                          kDelete = 2105, kImportExport = 2106, kKeynote = 2109;
    static constexpr UINT kRepCombo = 12133, kSourceCombo = 12138, kGrid = 12131;

    QzUiMaterialMainPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT captionId);
    ~QzUiMaterialMainPage() override;

    /// Shows the named definition; with `ask` unsaved edits of the one shown
    /// are offered for saving first, and Cancel keeps it (false).
    bool selectStyle(const CString& name, bool ask);
    /// Stores the edited definition in the drawing; the name stored under.
    CString applyChanges();
    void discardChanges();
    void saveCurrentContent();

    QzDbPropsData* getCurrentData() const;
    CString getCurrentRepresentation() const;
    QzDispPropSourceData::Source getCurrentSource() const;
    void changeRepresentation();
    void changeSource();
    bool setGridContent();
    bool setGridVisibility();
    QzUiCatalogGroup* catalogGroup() const;

    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    unsigned getHelpId() override { return getId() + 12000; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    bool askSaveChanges();
    // The definition the edits belong to: while the chooser already shows the
    // next one, the one it showed before.
    void editedDefinition(CString& name, CString& description) const;

    bool switchingStyle = false;
};

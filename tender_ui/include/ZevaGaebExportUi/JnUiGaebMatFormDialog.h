#pragma once
/// \file The quantity formula of one or more catalogue positions and the values of its
/// parameters. The dialog works on copies of the handed positions; parameter values
/// chosen for a wider scope (groups, the catalogue, objects, styles, rooms ...) go into
/// the caller's live objects on OK.
#include <functional>
#include <vector>

#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaGaebExportDb/JnDbDataParameters.h"
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "kvbase/export.h"

class JnDbSelectionDataObject;
class JnDbSelectionDataStyle;
class JnDbSelectionDataObjectType;
class JnDbDataRMMSubArea;
class JnDbDataRMMObject;
class JnDbDataRMMStyle;
class JnDbDataRMMObjectType;
class JnDbDataRMMQuantityType;
class JnDbDataRMMRoom;
class JnDbDataRMMRoomDescription;
class JnDbDataRMM;

class KV_EXPORT JnUiGaebMatParametersGrid : public QzUiGridProperty<JnDbDataParameters> {
public:
    explicit JnUiGaebMatParametersGrid(unsigned id);

    void fillGrid();
    /// Takes the typed value of the current value cell, read as a distance in the
    /// drawing's units; a text that is no distance changes nothing.
    void readGrid(CDataExchange* pDX);
    void updateGridFromValue() override { fillGrid(); }
    void updateValueFromGrid(CDataExchange* pDX) override { readGrid(pDX); }

    bool isGridReadOnly() const { return mGridReadOnly; }
    void setGridReadOnly() { mGridReadOnly = true; }

private:
    bool mGridReadOnly = false;
};

class KV_EXPORT JnUiGaebMatFormDialog : public QzUiDialog {
public:
    enum : unsigned {
        kTemplate = 10009,
        kFormulaCombo = 10010,
        kFormulaText = 10016,
        kScopeCombo = 10009,
        kGrid = 10014,
        kResizeLayout = 10017
    };

    explicit JnUiGaebMatFormDialog(CWnd* parent = nullptr);

    void setMaterials(const QzArray<JnDbExtCatalogDataGroup>& materials, bool formulaReadOnly, bool gridReadOnly);
    void getMaterials(QzArray<JnDbExtCatalogDataGroup>& target) const { target = mResultMaterials; }

    void setGroupScope(const QzArray<JnDbExtCatalogDataGroup*>& groups, JnDbExtCatalogDataGroup* root);
    void setSelectionScope(const QzArray<JnDbSelectionDataObject*>& objects,
                           const QzArray<JnDbSelectionDataStyle*>& styles, JnDbSelectionDataObjectType* objectType);
    void setRoomModelScope(const QzArray<JnDbDataRMMSubArea*>& subAreas, const QzArray<JnDbDataRMMObject*>& objects,
                           const QzArray<JnDbDataRMMStyle*>& styles, const QzArray<JnDbDataRMMObjectType*>& objectTypes,
                           const QzArray<JnDbDataRMMQuantityType*>& quantityTypes,
                           const QzArray<JnDbDataRMMRoom*>& rooms,
                           const QzArray<JnDbDataRMMRoomDescription*>& descriptions, JnDbDataRMM* model);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    unsigned getHelpId() override { return kTemplate + 30000; }
    /// Shows the union of the parameters of the chosen scope.
    void refreshParameters();

    int getScope() const { return mScope; }

private:
    // The objects of one wider scope: how to collect their parameters and set values.
    struct Scope {
        unsigned text = 0;
        std::function<void(JnDbDataParameters&)> collect;
        std::function<void(const JnDbDataParameters&)> apply;
    };
    template <class T>
    void addListScope(unsigned text, const QzArray<T*>& list);
    template <class T>
    void addOwnerScope(unsigned text, T* owner);
    // The combo's text with the no-formula entry read as an empty formula.
    static CString formulaOf(const CString& shown);
    JnUiGaebMatParametersGrid* grid();

    QzArray<JnDbExtCatalogDataGroup> mWorkMaterials;
    QzArray<JnDbExtCatalogDataGroup> mResultMaterials;
    std::vector<Scope> mScopes; // scopes 1 and above
    bool mFormulaReadOnly = false;
    int mScope = -1;
};

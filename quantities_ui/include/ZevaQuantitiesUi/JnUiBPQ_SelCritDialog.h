#pragma once
/// \file The selection-criteria dialog: building-part types of a take-off
/// selection and, per type, property criteria with an operator and a value.
/// It edits a copy of the caller's selection (only its building-part list),
/// which OK hands back with the building-part row that was current last.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class KV_EXPORT JnUiBPQ_SelCritDialog : public QzUiDialog {
public:
    static constexpr UINT kTemplate = 1406;
    static constexpr int kBuildPartRows = 21;
    enum : unsigned {
        kParts = 1028,
        kPartsAll = 1032,
        kProperties = 1033,
        kOperator = 1034,
        kValueText = 1035,
        kValueList = 1058
    };

    explicit JnUiBPQ_SelCritDialog(CWnd* parent = nullptr);
    ~JnUiBPQ_SelCritDialog() override;
    unsigned getHelpId() override { return kTemplate + 20000; }

    void setSelectionData(const JnDbSelectionData& data, int row);
    bool getSelectionData(JnDbSelectionData& data, int& row) const;
    const JnDbSelectionData& selectionData() const { return mSelection; }
    int currentBuildPartRow() const { return mCurrentRow; }

    BOOL OnInitDialog() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    // ---- lists and ticks
    static int codeOfRow(int row) { return row <= 18 ? row : row + 1; }
    QzArray<int> tickedBuildParts() const;
    QzArray<int> tickedPropertyCodes() const;
    void updateBuildPartsFromChecks();
    void updateCriteriaFromChecks();
    void showBuildPartChecks();
    void showPropertyChecks();
    void updateCheckAllButton(unsigned listId);
    void applyCheckAll(unsigned listId, unsigned buttonId);
    void updateControlStates();

    // ---- the catalogue of building parts and their properties
    static void getBuildPartNames(QzArray<CString>& names);
    /// The property codes a building-part type offers, in row order.
    static void getPropertyCodes(int buildPartCode, QzArray<int>& codes);
    /// The operator codes offered for a property.
    static QzArray<int> operatorCodes(int property);
    void fillBuildPartList();
    void fillPropertyList();
    /// The code of a property row of the current building-part type (by the
    /// type's code list, never by the row's text); 0 outside the list.
    int propertyCodeAt(int row) const;
    bool getCurrentIndexes(int& buildPartRow, int& buildPartRowCopy, int& propertyRow, int& propertyCode) const;
    int findSelectionIndex(const QzArray<JnBPSelection>& selections) const;
    int findCriterionIndex(const QzArray<JnBPProp>& criteria) const;
    JnBPProp getCurrentCriterion() const;
    void buildValueControls();

    // ---- values
    void storeCriterionValue();
    void showCriterionValue(const JnBPProp& criterion);
    /// The names a name list of the value combo offers (block names, breakthrough styles).
    static void getBlockNames(QzArray<CString>& names);
    static void getBreakThroughStyles(QzArray<CString>& names);

private:
    int selectedRow(unsigned listId) const;
    void selectRow(unsigned listId, int row);

    JnDbSelectionData mSelection;
    int mCurrentRow = 0;
};

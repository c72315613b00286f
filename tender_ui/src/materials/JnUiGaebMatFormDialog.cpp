/// \file The material formula dialog and its parameter grid.
#include "ZevaGaebExportUi/JnUiGaebMatFormDialog.h"

#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaGaebExportDb/JnDbDataRMM.h"
#include "ZevaGaebExportDb/JnDbDataRMMObject.h"
#include "ZevaGaebExportDb/JnDbDataRMMObjectType.h"
#include "ZevaGaebExportDb/JnDbDataRMMQuantityType.h"
#include "ZevaGaebExportDb/JnDbDataRMMRoom.h"
#include "ZevaGaebExportDb/JnDbDataRMMRoomDescription.h"
#include "ZevaGaebExportDb/JnDbDataRMMStyle.h"
#include "ZevaGaebExportDb/JnDbDataRMMSubArea.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/JnDbSelectionDataObject.h"
#include "ZevaGaebExportDb/JnDbSelectionDataObjectType.h"
#include "ZevaGaebExportDb/JnDbSelectionDataStyle.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "kvdb/KvDbUnitsText.h"
#include "materials/GaebMaterialDialogs.h"
#include "kvdb/resbuf.h"

namespace {
constexpr unsigned kFormTextVaries = 5354, kFormTextAutomatic = 5355, kFormTextHanded = 5356, kFormTextNoFormula = 1030;
constexpr unsigned kFormTextDescription = 5352, kFormTextName = 5351, kFormTextValue = 5353;

void writeParameterCell(JnUiGaebMatParametersGrid& grid, int row, int col, const CString& text, UINT format,
                        UINT editType) {
    QzCellData cell;
    cell.cell = QzCellID(row, col);
    cell.mask = QzUiGridCtrl::maskFormat | QzUiGridCtrl::maskText | QzUiGridCtrl::maskEditType;
    cell.item.format = format;
    cell.item.text = text;
    cell.item.editType = editType;
    grid.fillItemData(&cell);
}

// The list with the varying mark of entry `index` taken off and every other mark kept.
// The marks are only set by collecting, so the list is collected afresh: a second,
// differing entry marks a name as varying again.
JnDbDataParameters withoutVaryingMark(const JnDbDataParameters& params, INT_PTR index) {
    JnDbDataParameters rebuilt;
    for (INT_PTR j = 0; j < params.getParams().GetSize(); ++j) {
        JnDbDataParameters one;
        one.add(params.getParams()[j]);
        one.colectParams(rebuilt);
        if (j != index && j < params.getVaries().GetSize() && params.getVaries()[j]) {
            JnDbDataParameters other;
            JnDbDataParameters::JnDbParamData differing = params.getParams()[j];
            differing.mbUndefined = !differing.mbUndefined;
            other.add(differing);
            other.colectParams(rebuilt);
        }
    }
    return rebuilt;
}
} // namespace

// ---- parameter grid

JnUiGaebMatParametersGrid::JnUiGaebMatParametersGrid(unsigned id)
    : QzUiGridProperty<JnDbDataParameters>(L"ZevaGaebExportUi", id, 1, 1, 1, 0, CString(), true) {
    zeva::gaebui::setEditableFixedGrid(*this);
}

void JnUiGaebMatParametersGrid::fillGrid() {
    const JnDbDataParameters& value = getVal();
    const INT_PTR n = value.getParams().GetSize();
    setRowCount(static_cast<int>(n) + 1, true);
    setColumnCount(3, true);
    const unsigned titles[3] = {kFormTextDescription, kFormTextName, kFormTextValue};
    for (int col = 0; col < 3; ++col) writeParameterCell(*this, 0, col, zeva::gaebui::text(titles[col]), 0, editNone);
    const UINT valueEditor = mGridReadOnly ? editNone : editText;
    for (INT_PTR i = 0; i < n; ++i) {
        const JnDbDataParameters::JnDbParamData& p = value.getParams()[i];
        const int row = static_cast<int>(i) + 1;
        writeParameterCell(*this, row, 0, p.mDescription, 0xA24, editNone);
        writeParameterCell(*this, row, 1, p.mName, 0xA24, editNone);
        const bool varies = i < value.getVaries().GetSize() && value.getVaries()[i];
        if (varies) {
            writeParameterCell(*this, row, 2, zeva::gaebui::text(kFormTextVaries), 0xA26, valueEditor);
        } else if (p.mbUndefined) {
            writeParameterCell(*this, row, 2, zeva::gaebui::text(kFormTextAutomatic), 0xA26, editNone);
        } else {
            wchar_t text[64] = {};
            (void)kvdbRToS(p.mValue, -1, -1, text, 64);
            writeParameterCell(*this, row, 2, text, 0xA26, valueEditor);
        }
    }
}

void JnUiGaebMatParametersGrid::readGrid(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    if (cell.row <= 0 || cell.col != 2) return;
    QzCellData data;
    data.cell = cell;
    data.mask = maskText;
    if (!getItemData(&data)) {
        invalidFormatMessage(pDX);
        pDX->Fail();
        return;
    }
    const INT_PTR index = cell.row - 1;
    JnDbDataParameters& value = getVal();
    if (index >= value.getParams().GetSize()) return;
    // The read-only grid and automatic parameters take no typed value.
    if (mGridReadOnly || value.getParams()[index].mbUndefined) return;
    double parsed = 0.0;
    if (kvdbDisToF(data.item.text, -1, &parsed) != RTNORM) return;
    value.getParams()[index].mValue = parsed;
    if (index < value.getVaries().GetSize() && value.getVaries()[index]) value = withoutVaryingMark(value, index);
}

// ---- dialog

JnUiGaebMatFormDialog::JnUiGaebMatFormDialog(CWnd* parent)
    : QzUiDialog(L"ZevaGaebExportUi", kTemplate, parent, 3, false, false, 0, 0, false, kResizeLayout) {
    auto* formulas = new QzUiStringComboBox(kFormulaCombo);
    formulas->setShowTooltips(true);
    addProperty(formulas);
    addProperty(new QzUiStringEdit(kFormulaText));
    auto* scopes = new QzUiStringComboBox(kScopeCombo);
    scopes->setShowTooltips(true);
    addProperty(scopes);
    addProperty(new JnUiGaebMatParametersGrid(kGrid));
}

JnUiGaebMatParametersGrid* JnUiGaebMatFormDialog::grid() {
    return zeva::gaebui::childControl<JnUiGaebMatParametersGrid>(*this, kGrid);
}

void JnUiGaebMatFormDialog::setMaterials(const QzArray<JnDbExtCatalogDataGroup>& materials, bool formulaReadOnly,
                                         bool gridReadOnly) {
    mResultMaterials = materials;
    mWorkMaterials = mResultMaterials;
    mFormulaReadOnly = formulaReadOnly;
    if (gridReadOnly)
        if (JnUiGaebMatParametersGrid* g = grid()) g->setGridReadOnly();
}

template <class T>
void JnUiGaebMatFormDialog::addListScope(unsigned text, const QzArray<T*>& list) {
    Scope scope;
    scope.text = text;
    scope.collect = [list](JnDbDataParameters& into) {
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            if (list[i] != nullptr) list[i]->colectParams(into);
    };
    scope.apply = [list](const JnDbDataParameters& values) {
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            if (list[i] != nullptr) list[i]->setParamValues(values);
    };
    mScopes.push_back(std::move(scope));
}

template <class T>
void JnUiGaebMatFormDialog::addOwnerScope(unsigned text, T* owner) {
    Scope scope;
    scope.text = text;
    scope.collect = [owner](JnDbDataParameters& into) { owner->colectParams(into); };
    scope.apply = [owner](const JnDbDataParameters& values) { owner->setParamValues(values); };
    mScopes.push_back(std::move(scope));
}

void JnUiGaebMatFormDialog::setGroupScope(const QzArray<JnDbExtCatalogDataGroup*>& groups,
                                          JnDbExtCatalogDataGroup* root) {
    mScopes.clear();
    if (root == nullptr) return;
    addListScope(5358, groups);
    addOwnerScope(5357, root);
}

void JnUiGaebMatFormDialog::setSelectionScope(const QzArray<JnDbSelectionDataObject*>& objects,
                                              const QzArray<JnDbSelectionDataStyle*>& styles,
                                              JnDbSelectionDataObjectType* objectType) {
    mScopes.clear();
    if (objectType == nullptr) return;
    addListScope(5359, objects);
    addListScope(5360, styles);
    addOwnerScope(5361, objectType);
}

void JnUiGaebMatFormDialog::setRoomModelScope(
    const QzArray<JnDbDataRMMSubArea*>& subAreas, const QzArray<JnDbDataRMMObject*>& objects,
    const QzArray<JnDbDataRMMStyle*>& styles, const QzArray<JnDbDataRMMObjectType*>& objectTypes,
    const QzArray<JnDbDataRMMQuantityType*>& quantityTypes, const QzArray<JnDbDataRMMRoom*>& rooms,
    const QzArray<JnDbDataRMMRoomDescription*>& descriptions, JnDbDataRMM* model) {
    mScopes.clear();
    if (model == nullptr) return;
    addListScope(5367, subAreas);
    addListScope(5359, objects);
    addListScope(5360, styles);
    addListScope(5361, objectTypes);
    addListScope(5368, quantityTypes);
    addListScope(5369, rooms);
    addListScope(5370, descriptions);
    addOwnerScope(5371, model);
}

CString JnUiGaebMatFormDialog::formulaOf(const CString& shown) {
    return shown == zeva::gaebui::dbText(kFormTextNoFormula) ? CString() : shown;
}

BOOL JnUiGaebMatFormDialog::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    loadQZIcon();
    auto* formulas = zeva::gaebui::childControl<QzUiStringComboBox>(*this, kFormulaCombo);
    auto* formulaText = zeva::gaebui::childControl<QzUiStringEdit>(*this, kFormulaText);
    if (formulas != nullptr && formulaText != nullptr && mWorkMaterials.GetSize() > 0) {
        formulas->ShowWindow(mFormulaReadOnly ? SW_HIDE : SW_SHOW);
        formulaText->ShowWindow(mFormulaReadOnly ? SW_SHOW : SW_HIDE);
        bool varies = false;
        for (INT_PTR i = 1; i < mWorkMaterials.GetSize() && !varies; ++i)
            varies = mWorkMaterials[i].getFormula() != mWorkMaterials[0].getFormula();
        CString text = varies ? zeva::gaebui::text(kFormTextVaries) : mWorkMaterials[0].getFormula();
        if (text.IsEmpty()) text = zeva::gaebui::dbText(kFormTextNoFormula);
        if (mFormulaReadOnly) {
            formulaText->setVal(text);
        } else {
            QzArray<CString> list = JnDbExtMaterialStyleManager::instance().getDefFormulas();
            for (INT_PTR i = mWorkMaterials.GetSize() - 1; i >= 0; --i) {
                const CString& formula = mWorkMaterials[i].getFormula();
                if (formula.IsEmpty()) continue;
                for (INT_PTR k = 0; k < list.GetSize(); ++k)
                    if (list[k] == formula) {
                        list.RemoveAt(k);
                        break;
                    }
                list.InsertAt(0, formula);
            }
            (void)formulas->AddStrings(list);
            if (varies) formulas->InsertString(0, zeva::gaebui::text(kFormTextVaries));
            formulas->AddString(zeva::gaebui::dbText(kFormTextNoFormula));
            formulas->setVal(text);
            QzUiUtils::setComboBoxDropDownSize(*formulas, 7);
        }
    }
    if (auto* scopes = zeva::gaebui::childControl<QzUiStringComboBox>(*this, kScopeCombo)) {
        scopes->AddString(zeva::gaebui::text(kFormTextHanded));
        for (const Scope& s : mScopes) scopes->AddString(zeva::gaebui::text(s.text));
        scopes->setVal(zeva::gaebui::text(kFormTextHanded));
    }
    mScope = 0;
    refreshParameters();
    EnableSaveRestore(zeva::gaebui::kDialogSection, L"MaterialFormulaDialog Position");
    UpdateData(FALSE);
    return TRUE;
}

void JnUiGaebMatFormDialog::refreshParameters() {
    JnUiGaebMatParametersGrid* g = grid();
    if (mScope < 0 || g == nullptr) return;
    JnDbDataParameters params;
    if (mScope == 0) {
        for (INT_PTR i = 0; i < mWorkMaterials.GetSize(); ++i) mWorkMaterials[i].colectParams(params);
    } else if (static_cast<size_t>(mScope) <= mScopes.size()) {
        mScopes[static_cast<size_t>(mScope) - 1].collect(params);
    }
    g->setVal(params);
    if (g->GetSafeHwnd() != nullptr) g->Invalidate(TRUE);
}

void JnUiGaebMatFormDialog::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    const unsigned id = child != nullptr ? child->getId() : 0u;
    auto* formulas = zeva::gaebui::childControl<QzUiStringComboBox>(*this, kFormulaCombo);
    if (id == kScopeCombo)
        if (auto* scopes = zeva::gaebui::childControl<QzUiStringComboBox>(*this, kScopeCombo))
            mScope = scopes->GetSafeHwnd() != nullptr ? scopes->GetCurSel() : -1;
    if ((id == kScopeCombo || id == kFormulaCombo) && !mFormulaReadOnly && mScope == 0 && formulas != nullptr) {
        const CString variesText = zeva::gaebui::text(kFormTextVaries);
        // The entry for differing formulas goes once a real formula was chosen.
        if (id == kFormulaCombo && formulas->GetSafeHwnd() != nullptr && formulas->getVal() != variesText &&
            formulas->FindStringExact(0, variesText) == 0)
            formulas->DeleteString(0);
        const CString shown = formulas->getVal();
        if (shown != variesText) {
            const CString text = formulaOf(shown);
            for (INT_PTR i = 0; i < mWorkMaterials.GetSize(); ++i) {
                JnDbExtCatalogDataGroup& work = mWorkMaterials[i];
                work.setFormula(text);
                if (text.IsEmpty()) {
                    work.setFormParams(JnDbDataParameters());
                    continue;
                }
                const JnDbDataParameters keep = work.getFormParams();
                JnDbExtMaterialStyleManager::instance().getUnknownParams(&work, false);
                work.getFormParams().setParamValues(keep);
                if (i < mResultMaterials.GetSize())
                    work.getFormParams().setParamValues(mResultMaterials[i].getFormParams());
            }
        }
    }
    if (id == kScopeCombo || id == kFormulaCombo) refreshParameters();
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

void JnUiGaebMatFormDialog::OnOK() {
    auto* formulas = zeva::gaebui::childControl<QzUiStringComboBox>(*this, kFormulaCombo);
    if (!mFormulaReadOnly && formulas != nullptr) {
        const CString shown = formulas->getVal();
        if (shown != zeva::gaebui::text(kFormTextVaries)) {
            const CString text = formulaOf(shown);
            for (INT_PTR i = 0; i < mResultMaterials.GetSize(); ++i) {
                JnDbExtCatalogDataGroup& result = mResultMaterials[i];
                // Positions as delivered by the catalogue keep their formula.
                if (result.getState() == JnDbExtCatalogData::kCatalog || result.getFormula() == text) continue;
                result.setFormula(text);
                if (text.IsEmpty()) result.setFormParams(JnDbDataParameters());
                else JnDbExtMaterialStyleManager::instance().getUnknownParams(&result, false);
            }
        }
    }
    JnUiGaebMatParametersGrid* g = grid();
    if (g != nullptr && !g->isGridReadOnly()) {
        const JnDbDataParameters values = g->getVal();
        for (INT_PTR i = 0; i < mResultMaterials.GetSize(); ++i) mResultMaterials[i].setParamValues(values);
        if (mScope >= 1 && static_cast<size_t>(mScope) <= mScopes.size())
            mScopes[static_cast<size_t>(mScope) - 1].apply(values);
    }
    QzUiDialog::OnOK();
}

bool JnUiGaebMatFormDialog::saveDialogSettings() {
    zeva::gaebui::keepGridLayout(grid(), kGrid, false);
    return true;
}

bool JnUiGaebMatFormDialog::restoreDialogSettings() {
    zeva::gaebui::keepGridLayout(grid(), kGrid, true);
    return true;
}

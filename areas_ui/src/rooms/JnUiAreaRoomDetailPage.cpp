/// \file The detail page of the room sheet: finish levels, floor finish, the
/// reduction and its per-edge form, and the free attributes.
#include "ZevaAreasUi/JnUiAreaRoomDetailPage.h"

#include <cmath>

#include "JnUiBoundControl.h"
#include "ZevaAreasUi/JnUiAreaRoomPropSheet.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiFreeAttributesGrid.h"
#include "ZevaAreasUi/JnUiSubAreasPage.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"

namespace {

enum : unsigned {
    kIdTlff = 1134,
    kIdTluf = 1130,
    kIdFloorFinish = 1103,
    kIdProportional = 1043,
    kIdPercent = 1097,
    kIdPerEdge = 1388,
    kIdFixed = 1048,
    kIdFixedValue = 1118,
    kIdAttributes = 1152,
    kIdSubAreasGrid = 1114
};
const double kFixedReductionLimit = 1000000.0;

/// The fixed-reduction field; it knows whether the user changed what it was
/// last given to show, so that a value shown rounded is not taken for a new one.
class FixedReductionEdit : public QzUiDistEditVaries {
public:
    explicit FixedReductionEdit(unsigned int id) : QzUiDistEditVaries(id) {}
    void exchangeData(CDataExchange* pDX) override {
        QzUiDistEditVaries::exchangeData(pDX);
        if (!pDX->m_bSaveAndValidate && GetSafeHwnd()) GetWindowText(mShown);
    }
    bool edited() const {
        if (!GetSafeHwnd()) return false;
        CString text;
        GetWindowText(text);
        return text != mShown;
    }

private:
    CString mShown;
};

// Shown = stored x this factor (the sheet's conversion of the fixed reduction).
double displayFactor() { return JnUiAreaRoomPropSheet::fixedReductionToShown(1.0); }

CString lengthUnitText() {
    return QelUnit::unitMode(kvdbHostApplicationServices()->workingDatabase()) == 1 ? zeva::areas::qntDbText(8221)
                                                                                    : CString(L"In.");
}

void appendEdges(QzArray<double>& to, const QzArray<double>& from) {
    for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
}

} // namespace

JnUiAreaRoomDetailPage::JnUiAreaRoomDetailPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId,
                                               UINT hostResourceId)
    : QzUiPropertyPage(moduleName, templateId, hostResourceId, resizeLayoutId) {
    addProperty(new QzUiStringEdit(kIdTlff));
    addProperty(new QzUiStringEdit(kIdTluf));
    addProperty(new QzUiStringComboBox(kIdFloorFinish));
    addProperty(new QzUiButton(kIdProportional, false));
    auto* percent = new QzUiDistPrecEdit(kIdPercent);
    percent->setRangeLimits(0.0, 100.0);
    percent->setIntervalType(QzUiMessenger::kClosed);
    percent->setPrecision(3);
    addProperty(percent);
    addProperty(new QzUiBitmapButton(kIdPerEdge, moduleName), kSingleObjectOnly);
    addProperty(new QzUiButton(kIdFixed, false));
    auto* fixed = new FixedReductionEdit(kIdFixedValue);
    fixed->setRangeLimits(-kFixedReductionLimit, kFixedReductionLimit);
    fixed->setIntervalType(QzUiMessenger::kClosed);
    fixed->setPrecision(3, false);
    fixed->setVaries(JnUiAreasDialogManager::instance().editMode != 0, false);
    fixed->setVariesText(zeva::areas::text(5078));
    addProperty(fixed);
    addProperty(new JnUiFreeAttributesGrid(kIdAttributes), kSingleObjectOnly);
    (void)JnDbAreaRoomManager::instance().readMaterials(floorFinishList, false);
    if (floorFinishList.GetSize() == 0) floorFinishList.Add(zeva::areas::baseUiText(10596));
}

JnUiAreaRoomDetailPage::~JnUiAreaRoomDetailPage() = default;

bool JnUiAreaRoomDetailPage::edgeValuesDiffer(const QzArray<double>& values) {
    CString first;
    for (INT_PTR i = 0; i < values.GetSize(); ++i) {
        CString text;
        (void)QzUiUtils::round(3.0, values[i], text, false);
        if (i == 0) first = text;
        else if (text != first) return true;
    }
    return false;
}

BOOL JnUiAreaRoomDetailPage::OnInitDialog() {
    QzUiPropertyPage::OnInitDialog();
    if (CWnd* fixed = GetDlgItem(static_cast<int>(kIdFixed))) {
        CString label;
        fixed->GetWindowText(label);
        fixed->SetWindowText((label + L" " + lengthUnitText()).GetString());
    }
    UpdateData(FALSE);
    return TRUE;
}

void JnUiAreaRoomDetailPage::enableReductions(bool proportional) {
    enableProperty(kIdPerEdge, !proportional);
    enableProperty(kIdFixedValue, !proportional);
    enableProperty(kIdPercent, proportional);
}

bool JnUiAreaRoomDetailPage::initialize() {
    if (auto* finish = zeva::areas::boundControl<QzUiStringComboBox>(*this, kIdFloorFinish)) {
        const CString value = finish->getVal();
        if (!value.IsEmpty() && floorFinishList.find(value) < 0) floorFinishList.Add(value);
        QzArray<CString> entries;
        entries.Copy(floorFinishList);
        finish->AddStrings(entries);
        if (value.IsEmpty() && floorFinishList.GetSize() > 0) finish->setVal(floorFinishList[0]);
    }
    auto* proportional = zeva::areas::boundControl<QzUiButton>(*this, kIdProportional);
    auto* field = zeva::areas::boundControl<FixedReductionEdit>(*this, kIdFixedValue);
    if (proportional == nullptr || field == nullptr || getProperty(kIdFixed) == nullptr ||
        getProperty(kIdPercent) == nullptr || getProperty(kIdPerEdge) == nullptr)
        return true;
    enableReductions(proportional->getVal() == 1);
    auto* sheet = dynamic_cast<JnUiAreaRoomPropSheet*>(getContainer());
    if (sheet == nullptr) return true;
    JnUiFixedReductionData& d = sheet->fixedReductionData;
    if (d.global) {
        field->setVal(d.value);
    } else if (sheet->editMode != 0 && !field->getVaries()) {
        QzArray<double> edges;
        if (auto* grid = zeva::areas::boundControl<JnUiSubAreasGrid>(*sheet, kIdSubAreasGrid)) {
            d.subAreas = grid->getVal().subAreas();
            for (INT_PTR i = 1; i < d.subAreas.GetSize(); ++i)
                appendEdges(edges, d.subAreas[i].fixedReductionByEdgesArray);
        }
        appendEdges(edges, d.perEdgeValues);
        if (edgeValuesDiffer(edges)) {
            field->setVaries(true, true);
        } else if (d.perEdgeValues.GetSize() > 0) {
            field->setVal(d.perEdgeValues[0] * displayFactor());
            edgesUniform = true;
            field->setVaries(true, false);
        }
    }
    enableProperty(kIdAttributes, true);
    return true;
}

void JnUiAreaRoomDetailPage::runPerEdgeDialog() {
    auto* sheet = dynamic_cast<JnUiAreaRoomPropSheet*>(getContainer());
    auto* field = zeva::areas::boundControl<FixedReductionEdit>(*this, kIdFixedValue);
    auto* grid = sheet ? zeva::areas::boundControl<JnUiSubAreasGrid>(*sheet, kIdSubAreasGrid) : nullptr;
    if (field == nullptr || grid == nullptr) return;
    JnUiFixedReductionData& d = sheet->fixedReductionData;
    d.subAreas = grid->getVal().subAreas();
    if (!JnUiAreasDialogManager::instance().editFixedReduction(d)) return;
    const bool existing = sheet->editMode != 0;
    if (existing) {
        field->setVaries(true, false);
        const JnDbAreaRoomData& current = grid->getVal();
        JnDbAreaRoomData r;
        r.setMainAreaProfile(*current.mainAreaProfile());
        r.setAccountability(current.accountability());
        r.setIsFixedReduction(current.isFixedReduction());
        r.setIsGlobalFixedReduction(current.isGlobalFixedReduction());
        r.setFixedReduction(current.fixedReduction());
        r.setPropReduction(current.propReduction());
        r.setFixedReductionByEdgesArray(current.fixedReductionByEdgesArray());
        r.setSubAreas(d.subAreas);
        r.setFixedReductionByEdgesArray(d.perEdgeValues);
        // The sub-areas page shows the areas with the new reductions.
        grid->setVal(r);
    } else {
        field->setVaries(false, false);
    }
    if (d.global) {
        field->setVal(d.value);
    } else if (existing) {
        QzArray<double> edges;
        appendEdges(edges, d.perEdgeValues);
        for (INT_PTR i = 1; i < d.subAreas.GetSize(); ++i) appendEdges(edges, d.subAreas[i].fixedReductionByEdgesArray);
        edgesUniform = !edgeValuesDiffer(edges);
        if (!edgesUniform) field->setVaries(true, true);
        else if (d.perEdgeValues.GetSize() > 0) field->setVal(d.perEdgeValues[0] * displayFactor());
    }
}

void JnUiAreaRoomDetailPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    auto* sheet = dynamic_cast<JnUiAreaRoomPropSheet*>(getContainer());
    auto* field = zeva::areas::boundControl<FixedReductionEdit>(*this, kIdFixedValue);
    const bool reductionControls = field != nullptr && getProperty(kIdPercent) != nullptr;
    switch (child != nullptr ? child->getId() : 0u) {
    case kIdAttributes:
        if (auto* grid = zeva::areas::boundControl<JnUiFreeAttributesGrid>(*this, kIdAttributes);
            grid != nullptr && getContainer() != nullptr) {
            const int index = grid->currentCell().row - 1;
            const QzArray<JnDbAreaRoomData::FreeAttr>& list = grid->getVal();
            // Attributes taken from the style make the sheet's style data change.
            if (index >= 0 && index < static_cast<int>(list.GetSize()) &&
                (list[index].kind == JnDbAreaRoomData::FreeAttr::kStyleValue ||
                 list[index].kind == JnDbAreaRoomData::FreeAttr::kStyleAttribute))
                getContainer()->setModified(true);
        }
        break;
    case kIdPerEdge:
        if (sheet != nullptr) runPerEdgeDialog();
        break;
    case kIdFixedValue:
        if (sheet != nullptr && field->edited()) {
            JnUiFixedReductionData& d = sheet->fixedReductionData;
            if (field->getVaries()) {
                d.global = false;
            } else {
                if (sheet->editMode != 0) field->setVaries(true, false);
                d.global = true;
                d.value = field->getVal();
            }
        }
        break;
    case kIdProportional:
        if (reductionControls)
            if (auto* b = zeva::areas::boundControl<QzUiButton>(*this, kIdProportional); b && b->getVal() == 1)
                enableReductions(true);
        break;
    case kIdFixed:
        if (reductionControls)
            if (auto* b = zeva::areas::boundControl<QzUiButton>(*this, kIdFixed); b && b->getVal() == 1)
                enableReductions(false);
        break;
    case kIdFloorFinish:
        if (auto* finish = zeva::areas::boundControl<QzUiStringComboBox>(*this, kIdFloorFinish);
            finish != nullptr && finish->GetSafeHwnd() && finish->GetCurSel() < 0) {
            CString typed;
            finish->GetWindowText(typed);
            if (!typed.IsEmpty()) {
                if (finish->FindStringExact(-1, typed.GetString()) < 0) (void)finish->AddString(typed.GetString());
                finish->setVal(typed);
            }
        }
        break;
    default: break;
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (sheet != nullptr) sheet->childWasChanged(child, code);
}

BOOL JnUiAreaRoomDetailPage::OnKillActive() {
    auto* sheet = dynamic_cast<JnUiAreaRoomPropSheet*>(getContainer());
    auto* proportional = zeva::areas::boundControl<QzUiButton>(*this, kIdProportional);
    auto* fixed = zeva::areas::boundControl<QzUiButton>(*this, kIdFixed);
    auto* field = zeva::areas::boundControl<FixedReductionEdit>(*this, kIdFixedValue);
    auto* finish = zeva::areas::boundControl<QzUiStringComboBox>(*this, kIdFloorFinish);
    if (sheet == nullptr || proportional == nullptr || fixed == nullptr || field == nullptr || finish == nullptr ||
        getProperty(kIdPercent) == nullptr)
        return QzUiPropertyPage::OnKillActive();
    // Whether the user touched the field, judged before the exchange reads it.
    const bool edited = field->edited();
    if (!UpdateData(TRUE)) return FALSE;
    if (proportional->getVal() != proportional->getOldVal() || fixed->getVal() != fixed->getOldVal())
        childWasChanged(fixed, 0);
    else if (finish->getVal() != finish->getOldVal()) childWasChanged(finish, 0);

    JnUiFixedReductionData& d = sheet->fixedReductionData;
    const double b = field->getVal();
    bool changed = false;
    if (field->getVaries()) {
        d.global = false;
        field->setVaries(true, true);
    } else if (!edited) {
        // A field left as shown (perhaps rounded to three decimals) keeps what it stood for.
    } else if (d.global) {
        changed = b != d.value;
    } else {
        changed = !(edgesUniform && d.perEdgeValues.GetSize() > 0 &&
                    std::fabs(b - d.perEdgeValues[0] * displayFactor()) <= 1e-16);
    }
    if (changed) {
        field->setVaries(true, false);
        d.global = true;
        d.value = b;
    }
    return QzUiPropertyPage::OnKillActive();
}

bool JnUiAreaRoomDetailPage::saveDialogSettings() {
    if (auto* grid = zeva::areas::boundControl<JnUiFreeAttributesGrid>(*this, kIdAttributes)) {
        grid->saveColumnSizesToReg(kIdAttributes, L"Areas_Room\\Dialog");
        if (grid->allowSorting()) grid->saveSortOrderToReg(kIdAttributes, L"Areas_Room\\Dialog");
    }
    return true;
}

bool JnUiAreaRoomDetailPage::restoreDialogSettings() {
    if (auto* grid = zeva::areas::boundControl<JnUiFreeAttributesGrid>(*this, kIdAttributes)) {
        grid->restoreColumnSizesFromReg(kIdAttributes, L"Areas_Room\\Dialog");
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(kIdAttributes, L"Areas_Room\\Dialog");
    }
    return true;
}

/// \file The floor-areas sheet: its pages, the mapping of the floor data record
/// onto them and back, and the rules that span the pages (one computed area at
/// a time, the computed rows, the lists of other drawings in step).
#include "ZevaAreasUi/JnUiFloorAreasPropertySheet.h"

#include <vector>

#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCFAPage.h"
#include "ZevaAreasUi/JnUiExtFPGrid.h"
#include "ZevaAreasUi/JnUiExtFPGridComposite.h"
#include "ZevaAreasUi/JnUiExtFPGridComposite_2016.h"
#include "ZevaAreasUi/JnUiFloorAreaGrid.h"
#include "ZevaAreasUi/JnUiGFAPage.h"
#include "ZevaAreasUi/JnUiGridTotalsComposite.h"
#include "ZevaAreasUi/JnUiGridTotalsComposite_2016.h"
#include "ZevaAreasUi/JnUiNFACurrentFloorPlanGrid.h"
#include "ZevaAreasUi/JnUiNFAPage.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaAreasUi/JnUiFA_DispPropPage.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"

namespace {

// Radios, grids and composites of the three areas.
const unsigned kGfaList = 1071, kGfaComputed = 1072, kGfaGrid = 1098, kGfaExt = 1119, kGfaTotals = 1303;
const unsigned kCfaList = 1078, kCfaComputed = 1074, kCfaGrid = 1308, kCfaExt = 1120, kCfaTotals = 1304;
const unsigned kNfaList = 1086, kNfaComputed = 1090, kNfaGrid = 1309, kNfaExt = 1121;
const unsigned kStyleCombo = 1182, kFloorDisplayPage = 1054;
const unsigned kApplyButton = 12321, kHelpButton = 9;

template <class C>
C* floorControl(const QzUiCompositeProperty& sheet, unsigned id) {
    return dynamic_cast<C*>(sheet.getProperty(id));
}

unsigned extComposite(unsigned gridId) { return gridId == kGfaExt ? 1305 : gridId == kCfaExt ? 1306 : 1307; }

} // namespace

JnUiFloorAreasPropertySheet::JnUiFloorAreasPropertySheet(CWnd* parent, UINT selectPage, UINT bindingId)
    : QzUiPropertySheet(parent, selectPage, bindingId, 3, CString(), 12051) {
    mCollectionType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    const bool din2016 = mCollectionType == 2;
    const CString module(L"ZevaAreasUi");
    QzUiPropertyPage* pages[] = {
        new JnUiGFAPage(module, din2016 ? 11072 : 1047, din2016 ? 1564 : 1534, 0),
        new JnUiCFAPage(module, din2016 ? 11071 : 1057, din2016 ? 1563 : 1546, 0),
        new JnUiNFAPage(module, din2016 ? 11073 : 1052, din2016 ? 1565 : 1535, 0),
        new JnUiFA_DispPropPage(module, kFloorDisplayPage, 1532),
    };
    for (QzUiPropertyPage* page : pages)
        if (addProperty(page)) AddPage(page);
}

JnUiFloorAreasPropertySheet::~JnUiFloorAreasPropertySheet() = default;

JnUiFloorAreasPropertySheet* JnUiFloorAreasPropertySheet::sheetOf(const QzUiAbstractProperty* child) {
    for (QzUiCompositeProperty* c = child != nullptr ? child->getContainer() : nullptr; c != nullptr;
         c = c->getContainer())
        if (auto* sheet = dynamic_cast<JnUiFloorAreasPropertySheet*>(c)) return sheet;
    return nullptr;
}

BOOL JnUiFloorAreasPropertySheet::OnInitDialog() {
    const BOOL result = QzUiPropertySheet::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog", L"FloorAreasPropertySheet Position", 0);
    if (CWnd* apply = GetDlgItem(kApplyButton)) apply->DestroyWindow();
    loadQZIcon();
    CWnd* ok = GetDlgItem(IDOK);
    CWnd* cancel = GetDlgItem(IDCANCEL);
    CWnd* help = GetDlgItem(kHelpButton);
    if (ok != nullptr && cancel != nullptr && help != nullptr) {
        CRect sheetRect, okRect, helpRect;
        GetWindowRect(&sheetRect);
        ok->GetWindowRect(&okRect);
        ScreenToClient(&okRect);
        help->GetWindowRect(&helpRect);
        const int w = helpRect.Width();
        const int x = sheetRect.Width() / 2 - static_cast<int>(w * 1.5);
        CWnd* row[] = {ok, cancel, help};
        for (int k = 0; k < 3; ++k) row[k]->MoveWindow(x + k * w, okRect.top, w, okRect.Height(), TRUE);
    }
    SetWindowText(zeva::areas::text(5036).GetString());
    return result;
}

// ---- the record ----

bool JnUiFloorAreasPropertySheet::setData(const JnDbAreaFloorData& data) {
    bool ok = true;
    const bool din2016 = mCollectionType == 2;
    JnDbAreaFloorData::FloorAreaNFA nfa = data.getNFA();
    if (nfa.byDifference == 1 && nfa.dwgData.GetSize() > 0)
        nfa.dwgData[0].description = zeva::areas::text(din2016 ? 1900 : 1865);
    if (auto* style = floorControl<QzUiLeafProperty<CString>>(*this, kStyleCombo)) {
        if (data.styleId().isValid() && !data.styleId().isNull()) {
            CString name;
            ok = QzUiStyleManager::instance().getStyleName(ZevaDictAreaFloorStyle::desc(), data.styleId(), name,
                                                           nullptr) &&
                 ok;
            style->setVal(name);
        }
    } else {
        ok = false;
    }
    if (auto* display = floorControl<JnUiFA_DispPropPage>(*this, kFloorDisplayPage)) display->setLayerData(data);
    else ok = false;
    // Only one area may be computed: a record that says otherwise keeps the
    // first and shows the others as their lists, so no area is computed from
    // another computed area.
    bool computedSeen = false;
    auto mode = [&computedSeen](int type) {
        if (type != 1) return type;
        if (computedSeen) return 0;
        computedSeen = true;
        return 1;
    };
    const int types[3] = {mode(data.getGFA().byDifference), mode(data.getCFA().byDifference), mode(nfa.byDifference)};
    const unsigned radios[3][2] = {{kGfaList, kGfaComputed}, {kCfaList, kCfaComputed}, {kNfaList, kNfaComputed}};
    for (int k = 0; k < 3; ++k) {
        auto* list = floorControl<QzUiButton>(*this, radios[k][0]);
        auto* computed = floorControl<QzUiButton>(*this, radios[k][1]);
        if (list == nullptr || computed == nullptr) {
            ok = false;
            continue;
        }
        list->setVal(types[k] == 0 ? 1 : 0);
        computed->setVal(types[k] == 1 ? 1 : 0);
    }
    const JnDbAreaFloorData::FloorArea* lists[2] = {&data.getGFA(), &data.getCFA()};
    const unsigned grids[2][2] = {{kGfaGrid, kGfaExt}, {kCfaGrid, kCfaExt}};
    for (int k = 0; k < 2; ++k) {
        auto* grid = floorControl<JnUiFloorAreaGrid>(*this, grids[k][0]);
        auto* ext = floorControl<JnUiExtFPGrid>(*this, grids[k][1]);
        if (grid != nullptr) grid->setVal(lists[k]->dwgData);
        if (ext != nullptr) ext->setVal(lists[k]->extData);
        ok = ok && grid != nullptr && ext != nullptr;
    }
    auto* nfaGrid = floorControl<JnUiNFACurrentFloorPlanGrid>(*this, kNfaGrid);
    auto* nfaExt = floorControl<JnUiExtFPGrid>(*this, kNfaExt);
    if (nfaGrid != nullptr) nfaGrid->setVal(nfa.dwgData);
    if (nfaExt != nullptr) nfaExt->setVal(nfa.extData);
    return ok && nfaGrid != nullptr && nfaExt != nullptr;
}

bool JnUiFloorAreasPropertySheet::getData(JnDbAreaFloorData& data) {
    bool ok = true;
    if (auto* style = floorControl<QzUiLeafProperty<CString>>(*this, kStyleCombo)) {
        KvDbObjectId id;
        if (QzUiStyleManager::instance().getStyleId(ZevaDictAreaFloorStyle::desc(), style->getVal(), id, nullptr) &&
            id.isValid() && !id.isNull())
            data.setStyleId(id);
    } else {
        ok = false;
    }
    if (auto* display = floorControl<JnUiFA_DispPropPage>(*this, kFloorDisplayPage)) display->getLayerData(data);
    else ok = false;
    const unsigned ids[2][3] = {{kGfaList, kGfaGrid, kGfaExt}, {kCfaList, kCfaGrid, kCfaExt}};
    for (int k = 0; k < 2; ++k) {
        auto* list = floorControl<QzUiButton>(*this, ids[k][0]);
        auto* grid = floorControl<JnUiFloorAreaGrid>(*this, ids[k][1]);
        auto* ext = floorControl<JnUiExtFPGrid>(*this, ids[k][2]);
        if (list == nullptr || grid == nullptr || ext == nullptr) {
            ok = false;
            continue;
        }
        JnDbAreaFloorData::FloorArea area;
        area.byDifference = list->getVal() == 1 ? 0 : 1;
        area.dwgData = grid->getVal();
        area.extData = ext->getVal();
        if (k == 0) data.setGFA(area);
        else data.setCFA(area);
    }
    auto* list = floorControl<QzUiButton>(*this, kNfaList);
    auto* grid = floorControl<JnUiNFACurrentFloorPlanGrid>(*this, kNfaGrid);
    auto* ext = floorControl<JnUiExtFPGrid>(*this, kNfaExt);
    if (list == nullptr || grid == nullptr || ext == nullptr) return false;
    JnDbAreaFloorData::FloorAreaNFA nfa;
    nfa.byDifference = list->getVal() == 1 ? 0 : 1;
    nfa.dwgData = grid->getVal();
    nfa.extData = ext->getVal();
    data.setNFA(nfa);
    return ok;
}

// ---- computing ----

int JnUiFloorAreasPropertySheet::radio(unsigned id) const {
    auto* button = floorControl<QzUiButton>(*this, id);
    return button != nullptr ? button->getVal() : 0;
}

void JnUiFloorAreasPropertySheet::setRadio(unsigned id, int value) {
    if (auto* button = floorControl<QzUiButton>(*this, id)) button->setVal(value);
}

bool JnUiFloorAreasPropertySheet::isListMode(Area area) {
    return radio(area == Area::kGross ? kGfaList : area == Area::kConstruction ? kCfaList : kNfaList) == 1;
}

bool JnUiFloorAreasPropertySheet::listSum(Area area, double& value) {
    if (area == Area::kNet) {
        auto* grid = floorControl<JnUiNFACurrentFloorPlanGrid>(*this, kNfaGrid);
        if (grid == nullptr) return false;
        double sum = 0;
        for (int i = 0; i < grid->getVal().GetSize(); ++i) sum += grid->getVal()[i].area;
        value = sum;
        return true;
    }
    auto* grid = floorControl<JnUiFloorAreaGrid>(*this, area == Area::kGross ? kGfaGrid : kCfaGrid);
    if (grid == nullptr) return false;
    double sum = 0;
    for (int i = 0; i < grid->getVal().GetSize(); ++i) {
        const JnDbFloorPlanAreaDwgData& e = grid->getVal()[i];
        // Only the gross area subtracts: construction plans are always added.
        sum += area == Area::kGross && e.sign != '+' ? -e.area : e.area;
    }
    value = sum;
    return true;
}

// The difference rule reads the other two areas as lists only: a computed
// area never asks another computed area, so no record can make it loop.
bool JnUiFloorAreasPropertySheet::computeArea(Area area, double& value) {
    if (floorControl<QzUiButton>(*this, area == Area::kGross          ? kGfaList
                                        : area == Area::kConstruction ? kCfaList
                                                                      : kNfaList) == nullptr)
        return false;
    if (isListMode(area)) return listSum(area, value);
    const Area others[3][2] = {
        {Area::kConstruction, Area::kNet}, {Area::kGross, Area::kNet}, {Area::kGross, Area::kConstruction}};
    const Area first = others[static_cast<int>(area)][0], second = others[static_cast<int>(area)][1];
    double a = 0, b = 0;
    if (!isListMode(first) || !isListMode(second) || !listSum(first, a) || !listSum(second, b)) return false;
    value = area == Area::kGross ? a + b : a - b;
    return true;
}

bool JnUiFloorAreasPropertySheet::computeGFA(double& value) { return computeArea(Area::kGross, value); }
bool JnUiFloorAreasPropertySheet::computeCFA(double& value) { return computeArea(Area::kConstruction, value); }
bool JnUiFloorAreasPropertySheet::computeNFA(double& value) { return computeArea(Area::kNet, value); }

JnDbFloorPlanAreaDwgDataNFA JnUiFloorAreasPropertySheet::computedNFARow(double value) const {
    const bool din2016 = mCollectionType == 2;
    JnDbFloorPlanAreaDwgDataNFA row;
    row.description = zeva::areas::text(din2016 ? 1900 : 1865);
    row.area = value;
    row.sector = din2016 ? L'R' : L'a';
    row.propReduction = 0;
    row.fixedReduction = 0;
    row.isGlobalFixedReduction = true;
    return row;
}

// ---- reacting to the pages ----

void JnUiFloorAreasPropertySheet::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    (void)code;
    if (child == nullptr) return;
    const unsigned id = child->getId();
    if (id == kGfaList || id == kCfaList) {
        setListMode(id);
    } else if (id == kGfaComputed || id == kCfaComputed || id == kNfaComputed) {
        if (!checkSingleComputed(id)) return;
        if (id == kNfaComputed) setNFAMode(id);
        else setComputedMode(id);
    } else if (id == kNfaList) {
        setNFAMode(id);
    } else if (id == kGfaExt || id == kCfaExt || id == kNfaExt) {
        syncExternalFloorPlans(id);
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    refreshComputedRows();
}

bool JnUiFloorAreasPropertySheet::checkSingleComputed(unsigned int computedRadio) {
    const unsigned computed[3] = {kGfaComputed, kCfaComputed, kNfaComputed};
    const unsigned lists[3] = {kGfaList, kCfaList, kNfaList};
    int count = 0, position = -1;
    for (int k = 0; k < 3; ++k) {
        auto* button = floorControl<QzUiButton>(*this, computed[k]);
        if (button == nullptr) return false;
        if (button->getVal() == 1) ++count;
        if (computed[k] == computedRadio) position = k;
    }
    if (count <= 1) return true;
    MessageBoxW(GetSafeHwnd(), zeva::areas::text(4010).GetString(), zeva::areas::text(5036).GetString(), MB_OK);
    setRadio(computedRadio, 0);
    if (position >= 0) setRadio(lists[position], 1);
    if (GetSafeHwnd()) UpdateData(FALSE);
    return false;
}

bool JnUiFloorAreasPropertySheet::askDiscardRows() {
    return MessageBoxW(GetSafeHwnd(), zeva::areas::text(4011).GetString(), zeva::areas::baseUiText(10901).GetString(),
                       MB_YESNO | MB_ICONWARNING) == IDYES;
}

void JnUiFloorAreasPropertySheet::updateCurrentTotals(unsigned compositeId) {
    if (auto* plain = floorControl<JnUiGridTotalsComposite>(*this, compositeId)) plain->updateTotals();
    if (auto* din2016 = floorControl<JnUiGridTotalsComposite_2016>(*this, compositeId)) din2016->updateTotals();
}

void JnUiFloorAreasPropertySheet::updateNFATotals() {
    if (auto* page = floorControl<JnUiNFAPage>(*this, mCollectionType == 2 ? 11073 : 1052)) page->updateTotals();
}

void JnUiFloorAreasPropertySheet::setComputedMode(unsigned int computedRadio) {
    const bool gross = computedRadio == kGfaComputed;
    double value = 0;
    if (!(gross ? computeGFA(value) : computeCFA(value))) return;
    const unsigned listRadio = gross ? kGfaList : kCfaList;
    auto* grid = floorControl<JnUiFloorAreaGrid>(*this, gross ? kGfaGrid : kCfaGrid);
    if (grid == nullptr || (grid->getVal().GetSize() > 0 && !askDiscardRows())) {
        setRadio(listRadio, 1);
        setRadio(computedRadio, 0);
        return;
    }
    const bool din2016 = mCollectionType == 2;
    JnDbFloorPlanAreaDwgData row;
    row.name = zeva::areas::text(gross ? (din2016 ? 1898 : 1863) : (din2016 ? 1899 : 1864));
    row.area = value;
    row.areaClass = din2016 ? L'R' : L'a';
    grid->getVal().RemoveAll();
    grid->getVal().Add(row);
    updateCurrentTotals(gross ? kGfaTotals : kCfaTotals);
    enablePickButtons(false, computedRadio);
}

void JnUiFloorAreasPropertySheet::setListMode(unsigned int listRadio) {
    const bool gross = listRadio == kGfaList;
    auto* grid = floorControl<JnUiFloorAreaGrid>(*this, gross ? kGfaGrid : kCfaGrid);
    if (grid == nullptr || (grid->getVal().GetSize() > 0 && !askDiscardRows())) {
        setRadio(gross ? kGfaComputed : kCfaComputed, 1);
        setRadio(listRadio, 0);
        return;
    }
    grid->getVal().RemoveAll();
    updateCurrentTotals(gross ? kGfaTotals : kCfaTotals);
    enablePickButtons(true, listRadio);
}

void JnUiFloorAreasPropertySheet::setNFAMode(unsigned int radioId) {
    auto* grid = floorControl<JnUiNFACurrentFloorPlanGrid>(*this, kNfaGrid);
    if (grid == nullptr) return;
    bool done = !(grid->getVal().GetSize() > 0 && !askDiscardRows());
    if (done && radioId == kNfaList) {
        grid->getVal().RemoveAll();
        enableNFAButtons(true);
        updateNFATotals();
        return;
    }
    double value = 0;
    if (done && computeNFA(value)) {
        grid->getVal().RemoveAll();
        grid->getVal().Add(computedNFARow(value));
        enableNFAButtons(false);
        updateNFATotals();
        return;
    }
    setRadio(kNfaList, radioId == kNfaList ? 0 : 1);
    setRadio(kNfaComputed, radioId == kNfaList ? 1 : 0);
}

void JnUiFloorAreasPropertySheet::refreshComputedRows() {
    struct Step {
        unsigned computed, list, grid, totals;
        Area area;
    };
    const Step steps[2] = {{kGfaComputed, kGfaList, kGfaGrid, kGfaTotals, Area::kGross},
                           {kCfaComputed, kCfaList, kCfaGrid, kCfaTotals, Area::kConstruction}};
    for (const Step& s : steps) {
        if (radio(s.computed) != 1) continue;
        double value = 0;
        if (!computeArea(s.area, value)) return;
        auto* grid = floorControl<JnUiFloorAreaGrid>(*this, s.grid);
        if (grid == nullptr) continue;
        if (grid->getVal().GetSize() == 0) {
            if (radio(s.list) != 1) setComputedMode(s.computed);
        } else {
            JnDbFloorPlanAreaDwgData row = grid->getVal()[0];
            row.area = value;
            grid->getVal().RemoveAll();
            grid->getVal().Add(row);
            updateCurrentTotals(s.totals);
        }
    }
    if (radio(kNfaComputed) != 1) return;
    auto* grid = floorControl<JnUiNFACurrentFloorPlanGrid>(*this, kNfaGrid);
    if (grid == nullptr) return;
    if (grid->getVal().GetSize() == 0) {
        if (radio(kNfaList) != 1) setNFAMode(kNfaComputed);
        return;
    }
    double value = 0;
    if (!computeNFA(value)) return;
    JnDbFloorPlanAreaDwgDataNFA row = grid->getVal()[0];
    row.area = value;
    grid->getVal().RemoveAll();
    grid->getVal().Add(row);
    updateNFATotals();
}

void JnUiFloorAreasPropertySheet::syncExternalFloorPlans(unsigned int gridId) {
    const unsigned order[3] = {kGfaExt, kCfaExt, kNfaExt};
    unsigned others[2];
    int n = 0;
    for (unsigned id : order)
        if (id != gridId) others[n++] = id;
    auto* changed = floorControl<JnUiExtFPGrid>(*this, gridId);
    auto* first = floorControl<JnUiExtFPGrid>(*this, others[0]);
    auto* second = floorControl<JnUiExtFPGrid>(*this, others[1]);
    if (changed == nullptr || first == nullptr || second == nullptr) return;
    const INT_PTR size = changed->getVal().GetSize();
    if (first->getVal().GetSize() < size) {
        const CString path = changed->getVal()[size - 1].path;
        JnUiExtFPGrid* targets[2] = {first, second};
        for (int k = 0; k < 2; ++k) {
            JnDbFloorPlanAreaExtData entry;
            entry.path = path;
            const unsigned id = others[k];
            (void)entry.initData(id == kGfaExt ? kGFA : id == kCfaExt ? kCFA : kNFA);
            targets[k]->getVal().Add(entry);
        }
    } else if (first->getVal().GetSize() > size && changed->lastDeletedRow() >= 0) {
        // Only a deletion shortens the list: any other change of the grid
        // (an edit, a paste) must not take the remembered row out once more.
        const int row = changed->lastDeletedRow();
        for (JnUiExtFPGrid* other : {first, second})
            if (row < other->getVal().GetSize()) other->getVal().RemoveAt(row);
    }
    for (unsigned id : others) {
        if (auto* plain = floorControl<JnUiExtFPGridComposite>(*this, extComposite(id))) plain->updateTotals();
        if (auto* din2016 = floorControl<JnUiExtFPGridComposite_2016>(*this, extComposite(id))) din2016->updateTotals();
    }
}

void JnUiFloorAreasPropertySheet::enablePickButtons(bool enable, unsigned int radioId) {
    const bool gross = radioId == kGfaList || radioId == kGfaComputed;
    std::vector<unsigned> picks = gross ? std::vector<unsigned>{1073} : std::vector<unsigned>{1080, 1310};
    const unsigned show = gross ? 1062 : 1082;
    std::vector<CWnd*> buttons;
    for (unsigned id : picks) buttons.push_back(floorControl<CWnd>(*this, id));
    CWnd* showButton = floorControl<CWnd>(*this, show);
    for (CWnd* b : buttons)
        if (b == nullptr) return;
    if (showButton == nullptr) return;
    for (CWnd* b : buttons)
        if (b->GetSafeHwnd()) b->EnableWindow(enable ? TRUE : FALSE);
    // The show button follows the selection: this call can only switch it off.
    if (showButton->GetSafeHwnd() && showButton->IsWindowEnabled()) showButton->EnableWindow(enable ? TRUE : FALSE);
}

void JnUiFloorAreasPropertySheet::enableNFAButtons(bool enable) {
    CWnd* takeOver = floorControl<CWnd>(*this, 1087);
    CWnd* show = floorControl<CWnd>(*this, 1085);
    if (takeOver == nullptr || show == nullptr) return;
    if (takeOver->GetSafeHwnd()) takeOver->EnableWindow(enable ? TRUE : FALSE);
    if (show->GetSafeHwnd() && show->IsWindowEnabled()) show->EnableWindow(enable ? TRUE : FALSE);
}

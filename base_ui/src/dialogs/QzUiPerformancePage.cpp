/// \file The performance page: relation masks per kind, kept symmetric as
/// the user ticks partners, and the switch that turns all relations off.
#include "ZevaBaseUi/QzUiPerformancePage.h"

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCheckListBox.h"
#include "ZevaBaseUi/QzUiListBox.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiTransparentBitmap.h"

namespace {

// Names of the kinds 0 (wall) to 6 (stair).
const unsigned kKindTexts[7] = {10605, 10608, 10609, 10610, 10616, 10617, 10618};

// The partners each kind lists, in order.
const std::vector<int>& partnersOf(int kind) {
    static const std::vector<int> table[6] = {{1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5, 6},
                                              {0, 1, 2, 4, 5}, {0, 1, 2, 3, 5},    {0, 1, 2, 3, 4, 5}};
    return table[kind >= 0 && kind < 6 ? kind : 0];
}

// The kind a list text names; 0 when none.
int kindOfText(const CString& text) {
    for (int k = 0; k < 7; ++k)
        if (text == zeva::ui::text(kKindTexts[k])) return k;
    return 0;
}

template <class C>
C* performanceChild(const QzUiCompositeProperty& page, UINT id) {
    return dynamic_cast<C*>(page.getProperty(id));
}

} // namespace

QzUiPerformancePage::QzUiPerformancePage(const CString& moduleName, UINT templateId, UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId, 12057) {
    addProperty(new QzUiListBox(kKindList));
    addProperty(new QzUiCheckListBox(kPartnerList));
    addProperty(new QzUiButton(kIgnoreAllCheck, false));
}

QzUiPerformancePage::~QzUiPerformancePage() { delete mBitmap; }

int QzUiPerformancePage::selectedKind() const {
    auto* kinds = performanceChild<QzUiListBox>(*this, kKindList);
    if (!kinds || !kinds->GetSafeHwnd()) return 0;
    const int at = kinds->getVal();
    if (at < 0 || at >= kinds->GetCount()) return 0;
    CString text;
    kinds->GetText(at, text);
    return kindOfText(text);
}

void QzUiPerformancePage::fillPartners(int kind) {
    auto* partners = performanceChild<QzUiCheckListBox>(*this, kPartnerList);
    if (!partners || !partners->GetSafeHwnd()) return;
    partners->ResetContent();
    QzArray<bool> states;
    for (int k : partnersOf(kind)) {
        partners->AddString(zeva::ui::text(kKindTexts[k]));
        states.Add(false);
    }
    partners->setVal(states);
}

void QzUiPerformancePage::showStates(int kind) {
    auto* partners = performanceChild<QzUiCheckListBox>(*this, kPartnerList);
    if (!partners || !partners->GetSafeHwnd() || kind < 0 || kind > 5) return;
    QzArray<bool> states;
    for (int j = 0; j < partners->GetCount(); ++j) {
        CString text;
        partners->GetText(j, text);
        states.Add((masks[kind] >> kindOfText(text)) & 1u);
    }
    partners->setVal(states);
}

void QzUiPerformancePage::enableLists(bool enable) {
    for (UINT id : {kKindList, kPartnerList})
        if (CWnd* item = GetSafeHwnd() ? GetDlgItem(static_cast<int>(id)) : nullptr) item->EnableWindow(enable);
}

bool QzUiPerformancePage::initialize() {
    auto* kinds = performanceChild<QzUiListBox>(*this, kKindList);
    if (kinds && kinds->GetSafeHwnd()) {
        kinds->ResetContent();
        for (int k = 0; k < 6; ++k) kinds->AddString(zeva::ui::text(kKindTexts[k]));
        kinds->setVal(0);
    }
    bool ignoreAll = false;
    if (ZevaIfPriorities* priorities = queryIfPriorities())
        if (!priorities->getPrioritySettings(ignoreAll, masks)) ignoreAll = false;
    enableLists(!ignoreAll);
    if (auto* box = performanceChild<QzUiButton>(*this, kIgnoreAllCheck)) box->setVal(ignoreAll ? 1 : 0);
    if (!mBitmap && GetSafeHwnd()) {
        mBitmap = new QzUiTransparentBitmap(kBitmap, 12029, zeva::ui::kResourceModule, RGB(0, 255, 0));
        if (CWnd* place = GetDlgItem(static_cast<int>(kBitmap))) mBitmap->SubclassWindow(place->GetSafeHwnd());
    }
    fillPartners(selectedKind());
    showStates(selectedKind());
    return true; // the composite moves the values into the controls again
}

void QzUiPerformancePage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const unsigned int id = child ? child->getId() : 0;
    if (id == kKindList) {
        fillPartners(selectedKind());
        showStates(selectedKind());
    } else if (id == kPartnerList) {
        auto* partners = performanceChild<QzUiCheckListBox>(*this, kPartnerList);
        const int c = selectedKind();
        if (partners && partners->GetSafeHwnd() && c <= 5) {
            const QzArray<bool>& states = partners->getVal();
            for (int j = 0; j < partners->GetCount() && j < states.GetSize(); ++j) {
                CString text;
                partners->GetText(j, text);
                const int k = kindOfText(text);
                const bool off = states[j];
                masks[c] = off ? (masks[c] | (1u << k)) : (masks[c] & ~(1u << k));
                // The relation stays symmetric between kinds that have masks.
                if (k <= 5) masks[k] = off ? (masks[k] | (1u << c)) : (masks[k] & ~(1u << c));
            }
        }
    } else if (id == kIgnoreAllCheck) {
        auto* box = performanceChild<QzUiButton>(*this, kIgnoreAllCheck);
        enableLists(!(box && box->getVal() != 0));
    }
    UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
}

void QzUiPerformancePage::OnOK() {
    auto* box = performanceChild<QzUiButton>(*this, kIgnoreAllCheck);
    const bool ignoreAll = box && box->getVal() != 0;
    if (ZevaIfPriorities* priorities = queryIfPriorities()) {
        priorities->setPrioritySettings(ignoreAll, masks);
        priorities->updateRelations();
    }
    QzUiPropertyPage::OnOK();
}

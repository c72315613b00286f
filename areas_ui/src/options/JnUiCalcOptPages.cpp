/// \file The four pages of the calculation-options sheet: their controls and the
/// rules that enable a control by the switch it depends on. The sheet loads and
/// stores the values.
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCalcOptAreasPage.h"
#include "ZevaAreasUi/JnUiCalcOptMainPage.h"
#include "ZevaAreasUi/JnUiCalcOptPropSheet.h"
#include "ZevaAreasUi/JnUiCalcOptQuantitiesPage.h"
#include "ZevaAreasUi/JnUiCalcOptRenovationPage.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDrawingInfo.h"

namespace {

using Vars = ZevaDbVarsAreasQuantities;

// A switch is on when its button is set; a missing one reads as off.
bool isOn(const QzUiCompositeProperty& page, unsigned id) {
    auto* b = dynamic_cast<QzUiButton*>(page.getProperty(id));
    return b != nullptr && b->getVal() == 1;
}

bool exists(const QzUiCompositeProperty& page, unsigned id) { return page.getProperty(id) != nullptr; }

QzUiDistPreciseEdit* valueEdit(unsigned id, int precision) {
    auto* edit = new QzUiDistPreciseEdit(id);
    edit->setRangeLimits(0.0, 1000000.0);
    edit->setUnitless(2);
    edit->setPrecision(precision);
    return edit;
}

void refresh(CWnd& page) {
    if (page.GetSafeHwnd() != nullptr) page.UpdateData(FALSE);
}

} // namespace

// ---- precisions ------------------------------------------------------------------

JnUiCalcOptMainPage::JnUiCalcOptMainPage(const CString& moduleName, UINT templateId, UINT hostResourceId,
                                         UINT resizeLayoutId)
    : QzUiPropertyPage(moduleName, templateId, hostResourceId, resizeLayoutId) {
    for (unsigned id : {11039u, 11042u, 11109u}) {
        auto* edit = new QzUiIntEdit(id);
        edit->setRangeLimits(0, 16);
        addProperty(edit);
    }
}

JnUiCalcOptMainPage::~JnUiCalcOptMainPage() = default;

BOOL JnUiCalcOptMainPage::OnKillActive() {
    UpdateData(TRUE);
    if (auto* sheet = dynamic_cast<JnUiCalcOptPropSheet*>(GetParent())) sheet->updatePrecisions();
    UpdateData(FALSE);
    return QzUiPropertyPage::OnKillActive();
}

void JnUiCalcOptMainPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    refresh(*this);
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
}

// ---- areas -----------------------------------------------------------------------

JnUiCalcOptAreasPage::JnUiCalcOptAreasPage(const CString& moduleName, UINT templateId, UINT hostResourceId,
                                           UINT resizeLayoutId)
    : QzUiPropertyPage(moduleName, templateId, hostResourceId, resizeLayoutId) {
    double length = 2, area = 2, volume = 2;
    JnUiAreasDialogManager::instance().getPrecisions(length, area, volume);
    addProperty(valueEdit(11053, static_cast<int>(area)));
    auto* collection = new QzUiEnumCombo<Vars::CollectionType>(1002);
    collection->registerString(zeva::areas::qntDbText(5352), Vars::kDin277_1987);
    collection->registerString(zeva::areas::qntDbText(5353), Vars::kDin277_2005);
    collection->registerString(zeva::areas::qntDbText(5354), Vars::kDin277_2016);
    collection->setVal(Vars::kDin277_2016);
    addProperty(collection);
    for (unsigned id : {11340u, 11046u, 11049u, 11051u, 11314u, 11077u, 11316u, 11079u, 11339u, 11315u, 11317u})
        addProperty(new QzUiButton(id, false));
    auto* rounding = new QzUiEnumCombo<Vars::RoundingType>(1000);
    rounding->registerString(zeva::areas::qntDbText(5349), Vars::kRoundNearest);
    rounding->registerString(zeva::areas::qntDbText(5350), Vars::kRoundUp);
    rounding->registerString(zeva::areas::qntDbText(5351), Vars::kRoundDown);
    rounding->setVal(Vars::kRoundNearest);
    addProperty(rounding);
    auto* value = new QzUiStringComboBoxValidate(1001);
    value->setDoubleType(true);
    addProperty(value);
}

JnUiCalcOptAreasPage::~JnUiCalcOptAreasPage() = default;

void JnUiCalcOptAreasPage::enableRounding() {
    if (!exists(*this, 11317) || !exists(*this, 1000) || !exists(*this, 1001)) return;
    const bool on = isOn(*this, 11317);
    enableProperty(1000, on);
    enableProperty(1001, on);
}

void JnUiCalcOptAreasPage::addRoundingValue(const CString& text) {
    auto* combo = dynamic_cast<QzUiStringComboBoxValidate*>(getProperty(1001));
    if (combo == nullptr || combo->GetSafeHwnd() == nullptr || text.IsEmpty()) return;
    if (combo->FindStringExact(-1, text) < 0) (void)combo->AddString(text);
}

bool JnUiCalcOptAreasPage::initialize() {
    if (exists(*this, 11053)) enableProperty(11053, isOn(*this, 11051));
    if (exists(*this, 11315) && qel::projectOfDrawing(kvdbHostApplicationServices()->workingDatabase()) != Korv::eOk)
        enableProperty(11315, false);
    if (exists(*this, 11317) && exists(*this, 1000) && exists(*this, 1001)) {
        enableRounding();
        auto* combo = dynamic_cast<QzUiStringComboBoxValidate*>(getProperty(1001));
        if (combo->GetSafeHwnd() != nullptr) {
            for (const wchar_t* item : {L"0.1", L"0.25", L"0.5"}) (void)combo->AddString(item);
            addRoundingValue(combo->getVal());
        }
    }
    return true;
}

void JnUiCalcOptAreasPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    if (id == 1001) {
        if (auto* combo = dynamic_cast<QzUiStringComboBoxValidate*>(child)) {
            CString text = combo->getVal();
            if (combo->GetSafeHwnd() != nullptr) combo->GetWindowText(text);
            if (!text.IsEmpty()) {
                addRoundingValue(text);
                combo->setVal(text);
            }
        }
    } else if (id == 11051) {
        if (exists(*this, 11053)) enableProperty(11053, isOn(*this, 11051));
    } else if (id == 11317) {
        enableRounding();
    }
    refresh(*this);
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
}

// ---- quantities ------------------------------------------------------------------

namespace {
// Each threshold and the switch that enables it (the wall width is enabled while VOB 2006 is off).
constexpr struct {
    unsigned switchId, editId;
    bool enabledWhenOn;
} kQuantityRules[] = {
    {11055, 11089, true}, {11057, 11091, true}, {11081, 11098, true}, {11084, 11101, true}, {11395, 11095, false}};
} // namespace

JnUiCalcOptQuantitiesPage::JnUiCalcOptQuantitiesPage(const CString& moduleName, UINT templateId, UINT hostResourceId,
                                                     UINT resizeLayoutId)
    : QzUiPropertyPage(moduleName, templateId, hostResourceId, resizeLayoutId) {
    for (unsigned id : {11089u, 11091u, 11098u, 11101u, 11095u}) addProperty(valueEdit(id, 2));
    for (unsigned id : {11055u, 11057u, 11081u, 11084u, 11395u}) addProperty(new QzUiButton(id, false));
}

JnUiCalcOptQuantitiesPage::~JnUiCalcOptQuantitiesPage() = default;

void JnUiCalcOptQuantitiesPage::applyRule(unsigned switchId) {
    for (const auto& rule : kQuantityRules) {
        if (rule.switchId != switchId || !exists(*this, rule.switchId) || !exists(*this, rule.editId)) continue;
        enableProperty(rule.editId, isOn(*this, rule.switchId) == rule.enabledWhenOn);
    }
}

bool JnUiCalcOptQuantitiesPage::initialize() {
    for (const auto& rule : kQuantityRules) applyRule(rule.switchId);
    return true;
}

void JnUiCalcOptQuantitiesPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child != nullptr) applyRule(child->getId());
    refresh(*this);
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
}

// ---- refurbishment ---------------------------------------------------------------

JnUiCalcOptRenovationPage::JnUiCalcOptRenovationPage(const CString& moduleName, UINT templateId, UINT hostResourceId,
                                                     UINT resizeLayoutId)
    : QzUiPropertyPage(moduleName, templateId, hostResourceId, resizeLayoutId) {
    for (unsigned id = 1123; id <= 1128; ++id) addProperty(new QzUiButton(id, false));
}

JnUiCalcOptRenovationPage::~JnUiCalcOptRenovationPage() = default;

void JnUiCalcOptRenovationPage::applyRules() {
    for (unsigned id = 1123; id <= 1128; ++id)
        if (!exists(*this, id)) return;
    const bool contours = isOn(*this, 1123), quantities = isOn(*this, 1126);
    enableProperty(1124, contours);
    enableProperty(1125, contours);
    enableProperty(1127, quantities);
    enableProperty(1128, quantities);
}

bool JnUiCalcOptRenovationPage::initialize() {
    applyRules();
    return true;
}

BOOL JnUiCalcOptRenovationPage::OnKillActive() {
    UpdateData(TRUE);
    return QzUiPropertyPage::OnKillActive();
}

void JnUiCalcOptRenovationPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    if (id >= 1123 && id <= 1128) applyRules();
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
    refresh(*this);
}

/// \file The calculation-options sheet: the option table read from the drawing
/// into the controls and stored back, the confirmation of a new collection type
/// and the precisions handed to the value edits of the other pages.
#include "ZevaAreasUi/JnUiCalcOptPropSheet.h"

#include <cmath>
#include <cwchar>

#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCalcOptAreasPage.h"
#include "ZevaAreasUi/JnUiCalcOptMainPage.h"
#include "ZevaAreasUi/JnUiCalcOptQuantitiesPage.h"
#include "ZevaAreasUi/JnUiCalcOptRenovationPage.h"
#include "ZevaAreasUi/JnUiDIN277AlertDlg.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/WriteFailure.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"

namespace {

using Vars = ZevaDbVarsAreasQuantities;
using CollectionCombo = QzUiEnumCombo<Vars::CollectionType>;
using RoundingCombo = QzUiEnumCombo<Vars::RoundingType>;

constexpr unsigned kLengthPrecision = 11039, kAreaPrecision = 11042, kVolumePrecision = 11109;
constexpr unsigned kCollectionType = 1002, kConflictWarning = 11340;
constexpr wchar_t kConflictValue[] = L"Display DIN 277 conflict";

// The host's length factor of unit kind 2 between the settings' metres and the
// drawing: direction 1 reads (metres to drawing units), direction 0 writes.
double unitFactor(int direction) {
    return QelUnit::lengthFactor(kvdbHostApplicationServices()->workingDatabase(), 2, 0, direction);
}

// The rounding value as its text: no trailing zeros, no trailing point.
CString roundingText(double value) {
    CString text;
    text.Format(L"%.15f", value);
    while (text.GetLength() > 0 && text[text.GetLength() - 1] == L'0') text.Delete(text.GetLength() - 1);
    if (text.GetLength() > 0 && text[text.GetLength() - 1] == L'.') text.Delete(text.GetLength() - 1);
    return text;
}

// The rounding value of its text, which the list shows with a point; a comma
// typed instead counts as the point.
double roundingValue(CString text) {
    text.Replace(L',', L'.');
    return std::wcstod(text.GetString(), nullptr);
}

// Reads and writes the controls by identifier; a missing one is counted.
class Controls {
public:
    explicit Controls(QzUiCompositeProperty& sheet) : mSheet(sheet) {}
    template <class C>
    C* find(unsigned id, bool counts = true) {
        auto* c = dynamic_cast<C*>(mSheet.getProperty(id));
        if (c == nullptr && counts) mComplete = false;
        return c;
    }
    void setCheck(unsigned id, bool on, bool counts = true) {
        if (auto* b = find<QzUiButton>(id, counts)) b->setVal(on ? 1 : 0);
    }
    bool checked(unsigned id, bool fallback, bool counts = true) {
        auto* b = find<QzUiButton>(id, counts);
        return b != nullptr ? b->getVal() == 1 : fallback;
    }
    void setInt(unsigned id, double value) {
        if (auto* e = find<QzUiIntEdit>(id)) e->setVal(static_cast<int>(value));
    }
    void setDouble(unsigned id, double value) {
        if (auto* e = find<QzUiDistPreciseEdit>(id)) e->setVal(value);
    }
    bool getDouble(unsigned id, double& value) {
        auto* e = find<QzUiDistPreciseEdit>(id);
        if (e != nullptr) value = e->getVal();
        return e != nullptr;
    }
    bool complete() const { return mComplete; }

private:
    QzUiCompositeProperty& mSheet;
    bool mComplete = true;
};

} // namespace

JnUiCalcOptPropSheet::JnUiCalcOptPropSheet(CWnd* parent, const wchar_t* moduleName, UINT selectPage, UINT bindingId)
    : QzUiPropertySheet(parent, selectPage, bindingId, 2, CString(), 12051) {
    if (moduleName != nullptr) mModuleName = moduleName;
    mConfirmed = 0;
    const CString module(mModuleName.GetString());
    QzUiPropertyPage* pages[] = {
        new JnUiCalcOptMainPage(module, 11067, 0, 103),
        new JnUiCalcOptAreasPage(module, 11044, 0, 104),
        new JnUiCalcOptQuantitiesPage(module, 11059, 0, 105),
        new JnUiCalcOptRenovationPage(module, 11060, 0, 106),
    };
    for (QzUiPropertyPage* page : pages)
        if (addProperty(page)) AddPage(page);
}

JnUiCalcOptPropSheet::~JnUiCalcOptPropSheet() = default;

bool JnUiCalcOptPropSheet::readOptions() {
    Vars* vars = Vars::get(KvDb::kForRead);
    if (vars == nullptr) return false;
    const double f = unitFactor(1);
    Controls c(*this);
    c.setInt(kLengthPrecision, std::trunc(vars->lengthPrecision()));
    c.setInt(kAreaPrecision, std::trunc(vars->areaPrecision()));
    c.setInt(kVolumePrecision, std::trunc(vars->volumePrecision()));
    if (auto* combo = c.find<CollectionCombo>(kCollectionType)) combo->setVal(vars->collectionType());
    {
        QzRegistry_ reg(CString(L"General"), KvDb::kForRead, CString(), false);
        bool warn = true;
        if (!reg.getBool(kConflictValue, warn, CString(L"1"))) warn = true;
        c.setCheck(kConflictWarning, warn);
    }
    c.setCheck(11046, vars->calculationType() == 0);
    c.setCheck(11049, vars->calculationType() == 1);
    c.setCheck(11339, vars->includeSketch());
    c.setCheck(11051, vars->neglectBelowFlag());
    c.setDouble(11053, vars->negligibleArea() * f * f);
    bool on = false;
    if (JnDbAreaRoomManager::instance().getRoomAutoUpdate(on) == Korv::eOk) c.setCheck(11314, on, false);
    if (JnDbAreaRoomGroupManager::instance().getGroupAutoUpdate(on) == Korv::eOk) c.setCheck(11077, on, false);
    if (JnDbAreaFloorManager::instance().getFloorAutoUpdate(on) == Korv::eOk) c.setCheck(11316, on, false);
    if (JnDbAreaRoomManager::instance().getAutomaticStamp(on) == Korv::eOk) c.setCheck(11079, on, false);
    c.setCheck(11315, vars->useVmrStory());
    c.setCheck(11317, vars->useAreaRounding(), false);
    if (auto* combo = c.find<RoundingCombo>(1000, false)) combo->setVal(vars->areaRoundingType());
    if (auto* combo = c.find<QzUiStringComboBoxValidate>(1001, false))
        combo->setVal(roundingText(vars->areaRoundingValue()));
    c.setCheck(11055, vars->wallArea());
    c.setDouble(11089, vars->minWallArea() * f * f);
    c.setCheck(11057, vars->wallVolume());
    c.setDouble(11091, vars->minWallVolume() * f * f * f);
    c.setCheck(11081, vars->floorSlabArea());
    c.setDouble(11098, vars->minFloorSlabArea() * f * f);
    c.setCheck(11084, vars->floorSlabVolume());
    c.setDouble(11101, vars->minFloorSlabVolume() * f * f * f);
    c.setCheck(11395, vars->getVOB2006());
    c.setDouble(11095, vars->minWallWidth() * f);
    bool renovation = true;
    for (unsigned id = 1123; id <= 1128; ++id) renovation = renovation && c.find<QzUiButton>(id, false) != nullptr;
    if (renovation) {
        c.setCheck(1123, vars->considerRFBToContour(), false);
        c.setCheck(1124, vars->ignoreDemolishedToContour(), false);
        c.setCheck(1125, !vars->ignoreDemolishedToContour(), false);
        c.setCheck(1126, vars->considerRFBToRMM(), false);
        c.setCheck(1127, vars->ignoreDemolishedToRMM(), false);
        c.setCheck(1128, !vars->ignoreDemolishedToRMM(), false);
    }
    vars->close();
    return c.complete();
}

bool JnUiCalcOptPropSheet::writeOptions() {
    Vars* vars = Vars::get(KvDb::kForWrite);
    if (vars == nullptr) {
        // Nothing the user set is stored: said, and the command counts as refused.
        kv::reportCommandRefused(zeva::areas::text(4062).GetString());
        return false;
    }
    const double f = unitFactor(0);
    Controls c(*this);
    if (auto* e = c.find<QzUiIntEdit>(kLengthPrecision)) vars->setLengthPrecision(e->getVal());
    if (auto* e = c.find<QzUiIntEdit>(kAreaPrecision)) vars->setAreaPrecision(e->getVal());
    if (auto* e = c.find<QzUiIntEdit>(kVolumePrecision)) vars->setVolumePrecision(e->getVal());
    bool confirmed = true;
    if (auto* combo = c.find<CollectionCombo>(kCollectionType)) {
        if (mConfirmed == 1) vars->setCollectionType(combo->getVal());
        else confirmed = combo->getVal() == vars->collectionType();
    }
    if (auto* b = c.find<QzUiButton>(kConflictWarning)) {
        QzRegistry_ reg(CString(L"General"), KvDb::kForWrite, CString(), false);
        zeva::remembered(reg.setBool(kConflictValue, b->getVal() == 1));
    }
    // The second radio decides the calculation type.
    if (auto* b = c.find<QzUiButton>(11046))
        vars->setCalculationType(static_cast<Vars::CalculationType>(b->getVal() == 1 ? 0 : 1));
    if (auto* b = c.find<QzUiButton>(11049))
        vars->setCalculationType(static_cast<Vars::CalculationType>(b->getVal() == 1 ? 1 : 0));
    if (auto* b = c.find<QzUiButton>(11339)) vars->setIncludeSketch(b->getVal() == 1);
    if (auto* b = c.find<QzUiButton>(11051)) vars->setNeglectBelowFlag(b->getVal() == 1);
    double value = 0;
    if (c.getDouble(11053, value)) vars->setNegligibleArea(value * f * f);
    if (auto* b = c.find<QzUiButton>(11315)) vars->setUseVmrStory(b->getVal() == 1);
    if (auto* b = c.find<QzUiButton>(11317, false)) vars->setUseAreaRounding(b->getVal() == 1);
    if (auto* combo = c.find<RoundingCombo>(1000, false)) vars->setAreaRoundingType(combo->getVal());
    if (auto* combo = c.find<QzUiStringComboBoxValidate>(1001, false)) {
        vars->setAreaRoundingValue(roundingValue(combo->getVal()));
    }
    if (auto* b = c.find<QzUiButton>(11055)) {
        if ((b->getVal() == 1) != vars->wallArea()) {
            vars->setWallArea(b->getVal() == 1);
            vars->setWallAreaChanged(true);
        }
    }
    if (c.getDouble(11089, value) && std::fabs(value * f * f - vars->minWallArea()) > 1e-5) {
        vars->setMinWallArea(value * f * f);
        vars->setWallAreaChanged(true);
    }
    if (auto* b = c.find<QzUiButton>(11057)) vars->setWallVolume(b->getVal() == 1);
    if (c.getDouble(11091, value)) vars->setMinWallVolume(value * f * f * f);
    if (auto* b = c.find<QzUiButton>(11081)) {
        if ((b->getVal() == 1) != vars->floorSlabArea()) {
            vars->setFloorSlabArea(b->getVal() == 1);
            vars->setSlabAreaChanged(true);
        }
    }
    if (c.getDouble(11098, value) && std::fabs(value * f * f - vars->minFloorSlabArea()) > 1e-5) {
        vars->setMinFloorSlabArea(value * f * f);
        vars->setSlabAreaChanged(true);
    }
    if (auto* b = c.find<QzUiButton>(11084)) vars->setFloorSlabVolume(b->getVal() == 1);
    if (c.getDouble(11101, value)) vars->setMinFloorSlabVolume(value * f * f * f);
    if (auto* b = c.find<QzUiButton>(11395)) vars->setVOB2006(b->getVal() == 1);
    if (c.getDouble(11095, value)) vars->setMinWallWidth(value * f);
    auto* b1123 = c.find<QzUiButton>(1123, false);
    auto* b1124 = c.find<QzUiButton>(1124, false);
    auto* b1126 = c.find<QzUiButton>(1126, false);
    auto* b1127 = c.find<QzUiButton>(1127, false);
    if (b1123 != nullptr && b1124 != nullptr && b1126 != nullptr && b1127 != nullptr) {
        vars->setConsiderRFBToContour(b1123->getVal() == 1);
        vars->setIgnoreDemolishedToContour(b1124->getVal() == 1);
        vars->setConsiderRFBToRMM(b1126->getVal() == 1);
        vars->setIgnoreDemolishedToRMM(b1127->getVal() == 1);
    }
    vars->close();
    Vars::migrateToOldVars(kvdbHostApplicationServices()->workingDatabase());
    // The managers' switches last: the room switch brings rooms up to date at once. A switch
    // the drawing does not take (its record held elsewhere) is said with the first status.
    Korv::ErrorStatus switches = Korv::eOk;
    if (auto* b = c.find<QzUiButton>(11314, false))
        zeva::keepFirstFailure(switches, JnDbAreaRoomManager::instance().setRoomAutoUpdate(b->getVal() == 1));
    if (auto* b = c.find<QzUiButton>(11077, false))
        zeva::keepFirstFailure(switches, JnDbAreaRoomGroupManager::instance().setGroupAutoUpdate(b->getVal() == 1));
    if (auto* b = c.find<QzUiButton>(11316, false))
        zeva::keepFirstFailure(switches, JnDbAreaFloorManager::instance().setFloorAutoUpdate(b->getVal() == 1));
    if (auto* b = c.find<QzUiButton>(11079, false))
        zeva::keepFirstFailure(switches, JnDbAreaRoomManager::instance().setAutomaticStamp(b->getVal() == 1));
    if (switches != Korv::eOk) zeva::areas::reportUnsaved(4063, switches);
    return c.complete() && confirmed && switches == Korv::eOk;
}

void JnUiCalcOptPropSheet::updatePrecisions() {
    Controls c(*this);
    if (auto* e = c.find<QzUiIntEdit>(kLengthPrecision)) mLengthPrecision = e->getVal();
    if (auto* e = c.find<QzUiIntEdit>(kAreaPrecision)) mAreaPrecision = e->getVal();
    if (auto* e = c.find<QzUiIntEdit>(kVolumePrecision)) mVolumePrecision = e->getVal();
    const struct {
        unsigned id;
        double precision;
    } edits[] = {{11089, mAreaPrecision},   {11053, mAreaPrecision},   {11098, mAreaPrecision},
                 {11091, mVolumePrecision}, {11101, mVolumePrecision}, {11095, 3}};
    for (const auto& e : edits)
        if (auto* edit = c.find<QzUiDistPreciseEdit>(e.id))
            edit->setPrecision(static_cast<int>(std::trunc(e.precision)));
}

BOOL JnUiCalcOptPropSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDOK) {
        if (auto* combo = dynamic_cast<CollectionCombo*>(getProperty(kCollectionType))) {
            Vars::CollectionType chosen = combo->getVal();
            // The list shows the choice before the combo's value hears of it.
            if (combo->GetSafeHwnd() != nullptr && combo->GetCurSel() >= 0) {
                CString shown;
                combo->GetLBText(combo->GetCurSel(), shown);
                const Vars::CollectionType listed = combo->getValueByString(shown);
                if (static_cast<int>(listed) >= 0) chosen = listed;
            }
            if (chosen != Vars::getCurrentDwgCollectionType()) {
                JnUiDIN277AlertDlg alert(nullptr);
                if (alert.DoModal() != IDOK) return TRUE;
                mConfirmed = alert.answer();
            }
        }
    }
    return QzUiPropertySheet::OnCommand(wParam, lParam);
}

BOOL JnUiCalcOptPropSheet::OnInitDialog() {
    QzUiPropertySheet::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog", L"CalcOptPropSheet Position", 0);
    return TRUE;
}

QelRmCString JnUiCalcOptPropSheet::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

bool JnUiCalcOptPropSheet::initialize() {
    QelRmCString caption;
    if (!mModuleName.IsEmpty()) (void)caption.loadString(mModuleName.GetString(), 15004);
    if (GetSafeHwnd() != nullptr) SetWindowText(caption);
    updatePrecisions();
    return true;
}

void JnUiCalcOptPropSheet::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    if (id == kLengthPrecision || id == kAreaPrecision || id == kVolumePrecision) updatePrecisions();
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

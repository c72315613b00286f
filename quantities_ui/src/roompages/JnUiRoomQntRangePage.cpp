/// \file The range page of the room sheet: choosing, editing and saving the
/// room ranges, with the save question before changed switches are lost.
#include "ZevaQuantitiesUi/JnUiRoomQntRangePage.h"

#include "JnUiRoomQntControlIds.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiRoomQntPropSheet.h"
#include "kvbase/transcript.h"

namespace room = zeva::quantities::room;

namespace {
constexpr unsigned kSurfaceSwitches[5] = {1049, 1051, 1053, 1055, 1057};
} // namespace

JnUiRoomQntRangePage::JnUiRoomQntRangePage(const CString& moduleName, UINT templateId, UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId, 1419) {
    setModified(false);
    addProperty(new QzUiCatalogGroup(room::kRangeChooser, room::kRangeCombo, room::kRangeDescription,
                                     room::kRangeSaveAs, room::kRangeDelete, room::kRangeImportExport, 0,
                                     ZevaDictRoomRange::desc(), nullptr, false));
    for (unsigned id : kSwitches) addProperty(new QzUiButton(id, false));
}

JnUiRoomQntRangePage::~JnUiRoomQntRangePage() = default;

bool JnUiRoomQntRangePage::controlsPresent() const {
    auto* chooser = dynamic_cast<QzUiCatalogGroup*>(getProperty(room::kRangeChooser));
    if (chooser == nullptr || chooser->description() == nullptr) return false;
    for (unsigned id : kSwitches)
        if (dynamic_cast<QzUiButton*>(getProperty(id)) == nullptr) return false;
    return true;
}

bool JnUiRoomQntRangePage::initialize() {
    if (auto* combo = dynamic_cast<QzUiStyleCombo*>(getProperty(room::kRangeCombo)))
        if (combo->GetSafeHwnd() && combo->GetCount() > 0) {
            CString first;
            combo->GetLBText(0, first);
            combo->setVal(first);
        }
    if (auto* prices = dynamic_cast<QzUiButton*>(getProperty(room::kPricesSwitch)))
        if (prices->GetSafeHwnd()) prices->ShowWindow(ZevaDbApp::isLoadedGaebExportUi() ? SW_SHOW : SW_HIDE);
    return true;
}

void JnUiRoomQntRangePage::loadRange() {
    if (!controlsPresent()) return;
    auto* chooser = dynamic_cast<QzUiCatalogGroup*>(getProperty(room::kRangeChooser));
    JnDbRangeData range;
    range.setStrRange(QelRmCString(chooser->getSelectedName()));
    if (!JnDbRangeManager::instance().getRoomRangeData(range)) return;
    chooser->description()->setVal(CString(range.description().GetString()));
    const QzArray<bool>& flags = range.roomRange();
    for (int i = 0; i < 6; ++i)
        dynamic_cast<QzUiButton*>(getProperty(kSwitches[i]))->setVal(i < flags.GetSize() && flags[i] ? 1 : 0);
}

CString JnUiRoomQntRangePage::saveRange() {
    if (!controlsPresent()) return CString();
    auto* chooser = dynamic_cast<QzUiCatalogGroup*>(getProperty(room::kRangeChooser));
    JnDbRangeData range;
    if (mSwitchingRange) {
        range.setStrRange(QelRmCString(chooser->getOldName()));
        range.setDescription(QelRmCString(chooser->description()->getOldVal()));
    } else {
        range.setStrRange(QelRmCString(chooser->getSelectedName()));
        range.setDescription(QelRmCString(chooser->description()->getVal()));
    }
    QzArray<bool> flags;
    for (unsigned id : kSwitches) flags.Add(dynamic_cast<QzUiButton*>(getProperty(id))->getVal() == 1);
    range.setRoomRange(flags);
    const CString name(range.strRange().GetString());
    // A range that is not written keeps the user's switches on the page.
    if (!JnDbRangeManager::instance().saveRoomRange(range)) {
        const CString message = zeva::quantities::text(4040);
        kvutPrintf(L"\n%s", message.GetString());
        (void)::MessageBoxW(GetSafeHwnd(), message.GetString(), zeva::quantities::text(5001).GetString(),
                            MB_OK | MB_ICONWARNING);
        setModified(true);
        return CString();
    }
    return name;
}

bool JnUiRoomQntRangePage::askSaveChanges() {
    if (!isModified()) {
        loadRange();
        return true;
    }
    setModified(false);
    auto* sheet = dynamic_cast<JnUiRoomQntPropSheet*>(getContainer());
    const int answer = ::MessageBoxW(sheet != nullptr ? sheet->GetSafeHwnd() : nullptr,
                                     zeva::quantities::baseUiText(10429).GetString(),
                                     zeva::quantities::text(5001).GetString(), MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL) {
        setModified(true);
        return false;
    }
    if (answer == IDYES) {
        if (saveRange().IsEmpty()) return false;
        if (sheet != nullptr) sheet->clearResults();
    }
    loadRange();
    if (GetSafeHwnd()) UpdateData(FALSE);
    return true;
}

bool JnUiRoomQntRangePage::ensureOneSurfaceSwitch(unsigned switchId) {
    auto* clicked = dynamic_cast<QzUiButton*>(getProperty(switchId));
    if (clicked == nullptr || clicked->getVal() == 1) return false;
    for (unsigned id : kSurfaceSwitches)
        if (auto* other = dynamic_cast<QzUiButton*>(getProperty(id)))
            if (other->getVal() == 1) return false;
    (void)::MessageBoxW(GetSafeHwnd(), zeva::quantities::text(4006).GetString(),
                        zeva::quantities::baseUiText(10901).GetString(), MB_OK);
    clicked->setVal(1);
    return true;
}

void JnUiRoomQntRangePage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const unsigned id = child != nullptr ? child->getId() : 0u;
    switch (id) {
    case room::kWallsSwitch:
    case room::kFloorsSwitch:
    case room::kSlabsSwitch:
    case room::kCircumferenceSwitch:
    case room::kFurnishingSwitch:
        if (!ensureOneSurfaceSwitch(id)) setModified(true);
        break;
    case room::kPricesSwitch: setModified(true); break;
    case room::kRangeChooser:
        if (code == 1) {
            mSwitchingRange = true;
            (void)askSaveChanges();
        } else if (code == 2) {
            if (!saveRange().IsEmpty()) {
                setModified(false);
                if (auto* sheet = dynamic_cast<JnUiRoomQntPropSheet*>(getContainer())) sheet->clearResults();
            }
        } else if (code == 4) {
            loadRange();
        }
        break;
    default: break;
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
    mSwitchingRange = false;
}

BOOL JnUiRoomQntRangePage::OnKillActive() {
    if (isModified() && !askSaveChanges()) return 0;
    return QzUiPropertyPage::OnKillActive();
}

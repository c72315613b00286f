/// \file "ZEVA_AREA_REX" (the room export dialog) and "ZEVA_AREA_RSW" (switch between
/// showing the area objects and showing the spaces), and the visibility update of both.
#include <cstdint>
#include <initializer_list>

#include "../core/JnUiAreasCommands.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/QzUiRoomExportDlg.h"
#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaQuantitiesDb/JnDbExportManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbSpace.h"
#include "qelarch/QelDbZone.h"

namespace {

// Command echo off for the host commands sent while it lives; the old value comes back.
class QuietCommands {
public:
    QuietCommands() {
        resbuf value{};
        mSaved = kvedGetVar(L"CMDECHO", &value) == RTNORM && value.restype == RTSHORT;
        if (mSaved) mEcho = value.resval.rint;
        resbuf off{};
        off.restype = RTSHORT;
        off.resval.rint = 0;
        (void)kvedSetVar(L"CMDECHO", &off);
    }
    ~QuietCommands() {
        if (!mSaved) return;
        resbuf value{};
        value.restype = RTSHORT;
        value.resval.rint = mEcho;
        (void)kvedSetVar(L"CMDECHO", &value);
    }
    QuietCommands(const QuietCommands&) = delete;
    QuietCommands& operator=(const QuietCommands&) = delete;

private:
    bool mSaved = false;
    short mEcho = 0;
};

// A host command with its answers, all texts.
void hostCommand(std::initializer_list<const wchar_t*> tokens) {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (const wchar_t* token : tokens) {
        resbuf* item = kvutBuildList(RTSTR, token, 0);
        if (item == nullptr) continue;
        (tail ? tail->rbnext : head) = item;
        tail = item;
    }
    if (head != nullptr) (void)kvedCommandS(head);
    kvutRelRb(head);
}

void setUnlocked(bool unlock) {
    const uint8_t flag = unlock ? 1 : 0;
    JnDbExportManager::instance()->unlockLayers(&flag);
}

// 0 hides the area objects, 1 the spaces and zones, 2 shows both.
void updateVisibility(int32_t mode) {
    const bool hideAreas = mode == 0;
    const bool hideSpaces = mode == 1;
    JnDbExportManager::instance()->setSourceObjectsVisibility(&mode);
    // The planes module keeps its own class visibility; it must agree with the switch.
    if (ZevaIfPlanes* planes = zevaQueryService<ZevaIfPlanes>(L"ZevaDbVarsPlanes")) {
        for (KvRxClass* cls : {ZevaDbAreaRoom::desc(), ZevaDbRoomGroup::desc(), ZevaDbVB::desc()})
            planes->setClassVisible(cls, !hideAreas);
        for (KvRxClass* cls : {QelDbSpace::desc(), QelDbZone::desc()}) planes->setClassVisible(cls, !hideSpaces);
    }
    QuietCommands quiet;
    bool toggleQuantityIds = false;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        toggleQuantityIds = !vars->getQIDLayersStatus() != hideAreas;
        vars->close();
    }
    // The quantity identifiers belong to the quantities plug-in; without it there is nothing to switch.
    if (toggleQuantityIds && KvEdCommandStack::instance().lookupGlobalCmd(L"ZEVA_QUANTITYID"))
        hostCommand({L"ZEVA_QUANTITYID"});
}

} // namespace

namespace zeva::areas::cmd {

void areaRex() {
    if (!JnUiCmdAreas::editGuard()) return;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbTransactionManager* transactions = db != nullptr ? db->transactionManager() : nullptr;
    if (transactions != nullptr) (void)transactions->startTransaction();
    setUnlocked(true);
    bool exported = false;
    int visibility = 2;
    bool updateAssociative = false;
    {
        QzUiRoomExportDlg dialog;
        (void)dialog.DoModal();
        exported = dialog.exported();
        visibility = dialog.exportVisibility();
        updateAssociative = dialog.options().updateAssociative != 0;
    }
    if (transactions != nullptr) (void)transactions->endTransaction();
    if (exported) updateVisibility(visibility);
    setUnlocked(false);
    if (updateAssociative) {
        QuietCommands quiet;
        hostCommand({L"_ZOOM", L"_A"});
        hostCommand({L"_QELSPACEUPDATEALLASSOCIATIVE"});
        hostCommand({L"_ZOOM", L"_P"});
    }
}

// Without the guard: it runs while a reference is edited in place.
void areaRsw() {
    int32_t mode = 2;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite)) {
        const unsigned short next = vars->getRoomsSpacesVisiblityToggle() != 0 ? 0 : 1;
        vars->setRoomsSpacesVisiblityToggle(next);
        mode = next != 0 ? 1 : 0;
        vars->close();
    }
    setUnlocked(true);
    updateVisibility(mode);
    setUnlocked(false);
    zeva::areas::printMessage(mode == 0 ? 5098 : mode == 1 ? 5097 : 5096);
}

} // namespace zeva::areas::cmd

/// \file The areas command group: the command table, the registration, the edit
/// guard and the exception report of the handlers.
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaBaseUi/ZevaUiCommandTable.h"

#include "JnUiAreasCommands.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvwin/user.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelRmCString.h"
#include "volumod/Body.h"

namespace {

using namespace zeva::areas::cmd;

// Flags 2: the command may take the objects selected before it started.
const JnUiCmdAreas::Command kAreaCommands[] = {
    {L"ZEVA_AREA_GROUP", 7001, 0, &areaGroup},
    {L"ZEVA_AREA_NETGROSS", 7002, 0, &areaNetGross},
    {L"ZEVA_AREA_ROOM", 7003, 0, &areaRoom},
    {L"ZEVA_AREA_EVAL", 7004, 0, &areaEval},
    {L"ZEVA_AREA_OPTIONS", 17005, 0, &areaOptions},
    {L"ZEVA_AREA_ROOM_HATCH", 7006, 0, &areaRoomHatch},
    {L"ZEVA_AREA_FLOOR_HATCH", 7007, 0, &areaFloorHatch},
    {L"ZEVA_AREA_ROOM_GROUP_INFO", 7008, 0, &areaRoomGroupInfo},
    {L"ZEVA_AREA_DISECTION", 7009, 0, &areaDissection},
    {L"ZEVA_AREA_MANUAL_UPDATE", 7010, 2, &areaManualUpdate},
    {L"ZEVA_AREA_ROOM_ASSOCIATIVITY", 7021, 2, &areaRoomAssociativity},
    {L"ZEVA_AREA_VIRTUAL_BOUNDARY", 7011, 0, &areaVirtualBoundary},
    {L"ZEVA_AREA_STORY_ROOM", 7012, 2, &areaStoryRoom},
    {L"ZEVA_AREA_ROOM_ADD_VERTEX", 7013, 2, &areaRoomAddVertex},
    {L"ZEVA_AREA_GRV", 7014, 0, &areaGrv},
    {L"ZEVA_AREA_GRV_MOVE", 7015, 2, &areaGrvMove},
    {L"ZEVA_AREA_RESET_LABELGRIPS", 7019, 2, &areaResetLabelGrips},
    {L"ZEVA_AREA_ROOM_RENUMBER", 7022, 0, &areaRoomRenumber},
    {L"ZEVA_AREA_EVAL_XML", 7016, 0, &areaEvalXml},
    {L"ZEVA_XML_OUTPUT", 7017, 0, &xmlOutput},
    {L"ZEVA_ROOM_GROUP_HATCH", 1000, 2, &roomGroupHatch},
    {L"ZEVA_AREA_HBO", 7023, 0, &areaHbo},
    {L"ZEVA_AREA_REX", 7024, 0, &areaRex},
    {L"ZEVA_AREA_RSW", 7025, 0, &areaRsw},
};

} // namespace

const JnUiCmdAreas::Command* JnUiCmdAreas::commands(int& count) {
    count = static_cast<int>(sizeof(kAreaCommands) / sizeof(kAreaCommands[0]));
    return kAreaCommands;
}

JnUiCmdAreas::~JnUiCmdAreas() = default;

void JnUiCmdAreas::registerCommands() {
    // The host gives registerCommands no status to return: the first refused row stays with the
    // table (zeva::ui::registeredCommandTables), where the plug-in's tests look for it.
    (void)zeva::ui::registerCommandRows(*this, L"ZevaAreasUi", kAreaCommands, &zeva::areas::text);
}

void JnUiCmdAreas::unRegisterCommands() {
    removeCommands();
    zeva::ui::forgetCommandRows(L"ZevaAreasUi");
}

void JnUiCmdAreas::getContexts(CStringArray& contexts) { contexts.Add(objectContextKey()); }

HMENU JnUiCmdAreas::getContextMenu(const CString& context, const KvDbObjectIdArray& selection) {
    if (context != objectContextKey() || selection.isEmpty()) return nullptr;
    if (QzUiUtils::isRefeditActivated() || QzUiUtils::isDwgCompareActivated()) return nullptr;
    for (int i = 0; i < selection.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, selection[i], KvDb::kForRead) != Korv::eOk) return nullptr;
        room->close();
    }
    HMENU bar = LoadMenuW(zevaAreasUiInstance(), MAKEINTRESOURCEW(1549));
    if (bar == nullptr) return nullptr;
    // The host owns what it gets: a popup of its own with the items of the menu's first popup.
    HMENU source = GetSubMenu(bar, 0);
    HMENU menu = source != nullptr ? CreatePopupMenu() : nullptr;
    for (int pos = 0; menu != nullptr && pos < GetMenuItemCount(source); ++pos) {
        wchar_t text[256] = {0};
        GetMenuStringW(source, static_cast<UINT>(pos), text, 256, MF_BYPOSITION);
        AppendMenuW(menu, MF_STRING, GetMenuItemID(source, pos), text);
    }
    DestroyMenu(bar);
    return menu;
}

bool JnUiCmdAreas::onMenuCommand(UINT menuItem) {
    ZevaDbAppQuantities::readPrefixFromReg();
    if (menuItem != 32771 && menuItem != 32772) return false;
    const CString text = zeva::areas::text(7021) + L"\n" + zeva::areas::text(menuItem == 32771 ? 1052 : 1053) + L"\n";
    KvApDocManager* docs = kvDocManagerPtr();
    if (docs == nullptr) return false;
    return docs->sendStringToExecute(docs->curDocument(), text.GetString(), true, false, true) == Korv::eOk;
}

int JnUiCmdAreas::getHandledClasses(std::vector<KvRxClass*>& classes) {
    classes.push_back(ZevaDbAreaRoom::desc());
    return static_cast<int>(classes.size()) - 1;
}

bool JnUiCmdAreas::editGuard() {
    if (QzUiUtils::isRefeditActivated()) {
        QzUiUtils::printFailure(L"\n" + zeva::areas::baseUiText(10620));
        return false;
    }
    if (QzUiUtils::isDwgCompareActivated()) {
        QzUiUtils::printFailure(L"\n" + zeva::areas::baseUiText(10665));
        return false;
    }
    return true;
}

bool JnUiCmdAreas::runCaught(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const Volumod::ErrorCode& code) {
        CString message;
        message.Format(zeva::areas::text(10417).GetString(), Volumod::errorCodeText(code, QelResMgr::germanTexts()));
        kvutPrintf(L"\n%s", message.GetString());
    } catch (const Korv::ErrorStatus& es) {
        CString message;
        message.Format(zeva::areas::text(10418).GetString(), QelResMgr::statusText(es));
        kvutPrintf(L"\n%s", message.GetString());
    } catch (...) {
        kvutPrintf(L"\n%s", zeva::areas::text(10419).GetString());
    }
    return false;
}

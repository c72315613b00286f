/// \file "ZEVA_AREA_ROOM_ASSOCIATIVITY": area rooms made manual (their contour
/// kept) or automatic (their contour searched from the bounding objects again),
/// with the switch that tells the search whether bounding spaces count.
#include "../core/JnUiAreasCommands.h"
#include "../core/JnUiAreasInput.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"

namespace {

using zeva::areas::PromptKeyword;
using zeva::areas::text;

enum class Flow { kAgain, kFinish };

const wchar_t* const kYes = L"ZEVA_RAS_YES_KW";

std::vector<PromptKeyword> yesNo() {
    return {{kYes, zeva::areas::baseUiText(10614)}, {L"ZEVA_RAS_NO_KW", zeva::areas::baseUiText(10613)}};
}

// The selection of rooms; `keyword` gets a keyword answer. False when cancelled.
bool selectRooms(unsigned promptId, const CString& keywords, KvArray<KvDbObjectId>& rooms, CString& keyword) {
    bool cancelled = false;
    rooms = zeva::areas::selectObjects(promptId, L"ZevaDbAreaRoom", &cancelled,
                                       keywords.IsEmpty() ? nullptr : keywords.GetString(), &keyword);
    return !cancelled;
}

void manualMode() {
    for (;;) {
        KvArray<KvDbObjectId> rooms;
        CString keyword;
        if (!selectRooms(1056, CString(), rooms, keyword) || rooms.isEmpty()) return;
        bool changed = false;
        for (int i = 0; i < rooms.length(); ++i) {
            ZevaDbAreaRoom* room = nullptr;
            if (ZevaDbAreaRoom::open(room, rooms[i], KvDb::kForRead) != Korv::eOk) continue;
            if (room->getIsAutomatic() && room->upgradeOpen() == Korv::eOk) {
                room->setIsAutomatic(false);
                room->resetContourObjects();
                room->recordGraphicsModified(true);
                changed = true;
            }
            room->close();
        }
        if (changed) {
            zeva::areas::printMessage(1047);
            return;
        }
        zeva::areas::printMessage(4040);
    }
}

class AutomaticMode {
public:
    void run() {
        QzGeContourEng::setDirty(true);
        QzDbCacheManager::instance().setActive(true, true);
        // The conversion at a picked interior point is not offered yet.
        const CString keywords =
            QzUiUtils::formatStr4QelUiPr(text(1060)) + L" _ ZEVA_AREAS_CONSIDER_BOUNDSPACES_FLAG_KW";
        while (pass(keywords) == Flow::kAgain) {}
        // Every way out switches the cache off again.
        QzGeContourEng::setDirty(true);
        QzDbCacheManager::instance().setActive(false, true);
    }

private:
    Flow pass(const CString& keywords) {
        KvArray<KvDbObjectId> rooms;
        CString keyword;
        if (!selectRooms(1054, keywords, rooms, keyword)) return Flow::kFinish;
        if (keyword == L"ZEVA_AREAS_CONSIDER_BOUNDSPACES_FLAG_KW")
            return askConsider() ? Flow::kAgain : Flow::kFinish;
        if (!keyword.IsEmpty()) return Flow::kAgain;
        if (rooms.isEmpty()) return Flow::kFinish;
        bool converted = false, failed = false;
        for (int i = 0; i < rooms.length(); ++i) {
            ZevaDbAreaRoom* room = nullptr;
            if (ZevaDbAreaRoom::open(room, rooms[i], KvDb::kForRead) != Korv::eOk) continue;
            if (room->getIsAutomatic() || room->upgradeOpen() != Korv::eOk) {
                room->close();
                continue;
            }
            const bool before = room->considerBoundSpaces();
            if (mChosen) room->setConsiderBoundSpaces(mConsider);
            room->setIsAutomatic(true);
            room->recordGraphicsModified(true);
            if (room->updateDirtyAreaRoom(false, false, false) == Korv::eOk) {
                converted = true;
            } else {
                failed = true;
                if (mChosen) room->setConsiderBoundSpaces(before);
            }
            room->close();
        }
        if (converted && !failed) {
            zeva::areas::printMessage(1048);
            return Flow::kFinish;
        }
        zeva::areas::printMessage(failed && !converted ? 1050 : (failed ? 1049 : 4048));
        return Flow::kAgain;
    }

    // The switch for the rooms converted after it; false when the prompt was cancelled.
    bool askConsider() {
        QzRegistry_ reg(CString(L"Areas_Room"), KvDb::kForWrite, CString(L"AREAS_ROOM"), false);
        bool value = true;
        reg.getBool(L"ConsiderBoundSpacesFlag", value, CString(L"TRUE"));
        reg.getBool(L"ConsiderBoundSpacesFlag4RAS", value, CString(value ? L"TRUE" : L"FALSE"));
        const CString answer = zeva::areas::askKeyword(text(1060), yesNo(), value ? 0 : 1);
        if (answer.IsEmpty()) return false;
        mConsider = answer == kYes;
        mChosen = true;
        reg.setBool(L"ConsiderBoundSpacesFlag4RAS", mConsider);
        return true;
    }

    bool mConsider = true;
    bool mChosen = false;
};

} // namespace

namespace zeva::areas::cmd {

void areaRoomAssociativity() {
    if (!JnUiCmdAreas::editGuard()) return;
    const CString mode = askKeyword(
        text(1051), {{L"ZEVA_AREAS_MANUAL_KW", text(1052)}, {L"ZEVA_AREAS_AUTOMATIC_KW", text(1053)}}, 0);
    if (mode.IsEmpty()) return;
    ZevaDbApp::updateXRefsData();
    if (mode == L"ZEVA_AREAS_AUTOMATIC_KW")
        AutomaticMode().run();
    else
        manualMode();
}

} // namespace zeva::areas::cmd

/// \file "ZEVA_AREA_ROOM_ASSOCIATIVITY": area rooms made manual (their contour
/// kept) or automatic (their contour searched from the bounding objects again,
/// from their insert point or from a picked interior point), with the switch
/// that tells the search whether bounding spaces count.
#include "../core/JnUiAreasCommands.h"
#include "../core/JnUiAreasInput.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "qelbase/QelUiSelection.h"

namespace {

using zeva::areas::PromptKeyword;
using zeva::areas::text;

enum class Flow { kAgain, kFinish };

const wchar_t* const kYes = L"ZEVA_RAS_YES_KW";

std::vector<PromptKeyword> yesNo() {
    return {{kYes, zeva::areas::baseUiText(10614)}, {L"ZEVA_RAS_NO_KW", zeva::areas::baseUiText(10613)}};
}

void manualMode() {
    for (;;) {
        bool cancelled = false;
        const KvArray<KvDbObjectId> rooms = zeva::areas::selectObjects(1056, L"ZevaDbAreaRoom", &cancelled);
        if (cancelled || rooms.isEmpty()) return;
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
        // Nothing to make manual: the selection is asked for again, and a script's ends the run.
        zeva::areas::printMessage(4040);
        kvedAnswerRefused(text(4040).GetString());
    }
}

const wchar_t* const kPickInterior = L"ZEVA_AREAS_PICK_INTERIOR_KW";
const wchar_t* const kConsider = L"ZEVA_AREAS_CONSIDER_BOUNDSPACES_FLAG_KW";

// A keyword prompt's texts: " [A/B]" for the message and the kvedInitGet list.
struct Keywords {
    CString display, initGet;
    explicit Keywords(const std::vector<PromptKeyword>& words) {
        CString locals, globals, shown;
        for (size_t i = 0; i < words.size(); ++i) {
            const CString typed = QzUiUtils::formatStr4QelUiPr(words[i].local);
            locals += (i ? L" " : L"") + typed;
            globals += L" " + words[i].global;
            shown += (i ? L"/" : L"") + typed;
        }
        display = L" [" + shown + L"]";
        initGet = locals + L" _" + globals;
    }
};

class AutomaticMode {
public:
    void run() {
        QzGeContourEng::setDirty(true);
        QzDbCacheManager::instance().setActive(true, true);
        while (pass() == Flow::kAgain) {}
        // Every way out switches the cache off again.
        QzGeContourEng::setDirty(true);
        QzDbCacheManager::instance().setActive(false, true);
    }

private:
    Flow pass() {
        const Keywords keywords({{kPickInterior, text(1057)}, {kConsider, text(1060)}});
        KvArray<KvDbObjectId> rooms;
        CString keyword;
        bool cancelled = false;
        rooms = zeva::areas::selectObjects(text(1054) + keywords.display, L"ZevaDbAreaRoom", &cancelled,
                                           keywords.initGet.GetString(), &keyword);
        if (cancelled) return Flow::kFinish;
        if (keyword == kPickInterior) {
            convertAtInteriorPoints();
            return Flow::kFinish;
        }
        if (keyword == kConsider) return askConsider() ? Flow::kAgain : Flow::kFinish;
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
        // No manual room among them, or rooms that could not be recalculated: the selection is
        // asked for again, and a script's ends the run.
        const unsigned said = failed && !converted ? 1050 : (failed ? 1049 : 4048);
        zeva::areas::printMessage(said);
        kvedAnswerRefused(text(said).GetString());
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

    // Manual rooms picked one at a time, each made automatic at an interior
    // point picked for it, until the room prompt is cancelled (or a yes/no
    // prompt, which ends the command).
    void convertAtInteriorPoints() {
        const CString roomPrompt = L"\n" + text(1055) + L": ";
        const Keywords keywords({{kConsider, text(1060)}});
        const CString pointPrompt = L"\n" + text(1061) + keywords.display + L": ";
        for (;;) {
            KvDbObjectId roomId;
            const QzUiSelectionText::InForce selectionTexts;
            if (qel::selectEntity(roomPrompt.GetString(), {ZevaDbAreaRoom::desc()}, roomId) == qel::kSelectCancelled)
                return;
            ZevaDbAreaRoom* room = nullptr;
            if (roomId.isNull() || ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead) != Korv::eOk) continue;
            if (room->getIsAutomatic()) {
                room->close();
                zeva::areas::refuseAnswer(4050); // the room is asked for again
                continue;
            }
            const bool consider = room->considerBoundSpaces();
            KvGePoint3d interior;
            switch (askInteriorPoint(room, pointPrompt, keywords, interior)) {
            case Answer::kEndCommand: room->close(); return;
            case Answer::kNextRoom: continue;
            case Answer::kPoint: break;
            }
            if (room->upgradeOpen() != Korv::eOk) {
                room->close();
                continue;
            }
            convertAt(room, interior, consider);
            room->close();
        }
    }

    enum class Answer { kPoint, kNextRoom, kEndCommand };

    // The interior point in world coordinates; the switch keyword sets the
    // room's consider switch on the way. kNextRoom: the room is closed (a
    // cancelled point prompt puts the switch back first).
    Answer askInteriorPoint(ZevaDbAreaRoom* room, const CString& prompt, const Keywords& keywords,
                            KvGePoint3d& interior) {
        const bool remembered = room->considerBoundSpaces();
        for (;;) {
            kvedInitGet(0, keywords.initGet.GetString());
            ads_point p = {0, 0, 0};
            const int rc = kvedGetPoint(nullptr, prompt.GetString(), p);
            if (rc == RTKWORD) {
                wchar_t word[512] = {0};
                if (kvedGetInput(word, 512) != RTNORM || CString(word) != kConsider) continue;
                const CString answer =
                    zeva::areas::askKeyword(text(1060), yesNo(), room->considerBoundSpaces() ? 0 : 1);
                if (answer.IsEmpty()) return Answer::kEndCommand;
                if (room->upgradeOpen() == Korv::eOk) room->setConsiderBoundSpaces(answer == kYes);
                if (room->downgradeOpen() != Korv::eOk) {
                    room->close();
                    return Answer::kNextRoom;
                }
                continue;
            }
            if (rc == RTCAN) {
                if (room->upgradeOpen() == Korv::eOk) room->setConsiderBoundSpaces(remembered);
                room->close();
                return Answer::kNextRoom;
            }
            if (rc == RTNORM) {
                interior = zeva::areas::userToWorld(KvGePoint3d(p[0], p[1], p[2]));
                return Answer::kPoint;
            }
            // Enter answers the last point given.
            if (rc == RTNONE) {
                interior = zeva::areas::userToWorld(kvcore::lastPoint());
                return Answer::kPoint;
            }
        }
    }

    // The room (open for write) made automatic at the interior point, with a
    // new stamp point where stamps are not placed automatically. When no
    // contour is found there the room keeps its insert point, its switches and
    // its stamp: a room left without a contour would be dropped at its next update.
    // The contour is searched before the stamp point is asked for, so that a point
    // with no boundary around it is refused as the answer it is, not after the next.
    void convertAt(ZevaDbAreaRoom* room, const KvGePoint3d& interior, bool consider) {
        bool automaticStamp = true;
        // Switches that cannot be read keep the default: the stamp is placed at once.
        (void)JnDbAreaRoomManager::instance().getAutomaticStamp(automaticStamp);
        if (room->updateDirtyAreaRoom(false, false, true) != Korv::eOk) {
            zeva::areas::refuseAnswer(4001);
            room->setConsiderBoundSpaces(consider);
            return;
        }
        room->recordGraphicsModified(true);
        const KvGePoint2d oldInsert = room->insertPoint();
        room->setInsertPoint(KvGePoint2d(interior.x, interior.y));
        room->setIsAutomatic(true);
        if (room->updateDirtyAreaRoom(false, false, true) != Korv::eOk) {
            // No boundary around the point: the room stays as it was and the next room is
            // asked for; a script's point ends the run at its line.
            zeva::areas::refuseAnswer(4001);
            room->setInsertPoint(oldInsert);
            room->setIsAutomatic(false);
            room->setConsiderBoundSpaces(consider);
            return;
        }
        if (!automaticStamp) {
            KvGePoint2d stamp(0, 0); // kept where the prompt is cancelled
            (void)askStampPoint(stamp);
            placeStamp(room, stamp);
        }
        zeva::areas::printMessage(1048);
    }

    // The stamp's offset from the room's start point; the origin (a cancelled
    // stamp prompt) puts it back onto the start point.
    static void placeStamp(ZevaDbAreaRoom* room, const KvGePoint2d& stamp) {
        if (stamp.isEqualTo(KvGePoint2d(0, 0))) {
            room->setPositionOffset(KvGeVector2d(0, 0));
        } else {
            const KvGePoint2d reference = room->startPoint();
            room->setPositionOffset(KvGeVector2d(stamp.x - reference.x, stamp.y - reference.y));
        }
    }

    // The stamp point as the prompt gives it; false when it was cancelled.
    static bool askStampPoint(KvGePoint2d& point) {
        const CString prompt = L"\n" + text(1021) + L": ";
        for (;;) {
            kvedInitGet(RSG_NONULL, nullptr);
            ads_point p = {0, 0, 0};
            const int rc = kvedGetPoint(nullptr, prompt.GetString(), p);
            if (rc == RTCAN) return false;
            if (rc == RTNORM) {
                point = KvGePoint2d(p[0], p[1]);
                return true;
            }
        }
    }

    bool mConsider = true;
    bool mChosen = false;
};

} // namespace

namespace zeva::areas::cmd {

void areaRoomAssociativity() {
    if (!JnUiCmdAreas::editGuard()) return;
    const CString mode =
        askKeyword(text(1051), {{L"ZEVA_AREAS_MANUAL_KW", text(1052)}, {L"ZEVA_AREAS_AUTOMATIC_KW", text(1053)}}, 0);
    if (mode.IsEmpty()) return;
    ZevaDbApp::updateXRefsData();
    if (mode == L"ZEVA_AREAS_AUTOMATIC_KW") AutomaticMode().run();
    else manualMode();
}

} // namespace zeva::areas::cmd

// Sample commands of the main job's floor-area step. ROOMREDUCTION sets the
// proportional reduction of every area room of the drawing to the percentage
// typed after the command and brings the floor areas up to date. FLOORTABLE
// draws every floor area of the drawing through its plan representation into
// a stream that keeps what it is given, and prints the table's lines top down
// and the number of hatches per colour.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaFloor.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxApp.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispRepConfig.h"

namespace {
KvArray<KvDbObjectId> objectsOf(KvRxClass* cls) {
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(cls, true, false, false, false, false, ids);
    return ids;
}

// Keeps the texts (with their place) and counts the hatches by colour.
class TableStream : public QelStreamKorv {
public:
    struct Text {
        KvGePoint3d at;
        std::wstring text;
    };
    std::vector<Text> texts;
    std::map<int, int> hatchesByColor;
    void streamWcsText(const KvGePoint3d& at, const wchar_t* text, double, const KvGeVector3d&) override {
        texts.push_back({at, text != nullptr ? text : L""});
    }
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>&, const wchar_t*, double, double) override {
        ++hatchesByColor[currentColor()];
    }
    using QelStreamKorv::streamWcs;
};

void roomReduction() {
    double percent = 0.0;
    if (kvedGetReal(L"\nReduction in percent: ", &percent) != RTNORM) return;
    const KvArray<KvDbObjectId> rooms = objectsOf(ZevaDbAreaRoom::desc());
    for (int i = 0; i < rooms.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, rooms[i], KvDb::kForWrite) != Korv::eOk) continue;
        room->setPropReduction(percent);
        room->close();
    }
    const KvArray<KvDbObjectId> floors = objectsOf(ZevaDbFloorArea::desc());
    for (int i = 0; i < floors.length(); ++i) {
        ZevaDbFloorArea* floor = nullptr;
        if (ZevaDbFloorArea::open(floor, floors[i], KvDb::kForWrite) != Korv::eOk) continue;
        floor->updateData();
        floor->close();
    }
    kvutPrintf(L"ROOMREDUCTION: %d room(s) at %.2f %%, %d floor area(s) updated\n", rooms.length(), percent,
               floors.length());
}

void floorTable() {
    const KvArray<KvDbObjectId> floors = objectsOf(ZevaDbFloorArea::desc());
    if (floors.isEmpty()) kvutPrintf(L"FLOORTABLE: the drawing has no floor area.\n");
    for (int i = 0; i < floors.length(); ++i) {
        KvDbEntity* floor = nullptr;
        if (kvdbOpenObject(floor, floors[i], KvDb::kForRead) != Korv::eOk) continue;
        TableStream stream;
        stream.setDatabase(floor->database());
        // The plan representation of the drawing's plan set, else a plain one.
        KvDbObjectId repId;
        if (QelDbDispRepSet* set = QzDbEntityUtils::getCurrentPlanSet(KvDb::kForRead, floor->database())) {
            repId = set->dispRepFor(floor->isA());
            set->close();
        }
        ZevaDbDispRepAreaFloor* rep = nullptr;
        const bool fromSet = ZevaDbDispRepAreaFloor::open(rep, repId, KvDb::kForRead) == Korv::eOk;
        ZevaDbDispRepAreaFloor plain;
        const ZevaDbDispRepAreaFloor* drawing = fromSet ? rep : &plain;
        stream.pushObject(floor);
        if (drawing->preDraw(floor, &stream, nullptr)) drawing->draw(floor, &stream, nullptr);
        stream.popObject();
        if (rep != nullptr) rep->close();
        floor->close();
        kvutPrintf(L"Floor area drawn by %s:\n",
                   fromSet ? L"the plan set's representation" : L"a plain representation");
        // Top down; the labels of a line before its value.
        std::stable_sort(stream.texts.begin(), stream.texts.end(), [](const auto& a, const auto& b) {
            return a.at.y > b.at.y + 1e-9 || (std::abs(a.at.y - b.at.y) <= 1e-9 && a.at.x < b.at.x);
        });
        kvutPrintf(L"Floor area table:\n");
        for (size_t t = 0; t < stream.texts.size();) {
            std::wstring line = stream.texts[t].text;
            const double y = stream.texts[t].at.y;
            for (++t; t < stream.texts.size() && std::abs(stream.texts[t].at.y - y) <= 1e-9; ++t)
                line += L" | " + stream.texts[t].text;
            kvutPrintf(L"  %s\n", line.c_str());
        }
        for (const auto& [color, count] : stream.hatchesByColor)
            kvutPrintf(L"  hatches in colour %d: %d\n", color, count);
    }
}
} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        KvEdCommandStack& commands = KvEdCommandStack::instance();
        if (commands.addCommand(L"KVDEMOFLOOR", L"ROOMREDUCTION", L"ROOMREDUCTION", KvEd::kModal, &roomReduction) !=
                Korv::eOk ||
            commands.addCommand(L"KVDEMOFLOOR", L"FLOORTABLE", L"FLOORTABLE", KvEd::kModal, &floorTable) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOFLOOR"); // a group already gone is as good as removed
    }
    return KvRx::kRetOK;
}

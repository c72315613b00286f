// Sample command of the main job: ROOMSTAMPS regenerates the plan of every area
// room of the drawing (through the drawing's display system, as a screen
// regeneration does) into a stream that keeps the texts, and prints each
// room's stamp texts in the order they were drawn, then the point the stamp
// stands at (its start point plus its offset, in the drawing).
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxApp.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

// Keeps the texts handed to it; draws nothing.
class TextKeeper : public QelStreamKorv {
public:
    std::vector<std::wstring> texts;
    void streamWcsText(const KvGePoint3d&, const wchar_t* text, double, const KvGeVector3d&) override {
        texts.emplace_back(text != nullptr ? text : L"");
    }
};

void kvDemoRoomStamps() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kvutPrintf(L"ROOMSTAMPS: no drawing.\n");
        return;
    }
    // The module enters its plan representation of rooms into the drawing's
    // display system when the drawing opens.
    KvArray<KvDbObjectId> rooms;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, rooms);
    for (int i = 0; i < rooms.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, rooms[i], KvDb::kForRead) != Korv::eOk) continue;
        TextKeeper stream;
        stream.setDatabase(db);
        const bool drawn = QelDispRepManager::drawThroughDispRep(room, &stream);
        kvutPrintf(L"Stamp of room %s:%s\n", room->roomNumber().GetString(), drawn ? L"" : L" not drawn");
        for (const std::wstring& text : stream.texts) kvutPrintf(L"  %s\n", text.c_str());
        const KvGePoint2d at = room->startPoint() + room->positionOffset();
        const KvGePoint3d stamp = room->getEcs() * KvGePoint3d(at.x, at.y, 0);
        kvutPrintf(L"  stamp point (%.4f, %.4f)\n", stamp.x, stamp.y);
        room->close();
    }
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        if (KvEdCommandStack::instance().addCommand(L"KVDEMOROOMPLAN", L"ROOMSTAMPS", L"ROOMSTAMPS", KvEd::kModal,
                                                    &kvDemoRoomStamps) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOROOMPLAN"); // gone already is as good as removed
    }
    return KvRx::kRetOK;
}

// Sample commands of the main job: ROOMCREATE asks for a point and for the room's number
// and name ("0.01 Wohnen"), creates an area room there through the area-room manager
// (accountability 100, no finishing deduction), appends it to the model space and prints its
// number, name, area, living area, unfinished area and perimeter. ROOMAUTOUPDATE switches
// the drawing's automatic room update on. This step of the main job runs without the areas
// plug-in, whose editor reactor (QzUiAreasReactor, over the module's JnDbReferenceKeeper)
// drives the update in the product, so the command keeps the part of it the rooms need: at
// the start of every command it pushes the command on the module's command stack, at the
// end it works off the queue of changed rooms.
// ROOMLIST prints every room of the drawing as ROOMCREATE does.
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "kvcore/KvEditorReactor.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxObject.h"
#include "qelprofile/QelGeRing.h"

namespace {
// The sample house has no reference planes: its one story reaches 2.75 m above the working
// elevation, so that the story manager finds the walls standing on it. When the planes module
// is loaded, a drawing it gave planes answers with them, and every other call goes to it.
class SampleStory : public ZevaIfPlanes {
public:
    ZevaIfPlanes* planes = nullptr; // the planes module's own service, if any

    Korv::ErrorStatus getConnection(const KvDbEntity* entity, bool& connected, double& bottom, double& top,
                                    double& bottomOffset, double& topOffset, Korv::UInt32& topPlaneId,
                                    Korv::UInt32& bottomPlaneId, int& type, bool flag) override {
        if (planes == nullptr) return Korv::eNothingThere;
        return planes->getConnection(entity, connected, bottom, top, bottomOffset, topOffset, topPlaneId, bottomPlaneId,
                                     type, flag);
    }
    void getConnectionElevations(const KvDbEntity* entity, bool& connected, double& bottom, double& top,
                                 bool flag) override {
        // The planes module writes nothing for a drawing without planes.
        const double none = std::numeric_limits<double>::quiet_NaN();
        bool c = false;
        double b = none, t = none;
        if (planes != nullptr) planes->getConnectionElevations(entity, c, b, t, flag);
        if (!std::isnan(b) && !std::isnan(t)) {
            connected = c;
            bottom = b;
            top = t;
            return;
        }
        connected = false;
        bottom = 0.0;
        top = 2.75;
    }
    bool setConnection(KvDbEntity* entity, double& bottom, double& top, double& bottomOffset, double& topOffset,
                       Korv::UInt32& topPlaneId, Korv::UInt32& bottomPlaneId, int type) override {
        return planes != nullptr &&
               planes->setConnection(entity, bottom, top, bottomOffset, topOffset, topPlaneId, bottomPlaneId, type);
    }
    bool connectEntity(KvDbEntity* entity, bool connect) override {
        return planes != nullptr && planes->connectEntity(entity, connect);
    }
    void notifyObjectChanged(const KvDbObject* object) override {
        if (planes != nullptr) planes->notifyObjectChanged(object);
    }
    void setClassVisible(KvRxClass* cls, bool visible) override {
        if (planes != nullptr) planes->setClassVisible(cls, visible);
    }
};

SampleStory& sampleStory() {
    static SampleStory story;
    return story;
}

void ensureStory() {
    SampleStory& story = sampleStory();
    ZevaIfPlanes::rxInit();
    KvRxClass* settings = kvrxFindKvRxClass(L"ZevaDbVarsPlanes");
    if (settings == nullptr)
        settings = newKvRxClass(L"ZevaDbVarsPlanes", L"KvRxObject", 0, 0, 0, nullptr, nullptr, nullptr);
    if (settings == nullptr || settings->getX(ZevaIfPlanes::desc()) == &story) return;
    story.planes = ZevaIfPlanes::cast(settings->getX(ZevaIfPlanes::desc()));
    settings->addX(ZevaIfPlanes::desc(), &story);
}

void printRoom(const ZevaDbAreaRoom* room) {
    kvutPrintf(L"Room %s %s: area %.2f, living area %.2f, unfinished area %.2f, perimeter %.2f\n",
               room->roomNumber().GetString(), room->description().GetString(), room->area(), room->livingArea(),
               room->unfinishedArea(), room->perimeter());
}

// The part of the areas plug-in's command protocol the rooms need: the module's command
// stack follows the editor's commands, and the rooms queued while one ran are recalculated
// at its end.
class AreasCommandProtocol : public KvEditorReactor {
public:
    void commandWillStart(const wchar_t* name) override {
        if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp()) {
            app->setCommand(true);
            app->pushCommand(name);
        }
    }
    void commandEnded(const wchar_t*) override {
        if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp()) {
            (void)app->updateAreas(); // nothing queued is as good as done
            app->popCommand();
        }
    }
    void commandCancelled(const wchar_t*) override { leave(); }
    void commandFailed(const wchar_t*) override { leave(); }

private:
    static void leave() {
        if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp()) {
            app->setCommand(false);
            app->popCommand();
        }
    }
};
} // namespace

namespace {
AreasCommandProtocol gProtocol;
} // namespace

void kvDemoRoomAutoUpdate() {
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) {
        kvutPrintf(L"ROOMAUTOUPDATE: no drawing.\n");
        return;
    }
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    if (manager.createGlobalAreasRecord() != Korv::eOk || manager.setRoomAutoUpdate(true) != Korv::eOk) {
        kvutPrintf(L"ROOMAUTOUPDATE: the drawing's areas record cannot be written.\n");
        return;
    }
    if (!ZevaDbApp::isLoadedAreasUi()) {
        QzArray<CString> ui = ZevaDbApp::loadedUiModules();
        ui.Add(L"ZevaAreasUi");
        ZevaDbApp::setLoadedUiModules(ui);
    }
    kvedEditor()->addReactor(&gProtocol);
    kvutPrintf(L"Automatic room update: on\n");
}

// SAMPLESTORY: only the sample story, for drivers that create rooms themselves.
void kvDemoSampleStory() {
    ensureStory();
    kvutPrintf(L"Sample story: 0.00 to 2.75\n");
}

void kvDemoRoomProtocolOff() {
    kvedEditor()->removeReactor(&gProtocol);
    // The planes module's service comes back as it was.
    KvRxClass* settings = kvrxFindKvRxClass(L"ZevaDbVarsPlanes");
    SampleStory& story = sampleStory();
    if (settings == nullptr || settings->getX(ZevaIfPlanes::desc()) != &story) return;
    if (story.planes != nullptr) settings->addX(ZevaIfPlanes::desc(), story.planes);
    else settings->delX(ZevaIfPlanes::desc());
    story.planes = nullptr;
}

void kvDemoRoomList() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kvutPrintf(L"ROOMLIST: no drawing.\n");
        return;
    }
    KvArray<KvDbObjectId> rooms;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, rooms);
    // The rooms listed so far: a room made twice at one place (two points in one room, or a
    // drawing whose rooms were made already) has the outline of another on its story, and
    // every evaluation would count its area twice.
    struct Listed {
        std::wstring number, level;
        double elevation = 0;
        QelGeProfile outline;
    };
    std::vector<Listed> listed;
    for (int i = 0; i < rooms.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, rooms[i], KvDb::kForRead) != Korv::eOk) continue;
        printRoom(room);
        Listed here{room->roomNumber().GetString(), room->level(), room->creationElevation(), QelGeProfile()};
        room->getProfile(here.outline, true);
        room->close();
        const QelGeRing* ring = here.outline.numRings() > 0 ? here.outline.ringAt(0) : nullptr;
        for (const Listed& other : listed) {
            const QelGeRing* otherRing = other.outline.numRings() > 0 ? other.outline.ringAt(0) : nullptr;
            if (ring == nullptr || otherRing == nullptr || other.level != here.level ||
                std::fabs(other.elevation - here.elevation) > 1e-6)
                continue;
            const QelGeRing::Relation r = ring->relationTo(*otherRing);
            if (r != QelGeRing::kRelCoincident && r != QelGeRing::kRelCoincidentReversed) continue;
            kvutPrintf(L"  Warning: room %s has the outline of room %s: its area is counted twice\n",
                       here.number.c_str(), other.number.c_str());
            break;
        }
        listed.push_back(std::move(here));
    }
}

void kvDemoRoomCreate() {
    ads_point p;
    if (kvedGetPoint(nullptr, L"\nPoint in the room: ", p) != RTNORM) return;
    wchar_t text[256] = {0};
    if (kvedGetString(1, L"\nNumber and name: ", text, 256) != RTNORM) return;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kvutPrintf(L"ROOMCREATE: no drawing.\n");
        return;
    }
    ensureStory();
    const std::wstring entry = text;
    const size_t space = entry.find(L' ');
    JnDbAreaRoomData data;
    data.setRoomNo(entry.substr(0, space).c_str());
    data.setDescription(space == std::wstring::npos ? L"" : entry.substr(space + 1).c_str());
    data.setAccountability(100);
    // No finishing deduction: the rooms' net areas are the ones every later step of the main
    // job measures again (the evaluations, the forms and the bills of the same house).
    data.setIsFixedReduction(false);
    data.setPropReduction(0.0);
    ZevaDbAreaRoom* room = nullptr;
    const Korv::ErrorStatus es =
        JnDbAreaRoomManager::instance().createAreaRoom(data, room, KvGePoint3d(p[0], p[1], 0), KvDbObjectId(), false);
    if (es != Korv::eOk) {
        // A room that could not be made fails the command: a script stops there
        // instead of evaluating a drawing without it.
        delete room;
        char message[128];
        std::snprintf(message, sizeof message, "Room at (%.2f, %.2f): not created (%d).", p[0], p[1],
                      static_cast<int>(es));
        throw std::runtime_error(message);
    }
    KvDbBlockTableRecord* ms = nullptr;
    KvDbObjectId id;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk ||
        ms->appendKvDbEntity(id, room) != Korv::eOk) {
        if (ms != nullptr) ms->close();
        delete room;
        kvutPrintf(L"Room at (%.2f, %.2f): not added to the drawing.\n", p[0], p[1]);
        return;
    }
    ms->close();
    printRoom(room);
    // An area net of a deduction says so, or the difference to the unfinished area is a riddle.
    if (room->propReduction() > 0.0)
        kvutPrintf(L"  finishing deduction taken off: %.0f %% of the unfinished area\n", room->propReduction());
    room->close();
}

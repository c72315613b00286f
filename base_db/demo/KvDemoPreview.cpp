// Sample command HOUSEPREVIEW: draws the walls and slabs of the current drawing
// through the framework's device-context stream into a 320 x 200 memory context
// in the current plan set, north up, writes the picture as C:\out\house-preview.bmp
// and prints the box of pixels the line work covered. PLANPICTURE draws the whole plan (every
// object of model space) as the current plan set draws it into a 400 x 300 picture of the typed
// file name.
#include <errno.h>

#include <filesystem>

#include "KvDemoCommands.h"
#include "KvDemoPlanPicture.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "kvbase/WinPath.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
const wchar_t* const kPicture = L"C:\\out\\house-preview.bmp";

// The walls and slabs of model space, opened for read, in drawing order.
KvArray<KvDbObject*> openWallsAndSlabs(KvDbDatabase* db, int& walls, int& slabs) {
    KvArray<KvDbObject*> out;
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return out;
    KvArray<KvDbObjectId> ids;
    (void)QzDbEntityUtils::getEntitiesFromBlock(ms, ids, true); // model space is open: never null
    ms->close();
    for (const KvDbObjectId& id : ids) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
        if (QelDbWall::cast(e)) ++walls;
        else if (QelDbSlab::cast(e)) ++slabs;
        else {
            e->close();
            continue;
        }
        out.append(e);
    }
    return out;
}

void housePreview() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (!db) {
        kvutPrintf(L"HOUSEPREVIEW: no drawing.\n");
        return;
    }
    int walls = 0, slabs = 0;
    KvArray<KvDbObject*> objects = openWallsAndSlabs(db, walls, slabs);
    const kvdemo::PlanPicture picture = kvdemo::writePlanPicture(db, objects, kWidth, kHeight, kPicture);
    for (KvDbObject* o : objects) o->close();

    kvutPrintf(L"House preview: %d wall(s) and %d slab(s) in %d x %d pixels\n", walls, slabs, kWidth, kHeight);
    if (!picture.drawn) {
        kvutPrintf(picture.hasPlanSet ? L"House preview: nothing to draw (no extents).\n"
                                      : L"House preview: nothing to draw (no plan display set).\n");
    } else {
        kvutPrintf(L"Drawn box: left %d, top %d, right %d, bottom %d\n", picture.left, picture.top, picture.right,
                   picture.bottom);
        kvutPrintf(picture.written ? L"Written: %s\n" : L"Not written: %s\n", kPicture);
        // Named with its reason and counted, so that a script run does not end as a success.
        if (!picture.written) {
            // The picture writer gives no reason; a missing folder is the usual one.
            std::error_code ec;
            if (!std::filesystem::is_directory(std::filesystem::path(kv::WinPath::toNative(kPicture)).parent_path(),
                                               ec))
                kv::noteWriteError(ENOENT);
            kv::reportFailedWrite(kPicture);
        }
    }
}

// The whole plan as the current plan set draws it (every object: shadows, roofs with their
// dormers and windows, 2D lines, hatches as the set's representations draw them), north up.
void planPicture() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    wchar_t path[260] = {0};
    if (db == nullptr || kvedGetString(1, L"\nFile of the plan picture: ", path, 260) != RTNORM || path[0] == 0) {
        kvutPrintf(L"PLANPICTURE: no drawing or no file name.\n");
        return;
    }
    constexpr int kPlanWidth = 400, kPlanHeight = 300;
    KvArray<KvDbObject*> objects;
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) == Korv::eOk) {
        const KvDbObjectIdArray ids = ms->entityIds();
        ms->close();
        for (const KvDbObjectId& id : ids) {
            KvDbEntity* e = nullptr;
            if (kvdbOpenObject(e, id, KvDb::kForRead) == Korv::eOk) objects.append(e);
        }
    }
    const kvdemo::PlanPicture picture = kvdemo::writePlanPicture(db, objects, kPlanWidth, kPlanHeight, path);
    for (KvDbObject* o : objects) o->close();
    kvutPrintf(L"Plan picture: %d object(s) in %d x %d pixels\n", objects.length(), kPlanWidth, kPlanHeight);
    if (!picture.drawn) {
        kvutPrintf(picture.hasPlanSet ? L"Plan picture: nothing to draw (no extents).\n"
                                      : L"Plan picture: nothing to draw (no plan display set).\n");
        return;
    }
    kvutPrintf(L"Drawn box: left %d, top %d, right %d, bottom %d\n", picture.left, picture.top, picture.right,
               picture.bottom);
    kvutPrintf(picture.written ? L"Written: %s\n" : L"Not written: %s\n", path);
}

} // namespace

Korv::ErrorStatus kvdemo::addPreviewCommand() {
    KvEdCommandStack& stack = KvEdCommandStack::instance();
    const Korv::ErrorStatus es =
        stack.addCommand(L"KVDEMOOBJ", L"HOUSEPREVIEW", L"HOUSEPREVIEW", KvEd::kModal, &housePreview);
    return es != Korv::eOk ? es
                           : stack.addCommand(L"KVDEMOOBJ", L"PLANPICTURE", L"PLANPICTURE", KvEd::kModal, &planPicture);
}

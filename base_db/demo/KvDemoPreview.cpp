// Sample command HOUSEPREVIEW: draws the walls and slabs of the current drawing
// through the framework's device-context stream into a 320 x 200 memory context
// in the current plan set, north up, writes the picture as C:\out\house-preview.bmp
// and prints the box of pixels the line work covered.
#include <errno.h>

#include <filesystem>

#include "KvDemoCommands.h"
#include "KvDemoPlanPicture.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "kvbase/WinPath.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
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
    (void)QzDbEntityUtils::getEntitiesFromBlock(ms, ids, true);  // model space is open: never null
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
            if (!std::filesystem::is_directory(std::filesystem::path(kv::WinPath::toNative(kPicture)).parent_path(), ec))
                kv::noteWriteError(ENOENT);
            kv::reportFailedWrite(kPicture);
        }
    }
}

} // namespace

Korv::ErrorStatus kvdemo::addPreviewCommand() {
    return KvEdCommandStack::instance().addCommand(L"KVDEMOOBJ", L"HOUSEPREVIEW", L"HOUSEPREVIEW", KvEd::kModal,
                                                   &housePreview);
}

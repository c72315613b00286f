// Sample command HOUSEPREVIEW: draws the walls and slabs of the current drawing
// through the framework's device-context stream into a 320 x 200 memory context
// in the current plan set, north up, writes the picture as C:\out\house-preview.bmp
// and prints the box of pixels the line work covered.
#include <cmath>

#include "KvDemoCommands.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbGDIStream.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDbDispRepConfig.h"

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
    QelDbDispRepSet* set = QzDbEntityUtils::getCurrentPlanSet(KvDb::kForRead, db);

    CDC dc;
    CBitmap bitmap;
    CRect rect(0, 0, kWidth, kHeight);
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    CBitmap* old = dc.SelectObject(&bitmap);
    bool drawn = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    {
        ZevaDbGDIStream stream(db, &dc, &rect);
        stream.setWriteOnDC(true);  // records the box the lines cover
        for (KvDbObject* o : objects) stream.pushObject(KvDbEntity::cast(o));
        drawn = set != nullptr && stream.init(RGB(255, 255, 255), set, objects, nullptr);
        for (int i = objects.length() - 1; i >= 0; --i) stream.popObject();
        // The stream takes drawing coordinates as device coordinates, and the device
        // context counts y downwards: the plan is turned over about the rectangle's middle
        // row (device y becomes height - y), so that north is up and the south wall lies
        // at the bottom.
        if (drawn) {
            const KvGeMatrix3d toDevice = stream.currentTransform();
            const KvGeMatrix3d turn =
                KvGeMatrix3d::rotation(M_PI, KvGeVector3d::kXAxis, KvGePoint3d(0, kHeight / 2.0, 0));
            stream.pushTransform(toDevice.inverse() * turn * toDevice);
        }
        for (int i = 0; drawn && i < objects.length(); ++i) {
            const KvDbEntity* e = KvDbEntity::cast(objects[i]);
            stream.pushObject(e);
            stream.stream(e);
            stream.popObject();
        }
        stream.getDrawnBox(left, top, right, bottom);
        if (drawn) stream.popTransform();
    }
    if (set) set->close();
    for (KvDbObject* o : objects) o->close();

    kvutPrintf(L"House preview: %d wall(s) and %d slab(s) in %d x %d pixels\n", walls, slabs, kWidth, kHeight);
    if (!drawn) {
        kvutPrintf(set ? L"House preview: nothing to draw (no extents).\n"
                       : L"House preview: nothing to draw (no plan display set).\n");
    } else {
        kvutPrintf(L"Drawn box: left %d, top %d, right %d, bottom %d\n", left, top, right, bottom);
        const bool written = QzDbUtils::writeDCToDIB(kPicture, &dc, rect);
        kvutPrintf(written ? L"Written: %s\n" : L"Not written: %s\n", kPicture);
    }
    dc.SelectObject(old);
}

} // namespace

Korv::ErrorStatus kvdemo::addPreviewCommand() {
    return KvEdCommandStack::instance().addCommand(L"KVDEMOOBJ", L"HOUSEPREVIEW", L"HOUSEPREVIEW", KvEd::kModal,
                                                   &housePreview);
}

// Plan pictures of the sample modules: see KvDemoPlanPicture.h.
#include "KvDemoPlanPicture.h"

#include <cmath>

#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbGDIStream.h"
#include "kvdb/KvDbDatabase.h"
#include "qeldisplay/QelDbDispRepConfig.h"

kvdemo::PlanPicture kvdemo::writePlanPicture(KvDbDatabase* db, const KvArray<KvDbObject*>& objects, int width,
                                             int height, const wchar_t* path) {
    PlanPicture out;
    QelDbDispRepSet* set = QzDbEntityUtils::getCurrentPlanSet(KvDb::kForRead, db);
    out.hasPlanSet = set != nullptr;
    CDC dc;
    CBitmap bitmap;
    CRect rect(0, 0, width, height);
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    CBitmap* old = dc.SelectObject(&bitmap);
    {
        ZevaDbGDIStream stream(db, &dc, &rect);
        stream.setWriteOnDC(true); // records the box the lines cover
        for (KvDbObject* o : objects) stream.pushObject(KvDbEntity::cast(o));
        out.drawn = set != nullptr && stream.init(RGB(255, 255, 255), set, objects, nullptr);
        for (int i = objects.length() - 1; i >= 0; --i) stream.popObject();
        // The stream takes drawing coordinates as device coordinates, and the device
        // context counts y downwards: the plan is turned over about the rectangle's middle
        // row (device y becomes height - y), so that north is up.
        if (out.drawn) stream.turnNorthUp();
        for (int i = 0; out.drawn && i < objects.length(); ++i) {
            const KvDbEntity* e = KvDbEntity::cast(objects[i]);
            stream.pushObject(e);
            stream.stream(e);
            stream.popObject();
        }
        stream.getDrawnBox(out.left, out.top, out.right, out.bottom);
    }
    if (set != nullptr) set->close();
    if (out.drawn) out.written = QzDbUtils::writeDCToDIB(path, &dc, rect);
    dc.SelectObject(old);
    return out;
}

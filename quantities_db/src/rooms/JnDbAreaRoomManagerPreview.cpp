/// \file The preview of a room profile in a rectangle of a device context: each
/// segment becomes a short-lived polyline of the working drawing, drawn through
/// the picture utilities and erased again on every way out.
#include <cmath>

#include "ZevaBaseDb/QzDbUtilsPictures.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGeVector3d.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"

namespace {
// The polylines made for one preview, erased however the preview ends; the
// notification suppression is held as long.
class PreviewEntities {
public:
    PreviewEntities() { ZevaDbApp::pushSuppressNotification(true); }
    ~PreviewEntities() {
        for (int i = 0; i < mOpen.length(); ++i) {
            (void)mOpen[i]->erase();
            mOpen[i]->close();
        }
        ZevaDbApp::popSuppressNotification();
    }
    PreviewEntities(const PreviewEntities&) = delete;
    PreviewEntities& operator=(const PreviewEntities&) = delete;

    // One polyline for the segment, posted to model space and kept open for writing.
    bool add(KvDbDatabase* db, const QelGeSegment2d& seg, bool highlight) {
        auto* pl = new KvDbPolyline(2);
        if (pl->addVertexAt(0, seg.startPoint(), seg.bulge(), -1.0, -1.0) != Korv::eOk ||
            pl->addVertexAt(1, seg.endPoint(), 0.0, -1.0, -1.0) != Korv::eOk ||
            (highlight && pl->setColorIndex(3, true) != Korv::eOk)) {
            delete pl;
            return false;
        }
        KvDbBlockTableRecord* space = nullptr;
        if (kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) {
            delete pl;
            return false;
        }
        KvDbObjectId id;
        const Korv::ErrorStatus posted = space->appendKvDbEntity(id, pl);
        space->close();
        if (posted != Korv::eOk) {
            delete pl;
            return false;
        }
        pl->close();
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, id, KvDb::kForWrite) != Korv::eOk) return false;
        mOpen.append(entity);
        // The device context counts Y downwards.
        return entity->transformBy(KvGeMatrix3d::rotation(M_PI, KvGeVector3d::kXAxis, KvGePoint3d())) == Korv::eOk;
    }
    KvArray<KvDbObject*> objects() const {
        KvArray<KvDbObject*> list;
        for (int i = 0; i < mOpen.length(); ++i) list.append(mOpen[i]);
        return list;
    }
    bool empty() const { return mOpen.length() == 0; }

private:
    KvArray<KvDbEntity*> mOpen;
};

} // namespace

bool JnDbAreaRoomDataManagerImp::drawPreview(const QelGeProfile& profile, QzArray<int> highlighted, CDC& deviceContext,
                                             const CRect& rectangle, std::uint32_t background) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return false;
    try {
        PreviewEntities entities;
        for (int r = 0; r < profile.numRings(); ++r) {
            const QelGeRing* ring = profile.ringAt(r);
            for (int j = 0; j < ring->numSegments(); ++j)
                if (!entities.add(db, *ring->segmentAt(j), highlighted.contains(j + 1))) return false;
        }
        if (entities.empty()) return true;
        KvArray<KvDbObject*> objects = entities.objects();
        unsigned long colour = background;
        return QzDbUtils::drawPreview(QelRmCString(L""), colour, &deviceContext, rectangle, objects);
    } catch (...) {
        return false;
    }
}

#include "kvcore/KvEdGrips.h"

#include "kvcore/KvEdEditorServices.h"
#include "kvdb/KvDbEntity.h"

namespace kvgrips {
namespace {
Provider gProvider;
void (*gDragSourceHook)(KvDbEntity*, KvDbObjectId) = nullptr;

// Opens the entity, runs `fn` and closes it again.
template <class Fn>
Korv::ErrorStatus withEntity(KvDbObjectId id, KvDb::OpenMode mode, Fn fn) {
    KvDbEntity* entity = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(entity, id, mode);
    if (es != Korv::eOk) return es;
    es = fn(entity);
    entity->close();
    return es;
}
} // namespace

void setProvider(const Provider& provider) { gProvider = provider; }

Korv::ErrorStatus gripPoints(KvDbObjectId id, KvArray<KvGePoint3d>& points) {
    return withEntity(id, KvDb::kForRead, [&](KvDbEntity* e) {
        KvArray<int> modes, geomIds;
        return gProvider.getGripPoints ? gProvider.getGripPoints(e, points, modes, geomIds) : Korv::eOk;
    });
}

Korv::ErrorStatus moveGripPoints(KvDbObjectId id, const KvArray<int>& indices, const KvGeVector3d& offset) {
    return withEntity(id, KvDb::kForWrite, [&](KvDbEntity* e) {
        return gProvider.moveGripPointsAt ? gProvider.moveGripPointsAt(e, indices, offset) : Korv::eOk;
    });
}

Korv::ErrorStatus dragGripPoints(KvDbObjectId id, const KvArray<int>& indices, const KvGeVector3d& offset,
                                 std::unique_ptr<KvDbEntity>* dragCopy) {
    const kvcore::GripDragScope dragging;
    std::unique_ptr<KvDbEntity> copy;
    Korv::ErrorStatus es = withEntity(id, KvDb::kForRead, [&](KvDbEntity* e) {
        copy.reset(KvDbEntity::cast(e->clone()));
        return copy != nullptr ? Korv::eOk : Korv::eBadInput;
    });
    if (es != Korv::eOk) return es;
    if (gDragSourceHook != nullptr) gDragSourceHook(copy.get(), id);
    if (gProvider.moveGripPointsAt != nullptr) (void)gProvider.moveGripPointsAt(copy.get(), indices, offset);
    if (dragCopy != nullptr) *dragCopy = std::move(copy);
    return moveGripPoints(id, indices, offset);
}

void setDragSourceHook(void (*hook)(KvDbEntity* copy, KvDbObjectId source)) { gDragSourceHook = hook; }

Korv::ErrorStatus stretchPoints(KvDbObjectId id, KvArray<KvGePoint3d>& points) {
    return withEntity(id, KvDb::kForRead, [&](KvDbEntity* e) {
        return gProvider.getStretchPoints ? gProvider.getStretchPoints(e, points) : Korv::eOk;
    });
}

Korv::ErrorStatus moveStretchPoints(KvDbObjectId id, const KvArray<int>& indices, const KvGeVector3d& offset) {
    return withEntity(id, KvDb::kForWrite, [&](KvDbEntity* e) {
        return gProvider.moveStretchPointsAt ? gProvider.moveStretchPointsAt(e, indices, offset) : Korv::eOk;
    });
}

} // namespace kvgrips

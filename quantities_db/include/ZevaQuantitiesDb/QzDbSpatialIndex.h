#pragma once
/// \file The plan index of a drawing's room-bounding objects: which walls and virtual
/// boundaries lie near a box, so that a room's contour search reaches only the objects
/// that can meet the room instead of every object of the storey.
///
/// A drawing gets its index at the first call; from then on a database reactor notes the
/// objects appended, modified and erased (and un-erased), and the next call takes them in
/// before it answers. A wall's box holds its plan contour (joins included) and its
/// baseline grown by its width and its furthest component edge; since a wall's joins
/// follow the walls it touches, a changed wall also renews the walls near it. Other
/// bounding objects (columns, curtain walls, window assemblies) are only counted: their
/// outlines come from adapters, and a search near them takes every object, as before.
#include <cstddef>
#include <memory>
#include <vector>

#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePlanGrid.h"

class KvDbDatabase;
class KvDbEntity;
class KvRxClass;

class ZEVA_QNTDB_API QzDbSpatialIndex {
public:
    using Box = KvGePlanGrid::Box;

    /// The drawing's index (made at the first call); null without a drawing.
    static QzDbSpatialIndex* of(KvDbDatabase* db);
    /// Whether objects of the class are kept in the index (walls and virtual boundaries)
    /// or counted (the other room-bounding classes).
    static bool isIndexedClass(const KvRxClass* cls);
    static bool isCountedClass(const KvRxClass* cls);
    /// The box an indexed object is kept with; false for other objects.
    static bool planBox(const KvDbEntity* entity, Box& box);

    /// The indexed objects, erased ones left out, whose boxes meet the box, in identifier order.
    std::vector<KvDbObjectId> objectsNear(const Box& box);
    /// The box the object is kept with; false when it is not in the index.
    bool boxOf(const KvDbObjectId& id, Box& box);
    /// The walls whose baselines are arcs (their connections are decided by their bodies).
    std::vector<KvDbObjectId> curvedWalls();
    /// The objects of the counted classes the drawing holds (erased ones left out).
    std::size_t countedObjects();
    /// The objects in the index.
    std::size_t size();

    ~QzDbSpatialIndex();
    QzDbSpatialIndex(const QzDbSpatialIndex&) = delete;
    QzDbSpatialIndex& operator=(const QzDbSpatialIndex&) = delete;

    struct Imp;

private:
    explicit QzDbSpatialIndex(KvDbDatabase* db);
    std::unique_ptr<Imp> mImp;
};

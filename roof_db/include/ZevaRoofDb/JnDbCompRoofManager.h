#pragma once
/// \file The composite-roof manager, as far as dormers need it: the composite-roof mark on a
/// mass element, the element's component bodies and the roof faces a dormer can sit on.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvbase/KvArray.h"
#include "kvge/KvGePoint3d.h"

class KvDbEntity;
class QelDbMassElem;
namespace Volumod {
class Body;
class Face;
} // namespace Volumod

class ZEVA_ROOFDB_API JnDbCompRoofManager {
public:
    static JnDbCompRoofManager& instance();
    /// Writes the property record "ZINTARELX2000_PROPS" with the kind and type onto the entity
    /// (1 and 19 for a dormer roof); 3 for a null entity.
    [[nodiscard]] Korv::ErrorStatus applyToEntity(int kind, int type, KvDbEntity* entity);
    /// The element's bodies as they are shown, in world coordinates, appended to `bodies` (with
    /// 0 in `indices` for the element's own body); false for a null element or an empty body.
    /// The modeler works with an absolute epsilon of 1e-12 meanwhile. The caller frees the
    /// bodies (`QzDbBodyUtils::killBodyArray`).
    bool components(const QelDbMassElem* massElem, QzArray<Volumod::Body*>& bodies, KvArray<int>& indices);
    /// The upper faces of a roof body (`Volumod::Face` pointers into the body, in face order):
    /// the faces looking up that touch another one at a vertex (a lone one among three or
    /// more is left out), or, for a wedge of five faces with two such faces, the larger one.
    /// 3 for a body that is not valid (the list is empty then).
    [[nodiscard]] Korv::ErrorStatus getExteriorFaces(const Volumod::Body& body, KvArray<void*>& faces);
    /// The face's vertices against its loop's direction, starting at its lowest vertex (the
    /// first of equally low ones, or the last point when that closes the lowest edge).
    void getFaceVertices(Volumod::Face* face, KvArray<KvGePoint3d>& points);
};

// Whether a mass element counts as a roof of a room (kept apart from the room manager's
// header: the object kinds catalogue's property namespace shares a name with a take-off
// record).
#include "JnDbQntRoomBoundary.h"

#include "core/ZevaQntObjectKinds.h"
#include "qelarch/QelDbMassElem.h"

namespace qntroom {

bool isRoofLikeMassElement(const KvDbObject* object) {
    const QelDbMassElem* mass = QelDbMassElem::cast(object);
    return mass != nullptr && zq::isComplexRoof(mass, true, false, true);
}

} // namespace qntroom

#pragma once
// The solid of a building object as the contour code measures it.
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "qelbase/QelDbGeo.h"
#include "volumod/Body.h"

namespace qzcontour {
/// The body the display set generates (cutting bodies applied); when that gives none (a
/// class the model set does not draw), the object's own body in world coordinates.
inline bool objectBody(QelDbGeo* object, Volumod::Body& body) {
    if (object == nullptr) return false;
    if (QzDbBodyUtils::getBody(object, body, true)) return true;
    return object->bodyWorld(body) == Korv::eOk && !body.isNull();
}
} // namespace qzcontour

/// \file The plan cut height of new dormer walls. The display part of the walls (their own
/// wall-plan display properties) is built with the dormer window; until then a wall keeps the
/// cut plane of the display configuration and the answer is false.
#include "JnDbDormerWallManagerImp.h"

bool JnDbDormerWallManagerImp::setWallCutPlane(const KvDbObjectId&, const bool&, const JnDbDormerData&) {
    return false;
}

bool JnDbDormerWallManagerImp::setWallCutPlaneForPreview(const KvDbObjectId&, const bool&,
                                                         const JnDbDormerData&) {
    return false;
}

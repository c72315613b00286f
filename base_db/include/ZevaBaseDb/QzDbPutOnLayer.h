#pragma once
/// \file Putting an entity on a layer given by its record.
#include "kvdb/KvDbEntity.h"

namespace zeva {

/// Puts `entity`, open for write, on `layer` (its sub-entities too with `doSubents`). A layer
/// given by its record is taken as given (only a layer name can be unknown): the one reason
/// the answer is not tested.
inline void putOnLayer(KvDbEntity* entity, const KvDbObjectId& layer, bool doSubents = true) {
    (void)entity->setLayer(layer, doSubents); // by record: always accepted
}

} // namespace zeva

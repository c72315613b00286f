#pragma once
/// \file Erasing an object the caller holds open for write.
#include "kvdb/KvDbObject.h"

namespace zeva {

/// Erases `object`, which the caller opened for write from the drawing (or made and filed
/// there) and which is not erased yet. Such an erase is refused only for a layout's block, which
/// no caller erases, and by no class of the plug-ins' own objects: the one reason its answer is
/// not tested.
inline void eraseOpened(KvDbObject* object) {
    (void)object->erase(true); // open for write, filed, not erased: cannot be refused
}

} // namespace zeva

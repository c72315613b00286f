#pragma once
/// \file List operations the module's code shares beyond those of its array class.
#include "ZevaBaseDb/QzArray.h"

namespace zq {

/// Appends `item` unless the list holds it already.
template <class T>
void addOnce(QzArray<T>& list, const T& item) {
    if (!list.contains(item)) list.Add(item);
}

} // namespace zq

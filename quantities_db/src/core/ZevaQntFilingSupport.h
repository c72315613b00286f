#pragma once
/// \file What the module's filing code shares beyond the public filing helpers: the
/// limit of a 16-bit count and reading a text.
#include <cstddef>
#include <limits>
#include <string>

#include "ZevaBaseDb/QzArray.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbObjectId.h"
#include "qelbase/QelRmCString.h"

namespace zq {

/// The largest count a 16-bit field of the drawing file holds.
constexpr size_t kMax16 = std::numeric_limits<Korv::UInt16>::max();
/// Whether the list's length fits into a 16-bit count.
template <class T>
bool fits16(const QzArray<T>& list) { return static_cast<size_t>(list.GetSize()) <= kMax16; }
inline bool fits16(const KvArray<KvDbObjectId>& list) { return static_cast<size_t>(list.length()) <= kMax16; }

/// The next text of the filer.
inline QelRmCString readRmText(KvDbDwgFiler* filer) {
    std::wstring text;
    filer->readString(text);
    return QelRmCString(text.c_str());
}

} // namespace zq

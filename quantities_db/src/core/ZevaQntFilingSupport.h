#pragma once
/// \file What the module's filing code shares beyond the public filing helpers: the
/// limit of a 16-bit count, reading a text, and the DXF version markers.
#include <cstddef>
#include <limits>
#include <string>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbObjectId.h"
#include "qelbase/QelRmCString.h"

namespace zq {

/// The largest count a 16-bit field of the drawing file holds.
constexpr size_t kMax16 = std::numeric_limits<Korv::UInt16>::max();
/// Whether the list's length fits into a 16-bit count.
template <class T>
bool fits16(const QzArray<T>& list) {
    return static_cast<size_t>(list.GetSize()) <= kMax16;
}
inline bool fits16(const KvArray<KvDbObjectId>& list) { return static_cast<size_t>(list.length()) <= kMax16; }

/// The next text of the filer.
inline QelRmCString readRmText(KvDbDwgFiler* filer) {
    std::wstring text;
    filer->readString(text);
    return QelRmCString(text.c_str());
}

// ---- DXF ----

/// The subclass marker and, unless the filer is a bag filer, the class version.
inline Korv::ErrorStatus dxfOutMarker(KvDbDxfFiler* filer, const wchar_t* className, short version) {
    filer->writeSubclass(className);
    if (filer->filerType() != KvDb::kBagFiler) filer->writeInt(170, version);
    return filer->filerStatus();
}

/// Reads the class version that follows its marker: 301 for a newer one; another
/// group is left for the next reader.
inline Korv::ErrorStatus dxfInVersion(KvDbDxfFiler* filer, short version) {
    KvDbDxfFiler::Item item;
    if (Korv::ErrorStatus es = filer->readItem(item); es != Korv::eOk) return es;
    if (item.first == 170) {
        const long long stored = filer->toInt(item.second);
        if (stored > version) return Korv::eNewerVersion;
    } else {
        filer->pushBackItem();
    }
    return filer->filerStatus();
}

/// The marker's version when the filer stands at the class's data.
inline Korv::ErrorStatus dxfInMarker(KvDbDxfFiler* filer, const wchar_t* className, short version) {
    if (!filer->atSubclassData(className)) return filer->filerStatus();
    return dxfInVersion(filer, version);
}

// The DXF filing of classes without DXF groups of their own (they travel in a DXF
// file with their filed data): the helpers every feature module shares.
using zeva::dxfInThroughBase;
using zeva::dxfOutThroughBase;

} // namespace zq

#pragma once
/// \file What the module's filing code shares beyond the public filing helpers: the
/// limit of a 16-bit count, reading a text, and the DXF filing of classes whose
/// data travels in their filed form.
#include <cstddef>
#include <limits>
#include <string>

#include "ZevaBaseDb/QzArray.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbObjectId.h"
#include "qelbase/QelFilingScope.h"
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

/// DXF output of a class without DXF groups of its own: a copy, undo or bag filer
/// gets the base's groups. A DXF file gets none: the object travels in it with its
/// filed data, so it keeps every field (an answer of 1 would leave it out of the file).
template <class BaseOut>
Korv::ErrorStatus dxfOutThroughBase(KvDbDxfFiler* filer, BaseOut base) {
    if (!qelbase::dxfOutAllowed(filer)) return Korv::eNotApplicable;
    return base();
}

/// DXF input of such a class: only into an existing object (the base reads its
/// groups); an object is never made from DXF groups alone (52, with the filer's
/// error message set).
template <class BaseIn>
Korv::ErrorStatus dxfInThroughBase(KvDbDxfFiler* filer, BaseIn base) {
    if (!qelbase::dxfInAllowed(filer)) return Korv::eWrongDatabase;
    return base();
}

} // namespace zq

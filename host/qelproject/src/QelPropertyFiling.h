#pragma once
// Filing helpers shared by the property-set classes.
#include <string>

#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvcom/comdef.h"

class KvDbDwgFiler;

namespace qelproject {
/// Whether a variant is of a kind that property values store: empty, 4-byte
/// integer, 8-byte real, boolean or text.
bool isStoredVariant(const VARIANT& v);
/// Files a stored kind of variant as its type code and value.
void writeVariant(KvDbDwgFiler* f, const VARIANT& v);
/// Reads it back; an unknown type code makes the filer fail with 358.
void readVariant(KvDbDwgFiler* f, _variant_t& v);
/// The version that opens a class's own fields: the filer's error, 301 when it
/// is below 1 or above `newest`, else eOk.
[[nodiscard]] Korv::ErrorStatus readVersion(KvDbDwgFiler* f, Korv::Int16 newest);
/// Reads a count and refuses one that is negative or runs past the data (358).
[[nodiscard]] Korv::ErrorStatus readCount(KvDbDwgFiler* f, Korv::Int32& count, uint64_t minBytesPerElement);
} // namespace qelproject

#pragma once
/// \file The notes text of a building object: free text the user keeps with an
/// object, filed as the xrecord "QEL_NOTES" (one 1 item) in its extension dictionary.
#include <string>

#include "kvbase/ErrorStatus.h"

class KvDbObject;

namespace qelarch {
/// The object's notes (empty when it has none). 3 for a null object, 44 for one
/// not open for read, 358 for a notes record that cannot be read.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus getNotes(const KvDbObject* object, std::wstring& notes);
/// Sets the notes of an object open for write (the extension dictionary is made
/// when missing; empty notes remove the record). 3 for a null object, 45 for one
/// not open for write.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus setNotes(KvDbObject* object, const std::wstring& notes);
} // namespace qelarch

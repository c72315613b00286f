#pragma once
/// \file The framework's application services: reading a drawing file into a
/// side drawing and saving one.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"

class KvDbDatabase;

namespace QelAppServices {
/// Whether the application services are there (true unless a test switches them off).
KV_EXPORT bool available();
KV_EXPORT void setAvailable(bool available);
/// Reads the file into a new drawing without document that the caller owns.
/// `shareMode` 16 denies others reading and writing, 64 nothing, any other value
/// denies writing. `reject` is set when the services decline the file (never in
/// the stand-in; it is cleared). False, with `db` null, when the file cannot be
/// read or the services are not there.
KV_EXPORT bool readDrawing(const wchar_t* path, KvDbDatabase*& db, bool& reject, int shareMode);
/// Saves the drawing under the path in the current format; 3 for null
/// arguments, 335 without services, else the save status.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus saveDrawing(KvDbDatabase* db, const wchar_t* path);
} // namespace QelAppServices

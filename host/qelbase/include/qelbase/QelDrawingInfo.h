#pragma once
/// \file What the architecture framework keeps about a drawing beside its
/// objects: the framework version record, side drawings read for inspection,
/// and the stories of the project the drawing belongs to.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"

class KvDbDatabase;
struct resbuf;

/// The framework version record of a drawing: four 16-bit numbers (the first
/// is the framework version that wrote the drawing's framework data) and a text.
struct KV_EXPORT QelFrameworkVersion {
    short values[4] = {0, 0, 0, 0};
    std::wstring text;
    bool operator==(const QelFrameworkVersion& o) const;
};

namespace qel {
/// Key of the record in the named-objects dictionary.
inline const wchar_t* frameworkVersionKey() { return L"QEL_FRAMEWORK_VERSION"; }
/// The record of `db`; 124 without drawing, 22 when the drawing has none,
/// 358 when the stored record is malformed.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus getFrameworkVersion(KvDbDatabase* db, QelFrameworkVersion& version);
/// Stores (replaces) the record of `db`; 124 without drawing.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus setFrameworkVersion(KvDbDatabase* db, const QelFrameworkVersion& version);
/// Stores (replaces) an xrecord of the chain's values under `key` in the
/// drawing's named-objects dictionary; the chain stays the caller's. 124
/// without drawing, else the first failing status (nothing stored then).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus putNamedXrecord(KvDbDatabase* db, const wchar_t* key, const resbuf* chain);
/// The first value of the record, `fallback` when there is none.
KV_EXPORT int frameworkVersionOf(KvDbDatabase* db, int fallback);

/// Reads a drawing for inspection into a new database that the caller owns
/// (`db` null on failure). `flags` is reserved (0); `shareMode` is a Windows
/// sharing mode (32: others may only read). 3 for an empty path, else the
/// status of the read.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus readDrawing(const wchar_t* path, int flags, int shareMode, KvDbDatabase*& db);

/// The stories of the project `db` belongs to (the project's levels: names and
/// elevations, in project order). 335 without project services or current
/// project, 100 when the drawing is not one of the project's drawings, 124
/// without drawing.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus getProjectStories(KvDbDatabase* db, std::vector<std::wstring>& names,
                                                            std::vector<double>* elevations = nullptr);
/// Whether `db` belongs to the current project (the same test as above).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus projectOfDrawing(KvDbDatabase* db);
} // namespace qel

#pragma once
/// \file DWG filing of rings and profiles with their segments' own data (lines and
/// arcs, and derived segments that carry object references). Each segment is filed
/// under its class name, so a reader creates the same class again through the
/// run-time class dictionary; a plain segment needs no registration.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"

class KvDbDwgFiler;
class QelGeRing;
class QelGeProfile;
class QelGeSegment2d;

/// Writes the ring (its kept identifier, the number of segments, then each segment
/// under its class name). Returns the filer's status.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus qelDwgOutRing(KvDbDwgFiler* filer, const QelGeRing& ring);
/// Reads a ring into `ring` (emptied first). A count running past the input, an
/// unknown segment class or a failed read give an error and leave `ring` empty.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus qelDwgInRing(KvDbDwgFiler* filer, QelGeRing& ring);
/// Writes the number of rings, then each ring.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus qelDwgOutProfile(KvDbDwgFiler* filer, const QelGeProfile& profile);
/// Reads a profile (emptied first); on any error the profile is left empty.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus qelDwgInProfile(KvDbDwgFiler* filer, QelGeProfile& profile);
/// A new segment of the named class: the plain segment for "QelGeSegment2d", else the
/// run-time class's creation function when it makes a segment; null otherwise.
KV_EXPORT QelGeSegment2d* qelCreateSegment(const wchar_t* className);

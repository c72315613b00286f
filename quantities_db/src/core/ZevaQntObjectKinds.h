#pragma once
/// \file The object-kind catalogue's tests of mass elements and groups, as the module
/// asks them. The catalogue's header declares criterion names that clash with the
/// module's selection records, so only the source of these tests includes it.
class KvDbObject;
class QelDbGeo;
class QelDbMassElem;

namespace zq {

/// Whether the mass element or mass group is a volume room of the areas module.
bool isVolumeRoom(const QelDbGeo* object, bool requireAreasService);
/// Whether the mass element is a composite roof (by its properties record or, unless
/// `strict`, by its dormer anchor).
bool isComplexRoof(const QelDbMassElem* element, bool strict, bool excludeType16, bool requireRoofService);
/// The refurbishment module's answers for host mass elements; false without it.
bool isBreakThrough(const KvDbObject* object);
bool isNewBreakThrough(const KvDbObject* object);
bool isClosedBreakThrough(const KvDbObject* object);

} // namespace zq

#pragma once
/// \file The space-bounding property of drawing objects: whether an object may bound
/// rooms, kept as extended data "QEL_XDATA_BOUND_SPACE" (one 1070 value, 0 = no,
/// 1 = yes). An object without the data may bound spaces. Seen through inserts
/// (containers), the object may bound spaces only when each insert may as well.
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"

class KvDbObject;

/// The registered application name of the property's extended data.
KV_EXPORT const wchar_t* qelBoundSpaceAppName();
/// The object's own property (true without extended data, false for null).
KV_EXPORT bool qelCanBoundSpaces(const KvDbObject* obj);
/// The property seen through the inserts `containers` (outermost first): the object's
/// own property and that of every container that can be opened (a container that cannot
/// be opened neither allows nor forbids).
KV_EXPORT bool qelCanBoundSpaces(const KvDbObject* obj, const KvArray<KvDbObjectId>& containers);
/// Sets the property (the object open for write and in a drawing, whose application
/// table receives the name when missing). 3 for null, 34 outside a drawing.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus qelSetBoundSpaces(KvDbObject* obj, bool canBound);
/// The space-bounding setting by its value, as the room export sets it: 0 "bounds
/// spaces", 1 "does not bound spaces"; 3 for another value, else as qelSetBoundSpaces.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus qelSetSpaceBoundingSetting(KvDbObject* obj, int setting);

#pragma once
/// \file The drawing the module's code works on and what it reads of it in
/// passing: the host's working drawing, an object's own drawing, settings of the
/// working drawing, the UCS, and the handle paths that place objects of external
/// references.
#include "ZevaBaseDb/QzArray.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;
class KvDbObject;

namespace zq {

/// The host's working drawing; null while there is none (or no host services).
KvDbDatabase* workingDrawing();
/// The drawing that holds the object; the working drawing for a null object or one
/// that is in no drawing.
KvDbDatabase* drawingOf(const KvDbObject* object);
/// The length precision of the working drawing's areas settings; 2 without them.
int lengthPrecision();
/// The working drawing's collection type (the area rules its rooms follow).
int currentCollectionType();
/// The angle of the current UCS's x axis to the world x axis, in the plan.
double ucsAngle();
/// Whether two reference paths name the same handles in the same order.
bool samePath(const QzArray<KvDbHandle>& a, const QzArray<KvDbHandle>& b);

} // namespace zq

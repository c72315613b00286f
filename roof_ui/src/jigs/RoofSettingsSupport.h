#pragma once
/// \file What the dialog manager's settings groups share: styles stored by name, angles
/// stored in degrees, and the working drawing.
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class KvRxClass;

namespace zeva::roofui::settings {

/// The working drawing (null without one).
KvDbDatabase* workingDrawing();
/// The drawing's style of the class filed under `name`; a name that is empty or names
/// nothing gives the standard style when `standardFallback`, else the null id.
KvDbObjectId styleIdByName(KvRxClass* cls, const CString& name, bool standardFallback);
/// The name of the style of the class with that id; empty when it names none.
CString styleNameById(KvRxClass* cls, const KvDbObjectId& id);

constexpr double kPi = 3.14159265358979323846;
/// Angles are stored in degrees and held in radians.
inline double toRadians(double degrees) { return degrees * kPi / 180.0; }
inline double toDegrees(double radians) { return radians * 180.0 / kPi; }

} // namespace zeva::roofui::settings

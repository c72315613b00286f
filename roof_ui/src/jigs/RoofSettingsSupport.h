#pragma once
/// \file What the dialog manager's settings groups share: styles stored by name, angles
/// stored in degrees, the working drawing, and the window styles a roof-window command takes back.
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

/// Whether the working drawing holds the window-style dictionary and its standard style. The
/// roof-window palette and sheet show the standard style without filing it (a null style stands
/// for it); a command reads both as it starts, to take back what it made when it ends: the
/// dictionary the sheet's preview files in a drawing without one, and the standard style a
/// placed window made when that window is taken back.
void windowStylesHeld(bool& dictionary, bool& standard);
/// The style a window is given: the chosen one, else (null: the standard style the sheet or
/// palette showed) the drawing's standard window style, made when the drawing has none.
KvDbObjectId madeStandardWindowStyle(const KvDbObjectId& chosen);
/// Takes back the standard window style unless the drawing had it, and the window-style
/// dictionary when the drawing had none and nothing else is filed in it.
void takeBackWindowStyles(bool hadDictionary, bool hadStandard);
/// Whether one of the roof windows records the drawing's standard window style.
bool anyUsesStandardWindowStyle(const KvDbObjectIdArray& windows);

constexpr double kPi = 3.14159265358979323846;
/// Angles are stored in degrees and held in radians.
inline double toRadians(double degrees) { return degrees * kPi / 180.0; }
inline double toDegrees(double radians) { return radians * 180.0 / kPi; }

} // namespace zeva::roofui::settings

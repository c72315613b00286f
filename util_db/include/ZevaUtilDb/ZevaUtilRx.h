#pragma once
/// \file Run-time class members of the drawing utilities' classes and the way they register with
/// the host: drawing-format version 33, maintenance version 0, proxy flags 895, DXF name = class
/// name in upper case, description "ZevaUtilDb|Product Desc: …". Registration is guarded as
/// every module's is (ZevaBaseDb/ZevaDbRx.h).
#include <string>

#include "ZevaBaseDb/ZevaDbRx.h"
#include "ZevaBaseDb/ZevaDbSettingsSupport.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbObjectId.h"
#include "kvrx/KvRxObject.h"

#define ZEVA_UTILDB_API KV_EXPORT

class KvDbDatabase;
class KvDbDwgFiler;

namespace zu {
/// The module's name, as it registers and loads its resources.
inline constexpr const wchar_t* kModuleName = L"ZevaUtilDb";
/// The framework versions of the filed classes: first filed with 20, filed with 80.
inline constexpr short kBirthVersion = 20;
inline constexpr short kFrameworkVersion = 80;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
/// The answer for a style that a symbol line uses, which is therefore not deleted.
inline constexpr Korv::ErrorStatus kStyleInUse = static_cast<Korv::ErrorStatus>(105);
ZEVA_UTILDB_API KvRxClass* registerDbKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor);
ZEVA_UTILDB_API KvRxClass* registerNoCtor(const wchar_t* name, const wchar_t* parent);
/// The module's resource text `id` (served from the framework's resource module); empty when
/// it lacks it.
ZEVA_UTILDB_API std::wstring moduleText(unsigned id);
/// The working drawing of the host (null without one).
ZEVA_UTILDB_API KvDbDatabase* workingDrawing();
/// The drawing an object is read into, else the working drawing: ids bound while reading
/// belong to the object's own drawing, also when it is read into a side drawing.
ZEVA_UTILDB_API KvDbDatabase* drawingOf(const KvDbObject* object);
} // namespace zu

/// In the class body: the host's members, the one creation function (shared with the legacy
/// registration) and the typed opens (16 null id, 46 another class, 3 no transaction manager).
#define ZU_DECLARE_MEMBERS(CLASS_NAME) ZEVA_DECLARE_MEMBERS(CLASS_NAME)

#define ZU_DEFINE_DB(CLASS_NAME, PARENT_NAME)                                                                          \
    ZEVA_DEFINE_CTOR(CLASS_NAME)                                                                                       \
    ZEVA_DEFINE_RX(CLASS_NAME, zu::registerDbKind(L## #CLASS_NAME, PARENT_NAME, &CLASS_NAME::pseudoConstructor))

#pragma once
/// \file Entity, layer and cache utilities: static functions every module
/// calls on identifiers, classes, the extended-data application and units.
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;
class KvRxClass;

class ZEVA_BASEDB_API QzDbUtils {
public:
    /// The system's extended-data application name, "ZintarelXData".
    static const wchar_t* qzAppName();
    /// True when the identifier is not null and the host reports it valid.
    static bool checkId(const KvDbObjectId& id);
    /// The run-time class of the object behind the identifier; null for a null or
    /// invalid identifier, for an erased object (unless `erasedToo`) and when only
    /// the root object class is known.
    static KvRxClass* getClass(const KvDbObjectId& id, bool erasedToo = false);
    /// Makes sure "ZintarelXData" is registered in the drawing: 124 for no
    /// drawing, 6 when the record cannot be created, otherwise the status of
    /// the opens and of the addition (0 when the name is there already).
    [[nodiscard]] static Korv::ErrorStatus registerQZApp(KvDbDatabase* db);
    /// Converts a length in metres into the linear unit of the working drawing,
    /// in place; unchanged without a working drawing or when the drawing's unit
    /// is the metre (unit code 2).
    static void transfFromMetersInDWGUnit(double& length);
    /// The framework's linear unit code of a drawing (2 metre, 23 decimetre,
    /// 24 centimetre, 25 millimetre, 30 foot, 31 inch), from its insertion units.
    static int dwgUnitCode(KvDbDatabase* db);
};

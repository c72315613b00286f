#pragma once
// What the room and group grids share for area cells: the area unit of the
// current drawing's setup for a header, and an area value as cell text.
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelGeTol.h"

namespace zeva::areas {

// The area unit shown in area headers: the shown unit in unit mode 1, else the
// drawing setup's own area suffix.
inline CString areaUnitText() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (QelUnit::unitMode(db) == 1) return qntDbText(8222);
    CString suffix;
    QelDbVarsDwgSetup* setup = nullptr;
    if (db != nullptr && QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead) == Korv::eOk && setup != nullptr) {
        suffix = setup->areaSuffix().c_str();
        setup->close();
    }
    return suffix;
}

// An area as text: with a rounding type through the room manager's rounding
// to its step, without one to `precision` decimals.
inline CString areaCellText(short roundingType, double precision, double value) {
    CString text;
    if (roundingType > 0 &&
        JnDbAreaRoomManager::instance().formatRoundedValue(roundingType, precision, value, text) == Korv::eOk)
        return text;
    text.Format(L"%.*f", static_cast<int>(precision), value);
    return text;
}

} // namespace zeva::areas

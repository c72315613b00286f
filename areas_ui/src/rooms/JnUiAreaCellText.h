#pragma once
// What the room and group grids share for their cells: the area and length
// units of the current drawing's setup for a header, an area value as cell
// text, and a room's number and description as its rows show them.
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbUtils.h"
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

// The length unit shown in length headers: the shown unit in unit mode 1,
// else inches.
inline CString lengthUnitText() {
    return QelUnit::unitMode(kvdbHostApplicationServices()->workingDatabase()) == 1 ? qntDbText(8221) : CString(L"In.");
}

// A room's number and description with its story and "-" in front where the
// room's style adds the story to them.
inline void storyNamedTexts(const KvDbObjectId& roomId, const CString& level, CString& number, CString& description) {
    bool toName = false, toNumber = false;
    // A room whose style cannot be read is written without its story in front, as one whose style adds none.
    if (!roomId.isNull()) (void)JnDbAreaRoomManager::instance().getStoryNamingOfObject(roomId, toName, toNumber);
    if (toNumber) number = level + L"-" + number;
    if (toName) description = level + L"-" + description;
}

// An area as text: with a rounding type through the room manager's rounding
// to its step, without one to `precision` decimals.
inline CString areaCellText(short roundingType, double precision, double value) {
    CString text;
    if (roundingType > 0 &&
        JnDbAreaRoomManager::instance().formatRoundedValue(roundingType, precision, value, text) == Korv::eOk)
        return text;
    if (QzDbUtils::shownText(static_cast<int>(precision), value, text, false) != Korv::eOk) text.Empty();
    return text;
}

} // namespace zeva::areas

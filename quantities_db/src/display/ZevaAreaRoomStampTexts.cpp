/// \file Stamp texts of area rooms and their sub-areas.
#include "ZevaQuantitiesDb/ZevaAreaRoomStampTexts.h"

#include <cmath>
#include <string>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelUnit.h"
#include "qelbase/QelUnitFormat.h"
#include "qelprofile/QelGeRing.h"

namespace zq {

bool RoomStampSettings::read(KvDbDatabase* db) {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, db);
    if (vars == nullptr) return false;
    lengthPrecision = static_cast<int>(vars->lengthPrecision());
    roundingType = vars->useAreaRounding() ? static_cast<int>(vars->areaRoundingType()) : 0;
    stepOrPrecision = roundingType != 0 ? vars->areaRoundingValue() : vars->areaPrecision();
    collectionType = static_cast<int>(vars->collectionType());
    vars->close();
    return true;
}

StampUnits StampUnits::ofDrawing(KvDbDatabase* db) {
    if (db == nullptr) db = kvdbHostApplicationServices()->workingDatabase();
    StampUnits units;
    int unit = QelUnit::kNoUnit;
    QelDbVarsDwgSetup* setup = nullptr;
    if (db != nullptr && QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead, false) == Korv::eOk) {
        units.imperial = setup->measurement() != 1;
        unit = setup->linearUnit();
        setup->close();
    } else {
        unit = QelUnit::linearUnitOf(db);
    }
    const double perMetre = QelUnit::unitsPerMeter(unit);
    if (perMetre > 0.0)
        units.lengthFactor = units.imperial ? QelUnit::unitsPerMeter(QelUnit::kInch) / perMetre : 1.0 / perMetre;
    if (units.imperial) {
        // The values come as square feet and inches.
        const int precision = units.imperialPrecision;
        units.imperialFormatter = [precision](double value, bool area) {
            return CString(area ? qelbase::formatImperialArea(value, QelUnit::kFoot, precision).c_str()
                                : qelbase::formatImperialLength(value, QelUnit::kInch, precision).c_str());
        };
    }
    return units;
}

double StampUnits::areaValue(double drawingArea) const {
    const double a = drawingArea * lengthFactor * lengthFactor;
    return imperial ? a / 144.0 : a;
}

double StampUnits::lengthValue(double drawingLength) const { return drawingLength * lengthFactor; }

CString stampLabel(const CString& label, unsigned textId) {
    CString text = label;
    if (text == L"@") {
        std::wstring localized;
        text =
            QelResMgr::loadString(ZevaDbAppQuantities::moduleNameText(), textId, localized) ? localized.c_str() : L"";
    }
    if (!text.IsEmpty()) text += L" ";
    return text;
}

CString stampSuffix(const CString& raw) {
    CString text = raw;
    text.Replace(L'$', L' ');
    return text;
}

RoomStampTexts::RoomStampTexts(const RoomStampSettings& settings, const StampUnits& units)
    : mSettings(settings), mUnits(units) {}

namespace {
CString imperialText(const StampUnits& units, double value, bool area) {
    if (units.imperialFormatter) return units.imperialFormatter(value, area);
    CString text;
    if (QzDbUtils::round(static_cast<double>(units.imperialPrecision), value, text, false) != Korv::eOk) text.Empty();
    return text;
}
} // namespace

namespace {
CString metricAreaText(const RoomStampSettings& settings, double value) {
    CString text;
    // The manager counts an unusable step (<= 0, NaN) as no step.
    (void)JnDbAreaRoomManager::instance().formatRoundedValue(settings.roundingType, settings.stepOrPrecision, value,
                                                             text);
    return text;
}
} // namespace

CString RoomStampTexts::area(double drawingArea) const {
    const double value = mUnits.areaValue(drawingArea);
    if (mUnits.imperial) return imperialText(mUnits, value, true);
    return metricAreaText(mSettings, value);
}

CString RoomStampTexts::roomArea(const ZevaDbAreaRoom& room, AreaKind kind) const {
    const bool living = kind == AreaKind::kLiving, unfinished = kind == AreaKind::kUnfinished;
    // Written to a precision, a room's total is the sum of its parts as the
    // forms and the XML evaluation show them (outline, sub-areas, reduction),
    // so that the stamp and every file give the room the same figure. A
    // rounding step rounds the total itself, as it always has.
    if (mUnits.imperial || mSettings.roundingType != 0)
        return area(living ? room.livingArea() : unfinished ? room.unfinishedArea() : room.area());
    const int decimals = static_cast<int>(mSettings.stepOrPrecision);
    const double factor = mUnits.areaValue(1.0);
    const double value = living       ? room.livingAreaOfShownParts(factor, decimals)
                         : unfinished ? room.unfinishedAreaOfShownParts(factor, decimals)
                                      : room.areaOfShownParts(factor, decimals);
    return metricAreaText(mSettings, value);
}

CString RoomStampTexts::length(double drawingLength) const {
    const double value = mUnits.lengthValue(drawingLength);
    if (mUnits.imperial) return imperialText(mUnits, value, false);
    CString text;
    if (QzDbUtils::shownText(mSettings.lengthPrecision, value, text, false) != Korv::eOk) text.Empty();
    return text;
}

void RoomStampTexts::readLabels() {
    if (mLabelsRead) return;
    mLabelsRead = true;
    if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp()) {
        mLiving = stampLabel(app->LA(), 8032);
        mArea = mSettings.collectionType == 2 ? stampLabel(app->RA(), 8078) : stampLabel(app->A(), 8033);
        mUnfinished = stampLabel(app->UA(), 8136);
        mPerimeter = stampLabel(app->C(), 8034);
        mSector = mSettings.collectionType == 2 ? stampLabel(app->enclosure(), 8075) : stampLabel(app->sector(), 8035);
        mTlff = stampLabel(app->TLFF(), 8037);
        mTluf = stampLabel(app->TLUF(), 8036);
        mFloorFinish = stampLabel(app->floorFinish(), 8038);
    }
    mAreaSuffix = ZevaDbDispRepAreaRoom::roomSuffix(L"AreaSuffix", 8222);
    mPerimeterSuffix = ZevaDbDispRepAreaRoom::roomSuffix(L"PerimeterSuffix", 8391);
}

bool RoomStampTexts::showsValues(const ZevaDbAreaRoom& room) const {
    return static_cast<int>(room.collectionType()) == mSettings.collectionType;
}

void RoomStampTexts::roomFields(const ZevaDbAreaRoom& room, bool storyToNumber, bool storyToName, int freeFields,
                                std::vector<StampFieldText>& out) {
    out.clear();
    const CString story = room.level().c_str();
    CString number = room.roomNumber();
    if (storyToNumber) number = story + L"-" + number;
    CString name = room.description();
    if (storyToName) name = story + L"-" + name;
    out.push_back({0, number});
    out.push_back({1, name});
    if (!showsValues(room)) return;
    readLabels();
    const bool din2016 = mSettings.collectionType == 2;
    out.push_back({2, mLiving + roomArea(room, AreaKind::kLiving) + mAreaSuffix});
    out.push_back({3, mArea + roomArea(room, AreaKind::kArea) + mAreaSuffix});
    out.push_back({4, mUnfinished + roomArea(room, AreaKind::kUnfinished) + mAreaSuffix});
    out.push_back({5, mPerimeter + length(room.perimeter()) + mPerimeterSuffix});
    out.push_back({6, room.usageType()});
    out.push_back({7, room.detailedUsage()});
    if (!din2016) out.push_back({8, room.NFADivision()});
    CString sector;
    // A room without a sector character shows the label alone.
    const wchar_t c = room.sector();
    const CString character = c != 0 ? CString(c) : CString();
    if (din2016) sector.Format(L"%s(%s)", mSector.GetString(), character.GetString());
    else sector.Format(L"%s%s", mSector.GetString(), character.GetString());
    out.push_back({9, sector});
    out.push_back({10, mTlff + room.tlff()});
    out.push_back({11, mTluf + room.tluf()});
    out.push_back({12, mFloorFinish + room.floorFinish()});
    const QzArray<ZevaDbAreaRoom::FreeAttr>& attrs = room.freeAttributes();
    for (INT_PTR k = 0; k < attrs.GetSize() && k < freeFields; ++k) {
        CString text;
        text.Format(L"%s %s", attrs[k].name.GetString(), attrs[k].value.GetString());
        out.push_back({13 + static_cast<int>(k), text});
    }
}

void RoomStampTexts::subAreaFields(const ZevaDbAreaRoom& room, int index, std::vector<StampFieldText>& out) {
    out.clear();
    const QzArray<ZevaDbAreaRoom::SubAreaData>& subs = room.subAreas();
    if (index < 0 || index >= subs.GetSize()) return;
    const ZevaDbAreaRoom::SubAreaData& sub = subs[index];
    out.push_back({0, sub.name});
    if (!showsValues(room)) return;
    readLabels();
    const bool fixed = room.isFixedReduction(), global = room.isGlobalFixedReduction();
    const double fixedReduction = room.fixedReduction(), prop = room.propReduction();
    out.push_back({1, mLiving + area(sub.livingArea(fixed, global, fixedReduction, prop)) + mAreaSuffix});
    out.push_back({2, mArea + area(sub.area(fixed, global, fixedReduction, prop)) + mAreaSuffix});
    out.push_back({3, mUnfinished + area(sub.unfinishedArea()) + mAreaSuffix});
    double perimeter = 0.0;
    for (int i = 0; i < sub.profile.numRings(); ++i) perimeter += sub.profile.ringAt(i)->length();
    out.push_back({4, mPerimeter + length(perimeter) + mPerimeterSuffix});
}

} // namespace zq

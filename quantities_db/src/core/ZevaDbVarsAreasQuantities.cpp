/// \file The settings object: fields, defaults, standard values and access.
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "qelbase/QelUnit.h"

#include <cmath>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbTransactionManager.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelScaleInfo.h"

ZQ_DEFINE_DB(ZevaDbVarsAreasQuantities, L"QelDbVars")

bool ZevaDbVarsAreasQuantities::localAreaEval::operator==(const localAreaEval& o) const {
    return objectId == o.objectId && xrefId == o.xrefId && handle == o.handle && xrefHandle == o.xrefHandle &&
           refPath == o.refPath && o.refPath == refPath;
}
bool ZevaDbVarsAreasQuantities::areaEval::operator==(const areaEval& o) const {
    return xrefName == o.xrefName && handle == o.handle && selected == o.selected && number == o.number &&
           description == o.description && level == o.level;
}
bool ZevaDbVarsAreasQuantities::qntId::operator==(const qntId& o) const {
    if (kind != o.kind || ids.GetSize() != o.ids.GetSize() || flags.GetSize() != o.flags.GetSize()) return false;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (ids[i] != o.ids[i]) return false;
    for (INT_PTR i = 0; i < flags.GetSize(); ++i)
        if (flags[i] != o.flags[i]) return false;
    return true;
}
bool ZevaDbVarsAreasQuantities::xrefQntId::operator==(const xrefQntId& o) const {
    if (xrefDefId != o.xrefDefId || objectHandle != o.objectHandle || xrefHandle != o.xrefHandle ||
        refPath != o.refPath || ids.GetSize() != o.ids.GetSize())
        return false;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (!(ids[i] == o.ids[i])) return false;
    return true;
}

ZevaDbVarsAreasQuantities::ZevaDbVarsAreasQuantities() : ZevaDbVarsOf(kVersion) { setToDefaults(); }
ZevaDbVarsAreasQuantities::~ZevaDbVarsAreasQuantities() = default;

void ZevaDbVarsAreasQuantities::emptyLists() {
    mRoomsForAreaEval.RemoveAll();
    mGroupsForAreaEval.RemoveAll();
    mGRVForAreaEval.RemoveAll();
    mExtRoomsForAreaEval.RemoveAll();
    mExtGroupsForAreaEval.RemoveAll();
    mExtGRVForAreaEval.RemoveAll();
    mXRefQntIds.RemoveAll();
}

void ZevaDbVarsAreasQuantities::setToDefaults() {
    mRoomNumber = L"01";
    mGroupNumber = L"01";
    mQuantityId = 1;
    mIntQntId = 1;
    mLengthPrecision = mAreaPrecision = mVolumePrecision = 2.0;
    mUseAreaRounding = false;
    mAreaRoundingType = kRoundNearest;
    mAreaRoundingValue = 0.25;
    mCalculationType = kCalculation0;
    mCollectionType = kDin277_2016;
    mNeglectBelowFlag = true;
    mNegligibleArea = 0.1;
    mWallArea = true;
    mMinWallArea = 2.5;
    mMinWallWidth = 0.175;
    mWallVolume = true;
    mMinWallVolume = 0.5;
    mFloorSlabArea = true;
    mMinFloorSlabArea = 0.1;
    mFloorSlabVolume = false;
    mMinFloorSlabVolume = 0.5;
    mWallAreaChanged = mSlabAreaChanged = false;
    mQIDLayersStatus = mIncludeSketch = mUseVmrStory = mVOB2006 = true;
    mConsiderRFBToContour = mIgnoreDemolishedToContour = mConsiderRFBToRMM = mIgnoreDemolishedToRMM = true;
    emptyLists();
    mExportStatus = 0;
    mRoomsSpacesToggle = 1;
}

namespace {

CString formatted(double value) {
    CString s;
    s.Format(L"%f", value);
    return s;
}

// A minimum size read from the settings store. Stored values are in the metric
// reference unit (millimetres); the drawing's value is the stored one brought
// into drawing units linearly (power 1, 2 or 3 of the unit factor), so that a
// stored 200000 mm² stays 200000 mm² in a metric drawing.
double readMinimum(QzRegistry_& reg, const wchar_t* name, double reference, double unitFactor, int power) {
    double read = reference;
    if (!reg.getDouble(name, read, formatted(reference)) || !std::isfinite(read) || read < 0) read = reference;
    return read * std::pow(unitFactor, power);
}

} // namespace

Korv::ErrorStatus ZevaDbVarsAreasQuantities::setToStandard(KvDbDatabase* db) {
    if (Korv::ErrorStatus es = ZevaDbVarsOf::setToStandard(db); es != Korv::eOk) return es;
    // Metric references in millimetre units; an imperial drawing works in inches.
    const double negligible = 100000.0, wallArea = 2500000.0, wallWidth = 175.0, wallVolume = 500000000.0,
                 slabArea = 100000.0, slabVolume = 500000000.0;
    const bool imperial = db != nullptr && db->measurement() == KvDb::kEnglish;
    double u = imperial ? 1.0 / 25.4 : 1.0;
    // A drawing in metres, decimetres or centimetres takes the millimetre references in its
    // own unit (a millimetre drawing and one without a known unit keep them as they are).
    if (!imperial) {
        switch (QelUnit::linearUnitOf(db)) {
        case QelUnit::kMeter: u = 0.001; break;
        case QelUnit::kDecimeter: u = 0.01; break;
        case QelUnit::kCentimeter: u = 0.1; break;
        default: break;
        }
    }

    QzRegistry_ area(L"Area_Module", KvDb::kForRead, L"AREA_MODULE", false);
    const double negligibleValue = readMinimum(area, L"NegligibleArea", negligible, u, 2);

    QzRegistry_ quantities(L"Quantities_Module", KvDb::kForRead, L"QUANTITIES_MODULE", false);
    bool wallAreaRule = true, wallVolumeRule = true, slabAreaRule = true, slabVolumeRule = false;
    if (!quantities.getBool(L"WallArea", wallAreaRule, L"TRUE")) wallAreaRule = true;
    const double minWallArea = readMinimum(quantities, L"MinWallArea", wallArea, u, 2);
    const double minWallWidth = readMinimum(quantities, L"MinWallWidth", wallWidth, u, 1);
    if (!quantities.getBool(L"WallVolume", wallVolumeRule, L"TRUE")) wallVolumeRule = true;
    const double minWallVolume = readMinimum(quantities, L"MinWallVolume", wallVolume, u, 3);
    if (!quantities.getBool(L"FloorSlabArea", slabAreaRule, L"TRUE")) slabAreaRule = true;
    const double minSlabArea = readMinimum(quantities, L"MinFloorSlabArea", slabArea, u, 2);
    if (!quantities.getBool(L"FloorSlabVolume", slabVolumeRule, L"FALSE")) slabVolumeRule = false;
    const double minSlabVolume = readMinimum(quantities, L"MinFloorSlabVolume", slabVolume, u, 3);

    mNegligibleArea = negligibleValue;
    mWallArea = wallAreaRule;
    mMinWallArea = minWallArea;
    mMinWallWidth = minWallWidth;
    mWallVolume = wallVolumeRule;
    mMinWallVolume = minWallVolume;
    mFloorSlabArea = slabAreaRule;
    mMinFloorSlabArea = minSlabArea;
    mFloorSlabVolume = slabVolumeRule;
    mMinFloorSlabVolume = minSlabVolume;
    return Korv::eOk;
}

ZevaDbVarsAreasQuantities::CollectionType ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType() {
    ZevaDbVarsAreasQuantities* vars = get(KvDb::kForRead);
    if (vars == nullptr) return kDin277_2016;
    CollectionType type = vars->collectionType();
    vars->close();
    return type;
}

Korv::ErrorStatus ZevaDbVarsAreasQuantities::open(ZevaDbVarsAreasQuantities*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                                  bool openErased) {
    return zq::openAs(out, id, [&](KvDbObject*& o) { return kvdbOpenObject(o, id, mode, openErased); });
}

Korv::ErrorStatus ZevaDbVarsAreasQuantities::openTrans(ZevaDbVarsAreasQuantities*& out, KvDbObjectId id,
                                                       KvDb::OpenMode mode, bool openErased) {
    out = nullptr;
    KvDbDatabase* db = id.database();
    KvDbTransactionManager* tm = db ? db->transactionManager() : nullptr;
    if (!id.isNull() && tm == nullptr) return Korv::eBadInput;
    return zq::openAs(out, id, [&](KvDbObject*& o) { return tm->getObject(o, id, mode, openErased); });
}

double ZevaDbVarsAreasQuantities::roundArea(double value, int roundingType, double step, double precision) {
    auto plain = [](double v, double places) {
        const double f = std::pow(10.0, places);
        return std::floor(v * f + 0.5) / f;
    };
    if (roundingType == kRoundPlain || step <= 0) return plain(value, precision);
    const double v = plain(value, 11);
    const double steps = v / step;
    double whole = std::trunc(steps);
    const double fraction = steps - whole;
    if (roundingType == kRoundUp && fraction > 1e-9) whole += 1;
    else if (roundingType == kRoundNearest && fraction >= 0.5 - 1e-9) whole += 1;
    return whole * step;
}

const wchar_t* ZevaDbVarsAreasQuantities::displayName(CString& name) const {
    std::wstring text;
    if (!QelResMgr::loadString(L"ZevaQuantitiesDb", 8019, text)) text = className();
    name = text.c_str();
    return name.GetString();
}

Korv::ErrorStatus ZevaDbVarsAreasQuantities::scaleBy(const QelScaleInfo& info) {
    return scaleBy(info.isValid() ? info.scaleFactor() : 1.0);
}

Korv::ErrorStatus ZevaDbVarsAreasQuantities::scaleBy(double f) {
    assertWriteEnabled();
    mNegligibleArea *= f * f;
    mMinWallArea *= f * f;
    mMinFloorSlabArea *= f * f;
    mMinWallWidth *= f;
    mMinWallVolume *= f * f * f;
    mMinFloorSlabVolume *= f * f * f;
    return Korv::eOk;
}

// Light entities, the sun of a viewport and the switch of their enabler.
#include <cmath>

#include "KvDbImp.h"
#include "kvdb/KvDbLight.h"

KV_DEFINE_MEMBERS_CREATABLE(KvDbLight, KvDbEntity, 0, 0, 0, L"LIGHT", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbSun, KvDbObject, 0, 0, 0, L"SUN", nullptr)

namespace kvdbi {
void initLightClasses() {
    KvDbLight::rxInit();
    KvDbSun::rxInit();
}
} // namespace kvdbi

namespace {
const double kLightPi = 3.14159265358979323846;
double gLatitude = 50.0, gLongitude = 8.0;
bool gSceneEnabler = true;
} // namespace

void kvdbSunLocation(double& latitude, double& longitude) {
    latitude = gLatitude;
    longitude = gLongitude;
}
void kvdbSetSunLocation(double latitude, double longitude) {
    gLatitude = latitude;
    gLongitude = longitude;
}
bool kvdbSceneEnablerLoaded() { return gSceneEnabler; }
void kvdbSetSceneEnablerLoaded(bool loaded) { gSceneEnabler = loaded; }

// ---- light -----------------------------------------------------------------------------------
KvDbLight::KvDbLight() = default;
KvDbLight::~KvDbLight() = default;
Korv::ErrorStatus KvDbLight::setName(const wchar_t* name) {
    if (!name) return Korv::eBadInput;
    KV_SET(mName, name);
}
Korv::ErrorStatus KvDbLight::setLightType(int type) { KV_SET(mType, type); }
Korv::ErrorStatus KvDbLight::setPosition(const KvGePoint3d& p) { KV_SET(mPosition, p); }
Korv::ErrorStatus KvDbLight::setTargetLocation(const KvGePoint3d& p) { KV_SET(mTarget, p); }
Korv::ErrorStatus KvDbLight::setFalloffAngle(double radians) {
    if (!std::isfinite(radians) || radians < 0.0 || radians > kLightPi) return Korv::eBadInput;
    KV_SET(mFalloff, radians);
}
Korv::ErrorStatus KvDbLight::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    mPosition.transformBy(m);
    mTarget.transformBy(m);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbLight::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeString(mName.c_str());
    f->writeInt32(mType);
    f->writePoint3d(mPosition);
    f->writePoint3d(mTarget);
    f->writeDouble(mFalloff);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbLight::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int32 type = 0;
    f->readString(mName);
    f->readInt32(&type);
    f->readPoint3d(&mPosition);
    f->readPoint3d(&mTarget);
    f->readDouble(&mFalloff);
    mType = type;
    return f->filerStatus();
}

// ---- sun -------------------------------------------------------------------------------------
KvDbSun::KvDbSun() = default;
KvDbSun::~KvDbSun() = default;
Korv::ErrorStatus KvDbSun::setDateTime(const KvDbDate& date) {
    assertWriteEnabled();
    mDate = date;
    mHasDate = true;
    return Korv::eOk;
}

// Declination from the day of the year (Cooper's formula), the hour angle from
// the clock time taken as solar time; x east, y north, z up.
Korv::ErrorStatus KvDbSun::skyParameters(KvGiSkyParameters& params) const {
    assertReadEnabled();
    if (!mHasDate) return Korv::eNotApplicable;
    const int month = mDate.month(), day = mDate.day(), year = mDate.year();
    if (month < 1 || month > 12 || day < 1 || day > 31) return Korv::eNotApplicable;
    static const int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int dayOfYear = kBefore[month - 1] + day + (leap && month > 2 ? 1 : 0);
    const double rad = kLightPi / 180.0;
    const double declination = 23.45 * rad * std::sin(2.0 * kLightPi * (284 + dayOfYear) / 365.0);
    const double hours = mDate.hour() + mDate.minute() / 60.0 + mDate.second() / 3600.0;
    const double hourAngle = 15.0 * rad * (hours - 12.0);
    const double lat = gLatitude * rad;
    const double sinAlt =
        std::sin(lat) * std::sin(declination) + std::cos(lat) * std::cos(declination) * std::cos(hourAngle);
    const double alt = std::asin(std::max(-1.0, std::min(1.0, sinAlt)));
    // Components towards east, north and up of the unit vector to the sun.
    const double east = -std::cos(declination) * std::sin(hourAngle);
    const double north =
        std::cos(lat) * std::sin(declination) - std::sin(lat) * std::cos(declination) * std::cos(hourAngle);
    params.setSunDirection(KvGeVector3d(east, north, std::sin(alt)));
    return Korv::eOk;
}
Korv::ErrorStatus KvDbSun::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeBool(mHasDate);
    const int parts[7] = {mDate.year(),   mDate.month(),  mDate.day(),        mDate.hour(),
                          mDate.minute(), mDate.second(), mDate.millisecond()};
    for (int v : parts) f->writeInt32(v);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbSun::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbObject::dwgInFields(f); es != Korv::eOk) return es;
    f->readBool(&mHasDate);
    Korv::Int32 parts[7] = {};
    for (Korv::Int32& v : parts) f->readInt32(&v);
    mDate.setDate(static_cast<short>(parts[1]), static_cast<short>(parts[2]), static_cast<short>(parts[0]));
    mDate.setTime(static_cast<short>(parts[3]), static_cast<short>(parts[4]), static_cast<short>(parts[5]),
                  static_cast<short>(parts[6]));
    return f->filerStatus();
}

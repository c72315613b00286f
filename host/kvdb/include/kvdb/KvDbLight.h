#pragma once
// Lights of the scene: light entities (distant, point, spot) and the sun of a
// viewport with its sky parameters. Both classes belong to the host's scene
// enabler; while it is not loaded, kvdbSceneEnablerLoaded() answers false and
// modules leave lights aside.
#include <string>

#include "kvdb/KvDbDate.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbObject.h"

/// The sky as the sun of a viewport sees it; sunDirection points from the scene
/// towards the sun (not necessarily of unit length).
class KV_EXPORT KvGiSkyParameters {
public:
    KvGeVector3d sunDirection() const { return mSunDirection; }
    void setSunDirection(const KvGeVector3d& v) { mSunDirection = v; }

private:
    KvGeVector3d mSunDirection{0, 0, 1};
};

/// A light entity. Types 1 distant, 2 point, 3 spot; other values are kept as set.
class KV_EXPORT KvDbLight : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbLight);
    KvDbLight();
    ~KvDbLight() override;
    const std::wstring& name() const {
        assertReadEnabled();
        return mName;
    }
    [[nodiscard]] Korv::ErrorStatus setName(const wchar_t* name);
    int lightType() const {
        assertReadEnabled();
        return mType;
    }
    [[nodiscard]] Korv::ErrorStatus setLightType(int type);
    KvGePoint3d position() const {
        assertReadEnabled();
        return mPosition;
    }
    [[nodiscard]] Korv::ErrorStatus setPosition(const KvGePoint3d& p);
    KvGePoint3d targetLocation() const {
        assertReadEnabled();
        return mTarget;
    }
    [[nodiscard]] Korv::ErrorStatus setTargetLocation(const KvGePoint3d& p);
    /// Full cone angle of a spot light, radians.
    double falloffAngle() const {
        assertReadEnabled();
        return mFalloff;
    }
    [[nodiscard]] Korv::ErrorStatus setFalloffAngle(double radians);
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::wstring mName;
    int mType = 2;
    KvGePoint3d mPosition, mTarget{0, 0, -1};
    double mFalloff = 0.872664625997165; // 50 degrees
};

/// The sun of a viewport. Its direction follows a solar formula from the date
/// and time it was given and the location of kvdbSunLocation(); a sun that was
/// never given a date has no sky parameters (eNotApplicable).
class KV_EXPORT KvDbSun : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(KvDbSun);
    KvDbSun();
    ~KvDbSun() override;
    [[nodiscard]] Korv::ErrorStatus setDateTime(const KvDbDate& date);
    bool hasDateTime() const {
        assertReadEnabled();
        return mHasDate;
    }
    KvDbDate dateTime() const {
        assertReadEnabled();
        return mDate;
    }
    [[nodiscard]] Korv::ErrorStatus skyParameters(KvGiSkyParameters& params) const;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDbDate mDate;
    bool mHasDate = false;
};

/// Latitude and longitude in degrees (north and east positive) that every sun
/// uses; longitude is kept for the record, the clock time is taken as solar time.
KV_EXPORT void kvdbSunLocation(double& latitude, double& longitude);
KV_EXPORT void kvdbSetSunLocation(double latitude, double longitude);

/// Whether the light classes are available (their enabler loaded). True at start.
KV_EXPORT bool kvdbSceneEnablerLoaded();
KV_EXPORT void kvdbSetSceneEnablerLoaded(bool loaded);

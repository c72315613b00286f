#pragma once
/// \file Static functions over 2D profiles: conversions to and from point lists and
/// hatch loops, and operations on whole profiles.

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"

#include <kvbase/ErrorStatus.h>
#include <kvbase/KvArray.h>
#include <kvge/KvGeCurve2d.h>
#include <kvge/KvGePoint3d.h>

class QelGeProfile;
class QelGeRing;

class ZEVA_BASEDB_API QzDbProfileUtils {
public:
    // ---- point lists, bulges --------------------------------------------------------
    /// Bulge of a line (0), circular or elliptical arc; 15 null curve, 1 spline,
    /// 3 any other curve.
    [[nodiscard]] static Korv::ErrorStatus getBulge(KvGeCurve2d* curve, double& bulge);
    /// A new profile (owned by the caller) with one counter-clockwise ring from the
    /// points and bulges; 15 when a ring or profile cannot be made.
    [[nodiscard]] static Korv::ErrorStatus createProfile(KvArray<KvGePoint2d>& points, KvArray<double>& bulges,
                                                         QelGeProfile*& profile);
    /// Start points and bulges of the ring's segments, the first point repeated at the
    /// end with bulge 0; 15 for a null ring.
    [[nodiscard]] static Korv::ErrorStatus convertRingToVertices(QelGeRing* ring, KvArray<KvGePoint2d>& points,
                                                                 KvArray<double>& bulges);
    /// Edge curves (KvGeCurve2d*) of a hatch loop into points and bulges; 3 when the
    /// arrays differ in length, 15 for a null curve, 335 for a curve without start.
    [[nodiscard]] static Korv::ErrorStatus convertHatchPathLoopsToPolylineLoops(KvArray<void*>& curves,
                                                                                KvArray<int>& types,
                                                                                KvArray<KvGePoint2d>& points,
                                                                                KvArray<double>& bulges);
    /// The middle point of a three-point arc from p1 to p2 on the bulge's side; always 0.
    static Korv::ErrorStatus getCurvePoint(KvGePoint3d& p1, KvGePoint3d& p2, double bulge, KvGePoint3d& point);

    // ---- whole profiles ---------------------------------------------------------------
    /// Replaces the rings by their union (every ring a filled region); unchanged when a
    /// union fails.
    static void joinRings(QelGeProfile& profile);
    /// One profile per outer ring with copies of the rings inside it; false for null.
    static bool splitProfile(const QelGeProfile* profile, QzArray<QelGeProfile*>& profiles);
    /// Offsets each segment by its own distance (negate: the opposite sign); the first
    /// ring of each offset ring goes into a new profile, null when none is produced or
    /// the profile is null or invalid.
    static QelGeProfile* offsetNonuniform(const QelGeProfile* profile, const QzArray<double>& distances, bool negate);
};

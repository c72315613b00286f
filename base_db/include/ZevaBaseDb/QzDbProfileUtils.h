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
class KvDbArc;
class KvDbEntity;
class KvDbHatch;
class KvDbLine;
class KvDbPolyline;
class KvDbObjectId;
class KvGePlane;
class QelDbGeo;
class QelStreamKorv;
namespace Volumod {
class Body;
class Face;
} // namespace Volumod
#ifndef KV_GI_VISIBILITY_DEFINED
enum KvGiVisibility : int;
#endif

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
    /// Appends one segment per polyline segment (copies; no reorientation); false, with
    /// the ring emptied, when a segment cannot be made.
    static bool dbPolylineToRing(const KvDbPolyline& polyline, QelGeRing& ring);
    /// One profile of one counter-clockwise ring per hatch loop (edge loops or polyline
    /// loops), appended to the emptied list; nothing for a null hatch.
    static void convertHatchLoopsToProfiles(KvDbHatch* hatch, QzArray<QelGeProfile*>& profiles);
    /// Replaces the hatch's loops by polyline loops, one per profile (its first ring).
    static void convertProfilesToHatchLoops(KvDbHatch* hatch, QzArray<QelGeProfile*>& profiles);
    /// Edge curves (KvGeCurve2d*) of a hatch loop into points and bulges; 3 when the
    /// arrays differ in length, 15 for a null curve, 335 for a curve without start.
    [[nodiscard]] static Korv::ErrorStatus convertHatchPathLoopsToPolylineLoops(KvArray<void*>& curves,
                                                                                KvArray<int>& types,
                                                                                KvArray<KvGePoint2d>& points,
                                                                                KvArray<double>& bulges);
    /// The middle point of a three-point arc from p1 to p2 on the bulge's side; always 0.
    [[nodiscard]] static Korv::ErrorStatus getCurvePoint(KvGePoint3d& p1, KvGePoint3d& p2, double bulge,
                                                         KvGePoint3d& point);

    // ---- clipping ---------------------------------------------------------------------
    /// Cuts the entity down to its part inside the profile (XY plane, results at
    /// elevation 0). 0 when the entity stays in use (clipped, or a class that is not
    /// clipped), 3 when nothing lies inside or an input is missing. Pieces beyond the
    /// first are new entities of the same class appended to newEntities (owned by the
    /// caller). The entity may be replaced (the old one deleted) or, for a hatch with
    /// nothing inside, deleted and the pointer set to null.
    [[nodiscard]] static Korv::ErrorStatus clipEntity(KvDbEntity*& entity, QelGeProfile* profile,
                                                      KvArray<void*>& newEntities);
    [[nodiscard]] static Korv::ErrorStatus clipLine(KvDbLine*& line, QelGeProfile* profile,
                                                    KvArray<void*>& newEntities);
    [[nodiscard]] static Korv::ErrorStatus clipArc(KvDbArc*& arc, QelGeProfile* profile, KvArray<void*>& newEntities);
    [[nodiscard]] static Korv::ErrorStatus clipPolyline(KvDbPolyline*& polyline, QelGeProfile* profile,
                                                        KvArray<void*>& newEntities);
    [[nodiscard]] static Korv::ErrorStatus clipHatch(KvDbHatch*& hatch, QelGeProfile* profile,
                                                     KvArray<void*>& newEntities);

    // ---- whole profiles ---------------------------------------------------------------
    /// The area centroid of the profile (of the ring), taken about a point beside the outline
    /// and moved back: the plain centroid sums products of coordinates, which at site
    /// coordinates of millions of metres cancel to nothing and put the point metres off a
    /// small outline. The move is QzDbBodyUtils::homeShift of the outline's lower extents
    /// corner, so an outline near the origin gives the plain figure bit for bit.
    static KvGePoint2d centroid(const QelGeProfile& profile);
    static KvGePoint2d centroid(const QelGeRing& ring);
    /// QelGeProfile::centerPoint (a point well inside) taken beside the outline in the same
    /// way; false for an empty profile.
    static bool centerPoint(const QelGeProfile& profile, KvGePoint2d& point);
    /// Replaces the rings by their union (every ring a filled region); unchanged when a
    /// union fails.
    static void joinRings(QelGeProfile& profile);
    /// One profile per outer ring with copies of the rings inside it; false for null.
    static bool splitProfile(const QelGeProfile* profile, QzArray<QelGeProfile*>& profiles);
    /// Offsets each segment by its own distance (negate: the opposite sign); the first
    /// ring of each offset ring goes into a new profile, null when none is produced or
    /// the profile is null or invalid.
    static QelGeProfile* offsetNonuniform(const QelGeProfile* profile, const QzArray<double>& distances, bool negate);
    /// Draws the profile as filled shells (each outer ring with its holes), the
    /// last piece of the split first.
    static void streamProfileAsShell(const QelGeProfile& profile, QelStreamKorv* stream, KvGiVisibility visibility);

    // ---- profile definitions --------------------------------------------------------------
    /// The definition's profile scaled to the size; false for a bad identifier, an
    /// invalid or empty profile, or a definition whose width or height is below the
    /// point tolerance (the output then holds the unscaled copy).
    static bool getCustomProfile(const KvDbObjectId& definition, const double& width, const double& height,
                                 QelGeProfile& profile);
    /// Width and height of the definition's profile; false (outputs untouched) when
    /// there is no valid profile.
    static bool getProfileSize(const KvDbObjectId& definition, double& width, double& height);

    // ---- profiles of faces and bodies ------------------------------------------------------
    /// The face projected onto the plane as one counter-clockwise ring in the plane's
    /// 2D coordinates: 20 no face, 6 the ring cannot be made.
    [[nodiscard]] static Korv::ErrorStatus getFaceProfile(Volumod::Face* face, const KvGePlane& plane,
                                                          QelGeProfile& profile);
    /// The union of the face profiles of the body; always 0.
    [[nodiscard]] static Korv::ErrorStatus getBodyProfile(Volumod::Body& body, const KvGePlane& plane,
                                                          QelGeProfile& profile);
    /// The section outline of the object's body (after the displayed-geometry update)
    /// in the plane, lifted 0.001 above the body's lowest point when the body lies
    /// wholly above the plane. The outline is in the plane's 2D coordinates (its
    /// origin moved along the normal to the cut), then transformed by the object's
    /// coordinate system unless `keepSectionCoordinates`. A new profile for the
    /// caller; 3 for a null object, 153 (profile null) when the section fails or
    /// yields no valid outline.
    [[nodiscard]] static Korv::ErrorStatus getProfile(const QelDbGeo* entity, Volumod::Body& body,
                                                      QelStreamKorv* stream, const KvGePlane& plane,
                                                      QelGeProfile*& profile, bool keepSectionCoordinates);
};

#pragma once
/// \file The plug-in's roof-line collector: a graphics stream into which the room
/// manager draws one roof, roof slab or freeform roof; it keeps the closed cut
/// lines the object draws, the heights of its arcs and the object's outline, and
/// answers the zone of the roof around a point (the boundary detector the room
/// manager of the quantities module calls).
#include "ZevaQuantitiesDb/JnBoundaryDetector.h"
#include "kvbase/export.h"
#include "qelbase/QelStreamKorv.h"
#include "kvge/KvGeVector2d.h"
#include "qelprofile/QelGeProfile.h"

class KV_EXPORT ZevaUiRoofLinesCollector : public QelStreamKorv, public JnBoundaryDetector {
public:
    KV_DECLARE_MEMBERS(ZevaUiRoofLinesCollector);
    ZevaUiRoofLinesCollector();
    ~ZevaUiRoofLinesCollector() override;
    ZevaUiRoofLinesCollector(const ZevaUiRoofLinesCollector&) = delete;
    ZevaUiRoofLinesCollector& operator=(const ZevaUiRoofLinesCollector&) = delete;

    /// The collector takes the cut lines and heights by the plan's height-line markers.
    bool readsHeightLineMarkers() const override { return true; }

    // ---- stream primitives ----
    /// A closed kind-0 line goes alternately to the first and the second line
    /// profile; a line of fewer than two points only advances the alternation.
    void streamPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind = 0) override;
    /// The centre heights of the arcs go alternately to the first and second cut height.
    void streamArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal, double startAngle,
                   double endAngle) override;
    void streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) override;
    /// Only roofs, roof slabs and mass elements are drawn; others leave every state
    /// unchanged. The object's outline is taken first, its dormer sections after it drew.
    void stream(const KvDbEntity* entity, bool pushEntProps) override;
    using QelStreamKorv::stream;

    // ---- boundary detector ----
    void getRoofZone(const KvGePoint2d& point, QelGeProfile& profile) override;
    bool snapMode() const override;

    /// The lines and the outline as kept: moved beside the origin by the homeShift of the
    /// outline's lower-left corner (of the first line's first point without an outline), so that
    /// the zone's booleans hold far from it; near the origin nothing moves.
    const QelGeProfile& firstLines() const { return mFirst; }
    const QelGeProfile& secondLines() const { return mSecond; }
    const QelGeProfile& outline() const { return mOutline; }
    double firstCutHeight() const { return mFirstHeight; }
    double secondCutHeight() const { return mSecondHeight; }
    bool isGable() const { return mGable; }

private:
    void clearSections();
    void setHome(const KvGePoint2d& corner);
    /// getRoofZone's work on the kept lines, the point given where they were kept.
    void zoneAround(const KvGePoint2d& point, QelGeProfile& region);
    /// Fills the outline profile from the object (W of the roof, slab or freeform
    /// roof); false when a freeform roof cannot be asked (nothing is drawn then).
    bool takeOutline(const KvDbEntity* entity);
    void correctForDormers(QelGeProfile& region, int posA, int posB) const;
    /// A freeform roof's line whose last segment (back to its first point) runs
    /// across the outline, closed along the outline instead; false when it cannot
    /// be (`fallback`: a thin strip beside the closing segment when the offset fails).
    bool closeAgainstOutline(const KvArray<KvGePoint2d>& line, bool fallback, QelGeRing& result) const;

    QelGeProfile mFirst, mSecond, mOutline;
    bool mNextIsFirst = false;
    bool mFreeform = false;
    bool mGable = false;
    bool mArcToggle = true;
    double mFirstHeight = 0.0, mSecondHeight = 0.0;
    /// What the streamed object's lines, outline and dormer sections are moved by.
    KvGeVector2d mHome;
    bool mHomed = false;
    /// Dormer sections at the two cut heights, plain and alternate bodies (entries may be null).
    KvArray<QelGeProfile*> mSections[4];
};

#pragma once
/// \file The 2D contour engine: reduces walls, columns, grid assemblies, virtual
/// boundaries and 2D drawing elements to plan segments, joins them into one planar
/// graph and keeps as room contours the faces that lie in no object. Like the contour
/// engine it keeps its results in module-wide storage so that further picks of one
/// command reuse them (see setDirty).
#include <set>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"

class KvDbCurve;
class KvRxClass;
class QelDbGridAssembly;
class QelDbWall;
class QelGeProfile;
class QelGeRing;
class QelsDbMember;
class ZevaGeSegment2d;

class ZEVA_QNTDB_API QzGeContour2dEng {
public:
    /// Recomputes the results from the objects when they are outdated (dirty) or were
    /// made from other objects; `roomContours` keeps the faces between the objects,
    /// otherwise the outlines around groups of objects are kept. Without ids nothing
    /// is computed.
    QzGeContour2dEng(const KvArray<KvDbObjectId>& ids, bool roomContours);
    QzGeContour2dEng() = default;
    virtual ~QzGeContour2dEng();
    QzGeContour2dEng(const QzGeContour2dEng&) = default;
    QzGeContour2dEng& operator=(const QzGeContour2dEng&) = default;

    QzGeContourEng::Error isValid() const { return mStatus; }

    /// Creates (true) or frees (false) the module-wide results.
    static void initContour2dEng(bool start);
    static void setDirty(bool dirty) { mDirty = dirty; }
    static bool isDirty() { return mDirty; }
    static void setConsiderBSflag(bool flag) { mConsiderBSflag = flag; }
    static bool considerBSflag() { return mConsiderBSflag; }
    /// Chords of an ellipse; a value that is not positive leaves the resolution as it is.
    static void setProfileResolution(int chords);
    static int profileResolution() { return mProfileResolution; }
    /// The result itself (the engine keeps it); callers may remove rings from it.
    static QelGeProfile* contoursProfile() { return mContoursProfile; }

    /// Appends a copy of the smallest result ring holding the point, its segments of
    /// `segmentClass`; kNoContour when no ring holds it or it lies in an object's body.
    [[nodiscard]] QzGeContourEng::Error getInsideRoomContour(QelGeProfile& profile, const KvGePoint3d& point,
                                                             const KvRxClass* segmentClass) const;
    /// The closed contour of one 2D element (open ones closed by a line).
    [[nodiscard]] QzGeContourEng::Error get2dElementClosedContour(KvDbObjectId id, QelGeProfile& profile) const;
    /// True when a segment of the ring comes from a 2D element; then every segment's
    /// creating object is cleared. Otherwise the creating objects are appended to ids.
    static bool has2dElements(QelGeRing* ring, KvArray<KvDbObjectId>* ids);

    /// Base contours: rings (or loose segments) of contour segments in plan.
    [[nodiscard]] static QzGeContourEng::Error getWallBaseContour(const QelDbWall* wall, QelGeProfile& profile);
    /// A column's cross-section in plan (its largest ring).
    [[nodiscard]] static QzGeContourEng::Error getStructuralMemberBaseContour(const QelsDbMember* member,
                                                                              QelGeProfile& profile);
    /// A curtain wall's, curtain-wall unit's or window assembly's outline in plan.
    [[nodiscard]] static QzGeContourEng::Error getAssemblyBaseContour(const QelDbGridAssembly* assembly,
                                                                      QelGeProfile& profile);
    [[nodiscard]] static QzGeContourEng::Error getClosed2dElementBaseContour(const KvDbCurve* curve,
                                                                             QelGeProfile& profile);
    /// The caller owns the segments returned.
    [[nodiscard]] static QzGeContourEng::Error getNonClosed2dElementSegments(const KvDbCurve* curve,
                                                                             std::vector<ZevaGeSegment2d*>& segments);
    /// Replaces every ring of the profile that crosses itself by its bounded faces, each
    /// with the orientation the ring had.
    static void splitSelfIntersectingRing(QelGeProfile& profile);

private:
    [[nodiscard]] QzGeContourEng::Error processContours(std::set<KvDbObjectId>& ids, bool roomContours);
    [[nodiscard]] QzGeContourEng::Error getRoomContour(int index, QelGeProfile& profile,
                                                       const KvRxClass* segmentClass) const;
    static int inRoomContour(const KvGePoint3d& point);
    static bool inObjectsContour(const QelGeRing& ring);

    QzGeContourEng::Error mStatus = QzGeContourEng::kContourOk;

    static bool mDirty;
    static bool mConsiderBSflag;
    static int mProfileResolution;
    static QelGeProfile* mContoursProfile;
    static std::vector<QelGeProfile*> mContoursProfileObjects;
    // The objects the results were made from: results are reused only for the same
    // objects, never handed out for others.
    static std::set<KvDbObjectId> mIds;
};

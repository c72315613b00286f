#pragma once
/// \file The contour engine: unites the plan outlines of the objects that bound rooms and
/// hands out the ring around a point, every segment naming the object it came from. The
/// results are kept in module-wide profiles so that further picks of one command reuse
/// them (see setDirty). Also: the rule which objects may bound rooms.
#include <cstdint>
#include <set>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint3d.h"

class KvDbObject;
class KvDbPolyline;
class KvRxClass;
class QelDbGeo;
class QelDbGridAssembly;
class QelDbWall;
class QelGeProfile;
class QelGeTol;
class QelsDbMember;
class ZevaDbVB;

class ZEVA_QNTDB_API QzGeContourEng {
public:
    /// Results of both contour engines.
    enum Error {
        kContourOk = 0,
        kNotInPlanView = 1,
        kUnsupportedObject = 2,
        kOpenFailed = 3,
        kEmptyContour = 4,
        kUnionFailed = 5,
        kDegenerateGeometry = 6,
        kInternalError = 7,
        kNoContour = 8,
        kInvalidContour = 9,
    };

    /// Runs over the objects (room mode: reuses the room results of the same objects while
    /// not dirty). `listSerial` names the list of a kept story search when `ids` is that list
    /// unchanged (0 otherwise): the room results made from the same serial are reused
    /// without looking at `ids`.
    QzGeContourEng(const KvArray<KvDbObjectId>& ids, bool collectConnected, bool closePolylines, bool counterClockwise,
                   bool cleanup, bool wallsOnly, bool noAssemblyConnections, bool forRoom, std::uint64_t listSerial);
    QzGeContourEng(const KvArray<KvDbObjectId>& ids, bool collectConnected, bool closePolylines, bool counterClockwise,
                   bool cleanup, bool wallsOnly, bool noAssemblyConnections, bool forRoom);
    /// The outline of one object in the general mode; while not dirty the cached outline of
    /// the same object is reused.
    QzGeContourEng(KvDbObjectId id, bool collectConnected, bool cleanup, bool wallsOnly, bool noAssemblyConnections,
                   bool considerXRefs, KvDbObjectId xrefSourceId);
    virtual ~QzGeContourEng();
    QzGeContourEng(const QzGeContourEng&) = default;
    QzGeContourEng& operator=(const QzGeContourEng&) = default;

    Error isValid() const { return mError; }
    static const QelGeProfile* contoursProfile() { return mContoursProfile; }
    static const QelGeProfile* contoursProfileForRoom() { return mContoursProfileForRoom; }

    /// The largest ring (by absolute area) of the general result.
    Error getExteriorContour(QelGeProfile& out, const KvRxClass* segmentClass) const;
    /// The smallest ring of the general result holding the point.
    Error getInsideContour(QelGeProfile& out, const KvGePoint3d& pt, const KvRxClass* segmentClass) const;
    /// The smallest ring of the room result holding the point; kNoContour when the point
    /// lies in an object's solid area.
    Error getInsideRoomContour(QelGeProfile& out, const KvGePoint3d& pt, const KvRxClass* segmentClass) const;
    /// The ring the point lies on, else the ring of the nearest segment.
    Error getNearestContour(QelGeProfile& out, const KvGePoint3d& pt, const KvRxClass* segmentClass) const;
    /// The largest ring of the given profile.
    Error getExtContourForProfile(const QelGeProfile& in, QelGeProfile& out, const KvRxClass* segmentClass) const;

    /// Creates (true) or frees (false) the module-wide result profiles.
    static void initContourEng(bool create);
    /// Empties the module-wide results and marks them dirty (done when their drawing goes).
    static void releaseResults();
    static void setDirty(bool dirty);
    static bool isDirty() { return mDirty; }
    static void setConsiderBSflag(bool flag) { mConsiderBSflag = flag; }

    /// Base contours: rings of contour segments carrying the object's id.
    Error getWallBaseContour(const QelDbWall* wall, QelGeProfile& out) const {
        return getWallBaseContour(wall, out, mConsiderBSflag);
    }
    /// The same with the switch that leaves out connected walls that may not bound rooms.
    static Error getWallBaseContour(const QelDbWall* wall, QelGeProfile& out, bool considerBoundSpaces);
    static double getWallMaxHeight(const QelDbWall* wall);
    Error getPolylineBaseContour(const KvDbPolyline* pline, QelGeProfile& out, bool closePolylines,
                                 bool counterClockwise) const;
    Error getPolylineContour(const KvDbPolyline* pline, QelGeProfile& out) const {
        return getPolylineBaseContour(pline, out, true, true);
    }
    Error getBoundaryContour(const ZevaDbVB* vb, QelGeProfile& out) const;
    /// Curtain walls, curtain-wall units and window assemblies: the plan section of the body
    /// (arc curtain walls: the plan outline), segments of height 0.
    Error getAssemblyBaseContour(const QelDbGridAssembly* assembly, QelGeProfile& out) const;
    /// A vertical column's cross-section at its place; kNotInPlanView for other members.
    Error getColumnContour(const QelsDbMember* member, QelGeProfile& out) const;
    static Error convertToQzSegments(QelGeProfile& profile, KvDbObjectId id);

    /// Editing existing contours. Removes from the first ring the segments of the object
    /// (id, insert handle, insert path) and closes the gaps: joins neighbours that meet at
    /// a corner or continue each other, else bridges (a bridge between segments of two
    /// objects names the replacement). Gaps next to arcs stay.
    void extractEntitySegments(QelGeProfile& profile, KvDbObjectId id, const KvDbHandle& xrefHandle,
                               const QzArray<KvDbHandle>& path, KvDbObjectId replacementId,
                               const KvDbHandle& replacementXrefHandle, const QzArray<KvDbHandle>& replacementPath,
                               bool keepGaps) const;
    /// Splices ring 1 into ring 0 where one of its vertices lies on ring 0 (at least two
    /// rings; nothing changes when none does).
    void joinIntersectingRings(QelGeProfile& profile) const;
    /// Same number of rings, the same area, and every ring of `a` coinciding with a ring of `b`.
    static bool equalProfiles(const QelGeProfile& a, const QelGeProfile& b, const QelGeTol& tol);

    /// Whether the object may bound rooms, seen through the inserts `containers`
    /// (none: the object lies in the drawing). False when the id does not open.
    static bool canBoundSpaces(KvDbObjectId id, const KvArray<KvDbObjectId>* containers = nullptr);
    static bool canBoundSpaces(const KvDbObject* obj, const KvArray<KvDbObjectId>* containers = nullptr);

private:
    Error processContours(std::set<KvDbObjectId>& ids, bool collectConnected, bool closePolylines,
                          bool counterClockwise, bool wallsOnly, bool noAssemblyConnections, bool considerXRefs,
                          KvDbObjectId xrefSourceId, bool forRoom);
    /// Adds to `ids` every wall or grid assembly connected to the object, directly or through
    /// others (with temporary copies of external-reference objects when asked); false when a
    /// connection test failed.
    bool getConnectedObjects(const QelDbGeo* object, std::set<KvDbObjectId>& ids, bool wallsOnly,
                             bool noAssemblyConnections, bool considerXRefs, KvDbObjectId xrefSourceId) const;
    /// One step: the candidates not yet known that are connected to the object go to `found`.
    bool getConnectedObjects(const QelDbGeo* object, std::set<KvDbObjectId>& found,
                             const KvArray<KvDbObjectId>& candidates, const std::set<KvDbObjectId>& known,
                             bool noAssemblyConnections) const;
    /// Whether two building objects join (walls standing on one another do not).
    static bool connected(QelDbGeo* a, QelDbGeo* b, bool noAssemblyConnections);
    /// A copy of a wall or grid assembly of an external reference, moved by the matrix,
    /// added to the working drawing; `out` stays unchanged for other objects.
    static void createTemporaryObject(KvDbObjectId id, const KvGeMatrix3d& matrix, KvDbObjectId& out);
    Error copyRing(const QelGeProfile* from, int index, QelGeProfile& out, const KvRxClass* segmentClass) const;
    static int extContour(const QelGeProfile* profile);
    static int inContour(const QelGeProfile* profile, const KvGePoint3d& pt);
    static int inRoomContour(const KvGePoint3d& pt);
    static int onContour(const KvGePoint3d& pt);

    Error mError = kContourOk;
    bool mCleanup = false;

    static bool mDirty;
    static bool mConsiderBSflag;
    static QelGeProfile* mContoursProfile;
    static QelGeProfile* mContoursProfileForRoom;
    static QelGeProfile* mContoursProfileForRoomObjects;
    // The objects each cached result was made from: a clean cache is reused only for the
    // same objects, never handed out as another object's outline.
    static std::set<KvDbObjectId> mProfileIds;
    static std::set<KvDbObjectId> mRoomIds;
    // The room run's objects as they were handed in, which mRoomIds holds as a set: the
    // picks of one command hand in the same list again, which is recognised without
    // building the set anew.
    static KvArray<KvDbObjectId> mRoomIdList;
    // The kept story search's serial mRoomIdList was handed in under (0 for none).
    static std::uint64_t mRoomListSerial;

public:
    /// The room results are clean and were made from the kept story list of this serial.
    static bool holdsRoomList(std::uint64_t listSerial) {
        return !mDirty && listSerial != 0 && listSerial == mRoomListSerial;
    }
};

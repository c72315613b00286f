#pragma once
/// \file What the areas user interface's roof-line collector offers the room
/// manager. The same object is a graphics stream (QelStreamKorv): drawn into,
/// it collects the edge lines of roofs; the manager keeps it as a stream and
/// reaches this interface by a run-time cross-cast.
class KvGePoint2d;
class QelGeProfile;

class JnBoundaryDetector {
public:
    virtual ~JnBoundaryDetector() = default;
    /// Empties `profile` and fills it with the region bounded by the edge lines
    /// collected so far that holds the point; empty when there is none.
    virtual void clipToRoofLines(const KvGePoint2d& point, QelGeProfile& profile) = 0;
    /// 0x4000 when the host's object-snap variable has bit 0x4000 set, else 1.
    virtual int snapMode() const = 0;
};

#pragma once
/// \file What the areas user interface's roof-line collector offers the room
/// manager. The same object is a graphics stream (QelStreamKorv): drawn into,
/// it collects the cut lines of roofs; the manager keeps it as a stream and
/// reaches this interface by a run-time cross-cast.
class KvGePoint2d;
class QelGeProfile;

class JnBoundaryDetector {
public:
    virtual ~JnBoundaryDetector() = default;
    /// Empties `profile` and fills it with the zone, bounded by the cut lines
    /// collected from the last streamed roof, that holds the point; empty when
    /// there is none.
    virtual void getRoofZone(const KvGePoint2d& point, QelGeProfile& profile) = 0;
    /// False when the host's object-snap variable has bit 0x4000 set, else true.
    virtual bool snapMode() const = 0;
};

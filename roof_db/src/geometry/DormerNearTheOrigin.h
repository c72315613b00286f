#pragma once
// A dormer record moved in plan near the origin for a scope, and back at its end: its pick
// points, its base points and its master roof (the selected faces are faces of that body and
// move with it). In site coordinates the walk over the master roof's faces, the cuts of the
// dormer roof by their planes and the check that it stays over them lose the digits they work
// with, and a dormer that fits at the origin is put on the wrong face or refused there. The
// move is QzDbBodyUtils::homeShift of the base line's lower corner in plan: a point moved there
// and back is the same point, and one computed near the origin is rounded once on its way back.
#include <algorithm>
#include <cstdint>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaRoofDb/JnDbDormerData.h"

namespace zr {
class DormerNearTheOrigin {
public:
    /// Moves the record (nothing within 512 of the origin). `from` names the point the move is
    /// taken from (a base line's point or the first pick).
    DormerNearTheOrigin(JnDbDormerData& data, const KvGePoint3d& from) : mData(data) {
        const KvGeVector3d shift = QzDbBodyUtils::homeShift(KvGePoint3d(from.x, from.y, 0.0));
        mShift = KvGeVector3d(shift.x, shift.y, 0.0);
        move(mShift);
    }
    ~DormerNearTheOrigin() { move(-mShift); }
    DormerNearTheOrigin(const DormerNearTheOrigin&) = delete;
    DormerNearTheOrigin& operator=(const DormerNearTheOrigin&) = delete;
    /// Takes a body built near the origin to the record's place.
    void back(Volumod::Body& body) const {
        if (!isZero() && !body.isNull()) body.translate(Volumod::Vector3d(-mShift.x, -mShift.y, 0.0));
    }
    bool isZero() const { return mShift.x == 0.0 && mShift.y == 0.0; }

private:
    // The points move without touching the record's length or its modified state, which the
    // setters would change.
    void move(const KvGeVector3d& by) {
        if (isZero()) return;
        const uint64_t state = mData.state();
        const double length = mData.length();
        const KvGeVector2d plan(by.x, by.y);
        mData.setFirstPoint(mData.firstPoint() + plan);
        mData.setSecondPoint(mData.secondPoint() + plan);
        mData.setFirstPointTransf(mData.firstPointTransf() + by);
        mData.setSecondPointTransf(mData.secondPointTransf() + by);
        mData.setLength(length);
        mData.setState(state);
        mData.masterRoofBody().translate(Volumod::Vector3d(by.x, by.y, 0.0));
    }
    JnDbDormerData& mData;
    KvGeVector3d mShift;
};
} // namespace zr

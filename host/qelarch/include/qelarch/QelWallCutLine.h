#pragma once
/// \file A cut line of a curtain wall: the polyline that replaces the straight top or bottom
/// edge of its elevation (register "curtain-wall cut lines").
#include <vector>

#include "kvbase/export.h"
#include "kvge/KvGePoint2d.h"

class KV_EXPORT QelWallCutLine {
public:
    QelWallCutLine() = default;
    /// Points in the elevation (x along the baseline from its start, y up from the base).
    explicit QelWallCutLine(std::vector<KvGePoint2d> points) : mPoints(std::move(points)) {}
    virtual ~QelWallCutLine() = default;
    virtual QelWallCutLine* clone() const { return new QelWallCutLine(*this); }
    const std::vector<KvGePoint2d>& points() const { return mPoints; }
    /// Fits the line to an elevation of the length: x is clamped to [0, length], in point
    /// order (the height is the elevation's; a cut line may rise above it).
    void evaluate(double height, double length);
    /// The vertices in the given vertex mode; mode 2 gives the evaluated points (x, y) in
    /// order, any other mode none.
    std::vector<KvGePoint2d> vertices(int mode) const;

private:
    std::vector<KvGePoint2d> mPoints;
};

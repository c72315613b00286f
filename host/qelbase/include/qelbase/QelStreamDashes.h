// The linetype a drawing stream's lines are drawn in, as dashes on the device: which linetype is in
// force, its pattern scaled into device units, and the walk of a line through that pattern, which
// runs on from segment to segment of one polyline or arc as a plotter draws it.
#pragma once

#include <functional>
#include <vector>

#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"

class QelStreamKorv;

class KV_EXPORT QelStreamDashes {
public:
    /// The linetype the stream's next line is drawn in: the one pushed, else the current object's
    /// own; by layer the layer's (the pushed layer, else the object's). Null for by block, a
    /// continuous line's "none" and a stream without a drawing.
    static KvDbObjectId linetypeInForce(const QelStreamKorv& stream);

    /// The dashes of the linetype in force in device units (positive a dash, negative a gap, 0 a
    /// dot), the table's lengths times the drawing's linetype scale, the object's own and the
    /// stream's pushed one, times `devicePerUnit`. Null for a continuous line and where the
    /// pattern is finer than one device unit (a dash or the whole pattern shorter): drawn solid.
    const std::vector<double>* pattern(const QelStreamKorv& stream, double devicePerUnit);

    /// How far into the pattern the line from `start` to `end` begins: where the last one ended
    /// when both belong to one polyline or arc (a `Chain` is open) and it starts on that end, else
    /// at the pattern's start.
    double phaseFor(const KvGePoint3d& start, const KvGePoint3d& end);

    /// The segments streamed while it lives belong to one polyline or arc.
    class KV_EXPORT Chain {
    public:
        explicit Chain(QelStreamDashes& dashes);
        ~Chain();
        Chain(const Chain&) = delete;
        Chain& operator=(const Chain&) = delete;

    private:
        QelStreamDashes& mDashes;
        bool mWas;
    };

    /// Walks the line from a to b `phase` units into `dashes`: each dash's piece goes to `dash`,
    /// each dot to `dot`.
    static void walk(const KvGePoint3d& a, const KvGePoint3d& b, double phase, const std::vector<double>& dashes,
                     const std::function<void(const KvGePoint3d&, const KvGePoint3d&)>& dash,
                     const std::function<void(const KvGePoint3d&)>& dot);

private:
    KvDbObjectId mId;
    double mScale = 0.0;
    std::vector<double> mDashes;
    bool mChaining = false;
    bool mChained = false;
    KvGePoint3d mChainEnd;
    double mChainPhase = 0.0;
};

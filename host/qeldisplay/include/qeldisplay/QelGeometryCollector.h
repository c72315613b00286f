#pragma once
/// \file The geometry collector: a stream that draws one object as a display set
/// shows it and hands back what was drawn as geometric curves, in drawing order.
///
/// Host rules (register): its three settings are "draw" (off: draw collects
/// nothing), "honour open transactions" (display properties changed inside a
/// transaction still open are the ones drawn; this host's objects always show
/// their current state, so the setting is kept and reported only) and "no text"
/// (texts are not drawn). Texts are never curves: they are not collected. Lines
/// come as `KvGeLineSeg3d`, polylines as their segments (a closed one with its
/// closing segment), circles and arcs as `KvGeCircArc3d`; all in world
/// coordinates under the pushed transforms.
#include <memory>
#include <vector>

#include "kvge/KvGeCurve3d.h"
#include "qelbase/QelStreamKorv.h"

class KvDbEntity;

class KV_EXPORT QelGeometryCollector : public QelStreamKorv {
public:
    QelGeometryCollector(KvDbDatabase* db, bool draw, bool honourTransactions, bool noText);
    ~QelGeometryCollector() override;
    bool honoursTransactions() const { return mHonour; }
    /// Draws the object through the display set given (null: the current one) under
    /// the pushed transforms; false when the set has no representation for it.
    bool drawObject(const KvDbEntity* entity, KvDbObjectId displaySet);
    /// The curves collected so far, in order (owned by the collector).
    const std::vector<std::unique_ptr<KvGeCurve3d>>& curves() const { return mCurves; }
    void clear() { mCurves.clear(); }

    void streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) override;
    void streamWcsPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind) override;
    void streamWcsCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) override;
    void streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal, const KvGePoint3d& start,
                      const KvGePoint3d& end) override;
    void streamWcsText(const KvGePoint3d& position, const wchar_t* text, double height,
                       const KvGeVector3d& direction) override;
    using QelStreamKorv::streamWcs;

private:
    bool mDraw, mHonour, mNoText;
    std::vector<std::unique_ptr<KvGeCurve3d>> mCurves;
};

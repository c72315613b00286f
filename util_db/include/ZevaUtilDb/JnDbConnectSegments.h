#pragma once
/// \file Joining loose straight and arc segments, each tagged with the object it came from,
/// into chains: closed rings first (when asked for), then open chains, each handed out as
/// points with the bulges and source ids of its segments, ready to become one polyline.
#include <memory>
#include <set>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaUtilDb/ZevaUtilRx.h"
#include "kvbase/KvArray.h"
#include "kvge/KvGePoint3d.h"

class QzProgressMeter;

class ZEVA_UTILDB_API JnDbConnectSegments {
public:
    JnDbConnectSegments(double tolerance = 0.001, double secondTolerance = 1e-6, bool closed = true);
    ~JnDbConnectSegments();
    JnDbConnectSegments(const JnDbConnectSegments&) = delete;
    JnDbConnectSegments& operator=(const JnDbConnectSegments&) = delete;

    /// The progress budget (meter steps of the whole run), the meter (not owned; null: none) and
    /// the tolerances.
    void set(long budget, QzProgressMeter* meter, double tolerance, double secondTolerance);
    /// Adds the segment from `start` to `end` (bulge 0: straight); the same segment added again,
    /// in either direction, may be used once more.
    void addSegment(const KvGePoint3d& start, const KvGePoint3d& end, double bulge, KvDbObjectId source);
    long nodesCount() const { return mPointCount; }
    /// Merges near points, collapses chains through two-segment points, cuts dangling branches,
    /// finds rings (when closed) and then open chains.
    void run();
    /// The next chain (with `first`: the first): its points, and per point pair the bulge and
    /// source id of the segment it came from. False with empty arrays when none is left; false
    /// also on the last chain, whose arrays are filled.
    bool getNextSolution(KvArray<KvGePoint3d>& points, QzArray<double>& bulges, KvArray<KvDbObjectId>& ids, bool first);
    /// The points with their segment counts on the command line.
    void list() const;

    struct Point;
    struct Segment;

private:
    struct Before {
        bool operator()(const Point* a, const Point* b) const;
    };
    Point* addPoint(const KvGePoint3d& p);
    Point* getPoint(const KvGePoint3d& p) const;
    void addSegment(Point* start, Point* end, double bulge, KvDbObjectId source, bool bridge);
    void addSolution(const std::vector<Segment*>& segments);
    void doMergePoints();
    void doShortcuts();
    void doCutBranches();
    void doClosedPoly();
    void doPoly();
    Point* get2SegPointsChainHead(Point* start, Segment* segment, bool shortcut, bool cut);
    void removeUntoleratedSegments(KvArray<KvGePoint3d>& points) const;
    void progress(double units);
    /// The segment whose original ends are within the tolerance of a and b (in either
    /// direction, the bulge negated when reversed); null when none.
    const Segment* pairSegment(const KvGePoint3d& a, const KvGePoint3d& b, double& bulge) const;

    double mSecondTolerance;
    double mTolerance;
    double mStep = 0;
    double mAccumulated = 0;
    bool mClosed;
    long mPointCount = 0;
    long mBudget = 0;
    std::multiset<Point*, Before> mPoints;
    std::vector<std::unique_ptr<Point>> mPointStore;
    std::vector<std::unique_ptr<Segment>> mSegments;
    std::vector<std::vector<Segment*>> mSolutions;
    size_t mCursor = 0;
    QzProgressMeter* mMeter = nullptr;
};

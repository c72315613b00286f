#pragma once
// Stands in for the areas plug-in's collector: the class registered under its name (rxInit in
// the test that needs it), keeping the heights of the arcs and, as the collector does, only the
// closed polylines it receives.
#include <utility>
#include <vector>

#include "qelbase/QelStreamKorv.h"

class ZevaUiRoofLinesCollector : public QelStreamKorv {
public:
    KV_DECLARE_MEMBERS(ZevaUiRoofLinesCollector);
    std::vector<double> heights;
    std::vector<std::pair<std::vector<KvGePoint3d>, bool>> polylines;
    void streamArc(const KvGePoint3d& centre, double, const KvGeVector3d&, double, double) override {
        heights.push_back(centre.z);
    }
    void streamPolyline(const KvArray<KvGePoint3d>& points, bool closed, int) override {
        if (!closed) return;
        std::vector<KvGePoint3d> p;
        for (int i = 0; i < points.length(); ++i) p.push_back(points[i]);
        polylines.emplace_back(p, closed);
    }
};

// Small builders shared by the geometry tests: arrays from lists and rings from
// corner points with optional bulges.
#pragma once

#include <kvge/KvGeTol.h>
#include <qelprofile/QelGeProfile.h>

#include <initializer_list>
#include <vector>

namespace geomtest {
const double kPi = KvGe::kPi;

template <typename T>
KvArray<T> arr(std::initializer_list<T> v) {
    KvArray<T> a;
    for (const T& x : v) a.append(x);
    return a;
}

inline QelGeRing* ring(std::vector<KvGePoint2d> pts, std::vector<double> bulges = {}) {
    KvArray<KvGePoint2d> p;
    KvArray<double> b;
    for (auto& q : pts) p.append(q);
    for (auto v : bulges) b.append(v);
    return new QelGeRing(p, b);
}
} // namespace geomtest

#include "qelbase/QelStreamKvGi.h"

KV_DEFINE_MEMBERS_CREATABLE(QelStreamKvGi, QelStreamKorv, 0, 0, 0, nullptr, nullptr)

QelStreamKvGi::QelStreamKvGi() = default;
QelStreamKvGi::~QelStreamKvGi() = default;

void QelStreamKvGi::streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) {
    clipLine(start, end, [this](const KvGePoint3d& a, const KvGePoint3d& b) { worldLine(a, b); });
}

void QelStreamKvGi::streamWcsCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) {
    clipCircle(centre, radius, normal, [&](const KvGePoint3d& a, const KvGePoint3d& b, bool full) {
        if (full) worldCircle(centre, radius, normal);
        else worldArc(centre, radius, normal, a, b);
    });
}

void QelStreamKvGi::streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal,
                                 const KvGePoint3d& start, const KvGePoint3d& end) {
    clipArc(centre, radius, normal, start, end, [&](const KvGePoint3d& a, const KvGePoint3d& b, bool full) {
        if (full) worldCircle(centre, radius, normal);
        else worldArc(centre, radius, normal, a, b);
    });
}

void QelStreamKvGi::streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* pattern,
                                   double scale, double angle) {
    const std::vector<std::vector<KvGePoint3d>> kept = clipLoops(loops);
    if (!kept.empty()) worldHatch(kept, pattern, scale, angle);
}

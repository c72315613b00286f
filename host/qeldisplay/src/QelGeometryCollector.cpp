// The geometry collector stream.
#include "qeldisplay/QelGeometryCollector.h"

#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "qeldisplay/QelDispRepManager.h"

QelGeometryCollector::QelGeometryCollector(KvDbDatabase* db, bool draw, bool honourTransactions, bool noText)
    : mDraw(draw), mHonour(honourTransactions), mNoText(noText) {
    setDatabase(db);
}

QelGeometryCollector::~QelGeometryCollector() = default;

bool QelGeometryCollector::drawObject(const KvDbEntity* entity, KvDbObjectId displaySet) {
    if (!mDraw || entity == nullptr) return false;
    pushDisplaySet(displaySet);
    pushObject(entity);
    const bool drawn = QelDispRepManager::drawThroughDispRep(entity, this);
    popObject();
    popDisplaySet();
    return drawn;
}

void QelGeometryCollector::streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) {
    mCurves.emplace_back(new KvGeLineSeg3d(start, end));
}

void QelGeometryCollector::streamWcsPolyline(const KvArray<KvGePoint3d>& points, bool closed, int) {
    for (int i = 0; i + 1 < points.length(); ++i) streamWcs(points[i], points[i + 1]);
    if (closed && points.length() > 2) streamWcs(points[points.length() - 1], points[0]);
}

void QelGeometryCollector::streamWcsCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) {
    mCurves.emplace_back(new KvGeCircArc3d(centre, normal, radius));
}

void QelGeometryCollector::streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal,
                                        const KvGePoint3d& start, const KvGePoint3d& end) {
    (void)centre;
    (void)radius;
    (void)normal;
    // The arc through its ends and the point halfway round from the centre's side.
    const KvGeVector3d a = start - centre, b = end - centre;
    KvGeVector3d mid = a + b;
    if (mid.length() < 1e-12) mid = normal.crossProduct(a);
    const KvGePoint3d through = centre + mid.normal() * radius;
    mCurves.emplace_back(new KvGeCircArc3d(start, through, end));
}

void QelGeometryCollector::streamWcsText(const KvGePoint3d&, const wchar_t*, double, const KvGeVector3d&) {
    // Texts are no curves.
}

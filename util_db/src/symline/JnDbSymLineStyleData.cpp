/// \file The symbol-line style record: its pattern entities, their conversions and the base line.
#include <cmath>

#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"

namespace {

// The unsigned angle of v from +X, π for a vector along -X, 2π minus it below the X axis.
double direction(const KvGeVector3d& v) {
    const double len = std::hypot(v.x, v.y);
    if (len <= 0) return 0;
    double a = std::acos(std::max(-1.0, std::min(1.0, v.x / len)));
    if (v.y == 0 && v.x < 0) a = zu::kPi;
    if (v.y < 0) a = zu::kTwoPi - a;
    return a;
}
} // namespace

JnDbSymLineStyleData::JnDbSymLineStyleData() : mName(QelDict::standardEntryName()) {}

JnDbSymLineStyleData::JnDbSymLineStyleData(const JnDbSymLineStyleData& other) { copyFrom(other); }

JnDbSymLineStyleData& JnDbSymLineStyleData::operator=(const JnDbSymLineStyleData& other) {
    if (this != &other) copyFrom(other);
    return *this;
}

JnDbSymLineStyleData::~JnDbSymLineStyleData() { clearPatterns(); }

void JnDbSymLineStyleData::copyFrom(const JnDbSymLineStyleData& other) {
    mBasePoint = other.mBasePoint;
    mAngle = other.mAngle;
    mLength = other.mLength;
    mFactor = other.mFactor;
    mAdjust = other.mAdjust;
    mTurn = other.mTurn;
    mName = other.mName;
    mDescription = other.mDescription;
    clearPatterns();
    for (KvDbPolyline* poly : other.mPolylines) {
        KvDbPolyline* copy = nullptr;
        copyPoly(poly, copy);
        if (copy != nullptr) mPolylines.push_back(copy);
    }
    for (KvDbPoint* point : other.mPoints) {
        auto* copy = new KvDbPoint(point->position());
        (void)copy->setThickness(point->thickness());
        mPoints.push_back(copy);
    }
    for (KvDbSpline* spline : other.mSplines) {
        KvDbSpline* copy = nullptr;
        copySpline(spline, copy);
        if (copy != nullptr) mSplines.push_back(copy);
    }
}

void JnDbSymLineStyleData::clearPatterns() {
    for (KvDbPolyline* p : mPolylines) delete p;
    for (KvDbPoint* p : mPoints) delete p;
    for (KvDbSpline* p : mSplines) delete p;
    mPolylines.clear();
    mPoints.clear();
    mSplines.clear();
}

void JnDbSymLineStyleData::addPattern(KvDbEntity* entity) {
    if (entity == nullptr) return;
    const KvRxClass* cls = entity->isA();
    if (cls == KvDbPolyline::desc()) {
        KvDbPolyline* copy = nullptr;
        copyPoly(static_cast<KvDbPolyline*>(entity), copy);
        if (copy != nullptr) mPolylines.push_back(copy);
    } else if (cls == KvDbLine::desc()) {
        auto* poly = new KvDbPolyline(2);
        convertToPolyline(static_cast<KvDbLine*>(entity), poly);
        mPolylines.push_back(poly);
    } else if (cls == KvDbArc::desc()) {
        auto* poly = new KvDbPolyline(2);
        convertToPolyline(static_cast<KvDbArc*>(entity), poly);
        mPolylines.push_back(poly);
    } else if (cls == KvDbCircle::desc()) {
        auto* poly = new KvDbPolyline(3);
        convertToPolyline(static_cast<KvDbCircle*>(entity), poly);
        mPolylines.push_back(poly);
    } else if (cls == KvDbPoint::desc()) {
        auto* point = static_cast<KvDbPoint*>(entity);
        auto* copy = new KvDbPoint(point->position());
        (void)copy->setThickness(point->thickness());
        mPoints.push_back(copy);
    } else if (cls == KvDbSpline::desc()) {
        KvDbSpline* copy = nullptr;
        copySpline(static_cast<KvDbSpline*>(entity), copy);
        if (copy != nullptr) mSplines.push_back(copy);
    } else if (cls == KvDbEllipse::desc()) {
        KvDbSpline* spline = nullptr;
        if (kvdbCurveToSpline(static_cast<KvDbEllipse*>(entity), spline) == Korv::eOk && spline != nullptr)
            mSplines.push_back(spline);
    }
}

void JnDbSymLineStyleData::setPatBaseLine(KvGePoint3d start, KvGePoint3d end) {
    mBasePoint = KvGePoint3d((start.x + end.x) / 2, (start.y + end.y) / 2, 0);
    mLength = start.distanceTo(end);
    mAngle = zu::kTwoPi - angle(KvGeVector3d(1, 0, 0), KvGeVector3d(end.x - start.x, end.y - start.y, 0));
}

double JnDbSymLineStyleData::angle(KvGeVector3d from, KvGeVector3d to) {
    double a = zu::kTwoPi - (direction(from) - direction(to));
    if (a >= zu::kTwoPi) a -= zu::kTwoPi;
    if (a < 0) a += zu::kTwoPi;
    return a;
}

void JnDbSymLineStyleData::convertToPolyline(KvDbLine* line, KvDbPolyline* poly) {
    const KvGePoint3d s = line->startPoint(), e = line->endPoint();
    (void)poly->addVertexAt(poly->numVerts(), KvGePoint2d(s.x, s.y), 0, -1, -1);
    (void)poly->addVertexAt(poly->numVerts(), KvGePoint2d(e.x, e.y), 0, -1, -1);
}

void JnDbSymLineStyleData::convertToPolyline(KvDbArc* arc, KvDbPolyline* poly) {
    double sweep = arc->endAngle() - arc->startAngle();
    if (sweep < 0) sweep = zu::kTwoPi - (arc->startAngle() - arc->endAngle());
    KvGePoint3d s, e;
    // An arc always has its two ends.
    (void)arc->getStartPoint(s);
    (void)arc->getEndPoint(e);
    // Counter-clockwise about a downward normal is clockwise seen from above.
    const double turn = arc->normal().z < 0 ? -1.0 : 1.0;
    (void)poly->addVertexAt(poly->numVerts(), KvGePoint2d(s.x, s.y), turn * std::tan(sweep / 4), -1, -1);
    (void)poly->addVertexAt(poly->numVerts(), KvGePoint2d(e.x, e.y), 0, -1, -1);
}

void JnDbSymLineStyleData::convertToPolyline(KvDbCircle* circle, KvDbPolyline* poly) {
    const KvGePoint3d c = circle->center();
    const double r = circle->radius();
    const double turn = circle->normal().z < 0 ? -1.0 : 1.0; // clockwise seen from above
    (void)poly->addVertexAt(poly->numVerts(), KvGePoint2d(c.x + r, c.y), turn, -1, -1);
    (void)poly->addVertexAt(poly->numVerts(), KvGePoint2d(c.x - r, c.y), turn, -1, -1);
    (void)poly->addVertexAt(poly->numVerts(), KvGePoint2d(c.x + r, c.y), 0, -1, -1);
}

void JnDbSymLineStyleData::copyPoly(KvDbPolyline* source, KvDbPolyline*& copy) {
    copy = nullptr;
    if (source == nullptr) return;
    const unsigned n = source->numVerts();
    copy = new KvDbPolyline(n);
    for (unsigned i = 0; i < n; ++i) {
        KvGePoint3d p;
        double bulge = 0;
        // i is a vertex of the source.
        (void)source->getPointAt(i, p);
        (void)source->getBulgeAt(i, bulge);
        (void)copy->addVertexAt(copy->numVerts(), KvGePoint2d(p.x, p.y), bulge, -1, -1);
    }
    copy->setClosed(source->isClosed());
}

void JnDbSymLineStyleData::copySpline(KvDbSpline* source, KvDbSpline*& copy) {
    copy = nullptr;
    if (source != nullptr) (void)kvdbCurveToSpline(source, copy);
}

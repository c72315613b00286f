/// \file The rectangle swept along an outline curve, for free composite roofs.
#include "comproof/JnFreeformShape.h"

#include <cmath>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "ZevaBaseDb/JnDbDwgManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "comproof/JnCompRoofSupport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvwin/msgbox.h"
#include "volumod/Body.h"

namespace {
constexpr double kArcHalfTurn = 3.14159265358979323846;
// Below this the pieces of a curve are too small to be worth their cost.
constexpr double kSmallTriangle = 0.005;
// The count the user may lower a fine tabulation to.
constexpr int kCoarseCount = 18;
// What the source reading answers besides the question's state.
constexpr int kCancelled = 3;
constexpr int kUnreadable = 4;

// The area of three consecutive points of a circle of radius r in n pieces per turn.
double pieceArea(double radius, int count) {
    const double step = kArcHalfTurn / count;
    return (2.0 * radius * std::sin(step)) * (2.0 * radius * std::sin(2.0 * step)) * std::sin(step) / 2.0;
}

// Calls `visit` with each vertex of the polyline, opened for read when it is in a drawing.
template <class V, class Visit>
void forEachVertex(const KvDbHeavyPolyline& polyline, Visit visit) {
    if (polyline.database() == nullptr) {
        for (int i = 0; i < polyline.vertexCount(); ++i)
            if (const V* vertex = V::cast(polyline.vertexAt(i))) visit(*vertex);
        return;
    }
    std::unique_ptr<KvDbObjectIterator> it(polyline.vertexIterator());
    for (; it && !it->done(); it->step()) {
        V* vertex = nullptr;
        if (kvdbOpenObject(vertex, it->objectId(), KvDb::kForRead) != Korv::eOk) continue;
        visit(*vertex);
        vertex->close();
    }
}

bool containsPoint(const KvArray<KvGePoint3d>& points, const KvGePoint3d& p) {
    for (int i = 0; i < points.length(); ++i)
        if (points[i].isEqualTo(p)) return true;
    return false;
}
} // namespace

JnFreeformShapeLineToSolid::JnFreeformShapeLineToSolid(const KvDbObjectId& sourceId, double width, double height)
    : mSourceId(sourceId), mWidth(width), mHeight(height) {
    mResolutionAnswer = 0;
}

double JnFreeformShapeLineToSolid::triangleArea(const KvGePoint3d& a, const KvGePoint3d& b, const KvGePoint3d& c) {
    const KvGeVector3d u = b - a, v = c - a;
    const double x = u.y * v.z - u.z * v.y, y = u.z * v.x - u.x * v.z, z = u.x * v.y - u.y * v.x;
    return std::sqrt(x * x + y * y + z * z) / 2.0;
}

int JnFreeformShapeLineToSolid::cleanOutlinePoints(KvArray<KvGePoint3d>& points, bool removeCollinear) {
    if (points.length() < 2) return Korv::eModelerFailed;
    // Two points are a path unless they coincide.
    if (points.length() == 2) return points[0].isEqualTo(points[1]) ? Korv::eModelerFailed : Korv::eOk;
    for (int i = 0; i < points.length() && points.length() > 1;) {
        const int next = (i + 1) % points.length();
        if (next != i && points[i].isEqualTo(points[next])) points.removeAt(next);
        else ++i;
    }
    if (removeCollinear)
        for (int i = 0; i < points.length() - 2;) {
            if (triangleArea(points[i], points[i + 1], points[i + 2]) < kSmallTriangle) points.removeAt(i + 1);
            else ++i;
        }
    return points.length() < 2 ? Korv::eModelerFailed : Korv::eOk;
}

int JnFreeformShapeLineToSolid::readSurfaceTabulation() {
    int count = 6; // the drawing's own default
    if (KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase()) {
        std::wstring text;
        if (db->getHeaderVar(L"SURFTAB1", text) == Korv::eOk && !text.empty()) {
            wchar_t* end = nullptr;
            const long value = std::wcstol(text.c_str(), &end, 10);
            if (end != text.c_str()) count = static_cast<int>(value);
        }
    }
    return count < 2 ? 2 : count;
}

bool JnFreeformShapeLineToSolid::askResolutionForArea(double area, int count) {
    if (count <= kCoarseCount || mResolutionAnswer != 0 || !(area < kSmallTriangle)) return true;
    // Without a user interface the count stays (the question's default).
    int answer = IDYES;
    if (JnDbDwgManager* dwg = ZevaDbApp::getDwgManager())
        answer = dwg->messageBox(CString(zr::moduleText(4050).c_str()), CString(zr::moduleText(4051).c_str()),
                                 MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) {
        mResolutionAnswer = 3;
        return false;
    }
    mResolutionAnswer = answer == IDNO ? 1 : 2;
    return true;
}

bool JnFreeformShapeLineToSolid::askResolution(double radius, int count) {
    return askResolutionForArea(pieceArea(radius, count), count);
}

void JnFreeformShapeLineToSolid::arcPoints(const KvGePoint3d& centre, const KvGePoint3d& from, const KvGePoint3d& to,
                                           const KvGeVector3d& normal, double sweep, int count,
                                           KvArray<KvGePoint3d>& points) {
    const double turns = std::fabs(sweep) / (2.0 * kArcHalfTurn);
    int pieces = static_cast<int>(std::ceil(turns * count - 1e-9));
    if (pieces < 1) pieces = 1;
    if (pieces > 4096) pieces = 4096;
    const KvGeVector3d axis = normal.length() > 0.0 ? normal.normal() : KvGeVector3d(0, 0, 1);
    points.append(from);
    for (int k = 1; k < pieces; ++k) points.append(KvGeMatrix3d::rotation(sweep * k / pieces, axis, centre) * from);
    points.append(to);
}

void JnFreeformShapeLineToSolid::tessellateBulge(const KvGePoint3d& start, const KvGePoint3d& end, double bulge,
                                                 const KvGeVector3d& normal, int count, KvArray<KvGePoint3d>& points) {
    points.setLogicalLength(0);
    const KvGeVector3d chord = end - start;
    const double length = chord.length();
    if (!(length > 0.0) || !std::isfinite(bulge)) return;
    const KvGeVector3d axis = normal.length() > 0.0 ? normal.normal() : KvGeVector3d(0, 0, 1);
    const double radius = length * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    // A cancel is remembered and ends the reading afterwards; a lower count holds for this piece.
    const int before = mResolutionAnswer;
    int pieces = count;
    if (askResolution(radius, count) && mResolutionAnswer == 1 && before == 0) pieces = kCoarseCount;
    const KvGePoint3d middle = start + chord * 0.5;
    const KvGeVector3d left = axis.crossProduct(chord / length);
    const KvGePoint3d centre = middle + left * (length / 2.0 * (1.0 - bulge * bulge) / (2.0 * bulge));
    arcPoints(centre, start, end, axis, 4.0 * std::atan(bulge), pieces, points);
}

int JnFreeformShapeLineToSolid::collectOutlinePoints(KvArray<KvGePoint3d>& points, bool& closed) {
    points.setLogicalLength(0);
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, mSourceId, KvDb::kForRead) != Korv::eOk) return kUnreadable;
    const KvDbCurve* curve = KvDbCurve::cast(entity);
    if (curve == nullptr) {
        entity->close();
        return kUnreadable;
    }
    int count = readSurfaceTabulation();
    closed = curve->isClosed();
    int result = 0;
    bool polyline = false;
    if (const KvDbLine* line = KvDbLine::cast(curve)) {
        points.append(line->startPoint());
        points.append(line->endPoint());
    } else if (const KvDbArc* arc = KvDbArc::cast(curve)) {
        KvGePoint3d from, to;
        // An arc always has its two ends.
        (void)arc->getStartPoint(from);
        (void)arc->getEndPoint(to);
        if (!askResolution(arc->radius(), count)) {
            entity->close();
            return kCancelled;
        }
        if (mResolutionAnswer == 1) count = kCoarseCount;
        double sweep = std::fmod(arc->endAngle() - arc->startAngle(), 2.0 * kArcHalfTurn);
        if (sweep <= 0.0) sweep += 2.0 * kArcHalfTurn;
        arcPoints(arc->center(), from, to, arc->normal(), sweep, count, points);
    } else if (KvDbSpline::cast(curve) != nullptr || KvDbEllipse::cast(curve) != nullptr) {
        KvGePoint3d from, to;
        double endParam = 0.0, length = 0.0;
        if (curve->getStartPoint(from) != Korv::eOk || curve->getEndPoint(to) != Korv::eOk ||
            curve->getEndParam(endParam) != Korv::eOk || curve->getDistAtParam(endParam, length) != Korv::eOk) {
            entity->close();
            return kUnreadable;
        }
        bool again = true;
        while (again) {
            again = false;
            points.setLogicalLength(0);
            points.append(from);
            const double step = length / count;
            for (int j = 1; j <= count; ++j) {
                KvGePoint3d p;
                if (curve->getPointAtDist(j * step, p) != Korv::eOk) break;
                if (!containsPoint(points, p)) points.append(p);
                const int n = points.length();
                if (n > 2 && count > kCoarseCount && mResolutionAnswer == 0) {
                    if (!askResolutionForArea(triangleArea(points[n - 3], points[n - 2], points[n - 1]), count)) {
                        entity->close();
                        return kCancelled;
                    }
                    if (mResolutionAnswer == 1) {
                        count = kCoarseCount;
                        again = true;
                        break;
                    }
                }
            }
        }
        if (!containsPoint(points, to)) points.append(to);
    } else if (const KvDb3dPolyline* poly3d = KvDb3dPolyline::cast(curve)) {
        polyline = true;
        const bool fitOnly =
            poly3d->polyType() == KvDb::k3dQuadSplinePoly || poly3d->polyType() == KvDb::k3dCubicSplinePoly;
        forEachVertex<KvDb3dPolylineVertex>(*poly3d, [&](const KvDb3dPolylineVertex& vertex) {
            if (!fitOnly || vertex.vertexType() == KvDb::k3dFitVertex) points.append(vertex.position());
        });
        if (points.isEmpty()) result = kUnreadable;
    } else if (KvDbPolyline::cast(curve) != nullptr || KvDb2dPolyline::cast(curve) != nullptr) {
        // Read where it stands: the user's polyline is never changed.
        polyline = true;
        KvArray<KvGePoint3d> positions;
        KvArray<double> bulges;
        KvGeVector3d normal(0, 0, 1);
        if (const KvDbPolyline* light = KvDbPolyline::cast(curve)) {
            normal = light->normal();
            for (unsigned i = 0; i < light->numVerts(); ++i) {
                KvGePoint3d p;
                double bulge = 0.0;
                if (light->getPointAt(i, p) != Korv::eOk || light->getBulgeAt(i, bulge) != Korv::eOk) continue;
                positions.append(p);
                bulges.append(bulge);
            }
        } else {
            const KvDb2dPolyline* poly2d = KvDb2dPolyline::cast(curve);
            normal = poly2d->normal();
            const bool fitOnly =
                poly2d->polyType() == KvDb::k2dQuadSplinePoly || poly2d->polyType() == KvDb::k2dCubicSplinePoly;
            forEachVertex<KvDb2dVertex>(*poly2d, [&](const KvDb2dVertex& vertex) {
                if (fitOnly && vertex.vertexType() != KvDb::k2dSplineFitVertex) return;
                positions.append(poly2d->vertexPosition(vertex));
                bulges.append(vertex.bulge());
            });
        }
        const int m = positions.length();
        bool cancelled = false;
        KvArray<KvGePoint3d> piece;
        for (int k = 0; k < m; ++k) {
            const bool last = k == m - 1;
            if (bulges[k] == 0.0 || (last && !closed)) {
                points.append(positions[k]);
                continue;
            }
            tessellateBulge(positions[k], positions[(k + 1) % m], bulges[k], normal, count, piece);
            cancelled = cancelled || mResolutionAnswer == 3;
            for (int i = 0; i < piece.length(); ++i) points.append(piece[i]);
        }
        if (cancelled) result = kCancelled;
    } else {
        // Only the curves above make a path (building objects are curves to the host too).
        result = kUnreadable;
    }
    entity->close();
    if (polyline && !points.isEmpty() && points[0].distanceTo(points[points.length() - 1]) < 1e-6 &&
        points.length() > 1) {
        closed = true;
        points.removeLast();
    }
    return result != 0 ? result : mResolutionAnswer;
}

QzDbFreeformData::ErrorStatus JnFreeformShapeLineToSolid::createBody(Volumod::Body& body) {
    KvArray<KvGePoint3d> points;
    bool closed = false;
    const int read = collectOutlinePoints(points, closed);
    if (read == kUnreadable) return QzDbFreeformData::eGeometryFailed;
    if (read == kCancelled) return QzDbFreeformData::eCancelled;
    if (cleanOutlinePoints(points, read != 2) != Korv::eOk) return QzDbFreeformData::eBadBody;
    if (!std::isfinite(mWidth) || !std::isfinite(mHeight)) return QzDbFreeformData::eSectionFailed;
    KvGeVector3d t = points[1] - points[0];
    const KvGeVector3d z(0, 0, 1);
    KvGeVector3d u = t.crossProduct(z);
    // A path starting along the Z axis has no section across it.
    if (!(t.length() > 0.0) || u.length() < 1e-9 * t.length()) return QzDbFreeformData::eSectionFailed;
    u.normalize();
    KvGePoint3d p0 = points[0] + u * (mWidth * 0.5);
    KvGePoint3d p1 = p0 + z * mHeight;
    KvGePoint3d p2 = p1 - u * mWidth;
    KvGePoint3d p3 = p2 - z * mHeight;
    if (closed) {
        // The sweep starts and ends in the middle of the first segment, not at a corner.
        const KvGeVector3d half = (points[1] - points[0]) * 0.5;
        points.append(points[0]);
        points[0] = points[0] + half;
        p0 += half;
        p1 += half;
        p2 += half;
        p3 += half;
    }
    Volumod::Body profile;
    try {
        const Volumod::Point3d section[4] = {p0, p1, p2, p3};
        new Volumod::Face(section, 4, 0, false, &profile);
    } catch (...) {
        return QzDbFreeformData::eSectionFailed;
    }
    std::vector<Volumod::Point3d> path;
    for (int i = 0; i < points.length(); ++i) path.emplace_back(points[i]);
    try {
        Volumod::Body end;
        std::vector<int> startIndices, endIndices;
        Volumod::Body swept = Volumod::Body::extrusionAlongPath(
            profile, end, path.data(), nullptr, static_cast<int>(path.size()), closed, true, Volumod::Point3d::kNull,
            1.0, 0.0, Volumod::MorphingMap::kNull, false, startIndices, endIndices);
        body = swept;
    } catch (...) {
        return QzDbFreeformData::eGeometryFailed;
    }
    return QzDbFreeformData::eOk;
}

namespace zr {
int validateFreeformBody(const Volumod::Body& body, bool checkIntersections) {
    return checkRoofBody(body, checkIntersections, true);
}
} // namespace zr

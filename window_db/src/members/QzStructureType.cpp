/// \file The engines of the parametric column types.
#include "ZevaWindowDb/QzStructureType.h"

#include <cmath>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeTol.h"
#include "volumod/Body.h"

namespace {

bool typeTooSmall(double v) { return std::fabs(v - 1e-6) <= 1e-6; }

Volumod::Point3d typePoint(const KvGePoint3d& p) { return Volumod::Point3d(p.x, p.y, p.z); }

void typeClear(Volumod::Body& body, KvArray<KvGePoint3d>& outline, KvArray<double>& bulges) {
    body.init(true);
    outline = KvArray<KvGePoint3d>();
    bulges = KvArray<double>();
}

void typeSetOutline(KvArray<KvGePoint3d>& outline, KvArray<double>& bulges, const std::vector<KvGePoint3d>& points) {
    outline = KvArray<KvGePoint3d>();
    bulges = KvArray<double>();
    for (const KvGePoint3d& p : points) outline.append(p), bulges.append(0.0);
}

// The polygon extruded from its plane (normal) along the vector; throws the modeller's errors.
Volumod::Body typeExtrude(const std::vector<KvGePoint3d>& points, const Volumod::Vector3d& normal,
                          const Volumod::Vector3d& vector) {
    std::vector<Volumod::Point3d> p;
    for (const KvGePoint3d& q : points) p.push_back(typePoint(q));
    Volumod::Body body = Volumod::Body::extrusion(p.data(), nullptr, static_cast<int>(p.size()), normal, vector);
    if (body.isNull()) throw Volumod::eInvalidInput;
    return body;
}

// The points of the circle about the origin in the XY plane from +X, `count` steps.
std::vector<KvGePoint3d> typeCircle(double radius, int count) {
    const KvGeCircArc3d circle(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1), radius);
    std::vector<KvGePoint3d> points;
    for (int k = 0; k < count; ++k) points.push_back(circle.evalPoint(k * (2.0 * KvGe::kPi / count)));
    return points;
}

} // namespace

QzStructureType::~QzStructureType() {
    capitelData = nullptr;
    consoleData = nullptr;
    polygonalData = nullptr;
    yData = nullptr;
}

Korv::ErrorStatus QzStructureType::columnEngineCapitel(double x, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                                       KvArray<double>& bulges) const {
    if (capitelData == nullptr) return Korv::eNothingThere;
    const QzTolerance tolerance;
    typeClear(body, outline, bulges);
    const double A = capitelData->angle, H = capitelData->height, R = capitelData->radius;
    const double L = x - (H - R);
    if (H - R <= 1e-6 || typeTooSmall(x) || x - L <= 1e-6) return Korv::eModelerFailed;
    if (A < 0.0 || A > KvGe::kHalfPi) return Korv::eBadInput;
    const KvGePoint3d profile[5] = {{0, 0, 0}, {R, 0, 0}, {R, 0, L}, {H, 0, x}, {0, 0, x}};
    const double profileBulges[5] = {0, 0, A != 0.0 ? -std::tan(A / 4.0) : 0.0, 0, 0};
    const Volumod::Vector3d normal(0, -1, 0); // X x Z
    std::vector<std::unique_ptr<Volumod::PolygonVertexData>> owned(5);
    std::vector<Volumod::PolygonVertexData*> vertexData(5, nullptr);
    std::vector<Volumod::Point3d> points;
    for (int i = 0; i < 5; ++i) {
        points.push_back(typePoint(profile[i]));
        const double b = profileBulges[i];
        if (b == 0.0) continue;
        const KvGePoint3d& next = profile[(i + 1) % 5];
        const double radius = QzDbGeometryUtils::circleRadiusFromBulge(profile[i], next, b);
        const bool side = (b > 0.0 && b < 1.0) || b < -1.0;
        owned[i] = std::make_unique<Volumod::PolygonVertexData>(
            Volumod::PolygonVertexData::kArc3d,
            Volumod::Circle3d(typePoint(profile[i]), typePoint(next), normal, radius, side), 20);
        vertexData[i] = owned[i].get();
    }
    try {
        body = Volumod::Body::endpointRevolution(points.data(), vertexData.data(), 5, normal, 2.0 * KvGe::kPi, 20);
    } catch (...) {
        body.init(true);
        return Korv::eBadInput;
    }
    if (body.isNull()) return Korv::eBadInput;
    typeSetOutline(outline, bulges, typeCircle(R, 20));
    return Korv::eOk;
}

Korv::ErrorStatus QzStructureType::columnEngineConsole(double x, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                                       KvArray<double>& bulges) const {
    if (consoleData == nullptr) return Korv::eNothingThere;
    const QzTolerance tolerance;
    typeClear(body, outline, bulges);
    const QzTypeConsoleData& c = *consoleData;
    const int n = c.count >= 1 && c.count <= 4 ? c.count : 1;
    if (c.lowerFaceHeight > c.lowerTop) return Korv::eBadInput;
    const double w = c.width, d = c.depth, s = c.inset, o = c.upperOffset, t = c.lowerTop;
    const std::vector<KvGePoint3d> foot = {
        {-d / 2, w / 2, 0}, {d / 2, w / 2, 0}, {d / 2, -w / 2, 0}, {-d / 2, -w / 2, 0}};
    const Volumod::Vector3d minusY(0, -1, 0);
    const Volumod::Plane mx(Volumod::Point3d(0, w / 2, 0), Volumod::Vector3d(1, 0, 0));
    const Volumod::Plane my(Volumod::Point3d(0, 0, 0), minusY);
    try {
        Volumod::Body result;
        result += typeExtrude(foot, Volumod::Vector3d(0, 0, 1), Volumod::Vector3d(0, 0, x));
        // One group of consoles: the −X console spanning `span` along Y, its mirror on +X, and
        // the ±Y consoles turned a quarter about their face edge.
        auto group = [&](const std::vector<KvGePoint3d>& xFace, double span, const std::vector<KvGePoint3d>& yFace,
                         double ySpan) {
            const Volumod::Body first = typeExtrude(xFace, minusY, Volumod::Vector3d(0, -span, 0));
            result += first.copy();
            if (n > 1) {
                Volumod::Body mirrored = first.copy();
                result += mirrored.mirror(mx);
            }
            if (n > 2) {
                const Volumod::Body second = typeExtrude(yFace, minusY, Volumod::Vector3d(0, -ySpan, 0));
                const Volumod::Line3d edge = Volumod::Line3d::fromPoints(typePoint(yFace[0]), typePoint(yFace[1]));
                Volumod::Body turned = second.copy();
                turned.rotate(edge, KvGe::kHalfPi);
                result += turned.mirror(my);
                if (n > 3) {
                    Volumod::Body plain = second.copy();
                    result += plain.rotate(edge, KvGe::kHalfPi);
                }
            }
        };
        if (!typeTooSmall(c.upperProjection)) {
            const double pu = c.upperProjection, top = x - o;
            group({{-d / 2, w / 2, top},
                   {-d / 2, w / 2, top - c.upperFaceHeight},
                   {-d / 2 - pu, w / 2, top - c.upperEndHeight},
                   {-d / 2 - pu, w / 2, top}},
                  w,
                  {{d / 2, w / 2, top},
                   {d / 2, w / 2, top - c.upperFaceHeight},
                   {d / 2 - pu, w / 2, top - c.upperEndHeight},
                   {d / 2 - pu, w / 2, top}},
                  d);
        }
        if (!typeTooSmall(c.lowerProjection)) {
            const double pl = c.lowerProjection;
            group({{-d / 2, w / 2 - s, t},
                   {-d / 2 - pl, w / 2 - s, t},
                   {-d / 2 - pl, w / 2 - s, t - c.lowerEndHeight},
                   {-d / 2, w / 2 - s, t - c.lowerFaceHeight}},
                  w - 2 * s,
                  {{d / 2 - s, w / 2 - s, t},
                   {d / 2 - s, w / 2 - s, t - c.lowerFaceHeight},
                   {d / 2 - s - pl, w / 2 - s, t - c.lowerEndHeight},
                   {d / 2 - s - pl, w / 2 - s, t}},
                  d - 2 * s);
        }
        body = result;
    } catch (...) {
        body.init(true);
        return Korv::eModelerFailed;
    }
    typeSetOutline(outline, bulges, foot);
    return Korv::eOk;
}

Korv::ErrorStatus QzStructureType::columnEnginePolygonal(double x, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                                         KvArray<double>& bulges) const {
    if (polygonalData == nullptr) return Korv::eNothingThere;
    const QzTolerance tolerance;
    typeClear(body, outline, bulges);
    const int n = polygonalData->sideCount;
    if (n < 3) return Korv::eBadInput; // no polygon
    const std::vector<KvGePoint3d> polygon = typeCircle(polygonalData->radius, n);
    try {
        body = typeExtrude(polygon, Volumod::Vector3d(0, 0, 1), Volumod::Vector3d(0, 0, x));
    } catch (...) {
        body.init(true);
        return Korv::eModelerFailed;
    }
    typeSetOutline(outline, bulges, polygon);
    return Korv::eOk;
}

Korv::ErrorStatus QzStructureType::columnEngineY(double x, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                                 KvArray<double>& bulges) const {
    if (yData == nullptr) return Korv::eNothingThere;
    const QzTolerance tolerance;
    typeClear(body, outline, bulges);
    const QzTypeYData& y = *yData;
    const double a = y.shaftWidth, b = y.armWidth, c = y.thickness, h = y.armHeight, e = y.transitionHeight;
    if (y.angle < 0.0 || y.angle > KvGe::kPi) return Korv::eBadInput;
    const double t = std::tan(y.angle / 2.0);
    const KvGePoint3d A(a / 2, c / 2, 0), U(0, c / 2, x - h - e), V(0, c / 2, x - h), W(h * t, c / 2, x);
    const KvGePoint3d B = W + KvGeVector3d(b / 2, 0, 0), C = W - KvGeVector3d(b / 2, 0, 0);
    if (a / 2 > h * t + b / 2) return Korv::eBadInput;
    // Where the shaft's side (x = a/2) meets the arm's outer edge from B towards U − W; an
    // edge parallel to the side (angle or arm height 0) never meets it.
    KvGeVector3d u = U - W;
    if (u.length() < 1e-12) return Korv::eBadInput;
    u = u / u.length();
    if (std::fabs(u.x) < 1e-12) return Korv::eBadInput;
    const KvGePoint3d I = B + u * ((a / 2 - B.x) / u.x);
    auto mirrored = [](const KvGePoint3d& p) { return KvGePoint3d(-p.x, p.y, p.z); };
    const std::vector<KvGePoint3d> profile = {A, I, B, C, V, mirrored(C), mirrored(B), mirrored(I), mirrored(A)};
    typeSetOutline(outline, bulges, profile);
    try {
        body = typeExtrude(profile, Volumod::Vector3d(0, -1, 0), Volumod::Vector3d(0, -c, 0));
    } catch (...) {
        body.init(true);
        outline = KvArray<KvGePoint3d>();
        bulges = KvArray<double>();
        return Korv::eBadInput;
    }
    typeSetOutline(outline, bulges, {A, A + KvGeVector3d(0, -c, 0), mirrored(A) + KvGeVector3d(0, -c, 0), mirrored(A)});
    return Korv::eOk;
}

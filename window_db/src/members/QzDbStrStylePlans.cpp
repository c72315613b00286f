/// \file The plans of the parametric member types: each member type's body cut into its
/// node-shape profiles, and the components between them.
#include "QzDbStrStylePlans.h"

#include <cmath>
#include <memory>

#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaWindowDb/QzDbStrStyleManagerImp.h"
#include "ZevaWindowDb/QzStructureShape.h"
#include "ZevaWindowDb/QzStructureType.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelArchGeometry.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

namespace strplan {

WorkingDrawingGuard::WorkingDrawingGuard(KvDbDatabase* use) {
    auto* services = kvdbHostApplicationServices();
    mSaved = services != nullptr ? services->workingDatabase() : nullptr;
    if (services != nullptr && use != nullptr) services->setWorkingDatabase(use);
}

WorkingDrawingGuard::~WorkingDrawingGuard() {
    if (auto* services = kvdbHostApplicationServices()) services->setWorkingDatabase(mSaved);
}

QzArray<KvGePlane> planes(std::initializer_list<double> heights) {
    QzArray<KvGePlane> planes;
    for (double z : heights) planes.Add(KvGePlane(KvGePoint3d(0, 0, z), KvGeVector3d(0, 0, 1)));
    return planes;
}

namespace {


constexpr int kFromStart = 0, kFromEnd = 1;

/// The ring's vertex whose direction from the origin (the member's axis) is nearest p's.
KvGePoint2d vertexFacing(const QelGeRing& ring, const KvGePoint2d& p) {
    const double angle = p.asVector().angle();
    KvGePoint2d best = ring.startPoint();
    double bestTurn = -1.0;
    for (int i = 0; i < ring.numSegments(); ++i) {
        const KvGePoint2d q = ring.segmentAt(i)->startPoint();
        const double turn = std::fabs(std::remainder(q.asVector().angle() - angle, 2.0 * KvGe::kPi));
        if (bestTurn < 0.0 || turn < bestTurn - 1e-9) best = q, bestTurn = turn;
    }
    return best;
}

Korv::ErrorStatus writerCapitel(QzDbStrStyleManagerImp& m, const QzDbStrStyleData& data, WriterPlan& plan) {
    QzTypeCapitelData capitel = data.capitel;
    QzStructureType engines;
    engines.capitelData = &capitel;
    const double h = capitel.height;
    Volumod::Body body;
    KvArray<KvGePoint3d> outline;
    KvArray<double> bulges;
    if (Korv::ErrorStatus es = engines.columnEngineCapitel(2 * h, body, outline, bulges); es != Korv::eOk) return es;
    WriterProfiles cuts;
    if (Korv::ErrorStatus es =
            m.sectionProfilesByVertices(body, planes({0, h, h + h / 3, h + 2 * h / 3, 2 * h}), cuts.list);
        es != Korv::eOk)
        return es;
    QelGeProfile* top = cuts.at(4);
    const QelGeProfile* below = cuts.at(3);
    if (top != nullptr && below != nullptr && top->numRings() > 0 && below->numRings() > 0) {
        // The top ring starts at its vertex that points the way the ring below starts, so the
        // flank's last component lofts vertex to vertex. Both rings come from one revolution
        // and have their vertices at the same angles; halving the top ring's edges would give
        // it corners the ring below lacks, and that piece then no longer unites soundly with
        // the one beneath it.
        (void)top->ringAt(0)->restartAt(vertexFacing(*top->ringAt(0), below->ringAt(0)->startPoint()));
    }
    plan.take(cuts);
    plan.materials = 4;
    plan.components = {{0, 0, 0.0, kFromStart, -h, kFromEnd},
                       {1, 2, -h, kFromEnd, -2.0 / 3.0 * h, kFromEnd},
                       {2, 3, -2.0 / 3.0 * h, kFromEnd, -1.0 / 3.0 * h, kFromEnd},
                       {3, 4, -1.0 / 3.0 * h, kFromEnd, 0.0, kFromEnd}};
    return Korv::eOk;
}

Korv::ErrorStatus writerConsole(QzDbStrStyleManagerImp& m, const QzDbStrStyleData& data, WriterPlan& plan) {
    QzTypeConsoleData c = data.console;
    QzStructureType engines;
    engines.consoleData = &c;
    const double U = c.upperOffset, T = c.lowerTop, F = c.upperFaceHeight;
    const double L = U + T + F + 1;
    Volumod::Body body;
    KvArray<KvGePoint3d> outline;
    KvArray<double> bulges;
    if (Korv::ErrorStatus es = engines.columnEngineConsole(L, body, outline, bulges); es != Korv::eOk) return es;
    const double z1 = T - c.lowerFaceHeight, z2 = T - c.lowerEndHeight, z3 = T + 1, z4 = T + 1 + F - c.upperEndHeight;
    WriterProfiles cuts;
    if (Korv::ErrorStatus es = m.sectionProfiles(body, planes({0, z1, z2, z3, z4}), cuts.list); es != Korv::eOk)
        return es;
    if (Korv::ErrorStatus es = m.createConsoleProfile(c.depth, c.width, c.inset, c.count, cuts.list[1]);
        es != Korv::eOk)
        return es;
    if (cuts.list[3]->numRings() > 0) cuts.list[3]->ringAt(0)->cleanUp();
    const int n = c.count >= 1 && c.count <= 4 ? c.count : 1;
    if (n > 2) {
        // Component 4 starts at the shaft: the cut at lowerTop + 1 is no node shape.
        delete cuts.list[3];
        cuts.list[3] = nullptr;
    }
    plan.take(cuts);
    plan.materials = 7;
    plan.components = {{0, 0, 0.0, kFromStart, z1, kFromStart},
                       {1, 2, z1, kFromStart, z2, kFromStart},
                       {2, 2, z2, kFromStart, T, kFromStart},
                       {0, 0, T, kFromStart, z3 - L, kFromEnd},
                       {n <= 2 ? 3 : 0, 4, z3 - L, kFromEnd, z4 - L, kFromEnd},
                       {4, 4, z4 - L, kFromEnd, T + 1 + F - L, kFromEnd},
                       {0, 0, T + 1 + F - L, kFromEnd, 0.0, kFromEnd}};
    return Korv::eOk;
}

Korv::ErrorStatus writerPolygonal(QzDbStrStyleManagerImp& m, const QzDbStrStyleData& data, WriterPlan& plan) {
    QzTypePolygonalData polygon = data.polygonal;
    QzStructureType engines;
    engines.polygonalData = &polygon;
    Volumod::Body body;
    KvArray<KvGePoint3d> outline;
    KvArray<double> bulges;
    if (Korv::ErrorStatus es = engines.columnEnginePolygonal(1.0, body, outline, bulges); es != Korv::eOk) return es;
    WriterProfiles cuts;
    if (Korv::ErrorStatus es = m.sectionProfiles(body, planes({0}), cuts.list); es != Korv::eOk)
        return Korv::eNotApplicable;
    plan.take(cuts);
    plan.components = {{0, 0, 0.0, kFromStart, 0.0, kFromEnd}};
    return Korv::eOk;
}

Korv::ErrorStatus writerY(QzDbStrStyleManagerImp& m, const QzDbStrStyleData& data, WriterPlan& plan) {
    QzTypeYData y = data.y;
    QzStructureType engines;
    engines.yData = &y;
    const double a = y.armHeight, t = y.transitionHeight, L = a + t + 1;
    Volumod::Body body;
    KvArray<KvGePoint3d> outline;
    KvArray<double> bulges;
    if (Korv::ErrorStatus es = engines.columnEngineY(L, body, outline, bulges); es != Korv::eOk) return es;
    const double zt = L - a - t;
    WriterProfiles cuts;
    if (Korv::ErrorStatus es = m.sectionProfiles(body, planes({0, zt, zt + t}), cuts.list); es != Korv::eOk) return es;
    // Each arm on its own: the body cut at x = 0, the part opposite the plane's normal kept.
    for (double side : {-1.0, 1.0}) {
        Volumod::Body arm = body.copy();
        try {
            arm.section(Volumod::Plane(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(side, 0, 0)), true);
        } catch (...) {
            return Korv::eNotApplicable;
        }
        WriterProfiles armCuts;
        if (Korv::ErrorStatus es = m.sectionProfiles(arm, planes({zt + t, L}), armCuts.list); es != Korv::eOk)
            return es;
        for (INT_PTR i = 0; i < armCuts.list.GetSize(); ++i) cuts.list.Add(armCuts.list[i]);
        armCuts.list.RemoveAll();
    }
    for (INT_PTR i = 0; i < cuts.list.GetSize(); ++i) {
        cuts.list[i]->cleanUp();
        for (int r = 0; r < cuts.list[i]->numRings(); ++r) cuts.list[i]->ringAt(r)->setOrientation(true);
    }
    plan.take(cuts);
    plan.materials = 4;
    plan.components = {{0, 0, 0.0, kFromStart, -a - t, kFromEnd},
                       {1, 2, -a - t, kFromEnd, -a, kFromEnd},
                       {3, 4, -a, kFromEnd, 0.0, kFromEnd},
                       {5, 6, -a, kFromEnd, 0.0, kFromEnd}};
    return Korv::eOk;
}

// The regular member's node-shape profile; null (status 0) when the cut gives no valid one.
Korv::ErrorStatus writerRegular(QzDbStrStyleManagerImp& m, const QzDbStrStyleData& data, WriterPlan& plan) {
    if (data.memberType >= QzDbStructureStyleData::kCapitel && data.memberType <= QzDbStructureStyleData::kY)
        return Korv::eNotApplicable;
    if (data.memberType == QzDbStructureStyleData::kFreeComponents) return Korv::eNotApplicable;
    if (data.memberType != QzDbStructureStyleData::kRegular) return Korv::eOutOfMemory;
    std::unique_ptr<QzStructureShape> shape;
    switch (data.shapeKind) {
    case QzDbStructureStyleData::kCircular: shape = std::make_unique<QzStructureShapeCircular>(); break;
    case QzDbStructureStyleData::kElliptical: shape = std::make_unique<QzStructureShapeElliptical>(); break;
    case QzDbStructureStyleData::kCustom: {
        auto custom = std::make_unique<QzStructureShapeCustom>();
        (void)custom->setProfileId(data.customProfileId); // an invalid id makes the engine answer 16
        shape = std::move(custom);
        break;
    }
    case QzDbStructureStyleData::kIBeam: shape = std::make_unique<QzStructureShapeIBeam>(); break;
    case QzDbStructureStyleData::kRectangular: shape = std::make_unique<QzStructureShapeRectangular>(); break;
    default: return Korv::eBadInput;
    }
    for (Korv::ErrorStatus es : {shape->setWidth(data.regular.width), shape->setDepth(data.regular.depth),
                                 shape->setThickness(data.regular.thickness)})
        if (es != Korv::eOk) return es;
    Volumod::Body body;
    KvArray<KvGePoint3d> outline;
    KvArray<double> bulges;
    if (Korv::ErrorStatus es = shape->columnEngine(1.0, body, outline, bulges); es != Korv::eOk) return es;
    auto profile = std::make_unique<QelGeProfile>();
    const KvGePlane base(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1));
    try {
        if (data.shapeKind == QzDbStructureStyleData::kCircular) {
            // A section that finds no vertices leaves the profile empty, as a body without a section.
            (void)m.sectionProfileByVertices(body, base, profile.get());
        } else {
            QelSectionStream stream;
            if (stream.setPlane(base) == Korv::eOk && stream.sectionBody(body.copy()) == Korv::eOk)
                profile.reset(stream.takeProfile());
        }
    } catch (...) {
        return Korv::eOk; // no cut: the style keeps its components
    }
    if (profile == nullptr || profile->isEmpty() || !profile->isValid()) return Korv::eOk;
    profile->cleanUp();
    plan.shapes.push_back(profile.release());
    plan.indexedNames = false;
    plan.components = {{0, 0, 0.0, kFromStart, 0.0, kFromEnd}};
    return Korv::eOk;
}

Korv::ErrorStatus writerProfile(const QelGeProfile& section, WriterPlan& plan) {
    if (section.isEmpty() || !section.isValid()) return Korv::eNotApplicable;
    auto copy = std::make_unique<QelGeProfile>(section);
    if (!copy->isValid()) return Korv::eOk;
    plan.shapes.push_back(copy.release());
    plan.indexedNames = false;
    plan.components = {{0, 0, 0.0, kFromStart, 0.0, kFromEnd}};
    return Korv::eOk;
}

} // namespace

Korv::ErrorStatus buildStylePlan(QzDbStrStyleManagerImp& m, const QzDbStrStyleData& data, WriterPlan& plan) {
    switch (data.memberType) {
    case QzDbStructureStyleData::kCapitel: return writerCapitel(m, data, plan);
    case QzDbStructureStyleData::kConsole: return writerConsole(m, data, plan);
    case QzDbStructureStyleData::kPolygonal: return writerPolygonal(m, data, plan);
    case QzDbStructureStyleData::kY: return writerY(m, data, plan);
    case QzDbStructureStyleData::kRegular:
        return data.columnSelector == 1 ? writerRegular(m, data, plan) : writerProfile(data.sectionProfile, plan);
    default: return Korv::eOutOfMemory;
    }
}

} // namespace strplan

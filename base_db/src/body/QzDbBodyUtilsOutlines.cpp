// Face outlines as profile rings, and lifted bodies.
#include "BodyUtilsInternal.h"

#include <cmath>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "kvge/KvGeLinearEnt3d.h"
#include "kvge/KvGePoint2d.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

using QzBodyInternal::loopEdges;
using QzBodyInternal::toKv;
using Volumod::Body;
using Volumod::Edge;
using Volumod::Face;

namespace {

// The drawing tolerance of the outline functions (no drawing: the stated values).
KvGeTol outlineTolerance() { return KvGeTol(1e-5, 1e-6); }

void appendRing(QelGeProfile& profile, KvArray<KvGePoint2d>& pts) {
    auto* ring = new QelGeRing(pts);
    if (profile.appendRing(ring) != Korv::eOk) delete ring;
}

} // namespace

void QzDbBodyUtils::bodyFaceToProfile(const Face* face, const KvGePoint3d& origin, QelGeProfile& profile,
                                      bool splitAtBridges, bool dropShortPieces, KvGeVector3d* normal) {
    if (!face || !face->edgeLoop()) return;
    KvGeTol tol = outlineTolerance();
    KvGePlane ref(origin, normal ? *normal : toKv(face->plane().normal()));
    KvArray<KvGePoint2d> pts(0, 8);
    // The pieces as the loop runs them: the outer boundary turns one way, its holes the other.
    std::vector<std::unique_ptr<QelGeRing>> pieces;
    Edge* e = face->edgeLoop();
    int n = face->edgeCount();
    for (int i = 0; i <= n; ++i, e = e->next()) {
        bool cut = i == n || (splitAtBridges && e->isBridge());
        if (cut) {
            if (pts.length() >= 2) {
                if (!pts.last().isEqualTo(pts.first(), tol)) pts.append(pts.first());
                pieces.push_back(std::make_unique<QelGeRing>(pts));
                pts.removeAll();
            } else if (dropShortPieces) {
                pts.removeAll();
            }
            continue;
        }
        KvGePoint3d p = toKv(e->point());
        if (ref.isOn(p, tol)) {
            KvGePoint2d q = p.convert2d(ref);
            pts.append(KvGePoint2d(-q.x, q.y));
        } else {
            pts.append(KvGePoint2d(p.x, p.y));
        }
    }
    // The largest piece is (part of) the outer boundary and becomes counter-clockwise;
    // pieces the loop runs the other way are holes and become clockwise, so that an
    // outline intersected with another leaves the holes out.
    double largest = 0.0;
    for (const auto& ring : pieces)
        if (std::fabs(ring->area()) > std::fabs(largest)) largest = ring->area();
    for (auto& ring : pieces) {
        const double a = ring->area();
        ring->setOrientation(!(a * largest < 0.0));
        if (profile.appendRing(ring.get()) == Korv::eOk) (void)ring.release();
    }
}

void QzDbBodyUtils::bodyFaceWithoutHolesToProfile(const Face* face, QelGeProfile& profile) {
    if (!face || !face->edgeLoop()) return;
    QzTolerance scope(nullptr, 1e-5, 1e-6, 1e-5);
    KvGeVector3d z = toKv(face->plane().normal());
    KvGeVector3d x = z.perpVector();
    // The frame's Y completes X and Z to a right-handed frame (the perpendicular of
    // X would be parallel to Z for every vertical face).
    KvGeVector3d y = z.crossProduct(x);
    KvGePoint3d o = toKv(face->edgeLoop()->point());
    KvGeMatrix3d m;
    m.setToAlignCoordSys(o, x, y, z, o, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis, KvGeVector3d::kZAxis);
    KvArray<KvGePoint3d> pts;
    Edge* e = face->edgeLoop();
    for (int i = 0; i < face->edgeCount(); ++i, e = e->next()) pts.append(toKv(e->point()));
    pts.append(pts.first());
    QzDbGeometryUtils::transformBy(pts, m);
    KvArray<KvGePoint2d> flat(0, 8);
    for (int i = 0; i < pts.length(); ++i) flat.append(KvGePoint2d(pts[i].x, pts[i].y));
    flat.append(flat.first());
    if (flat.length() > 2) appendRing(profile, flat);
}

// ---------------------------------------------------------------- lifted bodies

bool QzDbBodyUtils::getLiftedBody(const Body& source, Body& result, double height) {
    return getLiftedBody(source, result, height, KvGeVector3d(0, 0, 1));
}

bool QzDbBodyUtils::getLiftedBody(const Body& source, Body& result, double height, KvGeVector3d direction) {
    result.init(true);
    if (source.isNull()) return false;
    QzTolerance scope(nullptr, 1e-5, 1e-6, 1e-5);
    Volumod::Vector3d dir(direction.x, direction.y, direction.z);
    Volumod::Vector3d lift = dir * height;
    std::vector<std::unique_ptr<Body>> pieces;
    for (Face* f = source.faceList(); f; f = f->next()) {
        const Volumod::Vector3d& n = f->plane().normal();
        double c = n.dot(-dir) / n.length();
        if (!(c >= 1e-5)) continue;
        auto piece = std::make_unique<Body>();
        int sideFlag = height > 0 ? 1 : 0;
        std::list<std::vector<KvGePoint3d>> contours;
        getFaceContours(f, contours);
        for (const std::vector<KvGePoint3d>& cont : contours) {
            int k = static_cast<int>(cont.size());
            if (k <= 1) continue;
            std::vector<char> corner(k);
            for (int i = 0; i < k; ++i) {
                KvGeLine3d line(cont[(i + k - 1) % k], cont[(i + 1) % k]);
                corner[i] = !line.isOn(cont[i], KvGeContext::gTol);
            }
            int s = -1;
            for (int i = 0; i < k && s < 0; ++i)
                if (corner[i]) s = i;
            if (s < 0) continue;
            int i = s;
            do {
                std::vector<Volumod::Point3d> run{Volumod::Point3d(cont[i])};
                int j = i;
                do {
                    j = (j + 1) % k;
                    run.emplace_back(cont[j]);
                } while (!corner[j]);
                std::vector<Volumod::Point3d> pts(run);
                for (auto it = run.rbegin(); it != run.rend(); ++it) pts.push_back(*it + lift);
                new Face(pts.data(), static_cast<int>(pts.size()), sideFlag, false, piece.get(), nullptr);
                i = j;
            } while (i != s);
        }
        std::vector<Volumod::Point3d> bottom, top;
        for (Edge* e : loopEdges(f)) {
            bottom.push_back(e->point());
            top.push_back(e->point() + lift);
        }
        Face* bottomFace =
            new Face(bottom.data(), static_cast<int>(bottom.size()), height < 0 ? 1 : 0, false, piece.get(), nullptr);
        Face* topFace = new Face(top.data(), static_cast<int>(top.size()), sideFlag, false, piece.get(), nullptr);
        // Mark the bridges of the source loop on the new bottom and top loops.
        Edge* bc = bottomFace->edgeLoop();
        Edge* tc = topFace->edgeLoop();
        Edge* se = f->edgeLoop();
        for (int k = 0; k < f->edgeCount() && bc && tc; ++k, se = se->next()) {
            if (se->isBridge()) {
                if (height < 0) {
                    bc->prev()->setFlags(2);
                    tc->setFlags(2);
                } else {
                    bc->setFlags(2);
                    tc->prev()->setFlags(2);
                }
            }
            if (height < 0) {
                bc = bc->prev();
                tc = tc->next();
            } else {
                bc = bc->next();
                tc = tc->prev();
            }
        }
        piece->stitchFaces(true, true, true);
        pieces.push_back(std::move(piece));
    }
    // No face looks against the direction: there is nothing to lift.
    if (pieces.empty()) return false;
    result = pieces[0]->copy();
    pieces[0].reset();
    for (size_t i = 1; i < pieces.size(); ++i) {
        Body backup(result);
        try {
            Body first = backup.copy();
            Body piece(*pieces[i]);
            result = first.boolOper(piece, Volumod::kBoolOperUnite, true, nullptr,
                                    Volumod::keepInputBodiesWhenBooleanOperationsFail());
            backup.init(true);
        } catch (...) {
            result = backup;
        }
        pieces[i].reset();
    }
    return true;
}

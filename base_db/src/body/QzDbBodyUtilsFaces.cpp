// Face matching, interior faces, face classification and face contours.
#include "BodyUtilsInternal.h"

#include <cmath>
#include <memory>

#include "kvge/KvGeLinearEnt3d.h"

using Volumod::Body;
using Volumod::Edge;
using Volumod::Face;

namespace QzBodyInternal {

std::vector<Edge*> loopEdges(const Face* face) {
    std::vector<Edge*> edges;
    if (!face || !face->edgeLoop()) return edges;
    Edge* e = face->edgeLoop();
    int guard = 0;
    do {
        edges.push_back(e);
        e = e->next();
    } while (e && e != face->edgeLoop() && ++guard < 1000000);
    return edges;
}

[[nodiscard]] Korv::ErrorStatus faceCentrePlane(Face* face, KvGePlane& plane) {
    if (!face) return Korv::eBadInput;
    Volumod::Point3d c = face->interval().mid();
    double d = face->plane().dist(c);
    if (!(std::fabs(d) <= 2e-6)) c = face->plane().project(c);
    plane.set(toKv(c), toKv(face->plane().normal()));
    return Korv::eOk;
}

void linearFacesBySide(const Body* body, const KvGeVector3d& s1, const KvGeVector3d& s2, KvArray<void*>& side1,
                       KvArray<void*>& side2) {
    KvGeTol tol(1e-6, 1e-6);
    for (Face* f = body->faceList(); f; f = f->next()) {
        KvGeVector3d n = toKv(f->plane().normal());
        n.normalize(tol);
        if (n.isEqualTo(s1, tol)) side1.append(f);
        else if (n.isEqualTo(s2, tol)) side2.append(f);
    }
}

[[nodiscard]] Korv::ErrorStatus concavFacesBySide(Body* body, const KvGeVector3d& s1, const KvGeVector3d& s2,
                                                  KvArray<void*>& side1, KvArray<void*>& side2) {
    if (!body) return Korv::eBadInput;
    KvGeTol tol(1e-6, 1e-6);
    auto unitNormal = [&](const Face* f) {
        KvGeVector3d n = toKv(f->plane().normal());
        return n.normalize(tol);
    };
    std::vector<std::unique_ptr<Body>> lumps;
    Korv::ErrorStatus es = Korv::eOk;
    try {
        Body gaps = body->convexHull();
        gaps -= *body;
        KvArray<void*> freeFaces, contact;
        QzDbBodyUtils::getFaces(body, &gaps, freeFaces, contact);
        for (int i = 0; i < freeFaces.length(); ++i) {
            Face* f = static_cast<Face*>(freeFaces[i]);
            KvGeVector3d n = unitNormal(f);
            if (n.isEqualTo(s1, tol)) side1.append(f);
            else if (n.isEqualTo(s2, tol)) side2.append(f);
        }
        for (Body* l : gaps.decomposeIntoLumps()) lumps.emplace_back(l);
        for (auto& lump : lumps) {
            KvArray<void*> own, lining;
            QzDbBodyUtils::getFaces(lump.get(), body, own, lining);
            bool hasS1 = false, hasS2 = false;
            for (int i = 0; i < own.length(); ++i) {
                KvGeVector3d n = unitNormal(static_cast<Face*>(own[i]));
                hasS1 |= n.isEqualTo(s1, tol);
                hasS2 |= n.isEqualTo(s2, tol);
            }
            KvArray<void*>* target = (hasS1 && !hasS2) ? &side1 : ((hasS2 && !hasS1) ? &side2 : nullptr);
            if (target)
                for (int i = 0; i < lining.length(); ++i) target->append(lining[i]);
        }
    } catch (...) {
        es = Korv::eDataMissing;
    }
    return es;
}

} // namespace QzBodyInternal

using QzBodyInternal::concavFacesBySide;
using QzBodyInternal::faceCentrePlane;
using QzBodyInternal::linearFacesBySide;
using QzBodyInternal::loopEdges;
using QzBodyInternal::toKv;

// ---------------------------------------------------------------- face matching

bool QzDbBodyUtils::getFaces(Body* a, Body* b, KvArray<void*>& freeFaces, KvArray<void*>& contactFaces) {
    freeFaces.removeAll();
    contactFaces.removeAll();
    if (!a || !b) return false;
    std::vector<Face*> work;
    for (Face* g = b->faceList(); g; g = g->next()) work.push_back(g);
    for (Face* f = a->faceList(); f; f = f->next()) {
        std::vector<Volumod::Point3d> fp;
        for (Edge* e : loopEdges(f)) fp.push_back(e->point());
        bool matched = false;
        for (int k = static_cast<int>(work.size()) - 1; k >= 0; --k) {
            Face* g = work[k];
            if (!f->plane().isEqual(-g->plane())) continue;
            if (!f->interval().intersects(g->interval())) continue;
            if (f->edgeCount() != g->edgeCount()) continue;
            bool all = true;
            for (Edge* e : loopEdges(g)) {
                bool found = false;
                for (const Volumod::Point3d& p : fp)
                    if (e->point().isEqual(p, 1e-6)) {
                        found = true;
                        break;
                    }
                if (!found) {
                    all = false;
                    break;
                }
            }
            if (!all) continue;
            contactFaces.append(g);
            work.erase(work.begin() + k);
            matched = true;
            break;
        }
        if (!matched) freeFaces.append(f);
    }
    return true;
}

static bool inList(const KvArray<void*>& list, const Face* f) { return list.contains(const_cast<Face*>(f)); }

[[nodiscard]] static Korv::ErrorStatus collectInteriorFaces(Face* first, const KvArray<void*>& exterior,
                                                            KvArray<void*>& interior, bool bodyMember) {
    interior.removeAll();
    if (!first || exterior.isEmpty()) return Korv::eBadInput;
    KvGeTol tol(1e-6, 1e-6);
    KvArray<void*> adjacent;
    for (int x = 0; x < exterior.length(); ++x) {
        const Face* ext = static_cast<const Face*>(exterior[x]);
        if (!ext) continue;
        for (Edge* e : loopEdges(ext)) {
            Volumod::Point3d p = e->vertex()->point();
            for (Face* f = first; f; f = f->next()) {
                if (inList(exterior, f)) continue;
                for (Edge* g : loopEdges(f)) {
                    double d = g->line().dist(p);
                    if (!(std::fabs(d - 1e-6) <= 1e-6)) continue;
                    if (bodyMember) {
                        KvGeLineSeg3d seg(toKv(g->vertex()->point()), toKv(g->next()->vertex()->point()));
                        if (!seg.isOn(toKv(p), tol)) continue;
                    }
                    adjacent.append(f);
                    break;
                }
            }
        }
    }
    for (Face* f = first; f; f = f->next()) {
        if (inList(exterior, f) || inList(adjacent, f)) continue;
        if (!bodyMember) {
            interior.append(f);
            continue;
        }
        bool inside = false;
        if (QzDbBodyUtils::isInsideFace(f, inside) == Korv::eOk && !inside) interior.append(f);
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbBodyUtils::getInteriorFaces(const Body& body, const KvArray<void*>& exteriorFaces,
                                                  KvArray<void*>& interiorFaces) {
    return collectInteriorFaces(body.faceList(), exteriorFaces, interiorFaces, true);
}

Korv::ErrorStatus QzDbBodyUtils::getInteriorFaces(Face* first, const KvArray<void*>& exteriorFaces,
                                                  KvArray<void*>& interiorFaces) {
    return collectInteriorFaces(first, exteriorFaces, interiorFaces, false);
}

Korv::ErrorStatus QzDbBodyUtils::isInsideFace(const Face* face, bool& inside) {
    if (!face) return Korv::eBadInput;
    int count = 0;
    Edge* e = face->edgeLoop();
    for (int i = 0; e && i < face->edgeCount(); ++i, e = e->next())
        if (!e->partner() || e->partner()->partner() != e) ++count;
    inside = count >= 2;
    return Korv::eOk;
}

// ---------------------------------------------------------------- classification

Korv::ErrorStatus QzDbBodyUtils::getExteriorFaces(const Body& body, KvArray<void*>& faces, bool keepLevelFaces) {
    faces.removeAll();
    if (!body.isValid(-1)) return Korv::eBadInput;
    if (std::fabs(body.volume() - 1e-6) <= 1e-6) return Korv::eBadInput;
    std::vector<Face*> candidates;
    for (Face* f = body.faceList(); f; f = f->next()) {
        const Volumod::Vector3d& n = f->plane().normal();
        // A normal exactly equal to +Z is level too (d = 0).
        double d = n.dist(Volumod::Vector3d::kZDir);
        if (d < 2e-6) faces.append(f);
        if (n.dot(Volumod::Vector3d::kZDir) / n.length() >= 1e-5) candidates.push_back(f);
    }
    try {
        do {
            if (!faces.isEmpty() && !keepLevelFaces) {
                if (candidates.size() <= static_cast<size_t>(faces.length())) break;
                faces.removeAll();
            }
            if (body.faceCount() == 5 && candidates.size() == 2) {
                faces.append(candidates[0]->area() > candidates[1]->area() ? candidates[0] : candidates[1]);
                break;
            }
            if (candidates.size() > 2) {
                for (size_t i = 0; i < candidates.size(); ++i) {
                    Face* c = candidates[i];
                    if (c->edgeCount() > 3) continue;
                    bool shares = false;
                    for (size_t j = 0; j < candidates.size() && !shares; ++j) {
                        if (j == i) continue;
                        for (Edge* e : loopEdges(c)) {
                            for (Edge* o : loopEdges(candidates[j]))
                                if (e->point().isEqual(o->point(), 1e-6)) {
                                    shares = true;
                                    break;
                                }
                            if (shares) break;
                        }
                    }
                    if (!shares) {
                        candidates.erase(candidates.begin() + static_cast<long>(i));
                        --i;
                    }
                }
            }
            for (Face* c : candidates) faces.append(c);
        } while (false);
    } catch (...) {
        // A topology the modeler cannot walk keeps the level faces found before the pruning.
    }
    for (int i = faces.length() - 1; i >= 0; --i) {
        bool inside = false;
        if (isInsideFace(static_cast<Face*>(faces[i]), inside) != Korv::eOk || inside) faces.removeAt(i);
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbBodyUtils::getArcFaces(Body* body, const KvGePoint3d& centre,
                                             const KvGeVector3d& referenceDirection, const KvGeTol& tol,
                                             KvArray<void*>&, KvArray<void*>& arcFaces) {
    if (!body) return Korv::eOk;
    KvGeVector3d ref = referenceDirection;
    auto horizontal = [&](KvGeVector3d v) {
        v.z = 0;
        return v.normalize(tol);
    };
    auto isLevel = [&](const Face* f) {
        KvGeVector3d n = toKv(f->plane().normal());
        n.normalize(tol);
        return n.isEqualTo(KvGeVector3d(0, 0, 1), tol) || n.isEqualTo(KvGeVector3d(0, 0, -1), tol);
    };
    auto radial = [&](Face* f) {
        KvGePlane pl;
        (void)faceCentrePlane(f, pl); // a face without a plane leaves the default plane: not radial
        KvGePoint3d p = pl.pointOnPlane();
        return horizontal(KvGeVector3d(p.x - centre.x, p.y - centre.y, 0));
    };
    std::vector<std::unique_ptr<Body>> lumps;
    try {
        Body gaps = body->convexHull();
        gaps -= *body;
        for (Body* l : gaps.decomposeIntoLumps()) lumps.emplace_back(l);
        if (lumps.size() > 1) {
            for (auto& lump : lumps) {
                KvArray<void*> own, lining;
                getFaces(lump.get(), body, own, lining);
                bool skip = false;
                for (int i = 0; i < own.length() && !skip; ++i) {
                    Face* f = static_cast<Face*>(own[i]);
                    if (isLevel(f)) continue;
                    if (horizontal(toKv(f->plane().normal())).isEqualTo(ref, tol)) skip = true;
                }
                if (skip) continue;
                for (int i = 0; i < own.length(); ++i) {
                    Face* f = static_cast<Face*>(own[i]);
                    if (isLevel(f)) continue;
                    KvGeVector3d r = radial(f);
                    KvGeVector3d n = horizontal(toKv(f->plane().normal()));
                    if (r.angleTo(n) < KvGe::kPi / 180) {
                        for (int k = 0; k < lining.length(); ++k) arcFaces.append(lining[k]);
                        break;
                    }
                }
            }
        }
    } catch (...) {
        // No gap lumps to be had: only the end faces found below count as arc faces.
    }
    double zmin = 1e300, zmax = -1e300;
    for (Volumod::Vertex* v = body->vertexList(); v; v = v->next()) {
        zmin = std::min(zmin, v->point().z);
        zmax = std::max(zmax, v->point().z);
    }
    for (Face* f = body->faceList(); f; f = f->next()) {
        if (arcFaces.contains(f)) continue;
        Volumod::Vector3d n = f->plane().normal().normal();
        if (!(std::fabs(std::fabs(n.z) - 1e-6) <= 1e-6)) continue;
        KvGeVector3d r = radial(f);
        if (r.angleTo(toKv(n)) > 5 * KvGe::kPi / 180) continue;
        Edge* found = nullptr;
        for (Edge* e : loopEdges(f)) {
            double za = e->point().z, zb = e->next()->point().z;
            if ((std::fabs(za - zmin) <= 1e-6 && std::fabs(zb - zmin) <= 1e-6) ||
                (std::fabs(za - zmax) <= 1e-6 && std::fabs(zb - zmax) <= 1e-6)) {
                found = e;
                break;
            }
        }
        if (!found) continue;
        KvGePoint3d a = toKv(found->point());
        KvGePoint3d b = a + toKv(n) * 10.0;
        a.z = centre.z;
        b.z = centre.z;
        if (centre.distanceTo(b) > centre.distanceTo(a)) arcFaces.append(f);
    }
    return Korv::eOk;
}

void QzDbBodyUtils::getFaceContours(Face* face, std::list<std::vector<KvGePoint3d>>& contours) {
    if (!face || !face->edgeLoop()) return;
    Edge* first = face->edgeLoop();
    Edge* e = first;
    std::vector<KvGePoint3d> current;
    std::vector<std::vector<KvGePoint3d>> stack;
    int guard = 0;
    const int limit = face->edgeCount() * 2 + 4;
    do {
        if (++guard > limit) break;
        if (!e->isBridge()) {
            current.push_back(toKv(e->point()));
            e = e->next();
            continue;
        }
        Edge* after = e->next();
        if (!stack.empty() && !stack.back().empty() && toKv(after->point()).isEqualTo(stack.back().back())) {
            // A bridge back out of a hole: the hole is complete.
            contours.push_back(current);
            current = stack.back();
            stack.pop_back();
            if (!current.empty()) current.pop_back();
            // Several holes reached from one vertex: the next bridge leads into the
            // next hole and is walked, not passed over.
            if (after->isBridge()) {
                e = after;
                if (e == first) break;
                continue;
            }
            if (after == first || after->next() == first) break;
            e = after->next();
            continue;
        }
        current.push_back(toKv(e->point()));
        stack.push_back(current);
        current.clear();
        e = e->next();
    } while (e != first);
    contours.push_back(current);
}

// The wall queries need the building-object library; the face rules are in
// linearFacesBySide and concavFacesBySide.

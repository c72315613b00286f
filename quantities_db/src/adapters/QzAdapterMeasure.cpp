// Measuring bodies against a wall's components, style names and diagnostics of the adapters.
#include "QzAdapterMeasure.h"
#include <vector>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "core/ZevaQntSupportFiles.h"
#include "kvge/KvGeTol.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "qelarch/QelObjectNotes.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace qzadapters {

void ellipseOnArcs(double width, double height, QelGeProfile& out) {
    out.removeAllRings();
    constexpr int kArcs = 128;
    const double a = width / 2.0, b = height / 2.0;
    auto at = [&](double t) { return KvGePoint2d(a + a * std::cos(t), b + b * std::sin(t)); };
    KvArray<KvGePoint2d> points;
    KvArray<double> bulges;
    for (int i = 0; i < kArcs; ++i) {
        // From the foot, counter-clockwise, as the shape's own outline runs.
        const double t0 = 2.0 * M_PI * i / kArcs - M_PI / 2.0, t1 = t0 + 2.0 * M_PI / kArcs;
        const KvGePoint2d p = at(t0), q = at(t1), m = at((t0 + t1) / 2.0);
        // The arc through p, m and q: the angle at m over the chord is pi less half the sweep.
        const KvGeVector2d u = p - m, v = q - m;
        const double atM = std::atan2(std::fabs(u.x * v.y - u.y * v.x), u.x * v.x + u.y * v.y);
        points.append(p);
        bulges.append(std::tan((M_PI - atM) / 2.0));
    }
    auto* ring = new QelGeRing(points, bulges);
    // Every stretch of an oval is a jamb, as on the shape's own outline.
    for (int i = 0; i < ring->numSegments(); ++i)
        if (QelGeSegment2d* seg = ring->segmentAt(i)) seg->setCode(5);
    out.takeRing(ring);
}

double ellipseArea(double width, double height) { return M_PI * width * height / 4.0; }

double ellipseLength(double width, double height) {
    const double a = width / 2.0, b = height / 2.0;
    if (!(a + b > 0.0)) return 0.0;
    const double h = (a - b) * (a - b) / ((a + b) * (a + b));
    double sum = 1.0, coefficient = 1.0, power = 1.0;
    for (int n = 1; n < 10000; ++n) {
        coefficient *= (1.5 - n) / n; // binomial(1/2, n) from binomial(1/2, n - 1)
        power *= h;
        const double term = coefficient * coefficient * power;
        sum += term;
        if (term < 1e-17 * sum) break;
    }
    return M_PI * (a + b) * sum;
}

void freeBodies(KvArray<Volumod::Body*>& bodies) {
    for (int i = 0; i < bodies.length(); ++i) delete bodies[i];
    bodies.removeAll();
}

void freeBodies(KvArray<void*>& bodies) {
    for (int i = 0; i < bodies.length(); ++i) delete static_cast<Volumod::Body*>(bodies[i]);
    bodies.removeAll();
}

Korv::ErrorStatus wallComponentsCutBy(const KvDbObjectId& wallId, const Volumod::Body& hole, KvArray<void*>& withHole,
                                      KvArray<void*>& withoutOpenings) {
    KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
    if (wall.openStatus() != Korv::eOk) return wall.openStatus();
    KvArray<void*> raw;
    const Korv::ErrorStatus es = wall->getComponentBodies(raw, true, false, false, false, false, false, false);
    const Volumod::Transf3d toWorld(wall->getEcs());
    for (int i = 0; i < raw.length(); ++i) {
        std::unique_ptr<Volumod::Body> without(static_cast<Volumod::Body*>(raw[i]));
        std::unique_ptr<Volumod::Body> cut;
        if (without != nullptr && !without->isNull()) {
            without->transform(toWorld);
            cut = std::make_unique<Volumod::Body>(*without);
            try {
                if (!hole.isNull()) *cut -= hole;
            } catch (...) {
                for (int k = i + 1; k < raw.length(); ++k) delete static_cast<Volumod::Body*>(raw[k]);
                freeBodies(withHole);
                freeBodies(withoutOpenings);
                return Korv::eModelerFailed;
            }
        } else {
            without.reset();
        }
        withoutOpenings.append(without.release());
        withHole.append(cut.release());
    }
    return es;
}

bool present(const Volumod::Body* body) { return body != nullptr && !body->isNull(); }

void appendCopies(const QzArray<Volumod::Body>& bodies, KvArray<Volumod::Body*>& to) {
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) to.append(new Volumod::Body(bodies[i]));
}

bool boxesMeet(const Volumod::Body& a, const Volumod::Body& b) {
    const Volumod::Interval3d ia = a.interval(), ib = b.interval();
    return !ia.isEmpty() && !ib.isEmpty() && ia.intersects(ib);
}

Korv::ErrorStatus styleNameOf(KvDbDatabase* db, KvRxClass* styleClass, KvDbObjectId styleId, QelRmCString& name) {
    KvDbDictionary* nod = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return Korv::eDataMissing;
    KvDbObjectId dictId;
    const bool has = nod->getAt(qelarch::styleDictionaryName(styleClass), dictId) == Korv::eOk;
    nod->close();
    KvDbDictionary* dict = nullptr;
    if (!has || kvdbOpenObject(dict, dictId, KvDb::kForRead) != Korv::eOk) return Korv::eDataMissing;
    std::wstring text;
    const Korv::ErrorStatus es = dict->nameAt(styleId, text);
    dict->close();
    if (es == Korv::eOk) name = text.c_str();
    return es;
}

Korv::ErrorStatus coplanarOverlaps(Volumod::Body* first, Volumod::Body* second, bool verticalOnly,
                                   QzArray<Volumod::Face*>& firstFaces, QzArray<Volumod::Face*>& secondFaces,
                                   QzArray<QelGeProfile*>& overlaps) {
    firstFaces.RemoveAll();
    secondFaces.RemoveAll();
    overlaps.RemoveAll();
    if (first == nullptr || second == nullptr) return Korv::eBadInput;
    const KvGeTol tol(1e-6, 1e-6);
    std::vector<Volumod::Face*> others;
    for (Volumod::Face* b = second->faceList(); b != nullptr; b = b->next()) others.push_back(b);
    // Each face of the second body is drawn as an outline once, in the frame of the first
    // face it meets (a face lies on one plane only, so that frame serves every later pair).
    std::vector<std::unique_ptr<QelGeProfile>> outlines(others.size());
    for (Volumod::Face* a = first->faceList(); a != nullptr; a = a->next()) {
        const Volumod::Plane& plane = a->plane();
        if (verticalOnly && std::fabs(std::fabs(plane.normal().z) - 1e-6) > 1e-6) continue;
        Volumod::Point3d origin = a->interval().mid();
        if (std::fabs(std::fabs(plane.dist(origin)) - 1e-6) > 1e-6) origin = plane.project(origin);
        const KvGePoint3d o(origin);
        KvGeVector3d normal(plane.normal());
        std::unique_ptr<QelGeProfile> own;
        for (size_t j = 0; j < others.size(); ++j) {
            Volumod::Face* b = others[j];
            if (!b->plane().isEqual(plane, 1e-6, 1e-6) && !b->plane().isEqual(-plane, 1e-6, 1e-6)) continue;
            if (!a->interval().intersects(b->interval(), 1e-6)) continue;
            if (a->edgeLoop() == nullptr || std::fabs(b->plane().absDist(a->edgeLoop()->point()) - 1e-6) > 1e-6)
                continue;
            if (own == nullptr) {
                own = std::make_unique<QelGeProfile>();
                QzDbBodyUtils::bodyFaceToProfile(a, o, *own, true, false, &normal);
            }
            // Both outlines in the first face's frame, so that a face of the other
            // orientation is not drawn mirrored.
            outlines[j] = std::make_unique<QelGeProfile>();
            QzDbBodyUtils::bodyFaceToProfile(b, o, *outlines[j], true, false, &normal);
            std::unique_ptr<QelGeProfile> overlap;
            try {
                overlap.reset(own->intersect(*outlines[j], tol));
            } catch (...) {
                overlap.reset(); // a refused intersection: no overlap for this pair
            }
            if (overlap == nullptr || overlap->numRings() == 0 || std::fabs(overlap->area() - 1e-6) <= 1e-6) continue;
            firstFaces.Add(a);
            secondFaces.Add(b);
            overlaps.Add(overlap.release());
            break;
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus notesOf(const KvDbObject* object, QelRmCString& text) {
    text = L"";
    std::wstring notes;
    const Korv::ErrorStatus es = qelarch::getNotes(object, notes);
    text = notes.c_str();
    return es;
}

Korv::ErrorStatus styleDescriptionOf(KvDbObjectId styleId, QelRmCString& text) {
    text = L"";
    KvDbObjectPointer<QelDbDictRecord> style(styleId, KvDb::kForRead);
    if (style.openStatus() != Korv::eOk) return style.openStatus();
    text = style->description().c_str();
    return Korv::eOk;
}

Korv::ErrorStatus materialTextOf(QelDbGeo* object, KvDbObjectId styleId, QelRmCString& text, bool withComponents) {
    text = L"";
    KvDbObjectPointer<QelDbStyle> style(styleId, KvDb::kForRead);
    if (style.openStatus() != Korv::eOk) return style.openStatus();
    CString material;
    const Korv::ErrorStatus es =
        QzDbMaterialManager::instance().getMaterialText(object, style, material, withComponents);
    text = static_cast<const wchar_t*>(material);
    return es;
}

Korv::ErrorStatus entryName(KvDbObjectId id, QelRmCString& name) {
    if (id.isNull()) return Korv::eBadInput;
    KvDbObject* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, id, KvDb::kForRead); es != Korv::eOk) return es;
    const KvDbObjectId owner = object->ownerId();
    object->close();
    KvDbDictionary* dict = nullptr;
    if (owner.isNull() || kvdbOpenObject(dict, owner, KvDb::kForRead) != Korv::eOk) return Korv::eBadInput;
    std::wstring text;
    const Korv::ErrorStatus es = dict->nameAt(id, text);
    dict->close();
    if (es == Korv::eOk) name = text.c_str();
    return es == Korv::eOk ? Korv::eOk : Korv::eBadInput;
}

namespace {
// The faces of `part` on the plane y = at whose outward normal points along `sign` (+1/-1):
// their summed area, horizontal length and largest height.
void sideOf(const Volumod::Body& part, double at, double sign, double& area, double& length, double& height) {
    area = length = height = 0.0;
    for (Volumod::Face* f = part.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Vector3d n = f->plane().normal();
        if (std::fabs(n.y * sign - 1.0) > 1e-6) continue;
        const Volumod::Interval3d box = f->interval();
        if (std::fabs(box.lower().y - at) > 1e-6 || std::fabs(box.upper().y - at) > 1e-6) continue;
        area += f->area();
        length += box.upper().x - box.lower().x;
        height = std::max(height, box.upper().z - box.lower().z);
    }
}
} // namespace

bool overlappingPart(const Volumod::Body& a, const Volumod::Body& b, Volumod::Body& part, bool* refused) {
    part.init(true);
    if (refused != nullptr) *refused = false;
    const double eps = Volumod::gEpsAbs;
    if (a.isNull() || b.isNull() || !a.interval().intersects(b.interval(), eps)) return false;
    try {
        part = a;
        part *= b;
        if (!part.isNull() && std::fabs(part.volume()) > eps * eps * eps) return true;
    } catch (const Volumod::ErrorCode&) {
        if (refused != nullptr) *refused = true;
    }
    part.init(true);
    return false;
}

Korv::ErrorStatus relateToWall(QelDbWall* wall, const Volumod::Body& body, WallRelation& out) {
    out = WallRelation();
    ZevaIfWall* adapter = ZevaIfWall::instance();
    if (adapter == nullptr) return Korv::eNotApplicable;
    if (wall == nullptr) return Korv::eBadInput;
    // The wall's components without its openings, in wall coordinates.
    KvArray<void*> bodies;
    Korv::ErrorStatus es = adapter->getIfComponentBodies(wall, bodies, false, false, false, false, false, true, false);
    if (es != Korv::eOk) return es;
    const std::vector<QelWallComponent>& comps = wall->components();
    Korv::ErrorStatus first = Korv::eOk;
    for (int k = 0; k < bodies.length(); ++k) {
        std::unique_ptr<Volumod::Body> comp(static_cast<Volumod::Body*>(bodies[k]));
        double a1 = 0, a2 = 0, l1 = 0, l2 = 0, h1 = 0, h2 = 0, v = 0;
        Volumod::Body part;
        // A refused intersection costs this component only; the status says it.
        bool refused = false;
        if (comp != nullptr && k < static_cast<int>(comps.size()) && overlappingPart(*comp, body, part, &refused)) {
            v = part.volume();
            const QelWallComponent& c = comps[static_cast<size_t>(k)];
            sideOf(part, c.edgeOffset + c.width, 1.0, a1, l1, h1);
            sideOf(part, c.edgeOffset, -1.0, a2, l2, h2);
        }
        out.left.Add(a1);
        out.right.Add(a2);
        out.volumes.Add(v);
        out.leftLengths.Add(l1);
        out.rightLengths.Add(l2);
        out.leftHeights.Add(h1);
        out.rightHeights.Add(h2);
        if (refused) zeva::keepFirstFailure(first, Korv::eModelerFailed);
    }
    return first;
}

double wallDepthOf(QelDbWall* wall) {
    if (wall == nullptr) return 0.0;
    double depth = wall->width();
    if (wall->numBodyModifiers() > 0 || wall->numSweepModifiers() > 0) {
        Volumod::Body shrink;
        ZevaIfWall* adapter = ZevaIfWall::instance();
        if (adapter != nullptr &&
            adapter->getIfShrinkWrapBody(wall, shrink, false, false, false, false, true) == Korv::eOk &&
            !shrink.isNull()) {
            const Volumod::Interval3d box = shrink.interval(10.0 * Volumod::gEpsAbs);
            depth = std::max(std::fabs(box.lower().y), std::fabs(box.upper().y));
        }
    }
    return depth;
}

void unitedDifference(const KvArray<void*>& withoutOpenings, const KvArray<void*>& withHole, Volumod::Body& body) {
    for (int i = 0; i < withoutOpenings.length(); ++i) {
        const auto* w = static_cast<const Volumod::Body*>(withoutOpenings[i]);
        if (w == nullptr) continue;
        try {
            Volumod::Body piece(*w);
            for (int k = 0; k < withHole.length(); ++k)
                if (const auto* h = static_cast<const Volumod::Body*>(withHole[k])) piece -= *h;
            if (piece.isNull()) continue;
            if (body.isNull()) body = piece;
            else body += piece;
        } catch (...) {
            break;
        }
    }
}

namespace {
std::wstring& lastText() {
    static std::wstring text;
    return text;
}
} // namespace

void diagnostic(const std::wstring& text) {
    lastText() = text;
    std::fwprintf(stderr, L"%ls\n", text.c_str());
}

const std::wstring& lastDiagnostic() { return lastText(); }

QelRmCString plyName(const std::wstring& componentName, int componentCount, const wchar_t* hostName,
                     unsigned kindText) {
    if (componentCount == 1 && componentName == hostName) return QelRmCString(qnt::moduleText(kindText).c_str());
    return QelRmCString(componentName.c_str());
}

} // namespace qzadapters

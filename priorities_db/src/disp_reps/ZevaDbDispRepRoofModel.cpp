/// \file The roof in model views: every face as a body without what the dormers and roof
/// windows cut out of it, drawn through the priority model stream, then the roof's edges.
#include <memory>

#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "ZpStreamSupport.h"
#include "qelarch/QelDbRoof.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"
#include "volumod/Epsilon.h"

namespace {

// The modeler's absolute tolerance for one scope.
class RoofModelEpsilon {
public:
    explicit RoofModelEpsilon(double eps) : mSaved(Volumod::gEpsAbs) { Volumod::setEpsAbs(eps); }
    ~RoofModelEpsilon() { Volumod::setEpsAbs(mSaved); }
    RoofModelEpsilon(const RoofModelEpsilon&) = delete;
    RoofModelEpsilon& operator=(const RoofModelEpsilon&) = delete;

private:
    double mSaved;
};

} // namespace

// The cut bodies of the dormers and roof windows of a roof or roof slab (world coordinates); the
// roof windows' bodies are as deep as the thickness.
QzArray<Volumod::Body> zp::roofCutBodies(const QelDbGeo* roof, double thickness) {
    QzArray<Volumod::Body> cuts;
    ZevaIfDormex* service = queryIfDormex();
    if (service == nullptr) return cuts;
    QzArray<unsigned short> scratch;
    KvDbObjectIdArray dormers, windows;
    if (service->getDormersOfRoof(roof, dormers, false, false, false, false, scratch) && dormers.length() > 0) {
        QzArray<bool> flags;
        // The roof module's bodies (lists emptied first): none, and the roof is drawn without them.
        (void)service->getDormerBodiesForObject(roof, dormers, cuts, flags, true, true, false);
    }
    if (service->getRoofWindowsOfRoof(roof, windows, false, false, false, false, scratch) == Korv::eOk &&
        windows.length() > 0) {
        QzArray<Volumod::Body> windowBodies;
        // The roof module's bodies (lists emptied first): none, and the roof is drawn without them.
        (void)service->getRoofWindowCutBodies(windows, thickness, windowBodies);
        for (INT_PTR i = 0; i < windowBodies.GetSize(); ++i) cuts.Add(windowBodies[i]);
    }
    return cuts;
}

namespace {

// The face of `body` a vertical ray from `from` meets first (null when it meets none or meets an
// edge or a vertex first).
const Volumod::Face* roofModelFaceHit(const Volumod::Body& body, const Volumod::Point3d& from, double dz, double tol) {
    Volumod::Entity* entity = nullptr;
    const Volumod::RayBodyIntersection hit =
        body.rayIntersection(Volumod::Line3d(from, Volumod::Vector3d(0, 0, dz)), tol, entity);
    if (hit != Volumod::kRayEntersThroughFace && hit != Volumod::kRayLeavesThroughFace) return nullptr;
    return dynamic_cast<const Volumod::Face*>(entity);
}

// A cut body that sits on the face without reaching through it leaves roof below its middle. It
// is moved through the thickness, from the face that a ray up from its lowest middle point meets
// to the one that a ray down from its highest meets, and cut again from `kept`; a modeler
// failure leaves `kept`.
void roofModelCutThrough(Volumod::Body& face, const Volumod::Body& kept, const Volumod::Body& cut) {
    const double tol = 10.0 * Volumod::gEpsAbs;
    const Volumod::Interval3d extents = cut.interval(tol);
    if (extents.isEmpty()) return;
    const Volumod::Point3d middle = extents.mid();
    Volumod::Entity* below = nullptr;
    if (face.rayIntersection(Volumod::Line3d(middle, Volumod::Vector3d(0, 0, -1)), tol, below) == Volumod::kRayMisses)
        return; // the opening goes through
    const Volumod::Face* lower =
        roofModelFaceHit(face, Volumod::Point3d(middle.x, middle.y, extents.low().z), 1.0, tol);
    const Volumod::Face* upper =
        roofModelFaceHit(face, Volumod::Point3d(middle.x, middle.y, extents.high().z), -1.0, tol);
    if (lower == nullptr || upper == nullptr || lower == upper || upper->edgeLoop() == nullptr) return;
    const double depth = lower->plane().dist(upper->edgeLoop()->point());
    Volumod::Body moved = cut.copy();
    moved.translate(upper->plane().normal() * depth);
    try {
        Volumod::Body working = kept.copy();
        working -= moved;
        face = working;
    } catch (...) {
        face = kept;
    }
}

// Subtracts the cut body (through the face, see above); a failure is retried once with a coarser
// tolerance, then the face stays as it was.
void roofModelSubtract(Volumod::Body& face, const Volumod::Body& cut) {
    const Volumod::Body kept = face.copy();
    bool made = false;
    try {
        Volumod::Body working = face.copy();
        working -= cut;
        face = working;
        made = true;
    } catch (...) {
        face = kept;
    }
    if (made) {
        try {
            roofModelCutThrough(face, kept, cut);
        } catch (...) {
            // the rays found nothing to go by: the cut stays as made
        }
        return;
    }
    const RoofModelEpsilon coarse(1e-5);
    try {
        Volumod::Body working = kept.copy();
        working -= cut;
        face = working;
    } catch (...) {
        face = kept;
    }
}

} // namespace

Korv::ErrorStatus ZevaDbDispRepRoofModel::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (!defaultDispPropsId().isNull()) {
        QelDbDispProps* props = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(props, defaultDispPropsId(), KvDb::kForRead); es != Korv::eOk)
            return es;
        props->close();
    }
    return QelDbDispRepRoofModel::preDraw(stream, data);
}

void ZevaDbDispRepRoofModel::draw(QelStreamKorv* /*stream*/, QelDispRepTData* data) const {
    const QelDbRoof* roof = data != nullptr ? QelDbRoof::cast(data->entity()) : nullptr;
    if (roof == nullptr || data->stream() == nullptr) return;
    QelStreamKorv* given = data->stream();
    QelStreamKorv* stream = wrapPriorityStream(given, true);
    data->setStream(stream);
    const QelDbDispProps* props = data->dispProps();
    const QelDispComp* componentA = props != nullptr ? props->componentAt(0) : nullptr;
    const QelDispComp* componentB = props != nullptr ? props->componentAt(1) : nullptr;
    // Component A is the roof's own: it opens with the roof's material.
    const KvDbObjectId material = roof->roofMaterialId();
    if (componentA != nullptr && componentA->isVisible() && beginComponent(stream, componentA, material, 3)) {
        stream->streamContextText(zp::moduleText(8401).c_str());
        const KvGeMatrix3d toWorld = roof->getEcs();
        const Volumod::Transf3d c(toWorld), back(toWorld.inverse());
        const QzArray<Volumod::Body> cuts = zp::roofCutBodies(roof, roof->thickness());
        std::vector<Volumod::Body> bodies;
        {
            const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
            const RoofModelEpsilon fine(1e-10);
            for (const QelRoofFaceGeometry& face : roof->roofFaces()) {
                Volumod::Body body;
                if (face.buildBody(body) != 1 || body.isNull()) continue;
                body.transform(c);
                for (INT_PTR i = 0; i < cuts.GetSize(); ++i) {
                    int touch = 0;
                    try {
                        touch = body.interfere(cuts[i]);
                    } catch (...) {
                        touch = 0;
                    }
                    if (touch != 0) roofModelSubtract(body, cuts[i]);
                }
                bodies.push_back(std::move(body));
            }
        }
        // The face bodies are drawn in the roof's coordinates under the host's draw state 0.
        stream->pushTransform(toWorld);
        stream->pushDrawState(0);
        for (Volumod::Body& body : bodies) {
            body.transform(back);
            if (!body.isNull()) stream->stream(body, nullptr);
        }
        stream->popDrawState();
        stream->popTransform();
        if (componentB != nullptr && componentB->isVisible() && beginComponent(stream, componentB, KvDbObjectId(), 0)) {
            (void)drawRoofEdges(roof, stream);
            endComponent(stream, componentB, KvDbObjectId(), 0);
        }
        endComponent(stream, componentA, material, 3);
    }
    data->setStream(unwrapPriorityStream(stream));
}

void ZevaDbDispRepRoofModel::drawRoofOutline(QelDispRepTData* data) const {
    const QelDbRoof* roof = data != nullptr ? QelDbRoof::cast(data->entity()) : nullptr;
    QelStreamKorv* stream = data != nullptr ? data->stream() : nullptr;
    if (roof == nullptr || stream == nullptr) return;
    const QelDbDispProps* props = data->dispProps();
    const QelDispComp* componentA = props != nullptr ? props->componentAt(0) : nullptr;
    const QelDispComp* componentB = props != nullptr ? props->componentAt(1) : nullptr;
    const bool openA =
        componentA != nullptr && componentA->isVisible() && beginComponent(stream, componentA, KvDbObjectId(), 0);
    if (!openA)
        for (int i = 0; i < roof->numOutlineCurves(); ++i) {
            KvGeLineSeg3d curve;
            if (roof->getOutlineCurve(i, curve) == Korv::eOk) stream->streamWcs(curve.startPoint(), curve.endPoint());
        }
    const bool openB =
        componentB != nullptr && componentB->isVisible() && beginComponent(stream, componentB, KvDbObjectId(), 0);
    if (openB) {
        (void)drawRoofEdges(roof, stream);
        endComponent(stream, componentB, KvDbObjectId(), 0);
    }
    if (openA) endComponent(stream, componentA, KvDbObjectId(), 0);
}

Korv::ErrorStatus ZevaDbDispRepRoofModel::getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,
                                                        KvArray<int>& osnapModes, KvArray<int>& geomIds) const {
    const QelDbRoof* roof = QelDbRoof::cast(entity);
    if (roof == nullptr) return Korv::eBadInput;
    return roof->getGripPoints(points, osnapModes, geomIds);
}

Korv::ErrorStatus ZevaDbDispRepRoofModel::moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                           const KvGeVector3d& offset) const {
    QelDbRoof* roof = QelDbRoof::cast(entity);
    if (roof == nullptr) return Korv::eBadInput;
    // The move is tried on a scratch copy of the whole roof first: an invalid roof is never made.
    const std::unique_ptr<QelDbRoof> scratch(QelDbRoof::cast(roof->clone()));
    if (scratch == nullptr || scratch->moveGripPointsAt(indices, offset) != Korv::eOk || !scratch->isValidRoof())
        return Korv::eBadInput;
    if (roof->moveGripPointsAt(indices, offset) != Korv::eOk) return Korv::eBadInput;
    return roof->updateRoof();
}

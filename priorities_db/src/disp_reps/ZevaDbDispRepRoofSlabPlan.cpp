/// \file The roof slab in plan after German drawing rules: its component bodies with their cut
/// faces and hatches, the parts below and above the cut plane with their outlines, the cut
/// contour and hatch, the marker of an invalid slab; region by region after the German roof
/// representation.
#include <algorithm>
#include <cmath>
#include <memory>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "ZpHeightLines.h"
#include "ZpStreamSupport.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "disp_reps/ZpRoofComponents.h"
#include "qelarch/QelStreamTests.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qeldisplay/QelDispComp.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

using Family = QelDbDispPropsSlabPlan::Family;
constexpr int kRoofSlabPositions = 20;

const QelDbRoofSlab* roofSlabOf(const QelDispRepTData* data) { return QelDbRoofSlab::cast(data->entity()); }
const ZevaDbDispPropsRoofSlabPlan* roofSlabProps(const QelDispRepTData* data) {
    return ZevaDbDispPropsRoofSlabPlan::cast(data->dispProps());
}

// The roles of the slab plan properties' edge family: the cut outline, the outline of the top
// of the part below and of the bottom of the part above, and the invalid-slab marker.
enum RoofSlabEdgeRole { kCutOutline = 0, kBelowTopOutline = 1, kAboveBottomOutline = 2, kInvalidMarker = 3 };

const QelDispCompEnt* roofSlabEdge(const QelDbDispPropsSlabPlan* props, RoofSlabEdgeRole role) {
    return props->familyComponent(QelDbDispPropsSlabPlan::kEdges, role);
}

bool roofSlabVisible(const QelDispComp* c) { return c != nullptr && c->isVisible(); }

// The cut plane's height (world): the slab's location plus the own or the configuration's
// cut-plane height.
double roofSlabCutHeight(const QelDbRoofSlab* slab, const ZevaDbDispPropsRoofSlabPlan* props) {
    const double height = props->overrideConfigCutPlane()
                              ? props->cutPlaneHeight()
                              : QelDispRepManager::cutPlaneHeight(kvdbHostApplicationServices()->workingDatabase());
    return slab->location().z + height;
}

// A face lies in the horizontal plane at the height (either way round).
bool roofSlabFaceAt(const Volumod::Face* f, double h) {
    const Volumod::Plane& p = f->plane();
    return std::fabs(std::fabs(p.normal().z) - 1.0) <= 1e-6 && std::fabs(p.dist(Volumod::Point3d(0, 0, h))) <= 1e-6;
}

std::vector<KvGePoint2d> roofSlabLoop(const Volumod::Face* f) {
    std::vector<KvGePoint2d> points;
    const Volumod::Edge* first = f->edgeLoop();
    const Volumod::Edge* e = first;
    do {
        if (e == nullptr) break;
        points.emplace_back(e->point().x, e->point().y);
        e = e->next();
    } while (e != first);
    return points;
}

QelGeProfile roofSlabProfile(const std::vector<KvGePoint2d>& points) {
    KvArray<KvGePoint2d> closed;
    for (const KvGePoint2d& p : points) closed.append(p);
    if (!points.empty()) closed.append(points.front());
    QelGeProfile profile;
    profile.takeRing(QelGeRing(closed));
    return profile;
}

void roofSlabHatch(QelStreamKorv* stream, const QelDispComp* component, const QelGeProfile& profile, double h) {
    const auto* hatch = QelDispCompHatch::cast(component);
    const zp::ComponentTraits traits(stream, component);
    stream->streamHatch(profile, hatch != nullptr ? hatch->patternName().c_str() : L"SOLID",
                        hatch != nullptr ? hatch->patternScale() : 1.0, hatch != nullptr ? hatch->patternAngle() : 0.0,
                        h);
}

// The material of each slab component: the transient data's, where it was filled for this slab.
std::vector<KvDbObjectId> roofSlabMaterials(const QelDispRepTData* data) {
    const auto* slabData = QelDispRepTDataRoofSlabPlan::cast(data);
    if (slabData != nullptr && slabData->slabId() == data->entity()->objectId())
        return slabData->componentMaterialIds();
    return qelarch::roofSlabComponentMaterialIds(*roofSlabOf(data));
}

// The component a part of the slab is drawn with: where it is set by material (and allowed to
// be), the plan line of the material of slab component `materialIndex` (kept in `holder`), else the
// component itself. Null when nothing is to be drawn: the component or that plan line is off.
const QelDispCompEnt* roofSlabPushed(const QelDispRepTData* data, const QelDispCompEnt* component, size_t materialIndex,
                                     std::unique_ptr<QelDispCompEnt>& holder) {
    if (!roofSlabVisible(component)) return nullptr;
    if (!component->isByMaterial() || !component->isByMaterialAllowed()) return component;
    const std::vector<KvDbObjectId> materials = roofSlabMaterials(data);
    const KvDbObjectId material = materialIndex < materials.size() ? materials[materialIndex] : KvDbObjectId();
    if (material.isNull()) return component;
    // Without the material's display properties or plan line the component's own values stand.
    const QelDispCompEnt* line = zp::resolveMaterialComponent(material, data->stream(), component, holder);
    if (line == nullptr) return component;
    return line->isVisible() ? line : nullptr;
}

// The body the height lines are found on (world coordinates): the slab before the dormer cuts
// without the cut bodies the dormers have with only their walls on top, where the roof service
// gives any for every dormer; null otherwise (the height lines then take the plan's body).
Volumod::Body roofSlabHeightLineBody(const QelDbRoofSlab* slab, const ZevaDispRepTDataRoofSlabPlan* own,
                                     const Volumod::Body& beforeCutters) {
    ZevaIfDormex* service = queryIfDormex();
    if (service == nullptr || own == nullptr) return Volumod::Body();
    KvDbObjectIdArray dormers;
    QzArray<unsigned short> scratch;
    if (!service->getDormersOfRoof(slab, dormers, false, false, false, false, scratch)) return Volumod::Body();
    QzArray<Volumod::Body> cuts = own->dormerCutBodies;
    const bool replaced = zp::takeWallsOnTopBodies(
        *service, dormers, cuts, [](ZevaIfDormex& roofs, const KvDbObjectIdArray& ids, QzArray<Volumod::Body>& out) {
            QzArray<bool> flags;
            // The roof module's bodies (lists emptied first): none, and the roof is drawn without them.
            (void)roofs.getDormerCutBodies(ids, out, flags, true);
        });
    if (!replaced) return Volumod::Body();
    Volumod::Body body = beforeCutters.copy();
    for (INT_PTR i = 0; i < cuts.GetSize(); ++i) {
        try {
            Volumod::Body working = body.copy();
            working -= cuts[i];
            body = working;
        } catch (...) {
            // that cut is left out
        }
    }
    return body;
}

} // namespace

KvRxClass* ZevaDbDispRepRoofSlabPlan::displayPropsClass() const { return ZevaDbDispPropsRoofSlabPlan::desc(); }

KvRxClass* ZevaDbDispRepRoofSlabPlan::transientDataType() const { return ZevaDispRepTDataRoofSlabPlan::desc(); }

Korv::ErrorStatus ZevaDbDispRepRoofSlabPlan::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    auto* own = ZevaDbDispPropsRoofSlabPlan::cast(props);
    // The host's defaults replace the component list, where the own properties keep their
    // height-line components.
    if (own == nullptr) return QelDbDispRepRoofSlabPlan::setOverriddenDispPropsDefaults(props);
    KvDbDatabase* db = database() != nullptr ? database() : kvdbHostApplicationServices()->workingDatabase();
    if (own == nullptr || db == nullptr) return Korv::eOk;
    zp::setHeightLineDefaults(*own, db, L"RoofSlab\\DispProps");
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepRoofSlabPlan::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (Korv::ErrorStatus es = QelDbDispRepRoofSlabPlan::preDraw(stream, data); es != Korv::eOk) return es;
    auto* own = ZevaDispRepTDataRoofSlabPlan::cast(data);
    const QelDbRoofSlab* slab = own != nullptr ? roofSlabOf(data) : nullptr;
    if (slab == nullptr) return Korv::eOk;
    // The distances come from the properties with or without the roof module (without them the
    // collector would get the bare base for both lines).
    if (const auto* props = roofSlabProps(data)) {
        own->firstHeightLineDistance = props->firstHeightLine();
        own->secondHeightLineDistance = props->secondHeightLine();
    }
    ZevaIfDormex* service = queryIfDormex();
    if (service == nullptr) return Korv::eOk;
    KvDbObjectIdArray dormers;
    QzArray<unsigned short> scratch;
    if (!service->getDormersOfRoof(slab, dormers, false, false, false, false, scratch)) return Korv::eOk;
    if (dormers.length() > 0) {
        // The roof module's bodies (lists emptied first): none, and the roof is drawn without them.
        (void)service->getDormerCutBodies(dormers, own->dormerCutBodies, own->dormerCutFlags, true);
        (void)service->getDormerVolumeBodies(dormers, own->dormerVolumeBodies);
    }
    return Korv::eOk;
}

void ZevaDbDispRepRoofSlabPlan::postDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    QelDbDispRepRoofSlabPlan::postDraw(stream, data);
    if (auto* own = ZevaDispRepTDataRoofSlabPlan::cast(data)) {
        own->dormerCutBodies.RemoveAll();
        own->dormerCutFlags.RemoveAll();
        own->dormerVolumeBodies.RemoveAll();
    }
}

void ZevaDbDispRepRoofSlabPlan::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    (void)drawWithData(stream, data);
}

bool ZevaDbDispRepRoofSlabPlan::drawWithData(QelStreamKorv* stream, QelDispRepTData* data) const {
    mMergeSegments = false;
    if (data == nullptr || stream == nullptr || roofSlabOf(data) == nullptr) return false;
    JnDbRoofReprDataManager& roofRep = JnDbRoofReprDataManager::instance();
    const KvDbEntity* drawn = stream->currentObject() != nullptr ? stream->currentObject() : data->entity();
    const bool german =
        !qelarch::isSpecialStreamTest(stream) && roofRep.hasRoofRepData(drawn->objectId()) && roofRep.isGermanRepOn();
    if (zp::isRoofLinesCollector(stream) || qelarch::isCollectingStreamTest(stream)) {
        if (qelarch::isCollectingStreamTest(stream) && !german) (void)drawPlanRepresentation(data);
        (void)streamHeightLineRegions(data);
        return true;
    }
    const ZevaDbDispPropsRoofSlabPlan* given = roofSlabProps(data);
    if (given == nullptr) return drawPlanRepresentation(data);
    const QelDbDispProps* entry = data->dispProps();
    // Every temporary copy stands in only for this call; the host's properties come back on
    // every path.
    std::unique_ptr<ZevaDbDispPropsRoofSlabPlan> unhatched;
    if (zp::planHatchingOff(kvdbHostApplicationServices()->workingDatabase())) {
        unhatched.reset(new ZevaDbDispPropsRoofSlabPlan);
        if (unhatched->copyFrom(given) == Korv::eOk) {
            for (int i = 1; i <= kRoofSlabPositions; ++i)
                if (QelDispCompEnt* h = unhatched->familyComponent(QelDbDispPropsSlabPlan::kHatches, i))
                    (void)h->setIsVisible(false);
            data->setDispProps(unhatched.get());
        }
    }
    bool ok = true;
    if (german) {
        JnClipBoundaries first, second;
        JnRoofPlanPropsList roofProps;
        (void)roofRep.collectClipBoundaries(drawn, first, second, roofProps);
        for (INT_PTR i = 0; ok && i < first.GetSize(); ++i) {
            stream->pushClipBoundary(&first[i]);
            ok = drawPlanRepresentation(data);
            stream->popClipBoundary();
        }
        const ZevaDbDispPropsRoofSlabPlan* inUse = roofSlabProps(data);
        const std::vector<KvDbObjectId> materials = roofSlabMaterials(data);
        ZevaDbDispPropsRoofSlabPlan region;
        if (ok && second.GetSize() > 0 && region.copyFrom(inUse) == Korv::eOk) {
            const QelDbDispProps* before = data->dispProps();
            data->setDispProps(&region);
            for (INT_PTR k = 0; ok && k < second.GetSize(); ++k) {
                const INT_PTR entry = first.GetSize() + k;
                const QelDispCompEnt* lines = entry < roofProps.GetSize() && roofProps[entry] != nullptr
                                                  ? roofProps[entry]->roofLinesAboveProps()
                                                  : nullptr;
                if (lines != nullptr) {
                    // Where the roof's lines are by block the values come from the own
                    // component, or from its material's plan line where it is set by material.
                    auto take = [&](const QelDispCompEnt* mine, QelDispCompEnt* copy, const KvDbObjectId& material) {
                        if (mine == nullptr || copy == nullptr) return;
                        (void)copy->copyFrom(lines);
                        std::unique_ptr<QelDispCompEnt> materialLine;
                        zp::applyByBlockProperties(zp::resolveMaterialComponent(material, stream, mine, materialLine),
                                                   copy);
                        if (!mine->isVisible()) (void)copy->setIsVisible(false);
                    };
                    for (size_t j = 0; j < materials.size() && j < size_t(kRoofSlabPositions); ++j)
                        take(inUse->familyComponent(QelDbDispPropsSlabPlan::kParts, int(j)),
                             region.familyComponent(QelDbDispPropsSlabPlan::kParts, int(j)), materials[j]);
                    take(inUse->aboveCutPlaneComponent(), region.aboveCutPlaneComponent(), KvDbObjectId());
                    take(inUse->belowCutPlaneComponent(), region.belowCutPlaneComponent(), KvDbObjectId());
                    // the cut outline by the slab's own material: the slab is the material owner
                    take(roofSlabEdge(inUse, kCutOutline), region.familyComponent(QelDbDispPropsSlabPlan::kEdges, 0),
                         roofSlabOf(data)->objectId());
                }
                // Under the roofs the eave is the roof's to draw.
                if (QelDispCompEnt* eave = region.firstBaseFeatureComponent()) (void)eave->setIsVisible(false);
                stream->pushClipBoundary(&second[k]);
                ok = drawPlanRepresentation(data);
                stream->popClipBoundary();
                mMergeSegments = false;
            }
            data->setDispProps(before);
        }
        roofRep.deleteObjectList(roofProps);
    } else {
        ok = drawPlanRepresentation(data);
    }
    if (ok && roofRep.isGermanRepOn()) roofRep.drawRoofSlabPlan(roofSlabOf(data), this, stream);
    data->setDispProps(entry);
    return ok;
}

bool ZevaDbDispRepRoofSlabPlan::drawPlanRepresentation(QelDispRepTData* data) const {
    const QelDbRoofSlab* slab = roofSlabOf(data);
    Volumod::Body body;
    if (slab == nullptr || slab->outline().isEmpty() || qelarch::bodyWithoutOpenings(*slab, body) != Korv::eOk ||
        body.isNull() || !body.isValid()) {
        (void)drawInvalidSlabMarker(data);
        return false;
    }
    mDrawnSegments.RemoveAll();
    mMergeSegments = true;
    // The features and auxiliary bodies are drawn in slab coordinates.
    data->stream()->pushTransform(slab->getEcs());
    if (const auto* features = roofSlabProps(data)) {
        const QelDispCompEnt* second = features->secondBaseFeatureComponent();
        if (roofSlabVisible(second)) {
            const zp::ComponentTraits traits(data->stream(), second);
            (void)drawSecondFeature(data, true);
        }
    }
    (void)drawFirstBaseFeature(data);
    (void)drawFirstAuxiliaryBodies(data);
    (void)drawSecondAuxiliaryBodies(data);
    data->stream()->popTransform();
    (void)drawComponentBodies(data);
    // The slab's lower corner across its width (slab coordinates): a dormer that fails to cut
    // while it stands off that corner by less than 1e-8 is moved onto it and cut once more.
    const double cornerTol = 10.0 * Volumod::gEpsAbs;
    Volumod::Point3d reference = body.interval(cornerTol).low();
    reference.x = 0.0;
    const Volumod::Transf3d toWorld(slab->getEcs()), toSlab(slab->getEcs().inverse());
    body.transform(toWorld);
    const Volumod::Body beforeCutters = body.copy();
    auto* own = ZevaDispRepTDataRoofSlabPlan::cast(data);
    if (own != nullptr)
        for (INT_PTR i = 0; i < own->dormerCutBodies.GetSize(); ++i) {
            Volumod::Body& cut = own->dormerCutBodies[i];
            try {
                Volumod::Body working = body.copy();
                working -= cut;
                body = working;
                continue;
            } catch (...) {
                // the slab stays as it was before that dormer, unless the retry below cuts it
            }
            cut.transform(toSlab);
            Volumod::Vector3d offset = reference - cut.interval(cornerTol).low();
            offset.x = 0.0;
            const bool nearCorner = offset.length() < 1e-8;
            if (nearCorner) cut.translate(offset);
            cut.transform(toWorld);
            if (!nearCorner) continue;
            try {
                Volumod::Body working = body.copy();
                working -= cut;
                body = working;
            } catch (...) {
                // the slab stays as it was before that dormer
            }
        }
    {
        QzArray<Volumod::Body*> bodies;
        bodies.Add(&body);
        KvArray<int> markers;
        markers.append(0);
        QzDbBodyUtils::updateDisplayedGeometry(slab, bodies, markers, data->stream());
    }
    (void)drawBelowCutPlane(body, data);
    (void)drawAboveCutPlane(body, data);
    const auto* props = roofSlabProps(data);
    if (props != nullptr &&
        (roofSlabVisible(props->firstHeightLineProps()) || roofSlabVisible(props->secondHeightLineProps()))) {
        Volumod::Body slabBody = body.copy();
        slabBody.transform(toSlab);
        Volumod::Body lineBody = roofSlabHeightLineBody(slab, own, beforeCutters);
        if (lineBody.isNull()) {
            lineBody = slabBody.copy();
        } else {
            lineBody.transform(toSlab);
        }
        (void)drawHeightLines(slabBody, lineBody, data);
    }
    mMergeSegments = false;
    return true;
}

void ZevaDbDispRepRoofSlabPlan::drawMerged(QelStreamKorv* stream, const KvGeLineSeg2d& segment) const {
    zp::drawMergedSegment(stream, segment, mDrawnSegments);
}

void ZevaDbDispRepRoofSlabPlan::drawLinework(QelStreamKorv* stream, const Volumod::Body& body) const {
    if (!mMergeSegments) {
        stream->stream(body, nullptr);
        return;
    }
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Edge* first = f->edgeLoop();
        const Volumod::Edge* e = first;
        do {
            if (e == nullptr) break;
            if (!e->isBridge()) {
                const KvGePoint3d a = e->point(), b = e->endPoint();
                if (std::hypot(b.x - a.x, b.y - a.y) > 1e-9)
                    drawMerged(stream, KvGeLineSeg2d(KvGePoint2d(a.x, a.y), KvGePoint2d(b.x, b.y)));
            }
            e = e->next();
        } while (e != first);
    }
}

bool ZevaDbDispRepRoofSlabPlan::drawComponentBodies(QelDispRepTData* data) const {
    const ZevaDbDispPropsRoofSlabPlan* props = roofSlabProps(data);
    const QelDbRoofSlab* slab = roofSlabOf(data);
    QelStreamKorv* stream = data->stream();
    if (props == nullptr || slab == nullptr) return false;
    const bool hatching = !zp::planHatchingOff(kvdbHostApplicationServices()->workingDatabase());
    KvArray<Volumod::Body*> bodies;
    if (slab->getComponentBodies(bodies, true, true, true, true) != Korv::eOk || bodies.length() == 0) return false;
    QzArray<Volumod::Body*> chosen;
    KvArray<int> indices;
    const auto* own = ZevaDispRepTDataRoofSlabPlan::cast(data);
    for (int i = 0; i < bodies.length(); ++i) {
        std::unique_ptr<Volumod::Body> body(bodies[i]);
        if (body == nullptr) continue;
        const int c = std::min(i, kRoofSlabPositions - 1);
        if (!roofSlabVisible(props->familyComponent(QelDbDispPropsSlabPlan::kParts, c)) &&
            !(hatching && roofSlabVisible(props->familyComponent(QelDbDispPropsSlabPlan::kHatches, c + 1))))
            continue;
        body->transform(Volumod::Transf3d(slab->getEcs()));
        if (own != nullptr)
            for (INT_PTR k = 0; k < own->dormerCutBodies.GetSize(); ++k) {
                try {
                    Volumod::Body working = body->copy();
                    working -= own->dormerCutBodies[k];
                    *body = working;
                } catch (...) {
                    // the component stays as it was before that dormer
                }
            }
        chosen.Add(body.release());
        indices.append(i);
    }
    if (chosen.GetSize() == 0) return false;
    QzDbBodyUtils::updateDisplayedGeometry(slab, chosen, indices, stream);
    const double h = roofSlabCutHeight(slab, props);
    const Volumod::Plane plane(Volumod::Point3d(0, 0, h), Volumod::Vector3d(0, 0, 1));
    for (INT_PTR k = 0; k < chosen.GetSize(); ++k) {
        std::unique_ptr<Volumod::Body> body(chosen[k]);
        const int c = std::min(indices[static_cast<int>(k)], kRoofSlabPositions - 1);
        std::unique_ptr<QelDispCompEnt> materialLine;
        const QelDispCompEnt* lines = roofSlabPushed(data, props->familyComponent(QelDbDispPropsSlabPlan::kParts, c),
                                                     size_t(indices[static_cast<int>(k)]), materialLine);
        const QelDispCompEnt* hatch = props->familyComponent(QelDbDispPropsSlabPlan::kHatches, c + 1);
        const bool drawnLines = lines != nullptr;
        if (drawnLines) {
            const zp::ComponentTraits traits(stream, lines);
            drawLinework(stream, *body);
        }
        Volumod::Body cut = body->copy();
        try {
            cut.section(plane, Volumod::keepInputBodiesWhenBooleanOperationsFail());
        } catch (...) {
            continue;
        }
        for (const Volumod::Face* f = cut.faceList(); f != nullptr; f = f->next()) {
            if (!roofSlabFaceAt(f, h)) continue;
            const std::vector<KvGePoint2d> points = roofSlabLoop(f);
            if (drawnLines) {
                const zp::ComponentTraits traits(stream, lines);
                for (size_t j = 0; j < points.size(); ++j) {
                    const KvGePoint2d& a = points[j];
                    const KvGePoint2d& b = points[(j + 1) % points.size()];
                    stream->stream(KvGePoint3d(a.x, a.y, h), KvGePoint3d(b.x, b.y, h));
                }
            }
            if (hatching && roofSlabVisible(hatch)) roofSlabHatch(stream, hatch, roofSlabProfile(points), h);
        }
    }
    return true;
}

bool ZevaDbDispRepRoofSlabPlan::drawPart(const Volumod::Body& body, QelDispRepTData* data, bool below) const {
    const ZevaDbDispPropsRoofSlabPlan* props = roofSlabProps(data);
    if (props == nullptr) return false;
    const double h = roofSlabCutHeight(roofSlabOf(data), props);
    try {
        Volumod::Body part = body.copy();
        part.section(Volumod::Plane(Volumod::Point3d(0, 0, h), Volumod::Vector3d(0, 0, below ? 1 : -1)),
                     Volumod::keepInputBodiesWhenBooleanOperationsFail());
        std::unique_ptr<QelDispCompEnt> materialLine;
        const QelDispCompEnt* component = roofSlabPushed(
            data, below ? props->belowCutPlaneComponent() : props->aboveCutPlaneComponent(), 0, materialLine);
        if (component != nullptr && !part.isNull()) {
            const zp::ComponentTraits traits(data->stream(), component);
            drawLinework(data->stream(), part);
        }
        (void)drawPlaneOutline(part, data, below);
        if (below) (void)drawCutContour(part, data);
    } catch (...) {
        // the part is left as far as it was drawn
    }
    return true;
}

bool ZevaDbDispRepRoofSlabPlan::drawBelowCutPlane(const Volumod::Body& body, QelDispRepTData* data) const {
    return drawPart(body, data, true);
}

bool ZevaDbDispRepRoofSlabPlan::drawAboveCutPlane(const Volumod::Body& body, QelDispRepTData* data) const {
    return drawPart(body, data, false);
}

bool ZevaDbDispRepRoofSlabPlan::drawBelowCutPlaneTopOutline(const Volumod::Body& body, QelDispRepTData* data) const {
    return drawPlaneOutline(body, data, true);
}

bool ZevaDbDispRepRoofSlabPlan::drawAboveCutPlaneBottomOutline(const Volumod::Body& body, QelDispRepTData* data) const {
    return drawPlaneOutline(body, data, false);
}

bool ZevaDbDispRepRoofSlabPlan::drawPlaneOutline(const Volumod::Body& body, QelDispRepTData* data, bool top) const {
    const ZevaDbDispPropsRoofSlabPlan* props = roofSlabProps(data);
    const QelDbRoofSlab* slab = roofSlabOf(data);
    if (props == nullptr || slab == nullptr) return false;
    const QelDispCompEnt* component = roofSlabEdge(props, top ? kBelowTopOutline : kAboveBottomOutline);
    if (!roofSlabVisible(component)) return true;
    // The slab's top or bottom plane in the world.
    KvGeMatrix3d toWorld = slab->getEcs();
    KvGePoint3d origin(0, 0, top ? slab->overallThickness(slab->thickness()) : 0.0);
    origin.transformBy(toWorld);
    KvGeVector3d normal(0, 0, 1);
    normal.transformBy(toWorld);
    const Volumod::Plane plane(KvGePlane(origin, normal.normalize()));
    const double h = roofSlabCutHeight(slab, props);
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Plane& p = f->plane();
        const bool same =
            p.isEqual(plane, 1e-6, 1e-6) ||
            p.isEqual(Volumod::Plane(-plane.normal().x, -plane.normal().y, -plane.normal().z, -plane.d()), 1e-6, 1e-6);
        if (!same) continue;
        const zp::ComponentTraits traits(data->stream(), component);
        const Volumod::Edge* first = f->edgeLoop();
        const Volumod::Edge* e = first;
        do {
            if (e == nullptr) break;
            if (!e->isBridge()) {
                const KvGePoint3d a = e->point(), b = e->endPoint();
                // both ends on the cut plane: the cut contour draws that edge (a vertex a hair off
                // the plane on either side counts as on it)
                const bool onCut = std::fabs(a.z - h) <= 2e-6 && std::fabs(b.z - h) <= 2e-6;
                if (!onCut) data->stream()->stream(a, b);
            }
            e = e->next();
        } while (e != first);
        break;
    }
    return true;
}

bool ZevaDbDispRepRoofSlabPlan::drawCutContour(const Volumod::Body& body, QelDispRepTData* data) const {
    const ZevaDbDispPropsRoofSlabPlan* props = roofSlabProps(data);
    if (props == nullptr) return false;
    const QelDispCompEnt* outline = roofSlabEdge(props, kCutOutline);
    const QelDispCompEnt* hatch = props->familyComponent(QelDbDispPropsSlabPlan::kHatches, 0);
    if (zp::planHatchingOff(kvdbHostApplicationServices()->workingDatabase()) ||
        (!roofSlabVisible(outline) && !roofSlabVisible(hatch)))
        return true;
    const double h = roofSlabCutHeight(roofSlabOf(data), props);
    QelStreamKorv* stream = data->stream();
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (!roofSlabFaceAt(f, h)) continue;
        const std::vector<KvGePoint2d> points = roofSlabLoop(f);
        if (roofSlabVisible(outline)) {
            const zp::ComponentTraits traits(stream, outline);
            for (size_t i = 0; i < points.size(); ++i) {
                const KvGePoint2d& a = points[i];
                const KvGePoint2d& b = points[(i + 1) % points.size()];
                if (mMergeSegments) drawMerged(stream, KvGeLineSeg2d(a, b));
                else stream->stream(KvGePoint3d(a.x, a.y, h), KvGePoint3d(b.x, b.y, h));
            }
        }
        if (roofSlabVisible(hatch)) roofSlabHatch(stream, hatch, roofSlabProfile(points), h);
    }
    return true;
}

bool ZevaDbDispRepRoofSlabPlan::drawInvalidSlabMarker(QelDispRepTData* data) const {
    const ZevaDbDispPropsRoofSlabPlan* props = roofSlabProps(data);
    const QelDbRoofSlab* slab = roofSlabOf(data);
    if (props == nullptr || slab == nullptr) return false;
    const QelDispCompEnt* marker = roofSlabEdge(props, kInvalidMarker);
    if (!roofSlabVisible(marker)) return true;
    KvGePoint3d p = slab->location();
    p.z = 0.0;
    QelStreamKorv* stream = data->stream();
    const zp::ComponentTraits traits(stream, marker);
    stream->streamCircle(p, 10.0, KvGeVector3d::kZAxis);
    stream->stream(p - KvGeVector3d(10, 0, 0), p + KvGeVector3d(10, 0, 0));
    stream->stream(p - KvGeVector3d(0, 10, 0), p + KvGeVector3d(0, 10, 0));
    return true;
}

bool ZevaDbDispRepRoofSlabPlan::drawFirstBaseFeature(QelDispRepTData* data) const {
    const ZevaDbDispPropsRoofSlabPlan* props = roofSlabProps(data);
    if (props == nullptr || roofSlabOf(data) == nullptr) return false;
    const QelDispCompEnt* feature = props->firstBaseFeatureComponent();
    if (!roofSlabVisible(feature)) return true;
    const zp::ComponentTraits traits(data->stream(), feature);
    return drawFirstFeature(data, true);
}

bool ZevaDbDispRepRoofSlabPlan::drawFirstAuxiliaryBodies(QelDispRepTData* data) const {
    return drawAuxiliaryBodies(data, 0);
}

bool ZevaDbDispRepRoofSlabPlan::drawSecondAuxiliaryBodies(QelDispRepTData* data) const {
    return drawAuxiliaryBodies(data, 1);
}

// The bodies of one auxiliary list (slab coordinates, drawn under the slab's pushed matrix),
// without what the objects of higher priority take from them.
bool ZevaDbDispRepRoofSlabPlan::drawAuxiliaryBodies(QelDispRepTData* data, int list) const {
    const ZevaDbDispPropsRoofSlabPlan* props = roofSlabProps(data);
    const QelDbRoofSlab* slab = roofSlabOf(data);
    if (props == nullptr || slab == nullptr) return false;
    // The first list takes the slab's material where its component is set by material.
    std::unique_ptr<QelDispCompEnt> materialLine;
    const QelDispCompEnt* component =
        list == 0 ? roofSlabPushed(data, props->firstAuxiliaryBodiesComponent(), 0, materialLine)
                  : (roofSlabVisible(props->secondAuxiliaryBodiesComponent()) ? props->secondAuxiliaryBodiesComponent()
                                                                              : nullptr);
    if (component == nullptr) return true;
    KvArray<Volumod::Body*> bodies;
    if (slab->getAuxiliaryBodies(list, bodies) != Korv::eOk || bodies.length() == 0) return true;
    std::vector<std::unique_ptr<Volumod::Body>> owned;
    QzArray<Volumod::Body*> cut;
    KvArray<int> indices;
    const Volumod::Transf3d toWorld(slab->getEcs()), toSlab(slab->getEcs().inverse());
    for (int i = 0; i < bodies.length(); ++i) {
        owned.emplace_back(bodies[i]);
        if (bodies[i] == nullptr) continue;
        bodies[i]->transform(toWorld);
        cut.Add(bodies[i]);
        indices.append(i);
    }
    QzDbBodyUtils::updateDisplayedGeometry(slab, cut, indices, data->stream());
    const zp::ComponentTraits traits(data->stream(), component);
    for (INT_PTR i = 0; i < cut.GetSize(); ++i) {
        if (cut[i] == nullptr || cut[i]->isNull()) continue;
        cut[i]->transform(toSlab);
        data->stream()->stream(*cut[i], nullptr);
    }
    return true;
}

/// \file The mass-element plan after German drawing rules: the section at the cut plane with
/// its hatch and cut lines, the outline, the parts below and above the cut plane, composite
/// roofs without their dormer openings and region by region after the German roof
/// representation.
#include <cmath>
#include <memory>
#include <unordered_set>

#include "../roof_rep/JnRoofPlanGeometry.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "ZpHeightLines.h"
#include "ZpRoofComponents.h"
#include "ZpStreamSupport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelStreamTests.h"
#include "qelbase/KvGiClipBoundary.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelSymbolUtils.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispComp.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

// The stream's run-time class is exactly the class registered under `name`.
bool massPlanStreamIs(const QelStreamKorv* stream, const wchar_t* name) {
    KvRxDictionary* classes = kvrxClassDictionary();
    KvRxClass* cls = classes != nullptr ? dynamic_cast<KvRxClass*>(classes->at(name)) : nullptr;
    return stream != nullptr && cls != nullptr && stream->isA() == cls;
}

const ZevaDbDispPropsMassElemPlanX* massPlanProps(const QelDispRepTData* data) {
    return ZevaDbDispPropsMassElemPlanX::cast(data->dispProps());
}

const QelDbMassElem* massPlanElement(const QelDispRepTData* data) { return QelDbMassElem::cast(data->entity()); }

KvDbDatabase* massPlanDrawing(const KvDbObject* object) {
    KvDbDatabase* db = object != nullptr ? object->database() : nullptr;
    return db != nullptr ? db : kvdbHostApplicationServices()->workingDatabase();
}

// The material of the element being drawn (null id when the transient data holds none).
KvDbObjectId massPlanMaterial(const QelDispRepTData* data) {
    const auto* massData = QelDispRepTDataMassElem::cast(data);
    return massData != nullptr ? massData->materialId() : KvDbObjectId();
}

// A component's properties pushed for what follows, in its material where its material switch is
// set: the material stays pushed until the scope ends, and a component set by material draws
// with the material's display component at `materialIndex` (its own where the material lists
// fewer). `visible` is whether anything is to be drawn.
class MassPlanMaterialScope {
public:
    MassPlanMaterialScope(QelStreamKorv* stream, const QelDispCompEnt* own, const KvDbObjectId& material,
                          int materialIndex)
        : mStream(stream) {
        if (own == nullptr) return;
        const QelDispComp* drawn = own;
        bool drawnVisible = own->isVisible();
        if (own->isByMaterialAllowed() && !material.isNull()) {
            mStream->pushMaterial(material);
            mPushed = true;
        }
        if (mPushed && own->isByMaterial()) {
            QelDbDispProps* props = nullptr;
            const KvDbObjectId propsId = mStream->materialDisplayProps();
            if (!propsId.isNull() && kvdbOpenObject(props, propsId, KvDb::kForRead) == Korv::eOk) {
                if (materialIndex < props->numComponents() && props->componentAt(materialIndex) != nullptr) {
                    mHolder.reset(props->componentAt(materialIndex)->clone());
                    drawn = mHolder.get();
                    drawnVisible = mHolder->isVisible() && own->isVisible();
                }
                props->close();
            }
        }
        visible = drawnVisible;
        mTraits = std::make_unique<zp::ComponentTraits>(mStream, drawn);
    }
    ~MassPlanMaterialScope() {
        mTraits.reset();
        if (mPushed) mStream->popMaterials(1);
    }
    MassPlanMaterialScope(const MassPlanMaterialScope&) = delete;
    MassPlanMaterialScope& operator=(const MassPlanMaterialScope&) = delete;
    bool visible = false;

private:
    QelStreamKorv* mStream;
    bool mPushed = false;
    std::unique_ptr<QelDispComp> mHolder;
    std::unique_ptr<zp::ComponentTraits> mTraits;
};

// The representation's key pushed and the plan switch on for one plan drawing; both back as
// they were on every way out.
class RepKeyScope {
public:
    RepKeyScope(QelStreamKorv* stream, int key) : mStream(stream), mWasPlan(stream->isPlanDrawing()) {
        mStream->pushDispRepKey(key);
        mStream->setPlanDrawing(true);
    }
    ~RepKeyScope() {
        mStream->setPlanDrawing(mWasPlan);
        mStream->popDispRepKey();
    }
    RepKeyScope(const RepKeyScope&) = delete;
    RepKeyScope& operator=(const RepKeyScope&) = delete;

private:
    QelStreamKorv* mStream;
    bool mWasPlan;
};

// The segment's midpoint lifted to the height `h`.
KvGePoint3d massPlanMidpoint(const QelGeSegment2d& seg, double h) {
    const KvGePoint2d a = seg.startPoint(), b = seg.endPoint();
    return KvGePoint3d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, h);
}

// The segment of a face edge in plan (z dropped).
KvGeLineSeg2d massPlanEdgeSegment(const Volumod::Edge* edge) {
    const KvGePoint3d p1 = edge->point(), p2 = edge->endPoint();
    return KvGeLineSeg2d(KvGePoint2d(p1.x, p1.y), KvGePoint2d(p2.x, p2.y));
}

} // namespace

namespace zp {
// Takes the dormers' openings out of the body (own coordinates); a failing subtraction leaves
// the body as it was before that opening.
void cutDormerOpenings(const QelDbMassElem* element, const ZevaDispRepTDataMassElemX* data, Volumod::Body& body) {
    if (body.isNull() || data == nullptr || data->dormerOpeningBodies.GetSize() == 0) return;
    const Volumod::Transf3d toOwn(element->placementMatrix());
    for (INT_PTR i = 0; i < data->dormerOpeningBodies.GetSize(); ++i) {
        const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
        Volumod::Body opening = data->dormerOpeningBodies[i].copy();
        opening.transform(toOwn);
        try {
            Volumod::Body working = body.copy();
            working -= opening;
            body = working;
        } catch (...) {
            // the opening is left out
        }
    }
}
} // namespace zp

KvRxClass* ZevaDbDispRepMassElemPlan::transientDataType() const { return ZevaDispRepTDataMassElemX::desc(); }

Korv::ErrorStatus ZevaDbDispRepMassElemPlan::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (Korv::ErrorStatus es = QelDbDispRepMassElemSchem::preDraw(stream, data); es != Korv::eOk) return es;
    // Set first: a plain mass element never takes a composite roof's path left from before.
    mComplexRoof = false;
    const QelDbMassElem* element = data != nullptr ? massPlanElement(data) : nullptr;
    auto* own = ZevaDispRepTDataMassElemX::cast(data);
    if (element == nullptr || stream == nullptr || own == nullptr) return Korv::eOk;
    const QzTolerance tolerance(massPlanDrawing(element), 1e-8, 1e-8, 1e-8);

    // Bodies for the streams that collect them for the drawing's current configuration: the
    // whole body in world coordinates.
    if (massPlanStreamIs(stream, L"QelStreamCollectBodies") || massPlanStreamIs(stream, L"ZevaDbStreamExtent")) {
        KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
        QelDbDispRepConfig* current = nullptr;
        if (kvdbOpenObject(current, QelDispRepManager::currentConfiguration(working), KvDb::kForRead) == Korv::eOk) {
            Volumod::Body body;
            if (stream->currentDisplayConfiguration() == current && element->bodyWorld(body) == Korv::eOk &&
                !body.isNull())
                stream->streamWcs(body, nullptr);
            current->close();
        }
    }

    // With plan hatching off the drawing uses a copy of the properties whose hatch is hidden;
    // the host's properties are never edited.
    own->savedHatchVisible = true;
    own->hostProps = nullptr;
    own->propsCopy.reset();
    if (zp::planHatchingOff(massPlanDrawing(element)) && data->dispProps() != nullptr) {
        const QelDbDispProps* given = data->dispProps();
        std::unique_ptr<QelDbDispProps> copy(QelDbDispProps::cast(given->isA()->create()));
        if (copy != nullptr && copy->copyFrom(given) == Korv::eOk) {
            if (auto* massProps = QelDbDispPropsMassElem::cast(copy.get()))
                if (QelDispCompHatch* hatch = massProps->hatchComponent()) {
                    own->savedHatchVisible = hatch->isVisible();
                    (void)hatch->setIsVisible(false);
                }
            own->hostProps = given;
            own->propsCopy = std::move(copy);
            data->setDispProps(own->propsCopy.get());
        }
    }

    if (element->shape() < QelDbMassElem::kFreeForm) return Korv::eOk;
    ZevaIfDormex* roofService = queryIfDormex();
    if (roofService == nullptr) return Korv::eOk;
    own->isDormerRoof = roofService->isDormerRoof(element);
    if (QzDbDefinesManager::isComplexRoof(element, false, true, true)) mComplexRoof = true;
    if (massPlanStreamIs(stream, L"ZevaUiRoofLinesCollector") || qelarch::isCollectingStreamTest(stream))
        return Korv::eOk;

    KvDbObjectIdArray dormers;
    QzArray<unsigned short> scratch;
    if (roofService->getDormersOfRoof(element, dormers, false, false, false, false, scratch) && dormers.length() > 0) {
        // The roof module's bodies (lists emptied first): none, and the roof is drawn without them.
        (void)roofService->getDormerOpeningBodies(dormers, own->dormerOpeningBodies, true);
        (void)zp::takeWallsOnTopBodies(
            *roofService, dormers, own->dormerOpeningBodies,
            [](ZevaIfDormex& roofs, const KvDbObjectIdArray& ids, QzArray<Volumod::Body>& out) {
                (void)roofs.getDormerOpeningBodies(ids, out, true);
            });
        // The same for the dormers' volumes.
        (void)roofService->getDormerVolumeBodies(dormers, own->dormerVolumeBodies);
    }
    return Korv::eOk;
}

void ZevaDbDispRepMassElemPlan::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    (void)drawWithData(stream, data);
}

bool ZevaDbDispRepMassElemPlan::drawWithData(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (data == nullptr || stream == nullptr) return false;
    const QelDbMassElem* element = massPlanElement(data);
    if (element == nullptr) return false;
    if (QzDbDefinesManager::isVolumeRoom(element, true)) return true;
    mMergeSegments = false;
    if (qelarch::isCollectingStreamTest(stream)) return drawPlan(data);

    JnDbRoofReprDataManager& roofRep = JnDbRoofReprDataManager::instance();
    const KvDbEntity* drawn = stream->currentObject() != nullptr ? stream->currentObject() : element;
    const bool byRegions = mComplexRoof && !qelarch::isSpecialStreamTest(stream) &&
                           roofRep.hasRoofRepData(drawn->objectId()) && roofRep.isGermanRepOn();
    if (!byRegions) {
        if (!drawPlan(data)) return false;
    } else {
        JnClipBoundaries inner, outer;
        JnRoofPlanPropsList roofProps;
        (void)roofRep.collectClipBoundaries(drawn, inner, outer, roofProps);
        bool ok = true;
        for (INT_PTR i = 0; ok && i < inner.GetSize(); ++i) {
            stream->pushClipBoundary(&inner[i]);
            ok = drawPlan(data);
            // popped on every path, the failing one included
            stream->popClipBoundary();
        }
        const auto* ownProps = massPlanProps(data);
        if (ok && ownProps != nullptr && outer.GetSize() > 0) {
            const QelDbDispProps* given = data->dispProps();
            ZevaDbDispPropsMassElemPlanX regionProps;
            (void)regionProps.copyFrom(ownProps);
            data->setDispProps(&regionProps);
            const auto* massData = QelDispRepTDataMassElem::cast(data);
            // the outline's by-block values come from its material's plan line where it is set
            // by material (none when the material has no display properties)
            std::unique_ptr<QelDispCompEnt> materialLine;
            const QelDispCompEnt* ownOutline =
                zp::resolveMaterialComponent(massData != nullptr ? massData->materialId() : KvDbObjectId(), stream,
                                             ownProps->outlineComponent(), materialLine);
            const auto* own = ZevaDispRepTDataMassElemX::cast(data);
            for (INT_PTR i = 0; ok && i < outer.GetSize(); ++i) {
                const INT_PTR entry = inner.GetSize() + i;
                const ZevaDbDispPropsGermanRoofPlan* german = entry < roofProps.GetSize() ? roofProps[entry] : nullptr;
                const QelDispCompEnt* roofLines = german == nullptr ? nullptr
                                                  : own != nullptr && own->isDormerRoof
                                                      ? german->dormerRoofLinesAboveProps()
                                                      : german->roofLinesAboveProps();
                if (roofLines != nullptr) {
                    auto take = [&](const QelDispCompEnt* mine, QelDispCompEnt* copy, const QelDispCompEnt* byBlock) {
                        if (mine == nullptr || copy == nullptr) return;
                        (void)copy->copyFrom(roofLines);
                        if (!mine->isVisible()) (void)copy->setIsVisible(false);
                        zp::applyByBlockProperties(byBlock, copy);
                    };
                    take(ownProps->aboveCutPlaneProps(), regionProps.aboveCutPlaneProps(),
                         ownProps->aboveCutPlaneProps());
                    take(ownProps->belowCutPlaneProps(), regionProps.belowCutPlaneProps(),
                         ownProps->belowCutPlaneProps());
                    take(ownProps->outlineComponent(), regionProps.outlineComponent(), ownOutline);
                }
                stream->pushClipBoundary(&outer[i]);
                ok = drawPlan(data);
                stream->popClipBoundary();
            }
            // the host's properties are back on every path
            data->setDispProps(given);
        }
        roofRep.deleteObjectList(roofProps);
        if (!ok) return false;
    }
    if (roofRep.isGermanRepOn()) roofRep.drawComplexRoofPlan(element, this, stream);
    return true;
}

void ZevaDbDispRepMassElemPlan::postDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (auto* own = ZevaDispRepTDataMassElemX::cast(data); own != nullptr && own->propsCopy != nullptr) {
        data->setDispProps(own->hostProps);
        own->propsCopy.reset();
        own->hostProps = nullptr;
    }
    QelDbDispRepMassElemSchem::postDraw(stream, data);
}

bool ZevaDbDispRepMassElemPlan::drawPlan(QelDispRepTData* data) const {
    const ZevaDbDispPropsMassElemPlanX* props = massPlanProps(data);
    const QelDbMassElem* element = massPlanElement(data);
    QelStreamKorv* stream = data->stream();
    if (props == nullptr || element == nullptr || stream == nullptr) return false;
    if (stream->leavesDrawingToHost()) {
        QelDbDispRep::draw(stream, data);
        return true;
    }
    const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    const QelDispCompEnt* outline = props->outlineComponent();
    KvGeMatrix3d toWorld = element->getEcs();
    Volumod::Body body;
    (void)element->bodyLocal(body);
    {
        QzArray<Volumod::Body*> bodies;
        bodies.Add(&body);
        KvArray<int> markers;
        markers.append(0);
        QzDbBodyUtils::updateDisplayedGeometry(element, bodies, markers, stream);
    }
    // What follows is this representation's plan graphics: its key and the plan switch hold
    // until the end of the drawing, when the stream gets back what it had.
    const RepKeyScope repKey(stream, dispRepKey());
    toWorld(2, 3) = 0.0;
    stream->pushTransform(toWorld);
    const bool complexRoof = QzDbDefinesManager::isComplexRoof(element, false, true, true);
    if (complexRoof) {
        mDrawnSegments.RemoveAll();
        mMergeSegments = true;
    }
    (void)drawCutPlane(stream, data, true);
    {
        const MassPlanMaterialScope outlineScope(stream, outline, massPlanMaterial(data), 0);
        if (outlineScope.visible) {
            if (complexRoof) {
                if (outline->color().isByBlock()) stream->pushColor(element->colorIndex());
                (void)drawProjection(stream, KvGePlane::kXYPlane, data);
                if (outline->color().isByBlock()) stream->popColor();
            } else {
                // Each edge of the body lies in two faces' loops, once each way: it is drawn
                // from the first face that reaches it, never again through its partner.
                std::unordered_set<const Volumod::Edge*> drawnEdges;
                for (const Volumod::Face* face = body.faceList(); face != nullptr; face = face->next()) {
                    const Volumod::Edge* first = face->edgeLoop();
                    const Volumod::Edge* edge = first;
                    do {
                        if (edge == nullptr) break;
                        if (!edge->isBridge() &&
                            (edge->partner() == nullptr || drawnEdges.count(edge->partner()) == 0)) {
                            stream->stream(edge->point(), edge->endPoint());
                            drawnEdges.insert(edge);
                        }
                        edge = edge->next();
                    } while (edge != first);
                }
            }
        }
    }
    (void)drawCutPlane(stream, data, false);
    mMergeSegments = false;
    stream->popTransform();
    return true;
}

void ZevaDbDispRepMassElemPlan::drawSegment(QelStreamKorv* stream, const KvGeLineSeg2d& segment) const {
    zp::drawMergedSegment(stream, segment, mDrawnSegments);
}

void ZevaDbDispRepMassElemPlan::drawPart(QelStreamKorv* stream, const Volumod::Body& part) const {
    if (!mMergeSegments) {
        stream->stream(part, nullptr);
        return;
    }
    for (const Volumod::Face* face = part.faceList(); face != nullptr; face = face->next()) {
        const Volumod::Edge* first = face->edgeLoop();
        const Volumod::Edge* edge = first;
        do {
            if (edge == nullptr) break;
            if (!edge->isBridge()) drawSegment(stream, massPlanEdgeSegment(edge));
            edge = edge->next();
        } while (edge != first);
    }
}

Korv::ErrorStatus ZevaDbDispRepMassElemPlan::drawCutPlane(QelStreamKorv* stream, QelDispRepTData* data,
                                                          bool hatchOnly) const {
    const ZevaDbDispPropsMassElemPlanX* props = data != nullptr ? massPlanProps(data) : nullptr;
    if (props == nullptr) return Korv::eNothingThere;
    const QelDbMassElem* element = massPlanElement(data);
    if (element == nullptr || stream == nullptr) return Korv::eNothingThere;
    const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    Volumod::Body body;
    if (element->bodyLocal(body) != Korv::eOk || body.isNull() || !body.isValid()) return Korv::eModelerFailed;
    zp::cutDormerOpenings(element, ZevaDispRepTDataMassElemX::cast(data), body);

    KvGePoint3d cut = element->location();
    cut.z = props->overrideConfigCutPlane() ? cut.z + props->cutPlaneHeight()
                                            : QelDispRepManager::cutPlaneHeight(massPlanDrawing(element));
    cut.transformBy(element->placementMatrix());
    const double h = cut.z;

    if (!hatchOnly) {
        const Volumod::Plane plane(KvGePlane(cut, KvGeVector3d::kZAxis));
        const Volumod::Plane reversed(KvGePlane(cut, -KvGeVector3d::kZAxis));
        Volumod::Body above = body.copy(), below = body.copy();
        try {
            above.section(reversed, Volumod::keepInputBodiesWhenBooleanOperationsFail());
        } catch (...) {
            // drawn as the modeler left it
        }
        try {
            below.section(plane, Volumod::keepInputBodiesWhenBooleanOperationsFail());
        } catch (...) {
            // drawn as the modeler left it
        }
        for (const auto& [component, part] :
             {std::pair{props->belowCutPlaneProps(), &below}, std::pair{props->aboveCutPlaneProps(), &above}}) {
            if (component == nullptr || !component->isVisible() || part->isNull()) continue;
            const zp::ComponentTraits scope(stream, component);
            drawPart(stream, *part);
        }
    }

    QelGeProfile profile;
    try {
        if (QelSectionTool::section(body.copy(), h, profile) != Korv::eOk) {
            body.init();
            return Korv::eBadInput;
        }
    } catch (...) {
        body.init();
        return Korv::eBadInput;
    }

    if (!hatchOnly) {
        const QelDispCompEnt* cutLines = props->cutPlaneProps();
        if (cutLines != nullptr && cutLines->isVisible() && profile.numRings() > 0) {
            const zp::ComponentTraits scope(stream, cutLines);
            for (int r = 0; r < profile.numRings(); ++r) {
                const QelGeRing* ring = profile.ringAt(r);
                for (int s = 0; s < ring->numSegments(); ++s) {
                    const QelGeSegment2d* seg = ring->segmentAt(s);
                    Volumod::PointInBodyLocation where = Volumod::kPointOutside;
                    try {
                        where = body.contains(massPlanMidpoint(*seg, h));
                    } catch (...) {
                        where = Volumod::kPointOutside;
                    }
                    if (where != Volumod::kPointOutside) jnroof::drawSegment(stream, *seg, h);
                }
            }
        }
    }
    body.init();

    if (hatchOnly) {
        const QelDispCompHatch* hatch = props->hatchComponent();
        const auto* own = ZevaDispRepTDataMassElemX::cast(data);
        const bool saved = own == nullptr || own->savedHatchVisible;
        const MassPlanMaterialScope hatchScope(stream, hatch, massPlanMaterial(data), 3);
        if (hatch != nullptr && hatchScope.visible && saved && profile.numRings() > 0) {
            if (hatch->isByMaterialAllowed() && hatch->isByMaterial())
                stream->streamHatchByMaterial(profile, massPlanMaterial(data), hatch->patternName().c_str(),
                                              hatch->patternScale(), hatch->patternAngle(), h);
            else
                stream->streamHatch(profile, hatch->patternName().c_str(), hatch->patternScale(), hatch->patternAngle(),
                                    h);
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepMassElemPlan::drawProjection(QelStreamKorv* stream, const KvGePlane& plane,
                                                            QelDispRepTData* data) const {
    const QelDbMassElem* element = data != nullptr ? massPlanElement(data) : nullptr;
    if (element == nullptr || stream == nullptr) return Korv::eOk;
    Volumod::Body body;
    (void)element->bodyLocal(body);
    zp::cutDormerOpenings(element, ZevaDispRepTDataMassElemX::cast(data), body);
    const KvGeVector3d n = plane.normal();
    for (const Volumod::Face* face = body.faceList(); face != nullptr; face = face->next()) {
        const Volumod::Vector3d& fn = face->plane().normal();
        const double d = n.x * fn.x + n.y * fn.y + n.z * fn.z;
        if (d < 0.0 || std::fabs(d - 1e-6) <= 1e-6) continue;
        const Volumod::Edge* first = face->edgeLoop();
        if (first == nullptr) continue;
        const Volumod::Edge* edge = first;
        do {
            if (!edge->isBridge()) {
                const KvGePoint3d p1 = plane.closestPointTo(edge->point()), p2 = plane.closestPointTo(edge->endPoint());
                if (mMergeSegments) {
                    // the plan's own coordinates (the projection plane is the XY plane)
                    drawSegment(stream, KvGeLineSeg2d(KvGePoint2d(p1.x, p1.y), KvGePoint2d(p2.x, p2.y)));
                } else {
                    stream->stream(p1, p2);
                }
            }
            edge = edge->next();
        } while (edge != first);
    }
    body.init();
    return Korv::eOk;
}

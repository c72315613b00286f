// Display representations of the building objects and the class registration.
#include "qelarch/QelArchDispReps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "QelArchInternal.h"
#include "kvdb/KvDbHostHooks.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbDimensionGroup.h"
#include "qelarch/QelDbPolygon.h"
#include "qelarch/QelDbDispPropsMassGroup.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"
#include "qelarch/QelDbDispRepMassGroup.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbLayoutGrid.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbSpace.h"
#include "qelarch/QelSpaceQueries.h"
#include "qelarch/QelSpaceDisplay.h"
#include "qelarch/QelDbZone.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbMvBlock.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"
#include "qelarch/QelDbVarsArchBase.h"
#include "qelarch/ZevaDbVarsUtil.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelStreamKorv.h"
#include "qelbase/QelUnit.h"
#include "qelprofile/QelGeRing.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qeldisplay/QelDispRepRegistration.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepGeoModel, QelDbDispRep, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepGeoPlan, QelDbDispRep, 0, 0, 0, nullptr, nullptr)

#define QEL_ARCH_DISP_REP_DEFINE(NAME, BASE)                                                                           \
    KV_DEFINE_MEMBERS_CREATABLE(NAME, BASE, 0, 0, 0, nullptr, nullptr)                                                 \
    NAME::NAME() = default;                                                                                            \
    NAME::~NAME() = default;

KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepWallPlan, QelDbDispRepGeoPlan, 0, 0, 0, nullptr, nullptr)
QelDbDispRepWallPlan::QelDbDispRepWallPlan() = default;
QelDbDispRepWallPlan::~QelDbDispRepWallPlan() = default;

KvRxClass* QelDbDispRepWallPlan::displayPropsClass() const { return QelDbDispPropsWallPlan::desc(); }

KV_DEFINE_MEMBERS_CREATABLE(QelDispRepTDataWall, QelDispRepTData, 0, 0, 0, nullptr, nullptr)
QelDispRepTDataWall::QelDispRepTDataWall() = default;
QelDispRepTDataWall::~QelDispRepTDataWall() = default;
KV_DEFINE_MEMBERS_CREATABLE(QelDispRepTDataWallPlan, QelDispRepTDataWall, 0, 0, 0, nullptr, nullptr)
QelDispRepTDataWallPlan::QelDispRepTDataWallPlan() = default;
QelDispRepTDataWallPlan::~QelDispRepTDataWallPlan() = default;

const QelDbWall* QelDispRepTDataWall::wall() const { return QelDbWall::cast(entity()); }

// A component's material is the definition of its name in the wall's drawing.
void QelDispRepTDataWall::setMaterialsFrom(const QelDbWall* wall) {
    mComponentMaterials.setLogicalLength(0);
    mWallMaterial = KvDbObjectId();
    if (wall == nullptr) return;
    QelDict materials(QelDbMaterialDef::dictionaryName(), QelDbMaterialDef::desc(), wall->database());
    for (const QelWallComponent& component : wall->components())
        mComponentMaterials.append(materials.isUsable() && !component.material.empty()
                                       ? materials.getAt(component.material.c_str())
                                       : KvDbObjectId());
}

KvRxClass* QelDbDispRepWallPlan::transientDataType() const { return QelDispRepTDataWallPlan::desc(); }

Korv::ErrorStatus QelDbDispRepWallPlan::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (auto* wallData = QelDispRepTDataWall::cast(data)) wallData->setMaterialsFrom(wallData->wall());
    return QelDbDispRepGeoPlan::preDraw(stream, data);
}

namespace {
// The hatch pattern of the plain plan list, which new wall plan properties give their plan hatches
// too, so that a new wall plan hatches its cut as the list did.
void takeListHatchPattern(const QelDbDispProps& props, QelDispCompHatch* hatch) {
    const QelDispCompHatch* list = QelDispCompHatch::cast(props.componentAt(1));
    if (hatch != nullptr && list != nullptr) (void)hatch->setPatternName(list->patternName().c_str());
}
} // namespace

QelDbDispProps* QelDbDispRepWallPlan::createNewDispProps() const {
    QelDbDispPropsWallPlan* p = new (std::nothrow) QelDbDispPropsWallPlan();
    if (p == nullptr) return nullptr;
    (void)setOverriddenDispPropsDefaults(p); // refused only for a null object
    for (int j = 0; j < QelDbDispPropsWallPlan::kMaxStyleComponents; ++j)
        takeListHatchPattern(*p, p->componentHatch(j));
    takeListHatchPattern(*p, p->wallHatch());
    return p;
}

namespace {
// The display properties a material definition names; an entity pushed as the material owner
// stands for its own material (null id when neither can be opened, or the entity has none).
KvDbObjectId archMaterialDisplayProps(KvDbObjectId material) {
    QelDbMaterialDef* definition = nullptr;
    if (kvdbOpenObject(definition, material, KvDb::kForRead) != Korv::eOk) {
        KvDbEntity* owner = nullptr;
        if (kvdbOpenObject(owner, material, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
        const KvDbObjectId own = owner->materialId();
        owner->close();
        if (own.isNull() || own == material || kvdbOpenObject(definition, own, KvDb::kForRead) != Korv::eOk)
            return KvDbObjectId();
    }
    const KvDbObjectId props = definition->dispPropsId();
    definition->close();
    return props;
}

// The first hatch component of a material's display properties.
bool archMaterialHatch(KvDbObjectId material, std::wstring& pattern, double& scale, double& angle) {
    const KvDbObjectId propsId = archMaterialDisplayProps(material);
    QelDbDispProps* props = nullptr;
    if (propsId.isNull() || kvdbOpenObject(props, propsId, KvDb::kForRead) != Korv::eOk) return false;
    bool found = false;
    for (int i = 0; i < props->numComponents() && !found; ++i)
        if (const auto* hatch = QelDispCompHatch::cast(props->componentAt(i))) {
            pattern = hatch->patternName();
            scale = hatch->patternScale();
            angle = hatch->patternAngle();
            found = true;
        }
    props->close();
    return found;
}
} // namespace

void QelDbDispRepWallPlan::draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const {
    const QelDbDispPropsWallPlan* own = QelDbDispPropsWallPlan::cast(props);
    const QelDbWall* wall = QelDbWall::cast(object);
    if (own == nullptr || wall == nullptr) {
        QelDbDispRepGeoPlan::draw(object, stream, props);
        return;
    }
    const double height =
        own->hasOwnCutPlane() ? own->cutPlaneHeight() : QelDispRepManager::cutPlaneHeight(wall->database());
    QelGeProfile cut;
    double z = 0.0;
    if (stream == nullptr || !qelarch::planCut(*wall, height, cut, z)) return;
    const QelGeProfile chords(cut);
    qelarch::restoreWallArcs(*wall, cut);
    // The cut split by the plan outlines of the wall's components; a wall of one component is
    // that component, a wall without components is drawn whole with the whole-wall components.
    constexpr int kHatches = QelDbDispPropsWallPlan::kMaxStyleComponents;
    std::vector<qelarch::PlanCutPiece> pieces;
    const int components = std::min(static_cast<int>(wall->components().size()), kHatches);
    std::vector<QelGeProfile> outlines;
    if (components == 1) {
        pieces.push_back({cut, own->componentLine(0), own->componentHatch(0), 0, kHatches});
        pieces.back().component = 0;
    } else if (components > 1 && wall->getPlanOutlineComponents(outlines) == Korv::eOk) {
        // The cut is split in the wall's own coordinates: far from the origin the world's
        // coordinates leave a thin ply's arcs too few digits for the intersection, which then
        // breaks them into splinters.
        const KvGeMatrix3d toWorld = wall->getEcs();
        const KvGeMatrix3d toWall = toWorld.inverse();
        QelGeProfile localCut(chords);
        localCut.transformBy(toWall);
        qelarch::restoreWallArcs(*wall, localCut, toWall);
        for (int j = 0; j < components && j < static_cast<int>(outlines.size()); ++j) {
            QelGeProfile& outline = outlines[static_cast<size_t>(j)];
            if (outline.numRings() == 0) continue;
            qelarch::restoreWallArcs(*wall, outline, toWall);
            std::unique_ptr<QelGeProfile> part(localCut.intersect(outline));
            // Far out the cut's end faces, turned back from the world, lie a rounding off the
            // component's: the intersection then breaks such a face where the two cross, a
            // vertex the same wall near the origin has not. Such a vertex stands far less than
            // the plan's tolerance off the line through its neighbours and is taken out again.
            if (part != nullptr) part->mergeCollinear(KvGeTol(1e-5, 1e-6));
            if (part != nullptr) part->transformBy(toWorld);
            if (part != nullptr && part->numRings() > 0) {
                pieces.push_back({*part, own->componentLine(j), own->componentHatch(j), j, kHatches + j});
                pieces.back().component = j;
            }
        }
    }
    if (pieces.empty()) pieces.push_back({cut, own->wallLine(0), own->wallHatch(), 2 * kHatches, 2 * kHatches + 3});
    qelarch::joinWallPlanPieces(*wall, pieces);
    qelarch::streamPlanCutPieces(*stream, pieces, z, wall->baselineKind() == 2);
}
QEL_ARCH_DISP_REP_DEFINE(QelDbDispRepWallModel, QelDbDispRepGeoModel)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepSlabPlan, QelDbDispRepGeoPlan, 0, 0, 0, nullptr, nullptr)
QelDbDispRepSlabPlan::QelDbDispRepSlabPlan() = default;
QelDbDispRepSlabPlan::~QelDbDispRepSlabPlan() = default;

QelDbDispProps* QelDbDispRepSlabPlan::createNewDispProps() const {
    QelDbDispProps* p = new (std::nothrow) QelDbDispPropsSlabPlan();
    if (p == nullptr) return nullptr;
    (void)setOverriddenDispPropsDefaults(p); // refused only for a null object
    return p;
}
QEL_ARCH_DISP_REP_DEFINE(QelDbDispRepSlabModel, QelDbDispRepGeoModel)
QEL_ARCH_DISP_REP_DEFINE(QelDbDispRepRoofSlabPlan, QelDbDispRepGeoPlan)
QEL_ARCH_DISP_REP_DEFINE(QelDbDispRepRoofSlabModel, QelDbDispRepGeoModel)
KV_DEFINE_MEMBERS_CREATABLE(QelDispRepTDataRoofSlabPlan, QelDispRepTData, 0, 0, 0, nullptr, nullptr)
QelDispRepTDataRoofSlabPlan::QelDispRepTDataRoofSlabPlan() = default;
QelDispRepTDataRoofSlabPlan::~QelDispRepTDataRoofSlabPlan() = default;

const QelDbRoofSlab* QelDispRepTDataRoofSlabPlan::roofSlab() const { return QelDbRoofSlab::cast(entity()); }

void QelDispRepTDataRoofSlabPlan::takeSlab(const QelDbRoofSlab* slab) {
    mMaterials.clear();
    if (slab == nullptr) {
        mSlabId = KvDbObjectId();
        mToWorld = mToSlab = KvGeMatrix3d();
        return;
    }
    mSlabId = slab->objectId();
    mToWorld = slab->getEcs();
    mToSlab = mToWorld.inverse();
    mMaterials = qelarch::roofSlabComponentMaterialIds(*slab);
}

namespace qelarch {
std::vector<KvDbObjectId> roofSlabComponentMaterialIds(const QelDbRoofSlab& slab) {
    std::vector<std::wstring> names;
    for (const QelSlabComponent& c : slab.slabComponents()) names.push_back(c.material);
    if (names.empty()) names.emplace_back();
    return materialIdsByName(slab.database(), names);
}

bool drawRoofSlabFeature(const QelDbRoofSlab* slab, QelStreamKorv* stream, int feature, bool inSlabCoordinates) {
    if (slab == nullptr || stream == nullptr || (feature != 1 && feature != 2)) return false;
    // The first feature is the eave outline at the underside, the second the top outline.
    const int list = feature == 1 ? 2 : 1;
    const int selector = feature == 1 ? 1 : 2;
    const KvGeMatrix3d toWorld = slab->getEcs();
    for (int i = 0; i < slab->numEdges(list); ++i) {
        KvGePoint3d a, b;
        if (slab->getEdgePoints(list, i, selector, a, b) != Korv::eOk) continue;
        if (!inSlabCoordinates) {
            a.transformBy(toWorld);
            b.transformBy(toWorld);
        }
        stream->stream(a, b);
    }
    return true;
}

std::vector<KvDbObjectId> materialIdsByName(KvDbDatabase* db, const std::vector<std::wstring>& names) {
    std::vector<KvDbObjectId> ids;
    QelDict materials(QelDbMaterialDef::dictionaryName(), QelDbMaterialDef::desc(), db);
    for (const std::wstring& name : names)
        ids.push_back(db != nullptr && materials.isUsable() && !name.empty() ? materials.getAt(name.c_str())
                                                                             : KvDbObjectId());
    return ids;
}
} // namespace qelarch

namespace {
bool holdsRoofSlab(const QelDispRepTData* data) {
    return data != nullptr && QelDbRoofSlab::cast(data->entity()) != nullptr;
}

// A base feature of the data's roof slab into the data's stream.
bool drawFeatureOf(const QelDispRepTData* data, int feature, bool inSlabCoordinates) {
    return data != nullptr && qelarch::drawRoofSlabFeature(QelDbRoofSlab::cast(data->entity()), data->stream(), feature,
                                                           inSlabCoordinates);
}
} // namespace

KvRxClass* QelDbDispRepRoofSlabPlan::transientDataType() const { return QelDispRepTDataRoofSlabPlan::desc(); }

Korv::ErrorStatus QelDbDispRepRoofSlabPlan::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (Korv::ErrorStatus es = QelDbDispRepGeoPlan::preDraw(stream, data); es != Korv::eOk) return es;
    if (auto* own = QelDispRepTDataRoofSlabPlan::cast(data)) own->takeSlab(own->roofSlab());
    return Korv::eOk;
}

void QelDbDispRepRoofSlabPlan::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (data == nullptr) return;
    if (data->stream() == nullptr) data->setStream(stream);
    (void)drawPlanRepresentation(data);
}

bool QelDbDispRepRoofSlabPlan::drawPlanRepresentation(QelDispRepTData* data) const {
    if (data == nullptr || QelDbRoofSlab::cast(data->entity()) == nullptr) return false;
    QelDbDispRepGeoPlan::draw(data->entity(), data->stream(), data->dispProps());
    return true;
}


bool QelDbDispRepRoofSlabPlan::drawComponentBodies(QelDispRepTData* data) const { return holdsRoofSlab(data); }
bool QelDbDispRepRoofSlabPlan::drawBelowCutPlane(const Volumod::Body&, QelDispRepTData* data) const {
    return holdsRoofSlab(data);
}
bool QelDbDispRepRoofSlabPlan::drawAboveCutPlane(const Volumod::Body&, QelDispRepTData* data) const {
    return holdsRoofSlab(data);
}
bool QelDbDispRepRoofSlabPlan::drawBelowCutPlaneTopOutline(const Volumod::Body&, QelDispRepTData* data) const {
    return holdsRoofSlab(data);
}
bool QelDbDispRepRoofSlabPlan::drawAboveCutPlaneBottomOutline(const Volumod::Body&, QelDispRepTData* data) const {
    return holdsRoofSlab(data);
}
bool QelDbDispRepRoofSlabPlan::drawCutContour(const Volumod::Body&, QelDispRepTData* data) const {
    return holdsRoofSlab(data);
}
bool QelDbDispRepRoofSlabPlan::drawFirstBaseFeature(QelDispRepTData* data) const { return holdsRoofSlab(data); }
bool QelDbDispRepRoofSlabPlan::drawFirstAuxiliaryBodies(QelDispRepTData* data) const { return holdsRoofSlab(data); }
bool QelDbDispRepRoofSlabPlan::drawSecondAuxiliaryBodies(QelDispRepTData* data) const { return holdsRoofSlab(data); }
bool QelDbDispRepRoofSlabPlan::drawInvalidSlabMarker(QelDispRepTData* data) const { return holdsRoofSlab(data); }

bool QelDbDispRepRoofSlabPlan::drawFirstFeature(QelDispRepTData* data, bool inSlabCoordinates) const {
    return drawFeatureOf(data, 1, inSlabCoordinates);
}

bool QelDbDispRepRoofSlabPlan::drawSecondFeature(QelDispRepTData* data, bool inSlabCoordinates) const {
    return drawFeatureOf(data, 2, inSlabCoordinates);
}

KvRxClass* QelDbDispRepRoofSlabModel::displayPropsClass() const { return QelDbDispPropsRoofSlabModel::desc(); }

QelDbDispProps* QelDbDispRepRoofSlabModel::createNewDispProps() const {
    QelDbDispProps* p = new (std::nothrow) QelDbDispPropsRoofSlabModel();
    if (p == nullptr) return nullptr;
    (void)setOverriddenDispPropsDefaults(p); // refused only for a null object
    return p;
}

std::vector<KvDbObjectId> QelDbDispRepRoofSlabModel::auxiliaryBodyMaterialIds(const QelDbRoofSlab* slab,
                                                                              bool first) const {
    if (slab == nullptr) return {};
    return qelarch::materialIdsByName(slab->database(), slab->auxiliaryBodyMaterials(first ? 0 : 1));
}

bool QelDbDispRepRoofSlabModel::drawFirstFeature(QelDispRepTData* data, bool inSlabCoordinates) const {
    return drawFeatureOf(data, 1, inSlabCoordinates);
}

bool QelDbDispRepRoofSlabModel::drawSecondFeature(QelDispRepTData* data, bool inSlabCoordinates) const {
    return drawFeatureOf(data, 2, inSlabCoordinates);
}
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepRoof, QelDbDispRepGeoPlan, 0, 0, 0, nullptr, nullptr)
QelDbDispRepRoof::QelDbDispRepRoof() = default;
QelDbDispRepRoof::~QelDbDispRepRoof() = default;
KV_DEFINE_MEMBERS_CREATABLE(QelDispRepTDataRoof, QelDispRepTData, 0, 0, 0, nullptr, nullptr)
QelDispRepTDataRoof::QelDispRepTDataRoof() = default;
QelDispRepTDataRoof::~QelDispRepTDataRoof() = default;

const QelDbRoof* QelDispRepTDataRoof::roof() const { return QelDbRoof::cast(entity()); }

KvRxClass* QelDbDispRepRoof::transientDataType() const { return QelDispRepTDataRoof::desc(); }

void QelDbDispRepRoof::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (data == nullptr) return;
    if (auto* roofData = QelDispRepTDataRoof::cast(data); roofData != nullptr && data->dispProps() != nullptr) {
        const QelDbDispProps* props = data->dispProps();
        if (roofData->componentA() == nullptr) roofData->setComponentA(props->componentAt(0));
        if (roofData->componentB() == nullptr) roofData->setComponentB(props->componentAt(1));
        if (roofData->firstHeightLineComponent() == nullptr)
            if (const auto* roofProps = QelDbDispPropsRoof::cast(props))
                roofData->setFirstHeightLineComponent(roofProps->heightLineProps());
    }
    if (data->stream() == nullptr) data->setStream(stream);
    drawRoofOutline(data);
    drawRoofPlan(data);
}

void QelDbDispRepRoof::drawRoofPlan(QelDispRepTData* data) const {
    if (data != nullptr) QelDbDispRepGeoPlan::draw(data->entity(), data->stream(), data->dispProps());
}
QEL_ARCH_DISP_REP_DEFINE(QelDbDispRepRoofModel, QelDbDispRepGeoModel)

void QelDbDispRepRoofModel::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (data == nullptr) return;
    if (data->stream() == nullptr) data->setStream(stream);
    QelDbDispRep::draw(stream, data);
    drawRoofOutline(data);
}

void QelDbDispRepRoofModel::drawRoofOutline(QelDispRepTData*) const {}

bool QelDbDispRepRoofModel::drawRoofEdges(const QelDbRoof* roof, QelStreamKorv* stream) const {
    if (roof == nullptr || stream == nullptr) return false;
    QelRoofOutline outline;
    if (roof->getOutline(outline) != Korv::eOk) return false;
    const KvGeMatrix3d toWorld = roof->getEcs();
    for (int i = 0; i < outline.numEdges(); ++i) {
        const QelRoofOutlineEdge* edge = outline.edge(i);
        if (edge == nullptr) continue;
        stream->pushSelectionMarker(baseSelectionMarker() + i);
        stream->streamWcs(KvGePoint3d(edge->start).transformBy(toWorld), KvGePoint3d(edge->end).transformBy(toWorld));
        stream->popSelectionMarker();
    }
    return true;
}
QEL_ARCH_DISP_REP_DEFINE(QelDbDispRepMassElem, QelDbDispRepGeoPlan)
QEL_ARCH_DISP_REP_DEFINE(QelDbDispRepMassElemSchem, QelDbDispRepMassElem)
KV_DEFINE_MEMBERS_CREATABLE(QelDispRepTDataMassElem, QelDispRepTData, 0, 0, 0, nullptr, nullptr)
QelDispRepTDataMassElem::QelDispRepTDataMassElem() = default;
QelDispRepTDataMassElem::~QelDispRepTDataMassElem() = default;

const QelDbMassElem* QelDispRepTDataMassElem::massElem() const { return QelDbMassElem::cast(entity()); }

QEL_ARCH_DISP_REP_DEFINE(QelDbDispRepMassElemModel, QelDbDispRepGeoModel)

KvRxClass* QelDbDispRepMassElemModel::transientDataType() const { return QelDispRepTDataMassElem::desc(); }

// The body is drawn in the properties' first component, begun with the material of the first
// material component the element is drawn with (its own, else its style's; null when there is
// none); data of another kind is left as it is.
Korv::ErrorStatus QelDbDispRepMassElemModel::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (Korv::ErrorStatus es = QelDbDispRepGeoModel::preDraw(stream, data); es != Korv::eOk) return es;
    auto* own = QelDispRepTDataMassElem::cast(data);
    if (own == nullptr) return Korv::eOk;
    own->setDisplayComponent(own->dispProps() != nullptr ? own->dispProps()->componentAt(0) : nullptr);
    KvDbObjectId key;
    KvArray<int> indices;
    QelRmCStringArray names;
    KvDbObjectIdArray materials;
    if (const QelDbMassElem* element = own->massElem();
        element != nullptr && qelarch::drawnMaterialComponents(element, indices, names, materials) == Korv::eOk &&
        materials.length() > 0)
        key = materials[0];
    own->setComponentKey(key);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispRepMassElemSchem::drawProjection(QelStreamKorv*, const KvGePlane&, QelDispRepTData*) const {
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispRepMassElemSchem::drawCutPlane(QelStreamKorv*, QelDispRepTData*, bool) const {
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispRepMassElemSchem::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    auto* mass = QelDbDispPropsMassElem::cast(props);
    if (mass == nullptr) return QelDbDispRepMassElem::setOverriddenDispPropsDefaults(props);
    if (QelDispCompEnt* outline = mass->outlineComponent()) {
        const QelDispCompEnt standard(L"Outline", 256);
        (void)outline->copyFrom(&standard);
    }
    if (QelDispCompHatch* hatch = mass->hatchComponent()) {
        QelDispCompHatch standard(L"Hatch", 256);
        (void)standard.setPatternName(L"ANSI31");
        (void)hatch->copyFrom(&standard);
    }
    return Korv::eOk;
}

void QelDbDispRepMassElemSchem::draw(const KvDbEntity* object, QelStreamKorv* stream,
                                     const QelDbDispProps* props) const {
    const auto* mass = QelDbDispPropsMassElem::cast(props);
    if (mass == nullptr || mass->outlineComponent() == nullptr || mass->hatchComponent() == nullptr) {
        QelDbDispRepMassElem::draw(object, stream, props);
        return;
    }
    QelDbDispProps pair;
    (void)pair.appendComponent(mass->outlineComponent()->clone());
    (void)pair.appendComponent(mass->hatchComponent()->clone());
    QelDbDispRepMassElem::draw(object, stream, &pair);
}
QEL_ARCH_DISP_REP_DEFINE(QelDbDispRepMassGroupPlan50, QelDbDispRepGeoPlan)
QEL_ARCH_DISP_REP_DEFINE(QelsDbDispRepMember, QelDbDispRep)
QEL_ARCH_DISP_REP_DEFINE(QelsDbDispRepMemberModel, QelsDbDispRepMember)
QEL_ARCH_DISP_REP_DEFINE(QelsDbDispRepMemberPlan, QelsDbDispRepMember)
QEL_ARCH_DISP_REP_DEFINE(QelsDbDispRepMemberPlanSketch, QelsDbDispRepMemberPlan)
QEL_ARCH_DISP_REP_DEFINE(QelsDbDispRepMemberModelDesign, QelsDbDispRepMemberModel)
QEL_ARCH_DISP_REP_DEFINE(QelsDbDispRepMemberPlanDesign, QelsDbDispRepMemberPlan)
QEL_ARCH_DISP_REP_DEFINE(QelDbDispRepMemberXSection, QelDbDispRep)
#undef QEL_ARCH_DISP_REP_DEFINE

namespace {
// New member display properties of the kind with the representation's default components.
template <class Props>
QelDbDispProps* newMemberDispProps(const QelDbDispRep& rep) {
    QelDbDispProps* p = new (std::nothrow) Props();
    if (p != nullptr) (void)rep.setOverriddenDispPropsDefaults(p); // refused only for a null object
    return p;
}
} // namespace

KvRxClass* QelsDbDispRepMember::displayPropsClass() const { return QelsDbDispPropsMember::desc(); }
QelDbDispProps* QelsDbDispRepMember::createNewDispProps() const {
    return newMemberDispProps<QelsDbDispPropsMember>(*this);
}
KvRxClass* QelsDbDispRepMemberPlan::displayPropsClass() const { return QelsDbDispPropsMemberPlan::desc(); }
QelDbDispProps* QelsDbDispRepMemberPlan::createNewDispProps() const {
    return newMemberDispProps<QelsDbDispPropsMemberPlan>(*this);
}
KvRxClass* QelsDbDispRepMemberPlanSketch::displayPropsClass() const { return QelsDbDispPropsMemberPlanSketch::desc(); }
QelDbDispProps* QelsDbDispRepMemberPlanSketch::createNewDispProps() const {
    return newMemberDispProps<QelsDbDispPropsMemberPlanSketch>(*this);
}

namespace {
bool visible(const QelDbDispProps* props, int i) {
    const QelDispComp* c = props ? props->componentAt(i) : nullptr;
    return c == nullptr ? props == nullptr : c->isVisible();
}

int colorOf(const QelDbDispProps* props, int i) {
    const QelDispComp* c = props ? props->componentAt(i) : nullptr;
    return c ? c->colorIndex() : 256;
}

// ---- height lines of roofs, roof slabs and mass elements ---------------------------------

bool drawsHeightLines(const KvDbEntity* object) {
    return QelDbRoof::cast(object) != nullptr || QelDbRoofSlab::cast(object) != nullptr ||
           QelDbMassElem::cast(object) != nullptr;
}

// The plan points of a ring's segments (arcs as their chords), the closing point left out.
KvArray<KvGePoint3d> ringVertices(const QelGeRing& ring, double z) {
    KvArray<KvGePoint3d> points;
    for (int i = 0; i < ring.numSegments(); ++i)
        if (const QelGeSegment2d* segment = ring.segmentAt(i))
            points.append(KvGePoint3d(segment->startPoint().x, segment->startPoint().y, z));
    return points;
}

// The region where the body's underside lies above `z`: the ring of largest area of its
// section there, or, where that ring holds holes (a shell such as a roof, whose section runs
// between its top and its underside), the largest of them; empty when the body does not reach
// the height.
KvArray<KvGePoint3d> solidHeightLine(const Volumod::Body& body, double z) {
    const Volumod::Interval3d box = body.interval();
    const double inset = std::min((box.upper().z - box.lower().z) / 2.0, std::max(1e-6, 10.0 * Volumod::gEpsAbs));
    // A body wholly above or below the height has no line there.
    if (z >= box.upper().z - inset || z <= box.lower().z + inset) return {};
    QelGeProfile cut;
    if (QelSectionTool::section(body, z, cut) != Korv::eOk) return {};
    const QelGeRing* largest = nullptr;
    for (int r = 0; r < cut.numRings(); ++r)
        if (const QelGeRing* ring = cut.ringAt(r);
            ring != nullptr && (largest == nullptr || ring->area() > largest->area()))
            largest = ring;
    if (largest == nullptr || largest->area() <= 0.0) return {};
    const QelGeRing* under = largest;
    double hole = 0.0;
    for (int r = 0; r < cut.numRings(); ++r) {
        const QelGeRing* ring = cut.ringAt(r);
        if (ring == nullptr || ring == largest || ring->numSegments() == 0 || -ring->area() <= hole) continue;
        if (largest->pointLocation(ring->segmentAt(0)->startPoint()) == QelGeRing::kOutside) continue;
        under = ring;
        hole = -ring->area();
    }
    return ringVertices(*under, z);
}

constexpr double kPlanTol = 1e-6;

bool samePlanPoint(const KvGePoint3d& a, const KvGePoint3d& b) { return std::hypot(a.x - b.x, a.y - b.y) <= kPlanTol; }

// Whether every corner of the line is a corner of one of the cut's rings (a prism's sections
// are its plan outline: such a height line would draw the outline again).
bool linesOutline(const KvArray<KvGePoint3d>& line, const QelGeProfile& cut) {
    for (int r = 0; r < cut.numRings(); ++r) {
        const QelGeRing* ring = cut.ringAt(r);
        if (ring == nullptr || ring->numSegments() != line.length()) continue;
        const KvArray<KvGePoint3d> corners = ringVertices(*ring, 0.0);
        bool all = true;
        for (int i = 0; i < line.length() && all; ++i) {
            bool found = false;
            for (int k = 0; k < corners.length() && !found; ++k) found = samePlanPoint(line[i], corners[k]);
            all = found;
        }
        if (all) return true;
    }
    return false;
}

// Joins segments that meet end to end into chains (each segment once, either way round); a
// chain that comes back to its start is closed and keeps its start only once.
std::vector<std::pair<KvArray<KvGePoint3d>, bool>>
chainSegments(std::vector<std::pair<KvGePoint3d, KvGePoint3d>> pieces) {
    std::vector<std::pair<KvArray<KvGePoint3d>, bool>> chains;
    std::vector<bool> used(pieces.size(), false);
    for (size_t first = 0; first < pieces.size(); ++first) {
        if (used[first]) continue;
        used[first] = true;
        KvArray<KvGePoint3d> chain;
        chain.append(pieces[first].first);
        chain.append(pieces[first].second);
        for (bool grown = true; grown;) {
            grown = false;
            for (size_t k = 0; k < pieces.size() && !grown; ++k) {
                if (used[k]) continue;
                if (samePlanPoint(pieces[k].first, chain.last())) chain.append(pieces[k].second);
                else if (samePlanPoint(pieces[k].second, chain.last())) chain.append(pieces[k].first);
                else continue;
                used[k] = grown = true;
            }
        }
        const bool closed = chain.length() > 3 && samePlanPoint(chain.first(), chain.last());
        if (closed) chain.removeLast();
        chains.emplace_back(chain, closed);
    }
    return chains;
}

// The boundary at the height h of the region where the plane polygons `loops` lie above it: each
// polygon cut to that region, the edges two polygons share (and a polygon's own bridges) left
// out, the rest joined into lines.
std::vector<std::pair<KvArray<KvGePoint3d>, bool>>
levelRegionBoundary(const std::vector<std::vector<KvGePoint3d>>& loops, double h) {
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> edges;
    for (const std::vector<KvGePoint3d>& loop : loops) {
        if (loop.size() < 3) continue;
        std::vector<KvGePoint3d> above;
        for (size_t k = 0; k < loop.size(); ++k) {
            const KvGePoint3d& a = loop[k];
            const KvGePoint3d& b = loop[(k + 1) % loop.size()];
            if (a.z >= h) above.emplace_back(a.x, a.y, h);
            if ((a.z >= h) != (b.z >= h)) {
                const double t = (h - a.z) / (b.z - a.z);
                above.emplace_back(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), h);
            }
        }
        for (size_t k = 0; above.size() >= 3 && k < above.size(); ++k) {
            const KvGePoint3d& a = above[k];
            const KvGePoint3d& b = above[(k + 1) % above.size()];
            if (samePlanPoint(a, b)) continue;
            // An edge met the other way round belongs to a neighbour (or is a bridge of this
            // face's own cut): it lies inside the region.
            auto twin = std::find_if(edges.begin(), edges.end(), [&](const std::pair<KvGePoint3d, KvGePoint3d>& e) {
                return samePlanPoint(e.first, b) && samePlanPoint(e.second, a);
            });
            if (twin != edges.end()) edges.erase(twin);
            else edges.emplace_back(a, b);
        }
    }
    auto chains = chainSegments(std::move(edges));
    // Corners where the line runs straight on are not corners.
    for (auto& chain : chains) {
        KvArray<KvGePoint3d>& p = chain.first;
        for (int k = 0; p.length() > 3 && k < p.length();) {
            const int n = p.length();
            if (!chain.second && (k == 0 || k == n - 1)) {
                ++k;
                continue;
            }
            const KvGePoint3d& a = p[(k + n - 1) % n];
            const KvGePoint3d& b = p[k];
            const KvGePoint3d& c = p[(k + 1) % n];
            const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
            const double dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
            if (std::fabs(cross) <= kPlanTol * std::hypot(c.x - a.x, c.y - a.y) && dot > 0.0) {
                KvArray<KvGePoint3d> rest;
                for (int m = 0; m < n; ++m)
                    if (m != k) rest.append(p[m]);
                p = rest;
            } else {
                ++k;
            }
        }
    }
    return chains;
}

// Where the roof's planes (its faces' undersides, which run through the eaves at the plate
// height) stand at the height h (roof coordinates), as the boundary of the region where they lie
// above it: each face's plan polygon cut to that region, the edges two faces share left out, the
// rest joined into closed lines at the height (a level line inside each sloped face, closed along
// gables). Nothing where no face reaches the height.
std::vector<std::pair<KvArray<KvGePoint3d>, bool>> roofHeightLine(const QelDbRoof& roof, double h) {
    const std::vector<QelRoofFaceGeometry> faces = roof.roofFaces();
    // A height at or below the lowest eave is no height the roof reaches: it lies above it
    // everywhere, and the region's boundary would only be the outline.
    double lowest = std::numeric_limits<double>::infinity();
    for (const QelRoofFaceGeometry& face : faces)
        if (const QelRoofSection* under = face.section(0))
            for (const KvGePoint3d& p : under->vertexLoop()) lowest = std::min(lowest, p.z);
    if (!(h > lowest + kPlanTol)) return {};
    std::vector<std::vector<KvGePoint3d>> loops;
    for (const QelRoofFaceGeometry& face : faces)
        if (const QelRoofSection* under = face.section(0)) loops.push_back(under->vertexLoop());
    return levelRegionBoundary(loops, h);
}

// The same for a body other than a roof's (a composite roof): the region where its underside,
// the faces that look down, lies above the height z, so that a shell open at its ends (two
// gable roofs joined) bounds the band between its slopes as a roof does; nothing where no such
// face reaches the height.
std::vector<std::pair<KvArray<KvGePoint3d>, bool>> undersideHeightLine(const Volumod::Body& body, double z) {
    std::vector<std::vector<KvGePoint3d>> loops;
    double lowest = std::numeric_limits<double>::infinity();
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Edge* first = f->edgeLoop();
        if (first == nullptr || f->plane().normal().z > -kPlanTol) continue;
        std::vector<KvGePoint3d> loop;
        const Volumod::Edge* e = first;
        do {
            const Volumod::Point3d p = e->point();
            loop.emplace_back(p.x, p.y, p.z);
            lowest = std::min(lowest, p.z);
            e = e->next();
        } while (e != nullptr && e != first);
        loops.push_back(std::move(loop));
    }
    if (!(z > lowest + kPlanTol)) return {};
    return levelRegionBoundary(loops, z);
}

// The roof's outline (with the overhangs) edge by edge in roof coordinates.
std::vector<std::pair<KvGePoint3d, KvGePoint3d>> roofOutlineEdges(const QelDbRoof& roof) {
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> edges;
    QelRoofOutline outline;
    if (roof.getOutline(outline) != Korv::eOk) return edges;
    for (int i = 0; i < outline.numEdges(); ++i)
        if (const QelRoofOutlineEdge* edge = outline.edge(i); edge != nullptr && !samePlanPoint(edge->start, edge->end))
            edges.emplace_back(edge->start, edge->end);
    return edges;
}

double planDistanceToSegment(const KvGePoint3d& p, const KvGePoint3d& a, const KvGePoint3d& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The part of a roof slab's outline whose underside lies above `z`: the underside
// polygon in the world cut by the horizontal plane, seen in plan.
KvArray<KvGePoint3d> slabHeightLine(const QelDbRoofSlab& slab, double z) {
    KvArray<KvGePoint3d> line;
    const QelGeRing* ring = slab.outline().numRings() > 0 ? slab.outline().ringAt(0) : nullptr;
    if (ring == nullptr) return line;
    const KvGeMatrix3d ecs = slab.getEcs();
    KvArray<KvGePoint3d> under = ringVertices(*ring, 0.0);
    for (int i = 0; i < under.length(); ++i) under[i] = ecs * under[i];
    const int n = under.length();
    for (int i = 0; i < n; ++i) {
        const KvGePoint3d& a = under[i];
        const KvGePoint3d& b = under[(i + 1) % n];
        const bool aAbove = a.z > z, bAbove = b.z > z;
        if (aAbove) line.append(KvGePoint3d(a.x, a.y, z));
        if (aAbove != bAbove) {
            const double t = (z - a.z) / (b.z - a.z);
            line.append(KvGePoint3d(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), z));
        }
    }
    if (line.length() < 3) line.setLogicalLength(0);
    return line;
}

// The world corners of a slab's first ring at local height `z` (its underside at 0).
KvArray<KvGePoint3d> slabCorners(const QelDbSlabBase& slab, double z) {
    const QelGeRing* ring = slab.outline().numRings() > 0 ? slab.outline().ringAt(0) : nullptr;
    KvArray<KvGePoint3d> corners;
    if (ring != nullptr) corners = ringVertices(*ring, z);
    const KvGeMatrix3d ecs = slab.getEcs();
    for (int i = 0; i < corners.length(); ++i) corners[i] = ecs * corners[i];
    return corners;
}

// The elevation a covering object's height lines are measured from: the top of the highest slab
// of its drawing that lies under it (plan boxes overlapping, the top not above the lowest of the
// object's `under` points over the slab's outline, of all of them when none lies there), the
// floor of the storey it covers, as a roof's lines start at the storey it stands on; without one,
// `fallback`. A roof slab gives its underside's corners, a mass element (a composite roof over
// one building and its garage) its body's vertices: each slab is compared with the part above it.
// Over the outline, not over its plan box: on a turned house the box takes in ground beside the
// slab, and a lower garage standing there would push the lines down to the ground floor.
double lineBaseUnder(KvDbDatabase* db, const KvArray<KvGePoint3d>& under, double fallback) {
    double base = fallback;
    if (db == nullptr || under.length() < 3) return base;
    double x0 = under[0].x, x1 = x0, y0 = under[0].y, y1 = y0;
    for (int i = 1; i < under.length(); ++i) {
        x0 = std::min(x0, under[i].x), x1 = std::max(x1, under[i].x);
        y0 = std::min(y0, under[i].y), y1 = std::max(y1, under[i].y);
    }
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return base;
    const std::vector<KvDbObjectId> ids = space->ownedEntities();
    space->close();
    bool found = false;
    for (const KvDbObjectId& id : ids) {
        if (id.isErased()) continue;
        QelDbSlab* floor = nullptr;
        if (kvdbOpenObject(floor, id, KvDb::kForRead) != Korv::eOk) continue;
        const KvArray<KvGePoint3d> top = slabCorners(*floor, floor->thickness());
        const QelGeRing* ring = floor->outline().numRings() > 0 ? floor->outline().ringAt(0) : nullptr;
        const QelGeRing outline = ring != nullptr ? *ring : QelGeRing();
        const KvGeMatrix3d toSlab = floor->getEcs().inverse();
        floor->close();
        if (top.length() < 3) continue;
        double high = top[0].z, u0 = top[0].x, u1 = u0, v0 = top[0].y, v1 = v0;
        for (int i = 1; i < top.length(); ++i) {
            high = std::max(high, top[i].z);
            u0 = std::min(u0, top[i].x), u1 = std::max(u1, top[i].x);
            v0 = std::min(v0, top[i].y), v1 = std::max(v1, top[i].y);
        }
        const bool overlaps = u0 < x1 - kPlanTol && x0 < u1 - kPlanTol && v0 < y1 - kPlanTol && y0 < v1 - kPlanTol;
        if (!overlaps) continue;
        double lowest = 0.0, lowestOver = 0.0;
        bool anyOver = false;
        for (int i = 0; i < under.length(); ++i) {
            const KvGePoint3d& p = under[i];
            if (i == 0 || p.z < lowest) lowest = p.z;
            const KvGePoint3d local = toSlab * p;
            const bool over =
                outline.pointLocation(KvGePoint2d(local.x, local.y), KvGeTol(kPlanTol, 1e-12)) != QelGeRing::kOutside;
            if (over && (!anyOver || p.z < lowestOver)) lowestOver = p.z;
            anyOver = anyOver || over;
        }
        if (high <= (anyOver ? lowestOver : lowest) + kPlanTol && (!found || high > base)) {
            base = high;
            found = true;
        }
    }
    return base;
}

// The body's vertices (world).
KvArray<KvGePoint3d> bodyVertices(const Volumod::Body& body) {
    KvArray<KvGePoint3d> points;
    for (const Volumod::Vertex* v = body.vertexList(); v != nullptr; v = v->next())
        points.append(KvGePoint3d(v->point().x, v->point().y, v->point().z));
    return points;
}

// The properties' height-line component (null when they have none).
const QelDispCompHeightLines* heightLinesOf(const QelDbDispProps* props) {
    for (int i = 0; props != nullptr && i < props->numComponents(); ++i)
        if (const QelDispCompHeightLines* c = QelDispCompHeightLines::cast(props->componentAt(i))) return c;
    return nullptr;
}

// The lines at the heights of the height-line component above the object's location (without
// one, or with its heights unset, 2 m and 1 m in the drawing's units), the higher first: a roof's
// where its planes stand at the height (register "roof plans"), a roof slab's where its underside
// does, any other object's the largest ring of its body's section there. A height the object does
// not reach has no line, and a line that would only draw the plan outline `cut` again is left out.
// A stream that reads the lines back by their markers gets one line per height and the markers.
void streamHeightLines(const QelDbGeo& geo, const QelDbDispProps* props, QelStreamKorv& stream, int color,
                       const QelGeProfile& cut) {
    double perMetre = QelUnit::unitsPerMeter(geo.database() != nullptr ? geo.database()->insunits() : 6);
    if (perMetre <= 0.0) perMetre = 1.0;
    KvGePoint3d at = geo.location();
    const QelDbRoof* roof = QelDbRoof::cast(&geo);
    const QelDbRoofSlab* slab = QelDbRoofSlab::cast(&geo);
    Volumod::Body body;
    if (roof == nullptr && slab == nullptr && (geo.bodyWorld(body) != Korv::eOk || body.isNull())) return;
    if (slab != nullptr) at.z = lineBaseUnder(geo.database(), slabCorners(*slab, 0.0), at.z);
    else if (roof == nullptr) at.z = lineBaseUnder(geo.database(), bodyVertices(body), at.z);
    double higher = 2.0 * perMetre, lower = 1.0 * perMetre;
    if (const QelDispCompHeightLines* component = heightLinesOf(props))
        component->drawnHeights(perMetre, higher, lower);
    const double heights[2] = {at.z + higher, at.z + lower};
    const bool markers = stream.readsHeightLineMarkers();
    // A roof's lines come in its own coordinates, the others' in the world.
    const KvGeMatrix3d ecs = roof != nullptr ? roof->getEcs() : KvGeMatrix3d();
    const KvGeMatrix3d toRoof = ecs.inverse();
    stream.pushColor(color);
    stream.pushTransform(ecs);
    for (const double z : heights) {
        std::vector<std::pair<KvArray<KvGePoint3d>, bool>> lines;
        if (roof != nullptr) {
            lines = roofHeightLine(*roof, (toRoof * KvGePoint3d(at.x, at.y, z)).z);
        } else {
            if (slab == nullptr) lines = undersideHeightLine(body, z);
            if (lines.empty()) {
                KvArray<KvGePoint3d> line = slab != nullptr ? slabHeightLine(*slab, z) : solidHeightLine(body, z);
                if (line.length() >= 3) lines.emplace_back(line, true);
            }
            if (!markers)
                lines.erase(std::remove_if(lines.begin(), lines.end(),
                                           [&](const auto& l) { return l.second && linesOutline(l.first, cut); }),
                            lines.end());
        }
        if (markers) {
            // One line per height: the longest chain, or one point where there is none.
            size_t longest = 0;
            for (size_t k = 1; k < lines.size(); ++k)
                if (lines[k].first.length() > lines[longest].first.length()) longest = k;
            KvArray<KvGePoint3d> line;
            if (!lines.empty() && lines[longest].second) line = lines[longest].first;
            if (line.length() < 3) {
                line.setLogicalLength(0);
                line.append(toRoof * KvGePoint3d(at.x, at.y, z));
                stream.streamPolyline(line, false, 0);
            } else {
                stream.streamPolyline(line, true, 0);
            }
            continue;
        }
        for (const auto& line : lines)
            if (line.first.length() >= 2) stream.streamPolyline(line.first, line.second, 0);
    }
    stream.popTransform();
    if (markers)
        for (const double z : heights)
            stream.streamArc(KvGePoint3d(at.x, at.y, z), 1e-3 * perMetre, KvGeVector3d::kZAxis, 0.0, 3.141592653589793);
    stream.popColor();
}

// A roof's cut outline as single edges: its closed lines are the height lines.
void streamOutlineEdges(QelStreamKorv& stream, const QelGeProfile& cut, double z) {
    for (int r = 0; r < cut.numRings(); ++r) {
        const QelGeRing* ring = cut.ringAt(r);
        if (ring == nullptr) continue;
        const KvArray<KvGePoint3d> points = ringVertices(*ring, z);
        for (int i = 0; i < points.length(); ++i) stream.stream(points[i], points[(i + 1) % points.length()]);
    }
}

// The object's body in its own coordinates under display component 0.
void streamModelBody(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) {
    const QelDbGeo* geo = QelDbGeo::cast(object);
    if (geo == nullptr || stream == nullptr || !visible(props, 0)) return;
    Volumod::Body body;
    if (geo->bodyLocal(body) != Korv::eOk || body.isNull()) return;
    // The body's faces carry no modeler colour of their own (0): a stream that
    // colours faces by the map gives them the display component's colour, and
    // edges keep the colour pushed around them. The stream's modes come back after.
    QelStreamColorToPropsMap map;
    QelStreamEntProps component;
    component.colorIndex = colorOf(props, 0);
    map.set(Volumod::kNoColor, component);
    const int faceMode = stream->faceColorMode(), edgeMode = stream->edgeColorMode();
    stream->setFaceColorMode(3);
    stream->setEdgeColorMode(0);
    stream->pushTransform(geo->getEcs());
    stream->pushDisplayComponent(0);
    stream->pushColor(colorOf(props, 0));
    stream->stream(body, &map);
    stream->popColor();
    stream->popDisplayComponent();
    stream->popTransform();
    stream->setFaceColorMode(faceMode);
    stream->setEdgeColorMode(edgeMode);
}

// The rings of a cut that are no area: thinner than a thousandth of their length (the lowest
// section of a body resting on an edge, a roof part above the cut on its eaves). Each is taken
// out of `cut` and given as the line between its two vertices farthest apart.
std::vector<std::pair<KvGePoint2d, KvGePoint2d>> takeFlatRings(QelGeProfile& cut) {
    std::vector<std::pair<KvGePoint2d, KvGePoint2d>> lines;
    QelGeProfile kept;
    for (int r = 0; r < cut.numRings(); ++r) {
        const QelGeRing* ring = cut.ringAt(r);
        if (ring == nullptr) continue;
        std::pair<KvGePoint2d, KvGePoint2d> longest;
        double length = 0.0, perimeter = 0.0;
        for (int i = 0; i < ring->numSegments(); ++i) {
            perimeter += ring->segmentAt(i)->length();
            for (int k = i + 1; k < ring->numSegments(); ++k) {
                const KvGePoint2d a = ring->segmentAt(i)->startPoint(), b = ring->segmentAt(k)->startPoint();
                if (a.distanceTo(b) > length) {
                    length = a.distanceTo(b);
                    longest = {a, b};
                }
            }
        }
        // Mean width 2 area / perimeter.
        if (length > 0.0 && 2.0 * std::fabs(ring->area()) / perimeter < 1e-3 * length) lines.push_back(longest);
        else kept.takeRing(*ring);
    }
    if (!lines.empty()) cut = kept;
    return lines;
}

// The object cut at its base elevation plus `cutHeight`: outline, then hatch. A ring of the cut
// that is no area is drawn as its line, once, and not hatched.
void streamPlanCut(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props, double cutHeight) {
    const QelDbGeo* geo = QelDbGeo::cast(object);
    if (geo == nullptr || stream == nullptr) return;
    QelGeProfile cut;
    double z = 0.0;
    if (!qelarch::planCut(*geo, cutHeight, cut, z)) return;
    const auto flat = QelDbRoof::cast(object) == nullptr ? takeFlatRings(cut) : decltype(takeFlatRings(cut)){};
    const bool heightLines = drawsHeightLines(object);
    if (heightLines) streamHeightLines(*geo, props, *stream, colorOf(props, 0), cut);
    if (visible(props, 0)) {
        stream->pushDisplayComponent(0);
        stream->pushColor(colorOf(props, 0));
        if (const QelDbRoof* roof = QelDbRoof::cast(object)) {
            // A roof shows its own outline, edge by edge, at the eaves.
            stream->pushTransform(roof->getEcs());
            for (const auto& edge : roofOutlineEdges(*roof)) stream->stream(edge.first, edge.second);
            stream->popTransform();
        } else if (heightLines) {
            streamOutlineEdges(*stream, cut, z);
        } else {
            stream->streamProfile(cut, z);
        }
        for (const auto& line : flat)
            stream->stream(KvGePoint3d(line.first.x, line.first.y, z), KvGePoint3d(line.second.x, line.second.y, z));
        stream->popColor();
        stream->popDisplayComponent();
    }
    const QelDispCompHatch* hatch = props ? dynamic_cast<const QelDispCompHatch*>(props->componentAt(1)) : nullptr;
    if (hatch != nullptr && hatch->isVisible() && !cut.isEmpty()) {
        stream->pushDisplayComponent(1);
        stream->pushColor(hatch->colorIndex());
        stream->streamHatch(cut, hatch->patternName().c_str(), hatch->patternScale(), hatch->patternAngle(), z);
        stream->popColor();
        stream->popDisplayComponent();
    }
}
} // namespace

void QelDbDispRepRoof::drawRoofOutline(QelDispRepTData* data) const {
    const QelDbRoof* roof = data != nullptr ? QelDbRoof::cast(data->entity()) : nullptr;
    QelStreamKorv* stream = data != nullptr ? data->stream() : nullptr;
    if (roof == nullptr || stream == nullptr || !visible(data->dispProps(), 0)) return;
    // Ridges, hips and valleys: the edges where two faces meet, each once (a verge lies on the
    // outline, which the plan draws itself).
    const auto outline = roofOutlineEdges(*roof);
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> drawn;
    auto onOutline = [&](const KvGePoint3d& a, const KvGePoint3d& b) {
        for (const auto& edge : outline)
            if (planDistanceToSegment(a, edge.first, edge.second) <= kPlanTol &&
                planDistanceToSegment(b, edge.first, edge.second) <= kPlanTol)
                return true;
        return false;
    };
    auto seen = [&](const KvGePoint3d& a, const KvGePoint3d& b) {
        for (const auto& d : drawn)
            if ((samePlanPoint(a, d.first) && samePlanPoint(b, d.second)) ||
                (samePlanPoint(a, d.second) && samePlanPoint(b, d.first)))
                return true;
        return false;
    };
    stream->pushTransform(roof->getEcs());
    stream->pushDisplayComponent(0);
    stream->pushColor(colorOf(data->dispProps(), 0));
    std::vector<KvGePoint3d> starts, middles, ends;
    for (const QelRoofFaceGeometry& face : roof->roofFaces()) {
        const QelRoofSection* top = face.section(1);
        if (top == nullptr) continue;
        top->edgeLines(starts, middles, ends);
        for (size_t k = 0; k < starts.size(); ++k) {
            if (samePlanPoint(starts[k], ends[k]) || onOutline(starts[k], ends[k]) || seen(starts[k], ends[k]))
                continue;
            drawn.emplace_back(starts[k], ends[k]);
            stream->stream(starts[k], ends[k]);
        }
    }
    stream->popColor();
    stream->popDisplayComponent();
    stream->popTransform();
}

QelDbDispRepGeoModel::QelDbDispRepGeoModel() = default;
QelDbDispRepGeoModel::~QelDbDispRepGeoModel() = default;

void QelDbDispRepGeoModel::draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const {
    streamModelBody(object, stream, props);
}

QelDbDispRepGeoPlan::QelDbDispRepGeoPlan() = default;
QelDbDispRepGeoPlan::~QelDbDispRepGeoPlan() = default;

Korv::ErrorStatus QelDbDispRepGeoPlan::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    if (props == nullptr) return Korv::eBadInput;
    // Index 0 of a non-empty list, and new components: none of these can fail.
    while (props->numComponents() > 0) (void)props->removeComponentAt(0);
    (void)props->appendComponent(new QelDispCompEnt(L"Outline", 256));
    QelDispCompHatch* hatch = new QelDispCompHatch(L"Hatch", 256);
    (void)hatch->setPatternName(L"ANSI31"); // names are not checked
    (void)props->appendComponent(hatch);
    // Roofs, roof slabs and mass elements draw their height lines in plan; the
    // heights stay unset, so they follow the units of the drawing the object is in.
    if (isKindOf(QelDbDispRepRoof::desc()) || isKindOf(QelDbDispRepRoofSlabPlan::desc()) ||
        isKindOf(QelDbDispRepMassElem::desc()))
        (void)props->appendComponent(new QelDispCompHeightLines(L"Height Lines", 256));
    return Korv::eOk;
}

namespace qelarch {
bool planCut(const QelDbGeo& geo, QelGeProfile& cut, double& z) {
    return planCut(geo, QelDispRepManager::cutPlaneHeight(geo.database()), cut, z);
}

// Where an object seen through the chain of block references (outermost first) lies in the
// wall's drawing; false when a reference of the chain cannot be opened.
static bool cutReferenceChainTransform(const QelWallCutReference& reference, KvGeMatrix3d& transform) {
    transform = KvGeMatrix3d();
    for (const KvDbObjectId& id : reference.referenceChain) {
        KvDbBlockReference* ref = nullptr;
        if (kvdbOpenObject(ref, id, KvDb::kForRead) != Korv::eOk) return false;
        transform = transform * ref->blockTransform();
        ref->close();
    }
    return true;
}

// A wall's plan shows it without the objects its cutting references name, each where the
// reference's chain of block references shows it (those that cannot be opened, give no body or
// whose chain is broken cut nothing; a failing subtraction leaves the wall as it was, whatever
// the modeler's keep-inputs setting). A cutter flush with the wall's face, off it only by the
// rounding of its placement, is put on that face, so it cuts the wall in two.
static void subtractCutReferences(const QelDbWall& wall, Volumod::Body& body) {
    Volumod::BoolOptions options;
    options.snapNearlyCoincidentFaces = true;
    for (int i = 0; i < wall.numCutReferences(); ++i) {
        const QelWallCutReference& reference = *wall.cutReferenceAt(i);
        KvGeMatrix3d placed;
        if (!cutReferenceChainTransform(reference, placed)) continue;
        QelDbGeo* cutter = nullptr;
        if (kvdbOpenObject(cutter, reference.object, KvDb::kForRead) != Korv::eOk) continue;
        Volumod::Body tool;
        const bool hasBody = cutter->bodyWorld(tool) == Korv::eOk && !tool.isNull();
        cutter->close();
        if (!hasBody) continue;
        if (!reference.referenceChain.empty()) tool.transform(Volumod::Transf3d(placed));
        try {
            Volumod::Body rest = body.boolOper(tool, Volumod::kBoolOperSubtract, options, true);
            body = std::move(rest);
        } catch (...) {
            // Refused: the wall stays as it was for this cutter; the next one still cuts it.
        }
    }
}

bool planCut(const QelDbGeo& geo, double cutHeight, QelGeProfile& cut, double& z) {
    cut.removeAllRings();
    Volumod::Body body;
    // A roof's plan is cut through the space it covers (its plate's outline up to the faces'
    // undersides), not through its faces, which would leave a thin ring at its eaves; above the
    // cut plane it is hatched out to its eaves (below).
    if (const QelDbRoof* roof = QelDbRoof::cast(&geo)) {
        if (roof->bodyUnderFaces(body) != Korv::eOk || body.isNull()) return false;
        body.transform(Volumod::Transf3d(roof->getEcs()));
    } else if (geo.bodyWorld(body) != Korv::eOk || body.isNull()) {
        return false;
    }
    if (const QelDbWall* wall = QelDbWall::cast(&geo)) subtractCutReferences(*wall, body);
    z = geo.location().z + cutHeight;
    Volumod::Interval3d box = body.interval();
    // A body the cut plane misses (a slab below it, a roof above it) shows the
    // outline of its lowest section, taken clear of the modeler's tolerance (a
    // plane within it grazes the bottom face and cuts nothing).
    const double inset = std::min((box.upper().z - box.lower().z) / 2.0, std::max(1e-6, 10.0 * Volumod::gEpsAbs));
    if (z > box.upper().z - inset || z < box.lower().z + inset) {
        z = box.lower().z + inset;
        // A roof the cut plane misses is seen from above: out to its eaves and verges.
        if (const QelDbRoof* roof = QelDbRoof::cast(&geo)) {
            QelRoofOutline outline;
            if (roof->getOutline(outline) != Korv::eOk) return false;
            cut = outline.profile();
            cut.transformBy(roof->getEcs());
            return !cut.isEmpty();
        }
    }
    return QelSectionTool::section(body, z, cut) == Korv::eOk && !cut.isEmpty();
}

Korv::ErrorStatus snapToPlanOutline(const KvDbEntity* entity, KvDb::OsnapMode mode, const KvGePoint3d& pick,
                                    KvArray<KvGePoint3d>& points) {
    const QelDbGeo* geo = QelDbGeo::cast(entity);
    QelGeProfile cut;
    double z = 0.0;
    if (geo == nullptr || mode != KvDb::kOsModeNear || !planCut(*geo, cut, z)) return Korv::eNotApplicable;
    const KvGePoint2d at(pick.x, pick.y);
    bool found = false;
    KvGePoint2d best;
    for (int r = 0; r < cut.numRings(); ++r)
        for (int i = 0; cut.ringAt(r) != nullptr && i < cut.ringAt(r)->numSegments(); ++i) {
            const QelGeSegment2d* segment = cut.ringAt(r)->segmentAt(i);
            if (segment == nullptr || segment->curve() == nullptr) continue;
            const KvGePoint2d near = segment->curve()->closestPointTo(at);
            if (!found || near.distanceTo(at) < best.distanceTo(at)) best = near;
            found = true;
        }
    if (!found) return Korv::eNotApplicable;
    points.append(KvGePoint3d(best.x, best.y, z));
    return Korv::eOk;
}
} // namespace qelarch

namespace qelarch {
namespace {
void pushPlanComponent(QelStreamKorv& stream, const QelDispCompEnt& component, int index) {
    stream.pushDisplayComponent(index);
    stream.pushDispComp(&component);
    stream.pushColor(component.colorIndex());
    stream.pushLinetype(component.linetypeId());
    stream.pushLinetypeScale(component.linetypeScale());
    stream.pushLineweight(component.lineWeight());
}

void popPlanComponent(QelStreamKorv& stream) {
    stream.popLineweight();
    stream.popLinetypeScale();
    stream.popLinetype();
    stream.popColor();
    stream.popDispComp();
    stream.popDisplayComponent();
}
} // namespace

namespace {
// A region's rings at the height: a ring of straight segments as one closed polyline, one with
// arcs (a curved wall's faces) as the polylines of its straight runs and each arc as an arc.
// The segments `left` marks (per ring, per segment; empty: none) are left out.
void streamRegion(QelStreamKorv& stream, const QelGeProfile& region, double z,
                  const std::vector<std::vector<bool>>& left = {}) {
    for (int r = 0; r < region.numRings(); ++r) {
        const QelGeRing* ring = region.ringAt(r);
        if (ring == nullptr) continue;
        const int n = ring->numSegments();
        const std::vector<bool>* leftOut =
            static_cast<size_t>(r) < left.size() && left[static_cast<size_t>(r)].size() == static_cast<size_t>(n)
                ? &left[static_cast<size_t>(r)]
                : nullptr;
        const auto isLeft = [&](int i) { return leftOut != nullptr && (*leftOut)[static_cast<size_t>(i)]; };
        int firstArc = -1;
        for (int i = 0; i < n && firstArc < 0; ++i)
            if (ring->segmentAt(i)->isArc() || isLeft(i)) firstArc = i;
        if (firstArc < 0) {
            QelGeProfile one;
            if (one.appendRing(*ring) == Korv::eOk) stream.streamProfile(one, z);
            continue;
        }
        auto lift = [z](const KvGePoint2d& p) { return KvGePoint3d(p.x, p.y, z); };
        KvArray<KvGePoint3d> run;
        auto flush = [&] {
            if (run.length() >= 2) stream.streamPolyline(run, false, 0);
            run.setLogicalLength(0);
        };
        // From the first arc round the ring, so that no straight run is split at its start.
        for (int step = 0; step < n; ++step) {
            const QelGeSegment2d* seg = ring->segmentAt((firstArc + step) % n);
            if (isLeft((firstArc + step) % n)) {
                flush();
                continue;
            }
            if (seg->isArc()) {
                flush();
                stream.streamArc(lift(seg->startPoint()), lift(seg->midPoint()), lift(seg->endPoint()));
                continue;
            }
            if (run.length() == 0) run.append(lift(seg->startPoint()));
            run.append(lift(seg->endPoint()));
        }
        flush();
    }
}
} // namespace

void streamPlanCutPieces(QelStreamKorv& stream, const std::vector<PlanCutPiece>& pieces, double z, bool keepArcs) {
    for (const PlanCutPiece& piece : pieces) {
        if (piece.line == nullptr || !piece.line->isVisible()) continue;
        pushPlanComponent(stream, *piece.line, piece.lineIndex);
        if (!piece.ownOutline) {
            if (keepArcs || !piece.drawnByEarlier.empty()) streamRegion(stream, piece.region, z, piece.drawnByEarlier);
            else stream.streamProfile(piece.region, z);
        } else {
            stream.streamProfile(piece.wholeRings, z);
            for (const PlanCutPiece::Chain& chain : piece.outline) {
                KvArray<KvGePoint3d> points;
                for (const KvGePoint2d& p : chain.points) points.append(KvGePoint3d(p.x, p.y, z));
                if (points.length() >= 2) stream.streamPolyline(points, false, 0);
            }
        }
        popPlanComponent(stream);
    }
    for (const PlanCutPiece& piece : pieces) {
        const QelDispCompHatch* hatch = piece.hatch;
        if (hatch == nullptr || !hatch->isVisible()) continue;
        pushPlanComponent(stream, *hatch, piece.hatchIndex);
        stream.streamHatch(piece.region, hatch->patternName().c_str(), hatch->patternScale(), hatch->patternAngle(), z);
        popPlanComponent(stream);
    }
}
} // namespace qelarch

void QelDbDispRepGeoPlan::draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const {
    const QelDbGeo* geo = QelDbGeo::cast(object);
    if (geo == nullptr) return;
    drawAtCutHeight(object, stream, props, QelDispRepManager::cutPlaneHeight(geo->database()));
}

void QelDbDispRepGeoPlan::drawAtCutHeight(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props,
                                          double cutHeight) const {
    streamPlanCut(object, stream, props, cutHeight);
}

// Members draw their body in model views and its cut in plan, as the other building objects
// do; a member plan's properties say whether their own cut-plane elevation (above the member's
// location) or the configuration's cut plane cuts it.
void QelsDbDispRepMember::draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const {
    streamModelBody(object, stream, props);
}

void QelsDbDispRepMemberPlan::draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const {
    const QelDbGeo* geo = QelDbGeo::cast(object);
    if (geo == nullptr) return;
    const QelsDbDispPropsMemberPlan* plan = QelsDbDispPropsMemberPlan::cast(props);
    const bool own = plan != nullptr && !plan->usesConfigCutPlane();
    const double height = own ? plan->cutPlaneElevation() : QelDispRepManager::cutPlaneHeight(geo->database());
    const QelsDbMember* member = QelsDbMember::cast(object);
    if (plan == nullptr || member == nullptr) {
        streamPlanCut(object, stream, props, height);
        return;
    }
    QelGeProfile cut;
    double z = 0.0;
    if (stream == nullptr || !qelarch::planCut(*member, height, cut, z)) return;
    // The cut split by where each style component's solid lies at the cut; a member of one
    // piece is its component 0.
    constexpr int kHatches = QelsDbDispPropsMemberPlan::kMaxMemberComponents;
    std::vector<qelarch::PlanCutPiece> pieces;
    std::vector<std::pair<int, Volumod::Body>> solids;
    if (member->componentPiecesLocal(solids) == Korv::eOk && solids.size() > 1) {
        const Volumod::Transf3d toWorld(member->getEcs());
        for (auto& [component, solid] : solids) {
            if (component >= kHatches) continue;
            QelGeProfile section;
            try {
                solid.transform(toWorld);
                const Volumod::Interval3d box = solid.interval();
                if (z <= box.lower().z || z >= box.upper().z || QelSectionTool::section(solid, z, section) != Korv::eOk)
                    continue;
            } catch (...) {
                continue;
            }
            std::unique_ptr<QelGeProfile> part(cut.intersect(section));
            if (part != nullptr && part->numRings() > 0)
                pieces.push_back({*part, plan->componentEnt(component), plan->componentHatch(component), component,
                                  kHatches + component});
        }
    }
    if (pieces.empty()) pieces.push_back({cut, plan->componentEnt(0), plan->componentHatch(0), 0, kHatches});
    qelarch::streamPlanCutPieces(*stream, pieces, z);
}

namespace qelarch {

void registerArchAutomation();
Korv::ErrorStatus massBodyExtents(const KvDbEntity* entity, KvDbExtents& extents);
void listBuildingObject(const KvDbEntity* entity, std::vector<std::wstring>& lines);

static void nameStandardDispReps();

void initArchClasses() {
    qeldisplay::initDisplayClasses();
    kvdb::setExtentsHook(&massBodyExtents);
    kvdb::setListHook(&listBuildingObject);
    static bool first = true;
    if (first) {
        first = false;
        registerArchAutomation();
        qelbase::supersedePlaceholders({QelDbWall::className(),
                                        QelDbOpeningBase::className(),
                                        QelDbOpening::className(),
                                        QelDbSlab::className(),
                                        QelDbRoofSlab::className(),
                                        QelDbRoof::className(),
                                        QelDbMassElem::className(),
                                        QelDbMassGroup::className(),
                                        QelDbProfileDef::className(),
                                        QelStreamSolid::className(),
                                        QelDbDispRepGeoModel::className(),
                                        QelDbDispRepGeoPlan::className(),
                                        QelDbDispRepWallPlan::className(),
                                        QelDbDispRepWallModel::className(),
                                        QelDbDispRepSlabPlan::className(),
                                        QelDbDispRepSlabModel::className(),
                                        QelDbDispRepRoofSlabPlan::className(),
                                        QelDbDispRepRoofSlabModel::className(),
                                        QelDbDispRepRoof::className(),
                                        QelDbDispRepRoofModel::className(),
                                        QelDbDispRepMassElem::className(),
                                        QelDbDispRepMassElemModel::className(),
                                        QelDbDispRepMassGroupPlan50::className(),
                                        QelDbDispRepMassGroup::className(),
                                        QelDbLayerKeyStyle::className(),
                                        QelDbMaterialDef::className(),
                                        QelDbStyle::className(),
                                        QelDbRailing::className(),
                                        QelDbDimensionGroup::className(),
                                        QelDbDimensionGroupOverride::className()});
        qelbase::supersedePlaceholders({QelDbSpace::className(), QelDbZone::className()});
        // The catalogue names the grid-assembly style, the window-assembly style's base.
        qelbase::supersedePlaceholders({QelDbGridAssemblyStyle::className()});
        // The host's class catalogue names the multi-view block reference too.
        qelbase::supersedePlaceholders({L"QelDbMvBlockRef"});
        for (const qelarch::StyleDictionary& d : qelarch::styleDictionaries())
            qelbase::supersedePlaceholders({d.recordClassName});
    }
    kvdb::setOsnapHook(&qelarch::snapToPlanOutline);
    QelDbWall::rxInit();
    QelDbOpeningBase::rxInit();
    QelDbOpening::rxInit();
    QelDbSlabBase::rxInit();
    QelDbSlab::rxInit();
    QelDbRoofSlab::rxInit();
    QelDbRoof::rxInit();
    QelDbMassElem::rxInit();
    QelDbMassGroup::rxInit();
    QelDbProfileDef::rxInit();
    QelDbCleanupGroupDef::rxInit();
    QelDbRailing::rxInit();
    QelDbDimensionGroup::rxInit();
    QelDbDimensionGroupOverride::rxInit();
    QelDbSpace::rxInit();
    QelDbZone::rxInit();
    QelDbVarsArchBase::rxInit();
    ZevaDbVarsUtil::rxInit();
    qelarch::registerSpaceQueries();
    qelarch::initSpaceDisplayClasses();
    QelDbLayerKeyStyle::rxInit();
    QelDbMaterialDef::rxInit();
    QelStreamKorv::setMaterialPropsHook(&archMaterialDisplayProps);
    QelStreamKorv::setMaterialHatchHook(&archMaterialHatch);
    QelDbStyle::rxInit();
    QelDbGridAssemblyStyle::rxInit();
    for (void (*init)() : {&QelDbWallStyle::rxInit,
                           &QelDbWindowStyle::rxInit,
                           &QelDbDoorStyle::rxInit,
                           &QelDbWindowAssemblyStyle::rxInit,
                           &QelDbCurtainWallLayoutStyle::rxInit,
                           &QelDbCurtainWallUnitStyle::rxInit,
                           &QelDbMassElemStyle::rxInit,
                           &QelsDbMemberStyle::rxInit,
                           &QelsDbMemberNodeShape::rxInit,
                           &QelDbSlabStyle::rxInit,
                           &QelDbRoofSlabStyle::rxInit,
                           &QelDbStairStyle::rxInit,
                           &QelDbRailingStyle::rxInit,
                           &QelDbMvBlockDef::rxInit,
                           &QelDbDimensionStyle::rxInit,
                           &QelDbSpaceStyle::rxInit,
                           &QelDb2dSectionStyle::rxInit,
                           &QelDbZoneStyle::rxInit,
                           &QelDbPolygonStyle::rxInit,
                           &QelDbScheduleTableStyle::rxInit})
        init();
    qelarch::initEndcapClasses();
    qelarch::initWindowClasses();
    qelarch::initMvBlockClasses();
    qelarch::initStairClasses();
    qelarch::initRailingClasses();
    qelarch::initLayoutGridClasses();
    QelStreamSolid::rxInit();
    QelDbDispRepGeoModel::rxInit();
    QelDbDispRepGeoPlan::rxInit();
    QelDbDispPropsMassGroup::rxInit();
    QelDbDispPropsMassGroupPlan::rxInit();
    QelDispRepTDataMassGroup::rxInit();
    QelDispRepTDataMassElem::rxInit();
    QelDispRepTDataRoof::rxInit();
    QelDispRepTDataWall::rxInit();
    QelDispRepTDataWallPlan::rxInit();
    QelDispRepTDataRoofSlabPlan::rxInit();
    QelDbDispRepMassElemSchem::rxInit();
    struct Rep {
        void (*init)();
        KvRxClass* (*cls)();
        KvRxClass* (*object)();
        qeldisplay::ViewType view;
    };
#define REP(NAME, OBJ, VIEW)                                                                                           \
    { &NAME::rxInit, &NAME::desc, &OBJ::desc, qeldisplay::VIEW }
    const Rep reps[] = {
        REP(QelDbDispRepWallPlan, QelDbWall, kPlanView),
        REP(QelDbDispRepWallModel, QelDbWall, kModelView),
        REP(QelDbDispRepSlabPlan, QelDbSlab, kPlanView),
        REP(QelDbDispRepSlabModel, QelDbSlab, kModelView),
        REP(QelDbDispRepRoofSlabPlan, QelDbRoofSlab, kPlanView),
        REP(QelDbDispRepRoofSlabModel, QelDbRoofSlab, kModelView),
        REP(QelDbDispRepRoof, QelDbRoof, kPlanView),
        REP(QelDbDispRepRoofModel, QelDbRoof, kModelView),
        REP(QelDbDispRepMassElem, QelDbMassElem, kPlanView),
        REP(QelDbDispRepMassElemModel, QelDbMassElem, kModelView),
        REP(QelDbDispRepMassGroupPlan50, QelDbMassGroup, kPlanView),
        REP(QelDbDispRepMassGroup, QelDbMassGroup, kModelView),
        REP(QelDbDispRepRailingModel, QelDbRailing, kModelView),
    };
#undef REP
    for (const Rep& r : reps) r.init();
    kvrxBuildClassHierarchy();
    for (const Rep& r : reps) qeldisplay::registerDispRepClass(r.cls(), r.object(), r.view);
    qelarch::initMemberClasses();
    qelbase::supersedePlaceholders(
        {QelsDbDispRepMember::className(), QelsDbDispRepMemberModel::className(), QelsDbDispRepMemberPlan::className(),
         QelsDbDispRepMemberPlanSketch::className(), QelsDbDispRepMemberModelDesign::className(),
         QelsDbDispRepMemberPlanDesign::className(), QelDbDispRepMemberXSection::className()});
    for (void (*init)() :
         {&QelsDbDispRepMember::rxInit, &QelsDbDispRepMemberModel::rxInit, &QelsDbDispRepMemberPlan::rxInit,
          &QelsDbDispRepMemberPlanSketch::rxInit, &QelsDbDispRepMemberModelDesign::rxInit,
          &QelsDbDispRepMemberPlanDesign::rxInit, &QelDbDispRepMemberXSection::rxInit})
        init();
    kvrxBuildClassHierarchy();
    setMemberDispRepsRegistered(true);
    // Material definitions draw through the display library's material
    // representation (its class comes with the display classes).
    qeldisplay::registerDispRepClass(QelDbDispRepMaterial::desc(), QelDbMaterialDef::desc(), qeldisplay::kModelView);
    qelarch::initPolygonClasses();
    nameStandardDispReps();
}

static void nameStandardDispReps() {
    // Each representation class the default sets show goes by the standard name of its view.
    for (const qeldisplay::DispRepClassEntry& e : qeldisplay::registeredDispRepClasses()) {
        if (qeldisplay::isOutsideDefaultSets(e.repClass) || e.view == qeldisplay::kSectionView) continue;
        qeldisplay::setStandardDisplayName(e.repClass, e.view == qeldisplay::kPlanView
                                                           ? qeldisplay::kStandardPlanName
                                                           : qeldisplay::kStandardModelName);
    }
    // Members' standard representations are the design ones; the plain ones keep their class
    // names, so that no two representations of a member go by one name.
    qeldisplay::setStandardDisplayName(QelsDbDispRepMemberPlan::desc(), nullptr);
    qeldisplay::setStandardDisplayName(QelsDbDispRepMemberModel::desc(), nullptr);
    qeldisplay::setStandardDisplayName(QelsDbDispRepMemberPlanDesign::desc(), qeldisplay::kStandardPlanName);
    qeldisplay::setStandardDisplayName(QelsDbDispRepMemberModelDesign::desc(), qeldisplay::kStandardModelName);
    qeldisplay::setStandardDisplayName(extensionModuleDispRepClass(), qeldisplay::kStandardExtensionName);
}

KvRxClass* extensionModuleDispRepClass() { return QelDbDispRepMassGroup::desc(); }

KvRxClass* standardDispRepClassFor(const KvRxClass* repClass) {
    return repClass != nullptr && repClass == QelDbDispRepMassElemSchem::desc() ? QelDbDispRepMassElem::desc()
                                                                                : nullptr;
}

void setMemberDispRepsRegistered(bool on) {
    // The model and plan representations draw members in the default sets; the plan sketch,
    // the design ones and the cross-section are there to be chosen.
    const struct {
        KvRxClass* cls;
        qeldisplay::ViewType view;
        bool inSets;
    } reps[] = {
        {QelsDbDispRepMemberModel::desc(), qeldisplay::kModelView, true},
        {QelsDbDispRepMemberPlan::desc(), qeldisplay::kPlanView, true},
        {QelsDbDispRepMemberPlanSketch::desc(), qeldisplay::kPlanView, false},
        {QelsDbDispRepMemberModelDesign::desc(), qeldisplay::kModelView, false},
        {QelsDbDispRepMemberPlanDesign::desc(), qeldisplay::kPlanView, false},
        {QelDbDispRepMemberXSection::desc(), qeldisplay::kSectionView, false},
    };
    for (const auto& r : reps) {
        if (!on) qeldisplay::unregisterDispRepClass(r.cls);
        else if (r.inSets) qeldisplay::registerDispRepClass(r.cls, QelsDbMember::desc(), r.view);
        else qeldisplay::registerDispRepClassOutsideSets(r.cls, QelsDbMember::desc(), r.view);
    }
}

} // namespace qelarch

namespace {
struct ArchClassesAtLoad {
    ArchClassesAtLoad() { qelarch::initArchClasses(); }
} gArchClassesAtLoad;
} // namespace

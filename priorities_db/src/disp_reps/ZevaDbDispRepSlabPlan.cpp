/// \file The slab plan representation: slabs in plan cut by the objects of higher priority,
/// without hatches while the drawing hides plan hatching, under the strips of roofs drawn after
/// German drawing rules as what lies under them, and its own defaults for new display properties.
#include <functional>
#include <memory>
#include <new>

#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpRoofComponents.h"
#include "disp_reps/ZpStreamSupport.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/KvGiClipBoundary.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"

namespace {
// A copy of the properties of the same kind (null when the kind cannot be made or copied).
std::unique_ptr<QelDbDispProps> propsCopy(const QelDbDispProps* from) {
    if (from == nullptr) return nullptr;
    std::unique_ptr<KvRxObject> made(from->isA() != nullptr ? from->isA()->create() : nullptr);
    auto* props = dynamic_cast<QelDbDispProps*>(made.get());
    if (props == nullptr || props->copyFrom(from) != Korv::eOk) return nullptr;
    (void)made.release();
    return std::unique_ptr<QelDbDispProps>(props);
}

// Draws the slab region by region when a strip of a roof drawn after German drawing rules lies
// over it; false (nothing drawn) when none does.
bool drawUnderRoofStrips(QelStreamKorv* stream, QelDispRepTData* data, const std::function<void()>& drawHost) {
    JnDbRoofReprDataMgrImp* roofs = dynamic_cast<JnDbRoofReprDataMgrImp*>(&JnDbRoofReprDataManager::instance());
    if (roofs == nullptr || QelDbSlab::cast(data->entity()) == nullptr) return false;
    JnClipBoundaries outside, under;
    JnRoofPlanPropsList underProps;
    if (roofs->computeSlabClipBoundaries(data->entity(), outside, under, underProps) != Korv::eOk ||
        under.GetSize() == 0) {
        roofs->deleteObjectList(underProps);
        return false;
    }
    // Outside the strips the slab keeps its own look.
    for (int i = 0; i < outside.GetSize(); ++i) {
        stream->pushClipBoundary(&outside[i]);
        drawHost();
        stream->popClipBoundary();
    }
    // A roof's strip below its cut lies over the slab: the slab's edges there take the roof's line
    // for what lies under it (as a wall's there), its hatch shows only where the roof's hatch for
    // what lies under it does. The by-block values are the slab's own.
    const QelDbDispProps* own = data->dispProps();
    const QelDispCompEnt* ownLine = own != nullptr ? QelDispCompEnt::cast(own->componentAt(0)) : nullptr;
    const QelDispComp* ownHatch = own != nullptr ? own->componentAt(1) : nullptr;
    const KvDbObjectId byBlockLinetype = zp::byBlockLinetypeOf(data->entity());
    for (int i = 0; i < under.GetSize() && i < underProps.GetSize(); ++i) {
        const ZevaDbDispPropsGermanRoofPlan* roof = underProps[i];
        std::unique_ptr<QelDbDispProps> pass = propsCopy(own);
        QelDispCompEnt* line = pass != nullptr ? QelDispCompEnt::cast(pass->componentAt(0)) : nullptr;
        if (roof == nullptr || line == nullptr || roof->wallEntProps() == nullptr) continue;
        (void)line->copyFrom(roof->wallEntProps());
        zp::applyByBlockProperties(ownLine, line, byBlockLinetype);
        if (ownLine != nullptr && !ownLine->isVisible()) (void)line->setIsVisible(false);
        if (QelDispComp* hatch = pass->componentAt(1))
            (void)hatch->setIsVisible(ownHatch != nullptr && ownHatch->isVisible() &&
                                      roof->wallHatchProps() != nullptr && roof->wallHatchProps()->isVisible());
        data->setDispProps(pass.get());
        {
            const zp::ComponentTraits traits(stream, line);
            stream->pushClipBoundary(&under[i]);
            drawHost();
            stream->popClipBoundary();
        }
        data->setDispProps(own);
    }
    roofs->deleteObjectList(underProps);
    return true;
}

} // namespace

void ZevaDbDispRepSlabPlan::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (data == nullptr) {
        QelDbDispRep::draw(stream, data);
        return;
    }
    const bool hideHatching = zp::drawingHidesPlanHatching();
    const QelDbDispProps* given = data->dispProps();
    // The host's properties are shared by every slab; the call draws with a copy of its own.
    std::unique_ptr<QelDbDispPropsSlabPlan> working(new (std::nothrow) QelDbDispPropsSlabPlan);
    if (hideHatching && working != nullptr) {
        // What the copy cannot take (properties of another kind) stays at the defaults.
        if (given != nullptr) (void)working->copyFrom(given);
        for (int i = 1; i <= QelDbDispPropsSlabPlan::kMaxFamilyIndex; ++i)
            if (QelDispCompEnt* hatch = working->familyComponent(QelDbDispPropsSlabPlan::kHatches, i))
                (void)hatch->setIsVisible(false);
        data->setDispProps(working.get());
    }
    const auto drawHost = [&] {
        zp::drawThroughPriorityStream(data, {}, [&](QelStreamKorv* drawn) { QelDbDispRep::draw(drawn, data); });
    };
    if (!zp::drawsUnderGermanRoofs(stream) || !drawUnderRoofStrips(stream, data, drawHost)) drawHost();
    data->setDispProps(given);
}

QelDbDispProps* ZevaDbDispRepSlabPlan::createNewDispProps() const {
    QelDbDispProps* created = QelDbDispRepSlabPlan::createNewDispProps();
    QelDbDispPropsSlabPlan* props = QelDbDispPropsSlabPlan::cast(created);
    if (props == nullptr) return created;
    using Plan = QelDbDispPropsSlabPlan;
    for (int i = 1; i <= Plan::kMaxFamilyIndex; ++i)
        if (QelDispCompEnt* hatch = props->familyComponent(Plan::kHatches, i)) (void)hatch->setIsVisible(false);
    for (QelDispCompEnt* byMaterial : {props->aboveCutPlaneComponent(), props->belowCutPlaneComponent()})
        if (byMaterial != nullptr) (void)byMaterial->setIsByMaterial(true);
    for (QelDispCompEnt* off : {props->overheadComponent(), props->boundaryComponent()})
        if (off != nullptr) (void)off->setIsVisible(false);
    if (QelDispCompEnt* first = props->familyComponent(Plan::kHatches, 0)) {
        (void)first->setIsVisible(false);
        (void)first->setIsByMaterial(true);
    }
    for (auto family : {Plan::kParts, Plan::kEdges})
        if (QelDispCompEnt* first = props->familyComponent(family, 0)) (void)first->setIsVisible(true);
    return props;
}

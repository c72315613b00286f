/// \file The slab plan representation: slabs in plan cut by the objects of higher priority,
/// without hatches while the drawing hides plan hatching, and its own defaults for new display
/// properties.
#include <memory>
#include <new>

#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpStreamSupport.h"
#include "qeldisplay/QelDbDispProps.h"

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
    zp::drawThroughPriorityStream(data, {}, [&](QelStreamKorv* drawn) { QelDbDispRep::draw(drawn, data); });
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

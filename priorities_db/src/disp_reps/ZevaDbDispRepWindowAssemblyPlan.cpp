/// \file The window assembly plan representation: assemblies without their three hatches while
/// the drawing hides plan hatching, and under roofs of the German roof representation with the
/// roof's opening component inside the roof regions.
#include <memory>
#include <new>

#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpRoofComponents.h"
#include "disp_reps/ZpStreamSupport.h"
#include "qelarch/QelDbWindow.h"
#include "qeldisplay/QelDispComp.h"

void ZevaDbDispRepWindowAssemblyPlan::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    auto* assembly = QelDispRepTDataWindowAssembly::cast(data);
    if (assembly == nullptr) {
        QelDbDispRepWindowAssemblyPlan::draw(stream, data);
        return;
    }
    const QelDbDispProps* saved = assembly->dispProps();
    const bool hideHatching = zp::drawingHidesPlanHatching();
    // The host's properties are shared by every assembly: the call changes copies of its own.
    std::unique_ptr<QelDbDispPropsWindowAssembly> suppressed;
    if (hideHatching) suppressed.reset(new (std::nothrow) QelDbDispPropsWindowAssembly);
    if (suppressed != nullptr) {
        if (saved != nullptr) (void)suppressed->copyFrom(saved);
        for (int i = 0; i < 3; ++i)
            if (QelDispCompHatch* hatch = suppressed->hatchComponent(i)) (void)hatch->setIsVisible(false);
        assembly->setDispProps(suppressed.get());
    }
    if (!zp::drawsAfterGermanRoofs(stream, assembly->entity())) {
        QelDbDispRepWindowAssemblyPlan::draw(stream, data);
        assembly->setDispProps(saved);
        return;
    }
    const auto* current = QelDbDispPropsWindowAssembly::cast(assembly->dispProps());
    std::unique_ptr<QelDbDispPropsWindowAssembly> roofProps;
    const KvDbObjectId byBlockLinetype = zp::byBlockLinetypeOf(assembly->entity());
    const auto* inWall = QelDbWindowAssembly::cast(assembly->entity());
    const zp::DormerWallSwitch dormers(inWall != nullptr && zp::isDormerWall(inWall->wallId()));
    zp::drawInRoofRegions(
        stream, assembly->entity(),
        [&](bool clipped) {
            // Each clipped pass starts with what the drawing notes emptied.
            if (clipped) {
                assembly->drawnInfills.clear();
                assembly->drawnFrames.clear();
            }
            QelDbDispRepWindowAssemblyPlan::draw(stream, data);
        },
        [&](const ZevaDbDispPropsGermanRoofPlan& roof) {
            if (current == nullptr) return;
            if (roofProps == nullptr) {
                roofProps.reset(new (std::nothrow) QelDbDispPropsWindowAssembly);
                if (roofProps == nullptr) return;
                (void)roofProps->copyFrom(current);
                assembly->setDispProps(roofProps.get());
            }
            const QelDispCompEnt* opening = roof.openingProps();
            const auto takeOpening = [&](QelDispCompEnt* copy, const QelDispCompEnt* own,
                                         const QelDispCompEnt* source) {
                if (copy == nullptr || opening == nullptr) return;
                (void)copy->copyFrom(opening);
                if (own != nullptr && !own->isVisible()) (void)copy->setIsVisible(false);
                zp::applyByBlockProperties(source, copy, byBlockLinetype);
            };
            for (int k = 0; k < 3; ++k) {
                std::unique_ptr<QelDispCompEnt> holder;
                const QelDispCompEnt* own = current->materialComponent(k);
                takeOpening(roofProps->materialComponent(k), own,
                            zp::resolveMaterialComponent(assembly->material(k), assembly->stream(), own, holder));
            }
            for (int k = 0; k < 2; ++k)
                takeOpening(roofProps->furtherComponent(k), current->furtherComponent(k), current->furtherComponent(k));
            // The hatches keep their own look; each region shows them where the assembly's own
            // show and the roof's opening component does.
            for (int k = 0; k < 3; ++k)
                if (QelDispCompHatch* hatch = roofProps->hatchComponent(k))
                    (void)hatch->setIsVisible(current->hatchComponent(k) != nullptr &&
                                              current->hatchComponent(k)->isVisible() && opening != nullptr &&
                                              opening->isVisible() && !hideHatching);
        },
        [&] { assembly->setDispProps(current); }, true);
    assembly->setDispProps(saved);
}

/// \file The opening representation: openings without their hatch while the drawing hides plan
/// hatching, and under roofs of the German roof representation with the roof's opening
/// component inside the roof regions.
#include <memory>
#include <new>

#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpRoofComponents.h"
#include "disp_reps/ZpStreamSupport.h"
#include "qeldisplay/QelDispComp.h"

void ZevaDbDispRepOpening::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (data == nullptr) {
        QelDbDispRepOpening::draw(stream, data);
        return;
    }
    const QelDbDispProps* saved = data->dispProps();
    // The host's properties are shared by every opening: the call changes copies of its own.
    std::unique_ptr<QelDbDispPropsOpening> hatchOff;
    if (zp::drawingHidesPlanHatching()) hatchOff.reset(new (std::nothrow) QelDbDispPropsOpening);
    if (hatchOff != nullptr) {
        if (saved != nullptr) (void)hatchOff->copyFrom(saved);
        if (QelDispCompHatch* hatch = hatchOff->hatchComponent()) (void)hatch->setIsVisible(false);
        data->setDispProps(hatchOff.get());
    }
    if (!zp::drawsAfterGermanRoofs(stream, data->entity())) {
        QelDbDispRepOpening::draw(stream, data);
        data->setDispProps(saved);
        return;
    }
    const auto* own = QelDbDispPropsOpening::cast(data->dispProps());
    std::unique_ptr<QelDbDispPropsOpening> pass;
    const KvDbObjectId byBlockLinetype = zp::byBlockLinetypeOf(data->entity());
    zp::drawInRoofRegions(
        stream, data->entity(), [&](bool) { QelDbDispRepOpening::draw(stream, data); },
        [&](const ZevaDbDispPropsGermanRoofPlan& roof) {
            if (own == nullptr) return;
            if (pass == nullptr) {
                pass.reset(new (std::nothrow) QelDbDispPropsOpening);
                if (pass == nullptr) return;
                (void)pass->copyFrom(own);
                data->setDispProps(pass.get());
            }
            const QelDispCompEnt* opening = roof.openingProps();
            for (int i : {0, 1, 3, 2}) {
                QelDispCompEnt* copy = pass->lineComponent(i);
                const QelDispCompEnt* mine = own->lineComponent(i);
                if (copy == nullptr || opening == nullptr) continue;
                (void)copy->copyFrom(opening);
                if (mine != nullptr && !mine->isVisible()) (void)copy->setIsVisible(false);
                zp::applyByBlockProperties(mine, copy, byBlockLinetype);
            }
            // Each region decides on its own: the hatch shows where both the opening's own hatch
            // and the roof's opening component show.
            if (QelDispCompHatch* hatch = pass->hatchComponent())
                (void)hatch->setIsVisible(own->hatchComponent() != nullptr && own->hatchComponent()->isVisible() &&
                                          opening != nullptr && opening->isVisible());
        },
        [&] { data->setDispProps(own); }, true);
    data->setDispProps(saved);
}

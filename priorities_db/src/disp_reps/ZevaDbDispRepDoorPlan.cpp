/// \file The door plan representation: doors under roofs of the German roof representation
/// take the roof's opening component inside the roof regions.
#include <array>
#include <memory>

#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpRoofComponents.h"
#include "qeldisplay/QelDispComp.h"

void ZevaDbDispRepDoorPlan::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    auto* door = QelDispRepTDataDoor::cast(data);
    if (door == nullptr || !zp::drawsAfterGermanRoofs(stream, door->entity())) {
        QelDbDispRepDoorPlan::draw(stream, data);
        return;
    }
    constexpr int kCount = QelDispRepTDataDoor::kComponentCount;
    std::array<QelDispCompEnt*, kCount> own{};
    for (int i = 0; i < kCount; ++i) own[i] = door->component(i);
    // The roof passes draw with replacements; the transient data gets its own back afterwards.
    std::array<std::unique_ptr<QelDispCompEnt>, kCount> replacements;
    const KvDbObjectId byBlockLinetype = zp::byBlockLinetypeOf(door->entity());
    zp::drawInRoofRegions(
        stream, door->entity(), [&](bool) { QelDbDispRepDoorPlan::draw(stream, data); },
        [&](const ZevaDbDispPropsGermanRoofPlan& roof) {
            const QelDispCompEnt* opening = roof.openingProps();
            for (int i = 0; i < kCount; ++i) {
                if (replacements[i] == nullptr) replacements[i].reset(new QelDispCompEnt(L""));
                QelDispCompEnt* copy = replacements[i].get();
                if (opening != nullptr) (void)copy->copyFrom(opening);
                if (own[i] != nullptr && !own[i]->isVisible()) (void)copy->setIsVisible(false);
                std::unique_ptr<QelDispCompEnt> holder;
                const QelDispCompEnt* source =
                    i < QelDispRepTDataDoor::kMaterialCount
                        ? zp::resolveMaterialComponent(door->material(i), door->stream(), own[i], holder)
                        : own[i];
                zp::applyByBlockProperties(source, copy, byBlockLinetype);
                door->setComponent(i, copy);
            }
        },
        [&] {
            for (int i = 0; i < kCount; ++i) door->setComponent(i, own[i]);
        });
}

/// \file The window plan representation: windows, also in dormer walls, under roofs of the
/// German roof representation take the roof's opening component inside the roof regions.
#include <array>
#include <memory>

#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpRoofComponents.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDispComp.h"

void ZevaDbDispRepWindowPlan::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    auto* window = QelDispRepTDataWindow::cast(data);
    if (window == nullptr || !zp::drawsAfterGermanRoofs(stream, window->entity())) {
        QelDbDispRepWindowPlan::draw(stream, data);
        return;
    }
    constexpr int kCount = QelDispRepTDataWindow::kComponentCount;
    std::array<QelDispCompEnt*, kCount> own{};
    for (int i = 0; i < kCount; ++i) own[i] = window->component(i);
    const int mode = window->drawingMode();
    const auto* props = QelDbDispPropsWindow::cast(window->dispProps());
    std::array<std::unique_ptr<QelDispCompEnt>, kCount> replacements;
    const KvDbObjectId byBlockLinetype = zp::byBlockLinetypeOf(window->entity());
    const auto* opening = QelDbOpeningBase::cast(window->entity());
    const zp::DormerWallSwitch dormers(opening != nullptr && zp::isDormerWall(opening->wallId()));
    zp::drawInRoofRegions(
        stream, window->entity(), [&](bool) { QelDbDispRepWindowPlan::draw(stream, data); },
        [&](const ZevaDbDispPropsGermanRoofPlan& roof) {
            // Without window display properties the roof passes keep the window's own look.
            if (props == nullptr) return;
            const QelDispCompEnt* opening = roof.openingProps();
            for (int k = 0; k < kCount; ++k) {
                if (replacements[k] == nullptr) replacements[k].reset(new QelDispCompEnt(L""));
                QelDispCompEnt* copy = replacements[k].get();
                if (opening != nullptr) (void)copy->copyFrom(opening);
                if (own[k] != nullptr && !own[k]->isVisible()) (void)copy->setIsVisible(false);
                std::unique_ptr<QelDispCompEnt> holder;
                const QelDispCompEnt* source =
                    zp::resolveMaterialComponent(window->material(k), window->stream(), own[k], holder);
                if (mode == 2 || mode == 3) source = props->alternativeComponent(mode - 1, k);
                zp::applyByBlockProperties(source, copy, byBlockLinetype);
                window->setComponent(k, copy);
            }
            window->setDrawingMode(1);
        },
        [&] {
            for (int k = 0; k < kCount; ++k) window->setComponent(k, own[k]);
            window->setDrawingMode(mode);
        },
        true);
}

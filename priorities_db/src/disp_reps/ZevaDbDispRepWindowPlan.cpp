/// \file The window plan representation: windows, also in dormer walls, under roofs of the
/// German roof representation take the roof's opening component inside the roof regions.
#include <array>
#include <memory>

#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpRoofComponents.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDispComp.h"

namespace {
// Whether the window sits in the wall of a dormer (false without the roof module).
bool windowInDormerWall(const KvDbEntity* entity) {
    const auto* opening = QelDbOpeningBase::cast(entity);
    ZevaIfDormex* roofs = queryIfDormex();
    if (opening == nullptr || roofs == nullptr || opening->wallId().isNull()) return false;
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, opening->wallId(), KvDb::kForRead) != Korv::eOk) return false;
    const bool dormer = roofs->isDormerWall(wall);
    wall->close();
    return dormer;
}

// Switches the roof module's dormer handling off for the collection of a dormer wall's window's
// regions and back on afterwards, however the scope ends.
struct WindowDormerSwitch {
    bool active;
    explicit WindowDormerSwitch(bool dormer) : active(dormer) {
        if (active) JnDbRoofReprDataManager::instance().setIgnoreDormers(false);
    }
    ~WindowDormerSwitch() {
        if (active) JnDbRoofReprDataManager::instance().setIgnoreDormers(true);
    }
    WindowDormerSwitch(const WindowDormerSwitch&) = delete;
    WindowDormerSwitch& operator=(const WindowDormerSwitch&) = delete;
};
} // namespace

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
    const WindowDormerSwitch dormers(windowInDormerWall(window->entity()));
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

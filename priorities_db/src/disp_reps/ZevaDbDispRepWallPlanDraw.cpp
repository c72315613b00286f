/// \file The drawing passes of the wall plan representation: without hatches while the drawing
/// hides plan hatching, and under roofs of the German roof representation region by region,
/// with the roofs' wall components below and above their cut planes.
#include <memory>
#include <new>
#include <vector>

#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpRoofComponents.h"
#include "disp_reps/ZpStreamSupport.h"
#include "kvge/KvGeLineSeg2d.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/KvGiClipBoundary.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"

namespace {
using WallPlanProps = QelDbDispPropsWallPlan;

void wallPlanHideHatches(WallPlanProps& props) {
    for (int j = 0; j < WallPlanProps::kMaxStyleComponents; ++j)
        if (QelDispCompHatch* hatch = props.componentHatch(j)) (void)hatch->setIsVisible(false);
    if (QelDispCompHatch* hatch = props.wallHatch()) (void)hatch->setIsVisible(false);
}

// A copy of `from` (of any kind; what it lacks stays at the defaults), null without memory.
std::unique_ptr<WallPlanProps> wallPlanCopy(const QelDbDispProps* from) {
    std::unique_ptr<WallPlanProps> copy(new (std::nothrow) WallPlanProps);
    if (copy != nullptr && from != nullptr) (void)copy->copyFrom(from);
    return copy;
}

// One call's drawing: the host's wall plan drawing under clip boundaries.
struct WallPlanPass {
    const ZevaDbDispRepWallPlan& rep;
    QelStreamKorv* stream;
    QelDispRepTData* data;
    KvDbObjectIdArray componentMaterials; // one per style component
    KvDbObjectId wallMaterial;
    KvDbObjectId byBlockLinetype;

    void drawHost() const { rep.QelDbDispRep::draw(stream, data); }
    void drawIn(JnClipBoundaries& regions) const {
        for (int i = 0; i < regions.GetSize(); ++i) {
            stream->pushClipBoundary(&regions[i]);
            drawHost();
            stream->popClipBoundary();
        }
    }
    // The wall's own line component `own`, with the roof's line properties where it is not hidden
    // and the wall's (or its material's) values where the roof's are by block.
    void takeRoofLine(QelDispCompEnt* target, const QelDispCompEnt* roofLine, const QelDispCompEnt* own,
                      const KvDbObjectId& material) const {
        if (target == nullptr || roofLine == nullptr) return;
        (void)target->copyFrom(roofLine);
        std::unique_ptr<QelDispCompEnt> holder;
        applyByBlock(zp::resolveMaterialComponent(material, stream, own, holder), target);
        if (own != nullptr && !own->isVisible()) (void)target->setIsVisible(false);
    }
    void applyByBlock(const QelDispCompEnt* source, QelDispCompEnt* target) const {
        zp::applyByBlockProperties(source, target, byBlockLinetype);
    }
    void roofWallPass(JnClipBoundaries& regions, const JnRoofPlanPropsList& roofProps, bool above,
                      const WallPlanProps& wallProps) const;
};

void WallPlanPass::roofWallPass(JnClipBoundaries& regions, const JnRoofPlanPropsList& roofProps, bool above,
                                const WallPlanProps& wallProps) const {
    std::unique_ptr<WallPlanProps> pass = wallPlanCopy(&wallProps);
    if (pass == nullptr) return;
    const QelDbDispProps* saved = data->dispProps();
    data->setDispProps(pass.get());
    const int styleComponents = componentMaterials.length();
    for (int i = 0; i < regions.GetSize() && i < roofProps.GetSize(); ++i) {
        const ZevaDbDispPropsGermanRoofPlan* roof = roofProps[i];
        if (roof == nullptr) continue;
        const QelDispCompEnt* roofLine = above ? roof->wallAboveProps() : roof->wallEntProps();
        const QelDispCompHatch* roofHatch = above ? roof->wallHatchAboveProps() : roof->wallHatchProps();
        const bool hatchShows = roofHatch != nullptr && roofHatch->isVisible();
        for (int j = 0; j < styleComponents && j < WallPlanProps::kMaxStyleComponents; ++j) {
            // Only whether hatches show is the roof's: pattern and scale stay the wall's.
            if (QelDispCompHatch* hatch = pass->componentHatch(j)) (void)hatch->setIsVisible(hatchShows);
            takeRoofLine(pass->componentLine(j), roofLine, wallProps.componentLine(j), componentMaterials[j]);
        }
        for (int k = 0; k < 2; ++k) {
            QelDispCompEnt* target = pass->wallLine(k);
            const QelDispCompEnt* own = wallProps.wallLine(k);
            if (target == nullptr || roofLine == nullptr) continue;
            (void)target->copyFrom(roofLine);
            if (own != nullptr && !own->isVisible()) (void)target->setIsVisible(false);
            applyByBlock(own, target);
        }
        takeRoofLine(pass->wallLine(2), roofLine, wallProps.wallLine(2), wallMaterial);
        if (QelDispCompHatch* hatch = pass->wallHatch())
            (void)hatch->setIsVisible(hatchShows && wallProps.wallHatch() != nullptr &&
                                      wallProps.wallHatch()->isVisible());
        stream->pushClipBoundary(&regions[i]);
        drawHost();
        stream->popClipBoundary();
    }
    data->setDispProps(saved);
}

// The materials the host's transient data lists for the wall; data of another kind, or data
// the host's preDraw has not filled, gets them from the wall as the host's would.
void wallPlanMaterials(const QelDispRepTData* data, const QelDbWall* wall, WallPlanPass& pass) {
    const auto* wallData = QelDispRepTDataWall::cast(data);
    QelDispRepTDataWall own;
    if (wallData == nullptr ||
        wallData->componentMaterialIds().length() != static_cast<int>(wall->components().size())) {
        own.setMaterialsFrom(wall);
        wallData = &own;
    }
    pass.componentMaterials = wallData->componentMaterialIds();
    pass.wallMaterial = wallData->wallMaterialId();
}

} // namespace

void ZevaDbDispRepWallPlan::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (data == nullptr || stream == nullptr) {
        QelDbDispRep::draw(stream, data);
        return;
    }
    const QelDbDispProps* saved = data->dispProps();
    // The host's properties are shared by every wall: the call draws with copies of its own and
    // puts the host's back on every way out.
    std::unique_ptr<WallPlanProps> hatchOff;
    if (zp::drawingHidesPlanHatching() && (hatchOff = wallPlanCopy(saved)) != nullptr) {
        wallPlanHideHatches(*hatchOff);
        data->setDispProps(hatchOff.get());
    }
    const auto* wall = QelDbWall::cast(data->entity());
    WallPlanPass pass{*this, stream, data, {}, KvDbObjectId(), KvDbObjectId()};
    if (wall == nullptr || !zp::drawsAfterGermanRoofs(stream, wall)) {
        pass.drawHost();
        data->setDispProps(saved);
        return;
    }
    JnDbRoofReprDataManager& roofs = JnDbRoofReprDataManager::instance();
    JnClipBoundaries normal, below, above, uncovered;
    JnRoofPlanPropsList belowProps, aboveProps;
    QzArray<JnClipLines> lines;
    QzArray<QelDispCompEnt*> components;
    Korv::ErrorStatus es = Korv::eOk;
    {
        const zp::DormerWallSwitch dormers(zp::isDormerWall(wall));
        es = roofs.computeWallClipBoundaries(wall, normal, below, above, uncovered, belowProps, aboveProps, lines,
                                             components);
    }
    if (es != Korv::eOk) {
        pass.drawHost();
    } else {
        pass.drawIn(normal);
        const auto* wallProps = QelDbDispPropsWallPlan::cast(data->dispProps());
        if (wallProps != nullptr && uncovered.GetSize() > 0) {
            if (std::unique_ptr<WallPlanProps> noHatch = wallPlanCopy(wallProps)) {
                wallPlanHideHatches(*noHatch);
                const QelDbDispProps* current = data->dispProps();
                data->setDispProps(noHatch.get());
                pass.drawIn(uncovered);
                data->setDispProps(current);
            }
        }
        if (wallProps != nullptr) {
            wallPlanMaterials(data, wall, pass);
            pass.byBlockLinetype = zp::byBlockLinetypeOf(wall);
            pass.roofWallPass(below, belowProps, false, *wallProps);
            pass.roofWallPass(above, aboveProps, true, *wallProps);
            for (int i = 0; i < lines.GetSize() && i < components.GetSize(); ++i) {
                const QelDispCompEnt* component = components[i];
                if (component == nullptr || !component->isVisible()) continue;
                // The segments are drawn in the component's own colour, linetype and lineweight.
                const zp::ComponentTraits traits(stream, component);
                for (int k = 0; k < lines[i].GetSize(); ++k)
                    stream->stream(KvGePoint3d(lines[i][k].startPoint().x, lines[i][k].startPoint().y, 0.0),
                                   KvGePoint3d(lines[i][k].endPoint().x, lines[i][k].endPoint().y, 0.0));
            }
        }
    }
    data->setDispProps(saved);
    for (int i = 0; i < components.GetSize(); ++i) delete components[i];
    roofs.deleteObjectList(belowProps);
    roofs.deleteObjectList(aboveProps);
}

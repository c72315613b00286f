/// \file The mass-element model representation: mass elements in model views cut by the objects
/// of higher priority; composite roofs drawn as one solid without the bodies of the dormers and
/// roof windows that sit on them.
#include <string>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpStreamSupport.h"
#include "qelarch/QelDbMassElem.h"
#include "volumod/Body.h"

namespace {
// The composite roof's body without every cut body that reaches it; a failing subtraction
// leaves the body as it was before that one. The caller sets the tolerances.
Volumod::Body massElemModelCutRoof(const QelDbMassElem& roof, ZevaIfDormex& roofs) {
    KvDbObjectIdArray dormers, windows;
    QzArray<Volumod::Body> cuts, windowCuts;
    QzArray<bool> flags;
    // The roof module's bodies (lists emptied first): none, and the roof is drawn without them.
    (void)roofs.getDormersOfRoof(&roof, dormers, false, false, false, false, {});
    (void)roofs.getDormerBodiesForObject(&roof, dormers, cuts, flags, true, true, false);
    double thickness = 0.0;
    // The same for the roof windows' cuts; without a thickness it stays 0.
    (void)roofs.getRoofThicknessAt(&roof, thickness, nullptr);
    (void)roofs.getRoofWindowsOfRoof(&roof, windows, false, false, false, false, {});
    (void)roofs.getRoofWindowCutBodies(windows, thickness, windowCuts);
    for (int i = 0; i < windowCuts.GetSize(); ++i) cuts.Add(windowCuts[i]);
    // The cut bodies are in world coordinates, the roof's body in its own.
    const Volumod::Transf3d toRoof(roof.placementMatrix());
    for (int i = 0; i < cuts.GetSize(); ++i) cuts[i].transform(toRoof);
    Volumod::Body body;
    if (roof.bodyLocal(body) != Korv::eOk) return Volumod::Body();
    for (int i = 0; i < cuts.GetSize(); ++i) {
        Volumod::Body tool(cuts[i]);
        try {
            if (body.interfere(tool) == 0) continue;
            Volumod::Body rest = body.boolOper(tool, Volumod::kBoolOperSubtract);
            body = std::move(rest);
        } catch (...) {
            // The roof keeps the body it had before this cut.
        }
    }
    return body;
}
} // namespace

void ZevaDbDispRepMassElemModel::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (data == nullptr) {
        QelDbDispRep::draw(stream, data);
        return;
    }
    const auto* element = QelDbMassElem::cast(data->entity());
    if (element == nullptr || !QzDbDefinesManager::isComplexRoof(element, false, true, true)) {
        zp::drawThroughPriorityStream(data, {}, [&](QelStreamKorv* drawn) { QelDbDispRep::draw(drawn, data); });
        return;
    }
    ZevaIfDormex* roofs = queryIfDormex();
    if (roofs == nullptr) return;
    zp::drawThroughPriorityStream(data, {}, [&](QelStreamKorv* drawn) {
        // what follows is the module's own drawing of the roof, not the host's mass element
        drawn->streamContextText(zp::moduleText(8401).c_str());
        // and for which record: the name of the one held beside the element (its style)
        std::wstring record;
        (void)data->labelRecordName(record);
        drawn->streamObjectLabel(record.c_str(), 0);
        // the cuts and the streaming of the roof body run under the model tolerances
        const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
        Volumod::Body body = massElemModelCutRoof(*element, *roofs);
        // The component and its key are the ones the host's preDraw put in the transient data.
        const auto* own = QelDispRepTDataMassElem::cast(data);
        const QelDispComp* component = own != nullptr ? own->displayComponent() : nullptr;
        const KvDbObjectId key = own != nullptr ? own->componentKey() : KvDbObjectId();
        drawn->pushTransform(element->getEcs());
        // Without a component, or with a hidden one, nothing is begun and nothing drawn.
        if (component != nullptr && component->isVisible() && beginComponent(drawn, component, key, 3)) {
            try {
                if (!body.isNull()) drawn->stream(body);
            } catch (...) {
                // Nothing more of this body is drawn; the stream's state is put back below.
            }
            endComponent(drawn, component, key, 3);
        }
        drawn->popTransform();
    });
}

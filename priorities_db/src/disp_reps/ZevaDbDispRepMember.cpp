/// \file The structural-member representations: in model views cut by the objects of higher
/// priority; in plan clipped to the outline of the member's solid, without hatches while the
/// drawing hides plan hatching.
#include <memory>
#include <new>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpStreamSupport.h"
#include "qelbase/QelDbGeo.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qelprofile/QelGeRing.h"

void ZevaDbDispRepMemberModel::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (data == nullptr) {
        QelDbDispRep::draw(stream, data);
        return;
    }
    zp::drawThroughPriorityStream(data, {}, [&](QelStreamKorv* drawn) { QelDbDispRep::draw(drawn, data); });
}

namespace {
// Unites `ring` into `group`; a union that gives nothing leaves the group as it was.
void memberPlanUniteInto(QelGeProfile& group, QelGeRing* ring) {
    QelGeProfile single;
    if (single.appendRing(ring) != Korv::eOk) return;
    if (group.numRings() == 0) {
        group = single;
        return;
    }
    std::unique_ptr<QelGeProfile> united(group.unite(single));
    if (united != nullptr) group = *united;
}
} // namespace

void ZevaDbDispRepMemberPlan::normalizeProjection(QelGeProfile& profile) {
    QelGeProfile negative, positive;
    for (int i = profile.numRings() - 1; i >= 0; --i) {
        QelGeRing* ring = profile.detachRingAt(i);
        if (ring == nullptr) continue;
        memberPlanUniteInto(ring->area() < 0.0 ? negative : positive, ring);
    }
    profile.removeAllRings();
    profile.appendRings(positive);
    profile.appendRings(negative);
}

QelDbDispProps* ZevaDbDispRepMemberPlan::createNewDispProps() const {
    QelDbDispProps* props = QelsDbDispRepMemberPlan::createNewDispProps();
    if (auto* plan = QelsDbDispPropsMemberPlan::cast(props)) {
        for (int i = 0;; ++i) {
            if (QelDispCompEnt* line = plan->componentEnt(i)) (void)line->setIsByMaterial(true);
            QelDispCompHatch* hatch = plan->componentHatch(i);
            if (hatch == nullptr) break;
            (void)hatch->setIsVisible(true);
        }
        for (int k = 0; k < QelsDbDispPropsMemberPlan::kMemberLines; ++k)
            if (QelDispCompEnt* line = plan->memberLine(k)) (void)line->setIsVisible(true);
    }
    return props;
}

Korv::ErrorStatus ZevaDbDispRepMemberPlan::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    if (Korv::ErrorStatus es = QelsDbDispRepMemberPlan::setOverriddenDispPropsDefaults(props); es != Korv::eOk)
        return es;
    if (auto* plan = QelsDbDispPropsMemberPlan::cast(props)) (void)plan->setUsesConfigCutPlane(true);
    return Korv::eOk;
}

void ZevaDbDispRepMemberPlan::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (data == nullptr) {
        QelDbDispRep::draw(stream, data);
        return;
    }
    const QelDbDispProps* saved = data->dispProps();
    // The host's properties are shared by every member: the call hides hatches on a copy.
    std::unique_ptr<QelsDbDispPropsMemberPlan> copy(new (std::nothrow) QelsDbDispPropsMemberPlan);
    const bool hideHatching = zp::drawingHidesPlanHatching() && copy != nullptr;
    if (hideHatching) {
        if (saved != nullptr) (void)copy->copyFrom(saved);
        for (int i = 0; QelDispCompHatch* hatch = copy->componentHatch(i); ++i) (void)hatch->setIsVisible(false);
        data->setDispProps(copy.get());
    }
    Volumod::Body body;
    auto* member = const_cast<QelDbGeo*>(QelDbGeo::cast(data->entity()));
    if (member != nullptr && QzDbBodyUtils::getBody(member, body, true) && !body.isNull()) {
        QelGeProfile outline;
        // A body without a plan view gives an empty outline, drawn as none.
        (void)QzDbBodyUtils::getBodyProjection(body, outline, KvGePlane::kXYPlane);
        normalizeProjection(outline);
        QelStreamKorv* given = data->stream();
        data->setStream(createPriorityPlanStream(given, outline));
        QelDbDispRep::draw(data->stream(), data);
        data->setStream(endPriorityPlanStream(data->stream()));
    }
    data->setDispProps(saved);
}

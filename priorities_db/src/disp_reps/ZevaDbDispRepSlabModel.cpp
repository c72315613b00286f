/// \file The slab model representation: slabs in model views cut by the objects of higher
/// priority.
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpStreamSupport.h"

void ZevaDbDispRepSlabModel::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (data == nullptr) {
        QelDbDispRep::draw(stream, data);
        return;
    }
    zp::drawThroughPriorityStream(data, {}, [&](QelStreamKorv* drawn) { QelDbDispRep::draw(drawn, data); });
}

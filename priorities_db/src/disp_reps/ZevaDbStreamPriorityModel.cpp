/// \file The priority model stream on ordinary host streams: bodies lose what cuts the entity.
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpStreamSupport.h"

JnStreamPriority::~JnStreamPriority() = default;

ZP_DEFINE_STREAM(ZevaDbStreamPriorityModel, L"ZevaDbStreamForward")

ZevaDbStreamPriorityModel::ZevaDbStreamPriorityModel() = default;

ZevaDbStreamPriorityModel::ZevaDbStreamPriorityModel(QelStreamKorv* stream) : ZevaDbStreamForward(stream) {
    setCuttingBody(getStreamCuttingBody(stream));
}

ZevaDbStreamPriorityModel::~ZevaDbStreamPriorityModel() = default;

void ZevaDbStreamPriorityModel::stream(const Volumod::Body& body, QelStreamColorToPropsMap* map) {
    static zp::PriorityScratch scratch;
    zp::drawPriorityBody(scratch, body, map, cuttingBody(), sectionPlanes(), currentTransform(), wrapped());
}

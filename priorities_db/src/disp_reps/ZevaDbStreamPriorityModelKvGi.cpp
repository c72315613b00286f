/// \file The priority model stream on world-draw streams: it keeps the world-draw context of the
/// stream it wraps and cuts bodies as the stream on ordinary host streams does.
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpStreamSupport.h"

ZP_DEFINE_STREAM(ZevaDbStreamPriorityModelKvGi, L"QelStreamKvGi")

ZevaDbStreamPriorityModelKvGi::ZevaDbStreamPriorityModelKvGi() = default;

ZevaDbStreamPriorityModelKvGi::ZevaDbStreamPriorityModelKvGi(QelStreamKvGi* stream, bool setUp) {
    setWrapped(stream);
    if (!setUp || stream == nullptr) return;
    QelStreamKorv::setDatabase(stream->database());
    setWorldDraw(stream->worldDraw());
    setTraitsColor(stream->traitsColor());
    setTraitsLayer(stream->traitsLayer());
    setTraitsLinetype(stream->traitsLinetype());
    setTraitsMaterial(stream->traitsMaterial());
    setCuttingBody(getStreamCuttingBody(stream));
}

ZevaDbStreamPriorityModelKvGi::~ZevaDbStreamPriorityModelKvGi() = default;

void ZevaDbStreamPriorityModelKvGi::stream(const Volumod::Body& body, QelStreamColorToPropsMap* map) {
    static zp::PriorityScratch scratch;
    zp::drawPriorityBody(scratch, body, map, cuttingBody(), sectionPlanes(), currentTransform(), wrapped());
}

/// \file The priority model streams a model representation puts in front of the host stream for
/// one drawing, so that the entity it draws carries the cutting body of what cuts it.
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaPrioritiesDb/JnDbPriorityBodyMgr.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvrx/KvRxDictionary.h"
#include "qelbase/QelDbGeo.h"

namespace {
// The entity the stream draws: the innermost object, else the one it is set up for.
const KvDbEntity* drawnEntity(const QelStreamKorv* stream) {
    if (stream == nullptr) return nullptr;
    if (const KvDbEntity* entity = stream->currentObject()) return entity;
    return stream->setupEntity();
}

// Set-up of a wrapper with forwarding off: the entity, the state the host stream keeps for the
// drawing and its transformation, so that nothing reaches the given stream a second time.
void copyState(const QelStreamKorv& from, QelStreamKorv& to) {
    to.setDatabase(from.database());
    to.setStreamMode(from.streamMode());
    to.setPlotting(from.isPlotting());
    if (!from.currentDisplaySet().isNull()) to.pushDisplaySet(from.currentDisplaySet());
    to.setCurrentDisplayRep(from.currentDisplayRep());
    for (const KvDbEntity* object : from.objectNesting()) to.pushObject(object);
    for (const KvDbObject* component : from.components()) to.pushComponent(component);
    to.setupForEntity(from.setupEntity());
    to.pushTransform(from.currentTransform());
}

bool isStreamOfClass(const QelStreamKorv* stream, const wchar_t* name) {
    KvRxDictionary* classes = kvrxClassDictionary();
    KvRxClass* cls = classes != nullptr ? dynamic_cast<KvRxClass*>(classes->at(name)) : nullptr;
    return cls != nullptr && stream->isA() == cls;
}
} // namespace

Volumod::Body getStreamCuttingBody(const QelStreamKorv* stream) {
    Volumod::Body body;
    const QelDbGeo* entity = QelDbGeo::cast(drawnEntity(stream));
    if (entity == nullptr) return body;
    static const QzArray<Volumod::Body*> kNoBodies;
    static const QzArray<KvRxClass*> kNoClasses;
    JnDbPriorityBodyMgr::instance().getCuttingBody(entity, kNoBodies, body, kNoClasses, false, CString());
    return body;
}

QelStreamKorv* wrapPriorityStream(QelStreamKorv* stream, bool requireBody) {
    if (stream == nullptr) return nullptr;
    // Without the service the stream is wrapped all the same.
    if (ZevaIfPriorities* service = queryIfPriorities(); service != nullptr && !service->isCutting()) return stream;
    if (stream->isSpecialPurpose() || isStreamOfClass(stream, L"QelStreamIntersect") ||
        isStreamOfClass(stream, L"QelStreamOSnapCache"))
        return stream;
    QelStreamKorv* wrapper = nullptr;
    JnStreamForward* forward = nullptr;
    const Volumod::Body* body = nullptr;
    if (auto* worldDraw = dynamic_cast<QelStreamKvGi*>(stream)) {
        auto* kvgi = new ZevaDbStreamPriorityModelKvGi(worldDraw, true);
        wrapper = kvgi;
        forward = kvgi;
        body = &kvgi->cuttingBody();
    } else {
        auto* model = new ZevaDbStreamPriorityModel(stream);
        wrapper = model;
        forward = model;
        body = &model->cuttingBody();
    }
    if (requireBody && body->isNull()) {
        delete wrapper;
        return stream;
    }
    forward->setForwarding(false);
    copyState(*stream, *wrapper);
    forward->setForwarding(true);
    return wrapper;
}

QelStreamKorv* unwrapPriorityStream(QelStreamKorv* stream) {
    if (stream == nullptr) return nullptr;
    if (!isStreamOfClass(stream, L"ZevaDbStreamPriorityModelKvGi") &&
        !isStreamOfClass(stream, L"ZevaDbStreamPriorityModel"))
        return stream;
    auto* forward = dynamic_cast<JnStreamForward*>(stream);
    QelStreamKorv* wrapped = forward != nullptr ? forward->wrapped() : stream;
    if (forward != nullptr) delete stream;
    return wrapped;
}

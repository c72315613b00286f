// The grid-assembly adapter: what the contour engines ask of curtain walls, curtain-wall
// units and window assemblies.
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"

#include <memory>

#include "contours/QzGeBodies.h"
#include "qelarch/QelDbMembers.h"
#include "qelprofile/QelGeProfile.h"

ZevaIfAssembly::ZevaIfAssembly() = default;
ZevaIfAssembly::~ZevaIfAssembly() = default;

ZevaIfAssembly* ZevaIfAssembly::instance() {
    static std::unique_ptr<ZevaIfAssembly> adapter(new ZevaIfAssembly());
    return adapter.get();
}

void ZevaIfAssembly::setObject(KvRxObject* object) { mObject = object; }

Korv::ErrorStatus ZevaIfAssembly::current(const QelDbGridAssembly*& assembly) const {
    assembly = nullptr;
    if (mObject == nullptr) return Korv::eNothingThere;
    assembly = QelDbGridAssembly::cast(mObject);
    return assembly == nullptr ? Korv::eWrongClass : Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssembly::getAssemblyProfile(const QelDbGridAssembly* assembly, QelGeProfile& profile) {
    profile.removeAllRings();
    if (assembly == nullptr) return Korv::eBadInput;
    return assembly->planOutline(profile);
}

Korv::ErrorStatus ZevaIfAssembly::getBodyWithoutHoles(Volumod::Body& body) {
    const QelDbGridAssembly* assembly = nullptr;
    if (Korv::ErrorStatus es = current(assembly); es != Korv::eOk) return es;
    // The stand-in's assemblies have no openings: their body is the one without holes.
    return qzcontour::objectBody(const_cast<QelDbGridAssembly*>(assembly), body) ? Korv::eOk : Korv::eModelerFailed;
}

Korv::ErrorStatus ZevaIfAssembly::getFrameWidth(double& width) {
    width = 0.0;
    const QelDbGridAssembly* assembly = nullptr;
    if (Korv::ErrorStatus es = current(assembly); es != Korv::eOk) return es;
    // Without a style that opens there are no frame members to measure.
    KvDbObject* style = nullptr;
    if (kvdbOpenObject(style, assembly->styleId(), KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    style->close();
    width = assembly->frameWidth();
    return Korv::eOk;
}

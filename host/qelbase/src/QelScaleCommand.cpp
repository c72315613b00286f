// SCALE on framework objects: after the editor's transformation each one scales its own sizes
// through its scale operation, with a description that changes no unit and carries the
// command's scaling (the objects' unit-change scaling leaves a factor of one alone).
#include "kvcore/KvEdEditorServices.h"
#include "kvdb/KvDbEntity.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelUnit.h"

namespace {
Korv::ErrorStatus scaleFrameworkObject(KvDbEntity* entity, const KvGeMatrix3d& scaling) {
    QelDbGeo* geo = QelDbGeo::cast(entity);
    if (geo == nullptr) return Korv::eOk;
    QelScaleInfo info(entity->database(), QelUnit::kMeter, QelUnit::kMeter);
    info.setTransform(scaling);
    return qelbase::scaleObject(geo, info);
}

struct InstallScaleStep {
    InstallScaleStep() { kvcore::setScaleStep(&scaleFrameworkObject); }
} gInstallScaleStep;
} // namespace

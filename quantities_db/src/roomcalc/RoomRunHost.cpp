/// \file What the room runs switch in the host and the framework: the facet deviation
/// of the working drawing, the framework's run switch and the progress meter.
#include <cmath>

#include "RoomRunGuards.h"

#include "core/ZevaQntSupportFiles.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDbVarsFaceting.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "qelbase/QelDrawingState.h"

namespace roomcalc {

namespace {
constexpr unsigned kProgressText = 2006;
}

bool readFacetDeviation(double& deviation) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return false;
    QelDbVarsFaceting* settings = nullptr;
    if (QelDbVarsFaceting::open(db, settings, KvDb::kForRead, false) != Korv::eOk) {
        // A drawing without faceting settings faces with the standard values.
        deviation = QelDbVarsFaceting::standardDeviation();
        return true;
    }
    deviation = settings->deviation();
    settings->close();
    return true;
}

bool writeFacetDeviation(double deviation) {
    QelDbVarsFaceting* settings = nullptr;
    if (QelDbVarsFaceting::open(kvdbHostApplicationServices()->workingDatabase(), settings, KvDb::kForWrite) !=
        Korv::eOk)
        return false;
    const Korv::ErrorStatus es = settings->setDeviation(deviation);
    settings->close();
    return es == Korv::eOk;
}

RunSwitchScope::RunSwitchScope() { QelDrawingState::setRunSwitch(true); }
RunSwitchScope::~RunSwitchScope() { QelDrawingState::setRunSwitch(false); }

} // namespace roomcalc

void JnDbQntRoomCalculationManager::setFacetSegments(int segments) {
    if (segments < 1) return;
    (void)roomcalc::writeFacetDeviation(1.0 - std::cos(qelbase::facetAngleConstant() / segments));
}

namespace roomcalc {

RoomMeter::RoomMeter(QzProgressMeter* meter, int total) : mMeter(meter), mTotal(total) {
    if (mMeter != nullptr) mMeter->start(CString(qnt::moduleText(kProgressText).c_str()), 0, mTotal);
}

void RoomMeter::finish() {
    if (mMeter == nullptr) return;
    // The meter ends at its total however the steps added up.
    mMeter->step(mTotal - mMeter->position());
    mMeter->stop();
    mMeter = nullptr;
}

void RoomMeter::step(QzProgressMeter* meter, int steps) {
    if (meter != nullptr && steps > 0) meter->step(steps);
}

} // namespace roomcalc

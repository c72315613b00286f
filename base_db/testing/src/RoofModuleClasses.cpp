// The roof module's object classes as test stand-ins.
#include "ZevaBaseDbTesting/RoofModuleClasses.h"

#include "qelarch/QelArchDispReps.h"

namespace testkit {

KV_DEFINE_MEMBERS_CREATABLE(ZevaDbRoofWindow, QelDbGeo, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(ZevaDbDormer, QelDbLayoutGrid2d, 0, 0, 0, nullptr, nullptr)

ZevaDbRoofWindow::ZevaDbRoofWindow() = default;
ZevaDbRoofWindow::~ZevaDbRoofWindow() = default;
ZevaDbDormer::ZevaDbDormer() = default;
ZevaDbDormer::~ZevaDbDormer() = default;

RoofModuleClasses::RoofModuleClasses() {
    qelarch::initArchClasses();
    ZevaDbRoofWindow::rxInit();
    ZevaDbDormer::rxInit();
    kvrxBuildClassHierarchy();
}

RoofModuleClasses::~RoofModuleClasses() {
    ZevaDbDormer::rxUninit();
    ZevaDbRoofWindow::rxUninit();
}

} // namespace testkit

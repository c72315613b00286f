#pragma once
// The tender plug-in loaded through the host's dynamic linker into a test host with
// one new drawing.
#include "testkit/PluginHostTest.h"

namespace gaebuitest {

using testkit::moduleText;

class TenderHostTest : public testkit::PluginHostTest {
protected:
    TenderHostTest() : PluginHostTest(L"ZevaGaebExportUi") {}
};

} // namespace gaebuitest

#pragma once
// The priorities plug-in loaded through the host's dynamic linker into a test host with one
// new drawing.
#include "ZevaPrioritiesUi/ZevaUiAppPriorities.h"
#include "testkit/PluginHostTest.h"

namespace prioritiesuitest {

using testkit::moduleText;

class PrioritiesUiHostTest : public testkit::PluginHostTest {
protected:
    PrioritiesUiHostTest() : PluginHostTest(L"ZevaPrioritiesUi") {}
    static ZevaUiAppPriorities* app() { return ZevaUiAppPriorities::getApp(); }
    static std::wstring text(unsigned id) { return moduleText(L"ZevaPrioritiesUi", id); }
};

} // namespace prioritiesuitest

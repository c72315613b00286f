#pragma once
// The quantities plug-in loaded through the host's dynamic linker into a test
// host with one new drawing.
#include "ZevaBaseUi/JnUiReactors.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "testkit/PluginHostTest.h"

namespace qntuitest {

using testkit::moduleText;

class QuantitiesHostTest : public testkit::PluginHostTest {
protected:
    QuantitiesHostTest() : PluginHostTest(L"ZevaQuantitiesUi") {}
};

/// This thread's non-throwing allocations (the quantity output builds its tree with
/// them; TakeOffSheetTests.cpp replaces them): counted, and the one that brings
/// `tFailNothrowAllocation` down to 0 fails.
extern int tNothrowAllocations;
extern int tFailNothrowAllocation;

} // namespace qntuitest

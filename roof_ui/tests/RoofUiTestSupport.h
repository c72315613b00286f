#pragma once
// The roof plug-in loaded through the host's dynamic linker into a test host with
// one new drawing, and a roof service that counts what the plug-in asks of it.
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/ZevaUiAppDormex.h"
#include "kvcore/KvEdSysVars.h"
#include "testkit/PluginHostTest.h"

namespace roofuitest {

using testkit::moduleText;

// A text of the roof plug-in's or the framework's resources, as the dialogs show it.
inline std::wstring roofUiText(unsigned id) { return moduleText(L"ZevaRoofUi", id); }
inline std::wstring baseUiText(unsigned id) { return moduleText(L"ZevaBaseUi", id); }

// A distance as the dialogs' fields show it.
inline std::wstring distText(double v) {
    CString s;
    (void)QzUiUtils::distToString(v, s);
    return s.GetString();
}

// Empties the roof representation's settings sections: the next load finds no stored values.
inline void clearRoofRepSettings() {
    for (const wchar_t* section :
         {L"RoofRepresentation", L"RoofRepresentation\\WallsProps", L"RoofRepresentation\\WallsHatchProps",
          L"RoofRepresentation\\OpeningsProps", L"RoofRepresentation\\RoofHatchProps",
          L"RoofRepresentation\\RoofHatchContourProps", L"RoofRepresentation\\WallAboveProps",
          L"RoofRepresentation\\WallHatchAboveProps", L"RoofRepresentation\\RoofLinesAboveProps",
          L"RoofRepresentation\\DormerRoofLinesAboveProps"}) {
        QzRegistry_ key(section, KvDb::kForWrite, CString(), false);
        (void)key.removeSubkeys();
    }
}
inline short surftab(const wchar_t* name) {
    resbuf rb = {};
    EXPECT_EQ(kvedGetVar(name, &rb), RTNORM);
    return rb.resval.rint;
}

inline void setSurftab(const wchar_t* name, short value) {
    resbuf rb = {};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    ASSERT_EQ(kvedSetVar(name, &rb), RTNORM);
}

// Counts what a drawing start asks of the roof service.
class CountingRoofService : public ZevaIfDormex {
public:
    int clears = 0;
    std::vector<bool> disabled;
    void clearBodyCaches() override { ++clears; }
    void setBodyCacheDisabled(const bool& d) override { disabled.push_back(d); }
};

class RoofUiHostTest : public testkit::PluginHostTest {
protected:
    RoofUiHostTest() : PluginHostTest(L"ZevaRoofUi") {}

    void TearDown() override {
        restoreService();
        QzRegistry_ section(L"Freeform\\MSA", KvDb::kForWrite, L"FREEFORM_MSA", false);
        (void)section.setLong(L"PathResolution", 18);
        (void)section.setLong(L"ProfileResolution", 24);
        // The framework's display-properties working tree outlives the host: a test that builds
        // the roof-window pages without the command that empties it afterwards would leave class
        // nodes naming the roof classes, which the host's shutdown deletes with the roof module.
        QzDbDispPropsManager::instance().createDisplayPropsTree();
        PluginHostTest::TearDown();
    }

    static ZevaUiAppDormex* app() { return ZevaUiAppDormex::getApp(); }
    static JnUiCmdDormex* cmd() {
        if (app() == nullptr || app()->cmdObjects().empty()) return nullptr;
        return dynamic_cast<JnUiCmdDormex*>(app()->cmdObjects().front());
    }

    // Puts the counting double in the place of the roof module's service.
    void attachCountingService() {
        KvRxClass* vars = ZevaDbVarsRoof::desc();
        ASSERT_NE(vars, nullptr);
        mSaved = vars->delX(ZevaIfDormex::desc());
        (void)vars->addX(ZevaIfDormex::desc(), &mCounting);
        mAttached = true;
    }
    void restoreService() {
        if (!mAttached) return;
        KvRxClass* vars = ZevaDbVarsRoof::desc();
        (void)vars->delX(ZevaIfDormex::desc());
        if (mSaved != nullptr) (void)vars->addX(ZevaIfDormex::desc(), mSaved);
        mAttached = false;
    }

    CountingRoofService mCounting;

private:
    KvRxObject* mSaved = nullptr;
    bool mAttached = false;
};

} // namespace roofuitest

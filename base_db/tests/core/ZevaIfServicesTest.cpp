// Service classes: registration, look-up through the settings class, defaults.
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDb/ZevaIfWindow.h"

#include <gtest/gtest.h>

namespace {

class AreasImp : public ZevaIfAreas {};
class WindowImp : public ZevaIfWindow {};
class RefurbishImp : public ZevaIfRefurbish {
public:
    void pushSuppressNotification(bool) override {}
    void popSuppressNotification() override {}
};

} // namespace

TEST(ZevaIfServices, LookUpThroughTheSettingsClass) {
    EXPECT_EQ(ZevaIfAreas::desc(), nullptr) << "no owner has registered the service yet";
    EXPECT_EQ(zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"), nullptr);

    ZevaIfAreas::rxInit();
    KvRxClass* cls = ZevaIfAreas::desc();
    ASSERT_NE(cls, nullptr);
    ZevaIfAreas::rxInit();
    EXPECT_EQ(ZevaIfAreas::desc(), cls) << "rxInit twice creates one class";
    EXPECT_EQ(zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"), nullptr) << "settings class missing";

    KvRxClass* settings = newKvRxClass(L"ZevaDbVarsAreasQuantities", L"KvRxObject");
    EXPECT_EQ(zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"), nullptr) << "nothing attached";
    AreasImp imp;
    settings->addX(cls, &imp);
    EXPECT_EQ(zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"), &imp);
    EXPECT_EQ(settings->delX(cls), &imp);
    EXPECT_EQ(zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"), nullptr);

    EXPECT_EQ(ZevaIfAreas::cast(nullptr), nullptr);
    EXPECT_EQ(ZevaIfAreas::cast(settings), nullptr) << "an object of an unrelated class";
    EXPECT_EQ(ZevaIfAreas::cast(&imp), &imp);
    EXPECT_EQ(imp.createDictStyle(nullptr, nullptr), nullptr);
    EXPECT_EQ(imp.copyFromStyle(nullptr, nullptr, nullptr), Korv::eNotImplemented);

    deleteKvRxClass(settings);
    deleteKvRxClass(cls);
    EXPECT_EQ(ZevaIfAreas::desc(), nullptr);
    ZevaIfAreas::rxInit();
    EXPECT_NE(ZevaIfAreas::desc(), nullptr) << "registered again after its owner deleted it";
    deleteKvRxClass(ZevaIfAreas::desc());
}

TEST(ZevaIfServices, WindowDefaultAndRefurbishLookUp) {
    ZevaIfWindow::rxInit();
    WindowImp window;
    EXPECT_EQ(window.copyFromStyle(nullptr, nullptr, nullptr), Korv::eNotImplemented);
    deleteKvRxClass(ZevaIfWindow::desc());

    EXPECT_EQ(queryIfRefurbish(), nullptr);
    ZevaIfRefurbish::rxInit();
    KvRxClass* renovation = newKvRxClass(L"ZevaDbVarsRenovation", L"KvRxObject");
    RefurbishImp refurbish;
    renovation->addX(ZevaIfRefurbish::desc(), &refurbish);
    EXPECT_EQ(queryIfRefurbish(), &refurbish);
    renovation->delX(ZevaIfRefurbish::desc());
    deleteKvRxClass(renovation);
    deleteKvRxClass(ZevaIfRefurbish::desc());
    EXPECT_EQ(queryIfRefurbish(), nullptr);
}

// A drawing's refurbishment mode: 0 from the service's default (a drawing the module never saw).
TEST(ZevaIfServices, TheDrawingModeDefaultsToZero) {
    RefurbishImp refurbish;
    EXPECT_EQ(refurbish.getDrawingMode(nullptr), 0);
}

// Without an answer of the module a conversion goes ahead and leaves nothing out.
TEST(ZevaIfServices, TheConversionIsNotVetoedAndLeavesNoObjectOutByDefault) {
    RefurbishImp refurbish;
    EXPECT_FALSE(refurbish.vetoesConversion(false));
    EXPECT_TRUE(refurbish.conversionObject(nullptr).isNull());
}

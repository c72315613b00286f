#pragma once
// A refurbishment module for the conversion tests: its veto and its object of a drawing are
// whatever the test sets. It is attached to the settings class while it lives.
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "kvrx/KvRxObject.h"

#include <vector>

namespace utilui_testing {

class RefurbishDouble : public ZevaIfRefurbish {
public:
    RefurbishDouble() {
        if (ZevaIfRefurbish::desc() == nullptr) {
            ZevaIfRefurbish::rxInit();
            ownServiceClass = true;
        }
        settings = kvrxFindKvRxClass(L"ZevaDbVarsRenovation");
        if (settings == nullptr) {
            settings = newKvRxClass(L"ZevaDbVarsRenovation", L"KvRxObject");
            ownSettingsClass = true;
        }
        settings->addX(ZevaIfRefurbish::desc(), this);
    }
    ~RefurbishDouble() override {
        settings->delX(ZevaIfRefurbish::desc());
        if (ownSettingsClass) deleteKvRxClass(settings);
        if (ownServiceClass) deleteKvRxClass(ZevaIfRefurbish::desc());
    }
    void pushSuppressNotification(bool) override {}
    void popSuppressNotification() override {}
    bool vetoesConversion(bool flag) override {
        asked.push_back(flag);
        return veto;
    }
    KvDbObjectId conversionObject(KvDbDatabase*) override { return object; }

    bool veto = false;
    KvDbObjectId object;
    std::vector<bool> asked;

private:
    KvRxClass* settings = nullptr;
    bool ownServiceClass = false, ownSettingsClass = false;
};

} // namespace utilui_testing

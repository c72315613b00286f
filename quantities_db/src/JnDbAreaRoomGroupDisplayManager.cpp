/// \file The room-group display manager's singleton and the removal of overrides.
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupDisplayManager.h"

#include <memory>

#include "kvdb/KvDbObject.h"
#include "qeldisplay/QelDispPropsOverrides.h"

namespace {

class JnDbAreaRoomGroupDisplayManagerImp : public JnDbAreaRoomGroupDisplayManager {
public:
    Korv::ErrorStatus removeOverrides(KvDbObject* object) override {
        if (object == nullptr) return Korv::eBadInput;
        for (int i = qeldisplay::numDispPropsOverrides(object) - 1; i >= 0; --i) {
            QelDbDispPropsOverride* removed = nullptr;
            const Korv::ErrorStatus es = qeldisplay::removeDispPropsOverrideAt(object, i, removed);
            if (es != Korv::eOk) return es;
            delete removed;
        }
        return Korv::eOk;
    }
};

} // namespace

JnDbAreaRoomGroupDisplayManager::~JnDbAreaRoomGroupDisplayManager() = default;

JnDbAreaRoomGroupDisplayManager& JnDbAreaRoomGroupDisplayManager::instance() {
    static std::unique_ptr<JnDbAreaRoomGroupDisplayManager> holder(new JnDbAreaRoomGroupDisplayManagerImp);
    return *holder;
}

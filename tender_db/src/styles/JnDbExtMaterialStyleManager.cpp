/// \file The material-style manager: its one instance and the ply update queues.
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"

#include <memory>

JnDbExtMaterialStyleManager& JnDbExtMaterialStyleManager::instance() {
    // Lives until the module is unloaded.
    static std::unique_ptr<JnDbExtMaterialStyleManager> manager(new JnDbExtMaterialStyleManager());
    return *manager;
}

JnDbExtMaterialStyleManager::~JnDbExtMaterialStyleManager() = default;

Korv::ErrorStatus JnDbExtMaterialStyleManager::addForUpdateEntityMaterialPlies(const KvDbObjectId& id, bool second) {
    if (second) {
        if (!mSecond.contains(id)) mSecond.append(id);
        (void)mFirst.remove(id);
    } else if (!mFirst.contains(id)) {
        mFirst.append(id);
    }
    return Korv::eOk;
}

// The display-properties manager's override look-up, the service look-ups of
// the body functions, and the entity functions they use.
#include "ZevaBaseDb/QzDbDisplayServices.h"

#include <memory>

#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qeldisplay/QelDispRepManager.h"

QzDbDispPropsManager::QzDbDispPropsManager() = default;
QzDbDispPropsManager::~QzDbDispPropsManager() = default;

QzDbDispPropsManager* QzDbDispPropsManager::instance() {
    static std::unique_ptr<QzDbDispPropsManager> manager(new QzDbDispPropsManager());
    return manager.get();
}

Korv::ErrorStatus QzDbDispPropsManager::getOverridesDictionary(const KvDbObject* object, KvDbDictionary*& dict,
                                                               KvDb::OpenMode mode) {
    dict = nullptr;
    if (object == nullptr) return Korv::eBadInput;
    KvDbDictionary* ext = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(ext, object->extensionDictionary(), KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbObject* entry = nullptr;
    es = ext->getAt(L"QEL_OVERRIDES", entry, mode);
    ext->close();
    if (es != Korv::eOk) return es;
    dict = KvDbDictionary::cast(entry);
    if (dict == nullptr) {
        entry->close();
        return Korv::eWrongClass;
    }
    return Korv::eOk;
}

QzDbPrioritiesBodyOps::~QzDbPrioritiesBodyOps() = default;
QzDbAreasBodyOps::~QzDbAreasBodyOps() = default;

ZevaIfAreas* queryIfAreas() { return zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"); }
ZevaIfPriorities* queryIfPriorities() { return zevaQueryService<ZevaIfPriorities>(L"ZevaDbVarsPriorities"); }

QzDbPrioritiesBodyOps* prioritiesBodyOps(ZevaIfPriorities* service) {
    return dynamic_cast<QzDbPrioritiesBodyOps*>(service);
}

QzDbAreasBodyOps* areasBodyOps(ZevaIfAreas* service) { return dynamic_cast<QzDbAreasBodyOps*>(service); }

namespace QzDbEntityUtils {

QelDbDispRepSet* getCurrentModelSet(KvDb::OpenMode, KvDbDatabase* db) {
    if (db == nullptr) db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return nullptr;
    QelDbDispRepConfig* config = nullptr;
    if (kvdbOpenObject(config, QelDispRepManager::currentConfiguration(db), KvDb::kForRead) != Korv::eOk)
        return nullptr;
    KvDbObjectId setId = config->getDisplayRepSet(KvGeVector3d(1, 1, 1), QelDispRepManager::currentViewDirection());
    config->close();
    QelDbDispRepSet* set = nullptr;
    if (kvdbOpenObject(set, setId, KvDb::kForRead) != Korv::eOk) return nullptr;
    return set;
}

} // namespace QzDbEntityUtils

/// \file The catalogue-connector manager: catalogue names and types, the current
/// catalogue and its sessions, and the object-kind look-ups.
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"

#include <mutex>

#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportDb/JnDbExtCatalogDBD.h"
#include "ZevaGaebExportDb/JnDbExtCatalogHBO.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"

JnDbExtCatalog::~JnDbExtCatalog() = default;

namespace {

struct NameSet {
    int ids[3];
    CString texts[3];
};
NameSet& nameSet(bool first) {
    static NameSet firstSet{{5094, 5095, 5096}, {}};
    static NameSet secondSet{{5213, 5215, 5214}, {}};
    return first ? firstSet : secondSet;
}
std::mutex& namesGuard() {
    static std::mutex guard;
    return guard;
}

QzDbDefinesManager::Object kindOf(int kind) { return static_cast<QzDbDefinesManager::Object>(kind); }

} // namespace

JnDbExtCatalogsManager::JnDbExtCatalogsManager() { makeExtCatalogs(); }

JnDbExtCatalogsManager::~JnDbExtCatalogsManager() { (void)releaseExtCatalogs(); }

JnDbExtCatalogsManager& JnDbExtCatalogsManager::instance() {
    static JnDbExtCatalogsManager manager;
    return manager;
}

const wchar_t* JnDbExtCatalogsManager::getExtCatalogName(int type, bool first) {
    if (!JnDbExtCatalogData::isValidExtCatalog(type)) return nullptr;
    std::lock_guard<std::mutex> lock(namesGuard());
    NameSet& set = nameSet(first);
    if (set.texts[type].IsEmpty()) set.texts[type] = JnDbUtils::loadText(set.ids[type]);
    return set.texts[type].GetString();
}

int JnDbExtCatalogsManager::getExtCatalogType(const wchar_t* name) {
    if (name == nullptr) return -1;
    for (int type = 2; type >= 0; --type)
        for (bool first : {true, false}) {
            const wchar_t* n = getExtCatalogName(type, first);
            if (n != nullptr && *n != L'\0' && std::wcscmp(n, name) == 0) return type;
        }
    return -1;
}

Korv::ErrorStatus JnDbExtCatalogsManager::setExtCatalog(int type) {
    if (type == mCurrent) return Korv::eOk;
    if (!JnDbExtCatalogData::isValidExtCatalog(type) || mCatalogs[type] == nullptr) return Korv::eNothingThere;
    mCurrent = type;
    return Korv::eOk;
}

JnDbExtCatalog* JnDbExtCatalogsManager::getCurrentExtCatalog() const {
    return JnDbExtCatalogData::isValidExtCatalog(mCurrent) ? mCatalogs[mCurrent] : nullptr;
}

Korv::ErrorStatus JnDbExtCatalogsManager::startExtCatalogSesion(int type) {
    QzDbObjectIdManager& ids = QzDbObjectIdManager::instance();
    ids.resetIds();
    QzDbDefinesManager::instance().resetStringList(nullptr);
    ids.initObjectIds(nullptr);
    (void)setExtCatalog(type);
    return JnDbPropertySetManager::instance().initMaterialDefinitionCache(true);
}

Korv::ErrorStatus JnDbExtCatalogsManager::endExtCatalogSesion(bool clearCache) {
    if (clearCache) mObjects.clear();
    if (mCurrent != -1) {
        if (getCurrentExtCatalog() == nullptr) return Korv::eNothingThere;
        mCurrent = -1;
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogsManager::releaseExtCatalogs() {
    for (JnDbExtCatalog*& connector : mCatalogs) {
        delete connector;
        connector = nullptr;
    }
    return Korv::eOk;
}

void JnDbExtCatalogsManager::makeExtCatalogs() {
    // SIRADOS (type 1) has no connector.
    if (mCatalogs[0] == nullptr) mCatalogs[0] = new JnDbExtCatalogDBD;
    if (mCatalogs[2] == nullptr) mCatalogs[2] = new JnDbExtCatalogHBO;
}

KvRxClass* JnDbExtCatalogsManager::getWorkWithEntityClass(int kind) {
    return QzDbDefinesManager::instance().objectClass(kindOf(kind));
}
KvRxClass* JnDbExtCatalogsManager::getWorkWithEntityStyleClass(int kind) {
    return QzDbDefinesManager::instance().objectStylePtr(kindOf(kind));
}
const wchar_t* JnDbExtCatalogsManager::getWorkWithEntityName(int kind) {
    return QzDbDefinesManager::instance().objectName(kindOf(kind));
}
bool JnDbExtCatalogsManager::getWorkWithEntityHasPlyes(int kind) {
    return QzDbDefinesManager::instance().objectHasPlyes(kindOf(kind));
}
int JnDbExtCatalogsManager::getWorkWithEntityFromEntityClass(const KvRxClass* cls) {
    return QzDbDefinesManager::instance().objectFromClass(cls);
}
int JnDbExtCatalogsManager::getWorkWithEntityFromStyleClass(const KvRxClass* cls) {
    return QzDbDefinesManager::instance().objectFromStyleClass(cls);
}

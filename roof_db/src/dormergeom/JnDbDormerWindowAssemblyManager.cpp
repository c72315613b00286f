/// \file The dormer-window manager; until the window generators exist, a plain window of the
/// record's size.
#include "ZevaRoofDb/JnDbDormerWindowAssemblyManager.h"

#include "ZevaRoofDb/JnDbDormerData.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"

namespace {
const ZevaDbDormer* gOwner = nullptr;
KvDbObjectId gDefaultStyle;
int gMode = -1;
QelGeProfile* gPreviousProfile = nullptr;
} // namespace

JnDbDormerWindowAssemblyManager::JnDbDormerWindowAssemblyManager() = default;
JnDbDormerWindowAssemblyManager::~JnDbDormerWindowAssemblyManager() = default;

JnDbDormerWindowAssemblyManager& JnDbDormerWindowAssemblyManager::instance() {
    static JnDbDormerWindowAssemblyManagerImp manager;
    return manager;
}

void JnDbDormerWindowAssemblyManager::setOwnerObject(const ZevaDbDormer* dormer) { gOwner = dormer; }
const ZevaDbDormer* JnDbDormerWindowAssemblyManager::ownerObject() { return gOwner; }
void JnDbDormerWindowAssemblyManager::setDefaultStyleId(const KvDbObjectId& style) { gDefaultStyle = style; }
const KvDbObjectId& JnDbDormerWindowAssemblyManager::defaultStyleId() { return gDefaultStyle; }
void JnDbDormerWindowAssemblyManager::setMode(int mode) { gMode = mode; }
int JnDbDormerWindowAssemblyManager::mode() { return gMode; }
void JnDbDormerWindowAssemblyManager::setPreviousWallProfile(QelGeProfile* profile) {
    gPreviousProfile = profile;
}
QelGeProfile* JnDbDormerWindowAssemblyManager::previousWallProfile() { return gPreviousProfile; }

Korv::ErrorStatus JnDbDormerWindowAssemblyManagerImp::createEntity(JnDbDormerData& data, QelDbGeo*& object) {
    object = nullptr;
    ownersSeen.push_back(ownerObject());
    profilesSeen.push_back(previousWallProfile() != nullptr);
    if (Korv::ErrorStatus es = script.enter("createEntity"); es != Korv::eOk) return es;
    auto* window = new QelDbWindow;
    const JnDbDormerWindowAssemblyData& w = data.windowData();
    Korv::ErrorStatus es =
        window->setSize(w.length() > 1e-6 ? w.length() : 1.0, w.height() > 1e-6 ? w.height() : 1.0);
    if (es == Korv::eOk) es = window->setLocation(data.firstPointTransf());
    KvDbObjectId style = w.styleId();
    if (es == Korv::eOk && !styleToCreate.empty()) {
        QelDict styles(qelarch::styleDictionaryName(QelDbWindowStyle::desc()), QelDbWindowStyle::desc(),
                       window->database());
        style = styles.getAt(styleToCreate.c_str());
        if (style.isNull())
            es = QelDbStyle::create(kvdbHostApplicationServices()->workingDatabase(),
                                    QelDbWindowStyle::desc(), styleToCreate.c_str(), style);
    }
    if (es == Korv::eOk && !style.isNull()) es = window->setStyleId(style);
    if (es != Korv::eOk) {
        delete window;
        return es;
    }
    object = window;
    return Korv::eOk;
}

Korv::ErrorStatus JnDbDormerWindowAssemblyManagerImp::applyEntityData(QelDbGeo* object, JnDbDormerData&,
                                                                      bool) {
    ownersSeen.push_back(ownerObject());
    profilesSeen.push_back(previousWallProfile() != nullptr);
    if (Korv::ErrorStatus es = script.enter("applyEntityData"); es != Korv::eOk) return es;
    return object == nullptr ? Korv::eBadInput : Korv::eOk;
}

Korv::ErrorStatus JnDbDormerWindowAssemblyManagerImp::getEntityData(const QelDbGeo* object,
                                                                    JnDbDormerData& data) {
    if (Korv::ErrorStatus es = script.enter("getEntityData"); es != Korv::eOk) return es;
    if (object == nullptr) return Korv::eBadInput;
    data.windowData().setStyleId(object->styleId());
    return Korv::eOk;
}

/// \file The palette's connection data and the status-bar panes.
#include "ZevaPlanesUi/JnUiOPMManager.h"

#include <algorithm>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "ZevaPlanesUi/JnUiCmdPlanes.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvStatusBar.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbDimensionGroup.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbProject.h"

namespace {

std::unique_ptr<JnUiOPMManager> gInstance;

ZevaDbPlanesManager* openPlanes(KvDb::OpenMode mode) {
    ZevaDbPlanesManager* manager = nullptr;
    if (ZevaDbPlanesManager::open(manager, mode, kvdbHostApplicationServices()->workingDatabase()) != Korv::eOk)
        return nullptr;
    return manager;
}

// The elevation of a plane the manager names; false when it has none of that id.
bool elevationOf(const ZevaDbPlanesManager* manager, unsigned long id, double& elevation) {
    if (!manager->hasPlane(id)) return false;
    elevation = manager->plane(id).elevation;
    return true;
}

CString prefixOf(const KvDbObject* object, int kind) {
    switch (kind) {
    case JnUiOPMManager::kColumn: return L"QelCollumn";
    case JnUiOPMManager::kBeam: return L"QelBeam";
    case JnUiOPMManager::kBrace: return L"QelBrace";
    default: return CString(object->isA()->name());
    }
}

CString valueName(const CString& prefix, const wchar_t* key) {
    CString name;
    name.Format(L"%s_%s", prefix.GetString(), key);
    return name;
}

} // namespace

JnUiOPMManager* JnUiOPMManager::instance() {
    if (!gInstance) gInstance.reset(new JnUiOPMManager());
    return gInstance.get();
}

void JnUiOPMManager::release() { gInstance.reset(); }

JnUiOPMManager::~JnUiOPMManager() {
    // Documents that outlive the plug-in keep no pane of it; documents gone already are left.
    const std::vector<KvApDocument*> open = KvApDocManager::instance().documents();
    for (auto& entry : mPanes)
        if (std::find(open.begin(), open.end(), entry.first) != open.end())
            if (KvDrawingStatusBar* bar = kvedDrawingStatusBar(entry.first)) {
                // A pane the bar no longer holds is gone already.
                (void)bar->remove(entry.second.get(), true);
            }
}

int JnUiOPMManager::kindOf(const KvDbObject* object) {
    if (object == nullptr) return kNone;
    const KvRxClass* cls = object->isA();
    if (cls == QelDbWall::desc()) return kWall;
    if (cls == QelDbCurtainWallLayout::desc()) return kCurtainWall;
    if (cls == QelsDbMember::desc()) {
        switch (QelsDbMember::cast(object)->memberType()) {
        case QelsDbMember::kColumn: return kColumn;
        case QelsDbMember::kBeam: return kBeam;
        case QelsDbMember::kBrace: return kBrace;
        default: return kNone;
        }
    }
    if (cls == QelDbSlab::desc()) return kSlab;
    if (cls == QelDbStair::desc()) return kStair;
    if (cls == QelDbRailing::desc()) return kRailing;
    if (cls == QelDbMassElem::desc()) return kMassElement;
    if (cls == QelDbMvBlockRef::desc()) return kMvBlock;
    if (cls == QelDbDimensionGroup::desc()) return kDimension;
    return kNone;
}

void JnUiOPMManager::loadDefaults(const KvDbObject* object, _OpmCache& record) const {
    const int kind = kindOf(object);
    if (kind == kNone) return;
    const CString prefix = prefixOf(object, kind);
    QzRegistry_ settings(L"Ref_Planes\\OPM", KvDb::kForRead, L"REF_PLANES", true);
    settings.getBool(valueName(prefix, L"Connection").GetString(), record.connection, L"1");
    settings.getDouble(valueName(prefix, L"OffTop").GetString(), record.offTop, L"0");
    settings.getDouble(valueName(prefix, L"OffBottom").GetString(), record.offBottom, L"0");
    settings.getBool(valueName(prefix, L"AdjustTo").GetString(), record.adjustTo, L"1");
}

void JnUiOPMManager::saveDefaults(const KvDbObject* object, const _OpmCache& record) const {
    const int kind = kindOf(object);
    if (kind == kNone) return;
    const CString prefix = prefixOf(object, kind);
    QzRegistry_ settings(L"Ref_Planes\\OPM", KvDb::kForWrite, L"REF_PLANES", true);
    zeva::remembered(settings.setBool(valueName(prefix, L"Connection").GetString(), record.connection));
    zeva::remembered(settings.setDouble(valueName(prefix, L"OffTop").GetString(), record.offTop));
    zeva::remembered(settings.setDouble(valueName(prefix, L"OffBottom").GetString(), record.offBottom));
    zeva::remembered(settings.setBool(valueName(prefix, L"AdjustTo").GetString(), record.adjustTo));
}

_OpmCache& JnUiOPMManager::currentData(KvDbEntity* object) {
    if (kindOf(object) == kNone) return mNeutral;
    ZevaDbPlanesManager* manager = openPlanes(KvDb::kForRead);
    if (manager == nullptr) return mCurrent;
    if (object->database() != nullptr) {
        if (object != mLastObject) {
            mLastObject = object;
            loadDefaults(object, mCurrent);
            updateBaseElevation();
        }
        bool viaAnchor = false;
        mCurrent.connection = manager->isConnected(object, viaAnchor);
        (void)elevationOf(manager, manager->top(), mCurrent.topElevation);
        (void)elevationOf(manager, manager->bottom(), mCurrent.bottomElevation);
        if (mCurrent.connection) {
            ZevaDbPlanesManager::ConnexInfo info;
            // An object without a connection leaves the record's defaults: no connection.
            (void)manager->getConnexInfo(object, info, true);
            mCurrent.adjustTo = info.type == ZevaDbPlanesManager::kConnexTop;
            mCurrent.bottomElevation = info.bottomElevation;
            mCurrent.topElevation = info.topElevation;
            mCurrent.offBottom = info.bottomOffset;
            mCurrent.offTop = info.topOffset;
        }
        manager->close();
        return mCurrent;
    }
    const bool active = manager->isJigglerActive();
    if (!active) {
        loadDefaults(object, mCurrent);
        (void)elevationOf(manager, manager->top(), mCurrent.topElevation);
        (void)elevationOf(manager, manager->bottom(), mCurrent.bottomElevation);
    }
    manager->close();
    if (!active) {
        updateBaseElevation();
        setPendingConnection(object);
    }
    readPendingConnection();
    return mCurrent;
}

bool JnUiOPMManager::isInherited(const KvDbEntity* object) const {
    ZevaDbPlanesManager* manager = openPlanes(KvDb::kForRead);
    if (manager == nullptr) return false;
    ZevaDbPlanesManager::ConnexInfo info;
    const bool inherited = manager->getConnexInfo(object, info, true) && info.viaAnchor;
    manager->close();
    return inherited;
}

void JnUiOPMManager::applyChange(KvDbEntity* object) {
    if (!isSupported(object)) return;
    saveDefaults(object, mCurrent);
    writeConnection(object);
}

// The object stays open as the caller opened it: the manager connects it through the entity
// form (an object open for read is upgraded for the change and downgraded again), so the
// caller's own close always finds it open.
void JnUiOPMManager::writeConnection(KvDbEntity* object) {
    if (object->database() == nullptr) {
        setPendingConnection(object);
        return;
    }
    ZevaDbPlanesManager* manager = openPlanes(KvDb::kForWrite);
    if (manager == nullptr) return;
    const bool wasRead = !object->isWriteEnabled();
    if (wasRead && object->upgradeOpen() != Korv::eOk) {
        manager->close();
        return;
    }
    bool viaAnchor = false;
    const bool connected = manager->isConnected(object, viaAnchor);
    if (mCurrent.connection) {
        if (!connected) (void)manager->connect(object, ZevaDbPlanesManager::kConnexTop);
        ZevaDbPlanesManager::ConnexInfo info;
        if (manager->getConnexInfo(object, info, true)) {
            info.bottomOffset = mCurrent.offBottom;
            info.topOffset = mCurrent.offTop;
            info.type = mCurrent.adjustTo ? ZevaDbPlanesManager::kConnexTop : ZevaDbPlanesManager::kConnexBottom;
            (void)manager->setConnexInfo(object, info);
        }
    } else if (connected && !viaAnchor) {
        (void)manager->disconnect(object);
    }
    if (wasRead) object->downgradeOpen();
    manager->close();
}

void JnUiOPMManager::setPendingConnection(KvDbEntity* object) {
    ZevaDbPlanesManager* manager = openPlanes(KvDb::kForRead);
    if (manager == nullptr) return;
    manager->setJigglerInfo(QelDbEntity::cast(object), mCurrent.connection,
                            mCurrent.adjustTo ? ZevaDbPlanesManager::kConnexTop : ZevaDbPlanesManager::kConnexBottom,
                            mCurrent.offBottom, mCurrent.offTop);
    manager->close();
}

void JnUiOPMManager::readPendingConnection() {
    ZevaDbPlanesManager* manager = openPlanes(KvDb::kForRead);
    if (manager == nullptr) return;
    ZevaDbPlanesManager::ConnexType type = ZevaDbPlanesManager::kConnexTop;
    manager->getJigglerInfo(mCurrent.connection, type, mCurrent.offBottom, mCurrent.offTop);
    mCurrent.adjustTo = type == ZevaDbPlanesManager::kConnexTop;
    manager->close();
}

void JnUiOPMManager::placeNewObject(KvDbEntity* object) {
    if (!mCurrent.connection || object == nullptr || object->database() != nullptr) return;
    QelDbGeo* geo = QelDbGeo::cast(object);
    if (geo == nullptr) return;
    const int kind = kindOf(object);
    double z = mCurrent.bottomElevation + mCurrent.offBottom;
    if ((kind == kBeam || kind == kBrace) && mCurrent.adjustTo) z = mCurrent.topElevation + mCurrent.offTop;
    if (kind == kSlab) {
        if (mCurrent.adjustTo) z = mCurrent.topElevation + mCurrent.offTop;
        // The stand-in's slabs are level: their vertical thickness is their thickness.
        z -= QelDbSlab::cast(object)->thickness();
    }
    KvGePoint3d location = geo->location();
    location.z = z;
    (void)geo->setLocation(location);
}

// Without a current project the base is 0: a value left from another drawing would shift the
// absolute elevations of this one.
void JnUiOPMManager::updateBaseElevation() {
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) return;
    mBaseElevation = 0.0;
    const CString path = zeva::planes::systemText(L"DWGPREFIX") + zeva::planes::systemText(L"DWGNAME");
    const QelDbProject* project = QelProjectServices::available() ? QelProjectServices::currentProject() : nullptr;
    if (project == nullptr || !project->isMember(path.GetString())) return;
    double lowest = 1.7e308;
    if (const QelDbProjectElement* element = project->findElement(path.GetString()))
        for (int id = project->firstLevelId(); id != 0; id = project->nextLevelId(id))
            if (project->isOnLevel(element, id)) lowest = std::min(lowest, project->levelElevation(id));
    mBaseElevation = lowest < 1.7e308 ? lowest : 0.0;
}

// Panes of documents closed without the plug-in hearing of it: their bars went with them.
void JnUiOPMManager::dropClosedDocuments() {
    const std::vector<KvApDocument*> open = KvApDocManager::instance().documents();
    for (auto it = mPanes.begin(); it != mPanes.end();)
        it = std::find(open.begin(), open.end(), it->first) == open.end() ? mPanes.erase(it) : std::next(it);
}

void JnUiOPMManager::addPane(KvApDocument* doc) {
    dropClosedDocuments();
    KvDrawingStatusBar* bar = kvedDrawingStatusBar(doc);
    if (bar == nullptr || mPanes.count(doc) != 0) return;
    auto pane = std::make_unique<KvPane>();
    pane->setText(zeva::planes::text(1021).GetString());
    pane->setToolTipText(zeva::planes::text(1021).GetString());
    pane->setVisible(true);
    pane->setEnabled(true);
    pane->setAutoWidth(true);
    const std::wstring after = zeva::planes::text(1022).GetString();
    int found = -1;
    for (int i = 0; i < bar->count() && found < 0; ++i)
        if (!after.empty() && std::wstring(bar->pane(i)->text()).find(after) != std::wstring::npos) found = i;
    // The bar takes a pane at any place up to its count; a refusal leaves the drawing without the pane, nothing else.
    if (found >= 0) (void)bar->insert(found + 1, pane.get(), true);
    else if (bar->count() < 4) (void)bar->append(pane.get(), true);
    else (void)bar->insert(3, pane.get(), true);
    mPanes[doc] = std::move(pane);
}

KvPane* JnUiOPMManager::pane(KvApDocument* doc) const {
    auto it = mPanes.find(doc);
    return it == mPanes.end() ? nullptr : it->second.get();
}

void JnUiOPMManager::updatePane(KvApDocument* doc) {
    dropClosedDocuments();
    KvPane* p = pane(doc);
    if (p == nullptr) return;
    ZevaDbPlanesManager* manager = openPlanes(KvDb::kForRead);
    if (manager == nullptr) return;
    double top = 0.0, bottom = 0.0;
    const bool hasTop = elevationOf(manager, manager->top(), top);
    const bool hasBottom = elevationOf(manager, manager->bottom(), bottom);
    manager->close();
    CString topText, bottomText;
    if (!hasTop || !QzUiUtils::distToString(top, topText, -1, -1)) topText.Empty();
    if (!hasBottom || !QzUiUtils::distToString(bottom, bottomText, -1, -1)) bottomText.Empty();
    CString text;
    text.Format(zeva::planes::text(1020).GetString(), bottomText.GetString(), topText.GetString());
    p->setText(text.GetString());
    if (KvDrawingStatusBar* bar = kvedDrawingStatusBar(doc)) bar->refresh();
}

void JnUiOPMManager::removePane(KvApDocument* doc) {
    auto it = mPanes.find(doc);
    if (it == mPanes.end()) return;
    // A pane the bar no longer holds is gone already.
    if (KvDrawingStatusBar* bar = kvedDrawingStatusBar(doc)) (void)bar->remove(it->second.get(), true);
    mPanes.erase(it);
}

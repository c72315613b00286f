// Doubles of the feature modules' services and of the drawing manager.
#include "ZevaBaseDbTesting/ServiceDoubles.h"

#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelScaleInfo.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"

namespace testkit {

namespace {
// The refurbishment module classifies host mass elements only.
bool isMassElement(const KvDbObject* object) {
    return object && object->isA() && std::wstring(object->isA()->name()) == L"QelDbMassElem";
}
} // namespace

bool AreasDouble::isField(const QelDispComp* comp) const {
    return comp && comp->isA() && fieldClasses.count(comp->isA()->name()) != 0;
}

void AreasDouble::scaleVars(const QelScaleInfo& info) {
    ++scaleVarsCalls;
    lastScaleFactor = info.scaleFactor();
}

QzDispCompData* AreasDouble::getFieldCompData(const QelDispComp* comp, const wchar_t* name) {
    if (!isField(comp)) return nullptr;
    ++fieldReads;
    return makeFieldData ? makeFieldData(comp, name) : nullptr;
}

void AreasDouble::setDispCompData(QelDispComp* comp, QzDispCompData*& data) {
    if (!isField(comp)) return;
    ++fieldWrites;
    if (applyFieldData) applyFieldData(comp, data);
    // The service takes the record it is handed: it answers null and frees it.
    delete data;
    data = nullptr;
}

Korv::ErrorStatus AreasDouble::getDescription(const KvDbObjectId& id, CString& text, bool withStory) {
    ++descriptionCalls;
    auto it = descriptions.find(id);
    if (it == descriptions.end()) return Korv::eKeyAbsent;
    std::wstring t = it->second;
    auto story = stories.find(id);
    if (withStory && story != stories.end()) t += L" / " + story->second;
    text = t.c_str();
    return Korv::eOk;
}

namespace {

// A point at the origin on the entity's layer in place of it (the roof and areas doubles).
Korv::ErrorStatus roofDoubleReplace(KvDbBlockTableRecord* block, KvDbEntity* entity, KvDbObjectId& id,
                                    std::vector<KvDbObjectId>& replaced) {
    id = KvDbObjectId();
    if (block == nullptr || entity == nullptr) return Korv::eBadInput;
    if (!block->isWriteEnabled())
        if (Korv::ErrorStatus es = block->upgradeOpen(); es != Korv::eOk) return es;
    auto* point = new KvDbPoint(KvGePoint3d::kOrigin);
    (void)point->setLayer(entity->layerId());
    if (Korv::ErrorStatus es = block->appendKvDbEntity(id, point); es != Korv::eOk) {
        delete point;
        return es;
    }
    point->close();
    replaced.push_back(entity->objectId());
    return Korv::eOk;
}

} // namespace

Korv::ErrorStatus AreasDouble::createIdentifierReplacement(KvDbBlockTableRecord* owner, KvDbEntity* identifier,
                                                           KvDbObjectId& id) {
    std::vector<KvDbObjectId> made;
    const Korv::ErrorStatus es = roofDoubleReplace(owner, identifier, id, made);
    if (es != Korv::eOk) return es;
    replacedIdentifiers.push_back(identifier->objectId());
    KvDbEntity* point = nullptr;
    if (kvdbOpenObject(point, id, KvDb::kForWrite) == Korv::eOk) {
        (void)point->setVisibility(1, true);
        point->close();
    }
    return Korv::eOk;
}

Korv::ErrorStatus RoofDouble::convertRoofWindowToWindow(KvDbObject* blockRecord, KvDbObject* roofWindow,
                                                        KvDbObjectId& windowId) {
    return roofDoubleReplace(KvDbBlockTableRecord::cast(blockRecord), KvDbEntity::cast(roofWindow), windowId,
                             replacedRoofWindows);
}

Korv::ErrorStatus RoofDouble::convertDormerToLayoutGrid(KvDbObject* blockRecord, KvDbObject* dormer,
                                                        KvDbObjectId& gridId) {
    return roofDoubleReplace(KvDbBlockTableRecord::cast(blockRecord), KvDbEntity::cast(dormer), gridId,
                             replacedDormers);
}

KvDbObjectId RoofDouble::getRoofWindowBlockId(KvDbDatabase* db) {
    ++calls;
    if (!db) db = kvdbHostApplicationServices()->workingDatabase();
    auto it = roofWindowBlocks.find(db);
    return it == roofWindowBlocks.end() ? KvDbObjectId() : it->second;
}

QelDbWindow* RoofDouble::getHostWindow(const KvDbObject* roofWindow) {
    auto it = roofWindow ? roofWindows.find(roofWindow->objectId()) : roofWindows.end();
    if (it == roofWindows.end()) return nullptr;
    auto* w = new QelDbWindow();
    if (roofWindow->database()) w->setDatabaseDefaults(roofWindow->database());
    (void)w->setStyleId(it->second.styleId);
    (void)w->setSize(it->second.width, it->second.height);
    (void)w->setRise(it->second.rise);
    (void)w->setMeasuredToFrameOutside(it->second.measuredToFrameOutside);
    return w;
}

KvDbObjectId RoofDouble::getRoofWindowStyleId(const KvDbObject* roofWindow) {
    auto it = roofWindow ? roofWindows.find(roofWindow->objectId()) : roofWindows.end();
    if (it != roofWindows.end()) return it->second.styleId;
    const QelDbGeo* geo = QelDbGeo::cast(roofWindow);
    return geo ? geo->styleId() : KvDbObjectId();
}

Korv::ErrorStatus RoofDouble::hasRoofWindowOpeningSides(const KvRxObject* roofWindow, bool& sides) {
    const auto* object = KvDbObject::cast(roofWindow);
    auto it = object ? openingSides.find(object->objectId()) : openingSides.end();
    if (it == openingSides.end()) return Korv::eNothingThere;
    sides = it->second;
    return Korv::eOk;
}

void PrioritiesDouble::getVersionHistory(QzArray<QzVarsVersionData>& out) {
    if (version >= 0) out = history;
}

void PrioritiesDouble::styleCatalogName(std::wstring& name) {
    if (version >= 0) name = catalogName;
}

Korv::ErrorStatus PrioritiesDouble::renameDictEntries(KvDbDatabase* db) {
    renamed.push_back(db);
    return renameResult;
}

QelDbDispProps* PrioritiesDouble::createGermanRoofPlanDispProps() {
    auto* props = new QelDbDispProps;
    for (int i = 0; i < 9; ++i) {
        const std::wstring name = L"GermanRoofPlan" + std::to_wstring(i);
        const bool hatch = i == 1 || i == 3 || i == 6;
        QelDispComp* comp = hatch ? static_cast<QelDispComp*>(new QelDispCompHatch(name.c_str()))
                                  : static_cast<QelDispComp*>(new QelDispCompEnt(name.c_str()));
        (void)props->appendComponent(comp);
    }
    germanRoofPlans.insert(props);
    return props;
}

bool PrioritiesDouble::getDataAt(QelDbDispProps* props, int index, QelDispComp*& component) {
    if (germanRoofPlans.count(props) == 0 || index < 0 || index > 8) return false;
    component = props->componentAt(index)->clone();
    return true;
}

bool PrioritiesDouble::setDataAt(QelDbDispProps* props, int index, QelDispComp* component) {
    if (germanRoofPlans.count(props) == 0 || index < 0 || index > 8 || component == nullptr) return false;
    return props->componentAt(index)->copyFrom(component) == Korv::eOk;
}

std::wstring PrioritiesDouble::getCompNameAt(const QelDbDispProps* props, int index) {
    if (germanRoofPlans.count(props) == 0 || index < 0 || index > 8) return std::wstring();
    return props->componentAt(index)->name();
}

bool RefurbishDouble::isBreakThrough(const KvDbObject* object) {
    return isMassElement(object) && breakThroughs.count(object->objectId()) != 0;
}
bool RefurbishDouble::isNewBreakThrough(const KvDbObject* object) {
    return isMassElement(object) && isNewBreakThrough(object->objectId());
}
bool RefurbishDouble::isClosedBreakThrough(const KvDbObject* object) {
    return isMassElement(object) && isClosedBreakThrough(object->objectId());
}

DwgManagerDouble::DwgManagerDouble() : mPrevious(ZevaDbApp::getDwgManager()) { ZevaDbApp::setDwgManager(this); }
DwgManagerDouble::~DwgManagerDouble() { ZevaDbApp::setDwgManager(mPrevious); }

bool DwgManagerDouble::readDrawing(const CString path, KvDbDatabase*& database, int sharingMode) {
    database = nullptr;
    reads.emplace_back(path.GetString());
    const int share = sharingMode == 2 ? _SH_DENYRW : sharingMode == 3 ? _SH_DENYNO : _SH_DENYWR;
    auto* db = new KvDbDatabase(false, true);
    if (db->readDwgFile(path.GetString(), share) != Korv::eOk) {
        delete db;
        return false;
    }
    database = db;
    return true;
}

bool DwgManagerDouble::saveDrawingAs(const CString path, KvDbDatabase* database) {
    if (!database) return false;
    saves.emplace_back(path.GetString());
    return database->saveAs(path.GetString()) == Korv::eOk;
}

int DwgManagerDouble::messageBox(const CString text, const CString, UINT) {
    messages.emplace_back(text.GetString());
    return messageAnswer;
}

unsigned DwgManagerDouble::taskDialog(CWnd*, const CString text1, const CString, const CString, const CString,
                                      const CString, unsigned, unsigned, bool) {
    messages.emplace_back(text1.GetString());
    return taskDialogAnswer;
}

void PlanesDouble::getConnectionElevations(const KvDbEntity*, bool& connected, double& low, double& high, bool) {
    if (!managerOpens) return;
    connected = false;
    low = bottom;
    high = top;
}

bool PlanesDouble::connectEntity(KvDbEntity*, bool connect) { return managerOpens && connect; }

Korv::ErrorStatus PlanesDouble::getConnection(const KvDbEntity* entity, bool& connected, double& low, double& high,
                                              double& bottomOffset, double& topOffset, Korv::UInt32& topPlaneId,
                                              Korv::UInt32& bottomPlaneId, int& type, bool flag) {
    const auto tie = entity != nullptr ? ties.find(entity->objectId()) : ties.end();
    if (!managerOpens || tie == ties.end())
        return ZevaIfPlanes::getConnection(entity, connected, low, high, bottomOffset, topOffset, topPlaneId,
                                           bottomPlaneId, type, flag);
    connected = true;
    low = tie->second.bottomPlane;
    high = top;
    bottomOffset = tie->second.bottomOffset;
    topOffset = 0.0;
    bottomPlaneId = 1;
    topPlaneId = 2;
    type = 1;
    return Korv::eOk;
}

void PlanesDouble::setClassVisible(KvRxClass* cls, bool visible) {
    if (cls != nullptr) classVisible[cls->name()] = visible;
}

} // namespace testkit

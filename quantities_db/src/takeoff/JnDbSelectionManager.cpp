/// \file The selection service object and the lists a selection chooses from:
/// story labels, layers, refurbishment classifications and break-through
/// styles, and the collecting of the drawing objects of one host class.
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"

#include <algorithm>
#include <cwctype>

#include "core/ZevaQntObjectKinds.h"
#include "core/ZevaQntSupportFiles.h"
#include "SelectionSupport.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "kvbase/WinPath.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelDbGeo.h"
#include "qelproject/QelProjectDrawings.h"

namespace zq::takeoff {

std::wstring currentDrawingPath() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    std::wstring path = ZevaDbApp::getCurDwgPathAndName().GetString();
    const wchar_t* file = nullptr;
    if (path.empty() && db != nullptr && db->getFilename(file) == Korv::eOk && file != nullptr) path = file;
    // A drawing opened from an automatic-save file stands for the drawing it was saved from.
    std::wstring upper = path;
    for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
    if (db != nullptr && upper.find(L".SV$") != std::wstring::npos) path = db->originalFileName();
    return path;
}

std::wstring xrefDrawingPath(const KvDbObjectId& defId) {
    KvDbBlockTableRecord* def = nullptr;
    if (kvdbOpenObject(def, defId, KvDb::kForRead) != Korv::eOk) return std::wstring();
    KvDbDatabase* attached = def->xrefDatabase(false);
    def->close();
    const wchar_t* file = nullptr;
    if (attached == nullptr || attached->getFilename(file) != Korv::eOk || file == nullptr) return std::wstring();
    return file;
}

CString currentDrawingLabel(const QelDbProject* project, const std::wstring& path) {
    std::wstring label;
    (void)qelproject::drawingLabel(project, path.c_str(), label);
    std::vector<std::wstring> levels;
    std::wstring joined;
    if (qelproject::drawingLevelNames(project, path.c_str(), levels) == Korv::eOk)
        for (size_t i = 0; i < levels.size(); ++i) joined += (i == 0 ? L"" : L", ") + levels[i];
    return CString((label + L"(" + joined + L")").c_str());
}

KvRxClass* hostClass(const wchar_t* name) { return kvrxFindKvRxClass(name); }

std::vector<StoryLabel> projectStoryLabels() {
    const CString noStory(qnt::moduleText(5039).c_str());
    const std::wstring path = currentDrawingPath();
    QelDbProject* project = qelproject::currentProject();
    if (project == nullptr || !qelproject::isDrawingOfProject(project, path.c_str())) {
        // The drawing's own storeys, from the lowest.
        std::vector<StoryLabel> list;
        const std::vector<JnDbAreaStoryManager::RoomStorey> storeys = JnDbAreaStoryManager::instance().roomStoreys();
        for (size_t i = 0; storeys.size() >= 2 && i < storeys.size(); ++i)
            list.push_back({CString(storeys[i].story.c_str()), static_cast<int>(i)});
        list.push_back({noStory, 100000});
        return list;
    }
    std::vector<StoryLabel> list{{currentDrawingLabel(project, path), -100000}};
    std::vector<std::wstring> ownLevels;
    (void)qelproject::drawingLevelNames(project, path.c_str(), ownLevels);
    int outside = 0;
    const QzArray<xref>& refs = ZevaDbApp::getXRefsMap();
    for (INT_PTR i = 0; i < refs.GetSize(); ++i) {
        if (refs[i].path.GetSize() != 0) continue;
        const std::wstring attached = xrefDrawingPath(refs[i].defId);
        if (!qelproject::isDrawingOfProject(project, attached.c_str())) {
            ++outside;
            continue;
        }
        std::vector<std::wstring> levels;
        (void)qelproject::drawingLevelNames(project, attached.c_str(), levels);
        for (const std::wstring& level : levels) {
            const CString label(level.c_str());
            if (std::any_of(list.begin(), list.end(), [&](const StoryLabel& k) { return k.label == label; })) continue;
            const auto at = std::find(ownLevels.begin(), ownLevels.end(), level);
            list.push_back({label, at == ownLevels.end() ? 100000 : static_cast<int>(at - ownLevels.begin())});
        }
    }
    if (outside > 0) list.push_back({noStory, 100000});
    return list;
}

} // namespace zq::takeoff

namespace {
constexpr INT_PTR kCollectStep = 4096;
} // namespace

QzAutoPtr<JnDbSelectionManager> JnDbSelectionManager::mInstance;

JnDbSelectionManager::~JnDbSelectionManager() = default;

JnDbSelectionManager& JnDbSelectionManager::instance() {
    if (!mInstance) mInstance.reset(new JnDbSelectionManagerImp);
    return *mInstance;
}

CString JnDbSelectionManagerImp::noStoryText() { return CString(qnt::moduleText(5039).c_str()); }

// Looked up on every use: a module (or a test's stand-in) may come and go
// while this service lives, and a kept pointer would outlive it.
ZevaIfRefurbish* JnDbSelectionManagerImp::refurbishService() { return queryIfRefurbish(); }

void JnDbSelectionManagerImp::getObjectsOfType(KvRxClass* cls, QzArray<QzDbObjectId>& ids) {
    // Large steps: the list grows one object at a time, and each growth copies
    // every identifier with its reference path.
    ids.SetSize(0, kCollectStep);
    if (cls == nullptr) return;
    KvRxClass* mvBlock = zq::takeoff::hostClass(L"QelDbMvBlockRef");
    const bool filtered = cls == KvDbBlockReference::desc() || (mvBlock != nullptr && cls == mvBlock);
    if (!filtered) {
        QzDbCacheManager::instance().getObjectsOfType(cls, true, false, false, true, false, ids);
        return;
    }
    QzArray<QzDbObjectId> found;
    found.SetSize(0, kCollectStep);
    QzDbCacheManager::instance().getObjectsOfType(cls, true, false, false, true, false, found);
    for (INT_PTR i = 0; i < found.GetSize(); ++i) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, found[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        bool keep = object->isA() == cls;
        if (keep && cls != KvDbBlockReference::desc()) {
            // A multi-view block that an anchor ties to another object belongs to that object.
            const auto* geo = QelDbGeo::cast(object);
            QelDbAnchor* anchor = nullptr;
            if (geo != nullptr && geo->openAnchor(anchor, KvDb::kForRead) == Korv::eOk) {
                keep = false;
                geo->closeAnchor(anchor);
            }
        } else if (keep) {
            auto* reference = static_cast<KvDbBlockReference*>(object);
            KvDbBlockTableRecord* def = nullptr;
            keep = kvdbOpenObject(def, reference->blockTableRecord(), KvDb::kForRead) == Korv::eOk;
            if (keep) {
                const bool external = def->isFromExternalReference();
                const bool noPath = def->pathName().empty();
                std::wstring name;
                const bool named = def->getName(name) == Korv::eOk;
                def->close();
                // Left out: references being edited in place, blocks with a path that are no
                // external references, and the framework's helper blocks.
                keep = (!external || !QzDbEntityUtils::isRefEdit(reference)) && (external || noPath) &&
                       (!named || !QzDbEntityUtils::filterBlockName(name.c_str()));
            }
        }
        object->close();
        if (keep) ids.Add(found[i]);
    }
}

void JnDbSelectionManagerImp::getAllDwgLayers(QzArray<CString>& names) {
    names.RemoveAll();
    // Without a drawing there are no layers: the list stays empty.
    (void)QzDbLayerManager_::instance().getLayerNames(names, false);
}

void JnDbSelectionManagerImp::getAllRefurbishClassifications(
    QzArray<JnDbSelectionData::RefurbishClassification>& list) {
    for (int c = 0; c <= 3; ++c) list.Add(JnDbSelectionData::RefurbishClassification(c));
}

void JnDbSelectionManagerImp::getAllBreakThroughStyles(QzArray<CString>& names) {
    ZevaIfFreeform* freeform = ZevaIfFreeform::instance();
    KvRxClass* massElem = zq::takeoff::hostClass(L"QelDbMassElem");
    if (freeform == nullptr || massElem == nullptr) return;
    QzArray<QzDbObjectId> ids;
    getObjectsOfType(massElem, ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, ids[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        QelRmCString text;
        // A style that cannot be read leaves the name empty.
        if (zq::isBreakThrough(object)) (void)freeform->getStyleName(object, text);
        object->close();
        const CString name(text.GetString());
        if (!name.IsEmpty() && !names.contains(name)) names.Add(name);
    }
}

void JnDbSelectionManagerImp::getAllDwgStories(QzArray<CString>& labels) {
    std::vector<zq::takeoff::StoryLabel> list = zq::takeoff::projectStoryLabels();
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            if (list[j].key < list[i].key) std::swap(list[i], list[j]);
    for (const zq::takeoff::StoryLabel& k : list) labels.Add(k.label);
}

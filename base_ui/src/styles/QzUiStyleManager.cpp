// The style manager: the singleton, its name caches, the dictionary accessors of
// the system's and the host's style classes, and reading side drawings.
#include "ZevaBaseUi/QzUiStyleManager.h"

#include <unordered_set>
#include <vector>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfD2Utilities.h"
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDb/ZevaIfShadow.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "kvwin/files.h"
#include "mfcx/module.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelStyleSupport.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelRmCString.h"

namespace {

KvDbDatabase* orWorking(KvDbDatabase* drawing) {
    return drawing ? drawing : kvdbHostApplicationServices()->workingDatabase();
}

// One system style kind: the module's own class that must be registered, and the
// settings class its service hangs on.
struct SystemKind {
    const wchar_t* dictionaryClass;
    const wchar_t* requiredClass;
    const wchar_t* settingsClass;
    QelDict* (*create)(const wchar_t* settingsClass, const KvRxClass* cls, KvDbDatabase* drawing);
};

template <class Service>
QelDict* createThrough(const wchar_t* settingsClass, const KvRxClass* cls, KvDbDatabase* drawing) {
    Service* service = zevaQueryService<Service>(settingsClass);
    return service ? service->createDictStyle(cls, drawing) : nullptr;
}

const SystemKind kSystemKinds[] = {
    {L"ZevaDictAreaRoomStyle", L"ZevaDbAreaRoom", L"ZevaDbVarsAreasQuantities", &createThrough<ZevaIfAreas>},
    {L"ZevaDictAreaRoomGroupStyle", L"ZevaDbRoomGroup", L"ZevaDbVarsAreasQuantities", &createThrough<ZevaIfAreas>},
    {L"ZevaDictAreaFloorStyle", L"ZevaDbFloorArea", L"ZevaDbVarsAreasQuantities", &createThrough<ZevaIfAreas>},
    {L"ZevaDictSelection", L"ZevaDbSelection", L"ZevaDbVarsAreasQuantities", &createThrough<ZevaIfAreas>},
    {L"ZevaDictBuildPartsRange", L"ZevaDbBuildPartsRange", L"ZevaDbVarsAreasQuantities", &createThrough<ZevaIfAreas>},
    {L"ZevaDictRoomRange", L"ZevaDbRoomRange", L"ZevaDbVarsAreasQuantities", &createThrough<ZevaIfAreas>},
    {L"ZevaDictRoomCalculation", L"ZevaDbQntRoomCalculation", L"ZevaDbVarsAreasQuantities",
     &createThrough<ZevaIfAreas>},
    {L"ZevaDictQntBpCalculation", L"ZevaDbQntBpCalculation", L"ZevaDbVarsAreasQuantities", &createThrough<ZevaIfAreas>},
    {L"ZevaDictSymLineStyle", L"ZevaDictSymLineStyle", L"ZevaDbVarsUtil", &createThrough<ZevaIfD2Utilities>},
    {L"ZevaDictExtMaterialStyle", L"ZevaDictExtMaterialStyle", L"ZevaDbVarsGaebExport",
     &createThrough<ZevaIfGaebExport>},
    {L"ZevaDictExtMatSelection", L"ZevaDictExtMatSelection", L"ZevaDbVarsGaebExport", &createThrough<ZevaIfGaebExport>},
    {L"ZevaDictShadowStyle", L"ZevaDictShadowStyle", L"ZevaDbVarsShadow", &createThrough<ZevaIfShadow>},
};

class QzUiStyleManagerImp : public QzUiStyleManager {
public:
    QzUiStyleManagerImp() { clearCaches(); }

    bool getStyleNames(const KvRxClass* cls, QzArray<CString>& names, KvDbDatabase* drawing) override {
        names.RemoveAll();
        std::unique_ptr<QelDict> dict(getStyleDictionary(cls, orWorking(drawing)));
        if (!present(dict.get())) return false;
        std::vector<std::wstring> found;
        KvDbObjectIdArray ids;
        if (dict->getNameList(found, ids) != Korv::eOk) return false;
        // Sized once: an array that grows by 8 would copy itself over and over for large dictionaries.
        names.SetSize(static_cast<INT_PTR>(found.size()));
        for (size_t i = 0; i < found.size(); ++i) names[static_cast<INT_PTR>(i)] = found[i].c_str();
        return true;
    }

    bool getStyleNamesWithXRefs(const KvRxClass* cls, QzArray<CString>& names, KvDbDatabase* drawing) override {
        for (INT_PTR i = 0; i < mCachedClasses.GetSize(); ++i) {
            if (mCachedClasses[i] == cls) {
                names = mCachedNames[i];
                return true;
            }
        }
        bool result = getStyleNames(cls, names, drawing);
        // Exact names already listed, so that merging large references stays linear.
        std::unordered_set<std::wstring> listed;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) listed.insert(names[i].GetString());
        forEachReferenceDrawing([&](KvDbDatabase& side) {
            QzArray<CString> more;
            result = getStyleNames(cls, more, &side);
            names.SetSize(names.GetSize(), more.GetSize() > 8 ? more.GetSize() : 8); // at most one more growth
            for (INT_PTR k = 0; k < more.GetSize(); ++k)
                if (listed.insert(more[k].GetString()).second) names.Add(more[k]);
        });
        mCachedClasses.Add(cls);
        mCachedNames.Add(names);
        return result;
    }

    bool getBlockNames(KvDbObjectIdArray& ids, QzArray<CString>& names, bool withXRefs) override {
        names.RemoveAll();
        if (withXRefs && mCachedBlockNames.GetSize() > 0) {
            names = mCachedBlockNames;
            return true;
        }
        std::vector<std::wstring> listed;
        (void)qelarch::listBlocks(kvdbHostApplicationServices()->workingDatabase(), qelarch::BlockListKind::kUserBlocks,
                                  ids, listed);
        if (!withXRefs) {
            for (const auto& name : listed) names.Add(CString(name.c_str()));
            return true;
        }
        // Blocks that came with an external reference are not offered by name.
        std::vector<bool> offered;
        for (int i = 0; i < ids.length(); ++i) offered.push_back(offerable(ids[i]));
        std::unordered_set<std::wstring> known(listed.begin(), listed.end());
        forEachReferenceDrawing([&](KvDbDatabase& side) {
            KvDbObjectIdArray sideIds;
            std::vector<std::wstring> sideNames;
            if (qelarch::listBlocks(&side, qelarch::BlockListKind::kUserBlocks, sideIds, sideNames) != Korv::eOk)
                return;
            for (size_t k = 0; k < sideNames.size(); ++k) {
                if (!known.insert(sideNames[k]).second) continue;
                // The side drawing is gone after the call: its blocks are named, not identified.
                ids.append(KvDbObjectId());
                listed.push_back(sideNames[k]);
                offered.push_back(offerable(sideIds[static_cast<int>(k)]));
            }
        });
        for (size_t i = 0; i < listed.size(); ++i)
            if (offered[i]) names.Add(CString(listed[i].c_str()));
        mCachedBlockNames = names;
        return true;
    }

    void clearCaches() override {
        mCachedClasses.RemoveAll();
        mCachedNames.RemoveAll();
        mCachedBlockNames.RemoveAll();
    }

    bool getStyleName(const KvRxClass* cls, const KvDbObjectId& id, CString& name, KvDbDatabase* drawing) override {
        if (id.isNull() || !id.isValid()) return false;
        KvDbDatabase* asked = orWorking(drawing);
        std::unique_ptr<QelDict> dict(getStyleDictionary(cls, asked));
        if (!present(dict.get())) return false;
        // A style of another drawing is not this dictionary's to name.
        if (id.database() != asked) return true;
        std::wstring found;
        if (dict->nameOf(id, found) != Korv::eOk) return false;
        name = found.c_str();
        return true;
    }

    bool getStyleId(const KvRxClass* cls, const CString& name, KvDbObjectId& id, KvDbDatabase* drawing) override {
        if (name.IsEmpty()) return false;
        std::unique_ptr<QelDict> dict(getStyleDictionary(cls, orWorking(drawing)));
        if (!present(dict.get())) return false;
        return dict->getIdExact(name.GetString(), id) == Korv::eOk;
    }

    bool getStyleDescription(const KvRxClass* cls, const CString& name, CString& description,
                             KvDbDatabase* drawing) override {
        KvDbObjectId id;
        if (!getStyleId(cls, name, id, drawing)) return false;
        KvDbObjectPointer<QelDbDictRecord> record(id, KvDb::kForRead);
        if (record.openStatus() != Korv::eOk) return false;
        description = record->description().c_str();
        return true;
    }

    bool deleteStyle(const KvRxClass* cls, const CString& name, KvDbDatabase* drawing) override {
        if (name.IsEmpty() || name == qelarch::standardStyleName()) return false;
        KvDbDatabase* db = orWorking(drawing);
        std::unique_ptr<QelDict> dict(getStyleDictionary(cls, db));
        if (!present(dict.get())) return false;
        KvDbObjectId styleId;
        if (!getStyleId(cls, name, styleId, db) || styleId.isNull() || !styleId.isValid()) return false;
        KvDbObjectIdArray unused;
        unused.append(styleId);
        // Whatever refers to the style keeps it.
        if (dict->reduceToPurgeable(unused) != Korv::eOk || unused.isEmpty()) return false;
        KvDbObjectId again;
        if (dict->getIdExact(name.GetString(), again) != Korv::eOk) return true;

        // Objects of a member style's components that no other member style uses;
        // they are erased only once the style itself is gone.
        KvDbObjectIdArray orphans;
        const bool memberStyle = cls == QelsDbMemberStyle::desc();
        if (memberStyle && !collectOrphans(*dict, styleId, orphans)) orphans.setLogicalLength(0);

        KvDbObjectId dictId;
        if (dict->dictionaryId(dictId) != Korv::eOk) return false;
        {
            // Both open before anything changes, so that a refused open leaves the
            // dictionary as it was.
            KvDbObjectPointer<KvDbDictionary> owner(dictId, KvDb::kForWrite);
            KvDbObjectPointer<KvDbObject> style(styleId, KvDb::kForWrite);
            if (owner.openStatus() != Korv::eOk || style.openStatus() != Korv::eOk) return false;
            if (owner->remove(styleId) != Korv::eOk) return false;
            if (style->erase() != Korv::eOk) return false;
        }
        for (int i = 0; i < orphans.length(); ++i) {
            KvDbObjectPointer<KvDbObject> object(orphans[i], KvDb::kForWrite);
            if (object.openStatus() == Korv::eOk) (void)object->erase();
        }
        return true;
    }

    bool renameStyle(const KvRxClass* cls, const CString& oldName, const CString& newName,
                     KvDbDatabase* drawing) override {
        if (oldName.IsEmpty() || newName.IsEmpty()) return false;
        std::unique_ptr<QelDict> dict(getStyleDictionary(cls, orWorking(drawing)));
        if (!present(dict.get())) return false;
        return dict->rename(oldName.GetString(), newName.GetString()) == Korv::eOk;
    }

    bool removeNamePrefix(CString& name) override {
        if (name.GetLength() < 3 || name[0] != L'[' || name[2] != L']') return false;
        name = name.Mid(3);
        return true;
    }

    bool isValidStyleName(const CString& name) override {
        if (name.FindOneOf(L"/\\|:`\";,*=?<>") >= 0) return false;
        CString trimmed = name;
        trimmed.Trim();
        return trimmed == name;
    }

    QelDict* getStyleDictionary(const KvRxClass* cls, KvDbDatabase* drawing) override {
        KvDbDatabase* db = orWorking(drawing);
        if (!cls || !db) return nullptr;
        const std::wstring className = cls->name() ? cls->name() : L"";
        if (className.empty()) return nullptr;
        if (className.find(L"ZevaDict") == std::wstring::npos) {
            // The host kinds: every style class the architecture framework files in a dictionary.
            const wchar_t* key = qelarch::styleDictionaryName(cls);
            if (!key) return nullptr;
            return new QelDict(key, const_cast<KvRxClass*>(cls), db);
        }
        for (const SystemKind& kind : kSystemKinds) {
            if (className != kind.dictionaryClass) continue;
            // A module that is not loaded has not registered its classes.
            if (!kvrxFindKvRxClass(kind.requiredClass)) return nullptr;
            return kind.create(kind.settingsClass, cls, db);
        }
        return nullptr;
    }

private:
    static bool present(const QelDict* dict) { return dict && dict->isPresent(); }

    static bool offerable(KvDbObjectId blockId) {
        KvDbObjectPointer<KvDbBlockTableRecord> block(blockId, KvDb::kForRead);
        return block.openStatus() == Korv::eOk && qelarch::acceptsBlockRecord(block.object());
    }

    // Each drawing the current drawing's external references were attached from,
    // read into a side drawing that lives for the call of `visit` only.
    template <class Visit>
    static void forEachReferenceDrawing(Visit visit) {
        const QzArray<xref>& xrefs = ZevaDbApp::getXRefsMap();
        for (INT_PTR i = 0; i < xrefs.GetSize(); ++i) {
            std::wstring path;
            {
                KvDbObjectPointer<KvDbBlockTableRecord> block(xrefs[i].defId, KvDb::kForRead);
                if (block.openStatus() != Korv::eOk) continue;
                KvDbDatabase* attached = block->xrefDatabase(false);
                if (!attached || kvdbOriginalXrefFullPathFor(attached, path) != Korv::eOk) continue;
            }
            KvDbDatabase side(false, true);
            if (zeva::ui::readDrawingFile(&side, CString(path.c_str()), KvDb::kForReadAndAllShare) != Korv::eOk)
                continue;
            visit(side);
        }
    }

    static void componentObjects(KvDbObjectId styleId, KvDbObjectIdArray& objects, bool& ok) {
        KvDbObjectPointer<QelDbStyle> style(styleId, KvDb::kForRead);
        if (style.openStatus() != Korv::eOk) {
            ok = false;
            return;
        }
        KvArray<int> indices;
        QelRmCStringArray componentNames;
        KvDbObjectIdArray materials;
        if (style->getMaterialComponents(indices, componentNames, materials) != Korv::eOk) {
            ok = false;
            return;
        }
        for (int i = 0; i < materials.length(); ++i)
            if (!materials[i].isNull() && !objects.contains(materials[i])) objects.append(materials[i]);
    }

    // The objects of the style's components that no other style of the
    // dictionary refers to. False when the walk could not be finished: then
    // nothing may be erased, since an unvisited style might use them.
    static bool collectOrphans(const QelDict& dict, KvDbObjectId styleId, KvDbObjectIdArray& orphans) {
        try {
            bool ok = true;
            componentObjects(styleId, orphans, ok);
            if (!ok) return false;
            std::vector<std::wstring> names;
            KvDbObjectIdArray ids;
            if (dict.getNameList(names, ids) != Korv::eOk) return false;
            for (int i = 0; i < ids.length(); ++i) {
                if (ids[i] == styleId) continue;
                KvDbObjectIdArray used;
                componentObjects(ids[i], used, ok);
                if (!ok) return false;
                for (int k = 0; k < used.length(); ++k) orphans.remove(used[k]);
            }
            return true;
        } catch (...) {
            return false;
        }
    }

    QzArray<const KvRxClass*> mCachedClasses;
    QzArray<QzArray<CString>> mCachedNames;
    QzArray<CString> mCachedBlockNames;
};

} // namespace

QzUiStyleManager::QzUiStyleManager() {
    wchar_t buffer[200] = {};
    CString folder = ::GetTempPathW(200, buffer) != 0 ? CString(buffer) : CString(L"C:\\");
    mBackupPath.Format(L"%sZeva %s temp files\\zeva_temp.kv$", folder.GetString(),
                       ZevaDbApp::get_QZ_SYMBOLIC_VERSION());
}

QzUiStyleManager::~QzUiStyleManager() = default;

QzUiStyleManager& QzUiStyleManager::instance() {
    static std::unique_ptr<QzUiStyleManager> theInstance;
    if (!theInstance) theInstance = std::make_unique<QzUiStyleManagerImp>();
    return *theInstance;
}

namespace zeva::ui {

namespace {
void reportFile(const wchar_t* what, const CString& path, Korv::ErrorStatus status) {
    CString text;
    text.Format(L"%s\n%s\nError status: %s", what, path.GetString(), korvErrorStatusText(status));
    (void)AfxMessageBox(text.GetString(), MB_OK);
}
} // namespace

Korv::ErrorStatus readDrawingFile(KvDbDatabase* drawing, const CString& path, KvDb::OpenFileMode openMode) {
    if (!drawing || path.IsEmpty()) return Korv::eBadInput;
    const Korv::ErrorStatus status = drawing->readDwgFile(path.GetString(), openMode, false, nullptr);
    if (status == Korv::eOk) {
        // Drawings of the earlier product file some entries under older names.
        if (auto* priorities = zevaQueryService<ZevaIfPriorities>(L"ZevaDbVarsPriorities"))
            (void)priorities->renameDictEntries(drawing);
        return status;
    }
    // 76 and 72 are the host's statuses for a missing and a locked drawing file.
    const wchar_t* what = status == Korv::eAlreadyOpen        ? L"File not found: "
                          : status == Korv::eAlreadyWriteOpen ? L"Cannot access file: "
                                                              : L"Cannot open file: ";
    reportFile(what, path, status);
    return status;
}

Korv::ErrorStatus writeDrawingFile(KvDbDatabase* drawing, const CString& path) {
    if (!drawing || path.IsEmpty()) return Korv::eBadInput;
    const Korv::ErrorStatus status = drawing->saveAs(path.GetString());
    if (status != Korv::eOk) reportFile(L"Cannot write file: ", path, status);
    return status;
}

} // namespace zeva::ui

// Room-book surface materials of exported spaces: from the materials file or from a
// catalogue drawing, names found in neither generated and reported after the export.
#include <memory>

#include "JnDbExportManagerImp.h"
#include "ZevaBaseDb/JnDbDwgManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaQntSupport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbIdMapping.h"
#include "qelproject/QelRoomBook.h"

namespace {
constexpr const wchar_t* kTemporaryStyle = L"QelCsTmpStyle";

KvDbDatabase* materialDrawing() { return kvdbHostApplicationServices()->workingDatabase(); }

// Removes a style from the drawing's surface-material styles and erases it; true when both worked.
bool removeSurfaceMaterialStyle(KvDbDatabase* db, const wchar_t* name) {
    QelDictRbkSurfaceMaterialStyle dict(db);
    const KvDbObjectId id = dict.getAt(name);
    KvDbObjectId dictId;
    if (id.isNull() || dict.dictionaryId(dictId) != Korv::eOk) return false;
    KvDbDictionary* d = nullptr;
    if (kvdbOpenObject(d, dictId, KvDb::kForWrite) != Korv::eOk) return false;
    const bool removed = d->remove(id) == Korv::eOk;
    d->close();
    if (!removed) return false;
    KvDbObject* style = nullptr;
    if (kvdbOpenObject(style, id, KvDb::kForWrite) != Korv::eOk) return false;
    const bool erased = style->erase() == Korv::eOk;
    style->close();
    return erased;
}

// Copies the settings of one style into another (the name stays).
void copyStyleData(KvDbObjectId from, KvDbObjectId to) {
    QelDbRbkSurfaceMaterialStyle *source = nullptr, *target = nullptr;
    if (kvdbOpenObject(source, from, KvDb::kForRead) != Korv::eOk) return;
    if (kvdbOpenObject(target, to, KvDb::kForWrite) == Korv::eOk) {
        (void)target->setData(source->data());
        (void)target->setDescription(source->description().c_str());
        target->close();
    }
    source->close();
}
} // namespace

void JnDbExportManagerImp::parseMaterialList(const CString& list, KvArray<KvDbObjectId>& ids) {
    const std::wstring text = list.GetString();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L',', start);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring part = text.substr(start, end - start);
        if (!part.empty()) {
            KvDbObjectId id;
            zq::findOrCopyRoomBookStyle(part.c_str(), id, materialDrawing());
            if (!id.isNull()) ids.append(id);
        }
        start = end + 1;
    }
}

void JnDbExportManagerImp::setSpaceSurfaceMaterialStyle(KvDbObject* space, KvDbObjectId style) {
    if (space == nullptr || !space->isWriteEnabled() || style.isNull() || !style.isValid()) return;
    QelRbkExtendedDataSpace data;
    // A space without its data keeps the defaults, which the lines below overwrite.
    (void)QelDbRbkStandardManager::instance()->getSpaceDataEx(space, data);
    if (data.surfaceMaterialStyle == style && data.mode == 1) return;
    data.surfaceMaterialStyle = style;
    data.mode = 1;
    (void)QelDbRbkStandardManager::instance()->setSpaceDataEx(space, data);
}

void JnDbExportManagerImp::assignCatalogMaterial(KvDbObject* space, const CString& name) {
    if (space == nullptr || !space->isWriteEnabled() || name.IsEmpty()) return;
    QelDbRbkMaterialManager* manager = QelDbRbkMaterialManager::instance();
    if (manager->setWorkingSurfaceMaterialStyle(name.GetString(), materialDrawing()) != Korv::eOk) return;
    const std::wstring key = name.GetString();
    if (jnexport::generatedMaterials().count(key) == 0) {
        if (QelRbkSurfaceMaterialStyleData* data = manager->getWorkingSurfaceMaterialStyleData()) {
            data->text = key;
            CString lists[4];
            if (!JnDbAreaRoomManager::instance().getMaterial(name, lists[0], lists[1], lists[2], lists[3]))
                exportLogLine((L"Could not find material " + key +
                               L" in Trelvo material catalog, generating material based on standard.")
                                  .c_str());
            for (int i = 0; i < 4; ++i) {
                KvArray<KvDbObjectId> ids;
                parseMaterialList(lists[i], ids);
                if (ids.isEmpty()) continue;
                data->entries[i].inUse = 1;
                data->entries[i].materials = ids;
            }
            (void)manager->saveWorkingSurfaceMaterialStyle();
        }
        jnexport::generatedMaterials().insert(key);
    }
    setSpaceSurfaceMaterialStyle(space, manager->getWorkingSurfaceMaterialStyle());
    manager->finishSurfaceMaterialCommand();
}

void JnDbExportManagerImp::assignDrawingMaterial(KvDbObject* space, const CString& name, const CString& catalog) {
    if (space == nullptr || !space->isWriteEnabled() || name.IsEmpty()) return;
    KvDbDatabase* db = space->database();
    if (db == nullptr) return;
    const std::wstring key = name.GetString();
    QelDictRbkSurfaceMaterialStyle dict(db);
    const bool existed = !dict.getAt(key.c_str()).isNull();
    bool notInCatalogue = false;
    if (jnexport::generatedMaterials().count(key) == 0) {
        if (!catalog.IsEmpty()) {
            std::unique_ptr<KvDbDatabase> side(new KvDbDatabase(false, true));
            if (side->readDwgFile(catalog.GetString(), _SH_DENYWR) == Korv::eOk) {
                QelDictRbkSurfaceMaterialStyle sideDict(side.get());
                const KvDbObjectId sideStyle = sideDict.getAt(key.c_str());
                KvDbObjectId sideDictId, dictId;
                if (sideStyle.isNull() || sideDict.dictionaryId(sideDictId) != Korv::eOk ||
                    dict.dictionaryId(dictId, true) != Korv::eOk) {
                    notInCatalogue = true;
                } else {
                    // An existing style takes the catalogue's settings through a temporary copy.
                    const std::wstring cloneName = existed ? kTemporaryStyle : key;
                    if (existed) (void)sideDict.rename(key.c_str(), cloneName.c_str());
                    KvDbObjectIdArray ids;
                    ids.append(sideStyle);
                    KvDbIdMapping map;
                    if (db->wblockCloneObjects(ids, dictId, map, KvDb::kDrcIgnore) == Korv::eOk) {
                        KvDbIdPair pair(sideStyle, KvDbObjectId(), false);
                        if (map.compute(pair) && !pair.value().isNull()) {
                            copyStyleData(sideStyle, pair.value());
                            if (existed) {
                                copyStyleData(pair.value(), dict.getAt(key.c_str()));
                                (void)removeSurfaceMaterialStyle(db, kTemporaryStyle);
                            }
                        }
                    }
                    if (existed) (void)sideDict.rename(cloneName.c_str(), key.c_str());
                }
            }
            jnexport::generatedMaterials().insert(key);
        }
    }
    const KvDbObjectId candidate = notInCatalogue ? KvDbObjectId() : dict.getAt(key.c_str());
    if (!candidate.isNull()) {
        setSpaceSurfaceMaterialStyle(space, candidate);
        return;
    }
    exportLogLine((L"The " + key + L" material was not found in catalog!\n Generating surface material.").c_str());
    jnexport::generatedMaterials().erase(key);
    jnexport::missingMaterials().insert(key);
    assignCatalogMaterial(space, name);
}

void JnDbExportManagerImp::reportMissingMaterials(uintptr_t parentWindow) {
    if (jnexport::missingMaterials().empty()) return;
    JnDbDwgManager* manager = ZevaDbApp::getDwgManager();
    // Without a drawing manager (a batch run) there is no one to tell.
    if (manager == nullptr) return;
    std::wstring content = jnexport::text(5393);
    for (const std::wstring& name : jnexport::missingMaterials()) content += L"\r\n   " + name;
    (void)manager->taskDialog(reinterpret_cast<CWnd*>(parentWindow), jnexport::text(5391).c_str(),
                              jnexport::text(5392).c_str(), content.c_str(), L"MissingMaterials",
                              jnexport::text(5068).c_str(), 11559, 48, true);
}

void JnDbExportManagerImp::showMissingMaterials(uint64_t parentWindow) {
    reportMissingMaterials(static_cast<uintptr_t>(parentWindow));
}

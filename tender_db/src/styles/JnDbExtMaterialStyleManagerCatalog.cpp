/// \file The outside-materials catalogue: a drawing file of material styles held open
/// beside the working drawing, its style operations and the cache of its styles.
#include <memory>

#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "qelbase/QelStrObjIdList.h"
#include "core/ZevaGaebExportDbModule.h"

namespace {

bool validType(int type) { return type >= 0 && type <= 2; }

/// The style dictionary of the type made available (created when missing).
bool makeAvailable(ZevaDictExtMaterialStyle& dict) { return dict.openDictionary(false, true) == Korv::eOk; }

JnDbExtMaterialStyleData standardData(int type) {
    JnDbExtMaterialStyleData data;
    data.setName(QelDict::standardEntryName());
    data.getMaterials().setType(JnDbExtCatalogDataGroup::kGroup);
    data.setCatalogType(type);
    return data;
}

int currentType() { return JnDbExtCatalogsManager::instance().currentExtCatalog(); }

} // namespace

Korv::ErrorStatus JnDbExtMaterialStyleManager::openExternalMaterialsCatalog(const CString& requested) {
    // Opening always ends the open catalogue; its unsaved changes are dropped.
    delete mCatalog;
    mCatalog = nullptr;
    CString path = requested.IsEmpty() ? getDefaultMaterialsCatalogName() : requested;
    if (!zg::fileExists(path)) {
        std::unique_ptr<KvDbDatabase> created(new KvDbDatabase(true, true));
        // A new catalogue carries its own tender settings.
        if (ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::getInDatabase(KvDb::kForRead, created.get()))
            vars->close();
        if (created->saveAs(path.GetString()) != Korv::eOk) path = getDefaultMaterialsCatalogName();
    }
    std::unique_ptr<KvDbDatabase> read(new KvDbDatabase(false, true));
    // Other processes may read the catalogue while it is open, not write it.
    if (read->readDwgFile(path.GetString(), _SH_DENYWR) != Korv::eOk) return Korv::eWrongFileFormat;
    mCatalog = read.release();
    bool complete = true;
    KvDbDictionary* named = nullptr;
    if (mCatalog->getNamedObjectsDictionary(named, KvDb::kForRead) == Korv::eOk) {
        for (const wchar_t* name : ZevaDictExtMaterialStyle::mCatNames) {
            KvDbObjectId id;
            if (named->getAt(name, id) != Korv::eOk) {
                complete = false;
                break;
            }
        }
        named->close();
        if (!complete)
            for (int type = 0; type <= 2; ++type)
                (void)applyStyleData(QelDict::standardEntryName(), standardData(type));
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtMaterialStyleManager::closeExternalMaterialsCatalog(bool save) {
    if (mCatalog == nullptr) return Korv::eNoDrawing;
    if (save) {
        // The atomic save keeps the previous file as "<name>.bak".
        const std::wstring file = mCatalog->filename();
        if (file.empty() || mCatalog->saveAs(file.c_str(), true) != Korv::eOk) return Korv::eBadInput;
    }
    delete mCatalog;
    mCatalog = nullptr;
    return Korv::eOk;
}

void JnDbExtMaterialStyleManager::initExtMatCatalogCache() {
    mCatalogCache.RemoveAll();
    if (mCatalog == nullptr) return;
    for (int type = 0; type <= 2; ++type) {
        ZevaDictExtMaterialStyle dict(mCatalog, type);
        if (!makeAvailable(dict)) return;
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        if (dict.getNameList(names, ids) != Korv::eOk) continue;
        for (int i = 0; i < ids.length(); ++i) {
            ZevaDbExtMaterialStyle* style = nullptr;
            if (ZevaDbExtMaterialStyle::open(style, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            JnDbExtMaterialStyleData copy = style->getData();
            copy.setName(names[static_cast<size_t>(i)].c_str());
            copy.getMaterials().computeWPSource((L" (" + names[static_cast<size_t>(i)] + L")").c_str());
            mCatalogCache.Add(copy);
            style->close();
        }
    }
}

bool JnDbExtMaterialStyleManager::createStyle(const JnDbExtMaterialStyleData& data, KvDbObjectId& id) {
    if (mCatalog == nullptr) return false;
    id = KvDbObjectId();
    ZevaDictExtMaterialStyle dict(mCatalog, data.getCatalogType());
    if (!makeAvailable(dict)) return false;
    const JnDbExtMaterialStyleData copy = data;
    KvDbObjectId existing;
    const Korv::ErrorStatus lookup = dict.getIdExact(copy.getName().GetString(), existing);
    if (lookup != Korv::eKeyAbsent) return false;
    auto* record = new ZevaDbExtMaterialStyle();
    KvDbObjectId added;
    if (dict.addNewRecord(copy.getName().GetString(), record, added) != Korv::eOk) {
        delete record;
        return false;
    }
    id = added;
    // The data goes in with the write open that proves the new record writable: a second open
    // could be refused after the first went through, and the style would stand empty.
    ZevaDbExtMaterialStyle* style = nullptr;
    if (ZevaDbExtMaterialStyle::open(style, id, KvDb::kForWrite) != Korv::eOk) return false;
    style->setData(copy);
    return style->close() == Korv::eOk;
}

Korv::ErrorStatus JnDbExtMaterialStyleManager::applyStyleData(const wchar_t* name,
                                                              const JnDbExtMaterialStyleData& data) {
    if (mCatalog == nullptr) return Korv::eNoDrawing;
    ZevaDictExtMaterialStyle dict(mCatalog, data.getCatalogType());
    if (!makeAvailable(dict)) return Korv::eBadInput;
    KvDbObjectId id;
    if (dict.getIdExact(name, id) != Korv::eOk) {
        // A new name: a dictionary that does not take the record is a refusal, not a save.
        KvDbObjectId created;
        return createStyle(data, created) ? Korv::eOk : Korv::eBadInput;
    }
    ZevaDbExtMaterialStyle* style = nullptr;
    if (Korv::ErrorStatus es = ZevaDbExtMaterialStyle::open(style, id, KvDb::kForWrite); es != Korv::eOk) return es;
    style->setData(data);
    return style->close();
}

Korv::ErrorStatus JnDbExtMaterialStyleManager::getStyleData(const wchar_t* name, JnDbExtMaterialStyleData& data) {
    if (mCatalog == nullptr) return Korv::eNoDrawing;
    const int type = currentType();
    if (!validType(type)) return Korv::eBadInput;
    ZevaDictExtMaterialStyle dict(mCatalog, type);
    if (!makeAvailable(dict)) return Korv::eBadInput;
    KvDbObjectId id;
    if (Korv::ErrorStatus es = dict.getIdExact(name, id); es != Korv::eOk) return es;
    ZevaDbExtMaterialStyle* style = nullptr;
    if (Korv::ErrorStatus es = ZevaDbExtMaterialStyle::open(style, id, KvDb::kForRead); es != Korv::eOk) return es;
    data = style->getData();
    data.setCatalogType(type);
    data.getMaterials().setCatalogType(type);
    return style->close();
}

Korv::ErrorStatus JnDbExtMaterialStyleManager::deleteStyle(const wchar_t* name) {
    if (mCatalog == nullptr) return Korv::eNoDrawing;
    const int type = currentType();
    if (!validType(type)) return Korv::eBadInput;
    ZevaDictExtMaterialStyle dict(mCatalog, type);
    if (!makeAvailable(dict)) return Korv::eBadInput;
    KvDbObjectId id;
    if (Korv::ErrorStatus es = dict.getIdExact(name, id); es != Korv::eOk) return es;
    ZevaDbExtMaterialStyle* style = nullptr;
    if (Korv::ErrorStatus es = ZevaDbExtMaterialStyle::open(style, id, KvDb::kForWrite); es != Korv::eOk) return es;
    (void)style->erase();
    return style->close();
}

Korv::ErrorStatus JnDbExtMaterialStyleManager::getRecordList(QelStrObjIdList& list, bool allCatalogs) {
    if (mCatalog == nullptr) return Korv::eNoDrawing;
    list.removeAll();
    const int current = currentType();
    if (!validType(current)) return Korv::eBadInput;
    Korv::ErrorStatus result = Korv::eOk;
    for (int type = allCatalogs ? 0 : current; type <= (allCatalogs ? 2 : current); ++type) {
        // Made for its effect (the standard style where it is missing); a dictionary that cannot be had is refused just
        // below.
        (void)ZevaDictExtMaterialStyle::getStandardStyle(mCatalog, type);
        ZevaDictExtMaterialStyle dict(mCatalog, type);
        if (!makeAvailable(dict)) {
            if (!allCatalogs) return Korv::eBadInput;
            continue;
        }
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        result = dict.getNameList(names, ids);
        for (int i = 0; i < ids.length(); ++i) list.append(names[static_cast<size_t>(i)].c_str(), ids[i]);
    }
    return result;
}

KvDbObjectId ZevaDictExtMaterialStyle::getStandardStyle(KvDbDatabase* db, int type) {
    if (db == nullptr || !validType(type)) return KvDbObjectId();
    ZevaDictExtMaterialStyle dict(db, type);
    if (!makeAvailable(dict)) return KvDbObjectId();
    KvDbObjectId id;
    if (dict.getIdExact(standardEntryName(), id) == Korv::eOk && !id.isNull()) return id;
    if (dict.openDictionary(false, false) != Korv::eOk) return KvDbObjectId();
    id = dict.standardEntryId();
    (void)JnDbExtMaterialStyleManager::instance().applyStyleData(standardEntryName(), standardData(type));
    return id;
}

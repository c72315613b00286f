// The layer manager of the working drawing.
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "LayerStandardSettings.h"
#include "WorkingDrawing.h"

#include <algorithm>
#include <cwchar>

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "qelbase/QelLayerQuery.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDict.h"

std::unique_ptr<QzDbLayerManager_> QzDbLayerManager_::mInstance;

QzDbLayerManager_::~QzDbLayerManager_() = default;

std::wstring QzDbLayerManager_::registeredCatalogName() { return QzDbLayerStandard::registeredCatalogName(); }

Korv::ErrorStatus QzDbLayerManager_::getLayerColorIndex(short& colorIndex, CString& colorName) {
    return getCurrentLayerColor(colorIndex, colorName);
}

Korv::ErrorStatus QzDbLayerManager_::getLayerKeyStyleId(KvDbObjectId& id, const wchar_t* name) {
    id = KvDbObjectId();
    if (!name || getLayerId(id, name) != Korv::eOk || id.isNull()) {
        id = KvDbObjectId();
        return Korv::eNullId;
    }
    return Korv::eOk;
}

namespace {

using zevadb::workingDb;

// Every record of a symbol table, in table order, erased ones left out.
template <class Table>
Korv::ErrorStatus records(Table* table, KvArray<KvDbObjectId>& ids) {
    KvDbSymbolTableIterator* it = nullptr;
    Korv::ErrorStatus es = table->newIterator(it, true, true);
    if (es != Korv::eOk || !it) return es != Korv::eOk ? es : Korv::eNullId;
    for (; !it->done(); it->step(true, true)) {
        KvDbObjectId id;
        if (it->getRecordId(id) == Korv::eOk) ids.append(id);
    }
    delete it;
    return Korv::eOk;
}

// The first key of the drawing setup's key style whose layer name is `layerName`.
bool setupKeyFor(KvDbDatabase* db, const wchar_t* layerName, QelLayerKey& found) {
    QelDbVarsDwgSetup* setup = nullptr;
    if (QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead, true) != Korv::eOk) return false;
    std::wstring styleName = setup->layerKeyStyleName();
    setup->close();
    QelDict dict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), db);
    QelDbLayerKeyStyle* style = nullptr;
    if (kvdbOpenObject(style, dict.getAt(styleName.c_str()), KvDb::kForRead) != Korv::eOk) return false;
    bool ok = false;
    for (int i = 0; i < style->numKeys() && !ok; ++i)
        if (style->keyAt(i)->layerName() == layerName) {
            found = *style->keyAt(i);
            ok = true;
        }
    style->close();
    return ok;
}

// The properties a standard layer takes.
struct LayerProps {
    std::wstring description, linetype, plotStyle;
    KvCmColor color;
    int lineweight = -3;
    bool plottable = true;
};

class QzDbLayerManagerImp_ : public QzDbLayerManager_ {
public:
    Korv::ErrorStatus createLayer(const wchar_t* name, const wchar_t* description, int colorIndex,
                                  const wchar_t* linetype, int lineweight, const wchar_t* plotStyle, bool plottable,
                                  bool frozen, bool off, bool frozenInNewViewports, bool locked) override {
        if (!name || !*name) return ZevaDb::eEmptyLayerName;
        KvDbDatabase* db = workingDb();
        if (!db) return Korv::eNoDrawing;
        KvDbLayerTable* table = nullptr;
        Korv::ErrorStatus es = db->getLayerTable(table, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        if (table->has(name)) return table->close();
        if (table->upgradeOpen() != Korv::eOk) return table->close();
        auto* rec = new KvDbLayerTableRecord();
        es = rec->setName(name);
        if (es == Korv::eOk) es = rec->setIsFrozen(frozen);
        rec->setIsOff(off);
        rec->setVPDFLT(frozenInNewViewports);
        rec->setIsLocked(locked);
        rec->setColorIndex(static_cast<short>(colorIndex));
        KvDbObjectId lt = linetypeOrContinuous(db, linetype);
        rec->setLinetypeObjectId(lt);
        if (es == Korv::eOk) es = rec->setLineWeight(lineweight);
        if (es == Korv::eOk) es = rec->setPlotStyleName(plotStyle ? plotStyle : L"");
        if (es == Korv::eOk) es = rec->setIsPlottable(plottable);
        if (es == Korv::eOk) es = table->add(rec);
        if (es != Korv::eOk) {
            table->close();
            delete rec;
            return es;
        }
        es = rec->setDescription(description ? description : L"");
        rec->close();
        table->close();
        return es;
    }

    Korv::ErrorStatus createStandardLayer(const wchar_t* layerName, KvDbObject* object) override {
        if (!layerName || !*layerName) return Korv::eBadInput;
        KvDbDatabase* db = workingDb();
        if (!db) return Korv::eNoDrawing;
        KvDbObjectId layerId;
        if (getLayerId(layerId, layerName) != Korv::eOk) {
            Korv::ErrorStatus es = createLayer(layerName, L"", 7, L"", -3, L"", true, false, false, false, false);
            if (es != Korv::eOk) return es;
        }
        LayerProps props;
        CString key;
        bool haveKey = object && getLayerKeyFor(object, key);
        if (haveKey) {
            QzDbLayerName entry(key.GetString(), true, true);
            if (!entry.found()) return Korv::eOk;
            fromEntry(entry, props);
        } else {
            bool fromName = false;
            if (object) {
                QzDbLayerName entry(layerName, true, false);
                if (entry.found()) {
                    fromEntry(entry, props);
                    fromName = true;
                }
            }
            if (!fromName) {
                QelLayerKey k;
                if (!setupKeyFor(db, layerName, k)) return Korv::eOk;
                props.description = k.description();
                props.color = k.color();
                props.linetype = k.linetype();
                props.lineweight = k.lineweight();
                props.plotStyle = k.plotStyle();
                props.plottable = k.plottable();
            }
        }
        Korv::ErrorStatus es = getLayerId(layerId, layerName);
        if (es != Korv::eOk) return es;
        KvDbLayerTableRecord* rec = nullptr;
        if (kvdbOpenObject(rec, layerId, KvDb::kForWrite) != Korv::eOk) return Korv::eOk;
        // A colour a layer cannot take (by layer, by block) leaves its colour.
        (void)rec->setDescription(props.description.c_str());
        (void)rec->setColor(props.color);
        rec->setLinetypeObjectId(standardLinetype(db, props.linetype.c_str()));
        (void)rec->setLineWeight(props.lineweight);
        (void)rec->setPlotStyleName(props.plotStyle.c_str());
        (void)rec->setIsPlottable(props.plottable);
        rec->close();
        return Korv::eOk;
    }

    Korv::ErrorStatus getEntitiesOnLayer(KvArray<KvDbObjectId>& ids, KvDbObjectId& layerId, const wchar_t* layerName,
                                         int mode, bool useCache) override {
        if (layerId.isNull()) {
            if (!layerName) return Korv::eNothingThere;
            // No such layer leaves the null id, refused below.
            (void)getLayerId(layerId, layerName);
            if (layerId.isNull()) return Korv::eBadInput;
        }
        KvDbDatabase* db = workingDb();
        if (!db) return Korv::eNoDrawing;
        std::map<KvDbObjectId, KvArray<KvDbObjectId>>& cache = mLayerEntities[db->blockTableId()];
        Korv::ErrorStatus kept = Korv::eOk;
        if (!useCache) {
            cache.clear();
            KvArray<KvDbObjectId> all;
            Korv::ErrorStatus es = QzDbEntityUtils::getDbEntities(all, nullptr, db, mode, false);
            if (es != Korv::eOk) return es;
            for (int i = 0; i < all.length(); ++i) {
                KvDbEntity* e = nullptr;
                kept = kvdbOpenObject(e, all[i], KvDb::kForRead);
                if (kept != Korv::eOk) continue;
                cache[e->layerId()].append(all[i]);
                e->close();
            }
        }
        ids.removeAll();
        auto it = cache.find(layerId);
        if (it != cache.end()) ids.append(it->second);
        return kept;
    }

    bool getLayerStates(KvArray<KvDbObjectId>& offIds, KvArray<KvDbObjectId>& lockedIds,
                        KvArray<KvDbObjectId>& frozenIds) override {
        offIds.removeAll();
        lockedIds.removeAll();
        frozenIds.removeAll();
        KvDbDatabase* db = workingDb();
        KvDbLayerTable* table = nullptr;
        if (!db || db->getLayerTable(table, KvDb::kForRead) != Korv::eOk) return false;
        KvArray<KvDbObjectId> layers;
        (void)records(table, layers);
        table->close();
        for (int i = 0; i < layers.length(); ++i) {
            KvDbLayerTableRecord* rec = nullptr;
            if (kvdbOpenObject(rec, layers[i], KvDb::kForRead) != Korv::eOk) continue;
            if (rec->isOff()) offIds.append(layers[i]);
            if (rec->isLocked()) lockedIds.append(layers[i]);
            if (rec->isFrozen()) frozenIds.append(layers[i]);
            rec->close();
        }
        return true;
    }

    Korv::ErrorStatus getLayerNamesAndIds(KvArray<KvDbObjectId>& ids, QzArray<CString>& names, bool ownOnly) override {
        KvDbDatabase* db = workingDb();
        KvDbLayerTable* table = nullptr;
        if (!db) return Korv::eNullId;
        Korv::ErrorStatus es = db->getLayerTable(table, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        KvArray<KvDbObjectId> layers;
        es = records(table, layers);
        table->close();
        for (int i = 0; i < layers.length(); ++i) {
            KvDbLayerTableRecord* rec = nullptr;
            if (kvdbOpenObject(rec, layers[i], KvDb::kForRead) != Korv::eOk) continue;
            bool skip = rec->isDependent() && (ownOnly || !rec->isResolved());
            if (!skip) {
                ids.append(layers[i]);
                names.Add(CString(rec->name().c_str()));
            }
            rec->close();
        }
        return es;
    }

    Korv::ErrorStatus getLayerNames(QzArray<CString>& names, bool ownOnly) override {
        KvArray<KvDbObjectId> ids;
        return getLayerNamesAndIds(ids, names, ownOnly);
    }

    Korv::ErrorStatus getLayerId(KvDbObjectId& id, const wchar_t* name) override {
        id = KvDbObjectId();
        KvDbDatabase* db = workingDb();
        KvDbLayerTable* table = nullptr;
        if (!db || !name || db->getLayerTable(table, KvDb::kForRead) != Korv::eOk) return Korv::eNullId;
        Korv::ErrorStatus es = table->getAt(name, id);
        table->close();
        if (es != Korv::eOk) id = KvDbObjectId();
        return es == Korv::eOk ? Korv::eOk : Korv::eNullId;
    }

    Korv::ErrorStatus getLayerName(const KvDbObjectId& id, CString& name) override {
        if (!QzDbUtils::checkId(id)) return Korv::eNullId;
        if (id.isErased()) return Korv::eWasErased;
        KvDbLayerTableRecord* rec = nullptr;
        Korv::ErrorStatus es = kvdbOpenObject(rec, id, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        name = rec->name().c_str();
        rec->close();
        return Korv::eOk;
    }

    Korv::ErrorStatus getLinetypeId(KvDbObjectId& id, const wchar_t* name, KvDbDatabase* db) override {
        id = KvDbObjectId();
        if (!db) return Korv::eNoDrawing;
        KvDbLinetypeTable* table = nullptr;
        if (!name || db->getLinetypeTable(table, KvDb::kForRead) != Korv::eOk) return Korv::eNullId;
        Korv::ErrorStatus es = table->getAt(name, id);
        table->close();
        if (es != Korv::eOk || !QzDbUtils::checkId(id)) {
            id = KvDbObjectId();
            return Korv::eNullId;
        }
        return Korv::eOk;
    }

    Korv::ErrorStatus getLinetypeName(const KvDbObjectId& id, CString& name) override {
        if (!QzDbUtils::checkId(id)) return Korv::eNullId;
        KvDbLinetypeTableRecord* rec = nullptr;
        Korv::ErrorStatus es = kvdbOpenObject(rec, id, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        name = rec->name().c_str();
        rec->close();
        return Korv::eOk;
    }

    Korv::ErrorStatus getLinetypes(KvArray<KvDbObjectId>& ids, QzArray<CString>& names) override {
        KvDbDatabase* db = workingDb();
        KvDbLinetypeTable* table = nullptr;
        if (!db) return Korv::eNullId;
        Korv::ErrorStatus es = db->getLinetypeTable(table, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        KvArray<KvDbObjectId> all;
        es = records(table, all);
        table->close();
        for (int i = 0; i < all.length(); ++i) {
            CString name;
            if (getLinetypeName(all[i], name) != Korv::eOk) continue;
            ids.append(all[i]);
            names.Add(name);
        }
        return es;
    }

    Korv::ErrorStatus getLinetypeNames(QzArray<CString>& names) override {
        KvArray<KvDbObjectId> ids;
        return getLinetypes(ids, names);
    }

    bool getLayerKeyFor(KvDbObject* object, CString& key) override {
        if (!object) return false;
        if (object->isA() == QelDbMassElem::desc()) {
            key = L"GROSSROOM";
            return true;
        }
        if (object->isA() == KvDbBlockReference::desc()) {
            key = L"SHADOW";
            return true;
        }
        if (QelDbEntity* e = QelDbEntity::cast(object)) {
            std::wstring k;
            if (!e->layerKey(k)) return false;
            key = k.c_str();
            return true;
        }
        return false;
    }

    Korv::ErrorStatus setLayersOffByKey(const wchar_t* layerKey, bool off) override {
        QzDbLayerName entry(layerKey, true, true);
        // Without the key (or with an empty layer name) every layer would match.
        if (!entry.found() || entry.layerName().empty()) return Korv::eOk;
        KvDbDatabase* db = workingDb();
        KvDbLayerTable* table = nullptr;
        if (!db) return Korv::eNoDrawing;
        Korv::ErrorStatus es = db->getLayerTable(table, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        KvArray<KvDbObjectId> layers;
        es = records(table, layers);
        table->close();
        if (es != Korv::eOk) return es;
        for (int i = 0; i < layers.length(); ++i) {
            KvDbLayerTableRecord* rec = nullptr;
            if (kvdbOpenObject(rec, layers[i], KvDb::kForWrite) != Korv::eOk) continue;
            if (rec->name().find(entry.layerName()) != std::wstring::npos) rec->setIsOff(off);
            rec->close();
        }
        return Korv::eOk;
    }

    Korv::ErrorStatus getCurrentLayerId(KvDbObjectId& id) override {
        KvDbDatabase* db = workingDb();
        id = db ? db->clayer() : KvDbObjectId();
        return QzDbUtils::checkId(id) ? Korv::eOk : Korv::eNullId;
    }

    Korv::ErrorStatus getCurrentLayerName(CString& name) override {
        KvDbObjectId id;
        if (getCurrentLayerId(id) != Korv::eOk) return Korv::eNullId;
        return getLayerName(id, name);
    }

    Korv::ErrorStatus setCurrentLayer(const KvDbObjectId& id) override {
        if (!QzDbUtils::checkId(id)) return Korv::eNullId;
        KvDbDatabase* db = id.database() ? id.database() : workingDb();
        return db->setClayer(id);
    }

    Korv::ErrorStatus queryCurrentLayer(bool* off, bool* frozen, bool* locked, bool flag) override {
        KvDbObjectId id;
        // Without a current layer the null id is asked, and the query answers for it.
        (void)getCurrentLayerId(id);
        return qelQueryLayer(id, off, frozen, locked, flag);
    }

    Korv::ErrorStatus getCurrentLayerColor(short& colorIndex, CString& colorName) override {
        KvDbObjectId id;
        // Without a current layer the null id is opened, and that refusal is the answer.
        (void)getCurrentLayerId(id);
        KvDbLayerTableRecord* rec = nullptr;
        Korv::ErrorStatus es = kvdbOpenObject(rec, id, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        colorIndex = static_cast<short>(rec->colorIndex());
        rec->close();
        colorName.Format(L"%d", static_cast<int>(colorIndex));
        return Korv::eOk;
    }

    Korv::ErrorStatus getCurrentLinetypeId(KvDbObjectId& id) override {
        KvDbDatabase* db = workingDb();
        id = KvDbObjectId();
        if (!db) return Korv::eNullId;
        std::wstring name;
        if (db->getHeaderVar(L"CELTYPE", name) == Korv::eOk && !name.empty())
            return getLinetypeId(id, name.c_str(), db);
        id = db->byLayerLinetype();
        return QzDbUtils::checkId(id) ? Korv::eOk : Korv::eNullId;
    }

    Korv::ErrorStatus getCurrentLinetypeName(CString& name) override {
        KvDbObjectId id;
        if (getCurrentLinetypeId(id) != Korv::eOk) return Korv::eNullId;
        return getLinetypeName(id, name);
    }

    bool isCurrentLayer(const wchar_t* name) override {
        CString current;
        return name && getCurrentLayerName(current) == Korv::eOk && current == name;
    }

    Korv::ErrorStatus renameLayer(const KvDbObjectId& id, const wchar_t* newName) override {
        return editLayer(id, [&](KvDbSymbolTableRecord* rec) { return rec->setName(newName); });
    }

    Korv::ErrorStatus eraseLayer(const KvDbObjectId& id) override {
        return editLayer(id, [](KvDbSymbolTableRecord* rec) { return rec->erase(); });
    }

    Korv::ErrorStatus purgeLayers(const KvArray<KvDbObjectId>& ids) override {
        if (ids.length() == 0) return Korv::eOk;
        KvDbDatabase* db = workingDb();
        if (!db) return Korv::eNoDrawing;
        KvDbObjectIdArray purgeable = ids;
        Korv::ErrorStatus es = db->purge(purgeable);
        if (es != Korv::eOk) return es;
        for (int i = 0; i < purgeable.length(); ++i) {
            KvDbObject* obj = nullptr;
            if (kvdbOpenObject(obj, purgeable[i], KvDb::kForWrite) != Korv::eOk) continue;
            zeva::eraseOpened(obj);
            obj->close();
        }
        return Korv::eOk;
    }

    Korv::ErrorStatus unlockAllLayers(bool unlock) override {
        KvDbDatabase* db = workingDb();
        if (!db) return Korv::eNoDrawing;
        QzArray<CString>& unlocked = mUnlocked[db->blockTableId()];
        if (!unlock && unlocked.GetSize() == 0) return Korv::eNotApplicable;
        KvDbLayerTable* table = nullptr;
        Korv::ErrorStatus es = db->getLayerTable(table, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        if (unlock) {
            KvArray<KvDbObjectId> layers;
            (void)records(table, layers);
            for (int i = 0; i < layers.length(); ++i) {
                KvDbLayerTableRecord* rec = nullptr;
                es = kvdbOpenObject(rec, layers[i], KvDb::kForRead);
                if (es != Korv::eOk) continue;
                if (rec->isLocked() && (es = rec->upgradeOpen()) == Korv::eOk) {
                    unlocked.Add(CString(rec->name().c_str()));
                    rec->setIsLocked(false);
                }
                rec->close();
            }
        } else {
            for (INT_PTR i = 0; i < unlocked.GetSize(); ++i) {
                KvDbLayerTableRecord* rec = nullptr;
                es = table->getAt(unlocked[i].GetString(), rec, KvDb::kForWrite);
                if (es != Korv::eOk) continue;
                rec->setIsLocked(true);
                rec->close();
            }
            unlocked.RemoveAll();
        }
        table->close();
        return es;
    }

    bool restoreLayerStates(KvArray<KvDbObjectId>& offIds, KvArray<KvDbObjectId>& lockedIds,
                            KvArray<KvDbObjectId>& frozenIds) override {
        for (int i = offIds.length() - 1; i >= 0; --i) {
            KvDbObjectId id = offIds[i];
            State s;
            if (!readState(id, s)) continue;
            bool lock = !s.locked && lockedIds.contains(id);
            bool freeze = !s.frozen && frozenIds.contains(id);
            offIds.removeAt(i);
            lockedIds.remove(id);
            frozenIds.remove(id);
            apply(id, !s.off, lock, freeze);
        }
        for (int i = lockedIds.length() - 1; i >= 0; --i) {
            KvDbObjectId id = lockedIds[i];
            State s;
            if (!readState(id, s)) continue;
            bool freeze = !s.frozen && frozenIds.contains(id);
            lockedIds.removeAt(i);
            frozenIds.remove(id);
            apply(id, false, !s.locked, freeze);
        }
        for (int i = frozenIds.length() - 1; i >= 0; --i) {
            KvDbObjectId id = frozenIds[i];
            State s;
            if (!readState(id, s)) continue;
            frozenIds.removeAt(i);
            apply(id, false, false, !s.frozen);
        }
        return true;
    }

    Korv::ErrorStatus importLayerKeyStyles(bool all) override { return QzDbLayerStandard::importLayerKeyStyles(all); }
    std::wstring getLayerStandardsFolder() override { return QzDbLayerStandard::layerStandardsFolder(); }

    std::wstring getLayerStandardName() override {
        CString name;
        QzRegistry_::getStringFromIniFile(L"GENERAL", L"LayerStandard", L"AIA(256)", name);
        std::wstring n = name.IsEmpty() ? L"AIA(256)" : name.GetString();
        size_t dot = n.find(L'.');
        return dot == std::wstring::npos ? n : n.substr(0, dot);
    }

    bool useSystemLayerKeyStyle() override;
    void setUseStandardStyle(bool flag) override { mStandardStyleSwitch = flag; }
    bool useStandardStyle() override { return mStandardStyleSwitch; }

    Korv::ErrorStatus moveEntitiesToLayer(const wchar_t* fromName, KvDbObjectId fromId, const wchar_t* toName,
                                          KvDbObjectId* toId, bool useCache, EntityFilter filter,
                                          KvArray<KvDbObjectId>* movedIds) override {
        // No such layer leaves the null id, refused below.
        if (fromId.isNull() && fromName) (void)getLayerId(fromId, fromName);
        if (fromId.isNull()) return Korv::eBadInput;
        if (isLocked(fromId)) return Korv::eNotOwner;
        KvDbObjectId target = toId ? *toId : KvDbObjectId();
        // No such layer leaves the null target, as none was asked.
        if (target.isNull() && toName && *toName) (void)getLayerId(target, toName);
        if (!target.isNull() && isLocked(target)) return Korv::eNotOwner;
        KvDbLayerTableRecord* from = nullptr;
        if (kvdbOpenObject(from, fromId, KvDb::kForRead) != Korv::eOk) return Korv::eDataMissing;
        KvArray<KvDbObjectId> entities;
        KvDbObjectId layer = fromId;
        if (getEntitiesOnLayer(entities, layer, nullptr, QzDbEntityUtils::kLayoutsOnly, useCache) != Korv::eOk) {
            from->close();
            return Korv::eDataMissing;
        }
        if (entities.length() == 0) {
            from->close();
            return Korv::eKeyAbsent;
        }
        if (target.isNull()) {
            Korv::ErrorStatus es =
                createLayer(toName, from->description().c_str(), from->colorIndex(), L"", from->lineWeight(),
                            from->plotStyleName().c_str(), from->isPlottable(), false, false, false, false);
            if (es != Korv::eOk || getLayerId(target, toName) != Korv::eOk) {
                from->close();
                return Korv::eDataMissing;
            }
        }
        from->close();
        Korv::ErrorStatus es = Korv::eOk;
        for (int i = 0; i < entities.length(); ++i) {
            KvDbEntity* e = nullptr;
            es = kvdbOpenObject(e, entities[i], KvDb::kForRead);
            if (es != Korv::eOk) continue;
            if (!filter || filter(e)) {
                es = e->upgradeOpen();
                if (es == Korv::eOk && e->isWriteEnabled() && e->setLayer(target, true) == Korv::eOk && movedIds)
                    movedIds->append(entities[i]);
            }
            e->close();
        }
        if (toId) *toId = target;
        return es;
    }

private:
    struct State {
        bool off = false, locked = false, frozen = false;
    };

    static bool readState(const KvDbObjectId& id, State& s) {
        KvDbLayerTableRecord* rec = nullptr;
        if (kvdbOpenObject(rec, id, KvDb::kForRead) != Korv::eOk) return false;
        s = State{rec->isOff(), rec->isLocked(), rec->isFrozen()};
        rec->close();
        return true;
    }

    // Switches off, locks, freezes as asked; never the other way.
    static void apply(const KvDbObjectId& id, bool switchOff, bool lock, bool freeze) {
        if (!switchOff && !lock && !freeze) return;
        KvDbLayerTableRecord* rec = nullptr;
        if (kvdbOpenObject(rec, id, KvDb::kForWrite) != Korv::eOk) return;
        if (switchOff) rec->setIsOff(true);
        if (lock) rec->setIsLocked(true);
        // The current layer cannot be frozen; it then stays thawed.
        if (freeze) (void)rec->setIsFrozen(true);
        rec->close();
    }

    // The layer-state test of moves: a locked layer refuses them.
    static bool isLocked(const KvDbObjectId& id) {
        State s;
        return readState(id, s) && s.locked;
    }

    template <class Edit>
    Korv::ErrorStatus editLayer(const KvDbObjectId& id, Edit edit) {
        KvDbDatabase* db = workingDb();
        KvDbLayerTable* table = nullptr;
        if (!db) return Korv::eNoDrawing;
        Korv::ErrorStatus es = db->getLayerTable(table, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        bool held = table->has(id);
        table->close();
        if (!held) return Korv::eBadInput;
        KvDbObject* obj = nullptr;
        es = kvdbOpenObject(obj, id, KvDb::kForWrite);
        if (es != Korv::eOk) return es;
        KvDbSymbolTableRecord* rec = KvDbSymbolTableRecord::cast(obj);
        es = rec ? edit(rec) : Korv::eWrongClass;
        obj->close();
        return es;
    }

    static void fromEntry(const QzDbLayerName& entry, LayerProps& props) {
        props.description = entry.description();
        (void)props.color.setColorIndex(static_cast<unsigned short>(entry.color()));
        props.linetype = entry.linetype();
        props.lineweight = entry.lineweight();
        props.plotStyle = entry.plotstyle();
        props.plottable = entry.plottable();
    }

    KvDbObjectId continuous(KvDbDatabase* db) { return db->continuousLinetype(); }

    KvDbObjectId linetypeOrContinuous(KvDbDatabase* db, const wchar_t* name) {
        KvDbObjectId id;
        if (name && *name && getLinetypeId(id, name, db) == Korv::eOk) return id;
        return continuous(db);
    }

    // The linetype of a standard layer, loaded from the framework's file when missing.
    KvDbObjectId standardLinetype(KvDbDatabase* db, const wchar_t* name) {
        KvDbObjectId id;
        if (!name || !*name) return continuous(db);
        if (getLinetypeId(id, name, db) == Korv::eOk) return id;
        const wchar_t* file =
            db->measurement() == KvDb::kMetric ? qelbase::metricLinetypeFile() : qelbase::imperialLinetypeFile();
        if (db->loadLineTypeFile(name, file) == Korv::eUndefinedLinetype) return continuous(db);
        // Loaded just above: the id; else the null id, as before the load.
        (void)getLinetypeId(id, name, db);
        return id;
    }

    // Per drawing (keyed by its block table): what unlockAllLayers unlocked and
    // the entities of each layer as the last rebuild found them.
    std::map<KvDbObjectId, QzArray<CString>> mUnlocked;
    std::map<KvDbObjectId, std::map<KvDbObjectId, KvArray<KvDbObjectId>>> mLayerEntities;
    bool mStandardStyleSwitch = false;
};

} // namespace

QzDbLayerManager_& QzDbLayerManager_::instance() {
    if (!mInstance) mInstance.reset(new QzDbLayerManagerImp_());
    return *mInstance;
}

// ---- settings of the layer standard ---------------------------------------------------

bool QzDbLayerManagerImp_::useSystemLayerKeyStyle() {
    QzRegistry_ reg(L"General", KvDb::kForRead, CString(), false);
    bool current = false;
    reg.getBool(L"Layer SetQZStyleCurrent", current, L"0");
    if (!current) return false;
    ZevaIfPriorities* priorities = queryIfPriorities();
    if (!priorities) return false;
    // Drawings whose priorities settings predate version 28 (or have none) take the standard.
    if (priorities->getVersion() <= 27) return true;
    QzArray<QzVarsVersionData> history;
    priorities->getVersionHistory(history);
    long largest = 0;
    for (INT_PTR i = 0; i < history.GetSize(); ++i)
        largest = std::max(largest, std::wcstol(history[i].buildNumber.GetString(), nullptr, 10));
    return largest < 100;
}

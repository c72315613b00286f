// The same-named records of another drawing, and pointing copied display
// properties to them.
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qeldisplay/QelDbDispProps.h"

namespace QzDbEntityUtils {

namespace {

template <class Table>
using TableGetter = Korv::ErrorStatus (KvDbDatabase::*)(Table*&, KvDb::OpenMode) const;

// Opens the table through its getter when the class is the table's.
template <class Table>
bool openIf(KvDbDatabase* db, const KvRxClass* cls, TableGetter<Table> get, KvDbSymbolTable*& table,
            Korv::ErrorStatus& es) {
    if (cls != Table::desc()) return false;
    Table* t = nullptr;
    es = (db->*get)(t, KvDb::kForRead);
    table = t;
    return true;
}

// The target's symbol table of the table class, opened for read; 2 for a class
// that names no table.
Korv::ErrorStatus openTable(KvDbDatabase* db, const KvRxClass* cls, KvDbSymbolTable*& table) {
    table = nullptr;
    Korv::ErrorStatus es = Korv::eNotApplicable;
    (void)(openIf<KvDbBlockTable>(db, cls, &KvDbDatabase::getBlockTable, table, es) ||
           openIf<KvDbLayerTable>(db, cls, &KvDbDatabase::getLayerTable, table, es) ||
           openIf<KvDbLinetypeTable>(db, cls, &KvDbDatabase::getLinetypeTable, table, es) ||
           openIf<KvDbTextStyleTable>(db, cls, &KvDbDatabase::getTextStyleTable, table, es) ||
           openIf<KvDbDimStyleTable>(db, cls, &KvDbDatabase::getDimStyleTable, table, es) ||
           openIf<KvDbViewTable>(db, cls, &KvDbDatabase::getViewTable, table, es) ||
           openIf<KvDbViewportTable>(db, cls, &KvDbDatabase::getViewportTable, table, es) ||
           openIf<KvDbRegAppTable>(db, cls, &KvDbDatabase::getRegAppTable, table, es) ||
           openIf<KvDbUCSTable>(db, cls, &KvDbDatabase::getUCSTable, table, es));
    return es;
}

// A look-up result that really is a record of the target (a source id handed
// back for a record that could not be read counts as none).
KvDbObjectId inTarget(KvDbDatabase* target, const KvDbObjectId& id) {
    return !id.isNull() && id.database() == target ? id : KvDbObjectId();
}

// The target's record for a reference: the same-named one, else the fallback
// (null to drop the reference).
KvDbObjectId resolved(KvDbDatabase* target, const KvRxClass* tableClass, const KvDbObjectId& ref,
                      const KvDbObjectId& fallback) {
    if (ref.isNull()) return ref;
    const KvDbObjectId found = inTarget(target, getEquivalentSymRecord(target, tableClass, ref));
    return found.isNull() ? fallback : found;
}

KvDbObjectId layerZero(KvDbDatabase* db) {
    KvDbLayerTable* t = nullptr;
    KvDbObjectId id;
    if (db->getLayerTable(t, KvDb::kForRead) == Korv::eOk) {
        (void)t->getAt(L"0", id); // every drawing has layer "0"; a miss leaves null
        t->close();
    }
    return id;
}

} // namespace

KvDbObjectId getEquivalentSymRecord(KvDbDatabase* target, const KvRxClass* tableClass, KvDbObjectId source) {
    if (target == nullptr || tableClass == nullptr || source.isNull() || !source.isValid()) return KvDbObjectId();
    KvDbDatabase* from = source.database();
    if (from == nullptr) return KvDbObjectId();
    if (from == target) return source;
    KvDbSymbolTableRecord* rec = nullptr;
    if (kvdbOpenObject(rec, source, KvDb::kForRead) != Korv::eOk) return source;
    const std::wstring name = rec->name();
    rec->close();
    KvDbSymbolTable* table = nullptr;
    if (openTable(target, tableClass, table) != Korv::eOk || table == nullptr) return source;
    KvDbObjectId found;
    if (table->getAt(name.c_str(), found, false) != Korv::eOk) found = KvDbObjectId();
    table->close();
    return found;
}

KvDbObjectId getEquivalentDictRecord(KvDbDatabase* target, QelRmCString dictName, KvDbObjectId source,
                                     bool useStandard) {
    if (target == nullptr || dictName.IsEmpty() || source.isNull() || !source.isValid()) return KvDbObjectId();
    KvDbDatabase* from = source.database();
    if (from == nullptr) return KvDbObjectId();
    if (from == target) return source;
    KvDbDictionary* dicts[2] = {nullptr, nullptr};
    KvDbDictionary* nods[2] = {nullptr, nullptr};
    KvDbObjectId result;
    KvDbDatabase* dbs[2] = {from, target};
    bool ok = true;
    for (int i = 0; i < 2 && ok; ++i) {
        ok = dbs[i]->getNamedObjectsDictionary(nods[i], KvDb::kForRead) == Korv::eOk;
        KvDbObject* entry = nullptr;
        if (ok) ok = nods[i]->getAt(dictName, entry, KvDb::kForRead) == Korv::eOk;
        if (ok && (dicts[i] = KvDbDictionary::cast(entry)) == nullptr) {
            entry->close();
            ok = false;
        }
    }
    if (ok) {
        std::wstring key;
        if (dicts[0]->nameAt(source, key) == Korv::eOk) {
            if (dicts[1]->getAt(key.c_str(), result) != Korv::eOk) {
                result = KvDbObjectId();
                if (useStandard && dicts[1]->getAt(L"Standard", result) != Korv::eOk) result = KvDbObjectId();
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (dicts[i]) dicts[i]->close();
        if (nods[i]) nods[i]->close();
    }
    return result;
}

Korv::ErrorStatus resolveEquivalentDispProps(KvDbDatabase* target, QelDbDispProps* props) {
    if (target == nullptr || props == nullptr) return Korv::eNothingThere;
    Korv::ErrorStatus last = Korv::eOk;
    std::vector<std::wstring> names;
    std::vector<QelDispComp*> comps;
    props->getDisplayComponents(names, comps);
    const KvDbObjectId zero = layerZero(target), continuous = target->continuousLinetype();
    // Layers and linetypes of every component, then the blocks of block components.
    for (QelDispComp* c : comps) {
        if (QelDispCompEnt::cast(c) == nullptr) continue;
        last = c->setLayerId(resolved(target, KvDbLayerTable::desc(), c->layerId(), zero));
        last = c->setLinetypeId(resolved(target, KvDbLinetypeTable::desc(), c->linetypeId(), continuous));
        if (auto* b = QelCustomOpeningBlock::cast(c))
            last = b->setBlockId(resolved(target, KvDbBlockTable::desc(), b->blockId(), KvDbObjectId()));
        else if (auto* m = QelCustomMemberBlock::cast(c))
            last = m->setBlockId(resolved(target, KvDbBlockTable::desc(), m->blockId(), KvDbObjectId()));
    }
    if (auto* mat = QelDbDispPropsMaterial::cast(props)) {
        auto equivalent = [&](const KvDbObjectId& id) {
            return id.isNull() ? id : inTarget(target, getEquivalentDictRecord(target, L"KORV_MATERIAL", id, false));
        };
        last = mat->setMaterialId(equivalent(mat->materialId()));
        last = mat->setBodyMaterialId(equivalent(mat->bodyMaterialId()));
        last = mat->setCutSurfaceMaterialId(equivalent(mat->cutSurfaceMaterialId()));
    }
    return last;
}

} // namespace QzDbEntityUtils

// Layouts of a drawing and the host's layout manager.
#include <algorithm>
#include <cwchar>

#include "KvDbImp.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbLayout.h"
#include "kvdb/KvDbSymbolTable.h"

KV_DEFINE_MEMBERS_CREATABLE(KvDbLayout, KvDbObject, 0, 0, 0, L"LAYOUT", nullptr)

KvDbLayout::KvDbLayout() = default;
KvDbLayout::~KvDbLayout() = default;

const std::wstring& KvDbLayout::getLayoutName() const {
    assertReadEnabled();
    return mName;
}

Korv::ErrorStatus KvDbLayout::setLayoutName(const wchar_t* name) {
    if (name == nullptr || *name == 0) return Korv::eInvalidKey;
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    assertWriteEnabled();
    mName = name;
    return Korv::eOk;
}

int KvDbLayout::getTabOrder() const {
    assertReadEnabled();
    return mTabOrder;
}

void KvDbLayout::setTabOrder(int order) {
    assertWriteEnabled();
    mTabOrder = order;
}

KvDbObjectId KvDbLayout::getBlockTableRecordId() const {
    assertReadEnabled();
    return mBlock;
}

Korv::ErrorStatus KvDbLayout::setBlockTableRecordId(const KvDbObjectId& id) {
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    assertWriteEnabled();
    mBlock = id;
    return Korv::eOk;
}

bool KvDbLayout::modelType() const { return kvdbi::compareNoCase(getLayoutName(), KVDB_MODEL_LAYOUT) == 0; }

Korv::ErrorStatus KvDbLayout::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeString(mName.c_str());
    filer->writeInt32(mTabOrder);
    filer->writeSoftPointerId(mBlock);
    return filer->filerStatus();
}

Korv::ErrorStatus KvDbLayout::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbObject::dwgInFields(filer); es != Korv::eOk) return es;
    std::wstring name;
    Korv::Int32 order = 0;
    KvDbSoftPointerId block;
    filer->readString(name);
    filer->readInt32(&order);
    filer->readSoftPointerId(&block);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    mName = name;
    mTabOrder = order;
    mBlock = block;
    return Korv::eOk;
}

// The groups other readers take a layout by: the plot settings left at their defaults, then the
// name, the flags, the tab order and the block record.
Korv::ErrorStatus KvDbLayout::dxfOutFields(KvDbDxfFiler* filer) const {
    filer->writeSubclass(L"AcDbPlotSettings");
    filer->writeItem(1, L"");
    filer->writeSubclass(L"AcDbLayout");
    filer->writeItem(1, mName);
    filer->writeInt(70, 1);
    filer->writeInt(71, mTabOrder);
    filer->writeObjectId(330, mBlock);
    return Korv::eOk;
}

namespace kvlayouts {

KvDbDatabase* dbOr(KvDbDatabase* db) { return db != nullptr ? db : kvdbHostApplicationServices()->workingDatabase(); }

// A layout name the tabs can show.
bool validLayoutName(const wchar_t* name) {
    if (name == nullptr || *name == 0 || std::wcslen(name) > 255) return false;
    return std::wcspbrk(name, L"<>/\\\":;?*|,=`") == nullptr;
}

// The layouts dictionary of the drawing (open in `mode`), made for writing when asked.
Korv::ErrorStatus openLayouts(KvDbDatabase* db, KvDbDictionary*& dict, KvDb::OpenMode mode, bool make = false) {
    dict = nullptr;
    KvDbDictionary* named = nullptr;
    if (Korv::ErrorStatus es = db->getNamedObjectsDictionary(named, make ? KvDb::kForWrite : KvDb::kForRead);
        es != Korv::eOk)
        return es;
    KvDbObject* object = nullptr;
    Korv::ErrorStatus es = named->getAt(KVDB_LAYOUT_DICTIONARY, object, mode);
    if (es == Korv::eKeyAbsent && make) {
        auto* made = new KvDbDictionary();
        KvDbObjectId id;
        es = named->setAt(KVDB_LAYOUT_DICTIONARY, made, id);
        if (es != Korv::eOk) delete made;
        else object = made; // a new entry stays open for write
    }
    named->close();
    if (es != Korv::eOk) return es;
    dict = KvDbDictionary::cast(object);
    if (dict == nullptr) {
        object->close();
        return Korv::eWrongClass;
    }
    return Korv::eOk;
}

struct LayoutEntry {
    std::wstring key;
    KvDbObjectId id;
    std::wstring name;
    int tab = 0;
    KvDbObjectId block;
};

// Every layout of the drawing, in dictionary order.
std::vector<LayoutEntry> readLayouts(KvDbDatabase* db) {
    std::vector<LayoutEntry> out;
    KvDbDictionary* dict = nullptr;
    if (openLayouts(db, dict, KvDb::kForRead) != Korv::eOk) return out;
    KvDbDictionaryIterator* it = dict->newIterator();
    for (; it != nullptr && !it->done(); it->next()) {
        KvDbLayout* layout = nullptr;
        if (kvdbOpenObject(layout, it->objectId(), KvDb::kForRead) != Korv::eOk) continue;
        out.push_back({it->name(), layout->objectId(), layout->getLayoutName(), layout->getTabOrder(),
                       layout->getBlockTableRecordId()});
        layout->close();
    }
    delete it;
    dict->close();
    return out;
}

const LayoutEntry* byName(const std::vector<LayoutEntry>& all, const wchar_t* name) {
    for (const LayoutEntry& e : all)
        if (kvdbi::compareNoCase(e.name, name) == 0) return &e;
    return nullptr;
}

// Files a new layout object under its name in the layouts dictionary (open for write).
Korv::ErrorStatus addLayoutTo(KvDbDictionary* dict, const wchar_t* name, int tab, const KvDbObjectId& block,
                              KvDbObjectId& id) {
    auto* layout = new KvDbLayout();
    (void)layout->setLayoutName(name); // a new object is open for write; the name was checked
    layout->setTabOrder(tab);
    (void)layout->setBlockTableRecordId(block); // open for write
    Korv::ErrorStatus es = dict->setAt(name, layout, id);
    if (es == Korv::eOk) layout->close();
    else delete layout;
    return es;
}

Korv::ErrorStatus addLayout(KvDbDatabase* db, const wchar_t* name, int tab, const KvDbObjectId& block,
                            KvDbObjectId& id) {
    KvDbDictionary* dict = nullptr;
    if (Korv::ErrorStatus es = openLayouts(db, dict, KvDb::kForWrite, true); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = addLayoutTo(dict, name, tab, block, id);
    dict->close();
    return es;
}

} // namespace kvlayouts
using namespace kvlayouts;

KvDbObjectId kvdbLayoutOfBlock(const KvDbObjectId& blockId) {
    KvDbDatabase* db = blockId.database();
    if (db == nullptr || blockId.isNull()) return KvDbObjectId();
    for (const LayoutEntry& e : readLayouts(db))
        if (e.block == blockId) return e.id;
    return KvDbObjectId();
}

Korv::ErrorStatus kvdbi::eraseBlockRecord(const KvDbObjectId& id) {
    KvDbBlockTableRecord* block = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(block, id, KvDb::kForWrite); es != Korv::eOk) return es;
    ++kvdbi::gLayoutDeletion;
    const Korv::ErrorStatus es = block->erase();
    --kvdbi::gLayoutDeletion;
    block->close();
    return es;
}

Korv::ErrorStatus kvdbi::addDefaultLayouts(KvDbDatabase* db, const KvDbObjectId& paper, const KvDbObjectId& paper0) {
    KvDbObjectId id;
    if (Korv::ErrorStatus es = addLayout(db, KVDB_MODEL_LAYOUT, 0, db->modelSpaceId(), id); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = addLayout(db, L"Layout1", 1, paper, id); es != Korv::eOk) return es;
    return addLayout(db, L"Layout2", 2, paper0, id);
}

Korv::ErrorStatus kvdbi::takeFileLayouts(KvDbDatabase* db, const std::vector<FileLayout>& layouts) {
    const std::vector<LayoutEntry> before = readLayouts(db);
    KvDbDictionary* dict = nullptr;
    if (Korv::ErrorStatus es = openLayouts(db, dict, KvDb::kForWrite, true); es != Korv::eOk) return es;
    const bool modelGiven = std::any_of(layouts.begin(), layouts.end(),
                                        [db](const FileLayout& l) { return l.block == db->modelSpaceId(); });
    std::vector<KvDbObjectId> freed;
    Korv::ErrorStatus es = Korv::eOk;
    for (const LayoutEntry& e : before) {
        if (e.block == db->modelSpaceId() && !modelGiven) continue;
        KvDbObjectId gone;
        if ((es = dict->remove(e.key.c_str(), gone)) != Korv::eOk) break;
        KvDbLayout* layout = nullptr;
        if ((es = kvdbOpenObject(layout, gone, KvDb::kForWrite)) != Korv::eOk) break;
        es = layout->erase();
        layout->close();
        if (es != Korv::eOk) break;
        if (std::none_of(layouts.begin(), layouts.end(), [&e](const FileLayout& l) { return l.block == e.block; }))
            freed.push_back(e.block);
    }
    for (size_t k = 0; es == Korv::eOk && k < layouts.size(); ++k) {
        KvDbObjectId id;
        es = addLayoutTo(dict, layouts[k].name.c_str(), layouts[k].tab, layouts[k].block, id);
    }
    dict->close();
    if (es != Korv::eOk) return es;
    // A paper-space block the drawing made for a default layout the file does not have would be
    // a tab without a layout (other readers drop it as an orphan).
    for (const KvDbObjectId& id : freed) {
        if (id == db->paperSpaceId() || id.isNull() || id.isErased()) continue;
        bool empty = false;
        if (KvDbBlockTableRecord* block = nullptr; kvdbOpenObject(block, id, KvDb::kForRead) == Korv::eOk) {
            empty = block->entityIds().isEmpty();
            block->close();
        }
        if (empty && (es = eraseBlockRecord(id)) != Korv::eOk) return es;
    }
    return Korv::eOk;
}

KvDbLayoutManager::~KvDbLayoutManager() = default;

Korv::ErrorStatus KvDbLayoutManager::findLayoutNamed(const wchar_t* name, KvDbObjectId& id, KvDbDatabase* db) const {
    id.setNull();
    db = dbOr(db);
    if (db == nullptr || name == nullptr) return Korv::eBadInput;
    std::vector<LayoutEntry> all = readLayouts(db);
    const LayoutEntry* e = byName(all, name);
    if (e == nullptr) return Korv::eKeyAbsent;
    id = e->id;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbLayoutManager::layouts(std::vector<KvDbObjectId>& ids, KvDbDatabase* db) const {
    ids.clear();
    db = dbOr(db);
    if (db == nullptr) return Korv::eBadInput;
    std::vector<LayoutEntry> all = readLayouts(db);
    std::stable_sort(all.begin(), all.end(), [](const LayoutEntry& a, const LayoutEntry& b) { return a.tab < b.tab; });
    for (const LayoutEntry& e : all) ids.push_back(e.id);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbLayoutManager::renameLayout(const wchar_t* oldName, const wchar_t* newName, KvDbDatabase* db) {
    db = dbOr(db);
    if (db == nullptr || oldName == nullptr) return Korv::eBadInput;
    std::vector<LayoutEntry> all = readLayouts(db);
    const LayoutEntry* e = byName(all, oldName);
    if (e == nullptr) return Korv::eKeyAbsent;
    if (kvdbi::compareNoCase(e->name, KVDB_MODEL_LAYOUT) == 0) return Korv::eNotApplicable;
    if (!validLayoutName(newName)) return Korv::eInvalidKey;
    const LayoutEntry* other = byName(all, newName);
    if (other != nullptr && other->id != e->id) return Korv::eDuplicateKey;
    KvDbDictionary* dict = nullptr;
    if (Korv::ErrorStatus es = openLayouts(db, dict, KvDb::kForWrite); es != Korv::eOk) return es;
    Korv::ErrorStatus es = e->key == newName ? Korv::eOk : dict->setName(e->key.c_str(), newName);
    dict->close();
    if (es != Korv::eOk) return es;
    KvDbLayout* layout = nullptr;
    if ((es = kvdbOpenObject(layout, e->id, KvDb::kForWrite)) != Korv::eOk) return es;
    es = layout->setLayoutName(newName);
    layout->close();
    if (es == Korv::eOk && kvdbi::compareNoCase(db->activeLayoutName(), e->name) == 0) db->setActiveLayoutName(newName);
    return es;
}

Korv::ErrorStatus KvDbLayoutManager::deleteLayout(const wchar_t* name, KvDbDatabase* db) {
    db = dbOr(db);
    if (db == nullptr || name == nullptr) return Korv::eBadInput;
    std::vector<LayoutEntry> all = readLayouts(db);
    const LayoutEntry* e = byName(all, name);
    if (e == nullptr) return Korv::eKeyAbsent;
    if (kvdbi::compareNoCase(e->name, KVDB_MODEL_LAYOUT) == 0 || e->block == db->modelSpaceId())
        return Korv::eNotApplicable;
    // The block goes first: a layout that lost its block would name nothing.
    if (!e->block.isNull() && !e->block.isErased()) {
        if (Korv::ErrorStatus es = kvdbi::eraseBlockRecord(e->block); es != Korv::eOk) return es;
    }
    KvDbLayout* layout = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(layout, e->id, KvDb::kForWrite); es != Korv::eOk) return es;
    Korv::ErrorStatus es = layout->erase();
    layout->close();
    if (es != Korv::eOk) return es;
    if (kvdbi::compareNoCase(db->activeLayoutName(), e->name) == 0) {
        db->setActiveLayoutName(KVDB_MODEL_LAYOUT);
        (void)db->setTilemode(true); // a switch takes any value
    }
    return Korv::eOk;
}

Korv::ErrorStatus KvDbLayoutManager::createLayout(const wchar_t* name, KvDbObjectId& layoutId, KvDbObjectId& blockId,
                                                  KvDbDatabase* db) {
    layoutId.setNull();
    blockId.setNull();
    db = dbOr(db);
    if (db == nullptr) return Korv::eBadInput;
    if (!validLayoutName(name)) return Korv::eInvalidKey;
    std::vector<LayoutEntry> all = readLayouts(db);
    if (byName(all, name) != nullptr) return Korv::eDuplicateKey;
    int tab = 0;
    for (const LayoutEntry& e : all) tab = std::max(tab, e.tab + 1);
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForWrite); es != Korv::eOk) return es;
    std::wstring blockName = KVDB_PAPER_SPACE;
    for (int n = 0; table->has(blockName.c_str()); ++n) blockName = KVDB_PAPER_SPACE + std::to_wstring(n);
    auto* block = new KvDbBlockTableRecord();
    Korv::ErrorStatus es = block->setName(blockName.c_str());
    if (es == Korv::eOk) es = table->add(blockId, block);
    table->close();
    if (es != Korv::eOk) {
        delete block;
        blockId.setNull();
        return es;
    }
    block->close();
    es = addLayout(db, name, tab, blockId, layoutId);
    if (es != Korv::eOk) {
        // No paper-space block without its layout.
        (void)kvdbi::eraseBlockRecord(blockId); // a block just made: cannot fail
        blockId.setNull();
    }
    return es;
}

std::wstring KvDbLayoutManager::getActiveLayoutName(KvDbDatabase* db) const {
    db = dbOr(db);
    return db != nullptr ? db->activeLayoutName() : std::wstring(KVDB_MODEL_LAYOUT);
}

Korv::ErrorStatus KvDbLayoutManager::setCurrentLayout(const wchar_t* name, KvDbDatabase* db) {
    db = dbOr(db);
    if (db == nullptr || name == nullptr) return Korv::eBadInput;
    std::vector<LayoutEntry> all = readLayouts(db);
    const LayoutEntry* e = byName(all, name);
    if (e == nullptr) return Korv::eKeyAbsent;
    db->setActiveLayoutName(e->name.c_str());
    return db->setTilemode(e->block == db->modelSpaceId());
}

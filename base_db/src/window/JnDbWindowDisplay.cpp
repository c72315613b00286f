// Window display properties for free muntins: display properties that apply,
// overrides, muntin blocks and custom window blocks.
#include "ZevaBaseDb/JnDbWindowDisplay.h"
#include "../utils/WorkingDrawing.h"

#include <algorithm>
#include <cwctype>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbPutOnLayer.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDbOverride.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"
#include "volumod/Epsilon.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfDormex.h"

namespace {

using zevadb::workingDb;

bool isClassNamed(const KvRxClass* cls, const wchar_t* name) {
    const KvRxClass* named = kvrxFindKvRxClass(name);
    return named != nullptr && cls == named;
}

// Closes an open object when the pointer goes.
struct CloseDeleter {
    void operator()(KvDbObject* o) const {
        if (o) o->close();
    }
};
template <class T>
using Opened = std::unique_ptr<T, CloseDeleter>;

template <class T>
Opened<T> openAs(KvDbObjectId id, KvDb::OpenMode mode) {
    T* p = nullptr;
    if (id.isNull() || kvdbOpenObject(p, id, mode) != Korv::eOk) return Opened<T>();
    return Opened<T>(p);
}

// The representation of the class in the set for the configuration and direction.
Korv::ErrorStatus repFor(const KvRxClass* cls, KvDbObjectId configId, const KvGeVector3d& dir, KvDbObjectId& rep) {
    QelDbDispRepSet* set = jnwindow::openViewRepSet(configId, dir);
    if (set == nullptr) return Korv::eNothingThere;
    const KvDbObjectId setId = set->objectId();
    set->close();
    return jnwindow::findDisplayRep(cls, setId, rep);
}

// The style of a host window; for another object (a roof window) the one the
// roof service reports, null without the roof module.
KvDbObjectId windowStyleOf(const KvDbObject* window) {
    KvDbObjectId styleId;
    if (window == nullptr) return styleId;
    if (window->isA() == QelDbWindow::desc()) {
        if (const QelDbGeo* geo = QelDbGeo::cast(window)) styleId = geo->styleId();
    } else if (ZevaIfDormex* roof = QzDbUtils::queryIfDormex()) {
        styleId = roof->getRoofWindowStyleId(window);
    }
    return styleId;
}

// The material the window's muntins (its component 4) show: the window's own
// material override for them, else its style's, else the drawing's standard
// material.
KvDbObjectId muntinMaterialOf(KvDbDatabase* db, KvDbObjectId windowId) {
    constexpr int kMuntins = 4;
    QelDict materials(QelDbMaterialDef::dictionaryName(), QelDbMaterialDef::desc(), db);
    KvDbObjectId material = materials.isUsable() ? materials.getAt(L"Standard") : KvDbObjectId();
    Opened<KvDbObject> window = openAs<KvDbObject>(windowId, KvDb::kForRead);
    if (!window) return material;
    if (const QelDbGeo* geo = QelDbGeo::cast(window.get()))
        for (int i = 0; i < geo->numOverrides(); ++i)
            if (const QelDbMaterialOverride* o = QelDbMaterialOverride::cast(geo->overrideAt(i));
                o && o->componentIndex() == kMuntins)
                return o->materialId();
    Opened<QelDbStyle> style = openAs<QelDbStyle>(windowStyleOf(window.get()), KvDb::kForRead);
    KvArray<int> indices;
    QelRmCStringArray names;
    KvDbObjectIdArray ids;
    if (style && style->getMaterialComponents(indices, names, ids) == Korv::eOk)
        for (int i = 0; i < indices.length() && i < ids.length(); ++i)
            if (indices[i] == kMuntins) return ids[i];
    return material;
}

} // namespace

namespace jnwindow {

const KvGeVector3d* viewDirections() {
    static const KvGeVector3d dirs[kViewDirectionCount] = {KvGeVector3d(1, 1, 1), KvGeVector3d(1, 0, 0),
                                                           KvGeVector3d(-1, 0, 0), KvGeVector3d(0, 1, 0),
                                                           KvGeVector3d(0, -1, 0)};
    return dirs;
}

Korv::ErrorStatus getDisplayConfigurations(KvDbObjectIdArray& ids) {
    KvDbDatabase* db = workingDb();
    if (db == nullptr) return Korv::eNoDrawing;
    std::vector<std::wstring> names;
    KvDbObjectIdArray found;
    if (QelDict(L"QEL_DISP_REP_CONFIGURATIONS", nullptr, db).getNameList(names, found) != Korv::eOk)
        return Korv::eBadInput;
    for (int i = 0; i < found.length(); ++i) ids.append(found[i]);
    return Korv::eOk;
}

QelDbDispRepSet* openViewRepSet(KvDbObjectId configId, const KvGeVector3d& direction) {
    KvDbObjectId setId;
    if (configId.isNull()) {
        KvDbDatabase* db = workingDb();
        if (db == nullptr) return nullptr;
        setId = QelDispRepManager::displaySetFor(db, direction);
    } else {
        Opened<QelDbDispRepConfig> config = openAs<QelDbDispRepConfig>(configId, KvDb::kForRead);
        if (!config || config->getDisplayRepSet(direction, KvGeVector3d(0, 0, 0), setId) != Korv::eOk) return nullptr;
    }
    QelDbDispRepSet* set = nullptr;
    if (setId.isNull() || kvdbOpenObject(set, setId, KvDb::kForRead) != Korv::eOk) return nullptr;
    return set;
}

Korv::ErrorStatus findDisplayRep(const KvRxClass* cls, KvDbObjectId setId, KvDbObjectId& rep) {
    KvDbDatabase* db = workingDb();
    if (db == nullptr || cls == nullptr) return Korv::eNothingThere;
    KvDbObjectIdArray reps;
    if (Korv::ErrorStatus es = QelDispRepManager::getDispReps(db, cls, reps); es != Korv::eOk) return es;
    Opened<QelDbDispRepSet> set = openAs<QelDbDispRepSet>(setId, KvDb::kForRead);
    if (!set) return Korv::eBadInput;
    for (int i = 0; i < reps.length(); ++i) {
        int index = -1;
        if (set->containsDispRep(reps[i], index)) {
            rep = reps[i];
            return Korv::eOk;
        }
    }
    return Korv::eDataMissing;
}

bool findDisplayProps(const KvRxClass* cls, const KvDbObject* object, KvDbObjectId& props, KvDbObjectId configId,
                      const KvGeVector3d& direction) {
    KvDbObjectId rep;
    if (repFor(cls, configId, direction, rep) != Korv::eOk) return false;
    if (object != nullptr) {
        KvDbObjectId own;
        if (qeldisplay::getOverride(object, rep, own) != Korv::eOk) return false;
        props = own;
        return true;
    }
    Opened<QelDbDispRep> r = openAs<QelDbDispRep>(rep, KvDb::kForRead);
    if (!r) return false;
    // The roof-window section representation has no defaults of its own to offer.
    if (!isClassNamed(r->isA(), L"ZevaDbDispRepRoofWindowSection")) props = r->defaultDispPropsId();
    return true;
}

Korv::ErrorStatus addDisplayPropsOverride(KvDbObject* object, QelDbDispProps*& props, KvDbObjectId rep) {
    if (object == nullptr || props == nullptr || !object->isWriteEnabled()) return Korv::eBadInput;
    if (!object->isKindOf(QelDbGeo::desc()) && !object->isKindOf(QelDbDictRecord::desc())) return Korv::eWrongClass;
    if (object->database() == nullptr) return Korv::eCannotAdd;
    // 26 when the object overrides the representation already.
    return QzDbEntityUtils::addDispPropObjectOverride(object, props, rep);
}

Korv::ErrorStatus createDisplayPropsOverride(const KvRxClass* cls, KvDbObject* object, const QelDbDispProps* source,
                                             QelDbDispProps*& out, KvDbObjectId configId,
                                             const KvGeVector3d& direction) {
    if (object == nullptr) return Korv::eBadInput;
    KvDbObjectId rep;
    QelDbDispRepSet* set = openViewRepSet(configId, direction);
    if (set == nullptr) return Korv::eNothingThere;
    const KvDbObjectId setId = set->objectId();
    set->close();
    if (Korv::ErrorStatus es = findDisplayRep(cls, setId, rep); es != Korv::eOk) return es;
    Opened<QelDbDispRep> r = openAs<QelDbDispRep>(rep, KvDb::kForRead);
    if (!r) return Korv::eNothingThere;
    std::unique_ptr<QelDbDispProps> fresh(r->createNewDispProps());
    r.reset();
    if (!fresh) return Korv::eNotCreated;
    if (source != nullptr) {
        // Custom and muntins blocks come along with the copy of window properties.
        if (Korv::ErrorStatus es = fresh->copyFrom(source); es != Korv::eOk) return es;
    }
    if (Korv::ErrorStatus es = fresh->setDispRepId(rep); es != Korv::eOk) return es;
    const bool upgraded = !object->isWriteEnabled();
    if (upgraded) {
        if (Korv::ErrorStatus es = object->upgradeOpen(); es != Korv::eOk) return es;
    }
    QelDbDispProps* props = fresh.release();
    const Korv::ErrorStatus es = addDisplayPropsOverride(object, props, rep);
    if (es != Korv::eOk) {
        delete props; // not handed to the drawing
        props = nullptr;
    }
    if (upgraded) (void)object->downgradeOpen(); // back to read, as it came
    out = props;
    return es;
}

Korv::ErrorStatus removeDisplayPropsOverride(KvDbObjectId rep, KvDbObject* object) {
    if (object == nullptr || !object->isWriteEnabled()) return Korv::eNotFound; // 100: not open for write
    (void)qeldisplay::removeOverride(object, rep);                              // 22: there was none
    return Korv::eOk;
}

void makeUniqueBlockName(const std::wstring& base, std::wstring& name) {
    name = base;
    KvDbDatabase* db = workingDb();
    KvDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) != Korv::eOk || it == nullptr) {
        table->close();
        return;
    }
    long n = 0;
    for (; !it->done(); it->step()) {
        KvDbSymbolTableRecord* rec = nullptr;
        if (it->getRecord(rec, KvDb::kForRead) != Korv::eOk) continue;
        const wchar_t* raw = nullptr;
        std::wstring entry;
        if (rec->getName(raw) == Korv::eOk && raw) entry = raw;
        rec->close();
        // The part behind the base and its separator, spaces trimmed, counts when it ends in a digit.
        if (entry.size() <= base.size() || entry.compare(0, base.size(), base) != 0) continue;
        std::wstring rest = entry.substr(base.size() + 1);
        rest.erase(0, rest.find_first_not_of(L' '));
        rest.erase(rest.find_last_not_of(L' ') + 1);
        if (rest.empty() || !std::iswdigit(rest.back())) continue;
        try {
            n = std::max(n, std::stol(rest));
        } catch (...) { // no number at its start
        }
    }
    delete it;
    table->close();
    name = base + L"_" + std::to_wstring(n + 1);
}

Korv::ErrorStatus createMuntinBlock(const Volumod::Body& body, const KvGePoint3d& point, const std::wstring& baseName,
                                    KvDbObjectId windowId, KvDbObjectId& blockId) {
    KvDbDatabase* db = workingDb();
    if (db == nullptr) return Korv::eNoDrawing;
    auto mass = std::make_unique<QelDbMassElem>();
    if (Korv::ErrorStatus es = mass->setBody(body); es != Korv::eOk) return es;
    const Volumod::Interval3d box = body.interval(10.0 * Volumod::gEpsAbs);
    const KvGePoint3d at((box.lower().x + box.upper().x) / 2.0, point.y, box.lower().z);
    std::wstring name;
    makeUniqueBlockName(baseName, name);
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForWrite); es != Korv::eOk) return es;
    auto rec = std::make_unique<KvDbBlockTableRecord>();
    Korv::ErrorStatus es = rec->setName(name.c_str());
    rec->setOriginXYZ(point.x, point.y, point.z);
    KvDbObjectId recId;
    if (es == Korv::eOk) es = table->add(recId, rec.get());
    table->close();
    if (es != Korv::eOk) return es;
    KvDbBlockTableRecord* block = rec.release(); // the drawing owns it now
    KvDbObjectId massId;
    es = block->appendKvDbEntity(massId, mass.get());
    if (es != Korv::eOk) {
        zeva::eraseOpened(block);
        block->close();
        return es;
    }
    QelDbMassElem* m = mass.release();
    blockId = recId;
    block->close();
    // Placed at the middle of its body across, on the point's line, at its bottom.
    (void)m->setEcs(KvGeMatrix3d::translation(at - KvGePoint3d::kOrigin));
    (void)m->setBody(body);
    kv::setConstantColorIndex<0>(m);
    KvDbObjectId layer0;
    KvDbLayerTable* layers = nullptr;
    if (db->getLayerTable(layers, KvDb::kForRead) == Korv::eOk) {
        // Every drawing has it; a null id is passed over below.
        (void)layers->getAt(L"0", layer0);
        layers->close();
    }
    if (!layer0.isNull()) zeva::putOnLayer(m, layer0);
    (void)m->setLineWeight(-2);
    (void)m->setLinetype(db->byBlockLinetype());
    auto material = std::make_unique<QelDbMaterialOverride>();
    (void)material->setComponentIndex(1);
    (void)material->setMaterialId(muntinMaterialOf(db, windowId));
    (void)material->setIsMaterialOverridden(true);
    if (m->addOverride(material.get()) == Korv::eOk) (void)material.release();
    m->close();
    return Korv::eOk;
}

Korv::ErrorStatus createCustomWindowBlock(KvDbObjectId blockId, int paneNumber, QelCustomWindowBlock*& block) {
    if (blockId.isNull()) return Korv::eBadInput;
    if (workingDb() == nullptr) return Korv::eNothingThere;
    auto b = std::make_unique<QelCustomWindowBlock>();
    (void)b->setIsFramePart(false);
    (void)b->setBlockId(blockId);
    (void)b->setPlacement(2);
    if (paneNumber != 0) {
        (void)b->setPaneNumber(static_cast<int8_t>(paneNumber));
        (void)b->setPaneMode(4);
    }
    block = b.release();
    return Korv::eOk;
}

Korv::ErrorStatus attachCustomWindowBlock(KvDbObject* window, QelCustomWindowBlock* block, int toObject) {
    std::unique_ptr<QelCustomWindowBlock> owned(block);
    if (window == nullptr || block == nullptr) return Korv::eBadInput;
    KvDbObjectIdArray configs;
    if (getDisplayConfigurations(configs) != Korv::eOk) return Korv::eOk;
    const KvRxClass* cls = window->isA();
    const KvDbObjectId styleId = windowStyleOf(window);
    std::vector<KvDbObjectId> recorded;
    auto record = [&](KvDbObjectId id) {
        if (!id.isNull() && std::find(recorded.begin(), recorded.end(), id) == recorded.end()) recorded.push_back(id);
    };
    for (int c = 0; c < configs.length(); ++c) {
        for (int d = 0; d < kViewDirectionCount; ++d) {
            const KvGeVector3d& dir = viewDirections()[d];
            KvDbObjectId rep;
            if (repFor(cls, configs[c], dir, rep) != Korv::eOk) continue;
            KvDbObjectId own;
            const bool hasOwn = qeldisplay::getOverride(window, rep, own) == Korv::eOk;
            if (toObject != 0) {
                if (hasOwn) {
                    record(own);
                    continue;
                }
                // The style's properties, else the representation's defaults, copied to the window.
                KvDbObjectId from;
                if (Opened<KvDbObject> style = openAs<KvDbObject>(styleId, KvDb::kForRead))
                    if (qeldisplay::getOverride(style.get(), rep, from) != Korv::eOk) from = KvDbObjectId();
                if (from.isNull()) from = QelDispRepManager::dispPropsFor(nullptr, rep);
                Opened<QelDbDispProps> src = openAs<QelDbDispProps>(from, KvDb::kForRead);
                if (!src) continue;
                QelDbDispProps* made = nullptr;
                if (createDisplayPropsOverride(cls, window, src.get(), made, configs[c], dir) != Korv::eOk) continue;
                record(made->objectId());
                made->close();
                continue;
            }
            if (hasOwn) {
                const bool upgraded = !window->isWriteEnabled();
                if (!upgraded || window->upgradeOpen() == Korv::eOk) {
                    (void)removeDisplayPropsOverride(rep, window);
                    if (upgraded) (void)window->downgradeOpen();
                }
            }
            Opened<KvDbObject> style = openAs<KvDbObject>(styleId, KvDb::kForWrite);
            if (!style) return Korv::eNothingThere;
            KvDbObjectId styleOwn;
            if (qeldisplay::getOverride(style.get(), rep, styleOwn) == Korv::eOk) {
                record(styleOwn);
                continue;
            }
            Opened<QelDbDispProps> defaults =
                openAs<QelDbDispProps>(QelDispRepManager::dispPropsFor(nullptr, rep), KvDb::kForRead);
            if (!defaults) continue;
            QelDbDispProps* made = nullptr;
            if (Korv::ErrorStatus es =
                    createDisplayPropsOverride(cls, style.get(), defaults.get(), made, configs[c], dir);
                es != Korv::eOk)
                return es;
            record(made->objectId());
            made->close();
        }
    }
    for (const KvDbObjectId& id : recorded) {
        Opened<QelDbDispPropsWindow> props = openAs<QelDbDispPropsWindow>(id, KvDb::kForWrite);
        if (!props) continue;
        QelCustomWindowBlock* give = owned ? owned.release() : static_cast<QelCustomWindowBlock*>(block->clone());
        if (give == nullptr) continue;
        if (props->addCustomBlock(give) != Korv::eOk) {
            if (give != block) delete give;
            else owned.reset(give);
        }
    }
    // A block no properties took is freed here rather than lost.
    return Korv::eOk;
}

} // namespace jnwindow

// Scaling a drawing from one unit to another.
#include "ZevaBaseDb/QzDbEntityUtilsScale.h"

#include <cwchar>
#include <memory>

#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelScaleInfo.h"
#include "qeldisplay/QelDbDispProps.h"

namespace QzDbEntityUtils {

namespace {
constexpr int kMetric = 1;

// The drawing's setup, open for read; null without one (it is not made here).
QelDbVarsDwgSetup* openSetup(KvDbDatabase* db) {
    QelDbVarsDwgSetup* setup = nullptr;
    if (!db || QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead, false) != Korv::eOk) return nullptr;
    return setup;
}

bool hasSetup(KvDbDatabase* db) {
    QelDbVarsDwgSetup* setup = openSetup(db);
    if (!setup) return false;
    (void)setup->close();
    return true;
}

bool isZombie(const KvDbObject* obj) {
    const wchar_t* name = obj->isA() ? obj->isA()->name() : L"";
    return std::wcscmp(name, L"KvDbZombieObject") == 0 || std::wcscmp(name, L"KvDbZombieEntity") == 0;
}

// Scales every entry of the dictionary (open for write) but objects whose
// defining module is missing.
void scaleEntries(KvDbDictionary* dict, const QelScaleInfo& scale) {
    std::unique_ptr<KvDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next()) {
        KvDbObject* obj = nullptr;
        if (it->getObject(obj, KvDb::kForWrite) != Korv::eOk) continue;
        // The framework's scale of an entry; its status is not looked at.
        if (isZombie(obj)) {
            // a class whose module is not loaded: left as it is
        } else if (auto* props = QelDbDispProps::cast(obj)) {
            (void)props->transformBy(scale.matrix());
        } else if (auto* framework = QelDbObject::cast(obj)) {
            (void)framework->scaleBy(scale);
        }
        (void)obj->close();
    }
}

// The records of a symbol table, by record class.
KvDbObjectIdArray recordsOf(KvDbDatabase* db, KvRxClass* recordClass) {
    KvDbObjectIdArray ids;
    KvDbSymbolTable* table = nullptr;
    if (db->getSymbolTable(table, recordClass, KvDb::kForRead) != Korv::eOk) return ids;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            if (it->getRecordId(id) == Korv::eOk) ids.append(id);
        }
        delete it;
    }
    (void)table->close();
    return ids;
}

// The seven length-valued settings of a dimension style.
void scaleDimStyle(KvDbDimStyleTableRecord* dim, double f) {
    (void)dim->setDimasz(dim->dimasz() * f); // lengths stay non-negative: cannot be refused
    (void)dim->setDimcen(dim->dimcen() * f);
    (void)dim->setDimdli(dim->dimdli() * f);
    (void)dim->setDimexe(dim->dimexe() * f);
    (void)dim->setDimexo(dim->dimexo() * f);
    (void)dim->setDimgap(dim->dimgap() * f);
    (void)dim->setDimtxt(dim->dimtxt() * f);
}
} // namespace

double scaleFactor(KvDbDatabase* db, QelUnit::BuiltinUnits unit, bool inverse) {
    QelDbVarsDwgSetup* setup = openSetup(db);
    if (!setup) return 1.0;
    const int drawingUnit = setup->measurement() == kMetric ? setup->linearUnit() : QelUnit::kInch;
    (void)setup->close();
    if (unit == drawingUnit) return 1.0;
    const QelScaleInfo info = inverse ? QelScaleInfo(db, unit, drawingUnit) : QelScaleInfo(db, drawingUnit, unit);
    return info.matrix().scale();
}

void scaleBlockTable(QelScaleInfo scale, KvDbDatabase* db, bool /*flag*/) {
    if (!db) return;
    // Table, iterator and records are let go on every way out, a step that
    // throws included.
    KvDbObjectPointer<KvDbBlockTable> table(db->blockTableId(), KvDb::kForWrite);
    KvDbSymbolTableIterator* it = nullptr;
    if (table.openStatus() != Korv::eOk || table->newIterator(it) != Korv::eOk) return;
    const std::unique_ptr<KvDbSymbolTableIterator> owned(it);
    for (; !it->done(); it->step()) {
        KvDbObjectId id;
        if (it->getRecordId(id) != Korv::eOk) continue;
        KvDbObjectPointer<KvDbBlockTableRecord> block(id, KvDb::kForWrite);
        if (block.openStatus() == Korv::eOk) scaleEntitiesFromBlockTableRecord(block, scale, db);
    }
}

void scaleEntitiesFromBlockTableRecord(KvDbBlockTableRecord* block, QelScaleInfo scale, KvDbDatabase* db) {
    if (!db || !block || !hasSetup(db)) return;
    const ScaleRunEnd runEnd(scale, db);
    (void)scaleCollectedObjects(*block, scale, db, true);
}

bool scaleCollectedObjects(KvDbBlockTableRecord& record, const QelScaleInfo& scale, KvDbDatabase* db,
                           bool withOverrides) {
    const qelbase::QelScaleCollector* collector = qelbase::scaleCollector();
    KvDbObjectIdArray ids;
    if (!collector || collector->collect(&record, ids) != Korv::eOk) return false;
    (void)qelbase::prepareScaleObjects(ids, scale, db);
    for (int i = 0; i < ids.length(); ++i) {
        // Closed on every way out, so that a step that throws leaves nothing open.
        KvDbObjectPointer<KvDbObject> object(ids[i], KvDb::kForWrite);
        if (object.openStatus() != Korv::eOk) continue;
        (void)qelbase::scaleObject(object, scale); // one object that cannot scale does not stop the rest
        if (withOverrides) scaleDispPropsOverride(object, scale);
        // An anchor placing the object by axis components keeps lengths of its own.
        scaleAnchorAxes(KvDbEntity::cast(object.object()), scale);
    }
    return true;
}

ScaleRunEnd::~ScaleRunEnd() {
    (void)qelbase::finishScaleObjects(mScale, mDb);
    (void)qelbase::endScaleRun(mScale);
}

void scaleAnchorAxes(KvDbEntity* entity, const QelScaleInfo& scale) {
    QelDbGeo* geo = QelDbGeo::cast(entity);
    QelDbAnchor* anchor = nullptr;
    if (!geo || geo->openAnchor(anchor, KvDb::kForRead) != Korv::eOk) return;
    if (auto* axes = QelDbAnchorEntToCurve::cast(anchor); axes && anchor->upgradeOpen() == Korv::eOk) {
        for (QelAnchorAxisComponent* c : {axes->xComponent(), axes->yComponent(), axes->zComponent()})
            if (c) (void)c->scaleBy(scale); // a plain multiplication
    }
    geo->closeAnchor(anchor);
}

void scaleSymbolTables(QelScaleInfo scale, KvDbDatabase* db) {
    if (!db || !hasSetup(db)) return;
    const double f = scale.scaleFactor();
    const KvDbObjectIdArray textStyles = recordsOf(db, KvDbTextStyleTableRecord::desc());
    (void)qelbase::scaleObjects(textStyles, scale, db, 0, true);
    for (int i = 0; i < textStyles.length(); ++i) {
        KvDbTextStyleTableRecord* style = nullptr;
        if (kvdbOpenObject(style, textStyles[i], KvDb::kForWrite) != Korv::eOk) continue;
        style->setTextSize(style->textSize() * f);
        (void)style->close();
    }
    const KvDbObjectIdArray dimStyles = recordsOf(db, KvDbDimStyleTableRecord::desc());
    for (int i = 0; i < dimStyles.length(); ++i) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, dimStyles[i], KvDb::kForWrite) != Korv::eOk) continue;
        if (auto* dim = KvDbDimStyleTableRecord::cast(obj)) scaleDimStyle(dim, f);
        (void)obj->close();
    }
    (void)qelbase::scaleObjects(recordsOf(db, KvDbLinetypeTableRecord::desc()), scale, db, 0, true);
}

void scaleDispProps(QelScaleInfo scale) {
    KvDbObjectId id;
    (void)createDefaultDispPropDictionary(id); // 26: it is there already, and id names it
    KvDbDictionary* dict = nullptr;
    if (id.isNull() || kvdbOpenObject(dict, id, KvDb::kForWrite) != Korv::eOk) return;
    scaleEntries(dict, scale);
    (void)dict->close();
}

void scaleDispPropsOverride(KvDbObject* object, QelScaleInfo scale) {
    KvDbDictionary* dict = nullptr;
    if (!object || getOverrideDictionary(object, dict, KvDb::kForWrite) != Korv::eOk || !dict) return;
    scaleEntries(dict, scale);
    (void)dict->close();
}

} // namespace QzDbEntityUtils

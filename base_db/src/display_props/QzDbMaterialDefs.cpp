// Material definitions for the material sheet (create, read, save with the
// material display tree) and the preview blocks of the render-material dialog.
#include <algorithm>
#include <memory>

#include "../utils/WorkingDrawing.h"
#include "MaterialDictionary.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbMaterialDisplayManager.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

using zevadb::workingDb;

using zeva::display_props::dictionaryThere;
using zeva::display_props::materialDict;

void eraseById(const KvDbObjectId& id) {
    KvDbObject* obj = nullptr;
    if (id.isNull() || id.isErased() || kvdbOpenObject(obj, id, KvDb::kForWrite) != Korv::eOk) return;
    zeva::eraseOpened(obj);
    obj->close();
}

// The block record of the name and the first mass element in it (open for read); null when missing.
Korv::ErrorStatus findPreview(KvDbDatabase* db, const wchar_t* name, KvDbObjectId& block, KvDbObjectId& massElem) {
    KvDbBlockTable* table = nullptr;
    Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    es = table->getAt(name, block);
    table->close();
    if (es != Korv::eOk) return es;
    KvDbBlockTableRecord* rec = nullptr;
    if ((es = kvdbOpenObject(rec, block, KvDb::kForRead)) != Korv::eOk) return es;
    KvArray<KvDbObjectId> ids;
    (void)QzDbEntityUtils::getEntitiesFromBlock(rec, ids, true); // an open record is never null
    rec->close();
    for (const KvDbObjectId& id : ids)
        if (QzDbUtils::getClass(id) == QelDbMassElem::desc()) {
            massElem = id;
            return Korv::eOk;
        }
    return Korv::eKeyAbsent;
}

// Overrides for every representation of mass elements, their components
// switched to show the material.
Korv::ErrorStatus addPreviewDispProps(KvDbObject*& massElem) {
    KvDbDatabase* db = workingDb();
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbObjectIdArray reps;
    if (QelDispRepManager::getDispReps(db, QelDbMassElem::desc(), reps) != Korv::eOk) return Korv::eDataMissing;
    for (int i = 0; i < reps.length(); ++i) {
        QelDbDispRep* rep = nullptr;
        if (qeldisplay::openDispRep(reps[i], rep, KvDb::kForRead) != Korv::eOk) continue;
        std::unique_ptr<QelDbDispProps> props(rep->createDefaultDispProps());
        rep->close();
        if (!props) continue;
        std::vector<std::wstring> names;
        std::vector<QelDispComp*> comps;
        props->getDisplayComponents(names, comps);
        for (QelDispComp* c : comps)
            if (auto* e = QelDispCompEnt::cast(c); e && e->isByMaterialAllowed()) (void)e->setIsByMaterial(true);
        QelDbDispProps* p = props.get();
        if (QzDbDispPropsManager::instance().addOverride(massElem, p, reps[i]) == Korv::eOk) {
            (void)props.release();
            p->close();
        }
    }
    return Korv::eOk;
}

// The render material as material, cut-surface and body material of every
// material override of the definition (overrides made first when it has none).
Korv::ErrorStatus assignRenderMaterial(const KvDbObjectId& defId, const KvDbObjectId& renderMaterial) {
    KvDbDatabase* db = workingDb();
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbObject* def = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(def, defId, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    if (qeldisplay::numDispPropsOverrides(def) == 0) {
        KvDbObjectIdArray reps;
        (void)QelDispRepManager::getDispReps(db, QelDbMaterialDef::desc(), reps); // none: nothing to add
        for (int i = 0; i < reps.length(); ++i) {
            QelDbDispRep* rep = nullptr;
            if (qeldisplay::openDispRep(reps[i], rep, KvDb::kForRead) != Korv::eOk) continue;
            QelDbDispProps* props = rep->createDefaultDispProps();
            rep->close();
            if (props == nullptr) continue;
            if (QzDbDispPropsManager::instance().addOverride(def, props, reps[i]) == Korv::eOk) props->close();
            else delete props;
        }
    }
    const int n = qeldisplay::numDispPropsOverrides(def);
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<QelDbDispPropsOverride> rec = qeldisplay::dispPropsOverrideAt(def, i);
        QelDbDispPropsMaterial* props = nullptr;
        if (!rec || kvdbOpenObject(props, rec->dispPropsId(), KvDb::kForWrite) != Korv::eOk) continue;
        for (auto set : {&QelDbDispPropsMaterial::setMaterialId, &QelDbDispPropsMaterial::setCutSurfaceMaterialId,
                         &QelDbDispPropsMaterial::setBodyMaterialId})
            (void)(props->*set)(renderMaterial);                             // identifiers are stored as given
        (void)props->setMappingType(QelDbDispPropsMaterial::kPlanarMapping); // a valid value
        props->close();
    }
    def->close();
    return Korv::eOk;
}

} // namespace

// ---- definitions -----------------------------------------------------------------------------

Korv::ErrorStatus QzDbMaterialManager::createMaterialDef(const QzDbMaterialDefInfo& info, QelDbMaterialDef*& def) {
    if (def == nullptr) def = new (std::nothrow) QelDbMaterialDef();
    if (def == nullptr) return Korv::eNotCreated;
    return setMaterialDefData(def, info);
}

Korv::ErrorStatus QzDbMaterialManager::setMaterialDefData(QelDbMaterialDef* def, const QzDbMaterialDefInfo& info) {
    if (def == nullptr) return Korv::eBadInput;
    if (!def->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    return def->setDescription(info.description);
}

Korv::ErrorStatus QzDbMaterialManager::getMaterialDefData(QelDbMaterialDef* def, QzDbMaterialDefInfo& info) {
    if (def == nullptr) return Korv::eBadInput;
    if (!def->isReadEnabled() && !def->isWriteEnabled()) return Korv::eNeedsReadOpen;
    std::wstring name;
    const Korv::ErrorStatus es = materialDict(def->database()).nameOf(def->objectId(), name);
    info.name = name.c_str();
    info.description = def->description().c_str();
    return es;
}

namespace {
// Description and the material display tree into an open definition.
void writeDefinition(QzDbMaterialManager& manager, KvDbObject*& def, const QzDbMaterialDefInfo& info) {
    (void)manager.setMaterialDefData(QelDbMaterialDef::cast(def), info); // open for write here
    QzDbDispPropsManager& base = QzDbMaterialDisplayManager::baseInstance();
    (void)base.saveCurrentContent();                               // without a working copy there is nothing to merge
    (void)base.applyToStyle(QelDbMaterialDef::desc(), def, false); // the definition keeps what it had otherwise
}
} // namespace

bool QzDbMaterialManager::saveMaterialDef(const QzDbMaterialDefInfo& info) {
    if (info.name.IsEmpty()) return false;
    KvDbDatabase* db = workingDb();
    QelDict dict = materialDict(db);
    KvDbObjectId dictId;
    if (!dict.isUsable() || dict.dictionaryId(dictId, true) != Korv::eOk) return false;
    const KvDbObjectId existing = dict.getAt(info.name);
    KvDbObject* def = nullptr;
    if (!existing.isNull()) {
        if (kvdbOpenObject(def, existing, KvDb::kForWrite) != Korv::eOk) return false;
        writeDefinition(*this, def, info);
        if (def) def->close();
        return true;
    }
    QelDbMaterialDef* fresh = nullptr;
    if (createMaterialDef(info, fresh) != Korv::eOk) {
        delete fresh;
        return false;
    }
    KvDbObjectId id;
    if (dict.addNewRecord(info.name, fresh, id) != Korv::eOk) {
        delete fresh;
        return false;
    }
    if (kvdbOpenObject(def, id, KvDb::kForWrite) != Korv::eOk) return true; // added: written as far as it goes
    writeDefinition(*this, def, info);
    if (def) def->close();
    return true;
}

bool QzDbMaterialManager::readMaterialDef(QzDbMaterialDefInfo& info) {
    if (info.name.IsEmpty()) return false;
    if (info.name.GetLength() > 2 && info.name[0] == L'[' && info.name[2] == L']') info.name = info.name.Mid(3);
    QelDict dict = materialDict(workingDb());
    if (!dictionaryThere(dict)) return false;
    const KvDbObjectId id = info.name.IsEmpty() ? KvDbObjectId() : dict.getAt(info.name);
    QelDbMaterialDef* def = nullptr;
    if (id.isNull() || kvdbOpenObject(def, id, KvDb::kForRead) != Korv::eOk) return false;
    // A definition whose name could not be read answers false like one that does not open.
    const Korv::ErrorStatus read = zeva::unlessMissing(getMaterialDefData(def, info));
    def->close();
    return read == Korv::eOk;
}

// ---- previews ---------------------------------------------------------------------------------

Korv::ErrorStatus QzDbMaterialManager::createPreviewBlock(const wchar_t* blockName,
                                                          const KvDbObjectId& renderMaterial) {
    if (blockName == nullptr || *blockName == 0) return Korv::eBadInput;
    KvDbDatabase* db = workingDb();
    if (db == nullptr) return Korv::eNoDrawing;
    QelDict styles(L"QEL_MASS_ELEM_STYLES", QelDbMassElemStyle::desc(), db);
    KvDbObjectId stylesId;
    if (!styles.isUsable() || styles.dictionaryId(stylesId, true) != Korv::eOk) return Korv::eDataMissing;
    KvDbBlockTable* table = nullptr;
    Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    if (table->has(blockName)) {
        table->close();
        return Korv::eNullPointer;
    }
    if ((es = table->upgradeOpen()) != Korv::eOk) {
        table->close();
        return es;
    }
    auto* rec = new (std::nothrow) KvDbBlockTableRecord();
    if (rec == nullptr) {
        table->close();
        return Korv::eNotCreated;
    }
    KvDbObjectId blockId;
    if ((es = rec->setName(blockName)) == Korv::eOk) es = table->add(blockId, rec);
    table->close();
    if (es != Korv::eOk) {
        delete rec;
        return es;
    }
    rec->close();
    ZevaDbApp::pushSuppressNotification(true);
    KvDbObjectId styleId;
    bool built = QelDbStyle::create(db, QelDbMassElemStyle::desc(), L"*U", styleId) == Korv::eOk;
    QelDbStyle* style = nullptr;
    if (built && kvdbOpenObject(style, styleId, KvDb::kForWrite) == Korv::eOk) {
        // A style without components would show no material: it gets one for the body.
        if (style->numComponents() == 0) (void)style->addComponent(L"Body");
        style->close();
    }
    auto* mass = built ? new (std::nothrow) QelDbMassElem() : nullptr;
    built = mass && mass->setStyleId(styleId) == Korv::eOk && mass->setBox(1.0, 1.0, 1.0) == Korv::eOk &&
            mass->transformBy(KvGeMatrix3d::translation(KvGeVector3d(0, 0, -0.5))) == Korv::eOk;
    KvDbBlockTableRecord* block = nullptr;
    if (built && kvdbOpenObject(block, blockId, KvDb::kForWrite) == Korv::eOk) {
        if (block->appendKvDbEntity(mass) == Korv::eOk) mass->close();
        else delete mass;
        block->close();
    } else {
        delete mass;
        built = false;
    }
    ZevaDbApp::popSuppressNotification();
    if (!built) {
        eraseById(styleId);
        (void)removePreviewBlock(blockName); // takes back the block made above
        return Korv::eDataMissing;
    }
    return setPreviewRenderMaterial(blockName, renderMaterial);
}

Korv::ErrorStatus QzDbMaterialManager::setPreviewRenderMaterial(const wchar_t* blockName,
                                                                const KvDbObjectId& renderMaterial) {
    if (blockName == nullptr || *blockName == 0) return Korv::eBadInput;
    KvDbDatabase* db = workingDb();
    if (db == nullptr) return Korv::eNoDrawing;
    QelDict defs = materialDict(db);
    KvDbObjectId defsId;
    if (!defs.isUsable() || defs.dictionaryId(defsId, true) != Korv::eOk) return Korv::eDataMissing;
    KvDbObjectId blockId, massId;
    Korv::ErrorStatus es = findPreview(db, blockName, blockId, massId);
    if (es != Korv::eOk) return es;
    KvDbObject* mass = nullptr;
    if ((es = kvdbOpenObject(mass, massId, KvDb::kForWrite)) != Korv::eOk) return es;
    const KvDbObjectId styleId = QelDbGeo::cast(mass)->styleId();
    if (qeldisplay::numDispPropsOverrides(mass) == 0) {
        // A fresh preview: overrides that show the material, and an anonymous definition for the style.
        (void)addPreviewDispProps(mass); // without representations the block shows the style alone
        QelDbMaterialDef* anon = nullptr;
        KvDbObjectId anonId;
        if ((es = createMaterialDef(QzDbMaterialDefInfo(), anon)) == Korv::eOk)
            es = defs.addNewRecord(L"*U", anon, anonId);
        if (es != Korv::eOk) {
            delete anon;
            mass->close();
            return es;
        }
        tmpMaterialDefIds.append(anonId);
        QelDbStyle* style = nullptr;
        if ((es = kvdbOpenObject(style, styleId, KvDb::kForWrite)) == Korv::eOk) {
            KvArray<int> indices;
            QelRmCStringArray names;
            KvDbObjectIdArray ids;
            es = style->getMaterialComponents(indices, names, ids);
            for (int i = 0; i < ids.length(); ++i) ids[i] = anonId;
            if (es == Korv::eOk) es = style->setMaterialComponents(indices, ids);
            style->close();
        }
    }
    mass->close();
    if (es != Korv::eOk) return es;
    QelDbStyle* style = nullptr;
    if ((es = kvdbOpenObject(style, styleId, KvDb::kForRead)) != Korv::eOk) return es;
    KvArray<int> indices;
    QelRmCStringArray names;
    KvDbObjectIdArray ids;
    es = style->getMaterialComponents(indices, names, ids);
    style->close();
    if (es != Korv::eOk || ids.length() == 0 || ids[0].isNull()) return es;
    return assignRenderMaterial(ids[0], renderMaterial);
}

Korv::ErrorStatus QzDbMaterialManager::removePreviewBlock(const wchar_t* blockName) {
    if (blockName == nullptr || *blockName == 0) return Korv::eBadInput;
    KvDbDatabase* db = workingDb();
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbBlockTable* table = nullptr;
    Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    table->close();
    ZevaDbApp::pushSuppressNotification(true);
    KvDbObjectId blockId, massId;
    es = findPreview(db, blockName, blockId, massId);
    if (!massId.isNull()) {
        KvDbObject* mass = nullptr;
        if (kvdbOpenObject(mass, massId, KvDb::kForRead) == Korv::eOk) {
            const KvDbObjectId styleId = QelDbGeo::cast(mass)->styleId();
            mass->close();
            QelDbStyle* style = nullptr;
            if (kvdbOpenObject(style, styleId, KvDb::kForWrite) == Korv::eOk) {
                KvArray<int> indices;
                QelRmCStringArray names;
                KvDbObjectIdArray ids;
                (void)style->getMaterialComponents(indices, names, ids); // none: nothing to erase below
                zeva::eraseOpened(style);
                style->close();
                // Only an anonymous definition made for a preview goes, never a user's material.
                if (ids.length() > 0 && tmpMaterialDefIds.contains(ids[0])) eraseById(ids[0]);
            }
            eraseById(massId);
        }
    }
    if (!blockId.isNull()) eraseById(blockId);
    for (const KvDbObjectId& id : tmpMaterialDefIds) eraseById(id); // each erased once: erased ids are skipped
    tmpMaterialDefIds.removeAll();
    ZevaDbApp::popSuppressNotification();
    return es;
}

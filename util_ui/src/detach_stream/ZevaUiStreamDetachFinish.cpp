/// \file The detach stream's finish: group blocks, the hidden-line pass over the kept bodies,
/// the detail moved to the origin, and local copies of the symbols of external references.
#include <algorithm>
#include <string>

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaUtilUi/QzUiDrawDetach.h"
#include "ZevaUtilUi/ZevaUiStreamDetach.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelResMgr.h"

namespace {

KvDbDatabase* sdfWorkingDb() { return kvdbHostApplicationServices()->workingDatabase(); }

bool sdfIsExactly(const KvRxObject* object, KvRxClass* cls) {
    return object != nullptr && cls != nullptr && object->isA() == cls;
}

std::wstring sdfLocalName(const wchar_t* prefix, const wchar_t* name) {
    return std::wstring(prefix) + L"|" + (name != nullptr ? name : L"");
}

// The local copy of a dependent record (linetype, text style, dimension style): a record of the
// same class filled from it, under the local name, added to the working drawing's table.
// `adjust` finishes a new copy before it is added (a copy that exists already is left as it is).
template <class Record, class Table, class Adjust = void (*)(Record*)>
Korv::ErrorStatus sdfCopyRecord(
    const wchar_t* prefix, KvDbObjectId id, KvDbObjectId& copy,
    Korv::ErrorStatus (KvDbDatabase::*getTable)(Table*&, KvDb::OpenMode) const, Adjust adjust = [](Record*) {}) {
    if (prefix == nullptr || *prefix == 0) return Korv::eBadInput;
    if (id.isNull() || !id.isValid()) return Korv::eNullId;
    KvDbDatabase* db = sdfWorkingDb();
    if (db == nullptr) return Korv::eNoDrawing;
    Record* source = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(source, id, KvDb::kForRead); es != Korv::eOk) return es;
    const wchar_t* name = nullptr;
    (void)source->getName(name); // an open record has a name
    const std::wstring local = sdfLocalName(prefix, name);
    Table* table = nullptr;
    if (Korv::ErrorStatus es = (db->*getTable)(table, KvDb::kForRead); es != Korv::eOk) {
        source->close();
        return es;
    }
    if (table->getAt(local.c_str(), copy) == Korv::eOk) {
        table->close();
        source->close();
        return Korv::eOk;
    }
    auto* record = new Record();
    Korv::ErrorStatus es = record->copyFrom(source);
    source->close();
    if (es == Korv::eOk) es = record->setName(local.c_str());
    if (es == Korv::eOk) adjust(record);
    if (es == Korv::eOk) es = table->upgradeOpen();
    if (es == Korv::eOk) es = table->add(copy, record);
    if (es == Korv::eOk) record->close();
    else delete record;
    table->close();
    return es;
}

KvDbObjectId sdfStandardDimStyle(KvDbDatabase* db) {
    KvDbObjectId id;
    KvDbDimStyleTable* table = nullptr;
    if (db == nullptr || db->getDimStyleTable(table, KvDb::kForRead) != Korv::eOk) return id;
    (void)table->getAt(L"Standard", id); // a drawing without it leaves the null id
    table->close();
    return id;
}

// Whether the record of `id` is dependent; false with `opened` false when it cannot be opened.
bool sdfIsDependent(KvDbObjectId id, bool& opened) {
    KvDbSymbolTableRecord* record = nullptr;
    opened = kvdbOpenObject(record, id, KvDb::kForRead) == Korv::eOk;
    if (!opened) return false;
    const bool dependent = record->isDependent();
    record->close();
    return dependent;
}

// Entities that no block took are still the stream's.
void sdfDeleteUnposted(ZevaUiStreamDetach::Group& group) {
    for (KvDbEntity* e : group)
        if (e != nullptr && e->objectId().isNull()) delete e;
    group.clear();
}

// The host hands out grip points only for hatches, regions and solids: for the plain curves
// and texts the detach makes, the points a user would grab stand in for them.
void sdfDefiningPoints(const KvDbEntity* e, KvArray<KvGePoint3d>& points) {
    if (const KvDbCircle* circle = KvDbCircle::cast(e)) {
        const KvGePoint3d c = circle->center();
        const double r = circle->radius();
        points.append(c);
        for (const KvGeVector3d& d :
             {KvGeVector3d(r, 0, 0), KvGeVector3d(-r, 0, 0), KvGeVector3d(0, r, 0), KvGeVector3d(0, -r, 0)})
            points.append(c + d);
    } else if (const KvDbCurve* curve = KvDbCurve::cast(e)) {
        KvGePoint3d p;
        if (curve->getStartPoint(p) == Korv::eOk) points.append(p);
        if (curve->getEndPoint(p) == Korv::eOk) points.append(p);
        if (const KvDbArc* arc = KvDbArc::cast(e)) points.append(arc->center());
    } else if (const KvDbText* text = KvDbText::cast(e)) {
        points.append(text->position());
    } else if (const KvDbMText* mtext = KvDbMText::cast(e)) {
        points.append(mtext->location());
    }
}

bool sdfUsable(const wchar_t* prefix, const KvDbEntity* entity) {
    return prefix != nullptr && *prefix != 0 && entity != nullptr && entity->isWriteEnabled();
}

} // namespace

// ---- local copies ------------------------------------------------------------------------

Korv::ErrorStatus ZevaUiStreamDetach::copyDependentLinetype(const wchar_t* prefix, KvDbObjectId linetype,
                                                            KvDbObjectId& copy) {
    return sdfCopyRecord<KvDbLinetypeTableRecord>(prefix, linetype, copy, &KvDbDatabase::getLinetypeTable);
}

Korv::ErrorStatus ZevaUiStreamDetach::copyDependentTextStyle(const wchar_t* prefix, KvDbObjectId style,
                                                             KvDbObjectId& copy) {
    return sdfCopyRecord<KvDbTextStyleTableRecord>(prefix, style, copy, &KvDbDatabase::getTextStyleTable);
}

Korv::ErrorStatus ZevaUiStreamDetach::copyDependentDimensionStyle(const wchar_t* prefix, KvDbObjectId style,
                                                                  KvDbObjectId& copy) {
    // The copy's dimension text style is the local copy of the dependent style's, or none.
    return sdfCopyRecord<KvDbDimStyleTableRecord>(
        prefix, style, copy, &KvDbDatabase::getDimStyleTable, [prefix](KvDbDimStyleTableRecord* record) {
            KvDbObjectId localText;
            if (copyDependentTextStyle(prefix, record->dimtxsty(), localText) != Korv::eOk) localText = KvDbObjectId();
            if (record->setDimtxsty(localText) != Korv::eOk) (void)record->setDimtxsty(KvDbObjectId());
        });
}

Korv::ErrorStatus ZevaUiStreamDetach::copyDependentLayer(const wchar_t* prefix, KvDbObjectId layer,
                                                         KvDbObjectId& copy) {
    if (prefix == nullptr || *prefix == 0) return Korv::eBadInput;
    if (layer.isNull() || !layer.isValid()) return Korv::eNullId;
    KvDbLayerTableRecord* record = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(record, layer, KvDb::kForRead); es != Korv::eOk) return es;
    const std::wstring description = record->description();
    const wchar_t* name = nullptr;
    (void)record->getName(name); // an open record has a name
    const std::wstring local = sdfLocalName(prefix, name);
    KvDbObjectId linetype = record->linetypeObjectId();
    // A layer without a linetype record of its own draws continuous lines.
    if (linetype.isNull() && record->database() != nullptr) linetype = record->database()->continuousLinetype();
    const int colour = record->colorIndex();
    const int weight = record->lineWeight();
    const std::wstring plotStyle = record->plotStyleName();
    const bool plottable = record->isPlottable();
    record->close();

    QzDbLayerManager_& manager = QzDbLayerManager_::instance();
    if (manager.getLayerKeyStyleId(copy, local.c_str()) == Korv::eOk && !copy.isNull()) return Korv::eOk;
    // The layer's linetype comes along under the local name even when it is not dependent.
    KvDbObjectId localLinetype;
    if (Korv::ErrorStatus es = copyDependentLinetype(prefix, linetype, localLinetype); es != Korv::eOk) return es;
    std::wstring linetypeName;
    KvDbLinetypeTableRecord* linetypeRecord = nullptr;
    if (kvdbOpenObject(linetypeRecord, localLinetype, KvDb::kForRead) == Korv::eOk) {
        const wchar_t* n = nullptr;
        if (linetypeRecord->getName(n) == Korv::eOk && n != nullptr) linetypeName = n;
        linetypeRecord->close();
    }
    if (Korv::ErrorStatus es = manager.createLayer(local.c_str(), description.c_str(), colour, linetypeName.c_str(),
                                                   weight, plotStyle.c_str(), plottable, false, false, false, false);
        es != Korv::eOk)
        return es;
    return manager.getLayerKeyStyleId(copy, local.c_str());
}

Korv::ErrorStatus ZevaUiStreamDetach::localizeLayer(const wchar_t* prefix, KvDbEntity* entity) {
    if (!sdfUsable(prefix, entity)) return Korv::eBadInput;
    const KvDbObjectId layer = entity->layerId();
    if (layer.isNull() || !layer.isValid()) return Korv::eOk;
    KvDbDatabase* db = sdfWorkingDb();
    bool opened = false;
    const bool dependent = sdfIsDependent(layer, opened);
    if (!opened) return db != nullptr ? entity->setLayer(db->clayer(), true) : Korv::eNoDrawing;
    if (!dependent) return Korv::eOk;
    KvDbObjectId copy;
    if (copyDependentLayer(prefix, layer, copy) == Korv::eOk && !copy.isNull()) return entity->setLayer(copy, true);
    return db != nullptr ? entity->setLayer(db->clayer(), true) : Korv::eNoDrawing;
}

Korv::ErrorStatus ZevaUiStreamDetach::localizeLinetype(const wchar_t* prefix, KvDbEntity* entity) {
    if (!sdfUsable(prefix, entity)) return Korv::eBadInput;
    KvDbDatabase* db = sdfWorkingDb();
    // The drawing's current linetype is by layer.
    const KvDbObjectId current = db != nullptr ? db->byLayerLinetype() : KvDbObjectId();
    const KvDbObjectId linetype = entity->linetypeId();
    bool opened = false;
    const bool dependent = !linetype.isNull() && linetype.isValid() && sdfIsDependent(linetype, opened);
    if (linetype.isNull() || !linetype.isValid() || !opened) return entity->setLinetype(current, true);
    if (!dependent) return Korv::eOk;
    KvDbObjectId copy;
    if (copyDependentLinetype(prefix, linetype, copy) == Korv::eOk && !copy.isNull())
        return entity->setLinetype(copy, true);
    return entity->setLinetype(current, true);
}

Korv::ErrorStatus ZevaUiStreamDetach::localizeTextStyle(const wchar_t* prefix, KvDbEntity* entity) {
    if (!sdfUsable(prefix, entity)) return Korv::eBadInput;
    KvDbText* text = KvDbText::cast(entity);
    if (text == nullptr) return Korv::eOk;
    KvDbDatabase* db = sdfWorkingDb();
    const KvDbObjectId current = db != nullptr ? db->textstyle() : KvDbObjectId();
    const KvDbObjectId style = text->textStyle();
    if (style.isNull() || !style.isValid()) return text->setTextStyle(current);
    bool opened = false;
    const bool dependent = sdfIsDependent(style, opened);
    if (!opened || !dependent) return Korv::eOk;
    KvDbObjectId copy;
    if (copyDependentTextStyle(prefix, style, copy) == Korv::eOk && !copy.isNull()) return text->setTextStyle(copy);
    return text->setTextStyle(current);
}

Korv::ErrorStatus ZevaUiStreamDetach::localizeDimensionStyle(const wchar_t* prefix, KvDbEntity* entity) {
    if (!sdfUsable(prefix, entity)) return Korv::eBadInput;
    KvDbDimension* dimension = KvDbDimension::cast(entity);
    if (dimension == nullptr) return Korv::eOk;
    const KvDbObjectId current = sdfStandardDimStyle(sdfWorkingDb());
    const KvDbObjectId style = dimension->dimensionStyle();
    bool opened = false;
    const bool dependent = !style.isNull() && style.isValid() && sdfIsDependent(style, opened);
    if (style.isNull() || !style.isValid() || !opened) return dimension->setDimensionStyle(current);
    if (!dependent) return Korv::eOk;
    KvDbObjectId copy;
    if (copyDependentDimensionStyle(prefix, style, copy) == Korv::eOk && !copy.isNull())
        return dimension->setDimensionStyle(copy);
    return dimension->setDimensionStyle(current);
}

// ---- group blocks ------------------------------------------------------------------------

void ZevaUiStreamDetach::extendGripBox(const KvDbEntity* e, GripBox& box) {
    if (e == nullptr || QelDbEntity::cast(e) != nullptr) return;
    KvArray<KvGePoint3d> grips;
    KvArray<int> modes, geometry;
    try {
        if (e->getGripPoints(grips, modes, geometry) != Korv::eOk) return;
    } catch (...) {
        return; // an entity that cannot tell its grips is left out
    }
    if (grips.length() == 0) sdfDefiningPoints(e, grips);
    for (int i = 0; i < grips.length(); ++i) {
        box.any = true;
        box.minX = std::min(box.minX, grips[i].x);
        box.minY = std::min(box.minY, grips[i].y);
        box.maxX = std::max(box.maxX, grips[i].x);
        box.maxY = std::max(box.maxY, grips[i].y);
    }
}

KvGePoint2d ZevaUiStreamDetach::GripBox::centre() const {
    if (!any) return KvGePoint2d(0, 0);
    return KvGePoint2d((minX + maxX) / 2, (minY + maxY) / 2);
}

KvGePoint2d ZevaUiStreamDetach::outputCenter(const Group& entities) {
    GripBox box;
    for (const KvDbEntity* e : entities) extendGripBox(e, box);
    return box.centre();
}

KvDbBlockReference* ZevaUiStreamDetach::makeGroupBlock(Group& group) {
    if (group.empty()) return nullptr;
    KvDbDatabase* db = sdfWorkingDb();
    if (db == nullptr || mTargetBlock == nullptr) return nullptr;
    const wchar_t* targetName = nullptr;
    (void)mTargetBlock->getName(targetName); // an open record has a name
    const std::wstring prefix = targetName != nullptr ? targetName : L"";
    KvDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KvDb::kForWrite) != Korv::eOk) return nullptr;

    // Name first: the table takes no record without one.
    const std::wstring groupPrefix = QelResMgr::getString(L"ZevaBaseUi", 11001);
    std::wstring name;
    for (;; ++mGroupBlockNumber) {
        name = groupPrefix + std::to_wstring(mGroupBlockNumber);
        if (!table->has(name.c_str())) break;
    }
    auto* block = new KvDbBlockTableRecord();
    KvDbObjectId blockId;
    if (block->setName(name.c_str()) != Korv::eOk || table->add(blockId, block) != Korv::eOk) {
        delete block;
        table->close();
        return nullptr; // the group stays with the stream, which deletes it
    }
    QelStreamExtent extents;
    extents.setDatabase(db);
    bool fixedBase = false;
    KvGePoint3d base;
    for (KvDbEntity* e : group) {
        (void)localizeLayer(prefix.c_str(), e);
        (void)localizeLinetype(prefix.c_str(), e);
        (void)localizeTextStyle(prefix.c_str(), e);
        (void)localizeDimensionStyle(prefix.c_str(), e);
        if (block->appendKvDbEntity(e) != Korv::eOk) continue;
        if (group.size() == 1 && sdfIsExactly(e, KvDbMText::desc())) {
            base = KvDbMText::cast(e)->location();
            fixedBase = true;
        } else if (group.size() == 1 && sdfIsExactly(e, KvDbText::desc())) {
            base = KvDbText::cast(e)->position();
            fixedBase = true;
        } else if (group.size() == 1 && sdfIsExactly(e, KvDbPoint::desc())) {
            base = KvDbPoint::cast(e)->position();
            fixedBase = true;
        } else {
            extents.QelStreamKorv::stream(e);
        }
    }
    if (!fixedBase) base = extents.isEmpty() ? KvGePoint3d::kOrigin : extents.minPoint();
    block->setOriginXYZ(base.x, base.y, base.z);
    auto* reference = new KvDbBlockReference(base, blockId);
    if (KvDbEntity* first = group.front()) (void)reference->setLayer(first->layerId(), true);
    block->close();
    table->close();
    for (KvDbEntity* e : group)
        if (e != nullptr && !e->objectId().isNull()) e->close();
    group.clear();
    return reference;
}

// ---- finish ------------------------------------------------------------------------------

void ZevaUiStreamDetach::finish() {
    closeGroup(mCurrentGroup);
    closeGroup(mCurveGroup);

    if (mBodies.isNull()) {
        // The box was gathered as the output came: the group blocks have closed the entities since.
        const KvGePoint2d centre = mOutputBox.centre();
        mBasePoint = KvGePoint3d(centre.x, centre.y, 0.0);
    } else {
        const Volumod::Point3d mid = mBodyExtents.mid();
        const KvGeVector3d v = mViewMatrix * KvGeVector3d(mid.x, mid.y, mid.z);
        mBasePoint = KvGePoint3d(v.x, v.y, v.z);
    }
    const size_t k = mOutputBlocks.size();

    mGroupBySource = true;
    const Volumod::Transf3d view(mViewMatrix);
    {
        QzUiDrawDetach output(this, true, mColorMap, mViewMatrix);
        // A body whose drawing fails is left out, so that it cannot cut the real pass short.
        {
            ZevaUiStreamDetach trial(database(), mTargetBlock);
            trial.mGroupBySource = true;
            QzUiDrawDetach trialOutput(&trial, true, mColorMap, mViewMatrix);
            Volumod::Body* lastGood = nullptr;
            for (Volumod::Body* b = &mBodies; b != nullptr;) {
                Volumod::Body* next = b->next();
                bool failed = false;
                if (!b->isNull()) {
                    try {
                        const Volumod::Body copy = b->copy();
                        copy.hideDisplay(view, &trialOutput, true, 0, nullptr);
                    } catch (...) {
                        failed = true;
                    }
                }
                if (failed && lastGood != nullptr) {
                    lastGood->setNext(next);
                    if (mLastBody == b) mLastBody = lastGood;
                    if (Volumod::Face* f = b->faceList()) {
                        resbuf* chain = f->attribute();
                        if (chain != nullptr) (void)kvutRelRb(chain);
                    }
                    delete b;
                } else {
                    lastGood = b;
                }
                b = next;
            }
            trialOutput.finish();
            trial.mTargetBlock = nullptr;
        }
        // The real pass: each body of the chain, in order.
        try {
            for (Volumod::Body* b = &mBodies; b != nullptr; b = b->next())
                if (!b->isNull()) b->hideDisplay(view, &output, true, 0, nullptr);
        } catch (...) {
            // What arrived before the failure stays.
        }
        mCurrentGroup.release(); // it pointed into the source groups
        for (auto& group : mSourceGroups) {
            if (!group->empty())
                if (KvDbBlockReference* reference = makeGroupBlock(*group)) mOutputBlocks.push_back(reference);
            sdfDeleteUnposted(*group);
        }
        mSourceGroups.clear();
        mSourceGroupIds.clear();
        output.finish();
    }
    mGroupBySource = false;

    const int n = static_cast<int>(mOutputBlocks.size());
    const std::wstring label = QelResMgr::getString(L"ZevaUtilUi", 5038);
    (void)kvedSetStatusBarProgressMeter(label.c_str(), 0, n);
    const KvGeMatrix3d shift = KvGeMatrix3d::translation(KvGeVector3d(-mBasePoint.x, -mBasePoint.y, 0.0));
    const wchar_t* targetName = nullptr;
    if (mTargetBlock != nullptr) (void)mTargetBlock->getName(targetName); // an open record has a name
    const std::wstring prefix = targetName != nullptr ? targetName : L"";
    std::vector<KvDbEntity*> posted;
    for (int i = 0; i < n; ++i) {
        KvDbEntity* e = mOutputBlocks[static_cast<size_t>(i)];
        if (e == nullptr) continue;
        if (static_cast<size_t>(i) < k) (void)e->transformBy(shift);
        (void)localizeLayer(prefix.c_str(), e);
        (void)localizeLinetype(prefix.c_str(), e);
        (void)localizeTextStyle(prefix.c_str(), e);
        (void)localizeDimensionStyle(prefix.c_str(), e);
        e->setColor(currentCmColor());
        if (mTargetBlock != nullptr && mTargetBlock->appendKvDbEntity(e) == Korv::eOk) {
            posted.push_back(e);
        } else {
            delete e; // a reference the target did not take
            mOutputBlocks[static_cast<size_t>(i)] = nullptr;
        }
    }
    if (mTargetBlock != nullptr) mTargetBlock->close();
    mTargetBlock = nullptr;
    for (int i = 0; i < static_cast<int>(posted.size()); ++i) {
        (void)kvedSetStatusBarProgressMeterPos(i + 1);
        posted[static_cast<size_t>(i)]->close();
    }
    kvedRestoreStatusBar();
    releaseBodies();
    mFinished = true;
}

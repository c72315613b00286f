// The display of exported rooms and groups: the plan display properties of a source,
// the representation pairs of the display sets, the overrides and copied display
// settings, the hatching switches and the text styles of labels and stamps.
#include <cmath>
#include <cwctype>
#include <memory>

#include "JnDbExportManagerImp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntSupport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbSpace.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbZone.h"
#include "qelarch/QelSpaceDisplay.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispComp.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qeldisplay/QelDispRepRegistration.h"

namespace {
struct RepPair {
    const wchar_t* source;
    const wchar_t* target;
};
struct RepRow {
    KvRxClass* (*sourceClass)();
    KvRxClass* (*targetClass)();
    RepPair cols[3];
};
// Room representations to space representations (plan, decomposed) and group
// representations to zone representations.
const RepRow* repRows() {
    static const RepRow rows[3] = {
        {&ZevaDbAreaRoom::desc,
         &QelDbSpace::desc,
         {{L"ZevaDbDispRepAreaRoom", L"QelDbDispRepSpacePlan"},
          {L"ZevaDbDispRepAreaRoomMin", L"QelDbDispRepSpacePlan100"},
          {L"ZevaDbDispRepAreaRoomSketch", L"QelDbDispRepSpacePlan100"}}},
        {&ZevaDbAreaRoom::desc,
         &QelDbSpace::desc,
         {{L"ZevaDbDispRepAreaRoom", L"QelDbDispRepSpaceDecomposed"},
          {L"ZevaDbDispRepAreaRoomMin", L"QelDbDispRepSpaceDecomposed"},
          {L"ZevaDbDispRepAreaRoomSketch", L"QelDbDispRepSpaceDecomposed"}}},
        {&ZevaDbRoomGroup::desc,
         &QelDbZone::desc,
         {{L"ZevaDbDispRepAreaRoomGroup", L"QelDbDispRepZone"},
          {L"ZevaDbDispRepAreaRoomGroupMin", L"QelDbDispRepZonePlan100"},
          {L"ZevaDbDispRepAreaRoomGroupSketch", L"QelDbDispRepZonePlan100"}}},
    };
    return rows;
}

struct RepInfo {
    std::wstring className, userName;
    bool custom = false;
};

bool repInfo(KvDbObjectId id, RepInfo& info) {
    QelDbDispRep* rep = nullptr;
    if (qeldisplay::openDispRep(id, rep, KvDb::kForRead) != Korv::eOk) return false;
    info.className = rep->isA()->name();
    info.userName = rep->userName();
    info.custom = rep->isUserDefined();
    rep->close();
    return true;
}

int indexOf(const KvArray<KvDbObjectId>& list, KvDbObjectId id, int from = 0) {
    for (int i = from; i < list.length(); ++i)
        if (list[i] == id) return i;
    return -1;
}

// Visibility, layer, colour index and true colour of a stamp field or component.
void takeLook(QelDispComp* target, const QelDispComp* source) {
    if (target == nullptr || source == nullptr) return;
    (void)target->setIsVisible(source->isVisible());
    (void)target->setLayerId(source->layerId());
    const auto* field = dynamic_cast<const ZevaDbDispField*>(source);
    (void)target->setColorIndex(field != nullptr ? field->colorIndex() : source->colorIndex());
    if (source->color().isByColor()) (void)target->setColor(source->color());
}

// Linetype and line weight by block, linetype scale 1, plot style by block and the
// plot-style-by-layer flag off.
void byBlock(QelDbDispPropsPlotted* props, int index, KvDbDatabase* db) {
    QelDispComp* c = props->componentAt(index);
    if (c == nullptr) return;
    if (db != nullptr) (void)c->setLinetypeId(db->byBlockLinetype());
    (void)c->setLineWeight(-2);
    (void)c->setLinetypeScale(1.0);
    QelDbDispPropsPlotted::PlotStyle plot;
    plot.byBlock = true;
    plot.byLayer = false;
    (void)props->setPlotStyle(index, plot);
}

void allByBlock(QelDbDispPropsPlotted* props, KvDbDatabase* db) {
    for (int i = 0; i < props->numComponents(); ++i) byBlock(props, i, db);
}
} // namespace

namespace jnexport {
bool isRoomHatchingOn() {
    ZevaDbGlobalAreasRecord* record = nullptr;
    if (JnDbAreaRoomGroupManager::instance().openGlobalAreasRecord(record, KvDb::kForRead, nullptr) != Korv::eOk ||
        record == nullptr)
        return true;
    const bool on = record->roomHatching();
    record->close();
    return on;
}

bool isGroupHatchingOn() {
    ZevaDbGlobalAreasRecord* record = nullptr;
    if (JnDbAreaRoomGroupManager::instance().openGlobalAreasRecord(record, KvDb::kForRead, nullptr) != Korv::eOk ||
        record == nullptr)
        return false;
    const bool on = record->groupHatching();
    record->close();
    return on;
}

KvDbObjectId getTextStyle(KvDbDatabase* db, const wchar_t* font, int type, double height, double widthFactor) {
    if (db == nullptr) return KvDbObjectId();
    const std::wstring f = font ? font : L"";
    std::wstring base = f;
    const size_t dot = f.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0) base = f.substr(0, dot);
    auto lower = [](std::wstring t) {
        for (wchar_t& c : t) c = static_cast<wchar_t>(std::towlower(c));
        return t;
    };
    KvDbTextStyleTable* table = nullptr;
    if (db->getTextStyleTable(table, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    int n = 1;
    for (;; ++n) {
        const std::wstring name = base + L"_" + std::to_wstring(n);
        KvDbObjectId id;
        if (table->getAt(name.c_str(), id) != Korv::eOk) break;
        KvDbTextStyleTableRecord* style = nullptr;
        if (kvdbOpenObject(style, id, KvDb::kForRead) != Korv::eOk) continue;
        const wchar_t* file = nullptr;
        (void)style->fileName(file);
        const bool match = lower(file ? file : L"") == lower(f) && std::fabs(style->textSize() - height) < 1e-6 &&
                           std::fabs(style->xScale() - widthFactor) < 1e-6;
        style->close();
        if (match) {
            table->close();
            return id;
        }
    }
    (void)type; // this host's text styles name no typeface, so bold and italic do not decide
    KvDbObjectId made;
    if (table->upgradeOpen() == Korv::eOk) {
        auto* style = new KvDbTextStyleTableRecord();
        Korv::ErrorStatus es = style->setName((base + L"_" + std::to_wstring(n)).c_str());
        if (es == Korv::eOk) es = style->setFileName(f.c_str());
        style->setTextSize(height);
        style->setXScale(widthFactor);
        if (es == Korv::eOk && table->add(made, style) == Korv::eOk) style->close();
        else {
            delete style;
            made = KvDbObjectId();
        }
    }
    table->close();
    return made;
}
} // namespace jnexport

void JnDbExportManagerImp::getPlanDisplayProps(const KvRxObject* object, QelDbDispProps*& props) {
    props = nullptr;
    const KvDbObject* obj = dynamic_cast<const KvDbObject*>(object);
    if (obj == nullptr) return;
    KvRxClass* wanted = obj->isA();
    if (wanted == ZevaDbAreaRoomStyle::desc()) wanted = ZevaDbAreaRoom::desc();
    else if (wanted == ZevaDbAreaRoomGroupStyle::desc()) wanted = ZevaDbRoomGroup::desc();
    KvDbDatabase* db = obj->database();
    const KvDbObjectId setId = QelDispRepManager::displaySetFor(db, KvGeVector3d(0, 0, 1));
    QelDbDispRepSet* set = nullptr;
    if (kvdbOpenObject(set, setId, KvDb::kForRead) != Korv::eOk) return;
    const std::vector<KvDbObjectId> reps = set->dispReps();
    set->close();
    const bool isEntity = KvDbEntity::cast(obj) != nullptr;
    KvDbObjectId style;
    if (const ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(obj)) style = room->styleId();
    else if (const ZevaDbRoomGroup* group = ZevaDbRoomGroup::cast(obj)) style = group->styleId();
    else if (const QelDbGeo* geo = QelDbGeo::cast(obj)) style = geo->styleId();
    for (const KvDbObjectId& repId : reps) {
        QelDbDispRep* rep = nullptr;
        if (qeldisplay::openDispRep(repId, rep, KvDb::kForRead) != Korv::eOk) continue;
        KvRxClass* works = rep->worksWith();
        const KvDbObjectId defaults = rep->defaultDispPropsId();
        rep->close();
        if (works == nullptr || !wanted->isDerivedFrom(works)) continue;
        KvDbObjectId propsId;
        if (isEntity) propsId = QelDispRepManager::dispPropsFor(obj, style, repId);
        else if (qeldisplay::getOverride(obj, repId, propsId) != Korv::eOk) propsId = defaults;
        if (kvdbOpenObject(props, propsId, KvDb::kForRead) == Korv::eOk) return;
        props = nullptr;
        if (kvdbOpenObject(props, defaults, KvDb::kForRead) == Korv::eOk) return;
        props = nullptr;
    }
}

void JnDbExportManagerImp::mapDisplayRepresentations() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    // The space and zone representations join the drawing's display system.
    qelarch::registerSpaceDisplayReps();
    (void)QelDispRepManager::addRegisteredDispReps(db);
    KvDbDictionary* named = nullptr;
    if (db->getNamedObjectsDictionary(named, KvDb::kForRead) != Korv::eOk) return;
    KvDbObjectId setsId;
    const bool hasSets = named->getAt(L"QEL_DISP_REP_SETS", setsId) == Korv::eOk;
    named->close();
    if (!hasSets) return;
    KvDbObjectIdArray sets;
    {
        KvDbDictionary* dict = nullptr;
        if (kvdbOpenObject(dict, setsId, KvDb::kForRead) != Korv::eOk) return;
        std::unique_ptr<KvDbDictionaryIterator> it(dict->newIterator());
        for (; it && !it->done(); it->next()) sets.append(it->objectId());
        dict->close();
    }
    bool dissection = false;
    if (JnDbAreaRoomManager::instance().getAreasDissection(dissection) != Korv::eOk) dissection = false;
    const RepRow* rows = repRows();
    for (int r = 0; r < 3; ++r) {
        const RepRow& row = rows[r];
        KvDbObjectIdArray sourceReps, targetReps;
        // A class without representations gives empty lists: the row then pairs none.
        (void)QelDispRepManager::getDispReps(db, row.sourceClass(), sourceReps);
        (void)QelDispRepManager::getDispReps(db, row.targetClass(), targetReps);
        int searchStart = 0;
        if (r == 1) {
            if (!dissection) continue;
            KvDbObjectIdArray decomposed;
            for (int i = 0; i < targetReps.length(); ++i) {
                RepInfo info;
                if (repInfo(targetReps[i], info) && info.className == L"QelDbDispRepSpaceDecomposed")
                    decomposed.append(targetReps[i]);
            }
            targetReps = decomposed;
            searchStart = mSourceRepIds.length();
        }
        for (int s = 0; s < sets.length(); ++s) {
            QelDbDispRepSet* set = nullptr;
            if (kvdbOpenObject(set, sets[s], KvDb::kForWrite) != Korv::eOk) continue;
            int at = -1;
            KvDbObjectId source;
            for (int i = 0; i < sourceReps.length() && source.isNull(); ++i)
                if (set->containsDispRep(sourceReps[i], at)) source = sourceReps[i];
            if (source.isNull()) {
                set->close();
                continue;
            }
            KvDbObjectId shown;
            for (int i = 0; i < targetReps.length() && shown.isNull(); ++i)
                if (set->containsDispRep(targetReps[i], at)) shown = targetReps[i];
            if (!shown.isNull()) {
                if (indexOf(mTargetRepIds, shown) < 0) {
                    mSourceRepIds.append(source);
                    mTargetRepIds.append(shown);
                }
                set->close();
                continue;
            }
            const int k = indexOf(mSourceRepIds, source, searchStart);
            if (k >= 0) {
                (void)set->addDispRep(mTargetRepIds[k]);
                set->close();
                continue;
            }
            RepInfo sourceInfo;
            if (repInfo(source, sourceInfo)) {
                bool taken = false;
                for (int c = 0; c < 3 && !taken; ++c) {
                    if (sourceInfo.className != row.cols[c].source) continue;
                    for (int t = 0; t < targetReps.length() && !taken; ++t) {
                        RepInfo targetInfo;
                        if (!repInfo(targetReps[t], targetInfo) || targetInfo.custom ||
                            targetInfo.className != row.cols[c].target)
                            continue;
                        taken = true;
                        if (sourceInfo.custom) {
                            KvDbObjectId copy, copyProps;
                            if (QelDispRepManager::copyDispRep(db, targetReps[t], sourceInfo.userName.c_str(), copy,
                                                               copyProps) == Korv::eOk) {
                                (void)set->addDispRep(copy);
                                mSourceRepIds.append(source);
                                mTargetRepIds.append(copy);
                            }
                        } else {
                            (void)set->addDispRep(targetReps[t]);
                            if (indexOf(mTargetRepIds, targetReps[t]) < 0) {
                                mSourceRepIds.append(source);
                                mTargetRepIds.append(targetReps[t]);
                            }
                        }
                    }
                }
            }
            set->close();
        }
    }
}

void JnDbExportManagerImp::copyDisplayOverrides(const KvDbObject* source, KvDbObject* target) {
    if (source == nullptr || target == nullptr || !target->isWriteEnabled()) return;
    KvDbDatabase* db = target->database();
    if (db == nullptr) return;
    struct Row {
        KvRxClass *object, *style, *targetObject, *targetStyle;
    };
    const Row rows[] = {
        {ZevaDbAreaRoom::desc(), ZevaDbAreaRoomStyle::desc(), QelDbSpace::desc(), QelDbSpaceStyle::desc()},
        {ZevaDbRoomGroup::desc(), ZevaDbAreaRoomGroupStyle::desc(), QelDbZone::desc(), QelDbZoneStyle::desc()},
    };
    for (const Row& row : rows) {
        const bool sourceIsStyle = source->isA() == row.style;
        if (!(source->isA() == row.object || sourceIsStyle)) continue;
        if (!(target->isA() == row.targetObject || target->isA() == row.targetStyle)) continue;
        KvDbObjectIdArray sourceReps, targetReps;
        // A class without representations gives empty lists: the row then pairs none.
        (void)QelDispRepManager::getDispReps(db, row.object, sourceReps);
        (void)QelDispRepManager::getDispReps(db, row.targetObject, targetReps);
        for (int s = 0; s < sourceReps.length(); ++s)
            for (int k = indexOf(mSourceRepIds, sourceReps[s]); k >= 0;
                 k = indexOf(mSourceRepIds, sourceReps[s], k + 1)) {
                const KvDbObjectId targetRep = mTargetRepIds[k];
                if (indexOf(targetReps, targetRep) < 0) continue;
                KvDbObjectId sourceProps;
                if (qeldisplay::getOverride(source, sourceReps[s], sourceProps) != Korv::eOk) {
                    if (!sourceIsStyle) continue;
                    QelDbDispRep* rep = nullptr;
                    if (qeldisplay::openDispRep(sourceReps[s], rep, KvDb::kForRead) != Korv::eOk) continue;
                    sourceProps = rep->defaultDispPropsId();
                    rep->close();
                }
                if (sourceProps.isNull()) continue;
                KvDbObjectId targetProps;
                if (qeldisplay::getOverride(target, targetRep, targetProps) != Korv::eOk) {
                    QelDbDispRep* rep = nullptr;
                    if (qeldisplay::openDispRep(targetRep, rep, KvDb::kForRead) != Korv::eOk) continue;
                    QelDbDispProps* made = rep->createNewDispProps();
                    rep->close();
                    if (made == nullptr) continue;
                    if (qeldisplay::storeOverrideDispProps(target, made, targetProps) != Korv::eOk) {
                        delete made;
                        continue;
                    }
                    auto* record = new QelDbDispPropsOverride;
                    if (record->setDispRepId(targetRep) != Korv::eOk ||
                        record->setDispPropsId(targetProps) != Korv::eOk ||
                        qeldisplay::appendDispPropsOverride(target, record) != Korv::eOk) {
                        delete record;
                        continue;
                    }
                }
                copyDisplayProperties(sourceProps, targetProps);
            }
    }
}

void JnDbExportManagerImp::copyDisplayProperties(KvDbObjectId sourceId, KvDbObjectId targetId) {
    QelDbDispProps* source = nullptr;
    if (kvdbOpenObject(source, sourceId, KvDb::kForRead) != Korv::eOk) return;
    QelDbDispProps* target = nullptr;
    if (kvdbOpenObject(target, targetId, KvDb::kForWrite) != Korv::eOk) {
        source->close();
        return;
    }
    KvDbDatabase* db = target->database();
    const ZevaDbDispPropsAreaRoom* room = ZevaDbDispPropsAreaRoom::cast(source);
    const ZevaDbDispPropsRoomGroup* group = ZevaDbDispPropsRoomGroup::cast(source);
    if (auto* plan = QelDbDispPropsSpacePlan::cast(target); plan != nullptr && room != nullptr) {
        for (int i = 0; i < plan->numComponents(); ++i) (void)plan->componentAt(i)->setIsVisible(false);
        if (QelDispComp* boundary = plan->componentAt(QelDbDispPropsSpacePlan::kBoundary)) {
            takeLook(boundary, room->contourProps());
            byBlock(plan, QelDbDispPropsSpacePlan::kBoundary, db);
        }
        if (QelDispComp* hatch = plan->componentAt(QelDbDispPropsSpacePlan::kHatch); hatch && room->hatchProps()) {
            (void)hatch->copyFrom(room->hatchProps());
            (void)hatch->setIsVisible(room->hatchProps()->isVisible() && jnexport::isRoomHatchingOn());
        }
    } else if (auto* dec = QelDbDispPropsSpaceDecomposed::cast(target); dec != nullptr && room != nullptr) {
        allByBlock(dec, db);
        for (int i : {QelDbDispPropsSpaceDecomposed::kLine0, QelDbDispPropsSpaceDecomposed::kLine1,
                      QelDbDispPropsSpaceDecomposed::kCompanion0, QelDbDispPropsSpaceDecomposed::kCompanion1})
            takeLook(dec->componentAt(i), room->dissectionProps());
        for (int i : {QelDbDispPropsSpaceDecomposed::kCompanion0, QelDbDispPropsSpaceDecomposed::kCompanion1})
            if (QelDispComp* c = dec->componentAt(i)) (void)c->setIsVisible(false);
        const ZevaDbDispFieldText* label = room->dissectLabelProps();
        for (int i : {QelDbDispPropsSpaceDecomposed::kLabel0, QelDbDispPropsSpaceDecomposed::kLabel1,
                      QelDbDispPropsSpaceDecomposed::kText0, QelDbDispPropsSpaceDecomposed::kText1})
            takeLook(dec->componentAt(i), label);
        if (label != nullptr) {
            const KvDbObjectId style =
                jnexport::getTextStyle(db, label->font().GetString(), label->type(), label->height(), label->xScale());
            for (int i = 0; i < 2; ++i) {
                (void)dec->setLabelTextStyle(i, style);
                (void)dec->setLabelTextHeight(i, label->height());
            }
        }
        (void)dec->setLabelPrefix(L"TF");
        (void)dec->setDecompositor(L"QelSpaceTrapezoidDecompositor");
        for (int i : {QelDbDispPropsSpaceDecomposed::kWarning0, QelDbDispPropsSpaceDecomposed::kWarning1})
            takeLook(dec->componentAt(i), room->dissectionWarning());
    } else if (auto* zone = QelDbDispPropsZone::cast(target); zone != nullptr && group != nullptr) {
        allByBlock(zone, db);
        (void)zone->setTextOffset(0.0);
        bool labels = false;
        if (mOptions.stampGroup == 0) {
            const ZevaDbDispFieldText* f0 = group->fieldPropsAt(0);
            const ZevaDbDispFieldText* f1 = group->fieldPropsAt(1);
            labels = (f0 != nullptr && f0->isVisible()) || (f1 != nullptr && f1->isVisible());
        }
        if (QelDispComp* text = zone->componentAt(QelDbDispPropsZone::kText); text && group->fieldPropsAt(1)) {
            (void)text->copyFrom(group->fieldPropsAt(1));
            if (group->fieldPropsAt(1)->color().isByColor()) (void)text->setColor(group->fieldPropsAt(1)->color());
            (void)text->setIsVisible(!labels);
        }
        if (QelDispComp* frame = zone->componentAt(QelDbDispPropsZone::kFrame); frame && group->frameProps()) {
            (void)frame->copyFrom(group->frameProps());
            (void)frame->setIsVisible(!labels);
        }
        if (QelDispComp* h0 = zone->componentAt(QelDbDispPropsZone::kHatch0); h0 && group->hatchProps()) {
            (void)h0->copyFrom(group->hatchProps());
            (void)h0->setIsVisible(true);
            zq::setStampExportComponentDefaults(h0, db);
        }
        if (QelDispComp* h1 = zone->componentAt(QelDbDispPropsZone::kHatch1); h1 && group->hatchProps()) {
            (void)h1->copyFrom(group->hatchProps());
            (void)h1->setIsVisible(group->hatchProps()->isVisible() && jnexport::isGroupHatchingOn());
            zq::setStampExportComponentDefaults(h1, db);
        }
        for (int i : {QelDbDispPropsZone::kConnection0, QelDbDispPropsZone::kConnection1})
            takeLook(zone->componentAt(i), group->connectionLineProps());
    }
    target->close();
    source->close();
}

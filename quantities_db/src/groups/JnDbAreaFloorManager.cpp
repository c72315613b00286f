/// \file The floor-area manager and the floor-area style.
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"

#include <memory>

#include "core/ZevaQntDrawing.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelObjectNotes.h"

using NfaData = JnDbFloorPlanAreaDwgDataNFA;
using FloorArea = JnDbAreaFloorData::FloorArea;

// ---- the style --------------------------------------------------------------------------

ZevaDbAreaFloorStyle::ZevaDbAreaFloorStyle() = default;
ZevaDbAreaFloorStyle::~ZevaDbAreaFloorStyle() = default;

const QelRmCString& ZevaDbAreaFloorStyle::extDescription() const {
    assertReadEnabled();
    return mExtDescription;
}

Korv::ErrorStatus ZevaDbAreaFloorStyle::setExtDescription(const QelRmCString& v) {
    assertWriteEnabled();
    mExtDescription = v;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAreaFloorStyle::open(ZevaDbAreaFloorStyle*& out, const KvDbObjectId& id, KvDb::OpenMode mode,
                                             bool openErased) {
    return zq::openAs(out, id, [&](KvDbObject*& obj) { return kvdbOpenObject(obj, id, mode, openErased); });
}

Korv::ErrorStatus ZevaDbAreaFloorStyle::copyFrom(const KvRxObject* other) {
    assertWriteEnabled();
    const ZevaDbAreaFloorStyle* src = cast(other);
    if (database() == nullptr || (src != nullptr && src->database() == database())) {
        if (Korv::ErrorStatus es = QelDbDictRecord::copyFrom(other); es != Korv::eOk) return es;
    }
    if (src == nullptr) return Korv::eBadInput;
    mExtDescription = src->mExtDescription;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAreaFloorStyle::dwgOutFields(KvDbDwgFiler* filer) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zq::writeVersions(filer, kStyleVersion); es != Korv::eOk) return es;
    filer->writeString(mExtDescription.GetString());
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbAreaFloorStyle::dwgInFields(KvDbDwgFiler* filer) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, v = 0;
    if (Korv::ErrorStatus es = zq::readVersions(filer, framework, v, kStyleVersion); es != Korv::eOk) return es;
    setQelVersion(framework);
    ZevaDbVarsAreasQuantities::migrateVars(database());
    std::wstring text;
    filer->readString(text);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    mExtDescription = text.c_str();
    return Korv::eOk;
}

// ---- the manager --------------------------------------------------------------------------

namespace {

// At most one list is derived from the others: the first one set wins.
void onlyFirstDifference(JnDbAreaFloorData& data) {
    FloorArea& g = data.getGFA();
    FloorArea& c = data.getCFA();
    JnDbAreaFloorData::FloorAreaNFA& n = data.getNFA();
    if (g.byDifference != 0) c.byDifference = n.byDifference = 0;
    if (c.byDifference != 0) n.byDifference = 0;
}

class JnDbAreaFloorDataManagerImp : public JnDbAreaFloorManager {
public:
    Korv::ErrorStatus createFloorArea(const JnDbAreaFloorData& data, ZevaDbFloorArea*& out) override {
        out = nullptr;
        KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
        if (db == nullptr) return Korv::eNothingThere;
        out = new ZevaDbFloorArea;
        JnDbAreaFloorData copy(data);
        QelRmCString key;
        const QzDbLayerName layer(out->getLayerKey(key), true, true);
        copy.setLayer(layer.layerName().c_str());
        copy.modifyState(~uint64_t(0), true);
        (void)setFloorData(out, copy);
        return Korv::eOk;
    }

    Korv::ErrorStatus createStyle(const JnDbAreaFloorStyleData&, ZevaDbAreaFloorStyle*& out) override {
        out = nullptr;
        return Korv::eNotImplemented;
    }

    Korv::ErrorStatus getFloorData(ZevaDbFloorArea* area, JnDbAreaFloorData& data) override {
        if (area == nullptr) return Korv::eBadInput;
        data.setStartPoint(area->startPoint());
        data.setStyleId(area->styleId());
        for (auto [from, to] :
             {std::pair{&area->getGFA(), &data.getGFA()}, std::pair{&area->getCFA(), &data.getCFA()}}) {
            *to = *from;
            for (INT_PTR i = 0; i < to->dwgData.GetSize(); ++i) to->dwgData[i].isSummed = to->byDifference == 0;
        }
        JnDbAreaFloorData::FloorAreaNFA nfa = area->getNFA();
        const int type = zq::currentCollectionType();
        for (int i = 0; i < static_cast<int>(nfa.dwgData.GetSize());) {
            NfaData& e = nfa.dwgData[i];
            bool keep = true;
            if (e.xrefHandle.isNull()) {
                ZevaDbAreaRoom* room = nullptr;
                if (ZevaDbAreaRoom::open(room, e.roomId, KvDb::kForRead) == Korv::eOk) {
                    keep = static_cast<int>(room->collectionType()) == type;
                    if (keep) {
                        const double stored = e.area;
                        ZevaDbFloorArea::fillRoomEntry(room, e, true);
                        e.area = stored; // the stored area stays until the floor area is updated
                    }
                    room->close();
                }
            } else {
                // The stored area stays until the floor area is updated.
                const double stored = e.area;
                bool remove = false;
                area->updateDwgDataNFAFromXRef(e, remove);
                e.area = stored;
                keep = !remove;
            }
            if (keep) ++i;
            else nfa.dwgData.RemoveAt(i);
        }
        data.getNFA() = nfa;
        data.setLayer(area->layer().c_str());
        std::wstring notes;
        if (qelarch::getNotes(area, notes) == Korv::eOk) data.setNotes(notes.c_str());
        data.resetModifiedFlag();
        return Korv::eOk;
    }

    Korv::ErrorStatus getStyleData(ZevaDbAreaFloorStyle* style, JnDbAreaFloorStyleData& data) override {
        if (style == nullptr) return Korv::eBadInput;
        if (!style->isReadEnabled()) return Korv::eNeedsReadOpen;
        data.description = style->extDescription().GetString();
        return Korv::eOk;
    }

    ZevaDbFloorArea* currentFloorArea() override { return mCurrent; }
    void setCurrentFloorArea(ZevaDbFloorArea* area) override { mCurrent = area; }

    Korv::ErrorStatus getFloorAreaHatching(bool& out) override {
        return readSwitch(out, &ZevaDbGlobalAreasRecord::floorAreaHatching);
    }
    Korv::ErrorStatus getFloorAutoUpdate(bool& out) override {
        return readSwitch(out, &ZevaDbGlobalAreasRecord::floorAutoUpdate);
    }
    Korv::ErrorStatus toggleFloorAreaHatching() override {
        ZevaDbGlobalAreasRecord* record = nullptr;
        const Korv::ErrorStatus es = JnDbAreaRoomDataManagerImp::openGlobalAreasRecord(record, KvDb::kForWrite);
        if (es != Korv::eOk) return es;
        record->setFloorAreaHatching(!record->floorAreaHatching());
        record->close();
        return Korv::eOk;
    }
    Korv::ErrorStatus setFloorAutoUpdate(bool value) override {
        ZevaDbGlobalAreasRecord* record = nullptr;
        const Korv::ErrorStatus es = JnDbAreaRoomDataManagerImp::openGlobalAreasRecord(record, KvDb::kForWrite);
        if (es != Korv::eOk) return es;
        record->setFloorAutoUpdate(value);
        record->close();
        return Korv::eOk;
    }

    Korv::ErrorStatus collectRoomData(QzArray<NfaData>& out) override {
        out.RemoveAll();
        const int type = zq::currentCollectionType();
        KvArray<KvDbObjectId> rooms;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, rooms);
        for (int i = 0; i < rooms.length(); ++i) {
            NfaData e;
            if (!entryOf(rooms[i], type, e)) continue;
            out.Add(e);
        }
        const QzXRefObjMap* seen = ZevaDbApp::getObjFromXRefsMap();
        for (const auto& [id, refs] : *seen) {
            NfaData e;
            if (!entryOf(id, type, e)) continue;
            for (INT_PTR k = 0; k < refs.GetSize(); ++k) {
                if (refs[k] == nullptr) continue;
                NfaData copy = e;
                copy.xrefId = refs[k]->defId;
                copy.xrefHandle = refs[k]->refHandle;
                copy.xrefPath = refs[k]->path;
                out.Add(copy);
            }
        }
        return Korv::eOk;
    }

    ZevaDbFloorArea* openFloorArea(KvDb::OpenMode mode, KvDbDatabase* db) override {
        KvArray<KvDbObjectId> ids;
        KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
        if (db == nullptr || db == working) {
            QzDbCacheManager::instance().getObjectsOfType(ZevaDbFloorArea::desc(), true, false, false, false, false,
                                                          ids);
        } else {
            KvDbBlockTableRecord* ms = nullptr;
            if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return nullptr;
            KvDbBlockTableRecordIterator* it = nullptr;
            if (ms->newIterator(it) == Korv::eOk) {
                for (; !it->done(); it->step()) {
                    KvDbObjectId id;
                    if (it->getEntityId(id) == Korv::eOk) ids.append(id);
                }
                delete it;
            }
            ms->close();
        }
        for (int i = 0; i < ids.length(); ++i) {
            ZevaDbFloorArea* area = nullptr;
            if (ZevaDbFloorArea::open(area, ids[i], mode) == Korv::eOk) return area;
        }
        return nullptr;
    }

    Korv::ErrorStatus setFloorData(ZevaDbFloorArea* area, JnDbAreaFloorData& data) override {
        if (area == nullptr) return Korv::eBadInput;
        onlyFirstDifference(data);
        uint64_t mask = data.state();
        data.resetModifiedFlag();
        auto take = [&mask](uint64_t bit) {
            const bool set = (mask & bit) != 0;
            mask &= ~bit;
            return set;
        };
        if (take(JnDbAreaFloorData::kStyleIdMod) && !data.styleId().isNull()) (void)area->setStyleId(data.styleId());
        if (take(JnDbAreaFloorData::kStartPointMod)) area->setStartPoint(data.startPoint());
        if (take(JnDbAreaFloorData::kNFAMod)) area->setNFA(data.getNFA());
        if (take(JnDbAreaFloorData::kGFAMod)) area->setGFA(data.getGFA());
        if (take(JnDbAreaFloorData::kCFAMod)) area->setCFA(data.getCFA());
        if (take(QzDbData::kLayerMod) && !data.layer().IsEmpty()) (void)area->setLayer(data.layer().GetString());
        if (take(QzDbData::kNotesMod)) (void)qelarch::setNotes(area, data.notes().GetString());
        return Korv::eOk;
    }

    Korv::ErrorStatus setStyleData(ZevaDbAreaFloorStyle* style, const JnDbAreaFloorStyleData& data) override {
        if (style == nullptr) return Korv::eBadInput;
        if (!style->isWriteEnabled()) return Korv::eNeedsWriteOpen;
        return style->setExtDescription(data.description.GetString());
    }

private:
    static Korv::ErrorStatus readSwitch(bool& out, bool (ZevaDbGlobalAreasRecord::*get)() const) {
        ZevaDbGlobalAreasRecord* record = nullptr;
        const Korv::ErrorStatus es = JnDbAreaRoomDataManagerImp::openGlobalAreasRecord(record, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        out = (record->*get)();
        record->close();
        return Korv::eOk;
    }

    static bool entryOf(const KvDbObjectId& id, int type, NfaData& e) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, id, KvDb::kForRead) != Korv::eOk) return false;
        const bool same = static_cast<int>(room->collectionType()) == type;
        if (same) {
            e.roomId = id;
            e.roomHandle = room->handle();
            ZevaDbFloorArea::fillRoomEntry(room, e, true);
        }
        room->close();
        return same;
    }

    ZevaDbFloorArea* mCurrent = nullptr;
};

// The style operations on top of the data operations.
class JnDbAreaFloorStyleManagerImp : public JnDbAreaFloorDataManagerImp {
public:
    Korv::ErrorStatus createStyle(const JnDbAreaFloorStyleData& data, ZevaDbAreaFloorStyle*& out) override {
        out = new ZevaDbAreaFloorStyle;
        return setStyleData(out, data);
    }
};

} // namespace

JnDbAreaFloorManager::~JnDbAreaFloorManager() = default;

JnDbAreaFloorManager& JnDbAreaFloorManager::instance() {
    static std::unique_ptr<JnDbAreaFloorManager> holder(new JnDbAreaFloorStyleManagerImp);
    return *holder;
}

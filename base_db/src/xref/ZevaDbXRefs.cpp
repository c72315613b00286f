// The per-drawing external-reference lists and object maps of the service hub,
// and the hand-over map of temporary copies.
#include "ZevaBaseDb/JnDbDwgManager.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"

std::map<std::wstring, QzArray<xref>> ZevaDbApp::mXRefsMapPerDwg;
std::map<std::wstring, QzXRefObjMap> ZevaDbApp::mXRefObjPerDwgMap;
QzArray<xref> ZevaDbApp::mEmptyXRefsMap;
QzXRefObjMap ZevaDbApp::mEmptyObjFromXRefsMap;
std::map<KvDbObjectId, xrefIds> ZevaDbApp::mIdToTempIdMap;

namespace {
const KvDbObjectId kNullId;

// Paths match when they have the same length and the same handle at every place.
bool samePath(const QzArray<KvDbHandle>& a, const QzArray<KvDbHandle>& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (!(a.GetAt(i) == b.GetAt(i))) return false;
    return true;
}

std::wstring currentKey() { return std::wstring(ZevaDbApp::getCurDwgPathAndName().GetString()); }

// The definition of a record; an invalid one is looked up again through the
// reference handle in the working drawing (no identifier is created).
KvDbObjectId repairedDefId(xref& rec) {
    if (rec.defId.isValid()) return rec.defId;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbObjectId refId;
    if (db && db->getKvDbObjectId(refId, false, rec.refHandle) == Korv::eOk) {
        KvDbBlockReference* ref = nullptr;
        if (kvdbOpenObject(ref, refId, KvDb::kForRead) == Korv::eOk) {
            rec.defId = ref->blockTableRecord();
            ref->close();
        }
    }
    return rec.defId;
}
} // namespace

bool xref::operator==(const xref& o) const {
    return defId == o.defId && refId == o.refId && refHandle == o.refHandle && mat == o.mat && ownMat == o.ownMat &&
           samePath(path, o.path);
}

CString ZevaDbApp::getCurDwgPathAndName() {
    if (mpDwgManager) return mpDwgManager->getCurDwgPathAndName();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (!db) return CString();
    const wchar_t* name = nullptr;
    if (db->getFilename(name) != Korv::eOk || !name) return CString();
    return CString(name);
}

void ZevaDbApp::updateXRefsData() {
    QzArray<xref> list;
    initXRefsMap(list);
    setXRefsMap(list);
    QzXRefObjMap map;
    initObjFromXRefsMap(&map);
    setObjFromXRefsMap(&map);
}

const QzArray<xref>& ZevaDbApp::getXRefsMap() {
    if (mXRefsMapPerDwg.empty()) return mEmptyXRefsMap;
    auto it = mXRefsMapPerDwg.find(currentKey());
    return it == mXRefsMapPerDwg.end() ? mEmptyXRefsMap : it->second;
}

const QzXRefObjMap* ZevaDbApp::getObjFromXRefsMap() {
    if (mXRefObjPerDwgMap.empty()) return &mEmptyObjFromXRefsMap;
    auto it = mXRefObjPerDwgMap.find(currentKey());
    return it == mXRefObjPerDwgMap.end() ? &mEmptyObjFromXRefsMap : &it->second;
}

void ZevaDbApp::initXRefsMap(QzArray<xref>& out) {
    out.RemoveAll();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (!db) return;
    KvDbBlockTable* bt = nullptr;
    if (db->getBlockTable(bt, KvDb::kForRead) != Korv::eOk) return;
    KvDbSymbolTableRecord* rec = nullptr;
    if (bt->getAt(KVDB_MODEL_SPACE, rec, KvDb::kForRead) == Korv::eOk) {
        if (KvDbBlockTableRecord* ms = KvDbBlockTableRecord::cast(rec))
            getXRefsFromBlkTblRec(ms, KvGeMatrix3d::kIdentity, QzArray<KvDbHandle>(), out);
        rec->close();
    }
    bt->close();
}

void ZevaDbApp::getXRefsFromBlkTblRec(KvDbBlockTableRecord* block, const KvGeMatrix3d& transform,
                                      const QzArray<KvDbHandle>& path, QzArray<xref>& out) {
    if (!block) return;
    KvDbObjectIdArray ids = block->entityIds();
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* ent = nullptr;
        if (kvdbOpenObject(ent, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        if (ent->isA() != KvDbBlockReference::desc()) {
            ent->close();
            continue;
        }
        KvDbBlockReference* ref = static_cast<KvDbBlockReference*>(ent);
        KvDbBlockTableRecord* def = nullptr;
        if (kvdbOpenObject(def, ref->blockTableRecord(), KvDb::kForRead) != Korv::eOk) {
            ent->close();
            continue;
        }
        if (def->isFromExternalReference() && !def->isUnloaded()) {
            xref rec;
            rec.defId = def->objectId();
            rec.refId = ref->objectId();
            rec.refHandle = ref->handle();
            rec.ownMat = ref->blockTransform();
            rec.mat = transform * rec.ownMat;
            rec.path.Copy(path);
            out.Add(rec);
            QzArray<KvDbHandle> inner(path);
            inner.Add(rec.refHandle);
            KvGeMatrix3d composed = rec.mat;
            getXRefsFromBlkTblRec(def, composed, inner, out);
        }
        def->close();
        ent->close();
    }
}

void ZevaDbApp::setXRefsMap(QzArray<xref> list) { mXRefsMapPerDwg[currentKey()] = list; }

void ZevaDbApp::initObjFromXRefsMap(QzXRefObjMap* out) {
    auto it = mXRefsMapPerDwg.find(currentKey());
    if (it == mXRefsMapPerDwg.end()) return;
    QzArray<xref>& list = it->second;
    std::vector<bool> visited(static_cast<size_t>(list.GetSize()), false);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (visited[static_cast<size_t>(i)]) continue;
        KvDbObjectId d = repairedDefId(list[i]);
        QzArray<xref*> group;
        group.Add(&list[i]);
        visited[static_cast<size_t>(i)] = true;
        for (INT_PTR j = 0; j < list.GetSize(); ++j) {
            if (j == i || !(repairedDefId(list[j]) == d)) continue;
            group.Add(&list[j]);
            visited[static_cast<size_t>(j)] = true;
        }
        KvDbBlockTableRecord* def = nullptr;
        if (kvdbOpenObject(def, d, KvDb::kForRead) != Korv::eOk) continue;
        if (def->xrefStatus() == KvDb::kXrfResolved) getXRefsObjFromBlkTblRec(def, out, group);
        def->close();
    }
}

void ZevaDbApp::getXRefsObjFromBlkTblRec(KvDbBlockTableRecord* block, QzXRefObjMap* out, const QzArray<xref*>& group) {
    if (!block || !out) return;
    KvDbObjectIdArray ids = block->entityIds();
    bool wasEmpty = out->empty();
    for (int i = 0; i < ids.length(); ++i) {
        auto it = wasEmpty ? out->end() : out->find(ids[i]);
        if (it == out->end()) {
            (*out)[ids[i]] = group;
        } else {
            for (INT_PTR g = 0; g < group.GetSize(); ++g) it->second.Add(group[g]);
        }
    }
}

void ZevaDbApp::setObjFromXRefsMap(QzXRefObjMap* map) {
    if (map) mXRefObjPerDwgMap[currentKey()] = *map;
}

const xref* ZevaDbApp::firstXRefFor(const KvDbObjectId& id) {
    const QzXRefObjMap* map = getObjFromXRefsMap();
    if (map == nullptr || id.isNull()) return nullptr;
    const auto it = map->find(id);
    return it != map->end() && !it->second.IsEmpty() ? it->second[0] : nullptr;
}

const xref* ZevaDbApp::findXRefFor(const KvDbObjectId& id, const KvDbHandle& xrefHandle,
                                   const QzArray<KvDbHandle>& refPath) {
    KvDbDatabase* db = id.database();
    if (!db || db == kvdbHostApplicationServices()->workingDatabase()) return nullptr;
    const QzXRefObjMap* map = getObjFromXRefsMap();
    auto it = map->find(id);
    if (it == map->end() || it->second.GetSize() == 0) return nullptr;
    if (it->second.GetSize() == 1) return it->second[0];
    for (INT_PTR i = 0; i < it->second.GetSize(); ++i) {
        const xref* rec = it->second[i];
        if (rec->refHandle == xrefHandle && samePath(rec->path, refPath)) return rec;
    }
    return nullptr;
}

const KvGeMatrix3d& ZevaDbApp::getMatFor(const KvDbObjectId& id, const KvDbHandle& h, const QzArray<KvDbHandle>& p) {
    const xref* rec = findXRefFor(id, h, p);
    return rec ? rec->mat : KvGeMatrix3d::kIdentity;
}
const KvGeMatrix3d& ZevaDbApp::getMatFor(const QzDbObjectId& id) {
    return getMatFor(id.getId(), id.getXRefHandle(), id.getRefPath());
}
const KvDbObjectId& ZevaDbApp::getXRefIdFor(const KvDbObjectId& id, const KvDbHandle& h, const QzArray<KvDbHandle>& p) {
    const xref* rec = findXRefFor(id, h, p);
    return rec ? rec->refId : kNullId;
}
const KvDbObjectId& ZevaDbApp::getXRefIdFor(const QzDbObjectId& id) {
    return getXRefIdFor(id.getId(), id.getXRefHandle(), id.getRefPath());
}
const KvDbObjectId& ZevaDbApp::getXRefDefIdFor(const KvDbObjectId& id, const KvDbHandle& h,
                                               const QzArray<KvDbHandle>& p) {
    const xref* rec = findXRefFor(id, h, p);
    return rec ? rec->defId : kNullId;
}
const KvDbObjectId& ZevaDbApp::getXRefDefIdFor(const QzDbObjectId& id) {
    return getXRefDefIdFor(id.getId(), id.getXRefHandle(), id.getRefPath());
}

void ZevaDbApp::deleteXRefsMap(CString drawingKey) {
    if (mXRefsMapPerDwg.empty()) return;
    auto it = mXRefsMapPerDwg.find(std::wstring(drawingKey.GetString()));
    if (it != mXRefsMapPerDwg.end()) it->second.RemoveAll();
}

void ZevaDbApp::deleteObjFromXRefsMap(CString drawingKey) {
    if (mXRefObjPerDwgMap.empty()) return;
    auto it = mXRefObjPerDwgMap.find(std::wstring(drawingKey.GetString()));
    if (it != mXRefObjPerDwgMap.end()) it->second.clear();
}

std::map<KvDbObjectId, xrefIds> ZevaDbApp::getIdToTempIdMap() {
    std::map<KvDbObjectId, xrefIds> copy;
    copy.swap(mIdToTempIdMap);
    return copy;
}

void ZevaDbApp::setIdToTempIdMap(std::map<KvDbObjectId, xrefIds> map) { mIdToTempIdMap = std::move(map); }

/// \file Identities of evaluated objects and the drawings they are read from.
#include "ZevaAreasUi/JnOutputDrawings.h"

#include <functional>
#include <string>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "qelbase/QelAppServices.h"

bool SubRoomGroup::operator==(const SubRoomGroup& other) const {
    if (handle != other.handle || xrefBlockId != other.xrefBlockId) return false;
    if (dwgPath != other.dwgPath) return false;
    if (handlePath.GetSize() != other.handlePath.GetSize()) return false;
    for (INT_PTR i = 0; i < handlePath.GetSize(); ++i)
        if (handlePath[i] != other.handlePath[i]) return false;
    return true;
}

std::size_t SubRoomGroup::hash() const {
    std::size_t h = std::hash<uint64_t>()(handle.value());
    h ^= std::hash<std::wstring>()(std::wstring(dwgPath.GetString())) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

SubRoomGroup SubRoomGroup::make(const KvDbObjectId& objectId, const KvDbHandle& handle, const CString& dwgPath,
                                const KvDbObjectId& xrefBlockId, const QzArray<KvDbHandle>& handlePath,
                                const KvDbHandle& refHandle) {
    SubRoomGroup g;
    g.objectId = objectId;
    g.handle = handle;
    g.dwgPath = dwgPath;
    g.xrefBlockId = xrefBlockId;
    g.handlePath = handlePath;
    if (!refHandle.isNull()) g.handlePath.Add(refHandle);
    return g;
}

INT_PTR SubRoomGroupList::find(const SubRoomGroup& identity) const {
    const auto range = mIndex.equal_range(identity.hash());
    INT_PTR first = -1;
    for (auto it = range.first; it != range.second; ++it)
        if (mItems[it->second] == identity && (first < 0 || it->second < first)) first = it->second;
    return first;
}

INT_PTR SubRoomGroupList::add(const SubRoomGroup& identity) {
    const INT_PTR i = mItems.Add(identity);
    mIndex.emplace(identity.hash(), i);
    return i;
}

void SubRoomGroupList::assign(const QzArray<SubRoomGroup>& items) {
    clear();
    for (INT_PTR i = 0; i < items.GetSize(); ++i) (void)add(items[i]);
}

void SubRoomGroupList::clear() {
    mItems.RemoveAll();
    mIndex.clear();
}

JnOutputDrawings::~JnOutputDrawings() {
    // Side drawings are never saved: they were read only to be evaluated.
    for (INT_PTR i = 0; i < mDatabases.GetSize(); ++i) delete mDatabases[i];
}

KvDbDatabase* JnOutputDrawings::openSideDatabase(const CString& path, const KvDbHandle& handle,
                                                 KvDbObjectId& objectId) {
    KvDbDatabase* db = nullptr;
    for (INT_PTR i = 0; i < mPaths.GetSize() && db == nullptr; ++i)
        if (mPaths[i] == path) db = mDatabases[i];
    if (db == nullptr) {
        bool reject = false;
        KvDbDatabase* read = nullptr;
        ++mReads;
        // Others may read the file meanwhile; nobody may write it.
        if (!QelAppServices::readDrawing(path.GetString(), read, reject, 32) || read == nullptr) {
            delete read;
            return nullptr;
        }
        db = read;
        mDatabases.Add(db);
        mPaths.Add(path);
    }
    if (!handle.isNull() && db->getKvDbObjectId(objectId, false, handle) != Korv::eOk) return nullptr;
    return db;
}

KvDbDatabase* JnOutputDrawings::openXrefDatabase(const KvDbObjectId& xrefBlockId, const KvDbHandle& handle,
                                                 KvDbObject*& object) {
    object = nullptr;
    KvDbBlockTableRecord* record = nullptr;
    if (kvdbOpenObject(record, xrefBlockId, KvDb::kForRead) != Korv::eOk) return nullptr;
    KvDbDatabase* db = record->xrefDatabase(false);
    if (db == nullptr) {
        KvDbDatabase* owner = record->database();
        record->close();
        (void)kvdbResolveCurrentXRefs(owner, true, false);
        if (kvdbOpenObject(record, xrefBlockId, KvDb::kForRead) != Korv::eOk) return nullptr;
        db = record->xrefDatabase(false);
    }
    record->close();
    if (db == nullptr) return nullptr;
    KvDbObjectId id;
    if (db->getKvDbObjectId(id, false, handle) != Korv::eOk) return nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) {
        object = nullptr;
        return nullptr;
    }
    return db;
}

CString JnOutputDrawings::xrefPath(const KvDbObjectId& xrefBlockId) {
    KvDbBlockTableRecord* record = nullptr;
    if (kvdbOpenObject(record, xrefBlockId, KvDb::kForRead) != Korv::eOk) return CString();
    std::wstring path;
    if (KvDbDatabase* db = record->xrefDatabase(false)) (void)kvdbOriginalXrefFullPathFor(db, path);
    const CString result = path.empty() ? CString(record->pathName().c_str()) : CString(path.c_str());
    record->close();
    return result;
}

CString JnOutputDrawings::attachedPathOf(KvDbDatabase* db) {
    std::wstring attached;
    if (db != nullptr) (void)kvdbOriginalXrefFullPathFor(db, attached);
    return attached.empty() ? fileNameOf(db) : CString(attached.c_str());
}

CString JnOutputDrawings::fileNameOf(KvDbDatabase* db) {
    const wchar_t* name = nullptr;
    return db != nullptr && db->getFilename(name) == Korv::eOk && name != nullptr ? CString(name) : CString();
}

bool JnOutputDrawings::resolveEntry(AreaEvalData& entry, SubRoomGroup& identity, KvDbObject*& object) {
    object = nullptr;
    identity = SubRoomGroup();
    identity.dwgPath = entry.xrefName;
    CString path;
    if (!entry.xrefId.isNull()) {
        if (openXrefDatabase(entry.xrefId, entry.handle, object) == nullptr) return false;
        path = xrefPath(entry.xrefId);
    } else if (!entry.xrefName.IsEmpty()) {
        if (entry.xrefMissing) return false;
        KvDbObjectId found;
        KvDbDatabase* db = openSideDatabase(entry.xrefName, entry.handle, found);
        if (db == nullptr) return false;
        entry.objectId = found;
        path = fileNameOf(db);
    }
    if (object == nullptr && kvdbOpenObject(object, entry.objectId, KvDb::kForRead) != Korv::eOk) {
        object = nullptr;
        return false;
    }
    identity = SubRoomGroup::make(object->objectId(), object->objectId().handle(), path, entry.xrefId, entry.refPath,
                                  entry.xrefHandle);
    return true;
}

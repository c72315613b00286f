/// \file Other drawing files read for a moment, and the set of files being followed.
#include "ZevaQntSideDrawing.h"

#include <cwctype>
#include <set>

#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "qelbase/QelDrawingInfo.h"

namespace zq {
namespace {
long long gReads = 0;
std::set<std::wstring>& followed() {
    static std::set<std::wstring> files;
    return files;
}
} // namespace

SideDrawing::SideDrawing(const wchar_t* path, int shareMode) {
    if (path == nullptr || *path == 0) return;
    ++gReads;
    KvDbDatabase* read = nullptr;
    mStatus = qel::readDrawing(path, 0, shareMode, read);
    if (mStatus == Korv::eOk && read == nullptr) mStatus = Korv::eBadInput;
    mDb.reset(read);
}

SideDrawing::~SideDrawing() = default;

KvDbObjectId SideDrawing::idOf(const KvDbHandle& handle) const {
    KvDbObjectId id;
    if (!mDb || handle.isNull() || mDb->getKvDbObjectId(id, false, handle) != Korv::eOk) return KvDbObjectId();
    return id;
}

long long SideDrawing::reads() { return gReads; }

const SideDrawing& SideDrawings::get(const std::wstring& path, int shareMode) {
    std::unique_ptr<SideDrawing>& side = mFiles[{path, shareMode}];
    if (!side) side = std::make_unique<SideDrawing>(path.c_str(), shareMode);
    return *side;
}

std::wstring xrefDrawingPath(const KvDbObjectId& blockId) {
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return std::wstring();
    KvDbDatabase* xdb = block->xrefDatabase();
    if (xdb == nullptr) {
        KvDbDatabase* owner = block->database();
        block->close();
        if (owner == nullptr || kvdbResolveCurrentXRefs(owner, false, false) != Korv::eOk) return std::wstring();
        if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return std::wstring();
        xdb = block->xrefDatabase();
    }
    block->close();
    std::wstring path;
    if (xdb == nullptr || kvdbOriginalXrefFullPathFor(xdb, path) != Korv::eOk) path.clear();
    return path;
}

std::wstring FollowedFile::keyOf(const std::wstring& path) {
    std::wstring key = path;
    for (wchar_t& c : key) c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
    return key;
}

FollowedFile::FollowedFile(const std::wstring& path) : mKey(keyOf(path)) {
    if (mKey.empty()) {
        mEntered = true;
        return;
    }
    mEntered = followed().insert(mKey).second;
}

FollowedFile::~FollowedFile() {
    if (mEntered && !mKey.empty()) followed().erase(mKey);
}

} // namespace zq

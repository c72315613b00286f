// Highlighted occurrences of objects seen through block references.
#include "kvcore/KvEdSubentHighlight.h"

#include <algorithm>
#include <string>

#include "kvbase/transcript.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/resbuf.h"

namespace kvcore {
std::vector<KvDbFullSubentPath>& highlightedPaths() {
    static auto* paths = new std::vector<KvDbFullSubentPath>();
    return *paths;
}
} // namespace kvcore

namespace {

std::wstring describePath(const KvDbFullSubentPath& path) {
    std::wstring text;
    for (size_t i = 0; i < path.objectIds.size(); ++i) {
        wchar_t handle[32] = {0};
        path.objectIds[i].handle().getIntoAsciiBuffer(handle);
        if (i > 0) text += L" > ";
        text += handle;
    }
    return text;
}

} // namespace

int kvedHighlightSubentPath(const KvDbObjectId& reference, const KvDbFullSubentPath& path, bool highlight) {
    if (path.objectIds.empty() || path.objectIds.front() != reference) return RTERROR;
    KvDbBlockReference* insert = nullptr;
    if (kvdbOpenObject(insert, reference, KvDb::kForRead) != Korv::eOk) return RTERROR;
    insert->close();
    auto& paths = kvcore::highlightedPaths();
    auto same = [&](const KvDbFullSubentPath& p) { return p.objectIds == path.objectIds; };
    paths.erase(std::remove_if(paths.begin(), paths.end(), same), paths.end());
    if (highlight) paths.push_back(path);
    kvutPrintf(L"\n%s %s", highlight ? L"Highlighted:" : L"Unhighlighted:", describePath(path).c_str());
    return RTNORM;
}

/// \file Node-shape clean-up: erasing the member node shapes no other member style uses, and
/// those generated for one style name.
#include <algorithm>
#include <string>
#include <vector>

#include "QzDbStrStylePlans.h"
#include "ZevaWindowDb/QzDbStrStyleManagerImp.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelObjRelGraph.h"

namespace {

KvDbDatabase* shapesDrawing() {
    auto* services = kvdbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

Korv::ErrorStatus eraseShape(const KvDbObjectId& shape) {
    KvDbObject* node = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(node, shape, KvDb::kForWrite);
    if (es != Korv::eOk || node == nullptr) return es;
    es = node->erase();
    node->close();
    return es;
}

} // namespace

int strplan::memberStyleUsers(const KvDbObjectId& shape, const QelDict* styles, const KvDbObjectId& exclude) {
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(shape.database());
    if (graph == nullptr) return 0;
    QelsDbMemberNodeShape* node = nullptr;
    if (kvdbOpenObject(node, shape, KvDb::kForRead) != Korv::eOk || node == nullptr) return 0;
    KvDbObjectIdArray referrers;
    const Korv::ErrorStatus es = graph->getReferrers(shape, referrers);
    node->close();
    if (es != Korv::eOk) return 0;
    std::vector<KvDbObjectId> seen;
    int count = 0;
    for (int i = 0; i < referrers.length(); ++i) {
        const KvDbObjectId id = referrers[i];
        if (id == exclude || std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        QelsDbMemberStyle* style = nullptr;
        const Korv::ErrorStatus opened = kvdbOpenObject(style, id, KvDb::kForRead);
        if (opened == Korv::eNeedsReadOpen) {
            ++count; // open for write by someone: still a user of the shape
            continue;
        }
        if (opened != Korv::eOk || style == nullptr) continue;
        std::wstring name;
        if (styles == nullptr || styles->nameOf(id, name) == Korv::eOk) ++count;
        style->close();
    }
    return count;
}

Korv::ErrorStatus QzDbStrStyleManagerImp::purgeNodeShapes(KvDbObjectIdArray& ids) {
    if (ids.length() == 0) return Korv::eBadInput;
    KvDbDatabase* db = shapesDrawing();
    const QelDict shapes(QelsDbMemberNodeShape::dictionaryKey(), QelsDbMemberNodeShape::desc(), db);
    const QelDict styles(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(), db);
    KvDbObjectId shapesId, stylesId;
    if (QelObjRelGraph::graphOf(db) == nullptr || shapes.dictionaryId(shapesId) != Korv::eOk ||
        styles.dictionaryId(stylesId) != Korv::eOk)
        return Korv::eDataMissing;
    // Counted for every shape first, then erased: erasing one cannot change another's count.
    std::vector<int> users;
    for (int i = 0; i < ids.length(); ++i) users.push_back(strplan::memberStyleUsers(ids[i], &styles, KvDbObjectId()));
    KvDbObjectIdArray kept;
    for (int i = 0; i < ids.length(); ++i) {
        if (users[static_cast<size_t>(i)] >= 2) kept.append(ids[i]);
        else (void)eraseShape(ids[i]); // a shape that does not open for write stays, off the list
    }
    ids = kept;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbStrStyleManagerImp::purgeStyleNodeShapes(const CString& styleName) {
    const std::wstring style(static_cast<const wchar_t*>(styleName));
    if (style.empty()) return Korv::eBadInput;
    const QelDict shapes(QelsDbMemberNodeShape::dictionaryKey(), QelsDbMemberNodeShape::desc(), shapesDrawing());
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    if (!shapes.isUsable() || shapes.getNameList(names, ids) != Korv::eOk) return Korv::eDataMissing;
    // The names are collected first and erased afterwards, so the walk never runs over a
    // dictionary it changes.
    const size_t n = style.size();
    KvDbObjectId styleNamed;
    std::vector<KvDbObjectId> generated;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::wstring& name = names[i];
        if (name.compare(0, n, style) != 0 || name.size() < n) continue;
        if (name.size() == n) {
            styleNamed = ids[static_cast<int>(i)];
            continue;
        }
        if (name.size() > n + 2 || name[n] != L'_') continue;
        if (name.size() == n + 2 && (name[n + 1] < L'0' || name[n + 1] > L'6')) continue;
        generated.push_back(ids[static_cast<int>(i)]);
    }
    Korv::ErrorStatus last = Korv::eOk;
    for (const KvDbObjectId& id : generated) last = eraseShape(id);
    if (generated.empty() && !styleNamed.isNull()) {
        if (strplan::memberStyleUsers(styleNamed, nullptr, KvDbObjectId()) != 1)
            return Korv::eNotApplicable; // shared or unreadable: kept
        return eraseShape(styleNamed);
    }
    return last;
}

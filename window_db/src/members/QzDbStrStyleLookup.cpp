/// \file Member style lookup, creation and conversion: styles found and made by name, and plain
/// single-component styles nobody uses turned into regular parametric styles.
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaWindowDb/QzDbStrStyleManagerImp.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelObjRelGraph.h"

namespace {

KvDbDatabase* lookupDrawing() {
    auto* services = kvdbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

QelDict lookupStyles(KvDbDatabase* db) {
    return QelDict(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(), db);
}

// Whether anything but the priorities module's relation engine refers to the style.
bool styleInUse(const KvDbObjectId& style) {
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(style.database());
    KvDbObjectIdArray referrers;
    if (graph == nullptr || graph->getReferrers(style, referrers) != Korv::eOk) return false;
    const KvRxClass* engine = kvrxFindKvRxClass(L"ZevaDbRelManager");
    for (int i = 0; i < referrers.length(); ++i) {
        KvDbObject* referrer = nullptr;
        if (kvdbOpenObject(referrer, referrers[i], KvDb::kForRead) != Korv::eOk || referrer == nullptr) continue;
        const bool isEngine = engine != nullptr && referrer->isA() == engine;
        referrer->close();
        if (!isEngine) return true;
    }
    return false;
}

} // namespace

bool QzDbStrStyleManagerImp::getStyleId(const QzDbStrStyleData& data, KvDbObjectId& id) {
    if (data.name.IsEmpty()) return false;
    QelDict styles = lookupStyles(lookupDrawing());
    if (!styles.isUsable()) return false;
    KvDbObjectId found;
    const Korv::ErrorStatus lookup = styles.getIdExact(data.name, found);
    if (lookup == Korv::eOk) {
        QelsDbMemberStyle* style = nullptr;
        if (kvdbOpenObject(style, found, KvDb::kForWrite) != Korv::eOk || style == nullptr) return false;
        const Korv::ErrorStatus es = applyStyleData(style, data);
        style->close();
        if (es != Korv::eOk) return false;
        id = found;
        return true;
    }
    if (lookup != Korv::eKeyAbsent) return false;
    auto* style = new (std::nothrow) QelsDbMemberStyle;
    if (style == nullptr) return false;
    KvDbObjectId made;
    if (styles.addNewRecord(data.name, style, made) != Korv::eOk) {
        delete style;
        return false;
    }
    // Filed (and closed): written now that it is in the drawing, stored values included.
    QelsDbMemberStyle* filed = nullptr;
    if (kvdbOpenObject(filed, made, KvDb::kForWrite) != Korv::eOk || filed == nullptr) return false;
    const Korv::ErrorStatus es = applyStyleData(filed, data);
    if (es != Korv::eOk) zeva::eraseOpened(filed);
    filed->close();
    if (es != Korv::eOk) return false;
    id = made;
    return true;
}

Korv::ErrorStatus QzDbStrStyleManagerImp::createStyle(const QzDbStrStyleData& data, KvDbObject*& style) {
    auto* made = new (std::nothrow) QelsDbMemberStyle;
    style = made;
    if (made == nullptr) return Korv::eOutOfMemory;
    return applyStyleData(made, data);
}

Korv::ErrorStatus QzDbStrStyleManagerImp::getStyleDataByName(const CString& name, QzDbStrStyleData& data) {
    if (name.IsEmpty()) return Korv::eBadInput;
    const QelDict styles = lookupStyles(lookupDrawing());
    if (!styles.isUsable()) return Korv::eNotApplicable;
    KvDbObjectId id;
    if (Korv::ErrorStatus es = styles.getIdExact(name, id); es != Korv::eOk) return es;
    QelsDbMemberStyle* style = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(style, id, KvDb::kForRead); es != Korv::eOk) return es;
    Korv::ErrorStatus es = Korv::eOk;
    try {
        es = getStyleData(style, data);
    } catch (...) {
        es = Korv::eDataMissing;
    }
    style->close();
    return es;
}

namespace {

// Whether the style is to be converted, and the regular record it gets: 0 with `convert` false
// for the default style, a parametric or multi-component style or one in use; else the
// failing step's status.
Korv::ErrorStatus conversionOf(QelsDbMemberStyle* style, const QelDict& styles, const std::wstring* knownName,
                               QzDbStrStyleData& regular, bool& convert) {
    convert = false;
    KvDbDatabase* db = lookupDrawing();
    if (style->objectId() == QelsDbMemberStyle::defaultStyleId(db)) return Korv::eOk;
    QzDbStrStyleData read;
    if (Korv::ErrorStatus es = QzDbStrManager::instance().getStyleData(style, read); es != Korv::eOk) return es;
    if (read.memberType != QzDbStructureStyleData::kFreeComponents || read.components.GetSize() > 1) return Korv::eOk;
    if (style->database() == nullptr) return Korv::eNoDrawing;
    if (styleInUse(style->objectId())) return Korv::eOk;
    std::wstring name;
    if (knownName != nullptr) name = *knownName;
    else if (Korv::ErrorStatus es = styles.nameOf(style->objectId(), name); es != Korv::eOk) return es;
    regular.name = name.c_str();
    convert = true;
    return Korv::eOk;
}

} // namespace

Korv::ErrorStatus QzDbStrStyleManagerImp::convertStylesToParametric() {
    const QelDict styles = lookupStyles(lookupDrawing());
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    if (!styles.isUsable() || styles.getNameList(names, ids) != Korv::eOk) return Korv::eNotApplicable;
    // All verdicts first, then the writing: what refers to one plain style does not change by
    // converting another, and the drawing's relation index is not refiled between the two.
    std::vector<std::pair<KvDbObjectId, QzDbStrStyleData>> conversions;
    for (int i = 0; i < ids.length(); ++i) {
        QelsDbMemberStyle* style = nullptr;
        if (kvdbOpenObject(style, ids[i], KvDb::kForRead) != Korv::eOk || style == nullptr) continue;
        KvDbObject* object = style;
        if (!QzVoDRecordManager::instance().hasXRecord(object, L"ZINTARELX2000_PROPS")) {
            QzDbStrStyleData regular;
            bool convert = false;
            if (conversionOf(style, styles, &names[static_cast<size_t>(i)], regular, convert) == Korv::eOk && convert)
                conversions.emplace_back(ids[i], regular);
        }
        style->close();
    }
    for (const auto& [id, regular] : conversions) {
        QelsDbMemberStyle* style = nullptr;
        if (kvdbOpenObject(style, id, KvDb::kForWrite) != Korv::eOk || style == nullptr) continue;
        (void)QzDbStrManager::instance().applyStyleData(style, regular);
        style->close();
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbStrStyleManagerImp::convertToParametricStyle(KvDbObject* object) {
    auto* style = QelsDbMemberStyle::cast(object);
    if (style == nullptr) return Korv::eNothingThere;
    if (style->objectId().isNull()) return Korv::eNotApplicable;
    const QelDict styles = lookupStyles(lookupDrawing());
    if (!styles.isUsable()) return Korv::eDataMissing;
    QzDbStrStyleData regular;
    bool convert = false;
    if (Korv::ErrorStatus es = conversionOf(style, styles, nullptr, regular, convert); es != Korv::eOk || !convert)
        return es;
    if (!style->isWriteEnabled()) (void)style->upgradeOpen();
    return QzDbStrManager::instance().applyStyleData(style, regular);
}

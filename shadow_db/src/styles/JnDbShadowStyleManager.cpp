/// \file The shadow-style service on the working drawing's dictionary "JN_SHADOW_STYLES".
#include "ZevaShadowDb/JnDbShadowStyleManager.h"

#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaShadowDb/ZevaDictShadowStyle.h"
#include "qelbase/QelStrObjIdList.h"

struct JnDbShadowStyleManagerHolder {
    static QzAutoPtr<JnDbShadowStyleManager>& holder() {
        static QzAutoPtr<JnDbShadowStyleManager> instance;
        return instance;
    }
    static JnDbShadowStyleManager* make() { return new JnDbShadowStyleManager; }
};

JnDbShadowStyleManager& JnDbShadowStyleManager::instance() {
    QzAutoPtr<JnDbShadowStyleManager>& held = JnDbShadowStyleManagerHolder::holder();
    if (!held) held.reset(JnDbShadowStyleManagerHolder::make());
    return *held;
}

namespace {

// The working drawing's style dictionary made ready (created with its standard entry when
// missing); false without a drawing or when it cannot be had.
bool readyDictionary(ZevaDictShadowStyle& dict) {
    return dict.database() != nullptr && dict.openDictionary() == Korv::eOk;
}

} // namespace

Korv::ErrorStatus JnDbShadowStyleManager::createStyle(const JnDbShadowStyleData& data, KvDbObjectId& id) {
    id = KvDbObjectId();
    ZevaDictShadowStyle dict(zs::workingDrawing());
    if (!readyDictionary(dict)) return Korv::eBadInput;
    const JnDbShadowStyleData copy = data;
    KvDbObjectId existing;
    const Korv::ErrorStatus lookup = dict.getIdExact(copy.name.c_str(), existing);
    if (lookup == Korv::eOk) {
        id = existing;
        return Korv::eDuplicateKey;
    }
    // Any answer but "not there" leaves it open whether the name is free: nothing is made.
    if (lookup != Korv::eKeyAbsent) return lookup;
    KvRxObject* made = dict.recordClass() != nullptr ? dict.recordClass()->create() : nullptr;
    ZevaDbShadowStyle* style = ZevaDbShadowStyle::cast(made);
    if (style == nullptr) {
        delete made;
        return Korv::eWrongClass;
    }
    KvDbObjectId added;
    if (const Korv::ErrorStatus es = dict.addNewRecord(copy.name.c_str(), style, added); es != Korv::eOk) {
        delete style;
        return es;
    }
    id = added;
    // The new style without the record's values is no style the user saved.
    return applyStyleData(copy.name.c_str(), copy);
}

Korv::ErrorStatus JnDbShadowStyleManager::deleteStyle(const wchar_t* name) {
    ZevaDictShadowStyle dict(zs::workingDrawing());
    if (!readyDictionary(dict)) return Korv::eBadInput;
    KvDbObjectId id;
    if (Korv::ErrorStatus es = dict.getIdExact(name, id); es != Korv::eOk) return es;
    ZevaDbShadowStyle* style = nullptr;
    if (Korv::ErrorStatus es = ZevaDbShadowStyle::open(style, id, KvDb::kForWrite); es != Korv::eOk) return es;
    (void)style->erase();
    return style->close();
}

Korv::ErrorStatus JnDbShadowStyleManager::getRecordList(QelStrObjIdList& list) const {
    list.removeAll();
    ZevaDictShadowStyle dict(zs::workingDrawing());
    if (!readyDictionary(dict)) return Korv::eBadInput;
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    const Korv::ErrorStatus es = dict.getNameList(names, ids);
    for (int i = 0; i < ids.length(); ++i) list.append(names[static_cast<size_t>(i)].c_str(), ids[i]);
    return es;
}

Korv::ErrorStatus JnDbShadowStyleManager::getStyleData(const wchar_t* name, JnDbShadowStyleData& data) {
    ZevaDictShadowStyle dict(zs::workingDrawing());
    if (!readyDictionary(dict)) return Korv::eBadInput;
    KvDbObjectId id;
    if (Korv::ErrorStatus es = dict.getIdExact(name, id); es != Korv::eOk) return es;
    ZevaDbShadowStyle* style = nullptr;
    if (Korv::ErrorStatus es = ZevaDbShadowStyle::open(style, id, KvDb::kForRead); es != Korv::eOk) return es;
    data = style->styleData();
    data.name = name != nullptr ? name : L"";
    return style->close();
}

Korv::ErrorStatus JnDbShadowStyleManager::getStyleId(const wchar_t* name, KvDbObjectId& id) const {
    id = KvDbObjectId();
    ZevaDictShadowStyle dict(zs::workingDrawing());
    if (!readyDictionary(dict)) return Korv::eBadInput;
    return dict.getIdExact(name, id);
}

Korv::ErrorStatus JnDbShadowStyleManager::applyStyleData(const wchar_t* name, const JnDbShadowStyleData& data) {
    ZevaDictShadowStyle dict(zs::workingDrawing());
    if (!readyDictionary(dict)) return Korv::eBadInput;
    KvDbObjectId id;
    if (Korv::ErrorStatus es = dict.getIdExact(name, id); es != Korv::eOk) return es;
    ZevaDbShadowStyle* style = nullptr;
    if (Korv::ErrorStatus es = ZevaDbShadowStyle::open(style, id, KvDb::kForWrite); es != Korv::eOk) return es;
    style->setExtDescription(data.description);
    style->setStyleData(data);
    return style->close();
}

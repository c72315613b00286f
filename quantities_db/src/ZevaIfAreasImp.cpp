/// \file The areas service of the module.
#include "ZevaQuantitiesDb/ZevaIfAreasImp.h"

#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

ZevaIfAreasImp::ZevaIfAreasImp() = default;
ZevaIfAreasImp::~ZevaIfAreasImp() = default;

namespace {
template <class Dict>
bool makeIf(const KvRxClass* asked, KvDbDatabase* db, QelDict*& out) {
    if (out != nullptr || asked == nullptr || asked != Dict::desc()) return false;
    out = new Dict(db);
    return true;
}
} // namespace

QelDict* ZevaIfAreasImp::createDictStyle(const KvRxClass* styleClass, KvDbDatabase* database) {
    QelDict* dict = nullptr;
    makeIf<ZevaDictAreaRoomGroupStyle>(styleClass, database, dict) ||
        makeIf<ZevaDictAreaRoomStyle>(styleClass, database, dict) ||
        makeIf<ZevaDictAreaFloorStyle>(styleClass, database, dict) ||
        makeIf<ZevaDictSelection>(styleClass, database, dict) ||
        makeIf<ZevaDictBuildPartsRange>(styleClass, database, dict) ||
        makeIf<ZevaDictRoomRange>(styleClass, database, dict) ||
        makeIf<ZevaDictRoomCalculation>(styleClass, database, dict) ||
        makeIf<ZevaDictQntBpCalculation>(styleClass, database, dict);
    return dict;
}

Korv::ErrorStatus ZevaIfAreasImp::getDescription(const KvDbObjectId& id, CString& text, bool withStory) {
    text.Empty();
    KvDbObject* obj = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(obj, id, KvDb::kForRead); es != Korv::eOk) return es;
    std::wstring story;
    const Korv::ErrorStatus es = JnDbAreaStoryManager::instance().getEntityStoryName(obj, story);
    obj->close();
    if (withStory) text = story.c_str();
    return es;
}

/// \file The section detach jig: selection, the detail block drawn through the detach stream,
/// and the drag of its reference.
#include "ZevaUtilUi/QzUiJigDetach.h"

#include <string>

#include "ZevaUtilUi/ZevaUiStreamDetach.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelUiPrompts.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

// Numbers tried for detail block names while the module is loaded.
unsigned gJigDetachCounter = 0;

bool jdStartsWith(const wchar_t* name, const std::wstring& prefix) {
    return name != nullptr && !prefix.empty() && std::wstring(name).compare(0, prefix.size(), prefix) == 0;
}

// Every entity of the model space whose visibility is on, in the block's order.
bool jdVisibleModelSpace(KvDbDatabase* db, std::vector<KvDbObjectId>& ids) {
    KvDbBlockTableRecord* model = nullptr;
    if (db == nullptr || kvdbOpenObject(model, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return false;
    KvDbBlockTableRecordIterator* it = nullptr;
    if (model->newIterator(it) != Korv::eOk || it == nullptr) {
        model->close();
        return false;
    }
    for (; !it->done(); it->step()) {
        KvDbEntity* e = nullptr;
        if (it->getEntity(e, KvDb::kForRead) != Korv::eOk) continue;
        if (e->visibility() == 0) ids.push_back(e->objectId());
        e->close();
    }
    delete it;
    model->close();
    return true;
}

} // namespace

QzUiJigDetach::QzUiJigDetach() = default;

QzUiJigDetach::~QzUiJigDetach() {
    if (mEntity == nullptr) return;
    if (mEntity->objectId().isNull()) {
        delete mEntity;
    } else if (mEntity->isWriteEnabled()) {
        (void)mEntity->erase();
        mEntity->close();
    }
    mEntity = nullptr;
}

std::wstring QzUiJigDetach::detailPrefix() { return QelResMgr::getString(L"ZevaUtilUi", 2009); }

void QzUiJigDetach::resetNameCounter() { gJigDetachCounter = 0; }

bool QzUiJigDetach::selectDetachObjects(std::vector<KvDbObjectId>& ids) {
    QelUiKeywordList keywords(L"ZevaBaseUi"); // where the keyword's text lives
    keywords.add(10117, L"ZEVA_SECT_DETACH_ALL");
    const std::wstring prompt =
        L"\n" + QelResMgr::getString(L"ZevaBaseUi", 10118) + L" [" + keywords.localString() + L"]: ";
    const std::wstring initGet = keywords.local(0) + L" _ " + keywords.global(0);
    (void)kvedInitGet(0, initGet.c_str());
    ads_name set = {0, 0};
    // The selection asks with this prompt in place of the host's own.
    const wchar_t* prompts[2] = {prompt.c_str(), prompt.c_str()};
    const int rc = kvedSSGet(L":$", prompts, nullptr, nullptr, set);
    if (rc == RTCAN) return true;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (rc == RTKWORD || rc == RTERROR || rc == RTNONE) return !jdVisibleModelSpace(db, ids);
    if (rc != RTNORM) return false;
    int32_t length = 0;
    (void)kvedSSLength(set, &length);
    for (int32_t i = 0; i < length; ++i) {
        ads_name name = {0, 0};
        KvDbObjectId id;
        if (kvedSSName(set, i, name) == RTNORM && kvdbGetObjectId(id, name) == Korv::eOk) ids.push_back(id);
    }
    (void)kvedSSFree(set);
    return false;
}

KvDbObject* QzUiJigDetach::openDisplayConfiguration(KvDbDatabase* db) {
    if (db == nullptr) return nullptr;
    const KvDbObjectId id = QelDispRepManager::currentConfiguration(db);
    KvDbObject* configuration = nullptr;
    if (id.isNull() || kvdbOpenObject(configuration, id, KvDb::kForRead) != Korv::eOk) return nullptr;
    return configuration;
}

Korv::ErrorStatus QzUiJigDetach::buildDetailBlock(QzUiJigDetach& jig, const std::vector<KvDbObjectId>& ids,
                                                  KvDbBlockReference*& reference) {
    reference = nullptr;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    const std::wstring prefix = detailPrefix();
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForWrite); es != Korv::eOk) return es;
    std::wstring name;
    do {
        name = prefix + std::to_wstring(gJigDetachCounter++);
    } while (table->has(name.c_str()));
    auto* block = new KvDbBlockTableRecord();
    KvDbObjectId blockId;
    Korv::ErrorStatus es = block->setName(name.c_str());
    if (es == Korv::eOk) es = table->add(blockId, block);
    table->close();
    if (es != Korv::eOk) {
        delete block;
        return es;
    }

    KvDbObject* configuration = openDisplayConfiguration(db);
    if (configuration == nullptr) {
        block->close(); // the empty block stays in the drawing
        return Korv::eNothingThere;
    }
    {
        ZevaUiStreamDetach stream(db, block);
        stream.pushFillMode(true);
        // Every object, an external reference's too, draws as this drawing's configuration shows it.
        stream.pushDisplayConfiguration(configuration);
        KvRxClass* camera = kvrxFindKvRxClass(L"KvDbCamera");
        for (const KvDbObjectId& id : ids) {
            KvDbEntity* e = nullptr;
            if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
            if (KvDbBlockReference* ref = KvDbBlockReference::cast(e)) {
                const KvGeMatrix3d transform = ref->blockTransform();
                KvDbBlockTableRecord* definition = nullptr;
                const wchar_t* blockName = nullptr;
                if (kvdbOpenObject(definition, ref->blockTableRecord(), KvDb::kForRead) == Korv::eOk &&
                    definition->getName(blockName) == Korv::eOk && !jdStartsWith(blockName, prefix)) {
                    const bool coloured =
                        blockName != nullptr && std::wstring(blockName).find(L"Escarpment") != std::wstring::npos;
                    if (coloured) stream.pushColor(ref->colorIndex());
                    KvDbBlockTableRecordIterator* it = nullptr;
                    if (definition->newIterator(it) == Korv::eOk && it != nullptr) {
                        for (; !it->done(); it->step()) {
                            KvDbEntity* inner = nullptr;
                            if (it->getEntity(inner, KvDb::kForRead) != Korv::eOk) continue;
                            if (!inner->isErased()) {
                                stream.pushTransform(transform);
                                stream.pushLayer(inner->layerId());
                                stream.pushObject(inner);
                                stream.stream(inner, true);
                                stream.popObject();
                                stream.popLayer();
                                stream.popTransform();
                            }
                            inner->close();
                        }
                        delete it;
                    }
                    if (KvDbObjectIterator* attributes = ref->attributeIterator()) {
                        for (attributes->start(); !attributes->done(); attributes->step()) {
                            KvDbEntity* attribute = nullptr;
                            if (kvdbOpenObject(attribute, attributes->objectId(), KvDb::kForRead) != Korv::eOk)
                                continue;
                            // Under its reference as the current object, or the stream would drop it as
                            // an object-less entity and the detail would lose the attribute's text.
                            stream.pushTransform(transform);
                            stream.pushLayer(attribute->layerId());
                            stream.pushObject(ref);
                            stream.stream(attribute, true);
                            stream.popObject();
                            stream.popLayer();
                            stream.popTransform();
                            attribute->close();
                        }
                        delete attributes;
                    }
                    if (coloured) stream.popColor();
                }
                if (definition != nullptr) definition->close();
            } else if (!e->isErased() && !(camera != nullptr && e->isA() == camera)) {
                stream.pushTransform(KvGeMatrix3d::kIdentity);
                stream.pushLayer(e->layerId());
                stream.pushObject(e);
                stream.pushColor(e->colorIndex());
                stream.stream(e, true);
                stream.popColor();
                stream.popObject();
                stream.popLayer();
                stream.popTransform();
            }
            e->close();
        }
        stream.finish();
        stream.popDisplayConfiguration();
        stream.popFillMode();
    }
    configuration->close();

    auto* made = new KvDbBlockReference();
    es = made->setBlockTableRecord(blockId);
    reference = made;
    if (jig.mEntity != nullptr && jig.mEntity->objectId().isNull()) delete jig.mEntity;
    jig.mEntity = made;
    return es;
}

void QzUiJigDetach::run() {
    std::vector<KvDbObjectId> ids;
    if (selectDetachObjects(ids) || ids.empty()) return;
    KvDbBlockReference* reference = nullptr;
    if (buildDetailBlock(*this, ids, reference) != Korv::eOk) return;
    setDispPrompt(L"%s", QelResMgr::getString(L"ZevaBaseUi", 10119).c_str());
    if (drag() != kNormal) return; // the destructor deletes the reference; the block stays
    if (!append().isNull()) mEntity = nullptr;
}

KvEdJig::DragStatus QzUiJigDetach::sampler() {
    setUserInputControls(static_cast<UserInputControls>(kAccept3dCoordinates | kNoZeroResponseAccepted));
    KvGePoint3d point;
    const DragStatus status = acquirePoint(point);
    if (status == kCancel) return kCancel;
    if (status != kNormal) return status;
    if (point.isEqualTo(mPoint)) return kNoChange;
    mPoint = point;
    return kNormal;
}

bool QzUiJigDetach::update() {
    if (mEntity != nullptr) (void)mEntity->setPosition(mPoint);
    return true;
}

KvDbEntity* QzUiJigDetach::entity() const { return mEntity; }

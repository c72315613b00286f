/// \file The quantity label, its hidden text and how the label follows its object.
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbAnchors.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "core/ZevaQntSupportFiles.h"
#include "core/ZevaQntXRefPair.h"
#include "qntids/QntIdSupport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelDbAnchor.h"
#include "../core/ZevaQntFilingSupport.h"

ZQ_DEFINE_DB(ZevaDbQntMText, L"KvDbMText")
ZQ_DEFINE_DB(ZevaDbQuantityId, L"QelDbGeo")

// ---- the hidden text ------------------------------------------------------------------

ZevaDbQntMText::ZevaDbQntMText() = default;
ZevaDbQntMText::~ZevaDbQntMText() = default;

void ZevaDbQntMText::displayName(QelRmCString& name) const { name = qnt::moduleText(8280).c_str(); }

Korv::ErrorStatus ZevaDbQntMText::subSetVisibility(int, bool doSubents) {
    // Whatever is asked, the text stays invisible.
    return KvDbMText::subSetVisibility(1, doSubents);
}

Korv::ErrorStatus ZevaDbQntMText::subExplode(KvArray<void*>& entitySet) const {
    assertReadEnabled();
    const int before = entitySet.length();
    if (Korv::ErrorStatus es = KvDbMText::subExplode(entitySet); es != Korv::eOk) return es;
    for (int i = before; i < entitySet.length(); ++i)
        if (auto* piece = static_cast<KvDbEntity*>(entitySet[i])) (void)piece->setVisibility(1);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbQntMText::dwgOutFields(KvDbDwgFiler* filer) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = KvDbMText::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kClassVersion);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbQntMText::dwgInFields(KvDbDwgFiler* filer) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = KvDbMText::dwgInFields(filer); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = filer->readInt16(&version); es != Korv::eOk) return es;
    if (version > kClassVersion) return Korv::eNewerVersion;
    ZevaDbVarsAreasQuantities::migrateVars(database());
    return filer->filerStatus();
}

// The host text files no DXF groups at this level (its data goes with the filed
// data); the class adds its marker and version.
constexpr const wchar_t* kQntMTextMarker = L"ZevaDbQntMText";

Korv::ErrorStatus ZevaDbQntMText::dxfOutFields(KvDbDxfFiler* filer) const {
    assertReadEnabled();
    const Korv::ErrorStatus es = KvDbMText::dxfOutFields(filer);
    if (es != Korv::eOk && es != Korv::eNotApplicable) return es;
    return zq::dxfOutMarker(filer, kQntMTextMarker, kClassVersion);
}

Korv::ErrorStatus ZevaDbQntMText::dxfInFields(KvDbDxfFiler* filer) {
    assertWriteEnabled();
    const Korv::ErrorStatus es = KvDbMText::dxfInFields(filer);
    if (es != Korv::eOk && es != Korv::eNotApplicable) return es;
    if (!filer->atSubclassData(kQntMTextMarker)) return filer->filerStatus();
    if (Korv::ErrorStatus marker = zq::dxfInVersion(filer, kClassVersion); marker != Korv::eOk) return marker;
    ZevaDbVarsAreasQuantities::migrateVars(database());
    return filer->filerStatus();
}

// ---- the label --------------------------------------------------------------------------

ZevaDbQuantityId::ZevaDbQuantityId() = default;
ZevaDbQuantityId::~ZevaDbQuantityId() = default;

Korv::ErrorStatus ZevaDbQuantityId::open(ZevaDbQuantityId*& label, KvDbObjectId id, KvDb::OpenMode mode,
                                         bool openErased) {
    return zq::openAs(label, id, [&](KvDbObject*& obj) { return kvdbOpenObject(obj, id, mode, openErased); });
}

const wchar_t* ZevaDbQuantityId::getLayerKey(QelRmCString& key) const {
    key = L"QID_BPART";
    return key.GetString();
}

bool ZevaDbQuantityId::layerKey(std::wstring& key) const {
    QelRmCString text;
    key = getLayerKey(text);
    return true;
}

void ZevaDbQuantityId::displayName(QelRmCString& name) const { name = qnt::moduleText(8062).c_str(); }

unsigned ZevaDbQuantityId::value() const {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, entityId(), KvDb::kForRead) != Korv::eOk) return 0;
    unsigned number = 0;
    if (JnDbQuantityIdManager::instance().readQuantityIdXRecord(object, QzDbObjectId(mEntityId, mXrefHandle, mRefPath),
                                                                number) != Korv::eOk)
        number = 0;
    object->close();
    return number;
}

Korv::ErrorStatus ZevaDbQuantityId::updateLabel() {
    if (mTextObjectId.isNull()) {
        const unsigned number = value();
        if (number == 0) return Korv::eDataMissing;
        JnDbQuantityIdManager& manager = JnDbQuantityIdManager::instance();
        auto* text = new ZevaDbQntMText;
        (void)text->setVisibility(1, true);
        CString contents;
        contents.Format(L"%u", number); // numbers above 2^31 stay positive
        (void)text->setContents(contents);
        (void)text->setTextStyle(manager.textStyleId());
        (void)text->setTextHeight(2.0 * manager.defaultTextSize());
        QelRmCString key;
        const std::wstring layer = QzDbLayerName(getLayerKey(key), false, true).layerName();
        KvDbDatabase* db = database() != nullptr ? database() : kvdbHostApplicationServices()->workingDatabase();
        if (!layer.empty() && db != nullptr) {
            text->setDatabaseDefaults(db);
            (void)text->setLayer(layer.c_str(), true);
        }
        (void)text->setAttachment(5);
        (void)text->setLocation(location());
        KvDbObjectId textId;
        Korv::ErrorStatus es = qntids::appendEntity(db, blockId(), text, textId);
        if (es != Korv::eOk) {
            delete text;
            return es;
        }
        bool upgraded = false;
        if (!isWriteEnabled()) {
            es = upgradeOpen();
            if (es != Korv::eOk) {
                // A label on a locked layer cannot take the text: it goes again,
                // with the layers unlocked for that.
                const bool locked = es == Korv::eNotOwner;
                if (locked) (void)QzDbLayerManager_::instance().unlockAllLayers(true);
                (void)text->erase();
                text->close();
                if (locked) (void)QzDbLayerManager_::instance().unlockAllLayers(false);
                return es;
            }
            upgraded = true;
        }
        text->close();
        mTextObjectId = textId;
        return upgraded ? downgradeOpen() : Korv::eOk;
    }
    KvDbMText* text = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(text, mTextObjectId, KvDb::kForWrite); es != Korv::eOk) return es;
    (void)text->setLocation(location());
    text->close();
    return Korv::eOk;
}

void ZevaDbQuantityId::eraseSelf() {
    const bool upgraded = !isWriteEnabled() && upgradeOpen() == Korv::eOk;
    if (isWriteEnabled()) (void)erase();
    if (upgraded) (void)downgradeOpen();
}

void ZevaDbQuantityId::message(const KvDbObject* sender, int kind) {
    if (isErased() || sender == nullptr) return;
    if (kind == 2 && sender->isA() == KvDbBlockReference::desc()) {
        eraseSelf();
    } else if (kind == 1 && QelDbGeo::cast(sender) != nullptr) {
        const bool upgraded = !isWriteEnabled() && upgradeOpen() == Korv::eOk;
        if (isWriteEnabled()) (void)updateLabel();
        if (upgraded) (void)downgradeOpen();
    }
}

namespace {
// The host hands persistent-reactor events to the closed label about a sender
// that has just been closed: both are opened for read for the message.
void deliver(ZevaDbQuantityId* label, const KvDbObject* sender, int kind) {
    KvDbObject* from = nullptr;
    const bool senderOpened = kvdbOpenObject(from, sender->objectId(), KvDb::kForRead) == Korv::eOk;
    KvDbObject* self = nullptr;
    const bool selfOpened = !label->isReadEnabled() && !label->isWriteEnabled() &&
                            kvdbOpenObject(self, label->objectId(), KvDb::kForRead) == Korv::eOk;
    if (label->isReadEnabled() || label->isWriteEnabled()) label->message(senderOpened ? from : sender, kind);
    if (selfOpened) self->close();
    if (senderOpened) from->close();
}
} // namespace

void ZevaDbQuantityId::modified(const KvDbObject* sender) { deliver(this, sender, 1); }
void ZevaDbQuantityId::erased(const KvDbObject* sender, bool erasing) {
    if (erasing) deliver(this, sender, 2);
}

Korv::ErrorStatus ZevaDbQuantityId::subErase(bool erasing) {
    if (Korv::ErrorStatus es = QelDbGeo::subErase(erasing); es != Korv::eOk) return es;
    // The text follows the label both ways, so an undone erase brings it back too.
    KvDbObject* text = nullptr;
    if (!mTextObjectId.isNull() && kvdbOpenObject(text, mTextObjectId, KvDb::kForWrite, true) == Korv::eOk) {
        if (text->isErased() != erasing) (void)text->erase(erasing);
        text->close();
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbQuantityId::subDeepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& mapping,
                                                 bool primary) const {
    clone = nullptr;
    if (mapping.deepCloneContext() != KvDb::kDcObjects) return Korv::eOk;
    return QelDbGeo::subDeepClone(owner, clone, mapping, primary);
}

void ZevaDbQuantityId::getReferencedObjects(KvDbObjectIdArray& ids) const {
    if (!anchorId().isNull()) ids.append(anchorId());
    for (const KvDbObjectId* id : {&mEntityId, &mXrefId, &mTextObjectId})
        if (!id->isNull()) ids.append(*id);
}

void ZevaDbQuantityId::updateXRefIds() {
    if (mXrefId.isNull()) return;
    KvDbObjectId block = mXrefId, object;
    const zq::XRefPairState state = zq::resolveXRefPair(block, mHandle, mXrefHandle, &mRefPath, object);
    if (state == zq::XRefPairState::kUnavailable) return; // unloaded: nothing can be said
    if (state == zq::XRefPairState::kGone) {
        eraseSelf();
        return;
    }
    const bool upgraded = !isWriteEnabled() && upgradeOpen() == Korv::eOk;
    if (!isWriteEnabled()) return;
    mXrefId = block;
    mEntityId = object;
    QelDbAnchor* anchor = nullptr;
    if (openAnchor(anchor, KvDb::kForWrite) == Korv::eOk) {
        if (auto* onCurve = QelDbAnchorEntToCurve::cast(anchor)) {
            (void)onCurve->setCurveId(object);
        } else if (auto* onBlock = QelDbAnchorToRef::cast(anchor)) {
            (void)onBlock->setReferenceId(object);
        }
        closeAnchor(anchor);
    }
    if (upgraded) (void)downgradeOpen();
}

void ZevaDbQuantityId::deleteRefToErasedXRef(const KvArray<KvDbObjectId>& erasedXrefs) {
    if (xrefId().isNull()) return;
    for (int i = 0; i < erasedXrefs.length(); ++i)
        if (erasedXrefs[i] == mXrefId) {
            eraseSelf();
            return;
        }
}

void ZevaDbQuantityId::deleteRefToErasedXRefReference(const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& path) {
    if (xrefHandle != this->xrefHandle() || mRefPath.GetSize() != path.GetSize()) return;
    for (INT_PTR i = 0; i < path.GetSize(); ++i)
        if (!mRefPath.contains(path[i])) return;
    eraseSelf();
}

Korv::ErrorStatus ZevaDbQuantityId::dwgOutFields(KvDbDwgFiler* filer) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kClassVersion);
    if (Korv::ErrorStatus es = filer->writeInt16(kDataVersion); es != Korv::eOk) return es;
    filer->writeHardPointerId(KvDbHardPointerId());
    filer->writeHardPointerId(KvDbHardPointerId());
    filer->writeVector2d(mLabelOffset);
    zq::writeOwnSoftPointer(filer, mEntityId, database());
    filer->writeSoftPointerId(KvDbSoftPointerId(mTextObjectId));
    filer->writeSoftPointerId(KvDbSoftPointerId(mXrefId));
    filer->writeKvDbHandle(mXrefHandle);
    filer->writeKvDbHandle(mHandle);
    filer->writeUInt16(static_cast<Korv::UInt16>(mRefPath.GetSize() & 0xFFFF));
    for (INT_PTR i = 0; i < mRefPath.GetSize() && i < 0xFFFF; ++i) filer->writeKvDbHandle(mRefPath[i]);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbQuantityId::dwgInFields(KvDbDwgFiler* filer) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(filer); es != Korv::eOk) return es;
    short classVersion = 0;
    if (Korv::ErrorStatus es = zq::readFrameworkVersion(filer, classVersion); es != Korv::eOk) return es;
    Korv::Int16 data = 0;
    if (Korv::ErrorStatus es = filer->readInt16(&data); es != Korv::eOk) return es;
    if (data > kDataVersion) return Korv::eNewerVersion;
    ZevaDbVarsAreasQuantities::migrateVars(database());
    // Everything is read into locals first: a damaged record changes nothing.
    KvDbHardPointerId a, b;
    KvGeVector2d offset;
    filer->readHardPointerId(&a);
    filer->readHardPointerId(&b);
    filer->readVector2d(&offset);
    KvDbObjectId entity = a, text = b, xrefId;
    KvDbHandle xrefHandle, handle;
    QzArray<KvDbHandle> path;
    if (data >= 2) {
        KvDbSoftPointerId e, t;
        filer->readSoftPointerId(&e);
        filer->readSoftPointerId(&t);
        entity = e;
        text = t;
    }
    if (data >= 3) {
        KvDbSoftPointerId x;
        filer->readSoftPointerId(&x);
        xrefId = x;
        if (data >= 4) {
            filer->readKvDbHandle(&xrefHandle);
        } else {
            // The third layout kept the reference's insert itself.
            KvDbBlockReference* insert = nullptr;
            if (!xrefId.isNull() && kvdbOpenObject(insert, xrefId, KvDb::kForRead) == Korv::eOk) {
                xrefId = insert->blockTableRecord();
                xrefHandle = insert->objectId().handle();
                insert->close();
            } else {
                xrefId = KvDbObjectId();
            }
        }
        filer->readKvDbHandle(&handle);
    }
    if (data >= 5) {
        unsigned count = 0;
        if (Korv::ErrorStatus es = zq::readCount16(filer, count, 8); es != Korv::eOk) return es;
        for (unsigned i = 0; i < count; ++i) {
            KvDbHandle h;
            filer->readKvDbHandle(&h);
            path.Add(h);
        }
    }
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    if (entity.isNull() && !xrefId.isNull()) entity = zq::resolveInXref(xrefId, handle);
    mLabelOffset = offset;
    mEntityId = entity;
    mTextObjectId = text;
    mXrefId = xrefId;
    mXrefHandle = xrefHandle;
    mHandle = handle;
    mRefPath = path;
    return Korv::eOk;
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbQuantityId::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInThroughBase(filer, [&] { return QelDbGeo::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbQuantityId::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbGeo::dxfOutFields(filer); });
}

// The room book: surface-material styles, the material manager's working style and
// the standard manager's data of spaces.
#include "qelproject/QelRoomBook.h"

#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbXrecord.h"
#include "kvdb/resbuf.h"
#include "QelPropertyFiling.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbRbkSurfaceMaterialStyle, QelDbDictRecord, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kRbkStyleVersion = 1;
constexpr const wchar_t* kSpaceDataKey = L"QEL_RBK_SPACE_DATA";
} // namespace

QelDbRbkSurfaceMaterialStyle::QelDbRbkSurfaceMaterialStyle() = default;
QelDbRbkSurfaceMaterialStyle::~QelDbRbkSurfaceMaterialStyle() = default;

Korv::ErrorStatus QelDbRbkSurfaceMaterialStyle::setData(const QelRbkSurfaceMaterialStyleData& data) {
    assertWriteEnabled();
    mData = data;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRbkSurfaceMaterialStyle::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kRbkStyleVersion);
    f->writeString(mData.text);
    for (const QelRbkSurfaceEntry& e : mData.entries) {
        f->writeInt32(e.inUse);
        f->writeInt32(e.materials.length());
        for (int i = 0; i < e.materials.length(); ++i) f->writeHardPointerId(KvDbHardPointerId(e.materials[i]));
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbRbkSurfaceMaterialStyle::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelproject::readVersion(f, kRbkStyleVersion); es != Korv::eOk) return es;
    QelRbkSurfaceMaterialStyleData data;
    f->readString(data.text);
    for (QelRbkSurfaceEntry& e : data.entries) {
        Korv::Int32 inUse = 0, n = 0;
        f->readInt32(&inUse);
        if (Korv::ErrorStatus es = qelproject::readCount(f, n, 8); es != Korv::eOk) return es;
        e.inUse = inUse;
        for (Korv::Int32 i = 0; i < n && f->filerStatus() == Korv::eOk; ++i) {
            KvDbHardPointerId id;
            f->readHardPointerId(&id);
            e.materials.append(id);
        }
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mData = data;
    return Korv::eOk;
}

QelDictRbkSurfaceMaterialStyle::QelDictRbkSurfaceMaterialStyle(KvDbDatabase* db)
    : QelDict(dictionaryName(), QelDbRbkSurfaceMaterialStyle::desc(), db) {}

QelDbRbkMaterialManager* QelDbRbkMaterialManager::instance() {
    static QelDbRbkMaterialManager manager;
    return &manager;
}

Korv::ErrorStatus QelDbRbkMaterialManager::setWorkingSurfaceMaterialStyle(const wchar_t* name, KvDbDatabase* db) {
    finishSurfaceMaterialCommand();
    if (name == nullptr || *name == 0) return Korv::eBadInput;
    if (db == nullptr) return Korv::eNoDrawing;
    QelDictRbkSurfaceMaterialStyle dict(db);
    KvDbObjectId id = dict.getAt(name);
    if (id.isNull()) {
        auto* style = new QelDbRbkSurfaceMaterialStyle;
        if (Korv::ErrorStatus es = dict.addNewRecord(name, style, id); es != Korv::eOk) {
            delete style;
            return es;
        }
    }
    QelDbRbkSurfaceMaterialStyle* style = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(style, id, KvDb::kForRead); es != Korv::eOk) return es;
    mData = style->data();
    style->close();
    mStyle = id;
    return Korv::eOk;
}

QelRbkSurfaceMaterialStyleData* QelDbRbkMaterialManager::getWorkingSurfaceMaterialStyleData() {
    return mStyle.isNull() ? nullptr : &mData;
}

Korv::ErrorStatus QelDbRbkMaterialManager::saveWorkingSurfaceMaterialStyle() {
    if (mStyle.isNull()) return Korv::eNullId;
    QelDbRbkSurfaceMaterialStyle* style = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(style, mStyle, KvDb::kForWrite); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = style->setData(mData);
    style->close();
    return es;
}

void QelDbRbkMaterialManager::finishSurfaceMaterialCommand() {
    mStyle = KvDbObjectId();
    mData = QelRbkSurfaceMaterialStyleData();
}

QelDbRbkStandardManager* QelDbRbkStandardManager::instance() {
    static QelDbRbkStandardManager manager;
    return &manager;
}

Korv::ErrorStatus QelDbRbkStandardManager::getSpaceDataEx(const KvDbObject* space,
                                                          QelRbkExtendedDataSpace& data) const {
    data = QelRbkExtendedDataSpace();
    if (space == nullptr) return Korv::eBadInput;
    KvDbDictionary* ext = nullptr;
    if (kvdbOpenObject(ext, space->extensionDictionary(), KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    KvDbXrecord* rec = nullptr;
    KvDbObject* obj = nullptr;
    if (ext->getAt(kSpaceDataKey, obj, KvDb::kForRead) == Korv::eOk) {
        rec = KvDbXrecord::cast(obj);
        resbuf* chain = nullptr;
        if (rec != nullptr && rec->rbChain(chain) == Korv::eOk) {
            for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
                if (rb->restype == 90) data.mode = rb->resval.rlong;
                else if (rb->restype == 330) (void)kvdbGetObjectId(data.surfaceMaterialStyle, rb->resval.rlname);
            kvutRelRb(chain);
        }
        obj->close();
    }
    ext->close();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRbkStandardManager::setSpaceDataEx(KvDbObject* space, const QelRbkExtendedDataSpace& data) {
    if (space == nullptr) return Korv::eBadInput;
    if (space->database() == nullptr) return Korv::eNotInDatabase;
    if (space->extensionDictionary().isNull())
        if (Korv::ErrorStatus es = space->createExtensionDictionary(); es != Korv::eOk) return es;
    KvDbDictionary* ext = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(ext, space->extensionDictionary(), KvDb::kForWrite); es != Korv::eOk)
        return es;
    KvDbObject* obj = nullptr;
    KvDbXrecord* rec = nullptr;
    Korv::ErrorStatus es = Korv::eOk;
    if (ext->getAt(kSpaceDataKey, obj, KvDb::kForWrite) == Korv::eOk) {
        rec = KvDbXrecord::cast(obj);
        if (rec == nullptr) obj->close();
    } else {
        rec = new KvDbXrecord;
        KvDbObjectId id;
        es = ext->setAt(kSpaceDataKey, rec, id);
        if (es != Korv::eOk) {
            delete rec;
            rec = nullptr;
        }
    }
    if (rec != nullptr) {
        resbuf* chain = kvutNewRb(330);
        (void)kvdbGetAdsName(chain->resval.rlname, data.surfaceMaterialStyle);
        chain->rbnext = kvutNewRb(90);
        chain->rbnext->resval.rlong = data.mode;
        es = rec->setFromRbChain(chain);
        kvutRelRb(chain);
        rec->close();
    } else if (es == Korv::eOk) es = Korv::eWrongClass;
    ext->close();
    return es;
}

namespace qelproject {
void initRoomBookClasses() {
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders({QelDbRbkSurfaceMaterialStyle::className()});
    }
    QelDbRbkSurfaceMaterialStyle::rxInit();
    kvrxBuildClassHierarchy();
}
} // namespace qelproject

namespace {
struct RoomBookClassesAtLoad {
    RoomBookClassesAtLoad() { qelproject::initRoomBookClasses(); }
} gRoomBookClassesAtLoad;
} // namespace

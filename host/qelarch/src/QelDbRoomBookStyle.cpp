// Room-book styles.
#include "qelarch/QelDbRoomBookStyle.h"

#include "kvdb/KvDbDwgFiler.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbRoomBookStyle, QelDbDictRecord, 0, 0, 0, nullptr, nullptr)

QelDbRoomBookStyle::QelDbRoomBookStyle() = default;
QelDbRoomBookStyle::~QelDbRoomBookStyle() = default;

namespace {
Korv::ErrorStatus openStyle(QelDbRoomBookStyle*& out, KvDbObjectId id, KvDb::OpenMode mode) {
    out = nullptr;
    if (id.isNull()) return Korv::eNullId;
    KvDbObject* obj = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(obj, id, mode); es != Korv::eOk) return es;
    out = QelDbRoomBookStyle::cast(obj);
    if (out == nullptr) {
        obj->close();
        return Korv::eWrongClass;
    }
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus QelDbRoomBookStyle::open(QelDbRoomBookStyle*& out, KvDbObjectId id, KvDb::OpenMode mode) {
    Korv::ErrorStatus es = openStyle(out, id, mode);
    if (es == Korv::eOk && out->mSecondForm) {
        out->close();
        out = nullptr;
        return Korv::eProxyObject;
    }
    return es;
}

Korv::ErrorStatus QelDbRoomBookStyle::openSecondForm(QelDbRoomBookStyle*& out, KvDbObjectId id, KvDb::OpenMode mode) {
    return openStyle(out, id, mode);
}

Korv::ErrorStatus QelDbRoomBookStyle::setSecondForm(bool on) {
    assertWriteEnabled();
    mSecondForm = on;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRoomBookStyle::copyFrom(const KvRxObject* other) {
    const QelDbRoomBookStyle* source = QelDbRoomBookStyle::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    assertWriteEnabled();
    if (Korv::ErrorStatus es = setDescription(source->description().c_str()); es != Korv::eOk) return es;
    mSecondForm = source->mSecondForm;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRoomBookStyle::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeBool(mSecondForm);
    return filer->filerStatus();
}

Korv::ErrorStatus QelDbRoomBookStyle::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(filer); es != Korv::eOk) return es;
    bool second = false;
    filer->readBool(&second);
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    mSecondForm = second;
    return Korv::eOk;
}

namespace qelarch {
QelDict roomBookStyleDictionary(KvDbDatabase* db) {
    return QelDict(QelDbRoomBookStyle::dictionaryName(), QelDbRoomBookStyle::desc(), QelDbRoomBookStyle::desc(), true,
                   db);
}
} // namespace qelarch

namespace {
struct RoomBookClassAtLoad {
    RoomBookClassAtLoad() {
        qelbase::initFrameworkClasses();
        qelbase::supersedePlaceholders({QelDbRoomBookStyle::className()});
        QelDbRoomBookStyle::rxInit();
        kvrxBuildClassHierarchy();
    }
} gRoomBookClassAtLoad;
} // namespace

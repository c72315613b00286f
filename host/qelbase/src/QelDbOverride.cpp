// Overrides of architecture objects.
#include "qelbase/QelDbOverride.h"

#include <string>

#include "kvdb/KvDbDwgFiler.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbOverride, KvRxObject, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbMaterialOverride, QelDbOverride, 0, 0, 0, nullptr, nullptr)

namespace {
// Upper bound on a filed override count (a damaged count is refused, not allocated).
constexpr Korv::Int32 kMaxOverrides = 100000;
} // namespace

QelDbOverride::QelDbOverride() = default;
QelDbOverride::~QelDbOverride() = default;
void QelDbOverride::dwgOut(KvDbDwgFiler*) const {}
void QelDbOverride::dwgIn(KvDbDwgFiler*) {}

QelDbMaterialOverride::QelDbMaterialOverride() = default;
QelDbMaterialOverride::~QelDbMaterialOverride() = default;
Korv::ErrorStatus QelDbMaterialOverride::setComponentIndex(Korv::Int16 index) {
    mIndex = index;
    return Korv::eOk;
}
Korv::ErrorStatus QelDbMaterialOverride::setMaterialId(KvDbObjectId material) {
    mMaterial = material;
    return Korv::eOk;
}
Korv::ErrorStatus QelDbMaterialOverride::setIsMaterialOverridden(bool on) {
    mOn = on;
    return Korv::eOk;
}
void QelDbMaterialOverride::dwgOut(KvDbDwgFiler* f) const {
    f->writeInt16(mIndex);
    f->writeHardPointerId(KvDbHardPointerId(mMaterial));
    f->writeBool(mOn);
}
void QelDbMaterialOverride::dwgIn(KvDbDwgFiler* f) {
    f->readInt16(&mIndex);
    KvDbHardPointerId m;
    f->readHardPointerId(&m);
    mMaterial = m;
    f->readBool(&mOn);
}

QelDbOverrideList& QelDbOverrideList::operator=(const QelDbOverrideList& other) {
    if (this == &other) return *this;
    mItems.clear();
    for (const auto& item : other.mItems) mItems.emplace_back(QelDbOverride::cast(item->clone()));
    return *this;
}

QelDbOverride* QelDbOverrideList::at(int index) const {
    return index >= 0 && index < length() ? mItems[static_cast<size_t>(index)].get() : nullptr;
}

bool QelDbOverrideList::removeAt(int index) {
    if (index < 0 || index >= length()) return false;
    mItems.erase(mItems.begin() + index);
    return true;
}

void QelDbOverrideList::dwgOut(KvDbDwgFiler* f) const {
    f->writeInt32(length());
    for (const auto& item : mItems) f->writeString(item->isA()->name());
    for (const auto& item : mItems) item->dwgOut(f);
}

Korv::ErrorStatus QelDbOverrideList::dwgIn(KvDbDwgFiler* f) {
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > kMaxOverrides) return Korv::eFileCorrupt;
    std::vector<std::unique_ptr<QelDbOverride>> items;
    for (int i = 0; i < n; ++i) {
        std::wstring kind;
        f->readString(kind);
        KvRxClass* cls = kvrxFindKvRxClass(kind.c_str());
        KvRxObject* made = cls && cls->isDerivedFrom(QelDbOverride::desc()) ? cls->create() : nullptr;
        QelDbOverride* item = QelDbOverride::cast(made);
        if (!item) {
            delete made;
            return f->filerStatus() != Korv::eOk ? f->filerStatus() : Korv::eFileCorrupt;
        }
        items.emplace_back(item);
    }
    for (auto& item : items) item->dwgIn(f);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mItems = std::move(items);
    return Korv::eOk;
}

// Services of the architecture core.
#include "qelbase/QelCore.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxObject.h"

QelDwgCompareState* QelDwgCompareService::stateFor(KvApDocument* document) {
    if (document == nullptr) return nullptr;
    return &mStates[document];
}

void QelDwgCompareService::forget(KvApDocument* document) {
    if (document == nullptr) mStates.clear();
    else mStates.erase(document);
}

namespace QelCore {

bool lineWeightName(KvDb::LineWeight weight, wchar_t* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return false;
    std::wstring name;
    const int w = static_cast<int>(weight);
    if (w == KvDb::kLnWtByLayer) name = L"VonLayer";
    else if (w == KvDb::kLnWtByBlock) name = L"VonBlock";
    else if (w == KvDb::kLnWtByLwDefault) name = L"Vorgabe";
    else if (w >= 0 && w <= 211) {
        wchar_t text[32];
        std::swprintf(text, 32, L"%d,%02d mm", w / 100, w % 100);
        name = text;
    } else {
        buffer[0] = 0;
        return false;
    }
    const size_t n = std::min(name.size(), size - 1);
    std::wmemcpy(buffer, name.c_str(), n);
    buffer[n] = 0;
    return true;
}

QelDwgCompareService* dwgCompareService() {
    static QelDwgCompareService service;
    return &service;
}

KvDbObjectId blockId(KvDbDatabase* db, const wchar_t* name) {
    KvDbObjectId id;
    if (db == nullptr || name == nullptr) return id;
    KvDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return id;
    if (table->getAt(name, id) != Korv::eOk) id = KvDbObjectId();
    table->close();
    return id;
}

} // namespace QelCore

QelUiPrEntitySet::QelUiPrEntitySet() = default;
QelUiPrEntitySet::~QelUiPrEntitySet() = default;

bool QelUiPrEntitySet::addAllowedClass(KvRxClass* objectClass, bool exactMatch) {
    if (objectClass == nullptr) return false;
    if (std::find(mClasses.begin(), mClasses.end(), objectClass) != mClasses.end()) return true;
    mClasses.push_back(objectClass);
    mExact.push_back(exactMatch);
    return true;
}

bool QelUiPrEntitySet::isAllowed(const KvRxClass* objectClass) const {
    if (mClasses.empty()) return true;
    for (size_t i = 0; i < mClasses.size(); ++i) {
        if (objectClass == mClasses[i]) return true;
        if (!mExact[i] && objectClass != nullptr && objectClass->isDerivedFrom(mClasses[i])) return true;
    }
    return false;
}

// The host's part of an object audit.
#include "kvdb/KvDbAuditInfo.h"

#include "kvbase/format.h"
#include "kvdb/KvDbObject.h"

void KvDbAuditInfo::printError(const KvDbObject* object, const wchar_t* what) {
    std::wstring line;
    if (object != nullptr) {
        const KvRxClass* cls = object->isA();
        line = kv::format(L"%ls %llX: ", cls != nullptr ? cls->name() : L"?",
                          static_cast<unsigned long long>(object->handle().value()));
    }
    line += what != nullptr ? what : L"";
    mMessages.push_back(line);
}

Korv::ErrorStatus kvdbAuditObject(const KvDbObject* object, KvDbAuditInfo* info) {
    if (object == nullptr || info == nullptr) return Korv::eBadInput;
    if (object->database() == nullptr) return Korv::eNotInDatabase;
    const KvDbObjectId owner = object->ownerId();
    if (owner.isNull()) return Korv::eOk; // the drawing's roots own themselves
    if (!owner.isValid() || owner.isErased() || owner.database() != object->database()) {
        info->errorsFound(1);
        info->printError(object, L"its owner is erased or lies outside the drawing");
    }
    return Korv::eOk;
}

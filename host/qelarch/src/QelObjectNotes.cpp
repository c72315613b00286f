// Notes texts of objects, kept in their extension dictionaries.
#include "qelarch/QelObjectNotes.h"

#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbXrecord.h"
#include "kvdb/resbuf.h"

namespace {
constexpr const wchar_t* kNotesKey = L"QEL_NOTES";
} // namespace

namespace qelarch {

Korv::ErrorStatus getNotes(const KvDbObject* object, std::wstring& notes) {
    notes.clear();
    if (object == nullptr) return Korv::eBadInput;
    if (!object->isReadEnabled()) return Korv::eNeedsReadOpen;
    if (object->extensionDictionary().isNull()) return Korv::eOk;
    KvDbDictionary* dict = nullptr;
    if (kvdbOpenObject(dict, object->extensionDictionary(), KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    KvDbObject* obj = nullptr;
    const Korv::ErrorStatus found = dict->getAt(kNotesKey, obj, KvDb::kForRead);
    dict->close();
    if (found != Korv::eOk) return Korv::eOk;
    const KvDbXrecord* rec = KvDbXrecord::cast(obj);
    resbuf* chain = nullptr;
    const Korv::ErrorStatus es = rec ? rec->rbChain(chain) : Korv::eWrongClass;
    obj->close();
    if (es != Korv::eOk || chain == nullptr || chain->restype != 1) {
        kvutRelRb(chain);
        return Korv::eFileCorrupt;
    }
    notes = chain->resval.rstring ? chain->resval.rstring : L"";
    kvutRelRb(chain);
    return Korv::eOk;
}

Korv::ErrorStatus setNotes(KvDbObject* object, const std::wstring& notes) {
    if (object == nullptr) return Korv::eBadInput;
    if (!object->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    if (notes.empty() && object->extensionDictionary().isNull()) return Korv::eOk;
    if (Korv::ErrorStatus es = object->createExtensionDictionary(); es != Korv::eOk) return es;
    KvDbDictionary* dict = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(dict, object->extensionDictionary(), KvDb::kForWrite); es != Korv::eOk)
        return es;
    Korv::ErrorStatus es = Korv::eOk;
    if (notes.empty()) {
        if (dict->has(kNotesKey)) es = dict->remove(kNotesKey);
        dict->close();
        return es;
    }
    resbuf* chain = kvutBuildList(1, notes.c_str(), 0);
    auto* rec = new KvDbXrecord;
    es = rec->setFromRbChain(chain);
    kvutRelRb(chain);
    if (es == Korv::eOk) es = dict->setAt(kNotesKey, rec);
    dict->close();
    if (es != Korv::eOk) {
        delete rec;
        return es;
    }
    rec->close();
    return Korv::eOk;
}

} // namespace qelarch

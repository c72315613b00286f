/// \file The keynote and the DXF items of framework dictionary records, and the filing guard.
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbXrecord.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelFilingScope.h"

namespace {
const wchar_t* const kKeynoteEntry = L"QEL_KEYNOTE";
constexpr int kKeynoteCode = 1, kKeynoteTextCode = 300;
const wchar_t* const kNameEntry = L"QEL_RECORD_NAME";
constexpr int kNameCode = 1;
} // namespace

// The chain of the extension dictionary's record `entry` (null without one; the caller releases it).
Korv::ErrorStatus QelDbDictRecord::readExtensionChain(const wchar_t* entry, resbuf*& chain) const {
    chain = nullptr;
    const KvDbObjectId dictId = extensionDictionary();
    if (dictId.isNull()) return Korv::eOk;
    KvDbDictionary* dict = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(dict, dictId, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbObject* obj = nullptr;
    es = dict->getAt(entry, obj, KvDb::kForRead);
    dict->close();
    if (es == Korv::eKeyAbsent) return Korv::eOk;
    if (es != Korv::eOk) return es;
    auto* record = KvDbXrecord::cast(obj);
    es = record != nullptr ? record->rbChain(chain) : Korv::eWrongClass;
    obj->close();
    return es;
}

// Files the chain as the extension dictionary's record `entry` (made when missing).
Korv::ErrorStatus QelDbDictRecord::writeExtensionChain(const wchar_t* entry, const resbuf* chain) {
    Korv::ErrorStatus es = createExtensionDictionary();
    if (es != Korv::eOk) return es;
    KvDbDictionary* dict = nullptr;
    if ((es = kvdbOpenObject(dict, extensionDictionary(), KvDb::kForWrite)) != Korv::eOk) return es;
    KvDbObject* existing = nullptr;
    if (dict->getAt(entry, existing, KvDb::kForWrite) == Korv::eOk) {
        auto* record = KvDbXrecord::cast(existing);
        es = record != nullptr ? record->setFromRbChain(chain) : Korv::eWrongClass;
        existing->close();
    } else {
        auto* record = new KvDbXrecord;
        es = record->setFromRbChain(chain);
        if (es == Korv::eOk) es = dict->setAt(entry, record);
        if (es == Korv::eOk) record->close();
        else delete record;
    }
    dict->close();
    return es;
}

Korv::ErrorStatus QelDbDictRecord::getKeynote(std::wstring& keynote, std::wstring& text) const {
    assertReadEnabled();
    keynote.clear();
    text.clear();
    resbuf* chain = nullptr;
    if (Korv::ErrorStatus es = readExtensionChain(kKeynoteEntry, chain); es != Korv::eOk) return es;
    bool keySeen = false, textSeen = false;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
        const wchar_t* value = rb->resval.rstring != nullptr ? rb->resval.rstring : L"";
        if (rb->restype == kKeynoteCode && !keySeen) {
            keynote = value;
            keySeen = true;
        } else if (rb->restype == kKeynoteTextCode && !textSeen) {
            text = value;
            textSeen = true;
        }
    }
    kvutRelRb(chain);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDictRecord::setKeynote(const wchar_t* keynote, const wchar_t* text) {
    assertWriteEnabled();
    if (objectId().isNull()) return Korv::eNotInDatabase;
    std::wstring oldKey, oldText;
    Korv::ErrorStatus es = getKeynote(oldKey, oldText);
    if (es != Korv::eOk) return es;
    const std::wstring newKey = keynote != nullptr ? keynote : L"";
    const std::wstring newText = text != nullptr ? std::wstring(text) : newKey == oldKey ? oldText : std::wstring();
    resbuf* chain = kvutBuildList(kKeynoteCode, newKey.c_str(), kKeynoteTextCode, newText.c_str(), 0);
    es = writeExtensionChain(kKeynoteEntry, chain);
    kvutRelRb(chain);
    return es;
}

Korv::ErrorStatus QelDbDictRecord::getStoredName(std::wstring& name) const {
    assertReadEnabled();
    name.clear();
    resbuf* chain = nullptr;
    if (Korv::ErrorStatus es = readExtensionChain(kNameEntry, chain); es != Korv::eOk) return es;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == kNameCode) {
            name = rb->resval.rstring != nullptr ? rb->resval.rstring : L"";
            break;
        }
    kvutRelRb(chain);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDictRecord::setStoredName(const wchar_t* name) {
    assertWriteEnabled();
    if (objectId().isNull()) return Korv::eNotInDatabase;
    resbuf* chain = kvutBuildList(kNameCode, name != nullptr ? name : L"", 0);
    const Korv::ErrorStatus es = writeExtensionChain(kNameEntry, chain);
    kvutRelRb(chain);
    return es;
}

Korv::ErrorStatus QelDbDictRecord::dxfOutRecordFields(KvDbDxfFiler* filer) const {
    filer->writeSubclass(L"QelDbDictRecord");
    filer->writeItem(300, mDescription);
    return filer->filerStatus();
}

Korv::ErrorStatus QelDbDictRecord::dxfInRecordFields(KvDbDxfFiler* filer) {
    if (!filer->atSubclassData(L"QelDbDictRecord")) return filer->filerStatus();
    KvDbDxfFiler::Item item;
    while (filer->readItem(item) == Korv::eOk) {
        if (item.first == 100) {
            filer->pushBackItem();
            break;
        }
        if (item.first == 300) mDescription = item.second;
    }
    return filer->filerStatus();
}

namespace {
thread_local const KvRxClass* gCurrent = nullptr;
thread_local int gDepth = 0;
} // namespace

QelFilingScope::QelFilingScope(KvDbDwgFiler* filer, const KvDbObject*, const KvRxClass* cls,
                               const Korv::ErrorStatus& result)
    : mFiler(filer), mOuter(gCurrent), mResult(result) {
    gCurrent = cls;
    ++gDepth;
}

QelFilingScope::~QelFilingScope() {
    if (mResult != Korv::eOk && mFiler != nullptr) mFiler->setFilerStatus(mResult);
    gCurrent = mOuter;
    --gDepth;
}

const KvRxClass* QelFilingScope::currentClass() { return gCurrent; }
int QelFilingScope::depth() { return gDepth; }

namespace qelbase {
bool dxfInAllowed(KvDbDxfFiler* filer) {
    if (filer == nullptr) return false;
    if (filer->isModifyingExistingObject()) return true;
    filer->setError(Korv::eWrongDatabase, L"This object cannot be created from DXF data.");
    return false;
}

bool dxfOutAllowed(KvDbDxfFiler* filer) { return filer != nullptr && filer->filerType() != KvDb::kFileFiler; }
} // namespace qelbase

// Render materials and their dictionary.
#include "KvDbImp.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbMaterial.h"

KV_DEFINE_MEMBERS_CREATABLE(KvDbMaterial, KvDbObject, 0, 0, 0, L"MATERIAL", nullptr)

KvDbMaterial::KvDbMaterial() = default;
KvDbMaterial::~KvDbMaterial() = default;

const wchar_t* KvDbMaterial::dictionaryName() { return L"KORV_MATERIAL"; }

Korv::ErrorStatus KvDbMaterial::setDescription(const wchar_t* text) {
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    assertWriteEnabled();
    mDescription = text ? text : L"";
    return Korv::eOk;
}

Korv::ErrorStatus KvDbMaterial::create(KvDbDatabase* db, const wchar_t* name, KvDbObjectId& id) {
    if (db == nullptr) return Korv::eNoDrawing;
    if (name == nullptr || *name == 0) return Korv::eInvalidKey;
    KvDbDictionary* named = nullptr;
    Korv::ErrorStatus es = db->getNamedObjectsDictionary(named, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    KvDbObjectId dictId;
    if (named->getAt(dictionaryName(), dictId) != Korv::eOk) {
        auto* fresh = new KvDbDictionary();
        if ((es = named->setAt(dictionaryName(), fresh, dictId)) != Korv::eOk) {
            delete fresh;
            named->close();
            return es;
        }
        fresh->close();
    }
    named->close();
    KvDbDictionary* dict = nullptr;
    if ((es = kvdbOpenObject(dict, dictId, KvDb::kForWrite)) != Korv::eOk) return es;
    KvDbObjectId existing;
    if (dict->getAt(name, existing) == Korv::eOk) {
        dict->close();
        return Korv::eDuplicateKey;
    }
    auto* material = new KvDbMaterial();
    es = dict->setAt(name, material, id);
    dict->close();
    if (es != Korv::eOk) {
        delete material;
        return es;
    }
    material->close();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbMaterial::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeString(mDescription.c_str());
    return filer->filerStatus();
}

Korv::ErrorStatus KvDbMaterial::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbObject::dwgInFields(filer); es != Korv::eOk) return es;
    std::wstring text;
    if (filer->readString(text) == Korv::eOk) mDescription.swap(text);
    return filer->filerStatus();
}

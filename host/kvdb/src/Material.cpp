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

namespace {
constexpr Korv::Int16 kChannelsVersion = 1;
} // namespace

KvDbMaterialChannel KvDbMaterial::channel(Channel which) const {
    return which >= kDiffuse && which < kChannelCount ? mChannels[which] : KvDbMaterialChannel();
}

Korv::ErrorStatus KvDbMaterial::setChannel(Channel which, const KvDbMaterialChannel& value) {
    if (which < kDiffuse || which >= kChannelCount) return Korv::eOutOfRange;
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    assertWriteEnabled();
    mChannels[which] = value;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbMaterial::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeString(mDescription.c_str());
    filer->writeInt16(kChannelsVersion);
    for (const KvDbMaterialChannel& c : mChannels) {
        filer->writeInt16(static_cast<Korv::Int16>(c.map.source));
        filer->writeInt16(static_cast<Korv::Int16>(c.map.texture.kind));
        filer->writeString(c.map.texture.sourceFileName.c_str());
        filer->writeDouble(c.value);
    }
    return filer->filerStatus();
}

Korv::ErrorStatus KvDbMaterial::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbObject::dwgInFields(filer); es != Korv::eOk) return es;
    std::wstring text;
    if (filer->readString(text) == Korv::eOk) mDescription.swap(text);
    for (KvDbMaterialChannel& c : mChannels) c = KvDbMaterialChannel();
    // Materials filed before they had channels end after the description.
    if (filer->filerStatus() != Korv::eOk || filer->bytesLeft() == 0) return filer->filerStatus();
    Korv::Int16 version = 0;
    filer->readInt16(&version);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    if (version < 1 || version > kChannelsVersion) return Korv::eNewerVersion;
    KvDbMaterialChannel read[kChannelCount];
    for (KvDbMaterialChannel& c : read) {
        Korv::Int16 source = 0, kind = 0;
        filer->readInt16(&source);
        filer->readInt16(&kind);
        filer->readString(c.map.texture.sourceFileName);
        filer->readDouble(&c.value);
        if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
        if (source < KvDbMaterialMap::kScene || source > KvDbMaterialMap::kProcedure ||
            kind < KvDbMaterialTexture::kNone || kind > KvDbMaterialTexture::kProcedural)
            return Korv::eFileCorrupt;
        c.map.source = static_cast<KvDbMaterialMap::Source>(source);
        c.map.texture.kind = static_cast<KvDbMaterialTexture::Kind>(kind);
    }
    for (int i = 0; i < kChannelCount; ++i) mChannels[i] = read[i];
    return Korv::eOk;
}

/// \file The material-style record and its dictionaries.
#include "ZevaGaebExportDb/ZevaDbExtMaterialStyle.h"

#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "kvdb/KvDbDwgFiler.h"

ZG_DEFINE_DB(ZevaDbExtMaterialStyle, L"QelDbDictRecord")
ZG_DEFINE_NOCTOR(ZevaDictExtMaterialStyle, L"QelDict")

// ---- material style ----

ZevaDbExtMaterialStyle::ZevaDbExtMaterialStyle() { mData.getRoot().setType(JnDbExtCatalogDataGroup::kGroup); }
ZevaDbExtMaterialStyle::~ZevaDbExtMaterialStyle() = default;

Korv::ErrorStatus ZevaDbExtMaterialStyle::open(ZevaDbExtMaterialStyle*& out, const KvDbObjectId& id,
                                               KvDb::OpenMode mode, bool openErased) {
    out = nullptr;
    if (id.isNull()) return Korv::eNullId;
    KvDbObject* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, id, mode, openErased); es != Korv::eOk) return es;
    out = cast(object);
    if (out == nullptr) {
        object->close();
        return Korv::eWrongClass;
    }
    return Korv::eOk;
}

const JnDbExtMaterialStyleData& ZevaDbExtMaterialStyle::getStyleData() const {
    assertReadEnabled();
    return mData;
}

JnDbExtMaterialStyleData& ZevaDbExtMaterialStyle::styleData() {
    assertWriteEnabled();
    return mData;
}

Korv::ErrorStatus ZevaDbExtMaterialStyle::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kVersion);
    f->writeString(mData.getName());
    f->writeString(mData.getDescription());
    f->writeInt32(mData.getCatalogType());
    if (Korv::ErrorStatus es = mData.getRoot().dwgOutFields(f, kVersion); es != Korv::eOk) return es;
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbExtMaterialStyle::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = f->readInt16(&version); es != Korv::eOk) return es;
    if (version > kVersion) return Korv::eNewerVersion;
    if (version < 6) return Korv::eInvalidFormat;
    std::wstring name, description;
    Korv::Int32 type = 0;
    f->readString(name);
    f->readString(description);
    if (Korv::ErrorStatus es = f->readInt32(&type); es != Korv::eOk) return es;
    JnDbExtMaterialStyleData read;
    read.setName(name.c_str());
    read.setDescription(description.c_str());
    read.setCatalogType(type);
    // The entries take the catalogue type of their style.
    read.getRoot().reset();
    read.getRoot().setCatalogType(type);
    if (Korv::ErrorStatus es = read.getRoot().dwgInFields(f, version); es != Korv::eOk) return es;
    mData = read;
    return f->filerStatus();
}

// ---- dictionaries ----

const wchar_t* const ZevaDictExtMaterialStyle::mCatNames[3] = {
    L"JN_EXTERNALMATERIAL_STYLES_DBD", L"JN_EXTERNALMATERIAL_STYLES_SIRADOS", L"JN_EXTERNALMATERIAL_STYLES_HEINZE"};

const wchar_t* ZevaDictExtMaterialStyle::dictionaryName(int type) {
    return mCatNames[type >= 0 && type <= 2 ? type : 0];
}

ZevaDictExtMaterialStyle::ZevaDictExtMaterialStyle(KvDbDatabase* db, int type)
    : QelDict(dictionaryName(type), ZevaDbExtMaterialStyle::desc(), ZevaDbExtMaterialStyle::desc(), true, db) {}
ZevaDictExtMaterialStyle::~ZevaDictExtMaterialStyle() = default;

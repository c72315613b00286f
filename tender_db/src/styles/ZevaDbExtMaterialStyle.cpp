/// \file The material-style record and its dictionaries.
#include "ZevaGaebExportDb/ZevaDbExtMaterialStyle.h"

#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaGaebExportDb/ZgPersistent.h"
#include "kvdb/KvDbAuditInfo.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbXrefObjectId.h"
#include "qelbase/QelFilingScope.h"
#include "qelbase/QelRmCString.h"

ZG_DEFINE_DB(ZevaDbExtMaterialStyle, L"QelDbDictRecord")
ZG_DEFINE_NOCTOR(ZevaDictExtMaterialStyle, L"QelDict")

// ---- material style ----

JnDbExtMaterialStyleData::JnDbExtMaterialStyleData() : mName(QelDict::standardEntryName()) {}

JnDbExtMaterialStyleData& JnDbExtMaterialStyleData::operator=(const JnDbExtMaterialStyleData& other) {
    if (this == &other) return *this;
    mName = other.mName;
    mDescription = other.mDescription;
    mCatalogType = other.mCatalogType;
    mRoot = other.mRoot;
    return *this;
}

namespace {

/// A 32-bit count the stream can hold; false (the filer status set) otherwise.
bool readStyleCount32(KvDbDwgFiler* f, Korv::Int32& n) {
    n = 0;
    if (f->readInt32(&n) != Korv::eOk) return false;
    if (n < 0) {
        f->setFilerStatus(Korv::eFileCorrupt);
        return false;
    }
    return kvdbCheckCount(f, static_cast<uint64_t>(n), 1) == Korv::eOk;
}

std::wstring readStyleText(KvDbDwgFiler* f) {
    std::wstring text;
    f->readString(text);
    return text;
}

/// The flat layout of data versions 1 to 5: groups of positions under the root. Only
/// the positions take the style's catalogue type.
Korv::ErrorStatus readFlatStyle(KvDbDwgFiler* f, short version, int catalogType, JnDbExtCatalogDataGroup& tree) {
    Korv::Int32 groups = 0;
    if (!readStyleCount32(f, groups)) return f->filerStatus();
    for (Korv::Int32 g = 0; g < groups; ++g) {
        JnDbExtCatalogDataGroup group;
        group.setType(JnDbExtCatalogDataGroup::kGroup);
        group.setName(readStyleText(f).c_str());
        if (version >= 4) group.setCode(readStyleText(f).c_str());
        Korv::Int32 positions = 0;
        if (!readStyleCount32(f, positions)) return f->filerStatus();
        for (Korv::Int32 p = 0; p < positions; ++p) {
            JnDbExtCatalogDataGroup position;
            position.reset();
            position.setType(JnDbExtCatalogDataGroup::kPosition);
            position.setCatalogType(catalogType);
            position.setName(readStyleText(f).c_str());
            position.setCode(readStyleText(f).c_str());
            position.setCurrency(readStyleText(f).c_str());
            position.setFormula(readStyleText(f).c_str());
            double price = 0;
            f->readDouble(&price);
            position.setPrice(price);
            position.setQuantityUnit(readStyleText(f).c_str());
            position.setDescription(readStyleText(f).c_str());
            Korv::UInt8 state = 0;
            if (version >= 2) f->readUInt8(&state);
            position.setState(state);
            if (version >= 5) position.setInternalCode(readStyleText(f).c_str());
            if (f->filerStatus() != Korv::eOk) return f->filerStatus();
            group.getChilds().Add(position);
        }
        tree.getChilds().Add(group);
    }
    if (version >= 3) {
        KvDbHardOwnershipId dropped;
        f->readHardOwnershipId(&dropped);
    }
    return f->filerStatus();
}

} // namespace

ZevaDbExtMaterialStyle::ZevaDbExtMaterialStyle() = default;
ZevaDbExtMaterialStyle::~ZevaDbExtMaterialStyle() = default;

Korv::ErrorStatus ZevaDbExtMaterialStyle::open(ZevaDbExtMaterialStyle*& out, const KvDbObjectId& id,
                                               KvDb::OpenMode mode, bool openErased) {
    return zg::openTyped(out, id, mode, openErased);
}

Korv::ErrorStatus ZevaDbExtMaterialStyle::openTrans(ZevaDbExtMaterialStyle*& out, const KvDbObjectId& id,
                                                    KvDb::OpenMode mode, bool openErased) {
    return zg::openTypedTrans(out, id, mode, openErased);
}

void ZevaDbExtMaterialStyle::setData(const JnDbExtMaterialStyleData& data) {
    assertWriteEnabled();
    mData = data;
}

const JnDbExtMaterialStyleData& ZevaDbExtMaterialStyle::getStyleData() const {
    assertReadEnabled();
    return mData;
}

JnDbExtMaterialStyleData& ZevaDbExtMaterialStyle::styleData() {
    assertWriteEnabled();
    return mData;
}

Korv::ErrorStatus ZevaDbExtMaterialStyle::copyFrom(const KvRxObject* other) {
    assertWriteEnabled();
    const ZevaDbExtMaterialStyle* style = cast(const_cast<KvRxObject*>(other));
    if (style == nullptr) return Korv::eBadInput;
    if (database() == nullptr || style->database() == database()) {
        if (Korv::ErrorStatus es = QelDbDictRecord::copyFrom(other); es != Korv::eOk) return es;
    }
    mData = style->mData;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbExtMaterialStyle::setToStandard(KvDbDatabase*) {
    // The framework's record keeps no standard values of its own; the style data stays.
    assertWriteEnabled();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbExtMaterialStyle::scaleBy(const QelScaleInfo& scale) {
    assertWriteEnabled();
    return QelDbDictRecord::scaleBy(scale);
}

void ZevaDbExtMaterialStyle::displayName(QelRmCString& name) const {
    assertReadEnabled();
    name = L"External Material Style";
}

short ZevaDbExtMaterialStyle::QelBirthVersion() const { return zg::kBirthVersion; }
short ZevaDbExtMaterialStyle::QelCurrentVersion() const { return zg::kClassVersion; }

Korv::ErrorStatus ZevaDbExtMaterialStyle::dwgOutFields(KvDbDwgFiler* f) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(f, kVersion); es != Korv::eOk) return es;
    f->writeUInt8(static_cast<Korv::UInt8>(mData.getCatalogType() & 0xFF));
    f->writeString(mData.getDescription());
    if (Korv::ErrorStatus es = mData.getMaterials().dwgOutFields(f, kVersion); es != Korv::eOk) return es;
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbExtMaterialStyle::dwgInFields(KvDbDwgFiler* f) {
    assertWriteEnabled();
    Korv::ErrorStatus result = Korv::eOk;
    QelFilingScope scope(f, this, desc(), result);
    if ((result = QelDbDictRecord::dwgInFields(f)) != Korv::eOk) return result;
    short classVersion = 0, version = 0;
    result = zeva::readVersions(f, classVersion, version, kVersion);
    if (classVersion != 0) setQelVersion(classVersion);
    if (result != Korv::eOk) return result;
    ZevaDbVarsGaebExport::migrateVars(database());
    // Read into a copy: a damaged stream leaves the style as it was.
    JnDbExtMaterialStyleData read = mData;
    read.getMaterials().getChilds().RemoveAll();
    Korv::UInt8 type = 0;
    std::wstring description;
    f->readUInt8(&type);
    f->readString(description);
    if (f->filerStatus() != Korv::eOk) return result = f->filerStatus();
    read.setDescription(description.c_str());
    // A filed 255 (no catalogue) stays 255, as the record was written.
    read.setCatalogType(type);
    if (version >= 6) {
        JnDbExtCatalogDataGroup& tree = read.getMaterials();
        tree.reset();
        tree.setCatalogType(type);
        if ((result = tree.dwgInFields(f, version)) != Korv::eOk) return result;
        if (version <= 10) {
            KvDbHardOwnershipId dropped;
            f->readHardOwnershipId(&dropped);
        }
    } else if ((result = readFlatStyle(f, version, type, read.getMaterials())) != Korv::eOk) {
        return result;
    }
    if ((result = f->filerStatus()) != Korv::eOk) return result;
    mData = read;
    return result;
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbExtMaterialStyle::dxfInFields(KvDbDxfFiler* filer) {
    assertWriteEnabled();
    return zeva::dxfInThroughBase(filer, [&] { return QelDbDictRecord::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbExtMaterialStyle::dxfOutFields(KvDbDxfFiler* filer) const {
    assertReadEnabled();
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbDictRecord::dxfOutFields(filer); });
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

Korv::ErrorStatus ZevaDbExtMaterialStyle::audit(KvDbAuditInfo* info) { return kvdbAuditObject(this, info); }

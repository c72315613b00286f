#pragma once
/// \file The material-style dictionaries (one per outside-catalogue type) and the
/// material-selection dictionary.
#include "ZevaGaebExportDb/ZevaGaebExportRx.h"
#include "qelbase/QelDict.h"

class ZEVA_GAEBDB_API ZevaDictExtMaterialStyle : public QelDict {
public:
    ZG_DECLARE_MEMBERS(ZevaDictExtMaterialStyle);
    /// Dictionary names by catalogue type (DBD, SIRADOS, Heinze BauOffice).
    static const wchar_t* const mCatNames[3];
    /// The dictionary of `type` (outside 0..2: type 0) in `db`.
    ZevaDictExtMaterialStyle(KvDbDatabase* db, int type);
    ZevaDictExtMaterialStyle(const ZevaDictExtMaterialStyle&) = default;
    ZevaDictExtMaterialStyle& operator=(const ZevaDictExtMaterialStyle&) = default;
    ~ZevaDictExtMaterialStyle() override;
    static const wchar_t* dictionaryName(int type);
    /// The standard style of the type's dictionary in `db`, made when missing (its data
    /// written through the material-style manager); null for a null drawing, a type
    /// outside 0..2 or a dictionary that cannot be had.
    static KvDbObjectId getStandardStyle(KvDbDatabase* db, int type);
};

class ZEVA_GAEBDB_API ZevaDictExtMatSelection : public QelDict {
public:
    ZG_DECLARE_MEMBERS(ZevaDictExtMatSelection);
    explicit ZevaDictExtMatSelection(KvDbDatabase* db);
    ZevaDictExtMatSelection(const ZevaDictExtMatSelection&) = default;
    ZevaDictExtMatSelection& operator=(const ZevaDictExtMatSelection&) = default;
    ~ZevaDictExtMatSelection() override;
    static const wchar_t* dictionaryName() { return L"JN_EXTERNALMATERIAL_SELECTION"; }
    /// The standard selection style of `db`, made (set to its standard selection) when
    /// missing; null when the dictionary cannot be made.
    static KvDbObjectId getStandardStyle(KvDbDatabase* db);
    /// A standard selection style selects everything (its standard selection).
    [[nodiscard]] Korv::ErrorStatus initStandardEntry(QelDbDictRecord* record) override;
};

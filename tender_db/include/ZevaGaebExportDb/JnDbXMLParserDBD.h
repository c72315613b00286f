#pragma once
/// \file The readers of the DBD catalogue's replies: the session identifier of its
/// product list, the building part of a "BTOut" reply and the positions of a "GAEBOut"
/// reply (GAEB DA XML).
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/JnDbXMLParser.h"

class ZEVA_GAEBDB_API JnDbXMLParserDBDGUID : public JnDbXMLParser {
public:
    /// `target` is a VARIANT that receives the value found under "GUID".
    int parse(void* target) override;
    int handleNode(const CString& name, const _variant_t& value) override;

private:
    VARIANT* mTarget = nullptr;
};

class ZEVA_GAEBDB_API JnDbXMLParserDBDBTOut : public JnDbXMLParser {
public:
    /// `target` is a JnDbExtCatalogDataGroup; it is reset before it is filled.
    int parse(void* target) override;
    int handleNode(const CString& name, const _variant_t& value) override;
    /// 0, or 2 (reported failure), 4 (not complete), 5 (not valid).
    int status() const { return mStatus; }
    const QzArray<CString>& variableNames() const { return mVariableNames; }

private:
    int mStatus = 0;
    QzArray<CString> mVariableNames;
    JnDbExtCatalogDataGroup* mTarget = nullptr;
    JnDbDataParameters::JnDbParamData mVariable;
};

class ZEVA_GAEBDB_API JnDbXMLParserDBDGAEBOut : public JnDbXMLParser {
public:
    JnDbXMLParserDBDGAEBOut();
    /// `target` is a JnDbExtCatalogDataGroup that receives one position per bill item.
    int parse(void* target) override;
    int handleNode(const CString& name, const _variant_t& value) override;

private:
    void resetItem();
    JnDbExtCatalogDataGroup* mTarget = nullptr;
    JnDbExtCatalogDataGroup mItem;
    bool mbDinCatalog = false;
};

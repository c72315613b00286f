#pragma once
/// \file The readers of the Heinze BauOffice program's replies: the XML-RPC reply, the
/// GAEB DA XML document it carries in Base64 (categories and positions), and the
/// work-position code of a position.
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/JnDbXMLParser.h"

class ZEVA_GAEBDB_API JnDbXMLParserHBO : public JnDbXMLParser {
public:
    /// `target` is the JnDbExtCatalogDataGroup that receives the transferred positions.
    int parse(void* target) override;
    int handleNode(const CString& name, const _variant_t& value) override;
    /// Whether the reply said that the user cancelled ("CANCEL").
    bool isCancelled() const { return mbCancelled; }

private:
    JnDbExtCatalogDataGroup* mTarget = nullptr;
    bool mbSearching = false;
    bool mbCancelled = false;
};

class ZEVA_GAEBDB_API JnDbXMLParserHBOGAEB : public JnDbXMLParser {
public:
    JnDbXMLParserHBOGAEB();
    /// `target` is the JnDbExtCatalogDataGroup below which the categories are built.
    int parse(void* target) override;
    int handleNode(const CString& name, const _variant_t& value) override;

private:
    void storeItem();
    void beginCategory();
    void beginItem();
    QzArray<JnDbExtCatalogDataGroup*> mGroups;
    JnDbExtCatalogDataGroup mItem;
    CString mCurrency;
};

class ZEVA_GAEBDB_API JnDbXMLParserHBOCode : public JnDbXMLParser {
public:
    /// `target` is the JnDbExtCatalogData whose code is built.
    int parse(void* target) override;
    int handleNode(const CString& name, const _variant_t& value) override;

private:
    JnDbExtCatalogData* mTarget = nullptr;
};

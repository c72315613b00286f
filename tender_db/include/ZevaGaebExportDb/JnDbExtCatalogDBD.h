#pragma once
/// \file The connector to the DBD building-cost catalogue: the catalogue library is
/// loaded by the proxy server (created through COM), which forwards the connector's XML
/// requests to it; the replies become catalogue nodes.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbExtCatalog.h"
#include "kvcom/comdef.h"

class IGaebProxyServer;

class ZEVA_GAEBDB_API JnDbExtCatalogDBD : public JnDbExtCatalog {
public:
    JnDbExtCatalogDBD();
    JnDbExtCatalogDBD(const JnDbExtCatalogDBD&) = delete;
    JnDbExtCatalogDBD& operator=(const JnDbExtCatalogDBD&) = delete;
    ~JnDbExtCatalogDBD() override;

    bool isCatalogInstalled() override;
    [[nodiscard]] Korv::ErrorStatus startSession() override;
    [[nodiscard]] Korv::ErrorStatus endSession() override;
    [[nodiscard]] Korv::ErrorStatus openClient(JnDbExtCatalogDataGroup& group) override;
    [[nodiscard]] Korv::ErrorStatus resincronize(JnDbExtCatalogDataGroup& group, int index) override;
    [[nodiscard]] Korv::ErrorStatus resincronize(JnDbExtCatalogDataGroup& group) override;

    void setVariables(const QzArray<CString>& names) { mVariables = names; }
    const QzArray<CString>& getVariables() const { return mVariables; }
    QzArray<CString>& getVariables() { return mVariables; }

    /// The request document of a command ("Edit", "Clear", "BTOut", "GAEBOut").
    static std::wstring requestDocument(const wchar_t* command);
    /// The "BTIn" request for a building part's code list; false (status 3) for a code
    /// that is not a valid list.
    static bool btInDocument(const CString& code, std::wstring& document);
    /// The "SetVariables" request for the names.
    static std::wstring setVariablesDocument(const QzArray<CString>& names);

private:
    [[nodiscard]] Korv::ErrorStatus processXML(const std::wstring& request, _variant_t* second, _variant_t* third,
                                               long* result = nullptr);
    [[nodiscard]] Korv::ErrorStatus callClear();
    [[nodiscard]] Korv::ErrorStatus callResetActiveConnections();
    [[nodiscard]] Korv::ErrorStatus callEdit();
    [[nodiscard]] Korv::ErrorStatus callBTIn(JnDbExtCatalogDataGroup& group);
    [[nodiscard]] Korv::ErrorStatus callBTOut(JnDbExtCatalogDataGroup& group);
    [[nodiscard]] Korv::ErrorStatus callGAEBOut(JnDbExtCatalogDataGroup& group);
    [[nodiscard]] Korv::ErrorStatus callSetVariable();
    [[nodiscard]] Korv::ErrorStatus getMaterials(JnDbExtCatalogDataGroup& group);
    const _variant_t& getGUID();

    QzArray<CString> mVariables;
    _variant_t mGuid;
    IGaebProxyServer* mProxy = nullptr;
    bool mbComInitialized = false;
};

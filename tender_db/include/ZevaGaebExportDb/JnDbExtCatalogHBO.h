#pragma once
/// \file The connector to the Heinze BauOffice catalogue program: XML-RPC over HTTP on
/// the local machine (port 50001, path "/xmlrpc"); the program is started with the
/// argument "XMLRPC" when it does not answer.
#include "ZevaGaebExportDb/JnDbExtCatalog.h"

class IXMLDOMDocument;

class ZEVA_GAEBDB_API JnDbExtCatalogHBO : public JnDbExtCatalog {
public:
    enum Operation {
        kTransferWorkPositions = 0,
        kTransferMasterPositions = 1,
        kHide = 2,
        kShow = 3,
        kProbe = 4,
        kStartSearch = 5,
        kQuit = 6,
    };
    /// Connect and reply time-out of the probe and of hide, show and quit (milliseconds);
    /// the transfers wait for the user.
    static constexpr long kShortTimeout = 5000;

    JnDbExtCatalogHBO();
    JnDbExtCatalogHBO(const JnDbExtCatalogHBO&) = delete;
    JnDbExtCatalogHBO& operator=(const JnDbExtCatalogHBO&) = delete;
    /// Ends the session and releases the last reply.
    ~JnDbExtCatalogHBO() override;

    bool isCatalogInstalled() override;
    [[nodiscard]] Korv::ErrorStatus startSession() override;
    [[nodiscard]] Korv::ErrorStatus endSession() override;
    [[nodiscard]] Korv::ErrorStatus openClient(JnDbExtCatalogDataGroup& group) override;
    [[nodiscard]] Korv::ErrorStatus resincronize(JnDbExtCatalogDataGroup& group, int index) override;
    [[nodiscard]] Korv::ErrorStatus resincronize(JnDbExtCatalogDataGroup& group) override;

    /// The XML-RPC document of an operation.
    static std::wstring requestDocument(int operation);
    bool programStarted() const { return mbProgramStarted; }

private:
    [[nodiscard]] Korv::ErrorStatus doOperation(int operation);
    void releaseReply();
    bool mbProgramStarted = false;
    IXMLDOMDocument* mReply = nullptr;
};

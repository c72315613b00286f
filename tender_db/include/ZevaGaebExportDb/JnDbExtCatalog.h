#pragma once
/// \file The abstract connector to an outside catalogue and the status values every
/// connector and the connector manager return.
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "mfcx/CString.h"

class JnDbExtCatalogDataGroup;

class ZEVA_GAEBDB_API JnDbExtCatalog {
public:
    /// Status values of the connectors (values of Korv::ErrorStatus).
    enum Result {
        kOk = 0,
        kNotSupported = 1,
        kNotReachable = 2,
        kBadCode = 3,
        kNotComplete = 4,
        kNotValid = 5,
        kGroupUpdateFailed = 8,
        kNoConnector = 15,
        kClearFailed = 53,
        kNoProxy = 335,
        kNotInstalled = 374,
        kNoSession = 506,
        kUserCancelled = 515
    };

    explicit JnDbExtCatalog(int type) : mType(type) {}
    JnDbExtCatalog(const JnDbExtCatalog&) = default;
    JnDbExtCatalog& operator=(const JnDbExtCatalog&) = default;
    virtual ~JnDbExtCatalog();
    virtual bool isCatalogInstalled() = 0;
    [[nodiscard]] virtual Korv::ErrorStatus startSession() = 0;
    [[nodiscard]] virtual Korv::ErrorStatus endSession() = 0;
    [[nodiscard]] virtual Korv::ErrorStatus openClient(JnDbExtCatalogDataGroup& group) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus resincronize(JnDbExtCatalogDataGroup& group, int index) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus resincronize(JnDbExtCatalogDataGroup& group) = 0;

    int type() const { return mType; }

protected:
    int mType;
    bool mbSessionOpen = false;
    bool mbInstalled = false;
    bool mbSessionStarted = false;
    bool mbInstallChecked = false;
    CString mPath;
};

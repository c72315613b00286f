#pragma once
/// \file The application object of the tender database module.
#include "ZevaGaebExportDb/ZevaGaebExportRx.h"
#include "kvbase/ErrorStatus.h"
#include "qelbase/QelApp.h"

class ZevaDbGaeReactor;
class ZevaIfGaebExportImp;

class ZEVA_GAEBDB_API ZevaDbAppGaebExport : public QelAppMox {
public:
    ZG_DECLARE_MEMBERS(ZevaDbAppGaebExport);
    static const wchar_t* moduleNameText() { return L"ZevaGaebExportDb"; }

    ZevaDbAppGaebExport();
    ~ZevaDbAppGaebExport() override;
    static ZevaDbAppGaebExport* getApp();

    KvRx::AppRetCode initApp() override;
    KvRx::AppRetCode exitApp() override;
    KvRx::AppRetCode initDwg() override;
    KvRx::AppRetCode exitDwg() override;
    KvRx::AppRetCode saveDwg() override;
    void getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) override;
    void getRequiredModules(QelRmCStringArray& names) override;
    void registerClasses() override;
    void unRegisterClasses() override;
    [[nodiscard]] Korv::ErrorStatus registerServices() override;
    void unRegisterServices() override;

    static ZevaDbGaeReactor* mpDatabaseReactor;

private:
    ZevaIfGaebExportImp* mService = nullptr;
};

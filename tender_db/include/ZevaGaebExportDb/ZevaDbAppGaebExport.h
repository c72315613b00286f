#pragma once
/// \file The application object of the tender database module.
#include "ZevaGaebExportDb/ZevaGaebExportRx.h"
#include "kvbase/ErrorStatus.h"
#include "ZevaBaseDb/ZevaDbModuleApp.h"

class ZevaDbGaeReactor;
class ZevaIfGaebExportImp;

class ZEVA_GAEBDB_API ZevaDbAppGaebExport : public ZevaDbModuleApp {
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
    void getRequiredModules(QelRmCStringArray& names) override;
    void registerClasses() override;

    static ZevaDbGaeReactor* mpDatabaseReactor;

private:
    void unRegisterModuleClasses() override;
    ZevaIfGaebExportImp* mService = nullptr;
};

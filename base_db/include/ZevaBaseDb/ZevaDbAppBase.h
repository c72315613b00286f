#pragma once
/// \file The application object of the database framework module.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "mfcx/CString.h"
#include "ZevaBaseDb/ZevaDbModuleApp.h"

class ZEVA_BASEDB_API ZevaDbAppBase : public ZevaDbModuleApp {
public:
    KV_DECLARE_MEMBERS(ZevaDbAppBase);

    ZevaDbAppBase();
    ~ZevaDbAppBase() override;

    /// The one application object; null before the module is attached and after it is detached.
    static ZevaDbAppBase* getApp();

    /// Registers with the dynamic linker and for demand loading, prints the load
    /// banner, stores version and build in the settings store, loads the migrator
    /// module when it is not loaded, writes the class-defining-module table, then
    /// runs the base.
    KvRx::AppRetCode initApp() override;
    KvRx::AppRetCode exitApp() override;
    KvRx::AppRetCode initDwg() override;
    KvRx::AppRetCode exitDwg() override;
    /// "QelBase80", "QelBaseEx80", "QelArchBase80", "QelSchedule80"; the base is not called.
    void getRequiredModules(QelRmCStringArray& names) override;
    void registerClasses() override;
    /// The framework's service registration first, then the base's service entry.
    void unRegisterServices() override;

    /// Writes the table of class-defining modules under HKLM (values that exist
    /// are never changed). Silent on every registry failure.
    static void writeClassDefiningModules();

    QzArray<QelAppMox*>& dbApplications() { return mDbApplications; }
    QzArray<CString>& dbModuleNames() { return mDbModuleNames; }

private:
    void unRegisterModuleClasses() override;

    QzArray<QelAppMox*> mDbApplications;
    QzArray<CString> mDbModuleNames;
};

/// The module instance handle of ZevaBaseDb (null before attach and after detach).
ZEVA_BASEDB_API HINSTANCE zevaBaseDbInstance();

#pragma once
/// \file The command group of the tender-export plug-in: the tender output and the
/// outside-catalogues command.
#include "kvbase/export.h"
#include "qelbase/QelApp.h"

class KV_EXPORT JnUiCmdGaebExport : public QelUiCmd {
public:
    ~JnUiCmdGaebExport() override;
    /// Registers "ZEVA_GAEB_OUTPUT" (1005) and "ZEVA_GAEB_EXTERNAL_CATALOGS" (1004), in
    /// this order, under their local names, also for demand loading.
    void registerCommands() override;
    void unRegisterCommands() override;

    /// "ZEVA_GAEB_OUTPUT": the output manager's run.
    static void gaebOutput();
    /// "ZEVA_GAEB_EXTERNAL_CATALOGS": the tender sheet around an outside-catalogue session.
    static void externalCatalogs();
};

#pragma once
/// \file The shadow plug-in's command group ("ZEVA_SHADOW"), the status-bar progress meter the
/// shadow engine drives, and the model scale of a drawing unit.
#include "ZevaShadowDb/JnDbShadowEngine.h"
#include "kvbase/export.h"
#include "qelbase/QelApp.h"

class KV_EXPORT JnUiCmdShadow : public QelUiCmd {
public:
    ~JnUiCmdShadow() override;
    /// Registers "ZEVA_SHADOW" (7001) under its local name, also for demand loading.
    void registerCommands() override;
    void unRegisterCommands() override;

    /// "ZEVA_SHADOW": the shadow dialog, the selection of the casting objects, the engine.
    static void shadowCommand();
    /// 10 times the drawing units per metre of a framework unit code (2 m, 23 dm, 24 cm,
    /// 25 mm, 30 ft as 3.28, 31 in as 39.37; any other code 1).
    static double modelScale(int unitCode);

    /// The display properties whose visible glass governs the selected doors, windows, window
    /// assemblies, curtain walls, curtain-wall units (and roof windows while their class is
    /// registered) in the model display set the engine draws with; each one once, in the order
    /// found. Properties whose glass is hidden already are left out, objects and properties
    /// that do not open are skipped. The status of opening the display set (124 without a
    /// working drawing).
    static Korv::ErrorStatus collectGlassDisplayProps(const KvArray<KvDbObjectId>& ids, KvArray<KvDbObjectId>& props);
    /// Shows or hides the "Glass" component of each display-property object; the status of the
    /// last failed open or close (eOk when all went well).
    static Korv::ErrorStatus setGlassVisibility(const KvArray<KvDbObjectId>& props, bool visible);
};

/// The engine's progress meter on the host's status bar, with text 5009 and the range 0 to 100.
class KV_EXPORT JnUiProgressMeter : public JnDbProgressMeter {
public:
    int start() override;
    int setPosition(int position) override;
    void stop() override;
};

#pragma once
/// \file The window plug-in's entry to parametric window-assembly styles, and two settings of
/// them read from the defaults ini file (section "WINDOW_PARAMETRIC_WDA"): the name of the
/// standard parametric style and the minimum height of an infill.
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaWindowDb/ZevaWindowRx.h"
#include "kvbase/ErrorStatus.h"
#include "mfcx/CString.h"

class ZEVA_WINDOWDB_API JnDbAssemblyStyleManager {
public:
    JnDbAssemblyStyleManager();
    virtual ~JnDbAssemblyStyleManager();
    /// The one manager, made on first use and deleted when the module unloads.
    static JnDbAssemblyStyleManager& instance();

    /// "StandardParametricStyle" (default "Standard_Parametrisch"); 335 and an empty name when the
    /// ini value is empty.
    [[nodiscard]] static Korv::ErrorStatus getStandardParametricStyleName(CString& name);
    /// "StyleInfillMinHeight" in millimetres (metric drawings, default 250) or inches (imperial,
    /// default 9.84252), converted into the working drawing's unit. A value that is not a number
    /// falls back to the default. 0.
    [[nodiscard]] static Korv::ErrorStatus getStyleInfillMinimumHeight(double& height);

private:
    static QzAutoPtr<JnDbAssemblyStyleManager> mInstance;
};

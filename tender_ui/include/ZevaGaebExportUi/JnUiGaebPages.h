#pragma once
/// \file Umbrella of the tender sheet's pages.
#include "ZevaGaebExportUi/JnUiGaebAppliedMaterialsPage.h"
#include "ZevaGaebExportUi/JnUiGaebApplyPage.h"
#include "ZevaGaebExportUi/JnUiGaebMainPage.h"
#include "ZevaGaebExportUi/JnUiGaebMatStylePage.h"
#include "ZevaGaebExportUi/JnUiGaebObjSelStylePage.h"

/// \file Run-time classes of the roof-window grips.
#include "ZevaRoofUi/ZevaUiRwGrips.h"

KV_DEFINE_MEMBERS(ZevaUiRwGripLocation, QelGrip)
KV_DEFINE_MEMBERS(ZevaUiRwGripTrigger, QelGrip)
KV_DEFINE_MEMBERS(ZevaUiRwGripStrechWidth, QelGrip)
KV_DEFINE_MEMBERS(ZevaUiRwGripStrechHeight, QelGrip)

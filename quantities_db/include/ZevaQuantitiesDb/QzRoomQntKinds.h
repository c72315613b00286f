#pragma once
/// \file The kinds of a room take-off as the areas service hands them to other
/// modules. The records themselves live with the areas service's interface in the
/// base module, so that modules which do not link this one can read them.
#include "ZevaBaseDb/QzRoomQntData.h"

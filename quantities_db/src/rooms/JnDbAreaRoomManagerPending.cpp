/// \file Operations of the area-room manager that are not built yet: each
/// answers as if there were nothing to do. A line goes when its operation lands.
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"

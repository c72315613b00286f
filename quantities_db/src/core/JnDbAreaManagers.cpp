/// \file The room and group manager operations the module core uses.
#include "ZevaQuantitiesDb/JnDbAreaManagers.h"

#include "ZevaQuantitiesDb/ZevaQntClasses.h"

/// \file The roof service of the roof module.
#include "ZevaRoofDb/ZevaIfDormexRwImp.h"

ZevaIfDormexRwImp::ZevaIfDormexRwImp() = default;
ZevaIfDormexRwImp::~ZevaIfDormexRwImp() = default;

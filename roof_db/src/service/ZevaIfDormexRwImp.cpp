/// \file The roof service the roof module attaches: the dormer operations and the roof-window ones.
#include "ZevaRoofDb/ZevaIfDormexRwImp.h"

ZevaIfDormexRwImp::ZevaIfDormexRwImp() = default;
ZevaIfDormexRwImp::~ZevaIfDormexRwImp() = default;

/// \file The window module's service object.
#include "ZevaWindowDb/ZevaIfWindowImp.h"

ZevaIfWindowImp::ZevaIfWindowImp() = default;
ZevaIfWindowImp::~ZevaIfWindowImp() = default;

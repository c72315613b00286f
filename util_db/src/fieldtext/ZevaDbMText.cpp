/// \file The field text's class.
#include "ZevaUtilDb/ZevaDbMText.h"

ZU_DEFINE_DB(ZevaDbMText, L"KvDbMText")

ZevaDbMText::ZevaDbMText() = default;
ZevaDbMText::~ZevaDbMText() = default;

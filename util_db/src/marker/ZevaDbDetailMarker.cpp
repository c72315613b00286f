/// \file The detail marker's class.
#include "ZevaUtilDb/ZevaDbDetailMarker.h"

ZU_DEFINE_DB(ZevaDbDetailMarker, L"KvDbPolyline")

ZevaDbDetailMarker::ZevaDbDetailMarker() = default;
ZevaDbDetailMarker::~ZevaDbDetailMarker() = default;

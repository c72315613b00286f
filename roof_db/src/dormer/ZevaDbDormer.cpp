/// \file The dormer: run-time class, construction and filing.
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "core/ZevaRoofShellFiling.h"

ZR_DEFINE_DB(ZevaDbDormer, L"QelDbLayoutGrid2d")
ZevaDbDormer::ZevaDbDormer() = default;
ZevaDbDormer::~ZevaDbDormer() = default;
ZR_DEFINE_HEAD_FILING(ZevaDbDormer, QelDbLayoutGrid2d)

#pragma once
/// \file Statuses of the quantities module that the host's Korv::ErrorStatus does not name.
///
/// They are Korv::ErrorStatus values, so they travel through the same returns; the numbers are
/// fixed because callers and tests compare them.
#include "kvbase/ErrorStatus.h"

namespace zq {
/// No drawing for new fields (filing, appending free-attribute fields).
constexpr Korv::ErrorStatus eNoFieldDrawing = static_cast<Korv::ErrorStatus>(35);
/// The object is not open for write. Its number is the one the host gives "not found"; every
/// caller tests for eOk only and none compares it with a host status, so the number stays.
constexpr Korv::ErrorStatus eNotOpenForWrite = static_cast<Korv::ErrorStatus>(100);
/// No display properties, representation or tree (the host's "nothing there").
constexpr Korv::ErrorStatus eNoDispProps = Korv::eNothingThere;
} // namespace zq

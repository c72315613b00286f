#pragma once
/// \file Texts of the framework's own resource module "ZevaBaseUi".
#include "kvbase/export.h"
#include "mfcx/CString.h"

namespace zeva::ui {

inline constexpr const wchar_t* kResourceModule = L"ZevaBaseUi";
// Caption of the framework's message boxes.
inline constexpr unsigned kTextCaption = 10611;

// Text `id` of the framework's resource module; empty when there is none.
KV_EXPORT CString text(unsigned id);

} // namespace zeva::ui

#pragma once
/// \file How the window module treats statuses it does not pass on.
#include "kvbase/ErrorStatus.h"

namespace zw {

/// A value copied from a record into a host object that the object refuses (out of its range,
/// not finite) leaves the object's own value, as a field the record does not carry would: such
/// a status is dropped here, on purpose.
inline void keepOwnIfRefused(Korv::ErrorStatus) {}

} // namespace zw

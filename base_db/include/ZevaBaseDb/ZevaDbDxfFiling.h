#pragma once
/// \file The DXF filing of module classes whose data travels in their filed form
/// only: they write and read no DXF groups of their own, but the host keeps them
/// in a DXF file with their filed data, so that a drawing saved as DXF and read
/// back keeps every field. Shared by every feature module that files objects.
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbDxfFiler.h"
#include "qelbase/QelFilingScope.h"

namespace zeva {

/// DXF output of a class without DXF groups of its own: a copy, undo or bag filer
/// gets the base's groups. A DXF file gets none and the answer 2 (not applicable):
/// the object travels in it with its filed data (an answer of 1 would make the
/// host leave the object out of the file, and every field would be lost).
template <class BaseOut>
Korv::ErrorStatus dxfOutThroughBase(KvDbDxfFiler* filer, BaseOut base) {
    if (!qelbase::dxfOutAllowed(filer)) return Korv::eNotApplicable;
    return base();
}

/// DXF input of such a class: only into an existing object (the base reads its
/// groups); an object is never made from DXF groups alone (52, with the filer's
/// error message set).
template <class BaseIn>
Korv::ErrorStatus dxfInThroughBase(KvDbDxfFiler* filer, BaseIn base) {
    if (!qelbase::dxfInAllowed(filer)) return Korv::eWrongDatabase;
    return base();
}

} // namespace zeva

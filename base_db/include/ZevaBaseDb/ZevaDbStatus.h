#pragma once
/// \file Statuses of this module that the host's Korv::ErrorStatus does not name.
///
/// They are Korv::ErrorStatus values, so they travel through the same returns;
/// the numbers are fixed because callers test them.
#include "kvbase/ErrorStatus.h"

namespace ZevaDb {

/// A database reactor is attached already (ZevaDbReactorInstance::createDatabaseReactor).
constexpr Korv::ErrorStatus eReactorExists = static_cast<Korv::ErrorStatus>(39);
/// The height search stopped at a vertical face, or found no next face; the
/// result is the face's end nearest the height (QzDbBodyUtils::getBodyPoint).
constexpr Korv::ErrorStatus eStoppedAtSteepFace = static_cast<Korv::ErrorStatus>(40);
/// The point found at the height lies outside the body (QzDbBodyUtils::getBodyPoint).
constexpr Korv::ErrorStatus ePointOutsideBody = static_cast<Korv::ErrorStatus>(151);
/// The geometry collapses to a single point: the body's extent along the pick
/// line (QzDbBodyUtils::getPointOnEntity), or a height search that found no
/// point on a face's plane (QzDbBodyUtils::getBodyPoint).
constexpr Korv::ErrorStatus eSinglePoint = static_cast<Korv::ErrorStatus>(155);

/// A symbol table could not be opened (QzDbUtils::getStyleTextIdFromDwg).
constexpr Korv::ErrorStatus eTableNotOpened = static_cast<Korv::ErrorStatus>(32);
/// No transaction is active (QzDbUtils::endTransaction).
constexpr Korv::ErrorStatus eNoActiveTransaction = static_cast<Korv::ErrorStatus>(250);
/// The drawing has no transaction manager (QzDbUtils::openTrans).
constexpr Korv::ErrorStatus eNoTransactionManager = static_cast<Korv::ErrorStatus>(251);

/// A layer is named by an empty name (QzDbLayerManager_::createLayer, the doubled-object check).
constexpr Korv::ErrorStatus eEmptyLayerName = static_cast<Korv::ErrorStatus>(200);

// Refused view edits of the display-properties manager.
/// The working copy refused a copied view.
constexpr Korv::ErrorStatus eViewNotAdded = static_cast<Korv::ErrorStatus>(340);
/// A view read from the drawing (not user-defined) cannot be deleted.
constexpr Korv::ErrorStatus eViewNotDeletable = static_cast<Korv::ErrorStatus>(345);
/// No view of the name to rename.
constexpr Korv::ErrorStatus eViewToRenameMissing = static_cast<Korv::ErrorStatus>(348);
/// A view read from the drawing (not user-defined) cannot be renamed.
constexpr Korv::ErrorStatus eViewNotRenamable = static_cast<Korv::ErrorStatus>(352);
/// The copy of a view could not be made.
constexpr Korv::ErrorStatus eViewNotCopied = static_cast<Korv::ErrorStatus>(356);
/// No view of the name to copy.
constexpr Korv::ErrorStatus eViewToCopyMissing = static_cast<Korv::ErrorStatus>(357);
/// A view of the new name exists already.
constexpr Korv::ErrorStatus eViewNameTaken = static_cast<Korv::ErrorStatus>(358);

} // namespace ZevaDb

namespace zeva {

/// The answer of a read into a record whose defaults stand where the drawing holds nothing to
/// read: eOk for a read that succeeded and for the answers that only say there is nothing there
/// (eKeyAbsent: no such entry or record, eNothingThere: an object without it, eNullId: no object
/// named), so the record keeps what the caller put into it; every other answer (an open refused,
/// an erased object or one of another class, no memory) is a read that failed and comes back as
/// it is, for the caller to pass on or to tell the user. The settings' counterpart is
/// zeva::keepUnlessStored.
[[nodiscard]] constexpr Korv::ErrorStatus unlessMissing(Korv::ErrorStatus es) {
    return es == Korv::eKeyAbsent || es == Korv::eNothingThere || es == Korv::eNullId ? Korv::eOk : es;
}

/// Carries the first failure of a run of steps that all go on: `first` takes `es` while it is
/// still eOk, so a later failure never hides the earlier one.
constexpr void keepFirstFailure(Korv::ErrorStatus& first, Korv::ErrorStatus es) {
    if (first == Korv::eOk) first = es;
}

} // namespace zeva

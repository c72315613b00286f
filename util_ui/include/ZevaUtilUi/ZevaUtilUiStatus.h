#pragma once
/// \file Statuses of the drawing-utilities plug-in that the host's Korv::ErrorStatus does not
/// name.
///
/// They are Korv::ErrorStatus values, so they travel through the same returns; the numbers are
/// fixed because callers and tests compare them.
#include "kvbase/ErrorStatus.h"

namespace ZevaUtilUi {

/// A dimension refused a layer of the drawing it was cloned into (KvDbEntity::setLayer): the
/// block explode gives the clone the layer instead.
constexpr Korv::ErrorStatus eLayerRefused = static_cast<Korv::ErrorStatus>(35);
/// An entity of a block being walked could not be opened: the walk stops (the object-free copy's
/// purge and areas runs).
constexpr Korv::ErrorStatus eBlockEntityNotOpened = static_cast<Korv::ErrorStatus>(93);
/// The named-objects dictionary gave no iterator (the conversion run's dictionary walk).
constexpr Korv::ErrorStatus eNoDictionaryIterator = static_cast<Korv::ErrorStatus>(130);
/// The plan labelling did not run: no drawing, the model space not opened, the selection
/// answered otherwise, or the text command refused (QzUiPlanLabelling).
constexpr Korv::ErrorStatus eLabelFailed = static_cast<Korv::ErrorStatus>(180);
/// The detached drawing could not be entered in the project.
constexpr Korv::ErrorStatus eProjectEntryRefused = static_cast<Korv::ErrorStatus>(356);
/// The drawing has no valid named-objects dictionary (the object-free copy's purge).
constexpr Korv::ErrorStatus eNoNamedObjects = static_cast<Korv::ErrorStatus>(600);

} // namespace ZevaUtilUi

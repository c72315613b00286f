#pragma once
/// \file Operations shared by the composite-roof, freeform and roof-window
/// commands of the roof plug-in and by their dialogs.
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class CWnd;
class JnDbRoofWindowData;
class KvDbEntity;
class KvDbObject;
struct QzDbMaterialData;

namespace zeva::roofui {
/// Layer keys of the layer standard: composite and freeform roofs, and the roof
/// slabs a composite roof is converted into.
enum LayerKeyNumber : int { kCompositeRoofLayerKey = 47, kRoofSlabLayerKey = 60 };
/// The layer key name of a key number ("ROOF" for 47, "ROOFSLAB" for 60, empty for others).
KV_EXPORT const wchar_t* layerKeyName(int key);
/// The layer of the key in the working drawing, made from the standard with `templ`
/// when missing; null when it cannot be found or made.
KV_EXPORT KvDbObjectId keyLayerId(int key, KvDbObject* templ);
/// Puts `entity` (open for write) on the layer of the key, made with the entity as
/// template when missing; the entity keeps its layer when there is none.
KV_EXPORT void putOnKeyLayer(KvDbEntity* entity, int key);
/// Appends the entity to the current space of the working drawing; false (the
/// entity still the caller's) when that fails.
KV_EXPORT bool appendToCurrentSpace(KvDbEntity* entity, KvDbObjectId& id);

/// Prints the message of a freeform status on the command line: 1 to 8 texts
/// 4005 to 4012 of "ZevaRoofUi"; every other status nothing.
KV_EXPORT void showFreeformError(int status);
/// The same for a command that ends on the status, having made nothing: printed, and the host
/// told the command failed, so that a script running it ends at the line read last.
KV_EXPORT void failFreeform(int status);

/// Lets the user pick a roof window (text 1024) and reads its record and the
/// material data of window and style; false when nothing was picked or it does not open.
KV_EXPORT bool pickRoofWindowData(JnDbRoofWindowData& data, QzDbMaterialData& material);

/// Puts the preview controls into a sheet whose side panel has none, below the column of
/// buttons from `first` to `last`: the three view buttons (texts 5300 to 5302) side by side,
/// a third of the column's width each, and below them the frame `frame` of the preview.
/// Nothing when the sheet has no window or has the frame already.
KV_EXPORT void addPreviewControls(CWnd* sheet, unsigned first, unsigned last, unsigned frame);

/// Runs the host's "REGENALL"; skipped when its command list cannot be built.
KV_EXPORT void regenAll();
} // namespace zeva::roofui

#pragma once
/// \file The quick layer and visibility commands of the drawing utilities: switching, freezing,
/// locking and swapping layers, moving objects to another layer, freezing layers in one layout
/// viewport, and hiding and showing single objects. The only state kept between commands is
/// the per-drawing list of layers "ZEVA_2D_SWAP_LAYERS" switched off.
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;

namespace zeva::utilui::layers {

/// Every layer but the current one off (`off`), or every layer on (frozen ones stay frozen).
KV_EXPORT void setAllLayersOff(bool off);
/// The layers of the selected objects frozen (`freeze`) or off, except the current layer.
KV_EXPORT void switchSelectedLayers(bool freeze);
/// Locks or unlocks the object's layer and refreshes the display.
KV_EXPORT void setObjectLayerLocked(const KvDbObjectId& object, bool lock);
/// The layers "ZEVA_2D_SWAP_LAYERS" switched off in the drawing (null: the working drawing).
KV_EXPORT KvDbObjectIdArray getOffLayers(KvDbDatabase* db);
KV_EXPORT void removeOffLayers(KvDbDatabase* db);
/// Replaces (or makes) the record of the drawing that owns the first layer.
KV_EXPORT void storeOffLayers(const KvDbObjectIdArray& layers);
/// Drops every record (the plug-in's unload).
KV_EXPORT void clearOffLayers();
KV_EXPORT void setObjectsVisibility(bool visible, const KvDbObjectIdArray& objects);
/// Makes every hidden entity of model space visible; with `collect` appends them to `shown`.
KV_EXPORT void showHiddenModelSpaceObjects(bool collect, KvDbObjectIdArray& shown);

// The commands.
KV_EXPORT void setLayerZero();
KV_EXPORT void setLayerCurrent();
KV_EXPORT void freezeOffLayers();
KV_EXPORT void changeLayers();
KV_EXPORT void lockLayer();
KV_EXPORT void unlockLayer();
KV_EXPORT void swapLayers();
KV_EXPORT void layerOffCurrentViewport();
KV_EXPORT void switchOff();
KV_EXPORT void switchOn();
KV_EXPORT void switchAllOn();

} // namespace zeva::utilui::layers

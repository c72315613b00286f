#pragma once
/// \file Pictures of area rooms for the spreadsheet outputs: one room drawn
/// (contour, dissection and its labels) into a device context or into a
/// 128 x 128 Windows metafile file, and the contours of a room reduced by its
/// fixed reduction.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvwin/windows.h"

class CDC;
class ZevaDbAreaRoom;

/// For a room open for write (normally a temporary copy): its contour and its
/// sub-area contours replaced by the contours reduced by its fixed reduction
/// (uniform or per edge). 335 and nothing changed when fixed reduction is off.
/// A reduction that leaves nothing keeps the unchanged contour.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus updateFixedReductionProfiles(ZevaDbAreaRoom* room);

/// Draws the room into `dc`, fitted into `rect`, with the contour, dissection and
/// dissection-label components of its display only. `colorIndex` -1 takes the
/// model background. With `uniform` the room is drawn reduced by `distance`
/// when its fixed reduction is on; without it, reduced by its own fixed
/// reduction. The drawing is left exactly as found, also when a step throws.
/// The room's open status, 3 for no copy / no database / no representation or
/// display properties for rooms, the status of adding the copy; 0 when drawn
/// (also when there is nothing to draw).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus drawRoomShape(const KvDbObjectId& roomId, int colorIndex, const RECT& rect,
                                                        CDC* dc, bool uniform, double distance);

/// Writes the enhanced metafile to `path` as a Windows metafile. False, and no
/// file left behind, when it cannot be converted or written.
KV_EXPORT bool writeWinMetafile(HENHMETAFILE metafile, const wchar_t* path);

/// A 128 x 128 picture of the room (a black-outlined white square, then the
/// room) written to `path` as a Windows metafile. 0 when written; 3 when the
/// picture cannot be made or written (no partial file remains), or the
/// drawing's status.
KV_EXPORT int writeRoomShapeMetafile(const KvDbObjectId& roomId, const wchar_t* path, HWND window, bool uniform,
                                     double distance);

#pragma once
/// \file The detail detach's targets in other drawings: the clone of the detail's block reference
/// into another drawing, the callbacks that do the work on another document in the host's
/// application context, the insertion point, and the registration of detail drawings in the
/// current project.
#include <string>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"

class KvDbDatabase;

/// Clones the object (with what it uses: a block reference takes its block) into the current
/// space of the target drawing; records of the same name there are kept. A block whose name the
/// target already uses for another block is cloned under the next free "name_n" (and the
/// detail's label follows). eNoDrawing without target, eDataMissing for a null source.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus cloneIntoDrawing(KvDbDatabase* target, const KvDbObjectId& source,
                                                           KvDbObjectId& clone);
/// The point the user picks for the detail (the origin when none is given).
KV_EXPORT KvGePoint3d askInsertionPoint();

/// Application-context callbacks: each works on the path in qzUiDetachCallbackPath() and, when
/// `status` is given (a Korv::ErrorStatus*), tells how it went.
/// A new document from the template with the detail, saved under the label in the output folder.
KV_EXPORT void newDrawingCallback(void* status);
/// The detail into the drawing at the path (its open document, else opened) at a picked point.
KV_EXPORT void openDrawingCallback(void* status);
/// The drawing at the path shown: its open document activated, else opened and zoomed.
KV_EXPORT void showDrawingCallback(void* status);
/// Shows the drawing through showDrawingCallback; eNoDrawing without a current document, eBadInput for an
/// empty path or one longer than 1023 characters.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus showDrawing(const wchar_t* path);

/// Whether the drawing belongs to the current project. eDataMissing without project services or
/// current project; the flag is false then.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus isDrawingInProject(const wchar_t* path, bool& member);
/// The current project's folder (its location followed by its folder text); eDataMissing without
/// project services or current project.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus projectFolder(std::wstring& folder);
/// Adds the drawing to the current project as a drawing entry under its base name and has the
/// host refresh its view of the project. eBadInput for an empty base name, eDataMissing without project or
/// project folder, ZevaUtilUi::eProjectEntryRefused when the project refuses the entry; a failure leaves the project as
/// it was.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus registerInProject(const wchar_t* path);

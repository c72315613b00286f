#pragma once
/// \file External references from the editor's side: attach, bind and detach
/// by block name in a drawing (the working drawing by default), with the editor
/// events of the reference sub-commands. Activities of the sub-command events:
/// 0 the sub-command starts, 2 an item is about to be handled, 3 the item was
/// handled, 5 the item failed, 4 the sub-command ends.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeScale3d.h"

class KvDbDatabase;

/// Attaches the drawing `path` as the external reference `blockName` and, when
/// `insertPoint` is given, inserts a block reference of it into model space
/// (scale 1 and rotation 0 unless given). Editor events: beginAttach and
/// endAttach around it, xrefSubcommandAttachItem. Statuses of kvdbAttachXref.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus
kvedXrefAttach(const wchar_t* path, const wchar_t* blockName, KvDbObjectId* blockId = nullptr,
               KvDbObjectId* refId = nullptr, const KvGePoint3d* insertPoint = nullptr,
               const KvGeScale3d* scale = nullptr, const double* rotation = nullptr, bool quiet = true,
               KvDbDatabase* hostDb = nullptr, const wchar_t* password = nullptr);
/// Binds the external reference `blockName`. 22 for no block of that name, 3
/// for a block that is no external reference; else the status of kvdbBindXrefs.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvedXrefBind(const wchar_t* blockName, bool insertBind = false,
                                                       bool quiet = true, KvDbDatabase* hostDb = nullptr);
/// Detaches the external reference `blockName` (its block references go too).
/// 22 for no block of that name, 3 for a block that is no external reference.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvedXrefDetach(const wchar_t* blockName, bool quiet = true,
                                                         KvDbDatabase* hostDb = nullptr);
/// Reads the external reference `blockName` again (an unloaded one is loaded).
/// Editor events: xrefSubcommandReloadItem. 22 and 3 as for detach.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvedXrefReload(const wchar_t* blockName, bool quiet = true,
                                                         KvDbDatabase* hostDb = nullptr);
/// Unloads the external reference `blockName` (record and block references stay).
/// Editor events: xrefSubcommandUnloadItem. 22 and 3 as for detach.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvedXrefUnload(const wchar_t* blockName, bool quiet = true,
                                                         KvDbDatabase* hostDb = nullptr);

#pragma once
/// \file The command group of the planes plug-in: "ZEVA_PLANES" (the reference-planes dialog)
/// and "ZEVA_VMG" (the visibility manager), and the texts and object selection its dialogs
/// share.
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"
#include "qelbase/QelApp.h"

class KV_EXPORT JnUiCmdPlanes : public QelUiCmd {
public:
    ~JnUiCmdPlanes() override;
    /// Both commands under their global names and the local names of the resource module, also
    /// for demand loading.
    void registerCommands() override;
    void unRegisterCommands() override;

    static void referencePlanes();
    static void visibilityManager();
};

namespace zeva::planes {
/// String `id` of the resource module "ZevaPlanesUi" (empty when it has none).
KV_EXPORT CString text(unsigned id);
/// The text of a host system variable ("DWGNAME"); empty when it is none.
KV_EXPORT CString systemText(const wchar_t* name);
/// A message box with string `id` of the module and an OK button.
KV_EXPORT void message(unsigned id);
/// Lets the user select the objects that can be connected (prompt 1001): walls, stairs,
/// railings, mass elements, members, slabs, multi-view blocks, curtain walls, the rooms,
/// room groups and virtual boundaries of the areas module when it is loaded, volume rooms
/// and dimension groups. Mass groups that are no volume rooms are dropped. True when the
/// selection gave objects.
KV_EXPORT bool selectObjectsToConnect(KvDbObjectIdArray& ids);
} // namespace zeva::planes

#pragma once
/// \file The command group of the roof plug-in: the nine roof commands, the
/// context menu of composite roofs (mass elements) and the edit entry of the
/// framework's modify command for dormers and roof windows.
#include <vector>

#include "kvbase/export.h"
#include "ZevaBaseUi/ZevaUiCommandTable.h"
#include "mfcx/CString.h"
#include "qelbase/QelApp.h"

class JnDbDormerData;
class JnDbRevealsData;
class QzRegistry_;

class KV_EXPORT JnUiCmdDormex : public QelUiCmd {
public:
    ~JnUiCmdDormex() override;

    /// The nine commands in their order, each with its local name (texts 7002–7010)
    /// also recorded for demand loading.
    void registerCommands() override;
    void unRegisterCommands() override;

    /// The selected-objects context; menu 1008 when every selected object is a mass element.
    void getContexts(CStringArray& contexts) override;
    HMENU getContextMenu(const CString& context, const KvDbObjectIdArray& selection) override;
    /// Item 1018 answers "ZEVA_COMPROOF_CONVERT"; every other item none.
    const QelCmdEntry* getMenuCommand(UINT menuItem) override;
    /// The dormer and roof-window classes the modify command hands over.
    int getHandledClasses(std::vector<KvRxClass*>& classes) override;
    /// The first id decides: a dormer runs the dormer edit on the list, anything
    /// else the roof-window edit. `result` is 1 when the edit ran to its end,
    /// 0 when it stopped early.
    bool modifyObjects(KvRxClass* objectClass, const KvDbObjectIdArray& objects, bool flag, int& result) override;

    static void dormer();
    static void dormerRec();
    static void roofRep();
    static void undoRoofRep();
    static void compRoof();
    static void compRoofConvert();
    static void roofWindow();
    static void mwa();
    static void msa();

    /// The dormer edit of the modify command: 1 when it ran to its end (also
    /// after Cancel), 0 when it stopped early.
    static int editDormers(const KvDbObjectIdArray& objects);
    /// The roof-window edit of the modify command, with the same answers.
    static int editRoofWindows(const KvDbObjectIdArray& objects);
};

namespace zeva::roofui {
/// The command table in registration order.
KV_EXPORT const std::vector<zeva::ui::CommandRow>& roofCommands();
/// String `id` of the resource module "ZevaRoofUi" (empty when it has none).
KV_EXPORT CString text(unsigned id);
/// String `id` of the resource module "ZevaRoofDb".
KV_EXPORT CString roofDbText(unsigned id);
/// Reads the value `name` of the opened settings section; true when one was read.
KV_EXPORT bool readRegistryDouble(QzRegistry_& section, const char* name, double& value, const wchar_t* defaultText);
/// The text of "ZevaRoofDb" for a dormer status 10000–10023 (10003 and any other code: empty).
KV_EXPORT CString getDormerErrorText(int status);
/// Reveal dimensions from "Window\\Reveals" (defaults 50, 65, 115, 65, 115 and 10 in
/// millimetres, angle 45); the kinds stay 0, so the reveals supply dimensions only.
KV_EXPORT void readDefaultReveals(JnDbRevealsData& reveals);
/// Lets the user pick a dormer (text 1008) and reads its data, with the default reveal
/// dimensions where its window has no reveals; false when nothing was picked.
KV_EXPORT bool pickDormerData(JnDbDormerData& data);
} // namespace zeva::roofui

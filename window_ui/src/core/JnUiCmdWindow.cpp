/// \file The window command group: the command table, the registration, the two
/// object context menus, their items and the modify entry.
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaBaseUi/ZevaUiCommandTable.h"

#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"
#include "ZevaWindowUi/JnUiParamWDADialog.h"
#include "ZevaWindowUi/JnUiParamWDAPrompt.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbObject.h"
#include "kvrx/KvRxObject.h"
#include "kvwin/user.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelRmCString.h"

namespace {

const wchar_t* const kModule = L"ZevaWindowUi";

// Flags 2: the command may take the objects selected before it started.
const JnUiCmdWindow::Command kWindowCommands[] = {
    {L"ZEVA_MUNTINS", 7001, 2, &JnUiCmdWindow::muntins},
    {L"ZEVA_PARAMETRICALREVEALS", 7003, 2, &JnUiCmdWindow::reveals},
    {L"ZEVA_PARAMETRICALWDA", 7002, 2, &JnUiCmdWindow::parametricWda},
    {L"ZEVA_PARAMETRICALSTRUCTURESTYLE", 7004, 2, &JnUiCmdWindow::structureStyle},
};

const UINT kWindowMenu = 1040;
const UINT kMemberMenu = 13009;
// Positions in menu 1040: the item roof windows do not get (the reveals), and
// the item that needs exactly one window or roof window (projecting it).
const UINT kNoRoofWindowPosition = 1;
const UINT kOneWindowPosition = 2;

// The window object classes by run-time class name; built once (a function
// static, so a concurrent first call is safe).
const std::vector<std::wstring>& windowClassNames() {
    static const std::vector<std::wstring> names = {L"QelDbWindow", L"QelDbDoor", L"QelDbOpening",
                                                    L"QelDbWindowAssembly", L"ZevaDbRoofWindow"};
    return names;
}

bool isWindowClass(const KvRxClass* cls) {
    if (cls == nullptr) return false;
    for (const std::wstring& name : windowClassNames())
        if (name == cls->name()) return true;
    return false;
}

// The resource menu's first popup copied into a popup of its own: the host
// destroys what it gets.
HMENU loadPopup(UINT id) {
    HMENU bar = qel::loadResourceMenu(kModule, id);
    if (bar == nullptr) return nullptr;
    HMENU source = GetSubMenu(bar, 0);
    HMENU menu = source != nullptr ? CreatePopupMenu() : nullptr;
    for (int pos = 0; menu != nullptr && pos < GetMenuItemCount(source); ++pos) {
        wchar_t label[256] = {0};
        GetMenuStringW(source, static_cast<UINT>(pos), label, 256, MF_BYPOSITION);
        AppendMenuW(menu, MF_STRING, GetMenuItemID(source, pos), label);
    }
    DestroyMenu(bar);
    return menu;
}

// Types the muntins command with the keyword `keywordId` answered.
bool sendMuntinsKeyword(unsigned keywordId) {
    const CString line = zeva::window::text(7001) + L"\n" + zeva::window::text(keywordId) + L"\n";
    KvApDocManager* docs = kvDocManagerPtr();
    if (docs == nullptr) return false;
    return docs->sendStringToExecute(docs->curDocument(), line.GetString(), true, false, true) == Korv::eOk;
}

template <class T>
bool opensAs(const KvDbObjectId& id) {
    T* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk || object == nullptr) return false;
    object->close();
    return true;
}

} // namespace

CString zeva::window::text(unsigned id) {
    QelRmCString s;
    s.loadString(kModule, id);
    return CString(s.GetString());
}

CString zeva::window::baseUiText(unsigned id) {
    QelRmCString s;
    s.loadString(L"ZevaBaseUi", id);
    return CString(s.GetString());
}

void zeva::window::printMessage(unsigned id) { kvutPrintf(L"\n%s", text(id).GetString()); }

void zeva::window::refuseAnswer(unsigned id) {
    printMessage(id);
    kvedAnswerRefused(text(id).GetString());
}

void zeva::window::failCommand(std::initializer_list<unsigned> ids) {
    CString shown;
    for (unsigned id : ids) shown += L"\n" + text(id);
    QzUiUtils::printFailure(shown);
}

const JnUiCmdWindow::Command* JnUiCmdWindow::commands(int& count) {
    count = static_cast<int>(sizeof(kWindowCommands) / sizeof(kWindowCommands[0]));
    return kWindowCommands;
}

JnUiCmdWindow::~JnUiCmdWindow() = default;

void JnUiCmdWindow::registerCommands() {
    // The host gives registerCommands no status to return: the first refused row stays with the
    // table (zeva::ui::registeredCommandTables), where the plug-in's tests look for it.
    (void)zeva::ui::registerCommandRows(*this, kModule, kWindowCommands, &zeva::window::text);
}

void JnUiCmdWindow::unRegisterCommands() {
    removeCommands();
    zeva::ui::forgetCommandRows(kModule);
}

void JnUiCmdWindow::getContexts(CStringArray& contexts) { contexts.Add(objectContextKey()); }

HMENU JnUiCmdWindow::getContextMenu(const CString& context, const KvDbObjectIdArray& selection) {
    if (context != objectContextKey() || selection.isEmpty()) return nullptr;
    std::vector<KvRxClass*> classes;
    for (int i = 0; i < selection.length(); ++i) classes.push_back(QzDbUtils::getClass(selection[i]));

    bool allWindows = true;
    for (KvRxClass* cls : classes) allWindows = allWindows && isWindowClass(cls);
    if (allWindows) {
        if (HMENU menu = loadPopup(kWindowMenu)) {
            const std::wstring first = classes.front()->name();
            if (classes.size() >= 2 || (first != L"QelDbWindow" && first != L"ZevaDbRoofWindow"))
                RemoveMenu(menu, kOneWindowPosition, MF_BYPOSITION);
            else if (first == L"ZevaDbRoofWindow") RemoveMenu(menu, kNoRoofWindowPosition, MF_BYPOSITION);
            return menu;
        }
    }
    bool allMembers = true;
    for (KvRxClass* cls : classes) allMembers = allMembers && cls != nullptr && cls == QelsDbMember::desc();
    return allMembers ? loadPopup(kMemberMenu) : nullptr;
}

const QelCmdEntry* JnUiCmdWindow::getMenuCommand(UINT menuItem) {
    if (menuItem == 1041) return commandEntry(7003);
    if (menuItem == 32771) return commandEntry(7005);
    return nullptr;
}

bool JnUiCmdWindow::onMenuCommand(UINT menuItem) {
    switch (menuItem) {
    case 1041: return runCommand(7003);
    case 1043: return sendMuntinsKeyword(2003);
    case 1044: return sendMuntinsKeyword(2004);
    // No command of this group has identifier 7005: the host does nothing.
    case 32771: return runCommand(7005);
    default: return false;
    }
}

int JnUiCmdWindow::getHandledClasses(std::vector<KvRxClass*>& classes) {
    classes.push_back(QelDbGeo::desc());
    return static_cast<int>(classes.size()) - 1;
}

JnUiCmdWindow::ModifyFlow JnUiCmdWindow::modifyFlow(const KvDbObjectIdArray& objects) {
    for (int i = 0; i < objects.length(); ++i) {
        if (opensAs<QelDbWindowAssembly>(objects[i])) return ModifyFlow::Assemblies;
        if (opensAs<QelsDbMember>(objects[i])) return ModifyFlow::Members;
    }
    return ModifyFlow::None;
}

bool JnUiCmdWindow::modifyObjects(KvRxClass*, const KvDbObjectIdArray& objects, bool, int&) {
    switch (modifyFlow(objects)) {
    case ModifyFlow::Assemblies: zeva::window::modifyAssemblies(objects); break;
    case ModifyFlow::Members: zeva::window::editStructureStyle(objects); break;
    default: break;
    }
    return true;
}

void zeva::window::modifyAssemblies(const KvDbObjectIdArray& ids) {
    JnUiParamWDADialog dialog(nullptr);
    KvDbObjectId reference;
    bool mixed = false, first = true;
    for (int i = 0; i < ids.length() && !mixed; ++i) {
        QelDbWindowAssembly* assembly = nullptr;
        if (kvdbOpenObject(assembly, ids[i], KvDb::kForRead) != Korv::eOk) {
            first = false; // only the first id gives the reference style
            continue;
        }
        const KvDbObjectId style = assembly->styleId();
        assembly->close();
        if (first) reference = style;
        else mixed = style != reference;
        first = false;
    }
    if (mixed) dialog.enableMultiSelectMode(true);
    CString name;
    if (!reference.isNull() &&
        QzUiStyleManager::instance().getStyleName(QelDbWindowAssemblyStyle::desc(), reference, name, nullptr))
        dialog.setStyleName(name);
    if (mixed) dialog.setStyleVaries();
    if (dialog.DoModal() != IDOK) return;
    KvDbObjectId chosen;
    dialog.getSelectedStyle(chosen, name);
    KvDbObjectId style;
    if (!QzUiStyleManager::instance().getStyleId(QelDbWindowAssemblyStyle::desc(), name, style, nullptr)) return;
    (void)JnDbAssemblyStyleManager::instance().applyStyle(style, ids);
}

void JnUiCmdWindow::parametricWda() {
    if (QzUiUtils::isRefeditActivated() || QzUiUtils::isDwgCompareActivated()) {
        QzUiUtils::printFailure(L"\n" + zeva::window::baseUiText(QzUiUtils::isRefeditActivated() ? 10620 : 10665));
        return;
    }
    KvDbObjectId standard;
    // Made for its effect (the standard style where it is missing); without the dictionary the prompt offers the styles
    // there are.
    (void)JnDbAssemblyStyleManager::instance().getParametricStandardStyle(standard);
    JnUiParamWDAPrompt prompt;
    (void)prompt.doPrompt();
}
void JnUiCmdWindow::structureStyle() { zeva::window::editStructureStyle(KvDbObjectIdArray()); }

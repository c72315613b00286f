// Command objects: the framework's command registration with the host and the
// object context menu that asks every command object.
#include <algorithm>

#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "mfcx/CWnd.h"
#include "qelbase/QelApp.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelResMgr.h"

namespace {
// The object-relation graph tells message objects whether an object was appended inside a
// command; the editor's command stack knows.
bool commandRunning() { return !KvEdCommandStack::instance().activeCommands().empty(); }
const bool gCommandQueryInstalled = (QelObjRelGraph::setCommandQuery(&commandRunning), true);
} // namespace

Korv::ErrorStatus QelCmdEntry::run() const {
    if (globalName.empty()) return Korv::eBadInput;
    return KvEdCommandStack::instance().runCommand((L"_" + globalName).c_str());
}

QelUiCmd::QelUiCmd() = default;

QelUiCmd::~QelUiCmd() { removeCommands(); }

const wchar_t* QelUiCmd::objectContextKey() { return L"QEL_OBJECT_CONTEXT"; }

void QelUiCmd::setOwner(const wchar_t* group, const wchar_t* resourceModule) {
    mGroup = group ? group : L"";
    mResourceModule = resourceModule ? resourceModule : mGroup;
}

Korv::ErrorStatus QelUiCmd::addCommand(const wchar_t* globalName, int id, void (*handler)(), int flags,
                                       const wchar_t* uiContext) {
    if (globalName == nullptr || *globalName == 0 || handler == nullptr) return Korv::eBadInput;
    auto entry = std::make_unique<QelCmdEntry>();
    entry->owner = this;
    entry->group = mGroup.empty() ? std::wstring(L"QEL_COMMANDS") : mGroup;
    entry->globalName = globalName;
    entry->id = id;
    entry->flags = flags;
    entry->uiContext = uiContext ? uiContext : L"";
    std::wstring local;
    if (id <= 0 || mResourceModule.empty() ||
        !QelResMgr::loadString(mResourceModule.c_str(), static_cast<unsigned>(id), local) || local.empty())
        local = globalName;
    entry->localName = local;
    Korv::ErrorStatus es = KvEdCommandStack::instance().addCommand(entry->group.c_str(), entry->globalName.c_str(),
                                                                   entry->localName.c_str(), flags, handler, id);
    if (es != Korv::eOk) return es;
    mCommands.push_back(std::move(entry));
    return Korv::eOk;
}

const QelCmdEntry* QelUiCmd::commandEntry(int id) const {
    for (const auto& e : mCommands)
        if (e->id == id) return e.get();
    return nullptr;
}

bool QelUiCmd::runCommand(int id) const {
    const QelCmdEntry* entry = commandEntry(id);
    return entry != nullptr && entry->run() == Korv::eOk;
}

void QelUiCmd::removeCommands() {
    for (const auto& e : mCommands)
        (void)KvEdCommandStack::instance().removeCmd(e->group.c_str(), e->globalName.c_str()); // gone already is fine
    mCommands.clear();
}

namespace qel {

HMENU loadResourceMenu(const wchar_t* moduleName, UINT id) {
    if (moduleName == nullptr || *moduleName == 0) return nullptr;
    QelRmResourceSwitch scope(moduleName);
    return LoadMenuW(nullptr, MAKEINTRESOURCEW(id));
}

UINT runObjectContextMenu(const KvDbObjectIdArray& selection) {
    if (selection.isEmpty()) return 0;
    struct Offer {
        QelUiCmd* cmd;
        HMENU menu;
    };
    std::vector<Offer> offers;
    for (QelAppMox* app : QelAppMox::allApps()) {
        auto* crx = dynamic_cast<QelAppCrx*>(app);
        if (crx == nullptr || !crx->isStarted()) continue;
        for (QelUiCmd* cmd : crx->cmdObjects()) {
            CStringArray contexts;
            cmd->getContexts(contexts);
            for (INT_PTR i = 0; i < contexts.GetSize(); ++i)
                if (HMENU m = cmd->getContextMenu(contexts[i], selection)) offers.push_back({cmd, m});
        }
    }
    // One popup with every offered item; an item's command leads back to the
    // command object that offered it (the first one, when two offer the same).
    HMENU popup = CreatePopupMenu();
    std::vector<std::pair<UINT, QelUiCmd*>> owners;
    for (const Offer& o : offers) {
        const int n = GetMenuItemCount(o.menu);
        for (int pos = 0; pos < n; ++pos) {
            const UINT id = GetMenuItemID(o.menu, pos);
            const UINT state = GetMenuState(o.menu, static_cast<UINT>(pos), MF_BYPOSITION);
            if (state & MF_SEPARATOR) {
                AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
                continue;
            }
            if (id == 0 || id == static_cast<UINT>(-1)) continue; // sub-menus are not offered here
            wchar_t text[256] = {0};
            GetMenuStringW(o.menu, static_cast<UINT>(pos), text, 256, MF_BYPOSITION);
            AppendMenuW(popup, MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), id, text);
            owners.emplace_back(id, o.cmd);
        }
    }
    UINT chosen = 0;
    if (!owners.empty()) {
        CWnd* frame = kvedGetKorvFrame();
        chosen = static_cast<UINT>(
            TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, 0, 0, 0, frame ? frame->m_hWnd : nullptr, nullptr));
    }
    DestroyMenu(popup);
    for (const Offer& o : offers) DestroyMenu(o.menu);
    if (chosen == 0) return 0;
    auto owner = std::find_if(owners.begin(), owners.end(), [chosen](const auto& p) { return p.first == chosen; });
    if (owner == owners.end()) return 0;
    if (const QelCmdEntry* entry = owner->second->getMenuCommand(chosen)) {
        std::vector<KvDbObjectId> ids;
        for (int i = 0; i < selection.length(); ++i) ids.push_back(selection[i]);
        kvcore::setPickFirst(ids); // the command finds the right-clicked objects selected
        (void)entry->run();        // how the command ended is its own business
    } else {
        (void)owner->second->onMenuCommand(chosen);
    }
    return chosen;
}

} // namespace qel

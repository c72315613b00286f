/// \file The one registration loop of the plug-ins' command tables.
#include "ZevaBaseUi/ZevaUiCommandTable.h"

#include <algorithm>

#include "ZevaBaseUi/ZevaUiApp.h"
#include "qelbase/QelApp.h"

namespace zeva::ui {
namespace {
std::vector<CommandTable>& tables() {
    static std::vector<CommandTable> registered;
    return registered;
}
} // namespace

Korv::ErrorStatus registerCommandRows(QelUiCmd& group, const wchar_t* module, const CommandRow* rows, size_t count,
                                      CString (*localName)(unsigned)) {
    Korv::ErrorStatus first = Korv::eOk;
    for (size_t i = 0; i < count; ++i) {
        const CommandRow& row = rows[i];
        const Korv::ErrorStatus es = group.addCommand(row.globalName, row.id, row.handler, row.flags, L"");
        if (es != Korv::eOk && first == Korv::eOk) first = es;
        const CString local = localName != nullptr ? localName(static_cast<unsigned>(row.id)) : CString();
        ZevaUiApp::registerCommand(module, row.globalName, local.GetString());
    }
    forgetCommandRows(module);
    tables().push_back(CommandTable{module, rows, count, first});
    return first;
}

void forgetCommandRows(const wchar_t* module) {
    std::vector<CommandTable>& all = tables();
    all.erase(std::remove_if(all.begin(), all.end(), [&](const CommandTable& t) { return t.module == module; }),
              all.end());
}

std::vector<CommandTable> registeredCommandTables() { return tables(); }

} // namespace zeva::ui

#pragma once
/// \file The command table of a plug-in: one row per command, registered in one loop with the
/// host's command group and under its local name for demand loading. A refused row is not lost:
/// the first refusal is returned and kept with the table.
#include <cstddef>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class QelUiCmd;

namespace zeva::ui {

/// One command of a plug-in: its global name, its identifier (also the resource text of its local
/// name), the host's command flags and its handler.
struct CommandRow {
    const wchar_t* globalName;
    int id;
    int flags;
    void (*handler)();
};

/// A plug-in's registered table: the rows and the first status the host refused a row with
/// (eOk when every row was registered).
struct CommandTable {
    std::wstring module;
    const CommandRow* rows = nullptr;
    size_t count = 0;
    Korv::ErrorStatus status = Korv::eOk;
};

/// Registers every row with `group` (QelUiCmd::addCommand) and, under the local name
/// `localName(id)`, among the demand-load commands of `module`; a row the host refuses
/// (eDuplicateKey: the name is held already; eBadInput: no name or handler) keeps its
/// demand-load entry as every row does, and the rows after it are registered all the same. The
/// first refusal is returned and kept with the module's table (registeredCommandTables).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus registerCommandRows(QelUiCmd& group, const wchar_t* module,
                                                              const CommandRow* rows, size_t count,
                                                              CString (*localName)(unsigned));
template <size_t N>
[[nodiscard]] Korv::ErrorStatus registerCommandRows(QelUiCmd& group, const wchar_t* module, const CommandRow (&rows)[N],
                                                    CString (*localName)(unsigned)) {
    return registerCommandRows(group, module, rows, N, localName);
}
/// Forgets the module's table (its plug-in unregisters its commands).
KV_EXPORT void forgetCommandRows(const wchar_t* module);
/// The tables of the plug-ins whose commands are registered, in registration order.
KV_EXPORT std::vector<CommandTable> registeredCommandTables();

} // namespace zeva::ui

#pragma once
// Late-bound calls through IDispatch as compiled automation clients make them:
// by dispatch id or by member name, arguments in their natural order, a failed
// call raised as _com_error with the code, source and description the server
// put into its exception information. Also the wide formatted print to
// standard output that automation clients use for their error reports.
#include <initializer_list>
#include <string>
#include <vector>

#include "kvbase/format.h"
#include "kvcom/comdef.h"

/// The omitted optional argument: VT_ERROR with DISP_E_PARAMNOTFOUND.
KV_EXPORT extern const _variant_t vtMissing;

namespace kvcom {

/// Turns a failed Invoke into the error to raise: for DISP_E_EXCEPTION the
/// server's code (scode, else wCode), source and description; otherwise the
/// call's own code. Frees the texts of `info`.
KV_EXPORT _com_error errorFromExcepInfo(HRESULT hr, EXCEPINFO& info);

/// Calls a member by dispatch id. `args` in natural order (the call passes them
/// reversed); a property put passes its last argument as the value. Throws
/// _com_error on failure; the result (VT_EMPTY for none) is the caller's.
KV_EXPORT _variant_t invoke(IDispatch* target, DISPID id, WORD flags, const std::vector<_variant_t>& args = {},
                            LCID lcid = 0);
/// The dispatch id of a member name (GetIDsOfNames); throws _com_error.
KV_EXPORT DISPID dispIdOfName(IDispatch* target, const wchar_t* name);
/// Calls a member by name, as invoke does by id.
KV_EXPORT _variant_t invokeByName(IDispatch* target, const wchar_t* name, WORD flags,
                                  const std::vector<_variant_t>& args = {}, LCID lcid = 0);

/// Writes wide text to standard output as UTF-8, through the same stream as
/// the narrow output and the transcript echo, and flushes it. Returns the
/// number of characters.
KV_EXPORT int writeStdout(const std::wstring& text);

} // namespace kvcom

/// The wide formatted print to standard output (Windows semantics: "%s" takes
/// a wide text). A wide-oriented C stream would block every later narrow
/// write to stdout, so the text goes out as UTF-8.
template <typename... Args>
inline int kvWprintf(const wchar_t* format, Args&&... args) {
    return kvcom::writeStdout(kv::format(format, std::forward<Args>(args)...));
}

#pragma once
// The scripted answers of the DBD catalogue stand-ins: the folder KORVEX_FAKE_DBD
// names holds one file per answer, read afresh at each call.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "kvbase/strings.h"
#include "kvcom/oleauto.h"

namespace fakedbd {

/// The script folder (native), empty when none is named.
inline std::string scriptFolder() {
    const char* f = std::getenv("KORVEX_FAKE_DBD");
    return f ? f : "";
}

/// Whether the script holds a file of that name (a switch such as "clear.fail").
inline bool scripted(const char* name) {
    return !scriptFolder().empty() && std::ifstream(scriptFolder() + "/" + name).good();
}

/// The UTF-8 file of that name as text; `fallback` without the folder or the file.
inline std::wstring scriptText(const char* name, const wchar_t* fallback = L"") {
    if (scriptFolder().empty()) return fallback;
    std::ifstream in(scriptFolder() + "/" + name);
    if (!in) return fallback;
    std::stringstream s;
    s << in.rdbuf();
    return kv::fromUtf8(s.str());
}

/// Replaces a VARIANT's value by a text.
inline void setText(VARIANT* v, const std::wstring& text) {
    if (v == nullptr) return;
    VariantClear(v);
    v->vt = VT_BSTR;
    v->bstrVal = SysAllocString(text.c_str());
}

} // namespace fakedbd

#pragma once
// What the adapters' host body queries share: the cache text of an operation and its
// switches, and the one retry at a finer modeler epsilon.
#include <initializer_list>
#include <utility>

#include "EpsAbsScope.h"
#include "kvbase/ErrorStatus.h"
#include "mfcx/CString.h"

namespace qzadapters {

// The operation's name followed by the letters of each set switch, in parameter order.
inline CString cacheText(const wchar_t* name, std::initializer_list<std::pair<bool, const wchar_t*>> switches) {
    CString text(name);
    for (const auto& [on, letters] : switches)
        if (on) text += letters;
    return text;
}

// Runs the host query; an exception counts as a modeler failure. On any failure the
// output is reset and the query asked once more at 1e-11, the caller's epsilon put back
// afterwards; the second status is the answer.
template <class Query, class Reset>
Korv::ErrorStatus queryWithRetry(Query query, Reset reset) {
    auto guarded = [&]() {
        try {
            return query();
        } catch (...) {
            return Korv::eModelerFailed;
        }
    };
    Korv::ErrorStatus es = guarded();
    if (es == Korv::eOk) return es;
    reset();
    EpsAbsScope fine(1e-11);
    return guarded();
}

} // namespace qzadapters

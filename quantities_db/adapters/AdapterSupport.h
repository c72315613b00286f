#pragma once
// What the adapters' host body queries share: the cache key text and the one retry at a
// finer modeler epsilon.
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

// Runs the host query (an exception counts as 153); on any failure `reset` empties the
// output and the query runs once more at modeler epsilon 1e-11, the old epsilon put back.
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
    if (es != Korv::eOk) {
        reset();
        EpsAbsScope fine(1e-11);
        es = guarded();
    }
    return es;
}

} // namespace qzadapters

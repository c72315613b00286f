#pragma once
// The host's command-line transcript. kvutPrintf and prompts write here; korvex
// echoes it to standard output, tests read it back.
#include <cstdarg>
#include <functional>
#include <string>

#include "kvbase/export.h"
#include "kvbase/vararg.h"

namespace kv {

// vswprintf with Windows semantics: "%s" takes a wide string, "%S" a narrow one.
KV_EXPORT std::wstring vformatWin(const wchar_t* format, va_list args);

class KV_EXPORT Transcript {
public:
    static Transcript& instance();
    void write(const std::wstring& text);
    // Kept like write but not echoed: an answer the user's terminal showed as it was typed.
    void record(const std::wstring& text);
    const std::wstring& text() const { return mText; }
    // Whether the next text starts a line: nothing was written yet, or the last text ended one.
    // The command line's prompt and korvex's error lines begin on a line of their own.
    bool atLineStart() const { return mText.empty() || mText.back() == L'\n'; }
    void clear() { mText.clear(); }
    // A listener sees every write (korvex echoes to stdout through it).
    void setEcho(std::function<void(const std::wstring&)> echo) { mEcho = std::move(echo); }
    // While muted (scopes nest) writes are dropped: a command another command runs quietly
    // shows the user nothing.
    void pushMute() { ++mMuted; }
    void popMute() {
        if (mMuted > 0) --mMuted;
    }
    bool muted() const { return mMuted > 0; }

private:
    std::wstring mText;
    int mMuted = 0;
    std::function<void(const std::wstring&)> mEcho;
};

} // namespace kv

// Prints on the host command line; returns the number of characters written.
KV_EXPORT int kvutPrintf(const wchar_t* format, ...);

// The same for calls with arguments: string objects (CString) pass their
// characters, as they do on Windows.
template <typename A, typename... Rest>
inline int kvutPrintf(const wchar_t* format, const A& first, const Rest&... rest) {
    int (*raw)(const wchar_t*, ...) = kvutPrintf; // the variadic function, not this template
    return raw(format, kvVarArgPass(first), kvVarArgPass(rest)...);
}

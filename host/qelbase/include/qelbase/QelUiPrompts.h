#pragma once
// The framework's number and text prompts (a distance, a text with a default) and keyword
// lists whose local names come from a module's texts, over the host's input calls. Every
// prompt answers as QelUiPrompt: 0 cancelled (Escape, also the character 27 sent to the
// command line while the prompt waits), 1 empty, 3 a valid answer, which it then holds.
#include <string>
#include <vector>

#include "kvbase/export.h"
#include "qelbase/QelUiSelection.h"

// A distance: a typed number, or two picked points. `flags` are kvedInitGet flags, set for
// every round of the prompt (1 refuses Enter, 2 zero, 4 negative values).
class KV_EXPORT QelUiDistancePrompt : public QelUiPrompt {
public:
    explicit QelUiDistancePrompt(const wchar_t* message, int flags = 0) : QelUiPrompt(message), mFlags(flags) {}
    int run() override;
    double value() const { return mValue; }
    // The value Enter answers (3); the message shows it in angle brackets.
    void setCurrent(double value);
    // Typed or picked distances outside [lower, upper] are refused and asked again.
    void setRange(double lower, double upper);

private:
    int mFlags;
    double mValue = 0.0;
    bool mHasCurrent = false;
    double mCurrent = 0.0;
    bool mHasRange = false;
    double mLower = 0.0, mUpper = 0.0;
};

// A text. With a default, the message shows it in angle brackets and Enter answers it (3);
// without one Enter is the empty answer (1). Blanks end the text unless `spaces`.
// The answer is trimmed of leading and trailing blanks.
class KV_EXPORT QelUiStringPrompt : public QelUiPrompt {
public:
    explicit QelUiStringPrompt(const wchar_t* message, bool spaces = false) : QelUiPrompt(message), mSpaces(spaces) {}
    void setDefault(const wchar_t* text);
    int run() override;
    const std::wstring& value() const { return mValue; }

private:
    bool mSpaces;
    bool mHasDefault = false;
    std::wstring mDefault;
    std::wstring mValue;
};

// Keywords as pairs of (text id of a module, global keyword): the local keyword is the
// module's text, read when the pair is added (the global keyword where the module has no
// such text).
class KV_EXPORT QelUiKeywordList {
public:
    explicit QelUiKeywordList(const wchar_t* module) : mModule(module ? module : L"") {}
    void add(unsigned textId, const wchar_t* global);
    size_t size() const { return mGlobal.size(); }
    const std::wstring& local(size_t i) const { return mLocal[i]; }
    const std::wstring& global(size_t i) const { return mGlobal[i]; }
    // The local keyword of a global one (empty when the list lacks it).
    std::wstring localOf(const wchar_t* global) const;
    // The local keywords separated by "/", as the keyword prompt shows them.
    std::wstring localString() const;
    // Gives the prompt every keyword of the list.
    void addTo(QelUiKeywordPrompt& prompt) const;

private:
    std::wstring mModule;
    std::vector<std::wstring> mLocal, mGlobal;
};

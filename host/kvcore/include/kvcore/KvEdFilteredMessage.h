#pragma once
/// \file What the selection prompts say of the objects their class filter drops.
#include <cstddef>
#include <string>

#include "kvbase/export.h"

namespace kvcore {

/// While one lives, the selection prompts (kvedSSGet's and getNestedSelection) report the
/// objects their class filter drops with `text`, its "%d" standing for their number, in place of
/// the host's "%d were filtered out." (a plug-in's selections speak its users' language, the
/// host's commands keep the host's). `one`, where given, is said for a single object instead
/// (a language whose noun and verb change with the number). The innermost one holds; a null
/// `text` keeps the one in force.
class KV_EXPORT FilteredMessage {
public:
    explicit FilteredMessage(const wchar_t* text, const wchar_t* one = nullptr);
    ~FilteredMessage();
    FilteredMessage(const FilteredMessage&) = delete;
    FilteredMessage& operator=(const FilteredMessage&) = delete;

private:
    std::wstring mPrevious;
    std::wstring mPreviousOne;
};
/// The report of `count` objects a selection's class filter dropped, with its line break.
KV_EXPORT std::wstring filteredOut(std::size_t count);

/// All that a caller's selections say in the caller's words: the objects the class filter
/// dropped (as FilteredMessage), a selection that found nothing (the host's "0 found") and a
/// single pick of an object of another class (the host's "The object is not of an allowed
/// type."). A null text keeps the one in force.
struct SelectionTexts {
    const wchar_t* filteredOut = nullptr;
    const wchar_t* filteredOutOne = nullptr;
    const wchar_t* foundNothing = nullptr;
    const wchar_t* wrongType = nullptr;
};

/// While one lives, the selection prompts say `texts`; the innermost one holds and the texts in
/// force before come back when it ends. Without one the host's English stays.
class KV_EXPORT SelectionWords {
public:
    explicit SelectionWords(const SelectionTexts& texts);
    ~SelectionWords();
    SelectionWords(const SelectionWords&) = delete;
    SelectionWords& operator=(const SelectionWords&) = delete;

private:
    FilteredMessage mFiltered;
    std::wstring mPreviousNothing;
    std::wstring mPreviousWrongType;
};
/// What a selection that found nothing says, with its line break.
KV_EXPORT std::wstring foundNothingText();
/// What a single pick of an object of another class says, without a line break.
KV_EXPORT std::wstring wrongTypeText();

} // namespace kvcore

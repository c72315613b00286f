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

} // namespace kvcore

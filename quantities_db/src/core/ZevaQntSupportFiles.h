#pragma once
/// \file The text files the module reads from the product's support folder
/// (the dummy stories file, the materials file): where they are found, and
/// reading them line by line in the encoding their byte-order mark names.
#include <cstddef>
#include <functional>
#include <string>

#include "kvbase/ErrorStatus.h"
#include "mfcx/CString.h"

namespace qnt {

/// The module's localized text `id` (empty when the resource module lacks it).
std::wstring moduleText(unsigned id);
/// The same text as the framework's string class.
CString moduleCString(unsigned id);

/// The full path stored as `registryValue` in the section "General" of the
/// user's settings; without one, the file named under the same key in the
/// defaults ini file (default `defaultName`) in the folder "support" beside
/// the module's folder, which is then stored for later calls. Empty when the
/// module's folder is unknown.
std::wstring supportFilePath(const wchar_t* registryValue, const std::wstring& defaultName);

/// Reads the file in chunks and hands every line (without its line feed) to
/// `onLine` with its 1-based number. A line longer than `maxLine` characters
/// (0: no bound) is not kept whole: `onLine` gets it empty and `tooLong` set,
/// and at most `maxLine` characters of it are ever held. 37 (file not found)
/// for an empty path or no file, 358 (file corrupt) when it cannot be read.
[[nodiscard]] Korv::ErrorStatus readTextLines(
    const wchar_t* path, std::size_t maxLine,
    const std::function<void(const std::wstring& line, int number, bool tooLong)>& onLine);

} // namespace qnt

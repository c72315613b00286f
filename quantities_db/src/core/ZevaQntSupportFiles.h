#pragma once
/// \file The text files the module reads from the product's support folder
/// (the dummy stories file, the materials file): where they are found, and
/// reading them line by line in the encoding their byte-order mark names.
#include <cstddef>
#include <functional>
#include <string>

#include "kvbase/ErrorStatus.h"
#include "ZevaQuantitiesDb/ZevaQntSupport.h"
#include "mfcx/CString.h"

namespace qnt {

/// The module's localized text `id` (empty when the resource module lacks it).
std::wstring moduleText(unsigned id);
/// The same text as the framework's string class.
CString moduleCString(unsigned id);

// supportFilePath is declared with the module's public support routines
// (ZevaQuantitiesDb/ZevaQntSupport.h): the areas plug-in finds its files the same way.

/// Reads the file in chunks and hands every line (without its line feed) to
/// `onLine` with its 1-based number. A line longer than `maxLine` characters
/// (0: no bound) is not kept whole: `onLine` gets it empty and `tooLong` set,
/// and at most `maxLine` characters of it are ever held. 37 (file not found)
/// for an empty path or no file, 358 (file corrupt) when it cannot be read.
[[nodiscard]] Korv::ErrorStatus
readTextLines(const wchar_t* path, std::size_t maxLine,
              const std::function<void(const std::wstring& line, int number, bool tooLong)>& onLine);

} // namespace qnt

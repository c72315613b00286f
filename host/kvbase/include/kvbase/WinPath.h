#pragma once
// Windows-form paths (C:\out\x.xml, backslashes, case-insensitive) and the
// native files behind them. Module code only ever sees the Windows form.
//
// Drive table: KORVEX_DRIVE_<letter> names the native folder of a drive; an
// unset drive X: lies in $KORVEX_HOME/x, except Z:, which is the native root.
// A rooted path without drive (\Projects\Gaeb) lies on C:. Both separators are
// accepted. A component that does not exist under its exact name is looked up
// case-insensitively in its folder.
#include <string>

#include "kvbase/export.h"

namespace kv {

// The stand-in's home folder: $KORVEX_HOME, else (test processes, KORVEX_TEST
// set) a fresh folder in the temp directory made once per process, else
// $HOME/.korvex.
KV_EXPORT std::string korvexHome();

class KV_EXPORT WinPath {
public:
    // Native path of a Windows-form (or relative) path. A trailing separator
    // stays a trailing '/'. Relative paths stay relative to the native current
    // folder; "." and ".." are resolved lexically.
    static std::string toNative(const std::wstring& winPath);
    static std::string toNative(const wchar_t* winPath) { return toNative(std::wstring(winPath ? winPath : L"")); }

    // Windows form of a native path: the drive whose folder holds it (the
    // longest match; Z: holds everything), backslashes. Relative native paths
    // are taken from the current folder.
    static std::wstring toWindows(const std::string& nativePath);

    // Native folder of a drive letter (without trailing '/', "/" for a root).
    static std::string driveFolder(wchar_t letter);

    // Folder part of a Windows-form path including the trailing backslash
    // ("C:\a\b.txt" -> "C:\a\"); empty when there is no backslash.
    static std::wstring folderOf(const std::wstring& winPath);
    // The part after the last separator.
    static std::wstring fileNameOf(const std::wstring& winPath);
};

} // namespace kv

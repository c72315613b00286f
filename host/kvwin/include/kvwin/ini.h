#pragma once
// Private profile (ini) files with Windows semantics: case-insensitive sections
// and keys, the first of duplicate entries wins, surrounding quotes removed, the
// caller's buffer honoured. Files are ANSI (code page 1252), UTF-8 with BOM or
// UTF-16 with BOM. A file name without folder lies in the Windows folder.
#include "kvwin/types.h"

// Returns the characters copied. A missing file, section or key copies the
// default. nSize - 1 when the value was cut; for the lists (section names with
// a null section, key names with a null key) nSize - 2 when cut.
// A malformed line (section header without ']') is skipped; the last error is
// then ERROR_INVALID_DATA and a message goes to standard error once per file.
KV_EXPORT DWORD GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault,
                                         LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName);
// The leading decimal number of the value (0 for a negative one); nDefault when missing.
KV_EXPORT UINT GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName);
// A null string deletes the key, a null key the section. The file keeps its
// encoding (a new file is ANSI) and is replaced atomically.
KV_EXPORT BOOL WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName);

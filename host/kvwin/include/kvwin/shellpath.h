#pragma once
// The shell's path compaction for texts that show a path in a control of a fixed width.
#include "kvwin/user.h"

// Shortens `path` in place (its buffer holds at least the path) so that it is no wider than
// `width` pixels in the DC's font: a path that fits stays; otherwise the start stays and the
// folders before the file name give way to "..." ("C:\Projekte\...\Detail 01.dwt"), as much of
// the start as fits; when even "..." with the file name is too wide, the file name is cut with
// "..." at its end, and when "..." alone is too wide the text is empty. FALSE for a null path.
KV_EXPORT BOOL PathCompactPathW(HDC dc, LPWSTR path, UINT width);
// Sets the dialog item's text to the path compacted to the width of the item's client area in
// the item's font. FALSE without the item or the path.
KV_EXPORT BOOL PathSetDlgItemPathW(HWND dialog, int id, LPCWSTR path);

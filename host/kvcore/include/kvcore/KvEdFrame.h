#pragma once
#include <string>
#include <vector>
// The host's main window: a headless top-level CWnd, hidden, 1920 × 1080 at the
// desktop's origin, with the caption "Korvex". Modeless dialogs and palettes of
// the modules are owned by it; message boxes that name no owner belong to it.
class CWnd;
class KvCmColor;
struct resbuf;

#include "kvbase/export.h"

// Created at the first call; the same window for the life of the process.
KV_EXPORT CWnd* kvedGetKorvFrame();
// The docked command line: a child window of the main window along its bottom
// edge that takes the keyboard focus; null while the command line is not docked
// (callers then fall back to the main window).
KV_EXPORT CWnd* kvedGetKorvDockCmdLine();
namespace kvcore {
// Docks the command line (the default) or takes it off the main window, as a
// user may; a focus on it is lost with it.
KV_EXPORT void setCommandLineDocked(bool docked);
} // namespace kvcore

// The host's keep-focus query: before the host gives the keyboard focus back to
// the command line it sends this message to every visible modeless window the
// main window owns; a non-zero answer keeps the focus where it is.
#define KV_WM_KEEPFOCUS 0x7101
// What the host does after a command step: true when a modeless window asked to
// keep the focus; otherwise the focus goes to the docked command line (the main
// window while it is not docked) and the answer is false.
KV_EXPORT bool kvedReturnFocusToCommandLine();

// The host's file-navigation dialog, answered by the UI driver: `flags` bit 1
// asks for a file to write (save dialog), else one to read; `extension` ("dwg")
// is the filter and the default extension. The chosen Windows-form path goes
// into `result` (a text buffer of type RTSTR, 5005, made by the caller).
// RTNORM, RTCAN when cancelled, RTERROR for a missing or non-text result buffer.
KV_EXPORT int kvedGetFileNavDialog(const wchar_t* title, const wchar_t* defaultName, const wchar_t* extension,
                                   const wchar_t* dialogName, int flags, resbuf* result);

// The host's colour dialog for colours of every kind, answered by the UI driver
// (the answer is a true colour). `tabs` is the mask of the dialog's pages (7:
// all three); `allowMetaColor` allows by layer and by block; the layer colour
// index is what "by layer" shows. True with the chosen colour in `color`; false
// (colour unchanged) when cancelled.
KV_EXPORT bool kvedSetColorDialogTrueColor(KvCmColor& color, bool allowMetaColor, int currentLayerColorIndex,
                                           int tabs = 7);

// Copied data of kind 1 sent to the main window (WM_COPYDATA) is text for the command line:
// each leading backspace takes back one character the user typed, the rest goes to the current
// document as if typed (sendStringToExecute, not echoed). The texts received, for tests.
KV_EXPORT const std::vector<std::wstring>& kvedCopiedCommandTexts();
KV_EXPORT void kvedClearCopiedCommandTexts();

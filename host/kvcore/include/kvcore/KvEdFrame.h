#pragma once
// The host's main window: a headless top-level CWnd, hidden, 1920 × 1080 at the
// desktop's origin, with the caption "Korvex". Modeless dialogs and palettes of
// the modules are owned by it; message boxes that name no owner belong to it.
class CWnd;

#include "kvbase/export.h"

// Created at the first call; the same window for the life of the process.
KV_EXPORT CWnd* kvedGetKorvFrame();
// The docked command line: the headless host has none (null); callers fall back
// to the main window.
KV_EXPORT CWnd* kvedGetKorvDockCmdLine();

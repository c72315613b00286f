#pragma once
/// \file The roof-window placement prompt of "ZEVA_ROOFWINDOW".
#include "kvbase/export.h"

class KV_EXPORT QzUiJigPromptRW {
public:
    QzUiJigPromptRW();
    ~QzUiJigPromptRW();
    QzUiJigPromptRW(const QzUiJigPromptRW&) = delete;
    QzUiJigPromptRW& operator=(const QzUiJigPromptRW&) = delete;

    /// The interactive placement. The dragging placement comes with the roof-window
    /// jig; until then the prompt ends at once, placing nothing (0).
    int doPrompt();
};

#pragma once
/// \file The progress meter on the host's status bar, for database-side work
/// that reports progress through QzProgressMeter (room export, XML output).
#include "ZevaBaseDb/QzProgressMeter.h"
#include "kvbase/export.h"

class KV_EXPORT QzProgressBar : public QzProgressMeter {
public:
    QzProgressBar() = default;
    ~QzProgressBar() override;

    /// Shows the status-bar meter with the text and bounds, at position 0.
    void start(const CString& text, int lower, int upper) override;
    /// Advances the position; past the upper bound it starts again at 0.
    void step(int by = 1) override;
    /// Takes the meter off the status bar.
    void stop() override;
    /// Sets the status-bar meter's position; the host's result.
    int setPosition(int position) override;
};

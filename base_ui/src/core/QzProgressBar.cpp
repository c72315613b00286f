/// \file The status-bar progress meter.
#include "ZevaBaseUi/QzProgressBar.h"

#include "kvcore/KvEdDisplay.h"

QzProgressBar::~QzProgressBar() = default;

void QzProgressBar::start(const CString& text, int lower, int upper) {
    QzProgressMeter::start(text, lower, upper);
    (void)kvedSetStatusBarProgressMeter(text.GetString(), lower, upper);
    (void)setPosition(0);
}

void QzProgressBar::step(int by) {
    int next = position() + by;
    if (next > upper()) next = 0;
    (void)setPosition(next);
}

void QzProgressBar::stop() {
    QzProgressMeter::stop();
    kvedRestoreStatusBar();
}

int QzProgressBar::setPosition(int position) {
    (void)QzProgressMeter::setPosition(position);
    return kvedSetStatusBarProgressMeterPos(position);
}

/// \file The run switch as a recorded flag.
#include "qelbase/QelRunSwitch.h"

namespace {
struct RunSwitchState {
    int value = 0;
    std::vector<int> history;
};
RunSwitchState& runSwitchState() {
    static RunSwitchState s;
    return s;
}
} // namespace

namespace QelRunSwitch {
void set(int value) {
    runSwitchState().value = value;
    runSwitchState().history.push_back(value);
}
int value() { return runSwitchState().value; }
std::vector<int> history() { return runSwitchState().history; }
void clearHistory() { runSwitchState().history.clear(); }
} // namespace QelRunSwitch

/// \file The run switch as a recorded flag.
#include "qelbase/QelRunSwitch.h"

namespace {
struct State {
    int value = 0;
    std::vector<int> history;
};
State& state() {
    static State s;
    return s;
}
} // namespace

namespace QelRunSwitch {
void set(int value) {
    state().value = value;
    state().history.push_back(value);
}
int value() { return state().value; }
std::vector<int> history() { return state().history; }
void clearHistory() { state().history.clear(); }
} // namespace QelRunSwitch

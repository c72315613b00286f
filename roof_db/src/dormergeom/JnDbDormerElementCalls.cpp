/// \file The record of calls and scripted answers of the dormer element managers.
#include "ZevaRoofDb/JnDbDormerElementCalls.h"

#include <algorithm>
#include <stdexcept>

Korv::ErrorStatus JnDbDormerElementCalls::enter(const char* operation) {
    calls.emplace_back(operation);
    if (const auto action = actions.find(operation); action != actions.end() && action->second)
        action->second();
    if (throwing.count(operation) != 0) throw std::runtime_error(operation);
    const auto it = answers.find(operation);
    return it == answers.end() ? Korv::eOk : it->second;
}

int JnDbDormerElementCalls::count(const char* operation) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), std::string(operation)));
}

void JnDbDormerElementCalls::reset() {
    calls.clear();
    answers.clear();
    throwing.clear();
    actions.clear();
}

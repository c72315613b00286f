#pragma once
/// \file What a recording stand-in of an element manager was asked and what it answers: the
/// names of the operations called in order, each answered with the status scripted for it
/// (success when none is), optionally throwing instead. The dormer tests check the calls the
/// dormer entity and the dormer manager make through it.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"

class JnDbDormerElementCalls {
public:
    /// The operations called since the last reset, in order.
    std::vector<std::string> calls;
    /// The status an operation answers (absent: success).
    std::map<std::string, Korv::ErrorStatus> answers;
    /// Operations that throw instead of answering.
    std::set<std::string> throwing;
    /// Run when the operation is called, before it answers.
    std::map<std::string, std::function<void()>> actions;

    /// Records the call; throws when scripted so; the scripted status.
    Korv::ErrorStatus enter(const char* operation) {
        calls.emplace_back(operation);
        if (const auto action = actions.find(operation); action != actions.end() && action->second) action->second();
        if (throwing.count(operation) != 0) throw std::runtime_error(operation);
        const auto it = answers.find(operation);
        return it == answers.end() ? Korv::eOk : it->second;
    }
    int count(const char* operation) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), std::string(operation)));
    }
    void reset() {
        calls.clear();
        answers.clear();
        throwing.clear();
        actions.clear();
    }
};

#pragma once
/// \file What the dormer element managers were asked, and what they answer: until the element
/// generators are built, each manager keeps the names of the operations called in order and
/// answers each operation with the status scripted for it (success when none is), optionally
/// throwing instead. The dormer entity and the dormer manager are tested against these.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ZevaRoofDb/ZevaRoofRx.h"

class ZEVA_ROOFDB_API JnDbDormerElementCalls {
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
    Korv::ErrorStatus enter(const char* operation);
    int count(const char* operation) const;
    void reset();
};

#pragma once
// Runs an action when the scope ends, also through an exception: what a piece
// of the plug-in takes out of the drawing for a while is put back by it.
#include <functional>
#include <utility>

namespace zeva::areas {

class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> action) : mAction(std::move(action)) {}
    ~ScopeExit() {
        if (mAction) mAction();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> mAction;
};

} // namespace zeva::areas

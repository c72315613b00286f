// Worker threads on real operating-system threads, with handles that can be
// waited on, asked for the exit code and closed.
#include "kvwin/threads.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "kvwin/files.h"

namespace {

// What the handle and the thread share; it goes with the last of the two.
struct ThreadState {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    DWORD exitCode = STILL_ACTIVE;
};

std::mutex gThreadsMutex;
std::map<HANDLE, std::shared_ptr<ThreadState>>& threads() {
    static auto* map = new std::map<HANDLE, std::shared_ptr<ThreadState>>; // never destroyed
    return *map;
}

std::shared_ptr<ThreadState> stateOf(HANDLE handle) {
    std::lock_guard<std::mutex> lock(gThreadsMutex);
    const auto it = threads().find(handle);
    return it == threads().end() ? nullptr : it->second;
}

DWORD gNextThreadId = 1;

} // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD,
                    LPDWORD threadId) {
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto state = std::make_shared<ThreadState>();
    HANDLE handle = new char; // a unique address as the handle
    DWORD id = 0;
    {
        std::lock_guard<std::mutex> lock(gThreadsMutex);
        threads()[handle] = state;
        id = gNextThreadId++;
    }
    try {
        std::thread([state, start, parameter] {
            const DWORD code = start(parameter);
            std::lock_guard<std::mutex> lock(state->mutex);
            state->exitCode = code;
            state->done = true;
            state->ended.notify_all();
        }).detach();
    } catch (...) {
        std::lock_guard<std::mutex> lock(gThreadsMutex);
        threads().erase(handle);
        delete static_cast<char*>(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId != nullptr) *threadId = id;
    return handle;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    const std::shared_ptr<ThreadState> state = stateOf(handle);
    if (!state) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    std::unique_lock<std::mutex> lock(state->mutex);
    if (milliseconds == INFINITE) {
        state->ended.wait(lock, [&] { return state->done; });
        return WAIT_OBJECT_0;
    }
    return state->ended.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return state->done; })
               ? WAIT_OBJECT_0
               : WAIT_TIMEOUT;
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
    const std::shared_ptr<ThreadState> state = stateOf(handle);
    if (!state || exitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(state->mutex);
    *exitCode = state->exitCode;
    return TRUE;
}

namespace kvwin {
bool closeThreadHandle(HANDLE handle) {
    std::lock_guard<std::mutex> lock(gThreadsMutex);
    if (threads().erase(handle) == 0) return false;
    delete static_cast<char*>(handle);
    return true;
}
} // namespace kvwin

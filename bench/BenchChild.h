#pragma once
/// \file Running this benchmark program again as a child process: a measurement that must not
/// find the heap, the caches or the pages another measurement left behind gets a process of
/// its own.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

/// Runs this program with the arguments (after its own name) and gives what it printed on its
/// standard output; false when it could not be started or did not end with status 0.
inline bool runSelfAsChild(const std::vector<std::string>& args, std::string& printed) {
    printed.clear();
    int out[2];
    if (::pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = "/proc/self/exe";
    std::vector<std::string> words = args;
    std::vector<char*> argv{self.data()};
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char buf[256];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) printed.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    if (spawned != 0) return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

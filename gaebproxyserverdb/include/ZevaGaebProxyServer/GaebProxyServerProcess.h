#pragma once
/// \file The proxy server program: its command line, the server mode with its
/// message loop, the process-wide counts and the rule by which it ends.
#include <atomic>

#include "kvcom/objbase.h"

class CGaebFactory;

namespace gaebproxy {

/// Live proxy objects and outstanding locks of this process.
std::atomic<LONG>& objectCount();
std::atomic<LONG>& lockCount();
/// The program's one class factory.
CGaebFactory& classFactory();

/// Run after a proxy object has lowered the object count: with no object and no
/// lock left, a windowless WM_QUIT ends the message loop.
void exitRule();

/// The switch of a narrow command line: the first 259 characters, upper-cased,
/// searched for "UNREGSERVER", then "REGSERVER".
enum class Mode { Unregister, Register, Server };
Mode modeOf(const char* commandLine);

/// Serves as a local server until the exit rule fires. A class object that COM
/// does not take ends the server at once (no client could ever reach it).
void runServer();

/// The whole program: registration, removal or server; always 0.
int runProgram(const char* commandLine);

} // namespace gaebproxy

#pragma once
// Worker threads: a thread runs its procedure once on a real operating-system
// thread; its handle can be waited on (real milliseconds, never the virtual
// clock), asked for the procedure's exit code and closed. Closing the handle of
// a running thread leaves the thread running to its end; its record goes with
// the last of the handle and the thread.
#include "kvwin/types.h"

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu
#define STILL_ACTIVE 259u

// Security attributes, stack size and creation flags are accepted and not used
// (threads start at once). The thread id is written when asked for. Null when
// the procedure is missing (ERROR_INVALID_PARAMETER) or no thread can be made.
KV_EXPORT HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                              LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                              LPDWORD lpThreadId);
// WAIT_OBJECT_0 when the thread has ended, WAIT_TIMEOUT when it runs on after
// the milliseconds (INFINITE: no limit), WAIT_FAILED for a handle that is no
// thread (ERROR_INVALID_HANDLE).
KV_EXPORT DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
// The procedure's result, STILL_ACTIVE while it runs; FALSE for a handle that is
// no thread.
KV_EXPORT BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);

namespace kvwin {
// CloseHandle's part for thread handles: true when the handle was a thread's.
KV_EXPORT bool closeThreadHandle(HANDLE handle);
} // namespace kvwin

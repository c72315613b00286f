#pragma once
// The editor's message filters: functions the host calls for every message of its
// message loop before the message is dispatched. A filter that answers true drops the
// message (no window sees it, no later filter is asked).
#include "kvbase/export.h"
#include "kvwin/user.h"

typedef bool (*KvEdMessageFilterFn)(MSG* message);

// Appends the filter; false for null or a filter installed already.
KV_EXPORT bool kvedRegisterFilterWinMsg(KvEdMessageFilterFn filter);
// Takes the filter out; false when it was not installed.
KV_EXPORT bool kvedRemoveFilterWinMsg(KvEdMessageFilterFn filter);
KV_EXPORT bool kvedIsFilterWinMsgInstalled(KvEdMessageFilterFn filter);
// Asks the filters in installation order; true when one of them dropped the message.
KV_EXPORT bool kvedFilterWinMsg(MSG* message);

#pragma once
// Public symbols of host libraries and modules. Everything else stays hidden,
// which mirrors the export discipline of Windows DLLs.
#define KV_EXPORT __attribute__((visibility("default")))
#define KV_HIDDEN __attribute__((visibility("hidden")))

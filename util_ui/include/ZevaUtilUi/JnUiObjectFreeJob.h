#pragma once
/// \file The job record of the object-free copy (the conversion's mode 4): the dialog's settings,
/// the replacements of the system's display representations and the count of removed entities;
/// with the test that tells the system's own run-time classes. The services of the areas, roof
/// and refurbishment modules it uses are the framework's look-ups (queryIfAreas, queryIfDormex,
/// queryIfRefurbish); each answers null when its module is not loaded.
#include <cstdint>
#include <map>

#include "ZevaUtilUi/JnUi2DElementsDialog.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KV_EXPORT JnUiObjectFreeJob {
public:
    JnUiObjectFreeJob();
    ~JnUiObjectFreeJob();
    JnUiObjectFreeJob(const JnUiObjectFreeJob&) = delete;
    JnUiObjectFreeJob& operator=(const JnUiObjectFreeJob&) = delete;

    /// Whether a run-time class name is one of the system's: it begins with "ZevaGe", "ZevaDb",
    /// "ZevaQnt" or "ZevaDict" (with case).
    static bool isSystemClass(const wchar_t* className);

    JnUi2DConversionData settings;
    /// Each system display representation and the host one that replaces it.
    std::map<KvDbObjectId, KvDbObjectId> displayRepMap;
    uint32_t removedCount = 0;
};

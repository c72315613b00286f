#pragma once
/// \file The base of every plug-in's dialog manager: the mode of the sheet that
/// is open or was opened last (0 create, 1 edit one object, 2 edit a multiple
/// selection), which the save operations and the sheets' pages read.
#include <cstdint>

#include "kvbase/export.h"

class KV_EXPORT QzUiDialogManager {
public:
    QzUiDialogManager() = default;
    QzUiDialogManager(const QzUiDialogManager&) = default;
    QzUiDialogManager& operator=(const QzUiDialogManager&) = default;
    virtual ~QzUiDialogManager() = default;

    std::int32_t mode() const { return mMode; }
    void setMode(std::int32_t mode) { mMode = mode; }

private:
    std::int32_t mMode = 0;
};

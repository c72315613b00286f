#pragma once
/// \file The roof plug-in's command reactor: empties the roof service's body
/// caches after every command and brings dormers marked for regeneration up to
/// date after the commands that move, copy, mirror, scale or stretch them.
#include "ZevaBaseUi/JnUiReactors.h"
#include "kvbase/export.h"

class KV_EXPORT QzUiDormexReactor : public QzUiReactor {
public:
    QzUiDormexReactor() = default;
    ~QzUiDormexReactor() override;

    void commandEnded(const wchar_t* name) override;

    /// Whether the end of that command (with or without a leading underscore)
    /// updates the drawing's dirty dormers.
    static bool updatesDormers(const wchar_t* name);
};

#pragma once
/// \file The roof plug-in's command reactor: empties the roof service's body caches
/// around commands, regenerates the dormers a grip stretch touched and the dirty ones
/// after the commands that move, copy, mirror, scale or drop geometry, and makes every
/// roof window re-evaluate itself after an undo (not while a drawing is converted to 2D).
#include "ZevaBaseUi/JnUiReactors.h"
#include "kvbase/export.h"

class KV_EXPORT QzUiDormexReactor : public QzUiReactor {
public:
    QzUiDormexReactor() = default;
    ~QzUiDormexReactor() override;

    void commandWillStart(const wchar_t* name) override;
    void commandEnded(const wchar_t* name) override;
    /// A cancel or a failure ends the command as far as the reactor is concerned.
    void commandCancelled(const wchar_t* name) override;
    void commandFailed(const wchar_t* name) override;
    void modelessOperationEnded(const wchar_t* context) override;

    /// Whether the end of that command (exact, case-sensitive name) updates dormers:
    /// the grip stretch and the commands that move, copy, mirror, scale or drop geometry.
    static bool updatesDormers(const wchar_t* name);
    /// Whether undo ends re-evaluate the roof windows (off while a 2D conversion runs).
    bool undoRefreshEnabled() const { return mUndoRefreshEnabled; }

private:
    bool mUndoRefreshEnabled = true;
};

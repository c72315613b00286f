#pragma once
/// \file The tender plug-in's reactor: keeps the tender database's caches in step with
/// the host's commands, document switches and quitting.
#include "ZevaBaseUi/JnUiReactors.h"
#include "kvbase/export.h"

class KV_EXPORT QzUiGaebExportReactor : public QzUiReactor {
public:
    /// Recomputes the material plies of the objects queued for that.
    void commandEnded(const wchar_t* cmdStr) override;
    /// Both go through commandEnded, so that a subclass changing it changes all three.
    void commandCancelled(const wchar_t* cmdStr) override;
    void modelessOperationEnded(const wchar_t* contextStr) override;
    /// Releases the outside-catalogue connectors.
    void beginQuit() override;
    /// Drops the cached material definitions of the work-position property sets.
    void documentBecameCurrent(KvApDocument* doc) override;
};

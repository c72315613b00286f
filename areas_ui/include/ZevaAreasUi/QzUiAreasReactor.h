#pragma once
/// \file The areas reactor: brackets every host command on the command stack of
/// the areas and quantities module, recalculates the queued rooms when a command
/// ends, keeps the drawing's external-reference maps current and purges every
/// reference into external references that were detached, unloaded or erased.
#include "ZevaBaseUi/JnUiReactors.h"
#include "ZevaQuantitiesDb/JnDbReferenceKeeper.h"
#include "kvbase/export.h"

class KV_EXPORT QzUiAreasReactor : public QzUiReactor {
public:
    QzUiAreasReactor() = default;
    ~QzUiAreasReactor() override;

    void commandWillStart(const wchar_t* name) override;
    void commandEnded(const wchar_t* name) override;
    void commandCancelled(const wchar_t* name) override;
    void commandFailed(const wchar_t* name) override;
    void modelessOperationWillStart(const wchar_t* context) override;
    void modelessOperationEnded(const wchar_t* context) override;
    /// Copied room groups name the copied rooms that were copied with them.
    void endDeepClone(KvDbIdMapping& idMap) override;
    void xrefSubcommandAttachItem(KvDbDatabase* host, int activity, const wchar_t* path) override;
    void xrefSubcommandOverlayItem(KvDbDatabase* host, int activity, const wchar_t* path) override;
    void xrefSubcommandDetachItem(KvDbDatabase* host, int activity, KvDbObjectId blockId) override;
    void documentBecameCurrent(KvApDocument* doc) override;

private:
    JnDbReferenceKeeper mKeeper;
};

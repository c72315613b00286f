#pragma once
/// \file The quantities reactor: while the areas plug-in is absent it brackets
/// the host's commands on the quantities module's command stack, keeps the
/// external-reference maps current, purges references into external references
/// that are gone, points copied room groups at the copied rooms and has the
/// priorities service rebuild its relations before a regeneration. With the
/// areas plug-in loaded its own reactor does this, and this one does nothing.
#include "ZevaBaseUi/JnUiReactors.h"
#include "ZevaQuantitiesDb/JnDbReferenceKeeper.h"
#include "kvbase/export.h"

class KV_EXPORT QzUiQuantitiesReactor : public QzUiReactor {
public:
    QzUiQuantitiesReactor() = default;
    ~QzUiQuantitiesReactor() override;

    void commandWillStart(const wchar_t* name) override;
    void commandEnded(const wchar_t* name) override;
    void commandCancelled(const wchar_t* name) override;
    void commandFailed(const wchar_t* name) override;
    void modelessOperationWillStart(const wchar_t* context) override;
    void modelessOperationEnded(const wchar_t* context) override;
    void endDeepClone(KvDbIdMapping& idMap) override;
    void xrefSubcommandAttachItem(KvDbDatabase* host, int activity, const wchar_t* path) override;
    void xrefSubcommandOverlayItem(KvDbDatabase* host, int activity, const wchar_t* path) override;
    void xrefSubcommandDetachItem(KvDbDatabase* host, int activity, KvDbObjectId blockId) override;
    void documentBecameCurrent(KvApDocument* doc) override;

private:
    void stopCommand();

    JnDbReferenceKeeper mKeeper;
};

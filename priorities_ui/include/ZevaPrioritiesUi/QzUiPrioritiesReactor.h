#pragma once
/// \file The priorities plug-in's reactor: it drives the relation and elevation engines of the
/// priorities database around commands (in place of their timers) and converts the drawings
/// that come into the working drawing.
#include "ZevaBaseUi/JnUiReactors.h"
#include "kvbase/export.h"

class KV_EXPORT QzUiPrioritiesReactor : public QzUiReactor {
public:
    QzUiPrioritiesReactor() = default;
    ~QzUiPrioritiesReactor() override;

    /// Clears the engines' change records; before "QELOBJRELUPDATE", "REGENALL" and "REGEN" it
    /// updates the relations when the external references call for it.
    void commandWillStart(const wchar_t* name) override;
    /// After a reference command, "COPY" or "MIRROR" the relations are updated as needed; the
    /// queued messages are processed after every command.
    void commandEnded(const wchar_t* name) override;
    void commandCancelled(const wchar_t* name) override { commandEnded(name); }
    void commandFailed(const wchar_t* name) override { commandEnded(name); }
    void beginInsert(KvDbDatabase* to, const wchar_t* blockName, KvDbDatabase* from) override;
    void modelessOperationWillStart(const wchar_t* context) override { commandWillStart(context); }
    void modelessOperationEnded(const wchar_t* context) override { commandEnded(context); }
    void beginWblockObjects(KvDbDatabase* from, KvDbIdMapping& idMap) override;
    void beginAttach(KvDbDatabase* to, const wchar_t* fileName, KvDbDatabase* from) override;
    void beginRestore(KvDbDatabase* to, const wchar_t* fileName, KvDbDatabase* from) override;
    void xrefSubcommandBindItem(KvDbDatabase* host, int activity, KvDbObjectId blockId) override;

    /// The number of reference entries remembered at the last regeneration (process-wide).
    static int rememberedXRefCount();
    static void setRememberedXRefCount(int count);
};

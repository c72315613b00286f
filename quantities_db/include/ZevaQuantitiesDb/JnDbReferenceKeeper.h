#pragma once
/// \file Keeps rooms, groups, floor areas, identifiers, stored calculations, the
/// settings and the global areas record free of references into external
/// references that are gone (detached, unloaded or erased), and points copied
/// room groups at the copied rooms. The plug-ins' reactors call it around the
/// host's commands; one object per reactor keeps what it saw when a command started.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"

class KvDbIdMapping;

class ZEVA_QNTDB_API JnDbReferenceKeeper {
public:
    /// After a deep clone (not under "QELRENOVATION", not for context 11): copied
    /// room groups name the rooms copied with them; after an explode (context 1)
    /// every other group that named a copied room's source names the copy; the
    /// copied rooms' surface identifiers follow.
    static void retargetCopies(KvDbIdMapping& idMap);

    /// Purges every reference into the external references of these block
    /// definitions (or block references that stand for them).
    static void purgeBlocks(const KvArray<KvDbObjectId>& blocks);
    /// Purges every reference seen through the external-reference block reference
    /// with this handle and the handle path of its enclosing references.
    static void purgeReference(const KvDbHandle& handle, const QzArray<KvDbHandle>& path);

    /// Block references of external references in model space (nested ones
    /// too); only the unloaded ones with `unloadedOnly`.
    static KvArray<KvDbObjectId> collectReferences(bool unloadedOnly);

    /// At a command's start: the deferred entity update for "OPEN", the command
    /// on the application's stack (recalculation before the next regeneration),
    /// then what the purge needs: the reference lists before "External References"
    /// or "-XREF", the top-level reference map before "ERASE".
    void commandWillStart(const wchar_t* name);
    /// At a command's end: the reference maps refreshed and gone references
    /// purged after the reference, undo, erase, copy and save commands, the
    /// references' quantity ids saved after the quantity outputs, the queued
    /// rooms recalculated, the command taken off the stack.
    void commandEnded(const wchar_t* name);
    /// A cancelled or failed command: off the stack, nothing recalculated.
    static void commandStopped();
    /// A detached external reference (its block definition): purged, then the maps refreshed.
    static void referenceDetached(const KvDbObjectId& block);
    /// After "External References" or "-XREF", before the maps are refreshed:
    /// purges every reference that was unloaded or removed by the command.
    void purgeUnloadedOrRemoved();
    /// After "ERASE", once the maps are refreshed: purges every erased reference.
    void purgeErased();

private:
    KvArray<KvDbObjectId> mUnloaded, mAll;
    QzArray<xref> mBeforeErase;
};

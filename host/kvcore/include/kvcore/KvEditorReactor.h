#pragma once
/// \file The editor and its reactors. The editor object stands in the host's
/// system registry under "KvEditor" (kvrxSysRegistry()->at(L"KvEditor")); a
/// reactor added to it hears the command events of every command run through
/// the command stack (will start, then ended, cancelled or failed) and the
/// events host commands fire (insert, deep clone, write block, attach,
/// reference sub-commands, quit, modeless operations). Every callback does
/// nothing by default.
#include <functional>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint3d.h"
#include "kvrx/KvRxObject.h"

class KvDbDatabase;
class KvDbIdMapping;

class KV_EXPORT KvEditorReactor : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(KvEditorReactor);
    KvEditorReactor();
    ~KvEditorReactor() override;

    // Commands.
    virtual void commandWillStart(const wchar_t* cmdStr);
    virtual void commandEnded(const wchar_t* cmdStr);
    virtual void commandCancelled(const wchar_t* cmdStr);
    virtual void commandFailed(const wchar_t* cmdStr);
    virtual void unknownCommand(const wchar_t* cmdStr);
    // Quit and modeless operations.
    virtual void beginQuit();
    virtual void quitAborted();
    virtual void quitWillStart();
    virtual void modelessOperationWillStart(const wchar_t* contextStr);
    virtual void modelessOperationEnded(const wchar_t* contextStr);
    // Insert.
    virtual void beginInsert(KvDbDatabase* to, const wchar_t* blockName, KvDbDatabase* from);
    virtual void beginInsert(KvDbDatabase* to, const KvGeMatrix3d& xform, KvDbDatabase* from);
    virtual void otherInsert(KvDbDatabase* to, KvDbIdMapping& idMap, KvDbDatabase* from);
    virtual void abortInsert(KvDbDatabase* to);
    virtual void endInsert(KvDbDatabase* to);
    // Deep clone.
    virtual void beginDeepClone(KvDbDatabase* to, KvDbIdMapping& idMap);
    virtual void beginDeepCloneXlation(KvDbIdMapping& idMap, Korv::ErrorStatus* status);
    virtual void abortDeepClone(KvDbIdMapping& idMap);
    virtual void endDeepClone(KvDbIdMapping& idMap);
    // Write block.
    virtual void beginWblock(KvDbDatabase* to, KvDbDatabase* from, const KvGePoint3d*& insertionPoint);
    virtual void beginWblock(KvDbDatabase* to, KvDbDatabase* from, KvDbObjectId blockId);
    virtual void beginWblock(KvDbDatabase* to, KvDbDatabase* from);
    virtual void otherWblock(KvDbDatabase* to, KvDbIdMapping& idMap, KvDbDatabase* from);
    virtual void abortWblock(KvDbDatabase* to);
    virtual void endWblock(KvDbDatabase* to);
    virtual void beginWblockObjects(KvDbDatabase* from, KvDbIdMapping& idMap);
    // External references.
    virtual void beginAttach(KvDbDatabase* to, const wchar_t* fileName, KvDbDatabase* from);
    virtual void otherAttach(KvDbDatabase* to, KvDbDatabase* from);
    virtual void abortAttach(KvDbDatabase* from);
    virtual void endAttach(KvDbDatabase* to);
    virtual void beginRestore(KvDbDatabase* to, const wchar_t* fileName, KvDbDatabase* from);
    virtual void abortRestore(KvDbDatabase* to);
    virtual void endRestore(KvDbDatabase* to);
    virtual void xrefSubcommandBindItem(KvDbDatabase* host, int activity, KvDbObjectId blockId);
    virtual void xrefSubcommandAttachItem(KvDbDatabase* host, int activity, const wchar_t* path);
    virtual void xrefSubcommandOverlayItem(KvDbDatabase* host, int activity, const wchar_t* path);
    virtual void xrefSubcommandDetachItem(KvDbDatabase* host, int activity, KvDbObjectId blockId);
    virtual void xrefSubcommandPathItem(int activity, KvDbObjectId blockId, const wchar_t* newPath);
    virtual void xrefSubcommandReloadItem(KvDbDatabase* host, int activity, KvDbObjectId blockId);
    virtual void xrefSubcommandUnloadItem(KvDbDatabase* host, int activity, KvDbObjectId blockId);
    // Saving and system variables.
    virtual void beginSave(KvDbDatabase* db, const wchar_t* intendedName);
    virtual void saveComplete(KvDbDatabase* db, const wchar_t* actualName);
    virtual void sysVarWillChange(const wchar_t* varName);
    virtual void sysVarChanged(const wchar_t* varName, bool success);
    // Undo (UNDO and U).
    virtual void undoSubcommandAuto(int activity, bool state);
    virtual void undoSubcommandBegin(int activity);
    virtual void undoSubcommandEnd(int activity);
    virtual void undoSubcommandBack(int activity);
    virtual void undoSubcommandNumber(int activity, int num);
};

/// The editor: the list of editor reactors. Reactors hear events in the order
/// they were added; a reactor added twice hears each event once.
class KV_EXPORT KvEditor : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(KvEditor);
    static KvEditor* instance();
    void addReactor(KvEditorReactor* reactor);
    void removeReactor(KvEditorReactor* reactor);
    /// Host: calls `fn` for every reactor (a copy of the list, so reactors may
    /// remove themselves).
    void forEachReactor(const std::function<void(KvEditorReactor*)>& fn) const;

private:
    KvEditor() = default;
    std::vector<KvEditorReactor*> mReactors;
};

/// The editor object.
KV_EXPORT KvEditor* kvedEditor();

#pragma once
/// \file The framework's host-event reactors. Plug-ins hand their reactor objects
/// to the hub (ZevaUiApp::registerEditorReactor / registerDocumentReactor); the
/// framework's editor and document-manager reactors listen to the host and pass
/// every event on to the reactors they list, in registration order. The
/// reactors do not own what they list: a plug-in takes its reactor out again
/// before it deletes it.
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEditorReactor.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;
class KvDbIdMapping;
class KvApDocument;
class KvGePoint3d;

/// A plug-in's reactor object as the framework lists it: the host events the
/// plug-ins hear, each doing nothing unless overridden.
class KV_EXPORT QzUiReactor {
public:
    QzUiReactor() = default;
    QzUiReactor(const QzUiReactor&) = default;
    QzUiReactor& operator=(const QzUiReactor&) = default;
    virtual ~QzUiReactor();

    virtual void commandWillStart(const wchar_t* /*name*/) {}
    virtual void commandEnded(const wchar_t* /*name*/) {}
    virtual void commandCancelled(const wchar_t* /*name*/) {}
    virtual void commandFailed(const wchar_t* /*name*/) {}
    virtual void beginQuit() {}
    virtual void beginInsert(KvDbDatabase* /*to*/, const wchar_t* /*blockName*/, KvDbDatabase* /*from*/) {}
    virtual void modelessOperationWillStart(const wchar_t* /*context*/) {}
    virtual void modelessOperationEnded(const wchar_t* /*context*/) {}
    virtual void beginDeepCloneXlation(KvDbIdMapping& /*idMap*/, Korv::ErrorStatus* /*status*/) {}
    virtual void endDeepClone(KvDbIdMapping& /*idMap*/) {}
    virtual void beginWblock(KvDbDatabase* /*to*/, KvDbDatabase* /*from*/, const KvGePoint3d*& /*insertionPoint*/) {}
    virtual void beginWblock(KvDbDatabase* /*to*/, KvDbDatabase* /*from*/) {}
    virtual void abortWblock(KvDbDatabase* /*to*/) {}
    virtual void endWblock(KvDbDatabase* /*to*/) {}
    virtual void beginWblockObjects(KvDbDatabase* /*from*/, KvDbIdMapping& /*idMap*/) {}
    virtual void beginAttach(KvDbDatabase* /*to*/, const wchar_t* /*fileName*/, KvDbDatabase* /*from*/) {}
    virtual void beginRestore(KvDbDatabase* /*to*/, const wchar_t* /*fileName*/, KvDbDatabase* /*from*/) {}
    virtual void xrefSubcommandBindItem(KvDbDatabase* /*host*/, int /*activity*/, KvDbObjectId /*blockId*/) {}
    virtual void xrefSubcommandAttachItem(KvDbDatabase* /*host*/, int /*activity*/, const wchar_t* /*path*/) {}
    virtual void xrefSubcommandOverlayItem(KvDbDatabase* /*host*/, int /*activity*/, const wchar_t* /*path*/) {}
    virtual void xrefSubcommandDetachItem(KvDbDatabase* /*host*/, int /*activity*/, KvDbObjectId /*blockId*/) {}
    virtual void documentCreated(KvApDocument* /*doc*/) {}
    virtual void documentToBeDestroyed(KvApDocument* /*doc*/) {}
    virtual void documentDestroyed(const wchar_t* /*fileName*/) {}
    virtual void documentBecameCurrent(KvApDocument* /*doc*/) {}
    virtual void documentToBeDeactivated(KvApDocument* /*doc*/) {}
    virtual void documentActivated(KvApDocument* /*doc*/) {}
};

/// A list of plug-in reactors in registration order; null is never listed.
class KV_EXPORT JnUiReactorList {
public:
    virtual ~JnUiReactorList();
    void append(QzUiReactor* reactor);
    /// Takes every entry of `reactor` out; nothing when it is not listed.
    void remove(QzUiReactor* reactor);
    const std::vector<QzUiReactor*>& reactors() const { return mReactors; }

protected:
    /// Calls `fn` for each listed reactor on a copy of the list, so that a
    /// reactor may take itself out while it is called.
    template <class Fn> void forEach(Fn fn) const {
        const std::vector<QzUiReactor*> copy = mReactors;
        for (QzUiReactor* r : copy) fn(r);
    }

private:
    std::vector<QzUiReactor*> mReactors;
};

/// Editor events of the host (commands, clones, references); the list of the
/// plug-ins' editor reactors. Listens to the host's editor while it exists.
class KV_EXPORT JnUiEditorReactor : public JnUiReactorList, public KvEditorReactor {
public:
    JnUiEditorReactor();
    ~JnUiEditorReactor() override;
    JnUiEditorReactor(const JnUiEditorReactor&) = delete;
    JnUiEditorReactor& operator=(const JnUiEditorReactor&) = delete;

    void commandWillStart(const wchar_t* name) override;
    void commandEnded(const wchar_t* name) override;
    void commandCancelled(const wchar_t* name) override;
    void commandFailed(const wchar_t* name) override;
    void beginQuit() override;
    void beginInsert(KvDbDatabase* to, const wchar_t* blockName, KvDbDatabase* from) override;
    void modelessOperationWillStart(const wchar_t* context) override;
    void modelessOperationEnded(const wchar_t* context) override;
    void beginDeepCloneXlation(KvDbIdMapping& idMap, Korv::ErrorStatus* status) override;
    void endDeepClone(KvDbIdMapping& idMap) override;
    void beginWblock(KvDbDatabase* to, KvDbDatabase* from, const KvGePoint3d*& insertionPoint) override;
    void beginWblock(KvDbDatabase* to, KvDbDatabase* from) override;
    void abortWblock(KvDbDatabase* to) override;
    void endWblock(KvDbDatabase* to) override;
    void beginWblockObjects(KvDbDatabase* from, KvDbIdMapping& idMap) override;
    void beginAttach(KvDbDatabase* to, const wchar_t* fileName, KvDbDatabase* from) override;
    void beginRestore(KvDbDatabase* to, const wchar_t* fileName, KvDbDatabase* from) override;
    void xrefSubcommandBindItem(KvDbDatabase* host, int activity, KvDbObjectId blockId) override;
    void xrefSubcommandAttachItem(KvDbDatabase* host, int activity, const wchar_t* path) override;
    void xrefSubcommandOverlayItem(KvDbDatabase* host, int activity, const wchar_t* path) override;
    void xrefSubcommandDetachItem(KvDbDatabase* host, int activity, KvDbObjectId blockId) override;

    using KvEditorReactor::beginInsert;
    using KvEditorReactor::beginWblock;
};

/// Document-manager events of the host (documents made, activated, closed);
/// the list of the plug-ins' document reactors.
class KV_EXPORT JnUiDocMgrReactor : public JnUiReactorList, public KvApDocManagerReactor {
public:
    JnUiDocMgrReactor();
    ~JnUiDocMgrReactor() override;
    JnUiDocMgrReactor(const JnUiDocMgrReactor&) = delete;
    JnUiDocMgrReactor& operator=(const JnUiDocMgrReactor&) = delete;

    void documentCreated(KvApDocument* doc) override;
    void documentToBeDestroyed(KvApDocument* doc) override;
    void documentDestroyed(const wchar_t* fileName) override;
    void documentBecameCurrent(KvApDocument* doc) override;
    void documentToBeDeactivated(KvApDocument* doc) override;
    void documentActivated(KvApDocument* doc) override;
};

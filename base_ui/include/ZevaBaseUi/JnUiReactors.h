#pragma once
/// \file The framework's host-event reactors. The framework attaches one editor
/// reactor and one document-manager reactor to the host and passes their events
/// on to the plug-ins' reactor objects (QzUiReactor), which plug-ins hand to the
/// hub (ZevaUiApp::registerEditorReactor / registerDocumentReactor). The lists
/// do not own what they hold: a plug-in takes its reactor out again before it
/// deletes it, so that no event reaches a reactor of a stopped plug-in.
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEditorReactor.h"

class KvDbDatabase;
class KvDbIdMapping;
class KvApDocument;

/// A plug-in's reactor object: every operation does nothing by default.
class KV_EXPORT QzUiReactor {
public:
    QzUiReactor() = default;
    QzUiReactor(const QzUiReactor&) = default;
    QzUiReactor& operator=(const QzUiReactor&) = default;
    virtual ~QzUiReactor();

    virtual void commandWillStart(const wchar_t* /*cmdStr*/) {}
    virtual void commandEnded(const wchar_t* /*cmdStr*/) {}
    virtual void commandCancelled(const wchar_t* /*cmdStr*/) {}
    virtual void commandFailed(const wchar_t* /*cmdStr*/) {}
    virtual void beginQuit() {}
    virtual void beginInsert(KvDbDatabase* /*to*/, const wchar_t* /*blockName*/, KvDbDatabase* /*from*/) {}
    virtual void modelessOperationWillStart(const wchar_t* /*contextStr*/) {}
    virtual void modelessOperationEnded(const wchar_t* /*contextStr*/) {}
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

/// A list of plug-in reactors in registration order; null is never listed. An
/// event is passed on over a copy of the list, so that a reactor that adds or
/// removes reactors while it hears an event does not disturb the walk (a
/// reactor taken out during the walk is not called any more).
class KV_EXPORT JnUiReactorList {
public:
    virtual ~JnUiReactorList();
    /// Appends the reactor (also a second time); nothing for null.
    void addReactor(QzUiReactor* reactor);
    void append(QzUiReactor* reactor) { addReactor(reactor); }
    /// Takes every entry of `reactor` out; nothing when it is not listed.
    void remove(QzUiReactor* reactor);
    std::vector<QzUiReactor*> reactors() const;

protected:
    /// Calls `fn` for each listed reactor, first registered first.
    template <class Fn>
    void fanOut(Fn fn) {
        std::vector<QzUiReactor*> copy(mReactors.GetData(), mReactors.GetData() + mReactors.GetSize());
        for (QzUiReactor* r : copy)
            if (isListed(r)) fn(r);
    }
    bool isListed(QzUiReactor* reactor) const;
    void clearList() { mReactors.RemoveAll(); }

private:
    QzArray<QzUiReactor*> mReactors;
};

/// The editor reactor: attached to the host editor ("KvEditor") while it lives.
class KV_EXPORT JnUiEditorReactor : public KvEditorReactor, public JnUiReactorList {
public:
    JnUiEditorReactor();
    ~JnUiEditorReactor() override;

    void commandWillStart(const wchar_t* cmdStr) override;
    void commandEnded(const wchar_t* cmdStr) override;
    void commandCancelled(const wchar_t* cmdStr) override;
    void commandFailed(const wchar_t* cmdStr) override;
    void beginQuit() override;
    void beginInsert(KvDbDatabase* to, const wchar_t* blockName, KvDbDatabase* from) override;
    void modelessOperationWillStart(const wchar_t* contextStr) override;
    void modelessOperationEnded(const wchar_t* contextStr) override;
    void beginDeepCloneXlation(KvDbIdMapping& idMap, Korv::ErrorStatus* status) override;
    /// The host's own handling first, then the plug-ins.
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

/// The document-manager reactor: attached to kvDocManagerPtr() while it lives.
/// Before documents go away or change, it empties the notification-suppression
/// stack of the database framework (and drops a closing drawing's
/// external-reference caches).
class KV_EXPORT JnUiDocMgrReactor : public KvApDocManagerReactor, public JnUiReactorList {
public:
    JnUiDocMgrReactor();
    ~JnUiDocMgrReactor() override;

    void documentCreated(KvApDocument* doc) override;
    void documentToBeDestroyed(KvApDocument* doc) override;
    void documentDestroyed(const wchar_t* fileName) override;
    void documentBecameCurrent(KvApDocument* doc) override;
    void documentToBeDeactivated(KvApDocument* doc) override;
    void documentActivated(KvApDocument* doc) override;
};

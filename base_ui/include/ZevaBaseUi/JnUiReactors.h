#pragma once
/// \file The framework's host-event reactors. Plug-ins hand their reactor objects
/// to the hub (ZevaUiApp::registerEditorReactor / registerDocumentReactor); the
/// framework's editor and document-manager reactors keep them in lists. The
/// reactors do not own what they list: a plug-in takes its reactor out again
/// before it deletes it.
#include <vector>

#include "kvbase/export.h"

/// A plug-in's reactor object as the framework lists it.
class KV_EXPORT QzUiReactor {
public:
    QzUiReactor() = default;
    QzUiReactor(const QzUiReactor&) = default;
    QzUiReactor& operator=(const QzUiReactor&) = default;
    virtual ~QzUiReactor();
};

/// A list of plug-in reactors in registration order; null is never listed.
class KV_EXPORT JnUiReactorList {
public:
    virtual ~JnUiReactorList();
    void append(QzUiReactor* reactor);
    /// Takes every entry of `reactor` out; nothing when it is not listed.
    void remove(QzUiReactor* reactor);
    const std::vector<QzUiReactor*>& reactors() const { return mReactors; }

private:
    std::vector<QzUiReactor*> mReactors;
};

/// Editor events of the host (commands, selection); the list of the plug-ins' editor reactors.
class KV_EXPORT JnUiEditorReactor : public JnUiReactorList {};

/// Document-manager events of the host (documents made, activated, closed);
/// the list of the plug-ins' document reactors.
class KV_EXPORT JnUiDocMgrReactor : public JnUiReactorList {};

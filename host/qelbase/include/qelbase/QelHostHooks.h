#pragma once
// Services the architecture framework needs from libraries above it (the
// drawing database, the document manager). They install themselves here; until
// they do, the framework answers as if no drawing were open.
#include <functional>

#include "kvbase/export.h"

class KvDbDatabase;

namespace qel {

// Registers the framework's classes (QelAppMox, QelAppCrx, QelAppPvx) and
// installs its hooks into the dynamic linker and the MFC layer. The host calls
// it at start; the first application object does it otherwise.
KV_EXPORT void initFramework();

// Calls `fn` for every open document, making it the current document first;
// `fn` receives the document (opaque to the framework).
using ForEachDocumentFn = std::function<void(const std::function<void(void* document)>& fn)>;
KV_EXPORT void setForEachDocument(ForEachDocumentFn fn);
KV_EXPORT void forEachDocument(const std::function<void(void* document)>& fn);

// Locks the current document for writing while an application starts a drawing
// (initDwg runs outside any command, and a strict document manager refuses
// writes without the lock). The hook answers the call that releases the lock,
// or an empty function when nothing was locked; until the document manager
// installs it nothing is locked.
using DocumentLockFn = std::function<std::function<void()>()>;
KV_EXPORT void setCurrentDocumentLock(DocumentLockFn fn);
KV_EXPORT std::function<void()> lockCurrentDocument();

// Whether a drawing was written by a newer release than this host. Until the
// drawing database installs its test the answer is false.
using FutureDrawingTest = bool (*)(KvDbDatabase* database);
KV_EXPORT void setFutureDrawingTest(FutureDrawingTest test);
KV_EXPORT bool isFutureDrawing(KvDbDatabase* database);

} // namespace qel

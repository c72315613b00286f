#pragma once
/// \file The framework's guard around a record's dwgInFields: it knows which
/// class is being read (for nested records) and, on every way out, keeps a
/// failure the reader returned as the filer's status, so the host never takes
/// a half-read record for a good one.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"

class KvDbDwgFiler;
class KvDbDxfFiler;
class KvDbObject;
class KvRxClass;

class KV_EXPORT QelFilingScope {
public:
    /// `result` is the status the reader will return; it is read when the scope closes.
    QelFilingScope(KvDbDwgFiler* filer, const KvDbObject* object, const KvRxClass* cls,
                   const Korv::ErrorStatus& result);
    ~QelFilingScope();
    QelFilingScope(const QelFilingScope&) = delete;
    QelFilingScope& operator=(const QelFilingScope&) = delete;
    /// The class of the innermost open scope; null outside any.
    static const KvRxClass* currentClass();
    /// The number of open scopes.
    static int depth();

private:
    KvDbDwgFiler* mFiler;
    const KvRxClass* mOuter;
    const Korv::ErrorStatus& mResult;
};

namespace qelbase {
/// The framework's DXF check for module classes that file nothing of their own
/// in DXF: input only into an existing object (otherwise 52 with a message is
/// recorded on the filer), output only to filers other than the file filer.
[[nodiscard]] KV_EXPORT bool dxfInAllowed(KvDbDxfFiler* filer);
[[nodiscard]] KV_EXPORT bool dxfOutAllowed(KvDbDxfFiler* filer);
} // namespace qelbase

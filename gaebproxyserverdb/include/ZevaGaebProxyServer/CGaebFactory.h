#pragma once
/// \file The class factory of the proxy object. One static instance lives from
/// before the program's entry to its end; its count starts at the process's own
/// reference, so clients never bring it to zero.
#include <atomic>

#include "kvcom/objbase.h"

class CGaebFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    /// CLASS_E_NOAGGREGATION for an outer object; otherwise the result of asking a
    /// new proxy object for `riid` (an interface it lacks ends the object at once).
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
    /// Counts locks; unlocking never ends the process.
    HRESULT LockServer(BOOL lock) override;

private:
    std::atomic<LONG> mRefs{1};
};

#pragma once
// A stand-in for an automation object that passes every call to the object it
// wraps; tests derive from it to change what one member answers.
#include "kvcom/dispatch.h"

namespace areastest {

class ForwardingDispatch : public IDispatch {
public:
    explicit ForwardingDispatch(IDispatch* inner) : mInner(inner) { mInner->AddRef(); }
    ForwardingDispatch(const ForwardingDispatch&) = delete;
    ForwardingDispatch& operator=(const ForwardingDispatch&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++mRefs; }
    ULONG Release() override {
        const ULONG r = --mRefs;
        if (r == 0) {
            mInner->Release();
            delete this;
        }
        return r;
    }
    HRESULT GetTypeInfoCount(UINT* count) override { return mInner->GetTypeInfoCount(count); }
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
        return mInner->GetTypeInfo(index, lcid, info);
    }
    HRESULT GetIDsOfNames(REFIID riid, LPWSTR* names, UINT count, LCID lcid, DISPID* ids) override {
        return mInner->GetIDsOfNames(riid, names, count, lcid, ids);
    }
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* info,
                   UINT* argErr) override {
        return mInner->Invoke(id, riid, lcid, flags, params, result, info, argErr);
    }

protected:
    virtual ~ForwardingDispatch() = default;
    IDispatch* mInner;

private:
    ULONG mRefs = 1;
};

} // namespace areastest

// The class factory, the exit rule and the dispatch side of the proxy object, in
// this process: the rule's WM_QUIT is looked for in this thread's queue.
#include "ProxyTestSupport.h"
#include "ZevaGaebProxyServer/CGaebFactory.h"
#include "ZevaGaebProxyServer/CoGaebProxyServer.h"
#include "ZevaGaebProxyServer/GaebProxyServerProcess.h"
#include "ZevaGaebProxyServer/gae_dbserverregutil.h"
#include "kvwin/user.h"

namespace {

bool quitPosted() {
    MSG msg{};
    return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

class ProxyObject : public proxytest::RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        while (quitPosted()) {}
    }
    IUnknown* create(REFIID riid, HRESULT* hr = nullptr) {
        void* object = nullptr;
        const HRESULT result = gaebproxy::classFactory().CreateInstance(nullptr, riid, &object);
        if (hr) *hr = result;
        return static_cast<IUnknown*>(object);
    }
};

TEST_F(ProxyObject, TheLastObjectEndsTheLoopUnlessTheServerIsLocked) {
    CGaebFactory& factory = gaebproxy::classFactory();
    void* out = nullptr;
    EXPECT_EQ(factory.QueryInterface(IID_IClassFactory, &out), S_OK);
    factory.Release();
    EXPECT_EQ(factory.QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(factory.CreateInstance(reinterpret_cast<IUnknown*>(&factory), IID_IUnknown, &out), CLASS_E_NOAGGREGATION);

    IUnknown* first = create(IID_IUnknown);
    IUnknown* second = create(IID_IGaebProxyServer);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(gaebproxy::objectCount().load(), 2);
    first->Release();
    EXPECT_FALSE(quitPosted());
    second->Release();
    EXPECT_EQ(gaebproxy::objectCount().load(), 0);
    EXPECT_TRUE(quitPosted());

    // A lock keeps the loop running; unlocking never ends it.
    EXPECT_EQ(factory.LockServer(TRUE), S_OK);
    create(IID_IDispatch)->Release();
    EXPECT_FALSE(quitPosted());
    EXPECT_EQ(factory.LockServer(FALSE), S_OK);
    EXPECT_FALSE(quitPosted());
    EXPECT_EQ(gaebproxy::lockCount().load(), 0);

    // An interface the object lacks: nothing handed out, the object gone at once.
    HRESULT hr = S_OK;
    const IID unknown = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(create(unknown, &hr), nullptr);
    EXPECT_EQ(hr, E_NOINTERFACE);
    EXPECT_EQ(gaebproxy::objectCount().load(), 0);
    EXPECT_TRUE(quitPosted());
}

TEST_F(ProxyObject, DispatchGoesThroughTheRegisteredTypeLibrary) {
    auto* unregistered = static_cast<IGaebProxyServer*>(static_cast<IDispatch*>(create(IID_IGaebProxyServer)));
    UINT count = 0;
    EXPECT_EQ(unregistered->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ITypeInfo* info = nullptr;
    EXPECT_EQ(unregistered->GetTypeInfo(0, 0, &info), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(unregistered->Invoke(gaebproxy::kResetActiveConnections, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr,
                                   nullptr, nullptr),
              TYPE_E_CANTLOADLIBRARY);
    // The object still works through its own operations.
    EXPECT_EQ(unregistered->ResetActiveConnections(), S_OK);
    unregistered->Release();

    gaebproxy::registerServer(proxytest::programPath());
    auto* proxy = static_cast<IGaebProxyServer*>(static_cast<IDispatch*>(create(IID_IGaebProxyServer)));
    EXPECT_EQ(proxy->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
    EXPECT_EQ(info, nullptr);
    ASSERT_EQ(proxy->GetTypeInfo(0, 0, &info), S_OK);
    info->Release();
    LPWSTR name[] = {const_cast<LPWSTR>(L"getbtproductlist")};
    DISPID id = 0;
    EXPECT_EQ(proxy->GetIDsOfNames(IID_NULL, name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, gaebproxy::kGetBTProductList);
    // Without a library the list call fails with -1, carried as the exception code.
    VARIANT list;
    VariantInit(&list);
    VARIANT arg;
    arg.vt = VT_BYREF | VT_VARIANT;
    arg.pvarVal = &list;
    DISPPARAMS params{&arg, nullptr, 1, 0};
    EXCEPINFO e{};
    EXPECT_EQ(proxy->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &e, nullptr), DISP_E_EXCEPTION);
    EXPECT_EQ(e.scode, KV_HR(0xFFFFFFFF));
    EXPECT_EQ(list.vt, VT_EMPTY);
    proxy->Release();
    while (quitPosted()) {}
}

} // namespace

#include <gtest/gtest.h>

#include "kvbase/transcript.h"
#include "mfcx/afx.h"

TEST(ModulePlumbing, ExtensionModulesJoinTheResourceChain) {
    HMODULE a = kvwin::registerPseudoModule(L"ExtA.dll");
    HMODULE b = kvwin::registerPseudoModule(L"ExtB.dll");
    AFX_EXTENSION_MODULE extA, extB;
    EXPECT_FALSE(AfxInitExtensionModule(extA, nullptr));
    ASSERT_TRUE(AfxInitExtensionModule(extA, a));
    ASSERT_TRUE(AfxInitExtensionModule(extB, b));
    new CDynLinkLibrary(extA);
    new CDynLinkLibrary(extB);
    auto chain = mfcx::resourceChain();
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0]->m_hModule, b); // newest first
    AfxTermExtensionModule(extB);
    chain = mfcx::resourceChain();
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0]->m_hResource, a);
    AfxTermExtensionModule(extA);
    EXPECT_TRUE(mfcx::resourceChain().empty());

    EXPECT_EQ(AfxGetInstanceHandle(), GetModuleHandleW(nullptr));
    HINSTANCE old = AfxGetResourceHandle();
    AfxSetResourceHandle(a);
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        EXPECT_EQ(AfxGetResourceHandle(), a);
    }
    AfxSetResourceHandle(old);
}

TEST(ModulePlumbing, MessageBoxWritesTheTranscript) {
    kv::Transcript::instance().clear();
    EXPECT_EQ(AfxMessageBox(L"Datei fehlt"), IDOK);
    EXPECT_EQ(AfxMessageBox(L"Weiter?", MB_YESNO), IDYES);
    EXPECT_EQ(AfxMessageBox(L"Weiter?", MB_YESNO | MB_DEFBUTTON2), IDNO);
    mfcx::setMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(AfxMessageBox(L"x", MB_OKCANCEL), IDCANCEL);
    mfcx::setMessageBoxAnswer(0);
    EXPECT_EQ(kv::Transcript::instance().text().find(L"[message box] Datei fehlt\n"), 0u);
}

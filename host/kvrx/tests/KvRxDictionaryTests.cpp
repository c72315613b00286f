#include <gtest/gtest.h>

#include <memory>

#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxService.h"

namespace {
class Thing : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(Thing);
};
KV_DEFINE_MEMBERS(Thing, KvRxObject)
} // namespace

TEST(KvRxDictionary, AtPutReplaceRemoveAndIterateInInsertionOrder) {
    KvRxDictionary d;
    Thing a, b, c; // the dictionary never owns what it holds
    EXPECT_EQ(d.atPut(L"b", &b), nullptr);
    EXPECT_EQ(d.atPut(L"a", &a), nullptr);
    EXPECT_EQ(d.atPut(L"b", &c), &b) << "replacing returns the old object";
    EXPECT_EQ(d.atPut(nullptr, &a), nullptr);
    EXPECT_EQ(d.atPut(L"", &a), nullptr);
    EXPECT_EQ(d.numEntries(), 2u);
    EXPECT_EQ(d.at(L"B"), nullptr) << "keys are case-sensitive";

    std::unique_ptr<KvRxDictionaryIterator> it(d.newIterator());
    ASSERT_FALSE(it->done());
    EXPECT_STREQ(it->key(), L"b");
    EXPECT_EQ(it->object(), &c);
    EXPECT_EQ(d.remove(L"b"), &c) << "removing while iterating does not disturb the iterator";
    EXPECT_TRUE(it->next());
    EXPECT_STREQ(it->key(), L"a");
    EXPECT_FALSE(it->next());
    EXPECT_TRUE(it->done());
    EXPECT_EQ(it->object(), nullptr);
    EXPECT_EQ(d.remove(L"b"), nullptr);
    EXPECT_FALSE(d.has(L"b"));
}

TEST(KvRxDictionary, SystemRegistryEntries) {
    KvRxDictionary* reg = kvrxSysRegistry();
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->at(L"ClassDictionary"), kvrxClassDictionary());
    EXPECT_EQ(reg->at(L"ServiceDictionary"), kvrxServiceDictionary());
    ASSERT_NE(kvrxClassDictionary(), nullptr);
    ASSERT_NE(kvrxServiceDictionary(), nullptr);
}

TEST(KvRxDictionary, ClassDictionaryIsAViewOnTheClassTable) {
    KvRxDictionary* classes = kvrxClassDictionary();
    EXPECT_EQ(classes->at(L"KvRxObject"), KvRxObject::desc());
    EXPECT_EQ(classes->at(L"Thing"), nullptr);
    Thing::rxInit();
    EXPECT_EQ(classes->at(L"Thing"), Thing::desc());
    EXPECT_TRUE(classes->has(L"Thing"));
    bool seen = false;
    std::unique_ptr<KvRxDictionaryIterator> it(classes->newIterator());
    for (; !it->done(); it->next())
        if (std::wstring(it->key()) == L"Thing") seen = true;
    EXPECT_TRUE(seen);
    Thing::rxUninit();
    EXPECT_EQ(classes->at(L"Thing"), nullptr);
}

TEST(KvRxService, RegisterLookUpAndUnregisterRespectingDependents) {
    EXPECT_FALSE(kvrxServiceIsRegistered(L"TestService"));
    KvRxObject* s = kvrxRegisterService(L"TestService");
    ASSERT_NE(s, nullptr);
    EXPECT_NE(KvRxService::cast(s), nullptr) << "a registered service is a KvRxService";
    EXPECT_EQ(kvrxRegisterService(L"TestService"), s) << "registering twice gives the same object";
    EXPECT_TRUE(kvrxServiceIsRegistered(L"TestService"));
    KvRxService::cast(s)->addDependency();
    EXPECT_FALSE(kvrxUnregisterService(L"TestService")) << "still depended on";
    KvRxService::cast(s)->removeDependency();
    EXPECT_TRUE(kvrxUnregisterService(L"TestService"));
    EXPECT_FALSE(kvrxServiceIsRegistered(L"TestService"));
    EXPECT_FALSE(kvrxUnregisterService(L"TestService"));
    EXPECT_EQ(kvrxRegisterService(nullptr), nullptr);
}

#include <gtest/gtest.h>

#include "kvrx/KvRxObject.h"

namespace {
class TestBase : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(TestBase);
};
class TestDerived : public TestBase {
public:
    KV_DECLARE_MEMBERS(TestDerived);
};
class TestProtocol : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(TestProtocol);
};
KV_DEFINE_MEMBERS(TestBase, KvRxObject)
KV_DEFINE_MEMBERS_CREATABLE(TestDerived, TestBase, 0, 0, 0, L"TESTDERIVED", L"Tests")
KV_DEFINE_MEMBERS(TestProtocol, KvRxObject)
} // namespace

TEST(KvRxClass, RegistrationCastAndProtocolExtensions) {
    kv::setAbortThrows(true);
    TestBase::rxInit();
    TestDerived::rxInit();
    TestProtocol::rxInit();
    kvrxBuildClassHierarchy();

    ASSERT_NE(kvrxFindKvRxClass(L"TestDerived"), nullptr);
    EXPECT_EQ(kvrxFindKvRxClass(L"TESTDERIVED"), TestDerived::desc()) << "found by DXF name";
    EXPECT_TRUE(TestDerived::desc()->isDerivedFrom(TestBase::desc()));
    std::unique_ptr<KvRxObject> obj(TestDerived::desc()->create());
    ASSERT_NE(obj, nullptr);
    EXPECT_NE(TestBase::cast(obj.get()), nullptr);
    EXPECT_EQ(TestProtocol::cast(obj.get()), nullptr);

    TestProtocol service;
    EXPECT_EQ(TestBase::desc()->addX(TestProtocol::desc(), &service), nullptr);
    EXPECT_EQ(obj->queryX(TestProtocol::desc()), &service) << "queryX walks up to the parent";
    EXPECT_EQ(TestBase::desc()->delX(TestProtocol::desc()), &service);
    EXPECT_EQ(obj->queryX(TestProtocol::desc()), nullptr);
}

TEST(KvRxClass, SecondClassObjectUnderSameNameAborts) {
    kv::setAbortThrows(true);
    TestBase::rxInit();
    TestBase::rxInit(); // same class object: no abort
    TestBase::rxUninit();
    KvRxClass* intruder = newKvRxClass(L"TestBase", L"KvRxObject");
    EXPECT_THROW(TestBase::rxInit(), kv::HostAbort);
    try {
        TestBase::rxInit();
    } catch (const kv::HostAbort& a) {
        EXPECT_EQ(a.message, L"Class mismatch");
    }
    deleteKvRxClass(intruder);
    deleteKvRxClass(nullptr); // no-op
    TestBase::rxInit();
    EXPECT_NE(kvrxFindKvRxClass(L"TestBase"), nullptr);
}

TEST(KvRxClass, DxfNamesMatchIgnoringCaseAndTheFirstRegisteredAnswers) {
    KvRxClass* first = newKvRxClass(L"DxfFirst", L"KvRxObject", 0, nullptr, L"SHARED_DXF", L"Tests");
    KvRxClass* second = newKvRxClass(L"DxfSecond", L"KvRxObject", 0, nullptr, L"shared_dxf", L"Tests");
    EXPECT_EQ(kvrxFindKvRxClass(L"Shared_Dxf"), first);
    EXPECT_EQ(kvrxFindKvRxClass(L"DxfSecond"), second) << "a class name still wins over DXF names";
    EXPECT_EQ(kvrxFindKvRxClass(L"SHARED_DX"), nullptr);
    EXPECT_EQ(kvrxFindKvRxClass(L"dxfsecond"), nullptr) << "class names are case-sensitive";
    deleteKvRxClass(first);
    EXPECT_EQ(kvrxFindKvRxClass(L"SHARED_DXF"), second);
    deleteKvRxClass(second);
    EXPECT_EQ(kvrxFindKvRxClass(L"shared_dxf"), nullptr);
}

TEST(KvRxClass, TheDictionaryRevisionChangesExactlyWhenAClassComesOrGoes) {
    (void)kvrxFindKvRxClass(L"KvRxObject"); // the root classes come into being on first use
    kvrxBuildClassHierarchy();
    const unsigned long start = kvrxClassDictionaryRevision();
    EXPECT_NE(start, 0UL);
    (void)kvrxFindKvRxClass(L"KvRxObject");
    kvrxBuildClassHierarchy();
    EXPECT_EQ(kvrxClassDictionaryRevision(), start) << "look-ups leave it";
    KvRxClass* cls = newKvRxClass(L"RevisionProbe", L"KvRxObject", 0, nullptr, nullptr, L"Tests");
    const unsigned long added = kvrxClassDictionaryRevision();
    EXPECT_NE(added, start);
    deleteKvRxClass(cls);
    EXPECT_NE(kvrxClassDictionaryRevision(), added);
    EXPECT_NE(kvrxClassDictionaryRevision(), 0UL);
}

// isDerivedFrom answers from each class's line of ancestors; the line follows
// every change of the hierarchy: a child registered before its parent, a class
// in the middle taken away, a parent set by hand (the walk answers until the
// dictionary links again), a chain deeper than the line.
TEST(KvRxClass, DerivationFollowsTheHierarchyAsClassesComeGoAndChangeParents) {
    KvRxClass* leaf = newKvRxClass(L"LineLeaf", L"LineMiddle"); // before its parent
    KvRxClass* top = newKvRxClass(L"LineTop", L"KvRxObject");
    EXPECT_FALSE(leaf->isDerivedFrom(top)) << "the parent is not there yet";
    KvRxClass* middle = newKvRxClass(L"LineMiddle", L"LineTop");
    EXPECT_TRUE(leaf->isDerivedFrom(middle));
    EXPECT_TRUE(leaf->isDerivedFrom(top));
    EXPECT_TRUE(leaf->isDerivedFrom(KvRxObject::desc()));
    EXPECT_TRUE(leaf->isDerivedFrom(leaf));
    EXPECT_FALSE(top->isDerivedFrom(leaf));
    EXPECT_FALSE(middle->isDerivedFrom(leaf));
    EXPECT_FALSE(leaf->isDerivedFrom(nullptr));

    KvRxClass* other = newKvRxClass(L"LineOther", L"KvRxObject");
    leaf->setParent(other); // by hand: answered by walking the parents
    EXPECT_TRUE(leaf->isDerivedFrom(other));
    EXPECT_FALSE(leaf->isDerivedFrom(top));
    kvrxBuildClassHierarchy(); // back to the registered parent
    EXPECT_TRUE(leaf->isDerivedFrom(top));
    EXPECT_FALSE(leaf->isDerivedFrom(other));

    deleteKvRxClass(middle);
    EXPECT_FALSE(leaf->isDerivedFrom(top)) << "the chain is cut where the class went";
    EXPECT_TRUE(leaf->isDerivedFrom(leaf));

    // Twenty generations: deeper than the line, answered by the walk.
    std::vector<KvRxClass*> chain{top};
    for (int g = 0; g < 20; ++g) {
        const std::wstring name = L"LineDeep" + std::to_wstring(g);
        chain.push_back(newKvRxClass(name.c_str(), chain.back()->name()));
    }
    EXPECT_TRUE(chain.back()->isDerivedFrom(top));
    EXPECT_TRUE(chain.back()->isDerivedFrom(chain[10]));
    EXPECT_FALSE(chain[10]->isDerivedFrom(chain.back()));
    EXPECT_TRUE(chain[12]->isDerivedFrom(KvRxObject::desc()));
    for (size_t g = chain.size(); g-- > 1;) deleteKvRxClass(chain[g]);
    for (KvRxClass* c : {leaf, top, other}) deleteKvRxClass(c);
}

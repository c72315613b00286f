// The grip-factory registry: ownership, refusals and removal by module.
#include <gtest/gtest.h>

#include "qelbase/QelGrip.h"

namespace {

class NamedFactory : public QelGripFactory {
public:
    explicit NamedFactory(const wchar_t* module, int* deleted = nullptr) : mModule(module), mDeleted(deleted) {}
    ~NamedFactory() override {
        if (mDeleted != nullptr) ++*mDeleted;
    }
    const wchar_t* moduleName() const override { return mModule; }

private:
    const wchar_t* mModule;
    int* mDeleted;
};

TEST(QelGripFactoryRegistryTest, RegistersRefusesAndRemovesByModule) {
    QelGripFactoryRegistry::reset();
    EXPECT_EQ(QelGripFactoryRegistry::get(false), nullptr);
    QelGripFactoryRegistry* registry = QelGripFactoryRegistry::get(true);
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(QelGrip::desc(), nullptr) << "the root class is known once the registry exists";

    int deleted = 0;
    EXPECT_EQ(registry->registerFactory(nullptr), Korv::eBadInput);
    EXPECT_EQ(registry->registerFactory(new NamedFactory(L"", &deleted)), Korv::eBadInput);
    EXPECT_EQ(deleted, 1) << "a refused factory is not leaked";

    auto* first = new NamedFactory(L"ModA", &deleted);
    ASSERT_EQ(registry->registerFactory(first), Korv::eOk);
    EXPECT_EQ(registry->registerFactory(first), Korv::eDuplicateKey);
    ASSERT_EQ(registry->registerFactory(new NamedFactory(L"ModA", &deleted)), Korv::eOk);
    ASSERT_EQ(registry->registerFactory(new NamedFactory(L"ModB", &deleted)), Korv::eOk);
    EXPECT_EQ(registry->factoryCount(L"moda"), 2);

    EXPECT_EQ(registry->removeFactories(L"MODA"), 2);
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(registry->factoryCount(L"ModA"), 0);
    EXPECT_EQ(registry->factoryCount(L"ModB"), 1);
    EXPECT_EQ(registry->removeFactories(L"ModC"), 0);
    QelGripFactoryRegistry::reset();
    EXPECT_EQ(deleted, 4) << "reset lets the rest go";
}

} // namespace

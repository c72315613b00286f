// The ridge-height entry of the property palette: the text it shows for roofs and for
// other objects, and that it cannot be typed into.
#include "RoofCommandTestSupport.h"
#include "ZevaRoofUi/JnUiOPMRidgeHeight.h"
#include "kvcore/KvOpm.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/QelDynamicPropertyRegistry.h"

namespace {

using RidgeHeightTest = roofuitest::RoofCommandTest;

TEST_F(RidgeHeightTest, ARoofShowsItsRidgeOtherObjectsUnknownAndTypingIsRefused) {
    ASSERT_EQ(db->setLuprec(3), Korv::eOk);
    auto* roof = new QelDbRoof;
    std::vector<QelRoofEdge> edges(4);
    for (QelRoofEdge& e : edges) e.slope = 30.0 * KvGe::kPi / 180.0;
    ASSERT_EQ(roof->set({{0, 0}, {12, 0}, {12, 7}, {0, 7}}, edges, 0.0), Korv::eOk);
    ASSERT_EQ(roof->setThickness(0.25), Korv::eOk);
    const KvDbObjectId hip = testkit::addEntity(db, roof);
    const KvDbObjectId slab = testkit::addEntity(db, new QelDbRoofSlab);
    const KvDbObjectId mass = addPlainMassElement();

    const std::wstring name = roofText(1025);
    ASSERT_FALSE(name.empty());
    kvopm::Palette& palette = kvopm::hostPalette();
    palette.select({hip});
    EXPECT_EQ(palette.value(name).text(), L"2.309");
    EXPECT_EQ(palette.setValue(name, _variant_t(L"3.0")), kvopm::PaletteStatus::kReadOnly);
    EXPECT_EQ(palette.value(name).text(), L"2.309") << "nothing typed in";

    // The entry on other classes shows that it knows nothing of them.
    auto* entry = new JnUiOPMRidgeHeight();
    QelDynamicPropertyRegistry* registry = QelDynamicPropertyRegistry::get(true);
    ASSERT_TRUE(registry->addProperty(L"QelDbRoofSlab", entry, 5));
    ASSERT_TRUE(registry->addProperty(L"QelDbMassElem", entry, 5));
    for (const KvDbObjectId& id : {slab, mass}) {
        palette.select({id});
        EXPECT_EQ(palette.value(name).text(), L"UNKNOW");
    }
    palette.select({});
    EXPECT_TRUE(registry->removeProperty(L"QelDbRoofSlab", JnUiOPMRidgeHeight::kDispId));
    EXPECT_TRUE(registry->removeProperty(L"QelDbMassElem", JnUiOPMRidgeHeight::kDispId));
    BOOL flag = FALSE;
    EXPECT_EQ(entry->IsPropertyReadOnly(&flag), S_OK);
    EXPECT_TRUE(flag);
    EXPECT_EQ(entry->IsPropertyReadOnly(nullptr), E_POINTER);
    EXPECT_EQ(entry->IsPropertyEnabled(nullptr, nullptr), E_POINTER);
    entry->Release();
}

} // namespace

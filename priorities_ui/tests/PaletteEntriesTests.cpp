// The priority and umbrella entries of roofs in the host palette, the yes/no values the
// entries share, and what they do with objects they cannot use.
#include <algorithm>
#include <string>
#include <vector>

#include "PrioritiesUiTestSupport.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"
#include "ZevaPrioritiesUi/JnUiOPMPriorities.h"
#include "kvcom/oleauto.h"
#include "kvcore/KvOpm.h"
#include "kvdb/KvDbEntity.h"
#include "kvbase/strings.h"
#include "kvdb/resbuf.h"
#include "mfcx/CDialog.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbWall.h"
#include "testkit/ModelSpace.h"

namespace {

class PaletteEntriesTest : public prioritiesuitest::PrioritiesUiHostTest {
protected:
    void SetUp() override {
        PrioritiesUiHostTest::SetUp();
        roof = testkit::addEntity(db, new QelDbRoof);
        palette.select({roof});
    }
    static std::wstring priorityRow() { return text(8001); }
    static std::wstring umbrellaRow() { return text(8002); }
    static ZevaIfPriorities* service() { return queryIfPriorities(); }
    static _variant_t shortValue(short v) { return _variant_t(v); }
    static _variant_t longValue(long v) { return _variant_t(v); }
    // Whether the roof's own extended data holds the key (a default is never stored).
    bool stores(const wchar_t* key) const {
        KvDbObjectPointer<KvDbEntity> entity(roof, KvDb::kForRead);
        resbuf* chain = entity->xData(QzDbUtils::qzAppName());
        bool found = false;
        for (resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
            if (rb->restype == 1000 && rb->resval.rstring != nullptr && std::wstring(rb->resval.rstring) == key)
                found = true;
        kvutRelRb(chain);
        return found;
    }
    // The class's entry of that kind (two kinds share each dispatch identifier, so it does not
    // tell them apart).
    template <typename Entry>
    static Entry* entry(const wchar_t* cls) {
        for (IDynamicProperty2* p : kvopm::propertiesOf(cls))
            if (auto* e = dynamic_cast<Entry*>(p); e != nullptr) return e;
        return nullptr;
    }

    KvDbObjectId roof;
    kvopm::Palette palette;
};

TEST_F(PaletteEntriesTest, ARoofShowsItsDefaultsUnderTheCategoryAndStoresWhatTheUserSets) {
    EXPECT_EQ(palette.value(priorityRow()).value, shortValue(50)) << "a roof without a priority";
    EXPECT_EQ(palette.value(umbrellaRow()).value, longValue(0)) << "roofs have the umbrella flag by default";
    const std::vector<std::wstring> categories = palette.categories();
    EXPECT_NE(std::find(categories.begin(), categories.end(), text(21487)), categories.end());

    ASSERT_EQ(palette.setValue(priorityRow(), shortValue(-30)), kvopm::PaletteStatus::kOk);
    EXPECT_EQ(palette.value(priorityRow()).value, shortValue(30));
    EXPECT_EQ(service()->objPriority(roof), 30);

    ASSERT_EQ(palette.setValue(umbrellaRow(), longValue(1)), kvopm::PaletteStatus::kOk);
    EXPECT_FALSE(service()->hasUmbrella(roof)) << "1 clears the flag";
    EXPECT_TRUE(stores(L"UMBRELLA"));
    EXPECT_EQ(palette.value(umbrellaRow()).value, longValue(1));
    ASSERT_EQ(palette.setValue(umbrellaRow(), longValue(0)), kvopm::PaletteStatus::kOk);
    EXPECT_TRUE(service()->hasUmbrella(roof));

    ASSERT_EQ(palette.setValue(priorityRow(), shortValue(-32768)), kvopm::PaletteStatus::kOk);
    EXPECT_EQ(service()->objPriority(roof), 32768);
    EXPECT_EQ(palette.value(priorityRow()).value, shortValue(-32768)) << "passed on bit for bit";
}

// Text that is no 16-bit whole number is refused with the message the style dialogs' priority
// field gives for it, and the priority stays; a number typed as text is taken.
TEST_F(PaletteEntriesTest, APriorityThatIsNoWholeNumberIsRefusedWithTheDialogsMessage) {
    ASSERT_EQ(palette.setValue(priorityRow(), shortValue(40)), kvopm::PaletteStatus::kOk);
    for (const wchar_t* typed : {L"abc", L"1e20", L"100000000000000000000", L""}) {
        SCOPED_TRACE(kv::toUtf8(typed));
        std::wstring shown;
        ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
            shown = r.text;
            return IDOK;
        });
        EXPECT_EQ(palette.setValue(priorityRow(), _variant_t(typed)), kvopm::PaletteStatus::kOk);
        EXPECT_EQ(shown, mfcx::wholeNumberMessage());
        EXPECT_EQ(service()->objPriority(roof), 40) << "the priority stays";
    }
    ASSERT_EQ(palette.setValue(priorityRow(), _variant_t(L"120")), kvopm::PaletteStatus::kOk);
    EXPECT_EQ(service()->objPriority(roof), 120);
}

TEST_F(PaletteEntriesTest, SettingTheValueARoofHasAlreadyStoresNothing) {
    ASSERT_EQ(palette.setValue(priorityRow(), shortValue(50)), kvopm::PaletteStatus::kOk);
    EXPECT_FALSE(stores(L"PRIORITY"));
    ASSERT_EQ(palette.setValue(umbrellaRow(), longValue(0)), kvopm::PaletteStatus::kOk);
    EXPECT_FALSE(stores(L"UMBRELLA"));
    auto* priority = dynamic_cast<JnOPMProperty*>(entry<JnUiOPMPriorityField>(L"QelDbRoof"));
    ASSERT_NE(priority, nullptr);
    VARIANT last = priority->getDefaultVal();
    EXPECT_EQ(_variant_t(last, false), shortValue(50)) << "the value set becomes the default";
}

TEST_F(PaletteEntriesTest, TheYesNoValuesAndTheirBounds) {
    auto* umbrella = dynamic_cast<JnUiOPMEntry*>(entry<JnUiOPMUmbrellaField>(L"QelDbRoof"));
    ASSERT_NE(umbrella, nullptr);
    LONG count = 0;
    EXPECT_EQ(umbrella->GetNumPropertyValues(&count), S_OK);
    EXPECT_EQ(count, 2);
    BSTR name = nullptr;
    ASSERT_EQ(umbrella->GetPropValueName(5, &name), S_OK);
    EXPECT_EQ(std::wstring(name), text(8004));
    SysFreeString(name);
    ASSERT_EQ(umbrella->GetPropValueName(0, &name), S_OK);
    EXPECT_EQ(std::wstring(name), text(8003));
    SysFreeString(name);
    VARIANT v;
    EXPECT_EQ(umbrella->GetPropValueData(2, &v), E_FAIL);
    ASSERT_EQ(umbrella->GetPropValueData(-1, &v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, -1);
    EXPECT_EQ(umbrella->GetPropValueData(0, nullptr), E_POINTER);
    EXPECT_EQ(umbrella->GetCurrentValueData(nullptr, nullptr), E_POINTER);
    auto* priority = entry<JnUiOPMPriorityField>(L"QelDbRoof");
    ASSERT_NE(priority, nullptr);
    EXPECT_EQ(priority->GetCurrentValueData(nullptr, nullptr), E_POINTER);
    void* none = nullptr;
    EXPECT_EQ(priority->QueryInterface(IID_IDynamicEnumProperty, &none), E_NOINTERFACE) << "a plain number";
}

TEST_F(PaletteEntriesTest, ObjectsThatAreNoArchitectureEntityAreLeftAlone) {
    // The entries shown for a line: the palette hands the line itself.
    CQelDynamicProperty* priority = entry<JnUiOPMPriorityField>(L"QelDbRoof");
    ASSERT_NE(priority, nullptr);
    ASSERT_TRUE(kvopm::addProperty(L"KvDbLine", priority));
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    const KvDbObjectId lineId = testkit::addEntity(db, line);
    kvopm::Palette lines;
    lines.select({lineId});
    EXPECT_EQ(lines.value(priorityRow()).value.vt, VT_EMPTY) << "nothing read";
    EXPECT_EQ(lines.setValue(priorityRow(), shortValue(7)), kvopm::PaletteStatus::kOk);
    EXPECT_TRUE(kvopm::removeProperty(L"KvDbLine", priority));
}

TEST_F(PaletteEntriesTest, WithoutThePrioritiesServiceTheEntriesShowZeroAndOneAndAWriteStillSetsTheDefault) {
    KvRxClass* vars = ZevaDbVarsPriorities::desc();
    KvRxObject* saved = vars->delX(ZevaIfPriorities::desc());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(palette.value(priorityRow()).value, shortValue(0));
    EXPECT_EQ(palette.value(umbrellaRow()).value, longValue(1));
    ASSERT_EQ(palette.setValue(priorityRow(), shortValue(77)), kvopm::PaletteStatus::kOk);
    auto* priority = dynamic_cast<JnOPMProperty*>(entry<JnUiOPMPriorityField>(L"QelDbRoof"));
    ASSERT_NE(priority, nullptr);
    VARIANT last = priority->getDefaultVal();
    EXPECT_EQ(_variant_t(last, false), shortValue(77));
    (void)vars->addX(ZevaIfPriorities::desc(), saved);
    EXPECT_FALSE(stores(L"PRIORITY"));
}

TEST_F(PaletteEntriesTest, TheButtonsShowTheirCaptionsInTheDialogLauncherAndStoreNothingInTheObject) {
    auto* w = new QelDbWall;
    ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.24, 2.5), Korv::eOk);
    const KvDbObjectId wall = testkit::addEntity(db, w);
    kvopm::Palette walls;
    walls.select({wall});
    EXPECT_EQ(walls.value(text(8008)).text(), text(8009));
    EXPECT_EQ(walls.value(text(8007)).text(), text(8010));
    EXPECT_EQ(walls.display(text(8008)).progId, L"QelX.QelPeCtrlDlgLaunch.8.2");
    EXPECT_EQ(walls.display(text(8007)).progId, L"QelX.QelPeCtrlDlgLaunch.8.2");
    EXPECT_TRUE(walls.isEnabled(text(8008))) << "a wall has display properties";
    KvDbObjectPointer<KvDbEntity> entity(wall, KvDb::kForRead);
    resbuf* chain = entity->xData(QzDbUtils::qzAppName());
    for (resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype == 1000 && rb->resval.rstring != nullptr) {
            EXPECT_NE(std::wstring(rb->resval.rstring), L"") << "no value under an empty key";
        }
    }
    kvutRelRb(chain);
}

} // namespace

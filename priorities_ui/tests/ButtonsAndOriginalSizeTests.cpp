// The palette's display-properties and style-manager buttons, and the original-size entry of
// profile-shaped windows and openings with the sizes it keeps per object.
#include <string>
#include <vector>

#include "PrioritiesUiTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaPrioritiesUi/JnUiOPMPriorities.h"
#include "kvcom/oleauto.h"
#include "kvcore/KvOpm.h"
#include "kvdb/KvDbEntity.h"
#include "kvui/HostSheets.h"
#include "qelarch/QelDbAnchorEntToLayoutCell.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"
#include "testkit/ModelSpace.h"

namespace {

class ButtonsAndOriginalSizeTest : public prioritiesuitest::PrioritiesUiHostTest {
protected:
    void SetUp() override {
        PrioritiesUiHostTest::SetUp();
        kvui::StyleManager::clearCalls();
        kvui::StyleManager::resetCatalogue();
        kvui::StyleManager::setAvailable(true);
    }
    void TearDown() override {
        kvui::StyleManager::resetCatalogue();
        kvui::StyleManager::setAvailable(true);
        PrioritiesUiHostTest::TearDown();
    }
    static std::wstring dispProps() { return text(8008); }
    static std::wstring styleMgr() { return text(8007); }
    static std::wstring originalSize() { return text(8015); }
    static std::wstring handle(KvDbObjectId id) { return L"h:" + id.handle().ascii(); }

    KvDbObjectId style(KvRxClass* cls, const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db, cls, name, id), Korv::eOk);
        return id;
    }
    KvDbObjectId wall(KvDbObjectId wallStyle = KvDbObjectId()) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(6, 0, 0), 0.24, 2.5), Korv::eOk);
        if (!wallStyle.isNull()) {
            EXPECT_EQ(w->setStyleId(wallStyle), Korv::eOk);
        }
        return testkit::addEntity(db, w);
    }
    // A profile definition of a w x h rectangle from (2, 3).
    KvDbObjectId profile(double w, double h) {
        QelGeProfile rect;
        KvArray<KvGePoint2d> corners;
        for (const KvGePoint2d& p :
             {KvGePoint2d(2, 3), KvGePoint2d(2 + w, 3), KvGePoint2d(2 + w, 3 + h), KvGePoint2d(2, 3 + h)})
            corners.append(p);
        EXPECT_EQ(rect.appendRing(QelGeRing(corners)), Korv::eOk);
        auto* def = new QelDbProfileDef;
        EXPECT_EQ(def->setProfile(rect), Korv::eOk);
        KvDbObjectId id;
        QelDict defs(L"QEL_PROFILE_DEFS", QelDbProfileDef::desc(), db);
        EXPECT_EQ(defs.addNewRecord((L"Profil" + std::to_wstring(++profiles)).c_str(), def, id), Korv::eOk);
        return id;
    }
    KvDbObjectId windowStyle(int shape, KvDbObjectId profileId) {
        const KvDbObjectId id = style(QelDbWindowStyle::desc(), (L"Fenster" + std::to_wstring(++styles)).c_str());
        KvDbObjectPointer<QelDbWindowStyle> s(id, KvDb::kForWrite);
        EXPECT_EQ(s->setShapeType(shape), Korv::eOk);
        s->setProfileId(profileId);
        return id;
    }
    enum class Anchor { kWall, kCell, kNone };
    // A 0.9 x 1.2 window of the style, in a wall, in a grid cell or free.
    KvDbObjectId window(KvDbObjectId windowStyleId, Anchor anchor = Anchor::kWall) {
        auto* w = new QelDbWindow;
        EXPECT_EQ(w->setStyleId(windowStyleId), Korv::eOk);
        EXPECT_EQ(w->setSize(0.9, 1.2), Korv::eOk);
        const KvDbObjectId id = testkit::addEntity(db, w);
        KvDbObjectPointer<QelDbWindow> opened(id, KvDb::kForWrite);
        if (anchor == Anchor::kWall) {
            KvDbObjectPointer<QelDbWall> host(wall(), KvDb::kForWrite);
            EXPECT_EQ(opened->anchorTo(host, 1.0, 0.9), Korv::eOk);
        } else if (anchor == Anchor::kCell) {
            auto* cell = new QelDbAnchorEntToLayoutCell;
            EXPECT_EQ(opened->setAnchor(cell), Korv::eOk);
            cell->close();
        }
        return id;
    }
    static void sizeOf(KvDbObjectId id, double& w, double& h) {
        KvDbObjectPointer<QelDbOpeningBase> o(id, KvDb::kForRead);
        ASSERT_EQ(o.openStatus(), Korv::eOk);
        w = o->width();
        h = o->height();
    }
    static long setting(const wchar_t* cls) {
        QzRegistry_ settings(CString(L"OPM\\Use Original size"), KvDb::kForRead, CString(), true);
        long v = -1;
        (void)settings.getLong(cls, v, CString(L"-1"));
        return v;
    }

    int profiles = 0, styles = 0;
};

TEST_F(ButtonsAndOriginalSizeTest, TheDisplayPropertiesDialogGetsEveryArchitectureEntityOfTheSelection) {
    const KvDbObjectId a = wall(), b = wall();
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 1, 0));
    const KvDbObjectId plain = testkit::addEntity(db, line);
    kvopm::Palette palette;
    palette.select({a, b});
    EXPECT_TRUE(palette.isEnabled(dispProps()));
    EXPECT_EQ(palette.openDialog(dispProps()), kvopm::PaletteStatus::kOk);
    ASSERT_EQ(kvui::StyleManager::calls().size(), 1u);
    EXPECT_EQ(kvui::StyleManager::calls()[0], L"display properties of " + handle(a) + L" " + handle(b));
    EXPECT_EQ(zeva::priorities::showDisplayPropsDialog(), 1);

    // A plain drawing entity is no architecture entity: the button is not offered to it.
    kvopm::Palette lines;
    lines.select({plain});
    EXPECT_FALSE(lines.isEnabled(dispProps()));
}

TEST_F(ButtonsAndOriginalSizeTest, TheStyleManagerOpensAtTheKindOfOneWallsStyleAndNeverForTwoOrARoof) {
    const KvDbObjectId outer = style(QelDbWallStyle::desc(), L"Aussenwand");
    const KvDbObjectId a = wall(outer), b = wall(outer);
    kvopm::Palette one;
    one.select({a});
    ASSERT_TRUE(one.isEnabled(styleMgr()));
    EXPECT_EQ(one.value(styleMgr()).text(), text(8010));
    EXPECT_EQ(one.openDialog(styleMgr()), kvopm::PaletteStatus::kOk);
    ASSERT_EQ(kvui::StyleManager::calls().size(), 1u);
    EXPECT_EQ(kvui::StyleManager::calls()[0], L"open kind Wandstile selected " + handle(outer));

    kvopm::Palette two;
    two.select({a, b});
    EXPECT_FALSE(two.isEnabled(styleMgr()));
    EXPECT_EQ(zeva::priorities::showStyleManager(), 0) << "two selected";

    const KvDbObjectId roof = testkit::addEntity(db, new QelDbRoof);
    kvopm::Palette roofs;
    roofs.select({roof});
    EXPECT_FALSE(roofs.isEnabled(styleMgr()));
    EXPECT_EQ(kvui::StyleManager::calls().size(), 1u);
}

TEST_F(ButtonsAndOriginalSizeTest, TheStyleManagerButtonFollowsTheCatalogueAndAMissingManagerShowsNothing) {
    const KvDbObjectId styled = wall(style(QelDbWallStyle::desc(), L"Innenwand"));
    const KvDbObjectId unstyled = wall();
    kvopm::Palette palette;
    palette.select({unstyled});
    EXPECT_FALSE(palette.isEnabled(styleMgr())) << "no style";

    // A catalogue without a kind for walls offers nothing; a later entry with a kind does.
    kvui::StyleManager::addCatalogueEntry(L"QelDbWall", L"", nullptr);
    palette.select({styled});
    EXPECT_TRUE(palette.isEnabled(styleMgr())) << "the standard entry of walls comes first";
    static const kvui::StyleManager::StyleKind other{L"Andere"};
    kvui::StyleManager::addCatalogueEntry(L"QelDbWall", L"QelDbWallStyle", &other);
    EXPECT_TRUE(palette.isEnabled(styleMgr()));

    kvui::StyleManager::setAvailable(false);
    (void)palette.value(styleMgr());
    EXPECT_EQ(zeva::priorities::showStyleManager(), 1);
    EXPECT_TRUE(kvui::StyleManager::calls().empty());
}

TEST_F(ButtonsAndOriginalSizeTest, AProfileShapedWindowTakesItsProfilesSizeAndGetsItsOwnBack) {
    const KvDbObjectId win = window(windowStyle(QelOpenShape::kCustom, profile(1.0, 2.0)));
    kvopm::Palette palette;
    palette.select({win});
    ASSERT_TRUE(palette.isEnabled(originalSize()));
    EXPECT_EQ(palette.value(originalSize()).value, _variant_t(1L)) << "nothing stored for windows yet";

    EXPECT_EQ(palette.setValue(originalSize(), _variant_t(0L)), kvopm::PaletteStatus::kOk);
    EXPECT_EQ(setting(L"QelDbWindow"), 1);
    EXPECT_EQ(palette.value(originalSize()).value, _variant_t(0L));
    double w = 0, h = 0;
    sizeOf(win, w, h);
    EXPECT_DOUBLE_EQ(w, 1.0);
    EXPECT_DOUBLE_EQ(h, 2.0);

    EXPECT_EQ(palette.setValue(originalSize(), _variant_t(1L)), kvopm::PaletteStatus::kOk);
    EXPECT_EQ(setting(L"QelDbWindow"), 0);
    sizeOf(win, w, h);
    EXPECT_DOUBLE_EQ(w, 0.9);
    EXPECT_DOUBLE_EQ(h, 1.2);
}

TEST_F(ButtonsAndOriginalSizeTest, OnlyProfileShapedObjectsOutsideGridCellsAreOffered) {
    const KvDbObjectId shaped = windowStyle(QelOpenShape::kCustom, profile(1.0, 2.0));
    struct Case {
        const char* what;
        KvDbObjectId object;
        bool enabled;
    };
    auto* rectangular = new QelDbOpening;
    auto* custom = new QelDbOpening;
    ASSERT_EQ(custom->setOwnShapeType(QelOpenShape::kCustom), Korv::eOk);
    const Case cases[] = {
        {"a rectangular opening", testkit::addEntity(db, rectangular), false},
        {"a profile-shaped opening", testkit::addEntity(db, custom), true},
        {"a rectangular window", window(windowStyle(QelOpenShape::kRectangular, profile(1.0, 2.0))), false},
        {"a profile-shaped window in a wall", window(shaped), true},
        {"a window in a grid cell", window(shaped, Anchor::kCell), false},
        {"a window without an anchor", window(shaped, Anchor::kNone), false},
    };
    for (const Case& c : cases) {
        kvopm::Palette palette;
        palette.select({c.object});
        EXPECT_EQ(palette.isEnabled(originalSize()), c.enabled) << c.what;
    }
}

TEST_F(ButtonsAndOriginalSizeTest, KeptSizesBelongToTheirObjectAndNeverReachTheNextOne) {
    const KvDbObjectId shaped = windowStyle(QelOpenShape::kCustom, profile(1.0, 2.0));
    const KvDbObjectId first = window(shaped);
    {
        kvopm::Palette palette;
        palette.select({first});
        ASSERT_TRUE(palette.isEnabled(originalSize()));
    }
    {
        KvDbObjectPointer<KvDbEntity> gone(first, KvDb::kForWrite);
        ASSERT_EQ(gone->erase(), Korv::eOk);
    }
    // The next window, shown in a new palette (whose objects may take the freed addresses).
    const KvDbObjectId second = window(shaped);
    {
        KvDbObjectPointer<QelDbWindow> w(second, KvDb::kForWrite);
        ASSERT_EQ(w->setSize(1.5, 0.6), Korv::eOk);
    }
    kvopm::Palette palette;
    palette.select({second});
    ASSERT_TRUE(palette.isEnabled(originalSize()));
    EXPECT_EQ(palette.setValue(originalSize(), _variant_t(0L)), kvopm::PaletteStatus::kOk);
    (void)palette.value(originalSize());
    EXPECT_EQ(palette.setValue(originalSize(), _variant_t(1L)), kvopm::PaletteStatus::kOk);
    double w = 0, h = 0;
    sizeOf(second, w, h);
    EXPECT_DOUBLE_EQ(w, 1.5) << "its own sizes, not the erased window's";
    EXPECT_DOUBLE_EQ(h, 0.6);
}

TEST_F(ButtonsAndOriginalSizeTest, ObjectsThatAreNoArchitectureEntityChangeNeitherDrawingNorSettings) {
    JnUiOPMOriginalSize* entry = nullptr;
    for (IDynamicProperty2* p : kvopm::propertiesOf(QelDbOpeningBase::desc()->name()))
        if (auto* e = dynamic_cast<JnUiOPMOriginalSize*>(p)) entry = e;
    ASSERT_NE(entry, nullptr);
    BOOL enabled = TRUE;
    EXPECT_EQ(entry->IsPropertyEnabled(nullptr, &enabled), S_OK);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(entry->IsPropertyEnabled(nullptr, nullptr), E_POINTER);
    EXPECT_EQ(entry->SetCurrentValueData(nullptr, _variant_t(0L)), S_OK);
    EXPECT_EQ(setting(L"QelDbWindow"), -1) << "nothing written";
    _variant_t shown;
    EXPECT_EQ(entry->GetCurrentValueData(nullptr, &shown), S_OK);
    EXPECT_EQ(shown, _variant_t(0L)) << "a write still replaces the default";
    EXPECT_EQ(entry->GetCurrentValueData(nullptr, nullptr), E_POINTER);
}

} // namespace

// The shadow dialog and its light sources: the drawing's lights as sorted lists, the sun, the
// remembered light geometry, the checks on OK and the question about unsaved style changes.
#include <cmath>
#include <functional>

#include "ShadowUiTestUtil.h"
#include "testkit/TempDir.h"
#include "ZevaBaseUi/QzUiSaveDlg.h"
#include "ZevaBaseUi/QzUiImportExportDialog.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaShadowDb/JnDbShadowStyleManager.h"
#include "ZevaShadowUi/JnUiContourDialog.h"
#include "ZevaShadowUi/JnUiShadowDialog.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbLight.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelResMgr.h"
#include "testkit/ModelSpace.h"

namespace {

std::wstring resourceText(unsigned id) {
    std::wstring text;
    QelResMgr::loadString(L"ZevaShadowUi", id, text);
    return text;
}

} // namespace

struct ShadowLightsTest : ShadowUiTest {
    void SetUp() override {
        ShadowUiTest::SetUp();
        KvDbRegAppTable* apps = nullptr;
        ASSERT_EQ(db->getRegAppTable(apps, KvDb::kForWrite), Korv::eOk);
        auto* app = new KvDbRegAppTableRecord();
        ASSERT_EQ(app->setName(L"LIGHTS"), Korv::eOk);
        ASSERT_EQ(apps->add(app), Korv::eOk);
        app->close();
        apps->close();
    }
    void TearDown() override {
        kvdbSetSceneEnablerLoaded(true);
        ShadowUiTest::TearDown();
    }
    KvDbObjectId block(const wchar_t* name) {
        KvDbBlockTable* table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        if (table->getAt(name, id) != Korv::eOk) {
            auto* record = new KvDbBlockTableRecord();
            EXPECT_EQ(record->setName(name), Korv::eOk);
            EXPECT_EQ(table->add(id, record), Korv::eOk);
            record->close();
        }
        table->close();
        return id;
    }
    // A reference of `blockName` at `at` whose extended data has `items` items: the application
    // name, two texts, the light's name, a point and reals 1, 2, ... after it.
    KvDbObjectId lightBlock(const wchar_t* blockName, const KvGePoint3d& at, const wchar_t* name, int items,
                            const KvGePoint3d& item5 = KvGePoint3d(), double item11 = 0) {
        auto* ref = new KvDbBlockReference(at, block(blockName));
        const KvDbObjectId id = testkit::addEntity(db.get(), ref);
        resbuf* chain = kvutBuildList(1001, L"LIGHTS", 1000, L"a", 1000, L"b", 1000, name, 0);
        resbuf* last = chain;
        while (last->rbnext != nullptr) last = last->rbnext;
        for (int n = 5; n <= items; ++n) {
            const double p[3] = {item5.x, item5.y, item5.z};
            last->rbnext = n == 5 ? kvutBuildList(1010, p, 0) : kvutBuildList(1040, n == 11 ? item11 : 1.0 * n, 0);
            last = last->rbnext;
        }
        // Fewer than four items: the chain ends early.
        if (items < 4) {
            resbuf* cut = chain;
            for (int n = 1; n < items; ++n) cut = cut->rbnext;
            kvutRelRb(cut->rbnext);
            cut->rbnext = nullptr;
        }
        KvDbObjectPointer<KvDbBlockReference> open(id, KvDb::kForWrite);
        EXPECT_EQ(open->setXData(chain), Korv::eOk);
        kvutRelRb(chain);
        return id;
    }
    KvDbObjectId hostLight(const wchar_t* name, int type, const KvGePoint3d& at, const KvGePoint3d& target,
                           double falloff = 0.5, KvDbObjectId owner = KvDbObjectId()) {
        auto* light = new KvDbLight();
        EXPECT_EQ(light->setName(name), Korv::eOk);
        EXPECT_EQ(light->setLightType(type), Korv::eOk);
        EXPECT_EQ(light->setPosition(at), Korv::eOk);
        EXPECT_EQ(light->setTargetLocation(target), Korv::eOk);
        EXPECT_EQ(light->setFalloffAngle(falloff), Korv::eOk);
        return testkit::addEntity(db.get(), light, owner);
    }
    static std::wstring names(const QzArray<JnUiShadowLight>& lights) {
        std::wstring out;
        for (INT_PTR i = 0; i < lights.GetSize(); ++i) out += (i ? L"," : L"") + lights[i].name;
        return out;
    }
};

TEST_F(ShadowLightsTest, BlocksAndHostLightsBecomeNameSortedListsOfTheirKind) {
    lightBlock(L"sh_spot", KvGePoint3d(0, 0, 5), L"S11", 11, KvGePoint3d(1, 1, 0), 20.0);
    lightBlock(L"sh_spot", KvGePoint3d(0, 0, 5), L"S10", 10, KvGePoint3d(1, 1, 0));
    lightBlock(L"sh_spot", KvGePoint3d(0, 0, 5), L"short", 4);
    lightBlock(L"direct", KvGePoint3d(0, 0, 10), L"A", 5, KvGePoint3d(0, 0, 0));
    lightBlock(L"overhead", KvGePoint3d(1, 2, 3), L"P", 4);
    lightBlock(L"overhead", KvGePoint3d(1, 2, 3), L"three", 3);
    hostLight(L"A", 1, KvGePoint3d(0, 10, 0), KvGePoint3d(0, 0, 0));
    hostLight(L"B", 4, KvGePoint3d(0, 0, 1), KvGePoint3d(0, 0, 0));
    // A spot light inside a block definition, with that definition's coordinates.
    hostLight(L"L", 3, KvGePoint3d(2, 0, 4), KvGePoint3d(2, 0, 0), 3.14159265358979323846 / 4, block(L"Lamps"));

    JnUiShadowDialog dialog;
    dialog.collectLights();
    EXPECT_EQ(names(dialog.distantLights), L"A,A") << "the block light first, type 4 not offered";
    EXPECT_EQ(names(dialog.pointLights), L"P");
    EXPECT_EQ(names(dialog.spotLights), L"L,S10,S11");
    const JnUiShadowLight& blockA = dialog.distantLights[0];
    const JnUiShadowLight& hostA = dialog.distantLights[1];
    EXPECT_DOUBLE_EQ(blockA.location[2], 1.0) << "towards the insertion point, unit length";
    EXPECT_DOUBLE_EQ(hostA.location[1], 1.0) << "from the target to the position";
    EXPECT_DOUBLE_EQ(dialog.pointLights[0].location[2], 3.0);
    EXPECT_NEAR(dialog.spotLights[0].coneAngle, 45.0, 1e-9) << "radians to degrees";
    EXPECT_DOUBLE_EQ(dialog.spotLights[0].location[0], 2.0);
    EXPECT_DOUBLE_EQ(dialog.spotLights[1].coneAngle, 45.0) << "ten items: the default cone";
    EXPECT_DOUBLE_EQ(dialog.spotLights[2].coneAngle, 40.0) << "twice item eleven";
    EXPECT_DOUBLE_EQ(dialog.spotLights[2].target[0], 1.0);

    kvdbSetSceneEnablerLoaded(false);
    dialog.collectLights();
    EXPECT_EQ(names(dialog.distantLights), L"A") << "without the enabler only blocks are offered";
    EXPECT_EQ(names(dialog.spotLights), L"S10,S11");
}

TEST_F(ShadowLightsTest, TheViewportsSunOrElseTheFallbackDateGivesTheSunDirection) {
    JnUiShadowDialog dialog;
    dialog.collectLights();
    ASSERT_EQ(dialog.sunState, 1.0) << "no viewport sun: the fallback date";
    EXPECT_NEAR(dialog.sunDirection[0], -0.707, 0.005);
    EXPECT_NEAR(dialog.sunDirection[2], 0.455, 0.005);

    // A viewport sun without a date has no sky: the fallback again; one with a date rules.
    auto* sun = new KvDbSun();
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId sunId;
    ASSERT_EQ(nod->setAt(L"SUN", sun, sunId), Korv::eOk);
    sun->close();
    nod->close();
    {
        KvDbObjectPointer<KvDbViewportTableRecord> vp(kvedActiveViewportId(), KvDb::kForWrite);
        ASSERT_TRUE(vp.object());
        ASSERT_EQ(vp->setSunId(sunId), Korv::eOk);
    }
    dialog.collectLights();
    EXPECT_NEAR(dialog.sunDirection[0], -0.707, 0.005);
    {
        KvDbObjectPointer<KvDbSun> open(sunId, KvDb::kForWrite);
        KvDbDate noon;
        noon.setDate(6, 21, 2020);
        noon.setTime(12, 0, 0, 0);
        ASSERT_EQ(open->setDateTime(noon), Korv::eOk);
    }
    dialog.collectLights();
    EXPECT_EQ(dialog.sunState, 1.0);
    EXPECT_NEAR(dialog.sunDirection[0], 0.0, 1e-9);
    EXPECT_LT(dialog.sunDirection[1], 0.0);
}

struct ShadowDialogTest : ShadowLightsTest {
    using Drive = std::function<void(kvui::DialogDriver&)>;
    INT_PTR run(const Drive& drive, JnUiShadowDialog* out = nullptr) {
        JnUiShadowDialog own;
        JnUiShadowDialog& dialog = out != nullptr ? *out : own;
        ui().expectDialog({L"ZevaShadowUi", 1000}, drive);
        return dialog.DoModal();
    }
    // Answers the next message box with `answer`; counts it and remembers its text and caption.
    void answer(int result, std::wstring* text = nullptr, std::wstring* caption = nullptr) {
        ui().expectMessageBox([=](const kvui::MessageBoxRequest& box) {
            if (text != nullptr) *text = box.text;
            if (caption != nullptr) *caption = box.caption;
            return result;
        });
    }
};

TEST_F(ShadowDialogTest, AFreshRegistryShowsTheDefaultDirectionAndOkHandsOverTheLight) {
    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    JnUiShadowDialog dialog;
    EXPECT_EQ(run(
                  [&](kvui::DialogDriver& d) {
                      EXPECT_EQ(d.selection(JnUiShadowDialog::kLightKind), 0);
                      EXPECT_FALSE(IsWindowEnabled(d.control(JnUiShadowDialog::kLightList)));
                      EXPECT_FALSE(IsWindowEnabled(d.control(JnUiShadowDialog::kPickLight)));
                      EXPECT_TRUE(IsWindowEnabled(d.control(JnUiShadowDialog::kUseSun)));
                      EXPECT_EQ(d.text(JnUiShadowDialog::kPositionX), L"-666.6667");
                      EXPECT_EQ(d.text(JnUiShadowDialog::kPositionZ), L"333.3333");
                      // The layer standard has no "SHADOW" key: its name is the current layer's,
                      // which then starts checked with the list disabled.
                      EXPECT_EQ(d.text(JnUiShadowDialog::kLayer), L"0");
                      EXPECT_EQ(d.checked(JnUiShadowDialog::kCurrentLayer), BST_CHECKED);
                      EXPECT_FALSE(IsWindowEnabled(d.control(JnUiShadowDialog::kLayer)));
                      d.ok();
                  },
                  &dialog),
              IDOK);
    EXPECT_NEAR(dialog.lightPosition[0], -666.6667, 1e-9);
    EXPECT_NEAR(dialog.lightPosition[2], 333.3333, 1e-9);
    ASSERT_NE(dialog.styleData, nullptr);
    EXPECT_EQ(dialog.styleData->name, L"Standard");
    EXPECT_EQ(dialog.styleData->layer, L"0");
}

TEST_F(ShadowDialogTest, OkRefusesConePlanesAndAnglesOutsideTheirRange) {
    struct Case {
        const wchar_t* planes;
        const wchar_t* angle;
        unsigned message; // 0: accepted
    } cases[] = {{L"2", L"45", 4002},   {L"301", L"45", 4002},  {L"3", L"0", 0},     {L"300", L"160", 0},
                 {L"100", L"-1", 4003}, {L"100", L"161", 4004}, {L"100", L"x", 4001}};
    for (const Case& c : cases) {
        std::wstring text;
        int boxes = 0;
        const INT_PTR result = run([&](kvui::DialogDriver& d) {
            d.select(JnUiShadowDialog::kLightKind, 2);
            EXPECT_TRUE(IsWindowEnabled(d.control(JnUiShadowDialog::kConeSegments)));
            d.setText(JnUiShadowDialog::kConeSegments, c.planes);
            d.setText(JnUiShadowDialog::kConeAngle, c.angle);
            ui().expectMessageBox([&](const kvui::MessageBoxRequest& box) {
                ++boxes;
                text = box.text;
                return box.type & MB_YESNOCANCEL ? IDNO : IDOK;
            });
            d.ok();
            if (!d.ended()) d.cancel();
        });
        if (c.message == 0) {
            EXPECT_EQ(result, IDOK) << kv::toUtf8(c.planes) << " " << kv::toUtf8(c.angle);
        } else {
            EXPECT_EQ(result, IDCANCEL) << kv::toUtf8(c.planes) << " " << kv::toUtf8(c.angle);
            EXPECT_EQ(text, resourceText(c.message));
        }
    }
}

TEST_F(ShadowDialogTest, HatchesAndOutlinesKeepOneOnAndTheStandardStyleIsNotDeleted) {
    std::wstring text, caption;
    EXPECT_EQ(run([&](kvui::DialogDriver& d) {
                  d.setCheck(JnUiShadowDialog::kLines, false);
                  d.sendCommand(JnUiShadowDialog::kLines);
                  d.setCheck(JnUiShadowDialog::kHatches, false);
                  d.sendCommand(JnUiShadowDialog::kHatches);
                  EXPECT_EQ(d.checked(JnUiShadowDialog::kLines), BST_CHECKED) << "one of both stays on";
                  EXPECT_FALSE(IsWindowEnabled(d.control(JnUiShadowDialog::kHatchSettings)));
                  answer(IDOK, &text, &caption);
                  d.click(JnUiShadowDialog::kDelete);
                  d.cancel();
              }),
              IDCANCEL);
    EXPECT_EQ(text, resourceText(5003));
    EXPECT_EQ(caption, L"Korvex");
}

TEST_F(ShadowDialogTest, UnsavedChangesAskOnOkAndNoKeepsTheShownLightKind) {
    // Yes stores the change into the style.
    EXPECT_EQ(run([&](kvui::DialogDriver& d) {
                  d.setCheck(JnUiShadowDialog::kFilter, true);
                  answer(IDYES);
                  d.ok();
              }),
              IDOK);
    JnDbShadowStyleData stored;
    ASSERT_EQ(JnDbShadowStyleManager::instance().getStyleData(L"Standard", stored), Korv::eOk);
    EXPECT_TRUE(stored.filterPolygons);

    // Cancel keeps the dialog open, yet the shown kind's coordinates are written already.
    EXPECT_EQ(run([&](kvui::DialogDriver& d) {
                  d.select(JnUiShadowDialog::kLightKind, 1);
                  d.setText(JnUiShadowDialog::kPositionZ, L"7");
                  answer(IDCANCEL);
                  d.ok();
                  EXPECT_FALSE(d.ended());
                  d.cancel();
              }),
              IDCANCEL);
    // No: the opening style, but the point light shown stays, with its position.
    JnUiShadowDialog dialog;
    EXPECT_EQ(run(
                  [&](kvui::DialogDriver& d) {
                      d.select(JnUiShadowDialog::kLightKind, 1);
                      EXPECT_EQ(d.text(JnUiShadowDialog::kPositionZ), L"7.0000") << "remembered";
                      d.setCheck(JnUiShadowDialog::kFilter, false);
                      answer(IDNO);
                      d.ok();
                  },
                  &dialog),
              IDOK);
    EXPECT_EQ(dialog.styleData->lightKind, 1);
    EXPECT_TRUE(dialog.styleData->filterPolygons) << "the style as it was at opening";
    EXPECT_DOUBLE_EQ(dialog.lightPosition[2], 7.0);
    ASSERT_EQ(JnDbShadowStyleManager::instance().getStyleData(L"Standard", stored), Korv::eOk);
    EXPECT_EQ(stored.lightKind, 0) << "the style was not stored";
}

// Button 1003: the picked light is selected in the list, the second of two named alike when the
// host light is picked; a light of another kind or a block of another name asks again.
TEST_F(ShadowDialogTest, APickedLightIsSelectedExactlyAmongEqualNames) {
    const KvDbObjectId block = lightBlock(L"direct", KvGePoint3d(0, 0, 10), L"A", 5, KvGePoint3d(0, 0, 0));
    const KvDbObjectId host = hostLight(L"A", 1, KvGePoint3d(0, 10, 0), KvGePoint3d(0, 0, 0));
    const KvDbObjectId point = hostLight(L"P", 2, KvGePoint3d(0, 0, 3), KvGePoint3d(0, 0, 0));
    kvcore::InputQueue& input = kvcore::InputQueue::instance();
    input.pick(point, KvGePoint3d(0, 0, 3)); // a point light while a distant one is shown
    input.pick(host, KvGePoint3d(0, 10, 0));
    input.pick(block, KvGePoint3d(0, 0, 10));
    input.escape();
    JnUiShadowDialog dialog;
    EXPECT_EQ(run(
                  [&](kvui::DialogDriver& d) {
                      ASSERT_EQ(d.selection(JnUiShadowDialog::kLightList), 0);
                      d.click(JnUiShadowDialog::kPickLight);
                      EXPECT_EQ(d.selection(JnUiShadowDialog::kLightList), 1) << "the host light";
                      EXPECT_EQ(d.text(JnUiShadowDialog::kPositionY), L"1.0000");
                      d.click(JnUiShadowDialog::kPickLight);
                      EXPECT_EQ(d.selection(JnUiShadowDialog::kLightList), 0) << "the block light";
                      EXPECT_EQ(d.text(JnUiShadowDialog::kPositionZ), L"1.0000");
                      d.click(JnUiShadowDialog::kPickLight); // cancelled: nothing changes
                      EXPECT_EQ(d.selection(JnUiShadowDialog::kLightList), 0);
                      EXPECT_TRUE(IsWindowVisible(d.window()));
                      answer(IDNO); // the light's name is a change of the style
                      d.ok();
                  },
                  &dialog),
              IDOK);
    input.endCommand();
    EXPECT_DOUBLE_EQ(dialog.lightPosition[2], 1.0);
    const std::wstring log = transcript();
    auto count = [&log](const std::wstring& text) {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::wstring::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(resourceText(1004)), 4u) << "one pick per click, once more after the point light";
    EXPECT_EQ(count(resourceText(1007)), 1u);
}

TEST_F(ShadowDialogTest, ABlockNamedOtherwiseInLetterCaseIsNoLightBlock) {
    const KvDbObjectId wrong = lightBlock(L"Direct", KvGePoint3d(0, 0, 10), L"A", 5, KvGePoint3d(0, 0, 0));
    kvcore::InputQueue& input = kvcore::InputQueue::instance();
    input.pick(wrong, KvGePoint3d(0, 0, 10));
    input.escape();
    EXPECT_EQ(run([&](kvui::DialogDriver& d) {
                  d.click(JnUiShadowDialog::kPickLight);
                  d.cancel();
              }),
              IDCANCEL);
    input.endCommand();
    const std::wstring log = transcript();
    EXPECT_NE(log.find(resourceText(1007)), std::wstring::npos);
    EXPECT_NE(log.find(resourceText(1004), log.find(resourceText(1007))), std::wstring::npos)
        << "asked again after the message";
}

// With the sun switched on the position fields show the sun's direction and cannot be typed in;
// OK hands over that direction and leaves the remembered distant direction as it was.
TEST_F(ShadowDialogTest, TheSunMakesThePositionFieldsReadOnlyAndKeepsTheTypedDirection) {
    auto readOnly = [](kvui::DialogDriver& d, int id) {
        return (::GetWindowLongW(d.control(id), GWL_STYLE) & ES_READONLY) != 0;
    };
    JnUiShadowDialog dialog;
    std::wstring sunX;
    EXPECT_EQ(run(
                  [&](kvui::DialogDriver& d) {
                      EXPECT_FALSE(readOnly(d, JnUiShadowDialog::kPositionX));
                      d.check(JnUiShadowDialog::kUseSun);
                      for (int id :
                           {JnUiShadowDialog::kPositionX, JnUiShadowDialog::kPositionY, JnUiShadowDialog::kPositionZ})
                          EXPECT_TRUE(readOnly(d, id)) << id;
                      sunX = d.text(JnUiShadowDialog::kPositionX);
                      answer(IDNO); // the sun switch is a change of the style, not stored
                      d.ok();
                  },
                  &dialog),
              IDOK);
    ASSERT_GT(dialog.sunState, 0);
    EXPECT_NEAR(dialog.lightPosition[0], dialog.sunDirection[0], 1e-4);
    EXPECT_NEAR(dialog.lightPosition[2], dialog.sunDirection[2], 1e-4);
    EXPECT_NE(sunX, L"-666.6667");
    EXPECT_TRUE(dialog.styleData->useSun) << "the sun switch shown stays";

    // The next opening, without the sun, shows the distant direction as it was remembered.
    EXPECT_EQ(run([&](kvui::DialogDriver& d) {
                  EXPECT_EQ(d.checked(JnUiShadowDialog::kUseSun), BST_UNCHECKED);
                  EXPECT_FALSE(readOnly(d, JnUiShadowDialog::kPositionX));
                  EXPECT_EQ(d.text(JnUiShadowDialog::kPositionX), L"-666.6667");
                  EXPECT_EQ(d.text(JnUiShadowDialog::kPositionZ), L"333.3333");
                  d.cancel();
              }),
              IDCANCEL);
}

// Button 1008 saves the settings shown under a name typed into the save dialog; button 1006
// opens the style exchange, and a style imported there joins the style list while the shown
// style stays.
TEST_F(ShadowDialogTest, SaveAndImportGoThroughTheirDialogs) {
    testkit::TempDir files("zeva-shadow-catalog");
    std::wstring catalog = files.file("catalog.dwg");
    for (wchar_t& c : catalog)
        if (c == L'/') c = L'\\';
    {
        KvDbDatabase other;
        kvdbHostApplicationServices()->setWorkingDatabase(&other);
        JnDbShadowStyleData data = JnDbShadowStyleData::standard();
        data.name = L"Katalog";
        data.coneSegments = 12;
        KvDbObjectId id;
        EXPECT_EQ(JnDbShadowStyleManager::instance().createStyle(data, id), Korv::eOk);
        EXPECT_EQ(other.saveAs(catalog.c_str()), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    {
        QzRegistry_ registry(L"General", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(registry.setString(L"Catalog name", catalog.c_str()));
    }
    auto listed = [](kvui::DialogDriver& d, const wchar_t* name) {
        return ::SendMessageW(d.control(JnUiShadowDialog::kStyleList), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(name)) >= 0;
    };
    EXPECT_EQ(
        run([&](kvui::DialogDriver& d) {
            d.setCheck(JnUiShadowDialog::kFilter, true);
            ui().expectDialog({L"ZevaBaseUi", static_cast<int>(QzUiSaveDlg::kTemplate)}, [](kvui::DialogDriver& save) {
                save.combo(QzUiSaveDlg::kNameCombo).type(L"Mein Stil");
                save.edit(QzUiSaveDlg::kDescriptionEdit).type(L"gefiltert");
                save.ok();
            });
            d.click(JnUiShadowDialog::kSave);
            EXPECT_TRUE(listed(d, L"Mein Stil"));
            EXPECT_EQ(d.text(JnUiShadowDialog::kStyleList), L"Mein Stil");
            EXPECT_EQ(d.text(JnUiShadowDialog::kDescription), L"gefiltert");

            ui().expectDialog({L"ZevaBaseUi", static_cast<int>(QzUiImportExportDialog::kTemplate)},
                              [](kvui::DialogDriver& exchange) {
                                  const HWND list = exchange.control(QzUiImportExportDialog::kCatalogList);
                                  const LRESULT at = ::SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                    reinterpret_cast<LPARAM>(L"Katalog"));
                                  ASSERT_GE(at, 0);
                                  ::SendMessageW(list, LB_SETSEL, TRUE, at);
                                  ::SendMessageW(exchange.window(), WM_COMMAND,
                                                 MAKEWPARAM(QzUiImportExportDialog::kCatalogList, LBN_SELCHANGE),
                                                 reinterpret_cast<LPARAM>(list));
                                  exchange.click(QzUiImportExportDialog::kImportButton);
                                  exchange.ok();
                              });
            d.click(JnUiShadowDialog::kImportExport);
            EXPECT_TRUE(listed(d, L"Katalog"));
            EXPECT_EQ(d.text(JnUiShadowDialog::kStyleList), L"Mein Stil") << "the shown style stays";
            d.ok(); // saved: no question
        }),
        IDOK);
    JnDbShadowStyleData stored;
    ASSERT_EQ(JnDbShadowStyleManager::instance().getStyleData(L"Mein Stil", stored), Korv::eOk);
    EXPECT_TRUE(stored.filterPolygons);
    EXPECT_EQ(stored.description, L"gefiltert");
    ASSERT_EQ(JnDbShadowStyleManager::instance().getStyleData(L"Katalog", stored), Korv::eOk);
    EXPECT_EQ(stored.coneSegments, 12);
}

// A style of the drawing exported through the exchange dialog is in the catalogue afterwards,
// with its settings, when closing the catalogue keeps the export.
TEST_F(ShadowDialogTest, ExportGoesThroughTheExchangeDialogIntoTheCatalogue) {
    testkit::TempDir files("zeva-shadow-export");
    std::wstring catalog = files.file("catalog.dwg");
    for (wchar_t& c : catalog)
        if (c == L'/') c = L'\\';
    {
        KvDbDatabase other;
        kvdbHostApplicationServices()->setWorkingDatabase(&other);
        JnDbShadowStyleData held = JnDbShadowStyleData::standard();
        held.name = L"Katalog";
        KvDbObjectId id;
        EXPECT_EQ(JnDbShadowStyleManager::instance().createStyle(held, id), Korv::eOk);
        EXPECT_EQ(other.saveAs(catalog.c_str()), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    {
        QzRegistry_ registry(L"General", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(registry.setString(L"Catalog name", catalog.c_str()));
    }
    JnDbShadowStyleData data = JnDbShadowStyleData::standard();
    data.name = L"Ausgang";
    data.coneSegments = 24;
    KvDbObjectId id;
    ASSERT_EQ(JnDbShadowStyleManager::instance().createStyle(data, id), Korv::eOk);
    int asked = 0;
    EXPECT_EQ(run([&](kvui::DialogDriver& d) {
                  ui().expectDialog({L"ZevaBaseUi", static_cast<int>(QzUiImportExportDialog::kTemplate)},
                                    [&](kvui::DialogDriver& exchange) {
                                        const HWND list = exchange.control(QzUiImportExportDialog::kDrawingList);
                                        const LRESULT at =
                                            ::SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                           reinterpret_cast<LPARAM>(L"Ausgang"));
                                        ASSERT_GE(at, 0);
                                        ::SendMessageW(list, LB_SETSEL, TRUE, at);
                                        ::SendMessageW(exchange.window(), WM_COMMAND,
                                                       MAKEWPARAM(QzUiImportExportDialog::kDrawingList, LBN_SELCHANGE),
                                                       reinterpret_cast<LPARAM>(list));
                                        exchange.click(QzUiImportExportDialog::kExportButton);
                                        // Closing the changed catalogue asks: No keeps the export.
                                        ui().expectMessageBox([&](const kvui::MessageBoxRequest&) {
                                            ++asked;
                                            return IDNO;
                                        });
                                        exchange.ok();
                                    });
                  d.click(JnUiShadowDialog::kImportExport);
                  d.cancel();
              }),
              IDCANCEL);
    EXPECT_EQ(asked, 1);
    KvDbDatabase saved(false, true);
    ASSERT_EQ(saved.readDwgFile(catalog.c_str()), Korv::eOk);
    kvdbHostApplicationServices()->setWorkingDatabase(&saved);
    JnDbShadowStyleData exported;
    const Korv::ErrorStatus found = JnDbShadowStyleManager::instance().getStyleData(L"Ausgang", exported);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    ASSERT_EQ(found, Korv::eOk) << "the style is in the catalogue file";
    EXPECT_EQ(exported.coneSegments, 24);
}

// The outline and hatch buttons open their dialogs on the working record; what they change is
// a change of the style, and the drawing's current layer is the same afterwards.
TEST_F(ShadowDialogTest, TheOutputButtonsEditTheRecordAndLeaveTheCurrentLayer) {
    const KvDbObjectId current = db->clayer();
    KvDbObjectId other;
    {
        KvDbLayerTable* layers = nullptr;
        ASSERT_EQ(db->getLayerTable(layers, KvDb::kForRead), Korv::eOk);
        ASSERT_EQ(layers->getAt(L"Shadow", other), Korv::eOk);
        layers->close();
    }
    std::wstring question;
    EXPECT_EQ(run([&](kvui::DialogDriver& d) {
                  ui().expectDialog({L"ZevaShadowUi", 1001}, [&](kvui::DialogDriver& contour) {
                      contour.select(JnUiContourDialog::kLayer, L"ShadowLines");
                      contour.setText(JnUiContourDialog::kThickness, L"-2");
                      ASSERT_EQ(db->setClayer(other), Korv::eOk); // the drawing's layer moves meanwhile
                      contour.ok();
                  });
                  d.click(JnUiShadowDialog::kLineSettings);
                  EXPECT_EQ(db->clayer(), current) << "the current layer is restored";
                  ui().expectDialog({L"ZevaShadowUi", 1002}, [](kvui::DialogDriver& hatch) { hatch.cancel(); });
                  d.click(JnUiShadowDialog::kHatchSettings);
                  answer(IDYES, &question);
                  d.ok();
              }),
              IDOK);
    EXPECT_EQ(question, resourceText(5001)) << "the outline settings are a change of the style";
    JnDbShadowStyleData stored;
    ASSERT_EQ(JnDbShadowStyleManager::instance().getStyleData(L"Standard", stored), Korv::eOk);
    EXPECT_EQ(stored.contour.layer, L"ShadowLines");
    EXPECT_DOUBLE_EQ(stored.contour.thickness, -2.0);
    EXPECT_EQ(stored.hatch.layer, JnDbShadowStyleData::standard().hatch.layer) << "the cancelled hatch dialog";
}

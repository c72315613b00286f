// The reveals dialog (allowed combinations, pictures, enabled dimensions,
// sides, units) and "ZEVA_PARAMETRICALREVEALS" (anchored openings only, apply
// and store on OK, nothing on Cancel).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ZevaBaseDb/JnDbWindowManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/JnUiParametricalRevealsDlg.h"
#include "ZevaWindowUi/JnUiWindowDialogManager.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/gdi.h"
#include "kvwin/user.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelResMgr.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace {

using Driver = kvui::DialogDriver;

class RevealsTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaWindowUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "a millimetre drawing";
    }
    // Runs the dialog on the record with `handler` answering it; the result of DoModal.
    INT_PTR runDialog(JnDbRevealsData& data, int& applyTo, const std::function<void(Driver&)>& handler) {
        ui().expectDialog({L"ZevaWindowUi", 1006}, handler);
        JnUiParametricalRevealsDlg dialog(nullptr);
        dialog.setData(data, applyTo);
        const INT_PTR result = dialog.DoModal();
        if (result == IDOK) dialog.getData(data, applyTo);
        return result;
    }
    static bool enabled(Driver& d, int id) { return IsWindowEnabled(d.control(id)) != FALSE; }
    // The items among A..F (2044..2049), the check box and the angle that can be edited.
    static std::wstring editable(Driver& d) {
        std::wstring s;
        const wchar_t* names = L"ABCDEF";
        for (int i = 0; i < 6; ++i)
            if (enabled(d, 2044 + i)) s += names[i];
        if (enabled(d, 2051)) s += L"+check";
        if (enabled(d, 2050)) s += L"+angle";
        return s;
    }
    // Whether the picture control shows bitmap `id` of the module (pixel by pixel).
    static bool shows(Driver& d, int control, UINT id) {
        HBITMAP shown = reinterpret_cast<HBITMAP>(SendMessageW(d.control(control), STM_GETIMAGE, 0, 0));
        HBITMAP expected = nullptr;
        {
            QelRmResourceSwitch scope(L"ZevaWindowUi");
            expected = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
        }
        const bool same = shown != nullptr && expected != nullptr && pixels(shown) == pixels(expected);
        if (expected != nullptr) DeleteObject(expected);
        return same;
    }
    static std::vector<unsigned char> pixels(HBITMAP bitmap) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        HDC dc = GetDC(nullptr);
        (void)GetDIBits(dc, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS);
        std::vector<unsigned char> bits(static_cast<size_t>(info.bmiHeader.biSizeImage));
        if (!bits.empty())
            (void)GetDIBits(dc, bitmap, 0, static_cast<UINT>(std::abs(info.bmiHeader.biHeight)), bits.data(), &info,
                            DIB_RGB_COLORS);
        ReleaseDC(nullptr, dc);
        return bits;
    }
    static JnDbRevealsData reveal(int quoin, int bevel, int finish) {
        JnDbRevealsData d;
        d.quoin = static_cast<JnDbRevealsData::RevealQuoin>(quoin);
        d.bevel = static_cast<JnDbRevealsData::RevealBevel>(bevel);
        d.finish = static_cast<JnDbRevealsData::RevealFinish>(finish);
        d.side = JnDbRevealsData::kSide1;
        d.distance1 = 50;
        d.distance2 = 65;
        d.distance3 = 115;
        d.distance4 = 65;
        d.distance5 = 115;
        d.distance6 = 10;
        return d;
    }
    int messages(unsigned id) const {
        const std::wstring t = transcript(), what = zeva::window::text(id).GetString();
        int n = 0;
        for (size_t p = t.find(what); p != std::wstring::npos; p = t.find(what, p + 1)) ++n;
        return n;
    }

    KvDbDatabase* db = nullptr;
};

TEST_F(RevealsTest, OnlySensibleCombinationsAreValid) {
    const int valid[] = {0, 1, 2, 8, 9, 16, 18, 64, 65, 66, 128, 129, 130};
    for (int quoin = 0; quoin <= 2; ++quoin)
        for (int bevel = 0; bevel <= 2; ++bevel)
            for (int finish = 0; finish <= 2; ++finish) {
                const int code = JnUiParametricalRevealsDlg::combinationCode(quoin, bevel, finish);
                const bool expected = std::find(std::begin(valid), std::end(valid), code) != std::end(valid);
                EXPECT_EQ(JnUiParametricalRevealsDlg::isValidCombination(code), expected) << code;
            }
}

TEST_F(RevealsTest, ARefusedChoiceWarnsAndTheComboGoesBack) {
    // Bevel 1 while quoin 2 (code 10); finish 1 while quoin 1 and bevel 1 (code 73).
    const struct {
        JnDbRevealsData start;
        int combo, index, expectedBack;
    } cases[] = {{reveal(2, 0, 0), 2041, 1, 0}, {reveal(1, 1, 0), 2040, 1, 0}};
    for (const auto& c : cases) {
        JnDbRevealsData data = c.start;
        int applyTo = 1;
        std::vector<std::wstring> warnings;
        EXPECT_EQ(runDialog(data, applyTo,
                            [&](Driver& d) {
                                ui().expectMessageBox([&](const kvui::MessageBoxRequest& box) {
                                    warnings.push_back(box.text);
                                    EXPECT_EQ(box.caption, L"Korvex");
                                    EXPECT_TRUE(box.type & MB_ICONWARNING);
                                    return IDOK;
                                });
                                d.select(c.combo, c.index);
                                EXPECT_EQ(d.selection(c.combo), c.expectedBack);
                                d.cancel();
                            }),
                  IDCANCEL);
        ASSERT_EQ(warnings.size(), 1u) << c.combo;
        EXPECT_EQ(warnings[0], std::wstring(zeva::window::text(5016).GetString()));
        EXPECT_EQ(data.quoin, c.start.quoin) << "Cancel leaves the record";
    }
}

TEST_F(RevealsTest, AValueAnEditableFieldCannotTakeIsNamedAndKeepsTheDialogOpen) {
    // Quoin 1 with bevel 1 and the angle: B (2045) is a length, the angle (2050) lies in 0 to 90.
    // A field that is not editable is not checked: A stands disabled with the angle in use. An
    // empty field is no format at all.
    const struct {
        int field;
        const wchar_t* typed;
        const wchar_t* named; // null: OK closes the dialog
    } cases[] = {
        {2045, L"abc", L"abc"}, {2045, L"", L""},       {2050, L"95", L"95"},
        {2050, L"-1", L"-1"},   {2050, L"90", nullptr}, {2044, L"abc", nullptr},
    };
    for (const auto& c : cases) {
        JnDbRevealsData data = reveal(1, 1, 0);
        data.useAngle = true;
        data.distance2 = 20.0;
        data.angle = 30.0;
        int applyTo = 1;
        std::vector<std::wstring> warnings;
        const INT_PTR result = runDialog(data, applyTo, [&](Driver& d) {
            if (c.named != nullptr)
                ui().expectMessageBox([&](const kvui::MessageBoxRequest& box) {
                    warnings.push_back(box.text);
                    return IDOK;
                });
            ASSERT_EQ(enabled(d, c.field), c.field != 2044);
            SetWindowTextW(d.control(c.field), c.typed);
            d.ok();
            if (!warnings.empty()) d.cancel(); // still open after the refusal
        });
        if (c.named == nullptr) {
            EXPECT_EQ(result, IDOK) << kv::toUtf8(c.typed);
            EXPECT_TRUE(warnings.empty()) << kv::toUtf8(c.typed);
            continue;
        }
        EXPECT_EQ(result, IDCANCEL) << kv::toUtf8(c.typed);
        CString want = zeva::window::baseUiText(10404);
        if (*c.named != 0) want.Format(zeva::window::baseUiText(10408).GetString(), c.named);
        ASSERT_EQ(warnings.size(), 1u) << kv::toUtf8(c.typed);
        EXPECT_EQ(warnings[0], std::wstring(want.GetString()));
    }
}

TEST_F(RevealsTest, EachCombinationShowsItsPicturesAndDimensions) {
    const struct {
        int quoin, bevel, finish;
        bool angle;
        UINT bevelPicture, finishPicture;
        const wchar_t* editable;
    } cases[] = {
        {1, 1, 0, false, 1035, 1029, L"ABCD+check"}, {1, 1, 0, true, 1035, 1029, L"BCD+check+angle"},
        {2, 0, 2, false, 1032, 1028, L"BCEF"},       {0, 2, 0, false, 1036, 1038, L"AD+check"},
        {0, 0, 1, false, 1039, 1024, L"EF"},
    };
    for (const auto& c : cases) {
        JnDbRevealsData data = reveal(c.quoin, c.bevel, c.finish);
        data.useAngle = c.angle;
        int applyTo = 1;
        runDialog(data, applyTo, [&](Driver& d) {
            EXPECT_TRUE(shows(d, 2054, c.bevelPicture)) << c.bevelPicture;
            EXPECT_TRUE(shows(d, 2053, c.finishPicture)) << c.finishPicture;
            EXPECT_EQ(editable(d), c.editable);
            EXPECT_TRUE(enabled(d, 2042)) << "the sides";
            if (c.bevel != 0) {
                d.click(2051); // the other way round
                EXPECT_EQ(enabled(d, 2050), !c.angle);
                EXPECT_EQ(enabled(d, 2044), c.angle);
            }
            d.cancel();
        });
    }
}

TEST_F(RevealsTest, NoRevealMeansAllSidesAndMetreDrawingsTakeMetres) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk) << "a metre drawing";
    JnDbRevealsData data = reveal(1, 0, 0);
    data.side = JnDbRevealsData::kSide0;
    int applyTo = 1;
    ASSERT_EQ(runDialog(data, applyTo,
                        [&](Driver& d) {
                            d.select(2043, 0); // no quoin: nothing to edit
                            EXPECT_EQ(d.selection(2042), 2);
                            EXPECT_FALSE(enabled(d, 2042));
                            EXPECT_EQ(editable(d), L"");
                            EXPECT_TRUE(shows(d, 2054, 1039));
                            d.select(2043, 1);
                            d.type(2045, L"0,065"); // B, a length in drawing units
                            d.select(2041, 1).check(2051);
                            d.type(2050, L"95"); // outside 0 to 90: the angle stays
                            d.select(2041, 0);
                            d.check(1008);
                            d.select(2043, 0);
                            d.ok();
                        }),
              IDOK);
    EXPECT_EQ(data.quoin, 0);
    EXPECT_EQ(data.side, JnDbRevealsData::kSide2);
    EXPECT_NEAR(data.distance2, 0.065, 1e-12);
    EXPECT_DOUBLE_EQ(data.angle, 45.0);
    EXPECT_EQ(applyTo, 0);
    JnUiParametricalRevealsDlg dialog(nullptr);
    EXPECT_EQ(dialog.getHelpId(), 25006u);
}

// Windows in a wall, and the command around the dialog.
class RevealsCommandTest : public RevealsTest {
protected:
    void SetUp() override {
        RevealsTest::SetUp();
        auto* style = new QelDbLayeredWallStyle;
        ASSERT_EQ(style->setLayers({{L"L", 200}, {L"L", 100}}), Korv::eOk);
        KvDbObjectId styleId;
        ASSERT_EQ(QelDict(L"QEL_WALL_STYLES", QelDbWallStyle::desc(), db).addNewRecord(L"S", style, styleId),
                  Korv::eOk);
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5000, 0, 0), 300, 2500), Korv::eOk);
        ASSERT_EQ(w->setStyleId(styleId), Korv::eOk);
        wall = testkit::addEntity(db, w);
        inWall = anchored(new QelDbWindow);
        free = testkit::addEntity(db, new QelDbWindow);
    }
    KvDbObjectId anchored(QelDbGeo* object) {
        const KvDbObjectId id = testkit::addEntity(db, object);
        QelDbGeo* o = nullptr;
        EXPECT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
        QelDbWall* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, wall, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(qelarch::tieToWall(o, w), Korv::eOk);
        w->close();
        o->close();
        return id;
    }
    Korv::ErrorStatus reveals(const std::vector<KvDbObjectId>& selection) {
        kvcore::InputQueue::instance().select(selection);
        return KvEdCommandStack::instance().runCommand(L"ZEVA_PARAMETRICALREVEALS");
    }
    static CString stored(const wchar_t* name) {
        QzRegistry_ reg(CString(L"Window\\Reveals"), KvDb::kForRead, CString(), false);
        CString text;
        (void)reg.getString(name, text);
        return text;
    }
    KvDbObjectId wall, inWall, free;
};

TEST_F(RevealsCommandTest, NoAnchoredObjectMeansNoDialog) {
    EXPECT_EQ(reveals({free, wall}), Korv::eOk);
    EXPECT_EQ(messages(4008), 1);
}

TEST_F(RevealsCommandTest, OkAppliesAndStoresTheRevealAndCancelDoesNeither) {
    ui().expectDialog({L"ZevaWindowUi", 1006}, [](Driver& d) {
        EXPECT_EQ(d.selection(2043), 0) << "the stored defaults on first use";
        EXPECT_EQ(d.text(2045), CKvUiNumericEdit::format(65, CKvUiNumericEdit::kLength));
        d.select(2043, 1).select(2042, 0).type(2045, L"30");
        d.ok();
    });
    EXPECT_EQ(reveals({free, inWall}), Korv::eOk);
    EXPECT_EQ(messages(4009), 0) << kv::toUtf8(transcript());
    JnDbRevealsData applied;
    KvDbObjectIdArray one;
    one.append(inWall);
    ASSERT_TRUE(JnDbWindowManager::instance().getRevealsDataOfSelection(one, applied));
    EXPECT_EQ(applied.quoin, JnDbRevealsData::kQuoin1);
    EXPECT_NEAR(applied.distance2, 30.0, 1e-9);
    EXPECT_STREQ(stored(L"Reveal_quoin").GetString(), L"1");

    // The next run starts from the opening's reveal; Cancel changes nothing.
    ui().expectDialog({L"ZevaWindowUi", 1006}, [](Driver& d) {
        EXPECT_EQ(d.selection(2043), 1);
        d.select(2043, 2);
        d.cancel();
    });
    EXPECT_EQ(reveals({inWall}), Korv::eOk);
    ASSERT_TRUE(JnDbWindowManager::instance().getRevealsDataOfSelection(one, applied));
    EXPECT_EQ(applied.quoin, JnDbRevealsData::kQuoin1);
    EXPECT_STREQ(stored(L"Reveal_quoin").GetString(), L"1");
}

} // namespace

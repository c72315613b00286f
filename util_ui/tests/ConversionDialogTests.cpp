// The conversion dialog on a drawing C:\plans\house.dwg with the working folder C:\out: what it
// proposes from the stored settings, how the modes change the formats and the target name, what
// OK stores, and the target checks that keep it open.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaUtilUi/JnUi2DElementsDialog.h"
#include "ZevaUtilUi/JnUiObjectFreeJob.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdXref.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/files.h"
#include "kvwin/user.h"
#include "qelbase/QelResMgr.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace {

using D = JnUi2DElementsDialog;

class ConversionDialogTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaUtilUi"));
        for (const char* folder : {"/plans", "/out"}) ASSERT_EQ(::mkdir((driveC() + folder).c_str(), 0755), 0);
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n@saveas C:\\plans\\house.dwg\n", &error)) << kv::toUtf8(error);
        ASSERT_TRUE(::SetCurrentDirectoryW(L"C:\\out"));
    }
    static void store(std::initializer_list<std::pair<const wchar_t*, bool>> flags, const wchar_t* fileName,
                      const wchar_t* format) {
        QzRegistry_ reg(L"D2Utilities", KvDb::kForWrite, L"", false);
        for (const auto& [name, on] : flags) ASSERT_TRUE(reg.setBool(name, on));
        ASSERT_TRUE(reg.setString(L"FileName", fileName));
        ASSERT_TRUE(reg.setString(L"SaveFormat", format));
    }
    static std::wstring stored(const wchar_t* name) {
        QzRegistry_ reg(L"D2Utilities", KvDb::kForRead, L"", false);
        CString value;
        (void)reg.getString(name, value);
        return value.GetString();
    }
    static bool storedFlag(const wchar_t* name) {
        QzRegistry_ reg(L"D2Utilities", KvDb::kForRead, L"", false);
        bool on = false;
        (void)reg.getBool(name, on, L"0");
        return on;
    }
    static std::wstring baseText(unsigned id) { return QelResMgr::getString(L"ZevaBaseUi", id); }
    // The entries of the format list.
    static std::vector<std::wstring> formats(kvui::DialogDriver& d) {
        std::vector<std::wstring> out;
        HWND combo = d.control(D::kFormat);
        const int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            wchar_t text[256] = {0};
            SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    // Collects the message boxes' texts, answering each with `answer`.
    void collectBoxes(std::vector<std::wstring>& texts, int count, int answer = IDOK) {
        for (int i = 0; i < count; ++i)
            ui().expectMessageBox([&texts, answer](const kvui::MessageBoxRequest& r) {
                texts.push_back(r.text);
                return answer;
            });
    }
};

TEST_F(ConversionDialogTest, WithNothingStoredModeOneThenTheFormatsAndNameFollowTheModeAndOkStoresThem) {
    std::vector<std::wstring> boxes;
    collectBoxes(boxes, 1);
    D dialog;
    ui().expectDialog({L"ZevaUtilUi", 10056}, [&](kvui::DialogDriver& d) {
        EXPECT_EQ(d.checked(D::kModeInPlace), 1);
        EXPECT_EQ(d.text(D::kFileName), L"C:\\out\\house.dwg");
        EXPECT_FALSE(IsWindowEnabled(d.control(D::kFileName)));
        EXPECT_EQ(formats(d), std::vector<std::wstring>{L"Korvex 2018 Drawing (*.dwg)"});
        EXPECT_FALSE(IsWindowEnabled(d.control(D::kFormat)));
        EXPECT_FALSE(IsWindowEnabled(d.control(D::kIncludeXRefs))) << "the drawing has no external reference";
        EXPECT_FALSE(IsWindowEnabled(d.control(D::kAllLayouts))) << "no layout holds an entity";

        d.click(D::kModeDxf);
        const std::vector<std::wstring> dxf = formats(d);
        ASSERT_EQ(dxf.size(), 7u);
        EXPECT_EQ(dxf.front(), L"Korvex R12/Miro DXF (*.dxf)") << "code 1 first";
        EXPECT_EQ(dxf.back(), L"Korvex 2018 DXF (*.dxf)");
        EXPECT_EQ(d.selection(D::kFormat), 0);
        EXPECT_EQ(d.text(D::kFileName), L"C:\\out\\house.dxf");
        EXPECT_TRUE(IsWindowEnabled(d.control(D::kFileName)));
        EXPECT_FALSE(IsWindowEnabled(d.control(D::kSuperscripts)));

        d.select(D::kFormat, L"Korvex 2018 DXF (*.dxf)");
        d.click(D::kModeDwg);
        const std::vector<std::wstring> dwg = formats(d);
        ASSERT_EQ(dwg.size(), 6u);
        EXPECT_EQ(d.selection(D::kFormat), 0) << "the DXF code is not among the drawings: the first";
        EXPECT_EQ(dwg.front(), L"Korvex 2000 Drawing (*.dwg)");
        EXPECT_EQ(d.text(D::kFileName), L"C:\\out\\house.dwg");
        EXPECT_TRUE(IsWindowEnabled(d.control(D::kSuperscripts)));
        EXPECT_FALSE(IsWindowEnabled(d.control(D::kNeglectAreas)));

        d.click(D::kModeObjectFree);
        EXPECT_EQ(formats(d), std::vector<std::wstring>{L"Korvex 2000 Drawing (*.dwg)"}) << "the last chosen format";
        EXPECT_FALSE(IsWindowEnabled(d.control(D::kFormat)));
        EXPECT_TRUE(IsWindowEnabled(d.control(D::kNeglectAreas)));
        EXPECT_FALSE(IsWindowEnabled(d.control(D::kPartsToBlocks)));
        d.click(D::kModeDwg);
        d.ok();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], baseText(10624)) << "the unknown stored format, once";
    EXPECT_EQ(dialog.settings.mode, 2);
    EXPECT_EQ(dialog.settings.saveFormat, 12);
    EXPECT_EQ(dialog.settings.fileName, CString(L"C:\\out\\house.dwg"));
    EXPECT_FALSE(storedFlag(L"CommandQZP"));
    EXPECT_TRUE(storedFlag(L"CommandDWG"));
    EXPECT_FALSE(storedFlag(L"CommandDXF"));
    EXPECT_FALSE(storedFlag(L"CommandPFREE"));
    EXPECT_EQ(stored(L"SaveFormat"), L"2000_dwg");
    EXPECT_EQ(stored(L"FileName"), L"C:\\out\\house.dwg");
}

TEST_F(ConversionDialogTest, TheStoredFolderStaysATypedNameGetsTheModesExtensionAndAMissingFolderKeepsTheDialogOpen) {
    store({{L"CommandDWG", true}, {L"CheckIncludeXRefs", true}, {L"CheckBPartsToBlocks", true}}, L"D:\\plans\\old.dxf",
          L"2018_dwg");
    std::vector<std::wstring> boxes;
    collectBoxes(boxes, 1);
    D dialog;
    ui().expectDialog({L"ZevaUtilUi", 10056}, [&](kvui::DialogDriver& d) {
        EXPECT_EQ(d.checked(D::kModeDwg), 1);
        EXPECT_EQ(d.checked(D::kPartsToBlocks), 1);
        EXPECT_EQ(d.checked(D::kIncludeXRefs), 0) << "no external reference: cleared";
        EXPECT_EQ(d.text(D::kFileName), L"D:\\plans\\house.dwg");
        EXPECT_EQ(d.text(D::kFormat), L"Korvex 2018 Drawing (*.dwg)");
        d.type(D::kFileName, L"C:\\x\\plan.txt");
        d.leave();
        EXPECT_EQ(d.text(D::kFileName), L"C:\\x\\plan.dwg");
        d.ok();
        EXPECT_FALSE(d.ended()) << "the folder C:\\x does not exist";
        d.cancel();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], baseText(10625));
    EXPECT_EQ(stored(L"FileName"), L"D:\\plans\\old.dxf") << "cancel stores nothing";
    EXPECT_FALSE(dialog.settings.includeXRefs);
}

TEST_F(ConversionDialogTest, AnExistingTypedTargetIsReplacedOnlyWhenConfirmedAndAPickedOneWithoutAsking) {
    store({{L"CommandDWG", true}, {L"CommandDXF", true}}, L"C:\\out\\x.dxf", L"2013_dxf");
    std::vector<std::wstring> boxes;
    collectBoxes(boxes, 1, IDNO);
    std::FILE* existing = _wfopen(L"C:\\out\\house.dxf", L"wb");
    ASSERT_NE(existing, nullptr);
    std::fclose(existing);
    ui().expectFile(L"C:\\out\\house.dxf");
    D dialog;
    ui().expectDialog({L"ZevaUtilUi", 10056}, [&](kvui::DialogDriver& d) {
        EXPECT_EQ(d.checked(D::kModeDxf), 1) << "the last stored mode wins";
        EXPECT_EQ(d.text(D::kFormat), L"Korvex 2013 DXF (*.dxf)");
        d.type(D::kFileName, L"C:\\out\\");
        d.leave();
        EXPECT_EQ(d.text(D::kFileName), L"C:\\out\\house.dxf") << "a folder gets the drawing's name";
        d.ok();
        EXPECT_FALSE(d.ended()) << "replacing declined";
        d.click(D::kBrowse);
        d.ok();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(boxes.size(), 1u) << "a picked file is not asked for again";
    EXPECT_EQ(boxes[0], baseText(10621));
    EXPECT_EQ(stored(L"SaveFormat"), L"2013_dxf");
    EXPECT_EQ(stored(L"FileName"), L"C:\\out\\house.dxf");
    EXPECT_TRUE(storedFlag(L"CommandDXF"));
    EXPECT_FALSE(storedFlag(L"CommandDWG"));
}

TEST_F(ConversionDialogTest, ANameTypedJustBeforeOkIsTheOneChecked) {
    store({{L"CommandDWG", true}}, L"C:\\out\\x.dwg", L"2018_dwg");
    std::vector<std::wstring> boxes;
    collectBoxes(boxes, 1);
    D dialog;
    ui().expectDialog({L"ZevaUtilUi", 10056}, [&](kvui::DialogDriver& d) {
        d.type(D::kFileName, L"C:\\missing\\plan.dwg");
        d.key(VK_RETURN);
        EXPECT_FALSE(d.ended()) << "the typed folder does not exist";
        d.cancel();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], baseText(10625));
}

// An emptied target (nothing, or only blanks) names no folder: OK refuses it as it refuses a
// missing folder, in each mode that writes a file, instead of writing into the working folder.
TEST_F(ConversionDialogTest, AnEmptiedTargetIsRefusedLikeAMissingFolder) {
    store({{L"CommandDWG", true}}, L"C:\\out\\x.dwg", L"2018_dwg");
    std::vector<std::wstring> boxes;
    collectBoxes(boxes, 3);
    D dialog;
    ui().expectDialog({L"ZevaUtilUi", 10056}, [&](kvui::DialogDriver& d) {
        const struct {
            UINT mode;
            const wchar_t* typed;
        } cases[] = {{D::kModeDwg, L""}, {D::kModeDxf, L"   "}, {D::kModeObjectFree, L""}};
        for (const auto& c : cases) {
            d.click(c.mode);
            d.type(D::kFileName, c.typed);
            d.key(VK_RETURN);
            EXPECT_FALSE(d.ended()) << "an empty target";
        }
        d.cancel();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(boxes.size(), 3u);
    for (const std::wstring& box : boxes) EXPECT_EQ(box, baseText(10625));
    EXPECT_EQ(stored(L"FileName"), L"C:\\out\\x.dwg") << "nothing was stored";
}

TEST_F(ConversionDialogTest, LayoutsCountOnlyWithEntitiesAndExternalReferencesUnlockTheirOptions) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    ASSERT_NE(db, nullptr);
    EXPECT_FALSE(hasPaperSpaceContent()) << "an empty layout";
    EXPECT_FALSE(hasExternalReferences());
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    EXPECT_FALSE(hasPaperSpaceContent()) << "the model space does not count";
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), db->paperSpaceId());
    EXPECT_TRUE(hasPaperSpaceContent());
    {
        KvDbDatabase other;
        ASSERT_EQ(other.saveAs(L"C:\\plans\\ref.dwg"), Korv::eOk);
    }
    ASSERT_EQ(kvedXrefAttach(L"C:\\plans\\ref.dwg", L"REF"), Korv::eOk);
    EXPECT_TRUE(hasExternalReferences());

    store({{L"CommandQZP", true},
           {L"CheckIncludeXRefs", true},
           {L"CheckIncludeAllLayouts", true},
           {L"CheckBind", true},
           {L"CheckInsert", true}},
          L"", L"2018_dwg");
    D dialog;
    ui().expectDialog({L"ZevaUtilUi", 10056}, [&](kvui::DialogDriver& d) {
        EXPECT_EQ(d.checked(D::kAllLayouts), 1);
        EXPECT_TRUE(IsWindowEnabled(d.control(D::kAllLayouts)));
        EXPECT_EQ(d.checked(D::kIncludeXRefs), 1);
        EXPECT_EQ(d.checked(D::kInsert), 1) << "insert wins when both are stored";
        EXPECT_EQ(d.checked(D::kBind), 0);
        EXPECT_TRUE(IsWindowEnabled(d.control(D::kBind)));
        d.click(D::kIncludeXRefs);
        EXPECT_FALSE(IsWindowEnabled(d.control(D::kBind)));
        EXPECT_FALSE(IsWindowEnabled(d.control(D::kInsert)));
        d.ok();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(dialog.settings.includeXRefs);
    EXPECT_TRUE(dialog.settings.insertXRefs);
    EXPECT_TRUE(storedFlag(L"CommandQZP"));
}

TEST(ConversionFormats, CodesAndTextsAreFoundExactly) {
    std::map<int, CString> map = {{12, L"Korvex 2000 Drawing (*.dwg)"}, {65, L"Korvex 2018 DXF (*.dxf)"}};
    EXPECT_EQ(D::findFormatCode(map, L"Korvex 2018 DXF (*.dxf)"), 65);
    EXPECT_EQ(D::findFormatCode(map, L"korvex 2018 dxf (*.dxf)"), -1) << "case counts";
    EXPECT_EQ(D::findFormatText(map, 12), CString(L"Korvex 2000 Drawing (*.dwg)"));
    EXPECT_TRUE(D::findFormatText(map, 99).IsEmpty());
}

} // namespace

namespace {
TEST(ObjectFreeJob, OnlyTheSystemsPrefixesWithTheirCaseMakeASystemClass) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"ZevaDbAreaRoom", true},
        {L"ZevaDictAreaRoomStyle", true},
        {L"ZevaQntIdentifier", true},
        {L"ZevaGeProfile", true},
        {L"ZevaUiAppD2utilities", false},
        {L"zevaDbX", false},
        {L"ZevaIfAreas", false},
        {L"QelDbWall", false},
        {L"Zeva", false},
        {L"", false},
    };
    for (const auto& [name, system] : cases)
        EXPECT_EQ(JnUiObjectFreeJob::isSystemClass(name), system) << kv::toUtf8(name);
    EXPECT_FALSE(JnUiObjectFreeJob::isSystemClass(nullptr));
    JnUiObjectFreeJob job;
    EXPECT_EQ(job.settings.saveFormat, -1);
    EXPECT_EQ(job.removedCount, 0u);
}
} // namespace

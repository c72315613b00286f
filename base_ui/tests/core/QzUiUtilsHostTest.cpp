// The utilities' host queries, line weights, file lists, summary information
// of compound files, drop-down sizes and text shortening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "ZevaBaseUi/QzUiUtils.h"
#include "kvbase/WinPath.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "mfcx/collections.h"
#include "mfcx/controls.h"
#include "mfcx/gdi.h"
#include "kvdb/KvDbDictionary.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelCore.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/CompoundFile.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"
#include "testkit/UiFixture.h"

namespace {

class QzUiUtilsHostTest : public testkit::UiFixture {};

TEST_F(QzUiUtilsHostTest, LineWeightNamesMapBackExactly) {
    CStringArray names;
    QzUiUtils::getLineWeightNames(names);
    ASSERT_EQ(names.GetSize(), 27);
    EXPECT_EQ(std::wstring(names[0].GetString()), L"VonLayer");
    EXPECT_EQ(std::wstring(names[2].GetString()), L"Vorgabe");
    EXPECT_EQ(std::wstring(names[10].GetString()), L"0,25 mm");
    EXPECT_EQ(QzUiUtils::getLineWeightFromName(L"0,25 mm"), 25);
    EXPECT_EQ(QzUiUtils::getLineWeightFromName(L"VonBlock"), -2);
    EXPECT_EQ(QzUiUtils::getLineWeightFromName(L"0,25 MM"), -2) << "letter case counts";
    EXPECT_EQ(QzUiUtils::getLineWeightFromName(L"0,26 mm"), -2);
}

TEST_F(QzUiUtilsHostTest, FilesEndingWithAnEndingInAnyCase) {
    const std::string dir = tempDir() + "/files";
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/folder.dwg").c_str(), 0755);
    for (const char* n : {"a.dwg", "B.Dwg", ".dwg", "c.txt", "dwg"}) std::ofstream(dir + "/" + n) << "x";
    QzArray<CString> files;
    QzUiUtils::getFilesFromDir((kv::WinPath::toWindows(dir) + L"\\*").c_str(), L".DWG", files);
    std::vector<std::wstring> names;
    for (INT_PTR i = 0; i < files.GetSize(); ++i) names.emplace_back(files[i].GetString());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"B.Dwg", L"a.dwg"}));
    QzArray<CString> none;
    QzUiUtils::getFilesFromDir(L"C:\\does\\not\\exist\\*", L".dwg", none);
    EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(QzUiUtilsHostTest, SummaryInformationOfACompoundFile) {
    const std::string path = tempDir() + "/plan.doc";
    ASSERT_TRUE(testkit::writeCompoundFile(path, "\005SummaryInformation",
                                           testkit::summaryInformation({{2, testkit::textProperty("Plan EG")},
                                                                        {4, testkit::textProperty("Anna Muster")},
                                                                        {15, testkit::intProperty(1234)},
                                                                        {16, testkit::intProperty(-5)},
                                                                        {99, testkit::intProperty(1)}})));
    SUMMARYINFO info;
    std::memset(&info, 0x55, sizeof info);
    ASSERT_EQ(QzUiUtils::Get_SummaryInfo(kv::WinPath::toWindows(path).c_str(), &info), 1);
    EXPECT_EQ(std::wstring(info.title), L"Plan EG");
    EXPECT_EQ(std::wstring(info.author), L"Anna Muster");
    EXPECT_EQ(std::wstring(info.wordCount), L"1234");
    EXPECT_EQ(std::wstring(info.charCount), L"-5");
    EXPECT_EQ(std::wstring(info.subject), L"");

    // A plain file: 0 and empty fields.
    const std::string plain = tempDir() + "/plain.txt";
    std::ofstream(plain) << "kein Verbunddokument";
    std::memset(&info, 0x55, sizeof info);
    EXPECT_EQ(QzUiUtils::Get_SummaryInfo(kv::WinPath::toWindows(plain).c_str(), &info), 0);
    EXPECT_EQ(info.title[0], 0);
    EXPECT_EQ(info.charCount[0], 0);
    EXPECT_EQ(QzUiUtils::Get_SummaryInfo(L"C:\\fehlt.doc", &info), 0);

    // Byte counts and offsets from the file that point past the stream, and a
    // text longer than a field: bounded, nothing overrun.
    const std::string bad = tempDir() + "/bad.doc";
    ASSERT_TRUE(
        testkit::writeCompoundFile(bad, "\005SummaryInformation",
                                   testkit::summaryInformation({{2, testkit::textProperty("x", 0xFFFFFFF0u)},
                                                                {3, testkit::textProperty(std::string(900, 'L'))},
                                                                {4, testkit::textProperty("Ende")}})));
    ASSERT_EQ(QzUiUtils::Get_SummaryInfo(kv::WinPath::toWindows(bad).c_str(), &info), 1);
    EXPECT_EQ(std::wcslen(info.subject), 511u);
    EXPECT_EQ(std::wstring(info.author), L"Ende");
    std::string cut = testkit::summaryInformation({{2, testkit::textProperty("Plan")}});
    cut[44] = '\x70'; // the section offset points past the stream
    ASSERT_TRUE(testkit::writeCompoundFile(bad, "\005SummaryInformation", cut));
    EXPECT_EQ(QzUiUtils::Get_SummaryInfo(kv::WinPath::toWindows(bad).c_str(), &info), 1);
    EXPECT_EQ(info.title[0], 0);
}

TEST_F(QzUiUtilsHostTest, HostStatesAndDocuments) {
    KvApDocument* doc = nullptr;
    ASSERT_EQ(KvApDocManager::instance().newDocument(doc), Korv::eOk);
    const std::wstring name = doc->fileName();
    std::wstring other = name;
    std::transform(other.begin(), other.end(), other.begin(), ::towupper);
    EXPECT_TRUE(QzUiUtils::isDocOpened(other.c_str()));
    EXPECT_FALSE(QzUiUtils::isDocOpened(L""));
    EXPECT_FALSE(QzUiUtils::isDocOpened(nullptr));

    EXPECT_FALSE(QzUiUtils::isDwgCompareActivated());
    QelCore::dwgCompareService()->stateFor(doc)->setActive(true);
    EXPECT_TRUE(QzUiUtils::isDwgCompareActivated());
    QelCore::dwgCompareService()->forget(doc);

    EXPECT_FALSE(QzUiUtils::isRefeditActivated());
    resbuf rb = {};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<wchar_t*>(L"Tisch");
    ASSERT_EQ(kvedSetVar(L"REFEDITNAME", &rb), RTNORM);
    EXPECT_TRUE(QzUiUtils::isRefeditActivated());
    rb.resval.rstring = const_cast<wchar_t*>(L"");
    ASSERT_EQ(kvedSetVar(L"REFEDITNAME", &rb), RTNORM);

    EXPECT_EQ(QzUiUtils::setElevation(2.5), RTNORM);
    EXPECT_DOUBLE_EQ(QzUiUtils::defaultElevation(), 2.5);
    EXPECT_EQ(QzUiUtils::setElevation(2.5 + 1e-13), RTNORM) << "unchanged";
    EXPECT_EQ(QzUiUtils::setElevation(0.0), RTNORM);
    EXPECT_DOUBLE_EQ(QzUiUtils::scaleFactor(doc->database(), false), QzUiUtils::scaleFactor(doc->database(), false));
    EXPECT_DOUBLE_EQ(QzUiUtils::scaleFactor(nullptr, true), 1.0);

    QelUiPrEntitySet prompt;
    EXPECT_EQ(QzUiUtils::fillPrompt(prompt, nullptr), Korv::eNothingThere);
    QzArray<KvRxClass*> classes;
    classes.Add(nullptr);
    classes.Add(KvDbObject::desc());
    EXPECT_EQ(QzUiUtils::fillPrompt(prompt, &classes), Korv::eOk);
    EXPECT_EQ(prompt.allowedClasses().size(), 1u);
    (void)KvApDocManager::instance().closeDocument(doc);
}

TEST_F(QzUiUtilsHostTest, DropDownHeightAndShortenedTexts) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, L"Static", L"", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    CComboBox box;
    ASSERT_TRUE(box.Create(CBS_DROPDOWNLIST, CRect(10, 10, 150, 30), &parent, 100));
    QzUiUtils::setComboBoxDropDownSize(box, 10);
    const int field = static_cast<int>(box.SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)));
    const int item = static_cast<int>(box.SendMessage(CB_GETITEMHEIGHT, 0));
    // The field keeps its height; the dropped list takes the rest of the height given.
    CRect r, list;
    box.GetWindowRect(&r);
    ::GetWindowRect(::GetDlgItem(box.GetSafeHwnd(), 1000), &list);
    EXPECT_EQ(r.Height(), 21);
    EXPECT_EQ(r.Height() + list.Height(), field + 11 * item + 4 * GetSystemMetrics(SM_CYEDGE));

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_STREQ(fitTextToWidth(&dc, L"Wand", 500, 0), L"Wand");
    const std::wstring longText(300, L'W');
    const std::wstring fitted = fitTextToWidth(&dc, longText.c_str(), 200, 0);
    ASSERT_GE(fitted.size(), 4u);
    EXPECT_EQ(fitted.substr(fitted.size() - 4), L" ...");
    EXPECT_LE(fitted.size(), 259u);
    EXPECT_LT(dc.GetTextExtent(CString(fitted.substr(0, fitted.size() - 1).c_str())).cx, 200);
    EXPECT_EQ(std::wstring(fitTextToWidth(&dc, longText.c_str(), 1, 0)), L"W ...")
        << "nothing fits: the first character";
}

TEST_F(QzUiUtilsHostTest, DoorOpeningPercentOnTheDisplayPropertiesInForce) {
    KvDbDatabase db(true, false);
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    auto* style = new QelDbDoorStyle();
    KvDbObjectId styleId;
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(nod->setAt(L"TEST_DOOR_STYLE", style, styleId), Korv::eOk);
    nod->close();
    style->close();
    auto* door = new QelDbDoor();
    ASSERT_EQ(door->setStyleId(styleId), Korv::eOk);
    const KvDbObjectId doorId = testkit::addEntity(&db, door);

    KvDbObjectId rep;
    ASSERT_EQ(QzUiUtils::getModelDispRep(QelDbDoor::desc(), QelDispRepManager::currentConfiguration(&db), rep, &db),
              Korv::eOk);
    EXPECT_EQ(QzUiUtils::getModelDispRep(QelDbDoor::desc(), KvDbObjectId(), rep, &db), Korv::eBadInput);

    QelDbDoor* open = nullptr;
    ASSERT_EQ(kvdbOpenObject(open, doorId, KvDb::kForRead), Korv::eOk);
    bool oldOverride = true;
    unsigned char oldPercent = 0;
    ASSERT_EQ(QzUiUtils::setDoorOpeningPercent(open, true, 40, oldOverride, oldPercent, nullptr, nullptr, &db),
              Korv::eOk);
    EXPECT_FALSE(oldOverride);
    EXPECT_EQ(oldPercent, 90) << "the representation's defaults";
    ASSERT_EQ(QzUiUtils::setDoorOpeningPercent(open, false, 75, oldOverride, oldPercent, nullptr, nullptr, &db),
              Korv::eOk);
    EXPECT_TRUE(oldOverride);
    EXPECT_EQ(oldPercent, 40);
    EXPECT_EQ(QzUiUtils::setDoorOpeningPercent(nullptr, false, 75, oldOverride, oldPercent, nullptr, nullptr, &db),
              Korv::eNothingThere);
    open->close();

    auto* bare = new QelDbDoor(); // a door without a door style
    const KvDbObjectId bareId = testkit::addEntity(&db, bare);
    ASSERT_EQ(kvdbOpenObject(open, bareId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(QzUiUtils::setDoorOpeningPercent(open, false, 75, oldOverride, oldPercent, nullptr, nullptr, &db),
              Korv::eNothingThere);
    open->close();
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

} // namespace

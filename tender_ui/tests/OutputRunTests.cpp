// The output run: stored settings, file names and folders, the writers driven in order,
// the final message, the refusals, and the settings dialog with its owner-address grid.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TenderUiTestSupport.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaGaebExportUi/JnUiDlgGaebSettings.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebOptionsGrid.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaGaebExportUi/JnUiGaebOutputWriter.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/resbuf.h"
#include "kvrx/KvRxDictionary.h"
#include "kvbase/WinPath.h"
#include "kvwin/files.h"
#include "mfcx/CFile.h"
#include "mfcx/CWnd.h"
#include "qelbase/QelCore.h"
#include "qelproject/QelPropertySets.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"

namespace {

using Manager = JnUiGaebOutputManager;

// An areas service that hands out one room and `walls` walls and knows no ranges.
class FakeTenderAreas : public ZevaIfAreas {
public:
    Korv::ErrorStatus collectBpQuantities(QzArray<QzQntEntityData>& records, const CString&,
                                          QzProgressMeter*) override {
        if (!element.isNull()) {
            // The drawing's 2D element, 5 x 2.5, as the take-off gives it.
            QzQntEntityData record;
            record.setType(QzQntEntityType::k2dElement);
            record.setDescription(L"Fläche");
            QzQnt2dElementsData q;
            q.length = 15;
            q.area = 12.5;
            q.mainIds.Add(1);
            q.objectId = element;
            record.setQuantities(&q);
            record.setEntityId(QzDbObjectId(element, KvDbHandle(), QzArray<KvDbHandle>()));
            records.Add(record);
        }
        for (int i = 0; i < walls; ++i) {
            QzQntEntityData wall;
            wall.setType(QzQntEntityType::kWall);
            QzQntWallData q;
            q.area = 10;
            q.mainIds.Add(static_cast<unsigned>(i + 1));
            wall.setQuantities(&q);
            records.Add(wall);
        }
        return Korv::eOk;
    }
    Korv::ErrorStatus collectRoomQuantities(JnDbQntRoomCalculationData& rooms, const CString&,
                                            QzProgressMeter*) override {
        QzQntRoomData room;
        room.faces.Add(QzQntSubEntityData());
        rooms.setRoomAt(0, room);
        return Korv::eOk;
    }
    int walls = 1;
    KvDbObjectId element; ///< a 2D element of the drawing handed out before the walls, none when null
};

// Puts the fake in place of the areas service for the life of the object.
class AreasServiceSwap {
public:
    explicit AreasServiceSwap(KvRxObject* replacement) {
        KvRxDictionary* classes = kvrxClassDictionary();
        mSettings = classes ? dynamic_cast<KvRxClass*>(classes->at(L"ZevaDbVarsAreasQuantities")) : nullptr;
        if (mSettings == nullptr) return;
        mOriginal = mSettings->delX(ZevaIfAreas::desc());
        if (replacement != nullptr) (void)mSettings->addX(ZevaIfAreas::desc(), replacement);
    }
    ~AreasServiceSwap() {
        if (mSettings == nullptr) return;
        (void)mSettings->delX(ZevaIfAreas::desc());
        if (mOriginal != nullptr) (void)mSettings->addX(ZevaIfAreas::desc(), mOriginal);
    }
    AreasServiceSwap(const AreasServiceSwap&) = delete;
    AreasServiceSwap& operator=(const AreasServiceSwap&) = delete;

private:
    KvRxClass* mSettings = nullptr;
    KvRxObject* mOriginal = nullptr;
};

// Keeps what the writers report of the writes of one test.
class WriteRecorder : public JnUiGaebOutputWriter::Observer {
public:
    void written(const JnUiGaebOutputWriter::Handed& write) override { writes.Add(write); }
    QzArray<JnUiGaebOutputWriter::Handed> writes;
};


// A work position "NAME" (unit m2, AREA) for objects of `kind`, as the tender sheet assigns it.
JnDbExtCatalogData positionFor(const wchar_t* name, const wchar_t* code, int kind) {
    JnDbExtCatalogData position;
    position.setCatalogType(0);
    position.setName(name);
    position.setCode(code);
    position.setQuantityUnit(L"m2");
    position.setFormula(L"AREA");
    JnDbMatId key = position.getMatId();
    key.setApplySrc(JnDbMatId::kObjectSelection);
    key.setObjectType(kind);
    position.setMatId(key);
    return position;
}

// The short texts of the positions a GAEB 2000 bill holds, in its order.
std::vector<std::string> billPositions(const CString& path) {
    std::ifstream in(kv::WinPath::toNative(path.GetString()), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    for (size_t at = text.find("[Kurztext]"); at != std::string::npos; at = text.find("[Kurztext]", at + 1)) {
        const size_t start = at + 10;
        out.push_back(text.substr(start, text.find("[end]", start) - start));
    }
    return out;
}

class TenderOutputRunTest : public gaebuitest::TenderHostTest {
protected:
    void SetUp() override {
        TenderHostTest::SetUp();
        JnUiGaebOutputWriter::setObserver(&mWrites);
        JnUiGaebDialogManager::instance()->setMode(-1);
    }
    void TearDown() override {
        JnUiGaebOutputWriter::setObserver(nullptr);
        setSysVar(L"REFEDITNAME", L"");
        setComparison(false);
        JnUiGaebDialogManager::instance()->setMode(-1);
        TenderHostTest::TearDown();
    }
    static void setSysVar(const wchar_t* name, const wchar_t* text) {
        resbuf rb = {};
        rb.restype = RTSTR;
        rb.resval.rstring = const_cast<wchar_t*>(text);
        ASSERT_EQ(kvedSetVar(name, &rb), RTNORM);
    }
    static void setComparison(bool on) {
        if (QelDwgCompareState* state =
                QelCore::dwgCompareService()->stateFor(KvApDocManager::instance().curDocument()))
            state->setActive(on);
    }
    static void setTenderFolder(const wchar_t* folder) {
        QzRegistry_ registry(L"Area_Eval", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(registry.setString(L"GAEBPath", folder));
    }
    static JnUiGaebOutputSettingsData settings(const wchar_t* phase, int format) {
        JnUiGaebOutputSettingsData s;
        s.phase = phase;
        s.projectName = L"Haus";
        s.currency = L"EUR Euro";
        s.format = format;
        return s;
    }
    // The next message box's text, answered with OK.
    std::wstring* expectBox() {
        auto text = std::make_shared<std::wstring>();
        mBoxes.push_back(text);
        ui().expectMessageBox([text](const kvui::MessageBoxRequest& r) {
            *text = r.text;
            return IDOK;
        });
        return text.get();
    }
    static std::wstring listing(std::initializer_list<const wchar_t*> files) {
        std::wstring text = gaebuitest::moduleText(L"ZevaGaebExportUi", 5319);
        for (const wchar_t* f : files) text += std::wstring(L"\n") + f;
        return text;
    }
    // The closing box's line for a bill that could not be written.
    static std::wstring notWritten(const std::wstring& path, const wchar_t* reason) {
        return path + L" konnte nicht geschrieben werden: " + reason;
    }
    static bool exists(const CString& path) {
        return ::GetFileAttributesW(path.GetString()) != INVALID_FILE_ATTRIBUTES;
    }
    Manager& output() { return *Manager::instance(); }
    const QzArray<JnUiGaebOutputWriter::Handed>& log() const { return mWrites.writes; }

    std::vector<std::shared_ptr<std::wstring>> mBoxes;
    WriteRecorder mWrites;
};

TEST_F(TenderOutputRunTest, FileNamesByFolderFormatAndPhase) {
    const CString base = Manager::baseFolder();
    const std::wstring app = ZevaUiAppGaebExport::getApp()->appFolder();
    ASSERT_FALSE(base.IsEmpty());
    EXPECT_EQ(std::wstring(base.GetString()) + L"\\", app.substr(0, app.rfind(L'\\', app.size() - 2) + 1))
        << "the application folder cut twice at its last backslash";
    struct Case {
        const wchar_t* folder;
        CString stem;
    } folders[] = {
        {L"E:\\Out\\", L"E:\\Out\\House"},
        {L"\\Projects\\Gaeb\\", base + L"\\Projects\\Gaeb\\House"},
        {L"\\\\srv\\share\\", L"\\\\srv\\share\\House"},
    };
    for (const Case& c : folders) EXPECT_EQ(Manager::pathStem(c.folder, base, L"House"), c.stem) << c.folder;
    struct Ext {
        const wchar_t* phase;
        int format;
        const wchar_t* extension;
    } extensions[] = {{L"D81", 1, L".x81"}, {L"d81", 1, L".x82"}, {L"", 1, L".x82"},   {L"D82", 1, L".x82"},
                      {L"D81", 2, L".p81"}, {L"D82", 2, L".p82"}, {L"D81", 3, L".x81"}};
    for (const Ext& e : extensions)
        EXPECT_EQ(Manager::outputExtension(settings(e.phase, e.format)), CString(e.extension)) << e.phase << e.format;
    db->setFilename(L"C:\\Plans\\House.dwg");
    EXPECT_EQ(Manager::drawingFileTitle(), CString(L"House"));
    db->setFilename(L"C:\\Plans\\Haus.v2.dwg");
    EXPECT_EQ(Manager::drawingFileTitle(), CString(L"Haus.v2"));
}

TEST_F(TenderOutputRunTest, AutomaticRunWritesTheRoomFileFirstAndListsBoth) {
    FakeTenderAreas areas;
    AreasServiceSwap swap(&areas);
    db->setFilename(L"C:\\Plans\\House.dwg");
    setTenderFolder(L"C:\\Out\\");
    const std::wstring* box = expectBox();
    EXPECT_TRUE(output().writeOutputFiles(settings(L"D81", 1)));
    // The room bill needs a room selection, which the fake calculation lacks.
    EXPECT_EQ(*box, listing({L"C:\\Out\\House_btm.x81"}));
    EXPECT_FALSE(exists(L"C:\\Out\\House_rmm.x81"));
    EXPECT_TRUE(exists(L"C:\\Out\\House_btm.x81"));
    ASSERT_EQ(log().GetSize(), 2);
    EXPECT_EQ(log()[0].format, CString(L"GAEB DA XML"));
    EXPECT_EQ(log()[0].mode, 3);
    EXPECT_EQ(log()[0].roomRangeFlags, 0x1F);
    EXPECT_EQ(log()[1].mode, 2);
    ASSERT_EQ(log()[1].bpRangeFlags1.GetSize(), 22);
    EXPECT_EQ(log()[1].bpRangeFlags1[0], 0xFFFFFBFFu);
    EXPECT_EQ(log()[1].settings.projectName, CString(L"Haus"));
    EXPECT_EQ(output().progress(), nullptr);
    EXPECT_EQ(output().getParentWindow(), nullptr);

    std::ofstream(kv::WinPath::toNative(L"C:\\Out\\House_btm.p81"), std::ios::binary) << "bill of quantities";
    const std::wstring* p = expectBox();
    EXPECT_TRUE(output().writeOutputFiles(settings(L"D82", 2)));
    // A GAEB 2000 room bill needs a room selection, which the fake calculation lacks. The
    // building-part bill holds no price: it is listed as the bill of phase 81 it was written as,
    // under a name of its own, and the bill of quantities of phase 81 stays as it was.
    EXPECT_EQ(*p, listing({L"C:\\Out\\House_btm_D82.p81"}));
    EXPECT_EQ(log()[log().GetSize() - 1].path, CString(L"C:\\Out\\House_btm_D82.p81"));
    {
        std::ifstream in(kv::WinPath::toNative(L"C:\\Out\\House_btm.p81"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                  "bill of quantities");
    }
    EXPECT_EQ(::GetFileAttributesW(L"C:\\Out\\House_btm.p82"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(log()[2].format, CString(L"GAEB 2000"));
}

TEST_F(TenderOutputRunTest, DefaultFolderBelowTheProductIsCreated) {
    FakeTenderAreas areas;
    AreasServiceSwap swap(&areas);
    db->setFilename(L"C:\\Plans\\House.dwg");
    const CString stem = Manager::pathStem(Manager::tenderFolder(), Manager::baseFolder(), L"House");
    EXPECT_EQ(stem, Manager::baseFolder() + L"\\Projects\\Gaeb\\House");
    const std::wstring* box = expectBox();
    EXPECT_TRUE(output().writeOutputFiles(settings(L"D81", 1)));
    EXPECT_TRUE(exists(stem + L"_btm.x81")) << *box;
}

TEST_F(TenderOutputRunTest, NothingWrittenGivesTheMessageAndNoFile) {
    db->setFilename(L"C:\\Plans\\House.dwg");
    {
        FakeTenderAreas areas;
        AreasServiceSwap swap(&areas);
        setTenderFolder(L"C:\\Missing\\Deeper\\"); // two levels: the folder cannot be made
        const std::wstring* box = expectBox();
        EXPECT_TRUE(output().writeOutputFiles(settings(L"D81", 1)));
        // The building-part bill had positions but no folder: it is named as not written.
        EXPECT_EQ(*box, gaebuitest::moduleText(L"ZevaGaebExportUi", 4052) + L"\n\n" +
                            gaebuitest::moduleText(L"ZevaGaebExportUi", 5320) + L"\n" +
                            notWritten(L"C:\\Missing\\Deeper\\House_btm.x81", L"Der Ordner besteht nicht"));
        EXPECT_FALSE(exists(L"C:\\Missing\\Deeper\\House_rmm.x81"));
        EXPECT_FALSE(log()[0].success);
    }
    {
        AreasServiceSwap none(nullptr); // no quantities module: the writers write nothing
        setTenderFolder(L"C:\\Out2\\");
        const std::wstring* box = expectBox();
        EXPECT_TRUE(output().writeOutputFiles(settings(L"D81", 1)));
        EXPECT_EQ(*box, gaebuitest::moduleText(L"ZevaGaebExportUi", 4052));
    }
    const std::wstring* box = expectBox();
    EXPECT_TRUE(output().writeOutputFiles(settings(L"D81", 7))); // a format without writer
    EXPECT_EQ(*box, gaebuitest::moduleText(L"ZevaGaebExportUi", 4052));
}

TEST_F(TenderOutputRunTest, RunsPrintNothingPerRecordAndKeepNothingOfTheirWrites) {
    FakeTenderAreas areas;
    AreasServiceSwap swap(&areas);
    db->setFilename(L"C:\\Plans\\House.dwg");
    setTenderFolder(L"C:\\Out\\");
    JnUiGaebOutputWriter::setObserver(nullptr); // as in the product
    // What one run adds to the command line and the transcript (its message box), for
    // one wall and for 200 walls, ten runs in a row: always the same.
    std::vector<size_t> added;
    for (int run = 0; run < 10; ++run) {
        areas.walls = run % 2 == 0 ? 1 : 200;
        const size_t before = transcript().size();
        const std::wstring* box = expectBox();
        EXPECT_TRUE(output().writeOutputFiles(settings(L"D81", run < 5 ? 1 : 2)));
        EXPECT_EQ(*box, listing({run < 5 ? L"C:\\Out\\House_btm.x81" : L"C:\\Out\\House_btm.p81"}));
        added.push_back(transcript().size() - before);
    }
    for (int run = 1; run < 10; ++run) EXPECT_EQ(added[run], added[run < 5 ? 0 : 5]) << run;
    EXPECT_EQ(log().GetSize(), 0);
}

TEST_F(TenderOutputRunTest, AnUnwritableTargetKeepsThePreviousBill) {
    FakeTenderAreas areas;
    AreasServiceSwap swap(&areas);
    db->setFilename(L"C:\\Plans\\House.dwg");
    setTenderFolder(L"C:\\Out\\");
    for (const int format : {1, 2}) {
        SCOPED_TRACE(format);
        const CString bill = format == 1 ? L"C:\\Out\\House_btm.x81" : L"C:\\Out\\House_btm.p81";
        const std::string native = kv::WinPath::toNative(bill.GetString());
        (void)::CreateDirectoryW(L"C:\\Out", nullptr);
        { std::ofstream(native) << "previous bill"; }
        // The previous bill is held open against writing, as another program would.
        uint64_t token = 0;
        DWORD error = 0;
        const int fd = kvwin::openShared(native, O_RDONLY, true, false, FILE_SHARE_READ, token, error);
        ASSERT_GE(fd, 0);
        const std::wstring* box = expectBox();
        EXPECT_TRUE(output().writeOutputFiles(settings(L"D81", format)));
        kvwin::shareClose(token);
        ::close(fd);
        EXPECT_EQ(*box, gaebuitest::moduleText(L"ZevaGaebExportUi", 4052) + L"\n\n" +
                            gaebuitest::moduleText(L"ZevaGaebExportUi", 5320) + L"\n" +
                            notWritten(bill.GetString(), L"Die Datei wird von einem anderen Programm verwendet"));
        std::ifstream in(native);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "previous bill");
        ASSERT_GE(log().GetSize(), 1);
        EXPECT_FALSE(log()[log().GetSize() - 1].success);
    }
    // A folder that is a file: nothing can be written below it.
    { std::ofstream(kv::WinPath::toNative(L"C:\\Blocked")) << "a file"; }
    setTenderFolder(L"C:\\Blocked\\");
    const std::wstring* box = expectBox();
    EXPECT_TRUE(output().writeOutputFiles(settings(L"D81", 2)));
    EXPECT_EQ(*box, gaebuitest::moduleText(L"ZevaGaebExportUi", 4052) + L"\n\n" +
                        gaebuitest::moduleText(L"ZevaGaebExportUi", 5320) + L"\n" +
                        notWritten(L"C:\\Blocked\\House_btm.p81", L"Der Ordner besteht nicht"));
    std::ifstream in(kv::WinPath::toNative(L"C:\\Blocked"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "a file");
}

// A bill whose write fails keeps its older file, and the closing message names it below the
// bills that were written, with the reason: a write that fails on its way (the disk full), the
// file-size limit, a read-only folder (not for root, whom the folder does not stop), the old
// bill held open against writing by another program.
TEST_F(TenderOutputRunTest, ABillThatCannotBeWrittenKeepsItsOldFileAndIsNamed) {
    FakeTenderAreas areas;
    AreasServiceSwap swap(&areas);
    db->setFilename(L"C:\\Plans\\House.dwg");
    setTenderFolder(L"C:\\Out\\");
    (void)::CreateDirectoryW(L"C:\\Out", nullptr);
    const std::string folder = kv::WinPath::toNative(L"C:\\Out");
    // Without a price the bill of phase 82 goes to a name of phase 81 of its own.
    const std::string old = kv::WinPath::toNative(L"C:\\Out\\House_btm_D82.p81");
    const struct {
        const char* what;
        int failedWrite;      // the n-th file write fails (0: none)
        rlim_t fileSizeLimit; // 0: none
        bool readOnly;
        bool heldOpen; // another program reads the old bill and shares no writes
        const wchar_t* reason;
    } cases[] = {
        {"a failed write", 3, 0, false, false, L"Kein Speicherplatz mehr frei"},
        {"file-size limit", 0, 64, false, false, L"Die Datei überschreitet die zulässige Größe"},
        {"read-only folder", 0, 0, true, false, L"Zugriff verweigert"},
        {"held open", 0, 0, false, true, L"Die Datei wird von einem anderen Programm verwendet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.readOnly && ::geteuid() == 0) continue;
        std::ofstream(old, std::ios::binary) << "old bill";
        const std::wstring* box = expectBox();
        const int failedBefore = kv::failedWriteCount();
        if (c.readOnly) ::chmod(folder.c_str(), 0555);
        auto limit = std::make_unique<testkit::FileSizeLimit>(c.fileSizeLimit);
        ASSERT_TRUE(limit->set());
        mfcx::failNthFileWrite(c.failedWrite);
        uint64_t token = 0;
        DWORD error = 0;
        const int held = c.heldOpen ? kvwin::openShared(old, O_RDONLY, true, false, FILE_SHARE_READ, token, error) : -1;
        if (c.heldOpen) {
            ASSERT_GE(held, 0);
        }
        EXPECT_TRUE(output().writeOutputFiles(settings(L"D82", 2)));
        if (held >= 0) {
            kvwin::shareClose(token);
            ::close(held);
        }
        mfcx::failNthFileWrite(0);
        limit.reset();
        ::chmod(folder.c_str(), 0755);
        EXPECT_EQ(*box, gaebuitest::moduleText(L"ZevaGaebExportUi", 4052) + L"\n\n" +
                            gaebuitest::moduleText(L"ZevaGaebExportUi", 5320) + L"\n" +
                            notWritten(L"C:\\Out\\House_btm_D82.p81", c.reason));
        EXPECT_EQ(kv::failedWriteCount(), failedBefore + 1) << "a korvex script run ends with status 1";
        std::ifstream in(old, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "old bill");
    }
}

// The bills are written from the work positions of the objects' sets; a set the run cannot
// read is named with the drawing, the set and its object, counted, and the run ends as a
// command that could not do what it was asked. A 2D element carries "Mauerwerk" and
// "Sockelleiste"; the second set is damaged in each row and the bill keeps "Mauerwerk". The
// statuses: 3 for a record that ends before its items, 80 for the erased definition, 46 for
// an object of another class where the set was filed. A set that holds no work position
// (objects carry such sets of their own) is no fault.
TEST_F(TenderOutputRunTest, ASetThatCannotBeReadIsNamedCountedAndTheOthersAreBilled) {
    enum class Damage { kNone, kNotAWorkPosition, kRecordCut, kDefinitionGone, kFiledUnreadable };
    const struct {
        const char* what;
        Damage damage;
        bool named; // the row's line names the definition (else the set's handle alone)
        int status;
    } rows[] = {
        {"both sets whole", Damage::kNone, false, 0},
        {"a set that holds no work position", Damage::kNotAWorkPosition, false, 0},
        {"its work-position record cut short", Damage::kRecordCut, true, 3},
        {"its definition erased", Damage::kDefinitionGone, false, 80},
        {"a set filed so that it could not be read", Damage::kFiledUnreadable, false, 46},
    };
    db->setFilename(L"C:\\Plans\\House.dwg");
    setTenderFolder(L"C:\\Out\\");
    ASSERT_TRUE(output().saveOutputSettings(settings(L"D81", 2)));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        auto* outline = new KvDbPolyline;
        const KvGePoint2d corners[4] = {{0, 0}, {5, 0}, {5, 2.5}, {0, 2.5}};
        for (unsigned i = 0; i < 4; ++i) ASSERT_EQ(outline->addVertexAt(i, corners[i]), Korv::eOk);
        outline->setClosed(true);
        const KvDbObjectId outlineId = testkit::addEntity(db, outline);
        const int kind = QzDbDefinesManager::instance().objectFromKvDbObject(outlineId, true);
        JnDbPropertySetManager& sets = JnDbPropertySetManager::instance();
        KvDbObjectId kept, damaged;
        ASSERT_EQ(sets.setPropertySetDefinitionOnObject(outlineId, positionFor(L"Mauerwerk", L"012.100", kind), kept),
                  Korv::eOk);
        ASSERT_EQ(
            sets.setPropertySetDefinitionOnObject(outlineId, positionFor(L"Sockelleiste", L"012.200", kind), damaged),
            Korv::eOk);
        QzVoDRecordManager& records = QzVoDRecordManager::instance();
        switch (r.damage) {
        case Damage::kNone: break;
        case Damage::kNotAWorkPosition:
            ASSERT_EQ(records.removeXRecord(damaged, L"QZ_WORK_POSITION"), Korv::eOk);
            break;
        case Damage::kRecordCut: {
            resbuf* head = nullptr;
            resbuf* tail = nullptr;
            ASSERT_EQ(records.appendInt16(tail, 6), Korv::eOk);
            head = tail;
            ASSERT_EQ(records.appendInt8(tail, 0), Korv::eOk);
            const Korv::ErrorStatus es = records.setXRecordAt(damaged, 0, head, L"QZ_WORK_POSITION");
            kvutRelRb(head);
            ASSERT_EQ(es, Korv::eOk);
            break;
        }
        case Damage::kDefinitionGone: {
            QelDbPropertySet* set = nullptr;
            ASSERT_EQ(kvdbOpenObject(set, damaged, KvDb::kForRead), Korv::eOk);
            const KvDbObjectId definition = set->propertySetDef();
            set->close();
            KvDbObject* def = nullptr;
            ASSERT_EQ(kvdbOpenObject(def, definition, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(def->erase(), Korv::eOk);
            def->close();
            break;
        }
        case Damage::kFiledUnreadable: {
            // What the reader makes of a set whose filed data it could not read: a proxy in its place.
            KvDbObjectId extension;
            ASSERT_EQ(JnDbUtils::getExtDictId(outlineId, extension, false), Korv::eOk);
            KvDbDictionary* dictionary = nullptr;
            ASSERT_EQ(JnDbUtils::getQelPropertySetsDictId(extension, dictionary, KvDb::kForWrite, false), Korv::eOk);
            ASSERT_NE(dictionary, nullptr);
            std::wstring key;
            for (std::unique_ptr<KvDbDictionaryIterator> it(dictionary->newIterator()); !it->done(); it->next())
                if (it->objectId() == damaged) key = it->name();
            auto* proxy = new KvDbProxyObject;
            proxy->proxyData().className = L"QelDbPropertySet";
            proxy->proxyData().reason = 50;
            const Korv::ErrorStatus es = dictionary->setAt(key.c_str(), proxy, damaged);
            proxy->close();
            dictionary->close();
            ASSERT_EQ(es, Korv::eOk);
            break;
        }
        }
        FakeTenderAreas areas;
        areas.element = outlineId;
        areas.walls = 0;
        AreasServiceSwap swap(&areas);
        const size_t mark = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        std::wstring said;
        ASSERT_TRUE(runScriptText(
            "@msgbox ok\n@dialog ZevaGaebExportUi:1026 { check 1073; click 1074; ok }\nZEVA_GAEB_OUTPUT\n", &said))
            << kv::toUtf8(said);
        const std::wstring printed = transcript().substr(mark);
        const std::vector<std::string> billed = billPositions(L"C:\\Out\\House_btm.p81");
        // The element's own area item, then the positions of its sets.
        std::vector<std::string> expected = {"Fl\xE4"
                                             "che",
                                             "Mauerwerk"};
        if (r.damage == Damage::kNone) expected.push_back("Sockelleiste");
        EXPECT_EQ(billed, expected);
        const bool fault = r.status != 0;
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, fault ? 1 : 0) << "a korvex script run ends with status 1";
        wchar_t outlineHandle[17] = {0}, setHandle[17] = {0};
        ASSERT_TRUE(outlineId.handle().getIntoAsciiBuffer(outlineHandle));
        ASSERT_TRUE(damaged.handle().getIntoAsciiBuffer(setHandle));
        const std::wstring line = L"Fehler: C:\\Plans\\House.dwg: Der Positionssatz ";
        if (!fault) {
            EXPECT_EQ(printed.find(line), std::wstring::npos) << kv::toUtf8(printed);
            continue;
        }
        const size_t at = printed.find(line);
        ASSERT_NE(at, std::wstring::npos) << kv::toUtf8(printed);
        const std::wstring named = printed.substr(at, printed.find(L'\n', at) - at);
        const std::wstring set = std::wstring(setHandle);
        // The definition's name where the set still names it, and the set's handle either way.
        if (r.named) {
            EXPECT_NE(named.find(L"Sockelleiste"), std::wstring::npos) << kv::toUtf8(named);
        }
        EXPECT_NE(named.find(r.named ? L"\" (" + set + L") des" : L"Positionssatz " + set + L" des"),
                  std::wstring::npos)
            << kv::toUtf8(named);
        EXPECT_NE(named.find(std::wstring(L"des Objekts KvDbPolyline ") + outlineHandle), std::wstring::npos)
            << kv::toUtf8(named);
        EXPECT_NE(named.find(L"(Status " + std::to_wstring(r.status) + L": "), std::wstring::npos) << kv::toUtf8(named);
        EXPECT_EQ(printed.find(line, at + 1), std::wstring::npos) << "one line for the one set";
        EXPECT_NE(printed.find(L"Positionssätze, die nicht gelesen werden konnten: 1."), std::wstring::npos)
            << kv::toUtf8(printed);
    }
}

TEST_F(TenderOutputRunTest, ADrawingWithoutFileNameIsRefused) {
    FakeTenderAreas areas;
    AreasServiceSwap swap(&areas);
    db->setFilename(L"");
    EXPECT_FALSE(output().writeOutputFiles(settings(L"D81", 1)));
    EXPECT_EQ(count(gaebuitest::moduleText(L"ZevaGaebExportUi", 37400)), 1);
    EXPECT_EQ(log().GetSize(), 0);
}

TEST_F(TenderOutputRunTest, ModesDecideWhichRunActs) {
    JnUiGaebDialogManager* dialogs = JnUiGaebDialogManager::instance();
    dialogs->setMode(2);
    EXPECT_FALSE(output().writeOutputFiles(settings(L"D81", 1)));
    ui().expectFileCancel();
    EXPECT_FALSE(output().writeOutputFileAs(settings(L"D81", 1))) << "cancelled: nothing written, no message";
    dialogs->setMode(-1);
    EXPECT_FALSE(output().writeOutputFileAs(settings(L"D81", 1)));

    dialogs->setMode(2);
    ui().expectDialog({L"ZevaGaebExportUi", 1026}, [](kvui::DialogDriver& d) { d.cancel(); });
    EXPECT_FALSE(output().runOutput()) << "mode 2 without a project name opens the settings dialog";
    ASSERT_TRUE(output().saveOutputSettings(settings(L"D81", 1)));
    ui().expectFileCancel();
    EXPECT_FALSE(output().runOutput()) << "with a project name the save dialog follows at once";
}

TEST_F(TenderOutputRunTest, RefusedWhileAReferenceIsEditedOrDrawingsCompared) {
    setSysVar(L"REFEDITNAME", L"Haus");
    EXPECT_FALSE(output().runOutput());
    EXPECT_EQ(count(gaebuitest::moduleText(L"ZevaBaseUi", 10620)), 1);
    setSysVar(L"REFEDITNAME", L"");
    setComparison(true);
    // Through the command a script ends at its line with the message.
    const std::wstring compare = gaebuitest::moduleText(L"ZevaBaseUi", 10665);
    EXPECT_TRUE(runFailingCommand("ZEVA_GAEB_OUTPUT\n", 1, L"ZEVA_GAEB_OUTPUT", compare));
    EXPECT_EQ(count(compare), 1);
}

TEST_F(TenderOutputRunTest, StoredSettingsRoundTrip) {
    JnUiGaebOutputSettingsData written = settings(L"D82", 2);
    written.ownerAddress = true;
    written.postCode = L"10115";
    written.email = L"bau@example.org";
    ASSERT_TRUE(output().saveOutputSettings(written));
    ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    const QzArray<CString> info = vars->getGAOgaebInfo();
    vars->close();
    ASSERT_GE(info.GetSize(), 5);
    EXPECT_EQ(info[3], CString(L"1"));
    EXPECT_EQ(info[4], CString(L"2000"));
    JnUiGaebOutputSettingsData read;
    ASSERT_TRUE(output().loadOutputSettings(read));
    EXPECT_EQ(read.phase, CString(L"D82"));
    EXPECT_EQ(read.format, 2);
    EXPECT_TRUE(read.ownerAddress);
    EXPECT_EQ(read.postCode, written.postCode);
    EXPECT_EQ(read.email, written.email);
    written.format = 1;
    ASSERT_TRUE(output().saveOutputSettings(written));
    ASSERT_TRUE(output().loadOutputSettings(read));
    EXPECT_EQ(read.format, 1);
}

// ---- the settings dialog

JnUiDlgGaebSettings* settingsDialog(kvui::DialogDriver& d) {
    return dynamic_cast<JnUiDlgGaebSettings*>(CWnd::FromHandlePermanent(d.window()));
}

TEST_F(TenderOutputRunTest, SettingsDialogShowsTheStoredValuesAndStoresOnOk) {
    JnUiGaebOutputSettingsData stored = settings(L"D82", 2);
    stored.projectName = L"Neubau-Haus"; // 11 characters
    stored.currency = L"XYZ Testgeld";
    ASSERT_TRUE(output().saveOutputSettings(stored));
    ui().expectDialog({L"ZevaGaebExportUi", 1026}, [](kvui::DialogDriver& d) {
        EXPECT_EQ(d.text(1031), L"Neubau-H");
        EXPECT_EQ(d.text(1023), gaebuitest::moduleText(L"ZevaGaebExportUi", 5277));
        EXPECT_EQ(d.text(1040), L"XYZ Testgeld");
        EXPECT_EQ(d.checked(1073), 1);
        EXPECT_EQ(d.checked(1072), 0);
        JnUiDlgGaebSettings* dialog = settingsDialog(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getHelpId(), 31026u);
        d.select(1023, 0).check(1072).ok();
    });
    EXPECT_TRUE(output().runOutput());
    JnUiGaebOutputSettingsData read;
    ASSERT_TRUE(output().loadOutputSettings(read));
    EXPECT_EQ(read.phase, CString(L"D81"));
    EXPECT_EQ(read.format, 1);
    EXPECT_EQ(read.projectName, CString(L"Neubau-H"));
}

TEST_F(TenderOutputRunTest, SettingsDialogRefusesWhatItCannotStore) {
    ASSERT_TRUE(output().saveOutputSettings(settings(L"D81", 1)));
    std::wstring* blank = expectBox();
    std::wstring* address = expectBox();
    ui().expectDialog({L"ZevaGaebExportUi", 1026}, [](kvui::DialogDriver& d) {
        d.type(1031, L"   ").ok();
        EXPECT_FALSE(d.ended());
        d.type(1031, L" Bau").check(1032).ok(); // the address needs name 1 and the postal code
        EXPECT_FALSE(d.ended());
        d.cancel();
    });
    EXPECT_FALSE(output().runOutput());
    EXPECT_EQ(*blank, gaebuitest::moduleText(L"ZevaGaebExportUi", 4045));
    EXPECT_EQ(*address, gaebuitest::moduleText(L"ZevaGaebExportUi", 4047));
    JnUiGaebOutputSettingsData read;
    ASSERT_TRUE(output().loadOutputSettings(read));
    EXPECT_EQ(read.projectName, CString(L"Haus")) << "cancelled: nothing stored";
}

TEST_F(TenderOutputRunTest, WriteButtonWritesAndStoresNothing) {
    FakeTenderAreas areas;
    AreasServiceSwap swap(&areas);
    db->setFilename(L"C:\\Plans\\House.dwg");
    setTenderFolder(L"C:\\Out\\");
    ASSERT_TRUE(output().saveOutputSettings(settings(L"D81", 1)));
    const std::wstring* box = expectBox();
    ui().expectDialog({L"ZevaGaebExportUi", 1026}, [](kvui::DialogDriver& d) {
        d.type(1031, L"Anbau").check(1073).click(1074);
        EXPECT_FALSE(d.ended()) << "the dialog stays open";
        d.cancel();
    });
    EXPECT_FALSE(output().runOutput());
    EXPECT_EQ(*box, listing({L"C:\\Out\\House_btm.p81"}));
    JnUiGaebOutputSettingsData read;
    ASSERT_TRUE(output().loadOutputSettings(read));
    EXPECT_EQ(read.projectName, CString(L"Haus"));
    EXPECT_EQ(read.format, 1);
}

TEST_F(TenderOutputRunTest, AddressGridKeepsEachFieldToItsLength) {
    ASSERT_TRUE(output().saveOutputSettings(settings(L"D81", 1)));
    ui().expectDialog({L"ZevaGaebExportUi", 1026}, [](kvui::DialogDriver& d) {
        JnUiDlgGaebSettings* dialog = settingsDialog(d);
        ASSERT_NE(dialog, nullptr);
        auto* grid = dynamic_cast<JnUiGaebOptionsGrid*>(dialog->getProperty(1071));
        ASSERT_NE(grid, nullptr);
        struct Case {
            int row, col, length;
            int kept;
        } cases[] = {{6, 1, 25, 20}, {12, 1, 300, 256}, {1, 1, 10, 10}, {1, 0, 5, -1}, {0, 1, 5, -1}};
        for (const Case& c : cases) {
            const CString typed(std::wstring(static_cast<size_t>(c.length), L'7').c_str());
            (void)grid->setItemText(QzCellID(c.row, c.col), typed);
            (void)grid->setCurrentCell(QzCellID(c.row, c.col));
            const JnUiGaebOutputSettingsData before = grid->getVal();
            grid->readGrid();
            if (c.kept < 0) {
                for (int f = 0; f < 12; ++f) EXPECT_EQ(grid->getVal().ownerField(f), before.ownerField(f)) << c.row;
                continue;
            }
            EXPECT_EQ(grid->getVal().ownerField(c.row - 1).GetLength(), c.kept) << c.row;
            EXPECT_EQ(grid->itemText(QzCellID(c.row, 1)).GetLength(), c.kept) << "shown as stored";
        }
        EXPECT_EQ(grid->itemEditType(QzCellID(3, 0)), 0u);
        EXPECT_EQ(grid->itemEditType(QzCellID(3, 1)), 1u);
        EXPECT_FALSE(grid->allowAddRows());
        d.cancel();
    });
    EXPECT_FALSE(output().runOutput());
}

} // namespace

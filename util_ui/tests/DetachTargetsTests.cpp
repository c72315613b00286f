// The detail detach's targets in other drawings: a new drawing from a template, an existing
// drawing and the linked drawing, each read back from disk where it is written, and the
// registration of detail drawings in the current project.
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "UtilUiDrawingTest.h"
#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "ZevaUtilUi/QzUiDetachManager.h"
#include "ZevaUtilUi/QzUiDetachTargets.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelDbProject.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"

namespace {

std::wstring detachTargetsWin(const std::string& native) {
    std::wstring path = L"Z:" + kv::fromUtf8(native);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

bool detachTargetsFileExists(const std::string& native) {
    struct stat info {};
    return ::stat(native.c_str(), &info) == 0;
}

std::string detachTargetsFileBytes(const std::string& native) {
    std::ifstream in(native, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What a drawing's model space shows of a detail: its block references' names and positions,
// and the kinds of the entities in the first one's block with the length of its line.
struct DetachTargetsDetail {
    std::vector<std::wstring> blocks;
    std::vector<KvGePoint3d> positions;
    int lines = 0, circles = 0, markers = 0, others = 0;
    double lineLength = 0;
};

DetachTargetsDetail detachTargetsRead(KvDbDatabase* db) {
    DetachTargetsDetail out;
    for (const KvDbObjectId& id : utilui_testing::modelSpaceIds(db)) {
        KvDbBlockReference* ref = nullptr;
        if (kvdbOpenObject(ref, id, KvDb::kForRead) != Korv::eOk) continue;
        out.positions.push_back(ref->position());
        const KvDbObjectId blockId = ref->blockTableRecord();
        (void)ref->close();
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) continue;
        std::wstring name;
        (void)block->getName(name);
        out.blocks.push_back(name);
        if (out.blocks.size() == 1) {
            KvDbBlockTableRecordIterator* it = nullptr;
            if (block->newIterator(it) == Korv::eOk) {
                for (; !it->done(); it->step()) {
                    KvDbEntity* e = nullptr;
                    if (it->getEntity(e, KvDb::kForRead) != Korv::eOk) continue;
                    if (const KvDbLine* line = KvDbLine::cast(e)) {
                        ++out.lines;
                        out.lineLength = line->startPoint().distanceTo(line->endPoint());
                    } else if (KvDbCircle::cast(e) != nullptr) {
                        ++out.circles;
                    } else if (ZevaDbDetailMarker::cast(e) != nullptr) {
                        ++out.markers;
                    } else {
                        ++out.others;
                    }
                    (void)e->close();
                }
                delete it;
            }
        }
        (void)block->close();
    }
    return out;
}

std::unique_ptr<KvDbDatabase> detachTargetsReopen(const std::wstring& path) {
    std::unique_ptr<KvDbDatabase> db(new KvDbDatabase(false, true));
    if (db->readDwgFile(path.c_str()) != Korv::eOk) return nullptr;
    return db;
}

class DetachTargetsTest : public utilui_testing::UtilUiDrawingTest {
protected:
    void SetUp() override {
        UtilUiDrawingTest::SetUp();
        plans = tempDir() + "/plans";
        ASSERT_EQ(::mkdir(plans.c_str(), 0755), 0);
        source = kvDocManager()->curDocument();
        ASSERT_NE(source, nullptr);
        ASSERT_EQ(kvDocManager()->saveDocumentAs(source, (detachTargetsWin(plans) + L"\\house.dwg").c_str()),
                  Korv::eOk);
        // The source drawing has a wall of its own that no output may touch.
        ownLine = testkit::addEntity(db, new KvDbLine(KvGePoint3d(50, 0, 0), KvGePoint3d(60, 0, 0)));
        manager = QzUiDetachManager::instance();
        manager->clearEntities();
        manager->label = L"Detail 01";
        manager->fileName = L"";
        manager->setScale(1);
        // The detail as the collection leaves it: a line of length 5, a circle and the outline,
        // here the copy of a picked detail marker.
        manager->entities.emplace(ownLine, new KvDbLine(KvGePoint3d(1, 1, 0), KvGePoint3d(4, 5, 0)));
        manager->entities.emplace(ownLine, new KvDbCircle(KvGePoint3d(2, 2, 0), KvGeVector3d::kZAxis, 0.5));
        auto* outline = new KvDbPolyline;
        for (const KvGePoint2d& p : {KvGePoint2d(1, 1), KvGePoint2d(6, 1), KvGePoint2d(6, 6), KvGePoint2d(1, 6)})
            (void)outline->addVertexAt(outline->numVerts(), p);
        outline->setClosed(true);
        manager->entities.emplace(KvDbObjectId(), new ZevaDbDetailMarker(outline));
        delete outline;
        manager->setTranslation(KvGePoint3d::kOrigin, KvGePoint3d(1, 1, 0));
        drainSentText();
    }
    void TearDown() override {
        manager->clearEntities();
        manager->transform = KvGeMatrix3d();
        QelProjectServices::setCurrentProject(nullptr);
        QelProjectServices::setRefuseWriteOpens(false);
        UtilUiDrawingTest::TearDown();
    }
    // The lines sent to command lines since the last call.
    std::vector<std::wstring> drainSentText() {
        std::vector<std::wstring> lines;
        kvDocManager()->runPendingCommandText([&](const std::wstring& line, bool) { lines.push_back(line); });
        return lines;
    }
    // A drawing file with a line and, when asked, a block under the detail's name.
    std::wstring writeDrawing(const std::string& name, bool withDetailBlock = false) {
        KvDbDatabase side(true, true);
        testkit::addEntity(&side, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 9, 0)));
        if (withDetailBlock) {
            const KvDbObjectId block = testkit::addBlock(side, L"Detail 01");
            testkit::addEntity(&side, new KvDbPoint(KvGePoint3d(1, 1, 0)), block);
        }
        const std::wstring path = detachTargetsWin(tempDir() + "/" + name);
        EXPECT_EQ(side.saveAs(path.c_str()), Korv::eOk);
        return path;
    }
    // The source drawing keeps its own line and nothing of a run.
    void expectSourceUnchanged() {
        const std::vector<KvDbObjectId> ids = utilui_testing::modelSpaceIds(source->database());
        ASSERT_EQ(ids.size(), 1u);
        EXPECT_EQ(ids[0], ownLine);
        KvDbBlockTable* table = nullptr;
        ASSERT_EQ(source->database()->getBlockTable(table, KvDb::kForRead), Korv::eOk);
        KvDbObjectId block;
        const bool kept = table->getAt(L"Detail 01", block) == Korv::eOk && !block.isErased();
        (void)table->close();
        EXPECT_FALSE(kept) << "the detail's temporary block left the source";
    }
    std::string plans;
    KvApDocument* source = nullptr;
    KvDbObjectId ownLine;
    QzUiDetachManager* manager = nullptr;
};

TEST_F(DetachTargetsTest, ANewDrawingFromTheTemplateIsSavedBesideTheSourceWithTheDetail) {
    KvDbDatabase templ(true, true);
    testkit::addLayer(templ, L"FROM_TEMPLATE", false);
    const std::wstring templatePath = detachTargetsWin(tempDir() + "/detail.dwt");
    ASSERT_EQ(templ.saveAs(templatePath.c_str()), Korv::eOk);
    const std::string templateBytes = detachTargetsFileBytes(tempDir() + "/detail.dwt");

    ASSERT_EQ(manager->outputToNewDrawing(templatePath.c_str()), Korv::eOk);
    const std::wstring written = detachTargetsWin(plans) + L"\\Detail 01.dwg";
    EXPECT_EQ(std::wstring(manager->getFileName().GetString()), written);
    KvApDocument* made = kvDocManager()->curDocument();
    ASSERT_NE(made, source);
    EXPECT_EQ(std::wstring(made->fileName()), written) << "the new drawing stays open under its name";
    EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), db) << "the command goes on in its own drawing";
    EXPECT_EQ(drainSentText(), (std::vector<std::wstring>{L"_Zoom", L"_e"}));
    expectSourceUnchanged();
    EXPECT_EQ(detachTargetsFileBytes(tempDir() + "/detail.dwt"), templateBytes) << "the template is never written";

    std::unique_ptr<KvDbDatabase> disk = detachTargetsReopen(written);
    ASSERT_NE(disk, nullptr);
    const DetachTargetsDetail detail = detachTargetsRead(disk.get());
    ASSERT_EQ(detail.blocks, std::vector<std::wstring>{L"Detail 01"});
    EXPECT_EQ(detail.positions[0], KvGePoint3d::kOrigin);
    EXPECT_EQ(detail.lines, 1);
    EXPECT_EQ(detail.circles, 1);
    EXPECT_EQ(detail.markers, 1) << "the outline";
    EXPECT_EQ(detail.others, 0);
    EXPECT_NEAR(detail.lineLength, 5, 1e-9);
    KvDbLayerTable* layers = nullptr;
    ASSERT_EQ(disk->getLayerTable(layers, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(layers->has(L"FROM_TEMPLATE"));
    (void)layers->close();

    // A second detail of that name does not overwrite the first file.
    ASSERT_EQ(kvDocManager()->setCurDocument(source), Korv::eOk);
    manager->label = L"Detail 01";
    ASSERT_EQ(manager->outputToNewDrawing(templatePath.c_str()), Korv::eOk);
    EXPECT_EQ(std::wstring(manager->getFileName().GetString()), detachTargetsWin(plans) + L"\\Detail 01_1.dwg");
    EXPECT_TRUE(detachTargetsFileExists(plans + "/Detail 01.dwg"));
}

TEST_F(DetachTargetsTest, AMissingOrDamagedTemplateIsReportedAndLeavesEverythingAsItWas) {
    {
        std::ofstream bad(tempDir() + "/damaged.dwt", std::ios::binary);
        bad << "KVDWG\r\n\x1a garbage that is no drawing";
    }
    {
        std::ofstream text(tempDir() + "/notes.dwt");
        text << "no drawing at all\n";
    }
    const struct {
        std::wstring path;
        const char* what;
    } cases[] = {
        {detachTargetsWin(tempDir() + "/missing.dwt"), "missing"},
        {detachTargetsWin(tempDir() + "/damaged.dwt"), "damaged"},
        {detachTargetsWin(tempDir() + "/notes.dwt"), "no drawing"},
        {L"", "empty path"},
        {L"Z:\\" + std::wstring(1100, L'x') + L".dwt", "longer than the callback's buffer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        manager->fileName = L"earlier run.dwg";
        const int documents = kvDocManager()->documentCount();
        EXPECT_NE(manager->outputToNewDrawing(c.path.c_str()), Korv::eOk);
        EXPECT_EQ(kvDocManager()->documentCount(), documents) << "no document is left behind";
        EXPECT_EQ(kvDocManager()->curDocument(), source);
        EXPECT_TRUE(manager->getFileName().IsEmpty()) << "the marker names no drawing";
        expectSourceUnchanged();
        EXPECT_FALSE(detachTargetsFileExists(plans + "/Detail 01.dwg"));
        EXPECT_TRUE(drainSentText().empty());
    }
    EXPECT_EQ(manager->entities.size(), 3u) << "the detail is still there for another try";
}

TEST_F(DetachTargetsTest, AnExistingDrawingTakesTheDetailAtThePickedPointUnderAFreeBlockName) {
    const std::wstring target = writeDrawing("site.dwg", true);
    // Named in other letter case: the same file.
    std::wstring asTyped = target;
    asTyped.replace(asTyped.size() - 8, 8, L"SITE.DWG");
    type(L"7,8,0");
    ASSERT_EQ(manager->outputToDrawing(target.c_str()), Korv::eOk);
    KvApDocument* doc = kvDocManager()->curDocument();
    ASSERT_NE(doc, source);
    EXPECT_EQ(std::wstring(manager->getFileName().GetString()), target);
    EXPECT_EQ(std::wstring(manager->getLabel().GetString()), L"Detail 01_1") << "the target's own block keeps its name";
    EXPECT_EQ(drainSentText(), std::vector<std::wstring>{L"ZEVA_DUMMY"});
    expectSourceUnchanged();

    // The drawing is the user's to save; saved, it holds its line and the detail.
    ASSERT_EQ(kvDocManager()->saveDocument(doc), Korv::eOk);
    std::unique_ptr<KvDbDatabase> disk = detachTargetsReopen(target);
    ASSERT_NE(disk, nullptr);
    DetachTargetsDetail detail = detachTargetsRead(disk.get());
    ASSERT_EQ(detail.blocks, std::vector<std::wstring>{L"Detail 01_1"});
    EXPECT_EQ(detail.positions[0], KvGePoint3d(7, 8, 0));
    EXPECT_EQ(detail.lines, 1);
    EXPECT_EQ(detail.circles, 1);
    EXPECT_EQ(detail.markers, 1);
    EXPECT_NEAR(detail.lineLength, 5, 1e-9);
    EXPECT_EQ(utilui_testing::modelSpaceIds(disk.get()).size(), 2u) << "its own line and the detail";
    disk.reset();

    // Open already: activated, not opened twice; a cancelled pick places the detail at the origin.
    ASSERT_EQ(kvDocManager()->setCurDocument(source), Korv::eOk);
    const int documents = kvDocManager()->documentCount();
    type(L"^C");
    ASSERT_EQ(manager->outputToDrawing(asTyped.c_str()), Korv::eOk);
    EXPECT_EQ(kvDocManager()->documentCount(), documents);
    EXPECT_EQ(kvDocManager()->curDocument(), doc);
    detail = detachTargetsRead(doc->database());
    ASSERT_EQ(detail.positions.size(), 2u);
    EXPECT_EQ(detail.positions[1], KvGePoint3d::kOrigin);
}

TEST_F(DetachTargetsTest, TheCloneGoesIntoTheTargetsPaperSpaceWhenTheUserWorksThere) {
    KvDbObjectId reference;
    ASSERT_EQ(manager->buildBlock(reference), Korv::eOk);
    KvDbDatabase target(true, true);
    KvDbObjectId clone;
    EXPECT_EQ(cloneIntoDrawing(nullptr, reference, clone), Korv::eNoDrawing);
    EXPECT_EQ(cloneIntoDrawing(&target, KvDbObjectId(), clone), Korv::eDataMissing);
    EXPECT_TRUE(clone.isNull());
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = 0;
    ASSERT_EQ(kvedSetVar(L"TILEMODE", &rb), RTNORM);
    rb.resval.rint = 1;
    ASSERT_EQ(kvedSetVar(L"CVPORT", &rb), RTNORM);
    const Korv::ErrorStatus es = cloneIntoDrawing(&target, reference, clone);
    rb.resval.rint = 1;
    (void)kvedSetVar(L"TILEMODE", &rb);
    rb.resval.rint = 2;
    (void)kvedSetVar(L"CVPORT", &rb);
    ASSERT_EQ(es, Korv::eOk);
    KvDbEntity* copy = nullptr;
    ASSERT_EQ(kvdbOpenObject(copy, clone, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(copy->ownerId(), target.paperSpaceId());
    EXPECT_NE(copy->database(), db);
    (void)copy->close();
    EXPECT_TRUE(utilui_testing::modelSpaceIds(&target).empty());
    (void)eraseDeep(reference);
}

TEST_F(DetachTargetsTest, AnExistingDrawingThatCannotBeOpenedOrWrittenLosesNothing) {
    const std::wstring held = writeDrawing("held.dwg");
    KvDbDatabase holder(false, true);
    ASSERT_EQ(holder.readDwgFile(held.c_str(), _SH_DENYRW), Korv::eOk);
    {
        std::ofstream bad(tempDir() + "/damaged.dwg", std::ios::binary);
        bad << "KVDWG\r\n\x1a garbage that is no drawing";
    }
    const struct {
        std::wstring path;
        std::string native;
        const char* what;
    } cases[] = {
        {held, tempDir() + "/held.dwg", "held by another drawing"},
        {detachTargetsWin(tempDir() + "/damaged.dwg"), tempDir() + "/damaged.dwg", "damaged"},
        {detachTargetsWin(tempDir() + "/missing.dwg"), tempDir() + "/missing.dwg", "missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = detachTargetsFileBytes(c.native);
        const int documents = kvDocManager()->documentCount();
        EXPECT_NE(manager->outputToDrawing(c.path.c_str()), Korv::eOk);
        EXPECT_EQ(kvDocManager()->documentCount(), documents);
        EXPECT_EQ(kvDocManager()->curDocument(), source);
        EXPECT_TRUE(manager->getFileName().IsEmpty());
        EXPECT_EQ(detachTargetsFileBytes(c.native), before);
        expectSourceUnchanged();
    }
    EXPECT_EQ(manager->entities.size(), 3u);
}

TEST_F(DetachTargetsTest, ALinkedDrawingIsShownAndNamedWithoutABlock) {
    const std::wstring linked = writeDrawing("linked.dwg");
    ASSERT_EQ(manager->linkToDrawing(linked.c_str()), Korv::eOk);
    EXPECT_EQ(std::wstring(manager->getFileName().GetString()), linked);
    KvApDocument* shown = kvDocManager()->curDocument();
    ASSERT_NE(shown, source);
    EXPECT_EQ(drainSentText(), (std::vector<std::wstring>{L"_Zoom", L"_e"})) << "opened: zoomed to its extents";
    EXPECT_TRUE(detachTargetsRead(shown->database()).blocks.empty());
    ASSERT_EQ(kvDocManager()->setCurDocument(source), Korv::eOk);
    expectSourceUnchanged();
    EXPECT_EQ(utilui_testing::modelSpaceIds(source->database()).size(), 1u);

    // Open already (and minimised): activated and restored, not zoomed, not opened twice.
    shown->setWindowState(1);
    const int documents = kvDocManager()->documentCount();
    ASSERT_EQ(manager->linkToDrawing(linked.c_str()), Korv::eOk);
    EXPECT_EQ(kvDocManager()->documentCount(), documents);
    EXPECT_EQ(kvDocManager()->curDocument(), shown);
    EXPECT_EQ(shown->windowState(), 0);
    EXPECT_TRUE(drainSentText().empty());

    // A drawing that cannot be shown is not named.
    ASSERT_EQ(kvDocManager()->setCurDocument(source), Korv::eOk);
    EXPECT_EQ(manager->linkToDrawing(detachTargetsWin(tempDir() + "/gone.dwg").c_str()), Korv::eAlreadyOpen);
    EXPECT_TRUE(manager->getFileName().IsEmpty());
    EXPECT_EQ(kvDocManager()->curDocument(), source);
}

TEST_F(DetachTargetsTest, ANewDetailDrawingOfAProjectDrawingGoesIntoTheProjectAndIsRegistered) {
    const std::string projectDir = tempDir() + "/project";
    ASSERT_EQ(::mkdir(projectDir.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((projectDir + "/details").c_str(), 0755), 0);
    QelDbProject project;
    project.setLocation((detachTargetsWin(projectDir) + L"\\").c_str());
    project.setFolder(L"details");
    QelProjectServices::setCurrentProject(&project);
    const std::wstring templatePath = writeDrawing("detail.dwt");

    // Outside the project: beside the drawing, nothing registered.
    ASSERT_EQ(manager->outputToNewDrawing(templatePath.c_str()), Korv::eOk);
    EXPECT_EQ(std::wstring(manager->getFileName().GetString()), detachTargetsWin(plans) + L"\\Detail 01.dwg");
    EXPECT_EQ(project.numFileEntries(), 0);
    EXPECT_EQ(drainSentText(), (std::vector<std::wstring>{L"_Zoom", L"_e"}));

    // A drawing of the project: into its folder, registered, the project's view refreshed.
    project.addDrawing(source->fileName());
    ASSERT_EQ(kvDocManager()->setCurDocument(source), Korv::eOk);
    manager->label = L"Detail 02";
    ASSERT_EQ(manager->outputToNewDrawing(templatePath.c_str()), Korv::eOk);
    const std::wstring written = detachTargetsWin(projectDir) + L"\\details\\Detail 02.dwg";
    EXPECT_EQ(std::wstring(manager->getFileName().GetString()), written);
    EXPECT_TRUE(detachTargetsFileExists(projectDir + "/details/Detail 02.dwg"));
    const QelDbProjectFileEntry* entry = project.findFileEntry(L"Detail 02");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, 2);
    EXPECT_EQ(entry->fullPath, written);
    EXPECT_EQ(entry->folder, L"details");
    EXPECT_EQ(entry->text1, L"Detail 02");
    EXPECT_TRUE(project.isMember(written.c_str()));
    EXPECT_EQ(project.saveCount(), 2) << "the folder's question and the registration";
    EXPECT_EQ(drainSentText(), (std::vector<std::wstring>{L"_refreshProject", L"_Zoom", L"_e"}));
}

TEST_F(DetachTargetsTest, AFailedRegistrationLeavesTheProjectAsItWasAndRefreshesNothing) {
    QelDbProject project;
    project.setLocation(L"Z:\\project\\");
    project.setFolder(L"details");
    const QelDbProjectFileEntry taken{
        L"Z:\\project\\details\\Detail 01.dwg", L"details", 0, L"Detail 01", L"Detail 01", 2};
    ASSERT_EQ(project.addFileEntry(L"Detail 01", taken, 2), Korv::eOk);
    const struct {
        const wchar_t* path;
        bool current, noFolder, refuseWrites;
        int status;
        const char* what;
    } cases[] = {
        {L"Z:\\x\\.dwg", true, false, false, 3, "no base name"},
        {L"Z:\\x\\Detail 03.dwg", false, false, false, 335, "no current project"},
        {L"Z:\\x\\Detail 03.dwg", true, true, false, 335, "a project without folder"},
        {L"Z:\\x\\Detail 03.dwg", true, false, true, 320, "the project data does not open for writing"},
        {L"Z:/y/Detail 01.dwg", true, false, false, 356, "a name the project has (slashes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        project.setFolder(c.noFolder ? L"" : L"details");
        QelProjectServices::setCurrentProject(c.current ? &project : nullptr);
        QelProjectServices::setRefuseWriteOpens(c.refuseWrites);
        EXPECT_EQ(static_cast<int>(registerInProject(c.path)), c.status);
        EXPECT_EQ(project.numFileEntries(), 1);
        EXPECT_FALSE(project.isMember(c.path));
        EXPECT_TRUE(drainSentText().empty());
    }
    EXPECT_EQ(project.saveCount(), 0);
}

// A source drawing never saved has no folder of its own: its detail drawing goes to the host's
// default drawing folder (what DWGPREFIX gives it), never to the folder korvex runs in, and the
// command line names the drawing in full.
TEST_F(DetachTargetsTest, TheDetailOfADrawingNeverSavedGoesToTheDefaultDrawingFolderAndIsNamed) {
    KvDbDatabase templ(true, true);
    const std::wstring templatePath = detachTargetsWin(tempDir() + "/detail.dwt");
    ASSERT_EQ(templ.saveAs(templatePath.c_str()), Korv::eOk);
    const std::string documents = tempDir() + "/Documents";
    ASSERT_EQ(::setenv("KORVEX_DRAWING_FOLDER", kv::toUtf8(detachTargetsWin(documents)).c_str(), 1), 0);
    source->setNeverSaved(true);
    kv::Transcript::instance().clear();
    const Korv::ErrorStatus es = manager->outputToNewDrawing(templatePath.c_str());
    source->setNeverSaved(false);
    ::unsetenv("KORVEX_DRAWING_FOLDER");
    ASSERT_EQ(es, Korv::eOk);
    const std::wstring written = detachTargetsWin(documents) + L"\\Detail 01.dwg";
    EXPECT_EQ(std::wstring(manager->getFileName().GetString()), written);
    EXPECT_NE(detachTargetsReopen(written), nullptr) << "the detail drawing reads back";
    EXPECT_FALSE(detachTargetsFileExists(plans + "/Detail 01.dwg"));
    EXPECT_NE(kv::Transcript::instance().text().find(L"Die Zeichnung wurde nach " + written + L" geschrieben."),
              std::wstring::npos)
        << kv::toUtf8(kv::Transcript::instance().text());
}

// A detail drawing that cannot be written (a label too long for a file name, a file-size limit,
// a folder the user may not write) is named with the reason, counted as a failed write of the
// run, and leaves no file and no document behind.
TEST_F(DetachTargetsTest, ADetailDrawingThatCannotBeWrittenIsNamedWithTheReason) {
    KvDbDatabase templ(true, true);
    const std::wstring templatePath = detachTargetsWin(tempDir() + "/detail.dwt");
    ASSERT_EQ(templ.saveAs(templatePath.c_str()), Korv::eOk);
    const struct {
        const char* what;
        std::wstring label;
        rlim_t fileSizeLimit; // 0: none
        bool readOnlyFolder;
        const wchar_t* reason;
    } cases[] = {
        {"2,000-character label", std::wstring(2000, L'x'), 0, false, L"Der Name ist zu lang"},
        {"file-size limit", L"Detail 01", 512, false, L"Die Datei überschreitet die zulässige Größe"},
        {"read-only folder", L"Detail 01", 0, true, L"Zugriff verweigert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The administrator writes into any folder: that case needs an ordinary user.
        if (c.readOnlyFolder && ::geteuid() == 0) continue;
        manager->label = c.label.c_str();
        const int documents = kvDocManager()->documentCount();
        const int failedBefore = kv::failedWriteCount();
        kv::Transcript::instance().clear();
        auto limit = std::make_unique<testkit::FileSizeLimit>(c.fileSizeLimit);
        ASSERT_TRUE(limit->set());
        if (c.readOnlyFolder) ::chmod(plans.c_str(), 0555);
        const Korv::ErrorStatus es = manager->outputToNewDrawing(templatePath.c_str());
        ::chmod(plans.c_str(), 0755);
        limit.reset();
        EXPECT_NE(es, Korv::eOk);
        const std::wstring path = detachTargetsWin(plans) + L"\\" + c.label + L".dwg";
        EXPECT_NE(kv::Transcript::instance().text().find(path + L" konnte nicht geschrieben werden: " + c.reason),
                  std::wstring::npos)
            << kv::toUtf8(kv::Transcript::instance().text()).substr(0, 300);
        EXPECT_EQ(kv::failedWriteCount(), failedBefore + 1);
        EXPECT_EQ(kvDocManager()->documentCount(), documents) << "the unsaved drawing is closed";
        EXPECT_TRUE(manager->getFileName().IsEmpty());
        EXPECT_FALSE(detachTargetsFileExists(plans + "/Detail 01.dwg"));
        ASSERT_EQ(kvDocManager()->setCurDocument(source), Korv::eOk);
    }
}

} // namespace

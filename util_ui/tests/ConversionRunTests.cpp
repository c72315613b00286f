// One run of the 2D conversion into a file, and the purges of the output drawing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kvcore/KvEdCommandStack.h"
#include "RefurbishDouble.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilUi/JnUiObjectFreeJob.h"
#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbCloneRefusal.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbHostHooks.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXrecord.h"
#include "kvge/KvGePoint2d.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"
#include "volumod/Body.h"
#include "kvwin/user.h"
#include "qelarch/QelDbDimensionGroup.h"
#include "qelbase/QelResMgr.h"

namespace {

class ConversionRunTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaUtilUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error));
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
    }
    void addRegApp(KvDbDatabase* in, const wchar_t* name) {
        KvDbRegAppTable* table = nullptr;
        ASSERT_EQ(in->getRegAppTable(table, KvDb::kForWrite), Korv::eOk);
        auto* record = new KvDbRegAppTableRecord;
        ASSERT_EQ(record->setName(name), Korv::eOk);
        ASSERT_EQ(table->add(record), Korv::eOk);
        record->close();
        table->close();
    }
    static bool hasRegApp(KvDbDatabase* in, const wchar_t* name) {
        KvDbRegAppTable* table = nullptr;
        EXPECT_EQ(in->getRegAppTable(table, KvDb::kForRead), Korv::eOk);
        const bool has = table->has(name);
        table->close();
        return has;
    }
    void addRootEntry(KvDbDatabase* in, const wchar_t* key, KvDbObject* entry) {
        KvDbDictionary* root = nullptr;
        ASSERT_EQ(in->getNamedObjectsDictionary(root, KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        ASSERT_EQ(root->setAt(key, entry, id), Korv::eOk);
        entry->close();
        root->close();
    }
    static bool hasRootEntry(KvDbDatabase* in, const wchar_t* key) {
        KvDbDictionary* root = nullptr;
        EXPECT_EQ(in->getNamedObjectsDictionary(root, KvDb::kForRead), Korv::eOk);
        const bool has = root->has(key);
        root->close();
        return has;
    }
    // The entity class names of model space.
    static std::vector<std::wstring> modelSpace(KvDbDatabase* in) {
        std::vector<std::wstring> names;
        KvDbBlockTableRecord* block = nullptr;
        EXPECT_EQ(kvdbOpenObject(block, in->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        KvDbBlockTableRecordIterator* it = nullptr;
        EXPECT_EQ(block->newIterator(it), Korv::eOk);
        for (; !it->done(); it->step()) {
            KvDbEntity* entity = nullptr;
            if (it->getEntity(entity, KvDb::kForRead) != Korv::eOk) continue;
            names.push_back(entity->isA()->name());
            entity->close();
        }
        delete it;
        block->close();
        return names;
    }
    // Freezes a layer of the current drawing as the user does in the layer dialog.
    static void freeze(KvDbObjectId id) {
        KvDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(kvdbOpenObject(layer, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(layer->setIsFrozen(true), Korv::eOk);
        layer->close();
    }
    static bool exists(const std::string& path) {
        struct stat sb;
        return stat(path.c_str(), &sb) == 0;
    }
    KvDbDatabase* db = nullptr;
};

TEST_F(ConversionRunTest, OnlyTheSystemsDictionariesAndForeignUnusedApplicationsArePurged) {
    addRegApp(db, L"KorvTools");
    addRegApp(db, L"FOREIGN");
    auto* system = new KvDbDictionary;
    addRootEntry(db, L"QZ_DIX", system);
    addRootEntry(db, L"QZ_NOTE", new KvDbXrecord);
    addRootEntry(db, L"MINE", new KvDbDictionary);
    ASSERT_EQ(ZevaUiConversionJob::purgeNamedObjectDictionary(db), Korv::eOk);
    EXPECT_FALSE(hasRootEntry(db, L"QZ_DIX"));
    EXPECT_TRUE(hasRootEntry(db, L"QZ_NOTE")) << "no dictionary: left as it is";
    EXPECT_TRUE(hasRootEntry(db, L"MINE"));
    ASSERT_EQ(ZevaUiConversionJob::purgeRegApps(db), Korv::eOk);
    EXPECT_TRUE(hasRegApp(db, L"KorvTools")) << "any case of KORV";
    EXPECT_FALSE(hasRegApp(db, L"FOREIGN"));
    EXPECT_EQ(ZevaUiConversionJob::purgeRegApps(nullptr), Korv::eBadInput);
}

// The object-free copy lets go of its own data's registered application (a new drawing of the
// system registers it) and of no other.
TEST_F(ConversionRunTest, TheObjectFreeCopyPurgesOnlyItsOwnDataApplication) {
    ASSERT_TRUE(hasRegApp(db, L"ZintarelXData"));
    addRegApp(db, L"FOREIGN");
    addRegApp(db, L"KorvTools");
    ASSERT_EQ(JnUiObjectFreeJob::purgeRegisteredApplication(db), Korv::eOk);
    EXPECT_FALSE(hasRegApp(db, L"ZintarelXData"));
    EXPECT_TRUE(hasRegApp(db, L"FOREIGN"));
    EXPECT_TRUE(hasRegApp(db, L"KorvTools"));
    EXPECT_EQ(JnUiObjectFreeJob::purgeRegisteredApplication(nullptr), Korv::eBadInput);
}

TEST_F(ConversionRunTest, ADxfRunWritesPlainObjectsAndLeavesTheCurrentDrawingAsItWas) {
    testkit::TempDir dir("conversion-run");
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0)));
    testkit::addEntity(
        db, new KvDbSolid(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), KvGePoint3d(0, 1, 0), KvGePoint3d(1, 1, 0)));
    auto* text = new ZevaDbSymLine;
    ASSERT_EQ(text->addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
    ASSERT_EQ(text->addVertexAt(1, KvGePoint2d(4, 0)), Korv::eOk);
    testkit::addEntity(db, text);
    addRootEntry(db, L"QZ_DIX", new KvDbDictionary);
    const std::vector<std::wstring> before = modelSpace(db);
    KvApDocument* document = kvDocManager()->curDocument();
    ASSERT_NE(document, nullptr);
    const KvGeMatrix3d ucs = KvGeMatrix3d::translation(KvGeVector3d(10, 0, 0));
    document->ucsToWorld() = ucs;
    const bool undoWas = db->undoRecording();

    struct Case {
        int code;
        Korv::ErrorStatus status;
        bool written;
    };
    for (const Case& c : {Case{13, Korv::eOk, true}, Case{99, Korv::eFileNotFound, false}}) {
        SCOPED_TRACE(c.code);
        const std::string name = "house-" + std::to_string(c.code) + ".dxf";
        ZevaUiConversionJob job(3);
        job.settings.saveFormat = c.code;
        job.settings.fileName = CString(dir.file(name).c_str());
        job.outputKind = ZevaUiConversionJob::kDxfOrSelection;
        ZevaUiConversionJob::resetClassSets();
        ZevaUiConversionJob::removeCopiedClass(L"KvDb3dSolid");
        EXPECT_EQ(job.runToFile(), c.status);
        EXPECT_EQ(exists(dir.native(name)), c.written);

        EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), db);
        EXPECT_EQ(modelSpace(db), before);
        EXPECT_TRUE(hasRootEntry(db, L"QZ_DIX"));
        EXPECT_TRUE(document->ucsToWorld().isEqualTo(ucs)) << "the coordinate system comes back";
        EXPECT_EQ(db->undoRecording(), undoWas);
        EXPECT_TRUE(job.neglectedLayers.empty());
        if (!c.written) continue;

        KvDbDatabase read(false, true);
        ASSERT_EQ(read.dxfIn(dir.file(name).c_str()), Korv::eOk);
        const std::vector<std::wstring> written = modelSpace(&read);
        EXPECT_EQ(std::count(written.begin(), written.end(), L"ZevaDbSymLine"), 0);
        EXPECT_EQ(std::count(written.begin(), written.end(), L"KvDbLine"), 1) << "the plain line stays";
        EXPECT_EQ(std::count(written.begin(), written.end(), L"KvDbSolid"), 1) << "a copied class";
        EXPECT_FALSE(hasRootEntry(&read, L"QZ_DIX"));
    }
}

// A layer the user froze, and one the user locked, are thawed and unlocked for the run and
// frozen and locked again in the file: the DXF's layer records keep bit 1 and bit 4 of their
// flags (group 70), and the lines on them stay on them. The current drawing's layers are as
// before.
TEST_F(ConversionRunTest, AFrozenLayerReachesTheFileFrozenWithItsObjects) {
    testkit::TempDir dir("conversion-frozen");
    const KvDbObjectId frozen = testkit::addLayer(*db, L"Aus", false);
    const KvDbObjectId locked = testkit::addLayer(*db, L"Fest", true);
    for (const KvDbObjectId& on : {frozen, locked}) {
        auto* line = new KvDbLine(KvGePoint3d(2, 3, 0), KvGePoint3d(7, 3, 0));
        ASSERT_EQ(line->setLayer(on), Korv::eOk);
        testkit::addEntity(db, line);
    }
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0)));
    freeze(frozen);
    std::wstring path = dir.file("plan.dxf");
    std::replace(path.begin(), path.end(), L'/', L'\\');
    std::wstring error;
    ASSERT_TRUE(runScriptText("@msgbox ok\n@dialog ZevaUtilUi:10056 { click 12198; select 12206 1; set 12204 \"" +
                                  kv::toUtf8(path) + "\"; ok }\nZEVA_2DCONVERSIONS\n",
                              &error))
        << kv::toUtf8(error).substr(0, 400);

    KvDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(kvdbOpenObject(layer, frozen, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(layer->isFrozen()) << "the current drawing's layer";
    layer->close();
    EXPECT_TRUE(testkit::isLayerLocked(locked));

    // The file's own text: the LAYER record named "Aus" and its flags.
    std::string text;
    {
        FILE* file = std::fopen(dir.native("plan.dxf").c_str(), "rb");
        ASSERT_NE(file, nullptr);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
        std::fclose(file);
    }
    std::vector<std::pair<int, std::string>> pairs;
    {
        size_t at = 0;
        auto next = [&](std::string& out) {
            if (at >= text.size()) return false;
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            out = text.substr(at, end - at);
            while (!out.empty() && (out.back() == '\r' || out.back() == ' ')) out.pop_back();
            out.erase(0, out.find_first_not_of(' '));
            at = end + 1;
            return true;
        };
        std::string code, value;
        while (next(code) && next(value)) pairs.emplace_back(std::stoi(code), value);
    }
    int flags = -1, lockedFlags = -1, layerRecords = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i] != std::make_pair(0, std::string("LAYER"))) continue;
        std::string name;
        int f = -1;
        for (size_t k = i + 1; k < pairs.size() && pairs[k].first != 0; ++k) {
            if (pairs[k].first == 2) name = pairs[k].second;
            if (pairs[k].first == 70) f = std::stoi(pairs[k].second);
        }
        ++layerRecords;
        if (name == "Aus") flags = f;
        if (name == "Fest") lockedFlags = f;
    }
    EXPECT_GT(layerRecords, 2);
    ASSERT_GE(flags, 0) << "the layer is in the file";
    EXPECT_EQ(flags & 5, 1) << "frozen, not locked";
    ASSERT_GE(lockedFlags, 0) << "the locked layer is in the file";
    EXPECT_EQ(lockedFlags & 5, 4) << "locked, not frozen";

    KvDbDatabase read(false, true);
    ASSERT_EQ(read.dxfIn(path.c_str()), Korv::eOk);
    KvDbLayerTable* table = nullptr;
    ASSERT_EQ(read.getLayerTable(table, KvDb::kForRead), Korv::eOk);
    KvDbObjectId readLayer;
    EXPECT_EQ(table->getAt(L"Aus", readLayer), Korv::eOk);
    table->close();
    ASSERT_EQ(kvdbOpenObject(layer, readLayer, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(layer->isFrozen());
    layer->close();
    std::vector<std::wstring> layers;
    KvDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(kvdbOpenObject(block, read.modelSpaceId(), KvDb::kForRead), Korv::eOk);
    for (const KvDbObjectId& id : block->entityIds()) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) continue;
        layers.push_back(entity->layer());
        entity->close();
    }
    block->close();
    std::sort(layers.begin(), layers.end());
    EXPECT_EQ(layers, (std::vector<std::wstring>{L"0", L"Aus", L"Fest"})) << "each line on its layer";
}

TEST_F(ConversionRunTest, InPlaceACancelChangesNothingAndOkConvertsWithoutLosingWhatCannotBeConverted) {
    testkit::addLayer(*db, L"OFF", false);
    {
        KvDbLayerTable* table = nullptr;
        ASSERT_EQ(db->getLayerTable(table, KvDb::kForRead), Korv::eOk);
        KvDbSymbolTableRecord* record = nullptr;
        ASSERT_EQ(table->getAt(L"OFF", record, KvDb::kForWrite), Korv::eOk);
        table->close();
        ASSERT_EQ(KvDbLayerTableRecord::cast(record)->setIsFrozen(true), Korv::eOk);
        record->close();
    }
    // The host cannot break this solid down: it has to stay.
    auto* solid = new KvDb3dSolid;
    ASSERT_EQ(solid->setBody(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1))), Korv::eOk);
    const KvDbObjectId solidId = testkit::addEntity(db, solid);
    auto* group = new QelDbDimensionGroup;
    ASSERT_EQ(group->addManualPoint(0, KvGePoint3d(0, 0, 0)), Korv::eOk);
    ASSERT_EQ(group->addManualPoint(0, KvGePoint3d(5, 0, 0)), Korv::eOk);
    ASSERT_EQ(group->finishChains(), Korv::eOk);
    const KvDbObjectId groupId = testkit::addEntity(db, group);
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0)));
    const std::vector<std::wstring> before = modelSpace(db);
    CString converted;
    converted.Format(QelResMgr::getString(L"ZevaBaseUi", 10593).c_str(), 1);

    ZevaUiConversionJob cancelled(1);
    ui().expectMessageBox([](const kvui::MessageBoxRequest&) { return IDCANCEL; });
    cancelled.run();
    EXPECT_EQ(modelSpace(db), before);
    EXPECT_EQ(transcript().find(converted.GetString()), std::wstring::npos);

    ZevaUiConversionJob job(1);
    ui().expectMessageBox([](const kvui::MessageBoxRequest&) { return IDOK; });
    job.run();
    EXPECT_EQ(job.convertedCount, 1);
    EXPECT_NE(transcript().find(converted.GetString()), std::wstring::npos);
    KvDbEntity* entity = nullptr;
    EXPECT_NE(kvdbOpenObject(entity, groupId, KvDb::kForRead), Korv::eOk) << "the converted group is replaced";
    ASSERT_EQ(kvdbOpenObject(entity, solidId, KvDb::kForRead), Korv::eOk);
    entity->close();
    const std::vector<std::wstring> after = modelSpace(db);
    EXPECT_EQ(std::count(after.begin(), after.end(), L"QelDbDimensionGroup"), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), L"KvDbAlignedDimension"), 1) << "its plain dimension";
    EXPECT_EQ(std::count(after.begin(), after.end(), L"KvDbLine"), 1);
    KvDbLayerTable* table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, KvDb::kForRead), Korv::eOk);
    KvDbSymbolTableRecord* record = nullptr;
    ASSERT_EQ(table->getAt(L"OFF", record, KvDb::kForRead), Korv::eOk);
    table->close();
    EXPECT_TRUE(KvDbLayerTableRecord::cast(record)->isFrozen()) << "frozen again";
    record->close();
}

// The conversion in place through its command. A run that fails (here the document lock it takes
// is refused) says so with its reason and counts as a refusal, so a korvex script run ends with
// status 1, and the drawing is as it was; with the lock let through the same script converts and
// counts nothing. (A failure in place was once only printed: the script run ended as a success.)
TEST_F(ConversionRunTest, AFailedRunInPlaceIsSaidAndCountsAsRefused) {
    auto* group = new QelDbDimensionGroup;
    ASSERT_EQ(group->addManualPoint(0, KvGePoint3d(0, 0, 0)), Korv::eOk);
    ASSERT_EQ(group->addManualPoint(0, KvGePoint3d(5, 0, 0)), Korv::eOk);
    ASSERT_EQ(group->finishChains(), Korv::eOk);
    testkit::addEntity(db, group);
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0)));
    const std::vector<std::wstring> before = modelSpace(db);
    const std::wstring failedText = QelResMgr::getString(L"ZevaBaseUi", 10591);
    const struct {
        const char* what;
        bool refuseLocks;
    } rows[] = {{"the document lock refused", true}, {"nothing refused", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        kvDocManager()->setRefuseLocks(row.refuseLocks);
        const int refusedBefore = kv::refusedCommandCount();
        const size_t transcriptBefore = transcript().size();
        std::wstring error;
        // The first dialog warns once of the stored format it does not know (none is stored);
        // after the dialog the run in place asks once more before it changes the drawing.
        const bool ran = runScriptText(std::string(&row == &rows[0] ? "@msgbox ok\n" : "") +
                                           "@dialog ZevaUtilUi:10056 { click 12196; ok }\n@msgbox ok\n"
                                           "ZEVA_2DCONVERSIONS\n",
                                       &error);
        kvDocManager()->setRefuseLocks(false);
        EXPECT_TRUE(ran) << kv::toUtf8(error).substr(0, 400);
        const std::wstring said = transcript().substr(transcriptBefore);
        const std::vector<std::wstring> after = modelSpace(db);
        if (row.refuseLocks) {
            EXPECT_NE(said.find(failedText + L" (" + QelResMgr::statusText(Korv::eInvalidContext) + L")"),
                      std::wstring::npos)
                << kv::toUtf8(said).substr(0, 400);
            EXPECT_EQ(kv::refusedCommandCount(), refusedBefore + 1);
            EXPECT_EQ(after, before) << "nothing converted";
        } else {
            EXPECT_EQ(said.find(failedText), std::wstring::npos) << kv::toUtf8(said).substr(0, 400);
            EXPECT_EQ(kv::refusedCommandCount(), refusedBefore);
            EXPECT_EQ(std::count(after.begin(), after.end(), L"QelDbDimensionGroup"), 0);
            EXPECT_EQ(std::count(after.begin(), after.end(), L"KvDbAlignedDimension"), 1) << "its plain dimension";
        }
    }
}

TEST_F(ConversionRunTest, AFileRunAuditsFirstAndLeavesTheRefurbishmentModulesObjectOut) {
    testkit::TempDir dir("conversion-refurbish");
    utilui_testing::RefurbishDouble refurbish;
    refurbish.object = testkit::addEntity(db, new KvDbCircle(KvGePoint3d(0, 0, 0), KvGeVector3d::kZAxis, 7));
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0)));
    ZevaUiConversionJob job(3);
    job.settings.saveFormat = 13;
    job.settings.fileName = CString(dir.file("plan.dxf").c_str());
    job.outputKind = ZevaUiConversionJob::kDxfOrSelection;
    ZevaUiConversionJob::resetClassSets();
    kvcore::recordedCommandRuns().clear();
    ASSERT_EQ(job.runToFile(), Korv::eOk);
    EXPECT_EQ(kvcore::recordedCommandRuns(), std::vector<std::wstring>{L"AUDIT|_N"})
        << "the drawing is audited first, without fixing anything";
    EXPECT_FALSE(refurbish.object.isErased()) << "the module's object is back";
    EXPECT_EQ(modelSpace(db), (std::vector<std::wstring>{L"KvDbCircle", L"KvDbLine"}));
    KvDbDatabase read(false, true);
    ASSERT_EQ(read.dxfIn(dir.file("plan.dxf").c_str()), Korv::eOk);
    EXPECT_EQ(modelSpace(&read), std::vector<std::wstring>{L"KvDbLine"}) << "the module's object is not written";
}

// The conversion through its command into a file that cannot be written: a 2,000-character name,
// a file-size limit over an old DXF, a system folder nobody may write, a read-only folder over an
// old DXF (an ordinary user only: the administrator writes anywhere). The old file stays byte
// for byte, the command line names the file with the reason after the run's own failure line,
// and the write counts as failed, so a korvex script run ends with status 1.
TEST_F(ConversionRunTest, AFailedWriteNamesTheFileAndTheReasonAndKeepsTheOldFile) {
    testkit::TempDir dir("conversion-failed-write");
    for (int i = 0; i < 200; ++i) testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, i, 0), KvGePoint3d(5, i, 0)));
    ASSERT_EQ(::mkdir(dir.native("ro").c_str(), 0755), 0);
    // The run copies the drawing through a drawing file of its own first: the limit lets that
    // copy through and stops the DXF, which is larger.
    testkit::TempDir probes("conversion-probes");
    {
        KvDbDatabase* probe = nullptr;
        ASSERT_EQ(db->wblock(probe), Korv::eOk);
        std::unique_ptr<KvDbDatabase> owned(probe);
        ASSERT_EQ(probe->saveAs(probes.file("probe.dwg").c_str()), Korv::eOk);
    }
    // What the run writes without a limit.
    ZevaUiConversionJob job(3);
    job.settings.saveFormat = 13;
    job.settings.fileName = CString(probes.file("probe.dxf").c_str());
    job.outputKind = ZevaUiConversionJob::kDxfOrSelection;
    ZevaUiConversionJob::resetClassSets();
    ASSERT_EQ(job.runToFile(), Korv::eOk);
    struct stat dwg {
    }, dxf{};
    ASSERT_EQ(::stat(probes.native("probe.dwg").c_str(), &dwg), 0);
    ASSERT_EQ(::stat(probes.native("probe.dxf").c_str(), &dxf), 0);
    ASSERT_GT(dxf.st_size, dwg.st_size + dwg.st_size / 2) << "the DXF is the larger file";
    const rlim_t limit = static_cast<rlim_t>((dwg.st_size + dxf.st_size) / 2);
    // The dialog takes Windows paths: backslashes only.
    const auto win = [&](const std::string& name) {
        std::wstring path = dir.file(name);
        std::replace(path.begin(), path.end(), L'/', L'\\');
        return path;
    };
    const std::wstring folder = win("ro").substr(0, win("ro").size() - 2); // ends in "\\"
    const struct {
        const char* what;
        std::wstring path;
        std::string oldFile;  // native; empty: none
        rlim_t fileSizeLimit; // 0: none
        bool readOnly;
        const wchar_t* reason;
    } cases[] = {
        {"2,000-character name", folder + std::wstring(2000, L'h') + L".dxf", "", 0, false, L"Der Name ist zu lang"},
        {"file-size limit", win("old.dxf"), dir.native("old.dxf"), limit, false,
         L"Die Datei überschreitet die zulässige Größe"},
        {"system folder", L"Z:\\sys\\house.dxf", "", 0, false, L"Zugriff verweigert"},
        {"read-only folder", win("ro") + L"\\old.dxf", dir.native("ro/old.dxf"), 0, true, L"Zugriff verweigert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.readOnly && ::geteuid() == 0) continue;
        if (!c.oldFile.empty()) {
            std::FILE* f = std::fopen(c.oldFile.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs("old DXF\n", f);
            std::fclose(f);
        }
        if (c.readOnly) ::chmod(dir.native("ro").c_str(), 0555);
        const int failedBefore = kv::failedWriteCount();
        const size_t transcriptBefore = transcript().size();
        std::wstring error;
        // The first dialog warns once of the stored format it does not know (none is stored).
        const std::string warning = &c == &cases[0] ? "@msgbox ok\n" : "";
        auto limit = std::make_unique<testkit::FileSizeLimit>(c.fileSizeLimit);
        ASSERT_TRUE(limit->set());
        const bool ran = runScriptText(
            warning + "@dialog ZevaUtilUi:10056 { click 12198; select 12206 1; set 12204 \"" + kv::toUtf8(c.path) +
                "\"; ok }\n" + (c.oldFile.empty() ? "" : "@msgbox yes\n") + "ZEVA_2DCONVERSIONS\n",
            &error);
        limit.reset();
        ::chmod(dir.native("ro").c_str(), 0755);
        // The run ends at the conversion's line (the last of the script), naming the file.
        EXPECT_FALSE(ran);
        EXPECT_NE(error.find(L"command ZEVA_2DCONVERSIONS could not write a file it was asked for: " + c.path +
                             L" konnte nicht geschrieben werden: " + c.reason),
                  std::wstring::npos)
            << kv::toUtf8(error).substr(0, 400);
        const std::wstring said = transcript().substr(transcriptBefore);
        EXPECT_NE(said.find(QelResMgr::getString(L"ZevaBaseUi", 10591)), std::wstring::npos);
        EXPECT_NE(said.find(c.path + L" konnte nicht geschrieben werden: " + c.reason), std::wstring::npos)
            << kv::toUtf8(said).substr(0, 400);
        EXPECT_EQ(kv::failedWriteCount(), failedBefore + 1);
        if (!c.oldFile.empty()) {
            std::FILE* f = std::fopen(c.oldFile.c_str(), "rb");
            ASSERT_NE(f, nullptr);
            char buffer[64] = {};
            const size_t n = std::fread(buffer, 1, sizeof buffer, f);
            std::fclose(f);
            EXPECT_EQ(std::string(buffer, n), "old DXF\n") << "the old file stays";
        }
    }
}

// The output gets the drawing's layers (and blocks, line types, text and dimension styles) copied
// over; a table whose copy fails would leave a drawing without them. The run stops there: no file
// is written, the file is named with the reason, the script ends at the conversion's line, and the
// current drawing keeps its layer and line. The same run with the copy let through writes the file.
TEST_F(ConversionRunTest, ALayerThatDoesNotComeOverLeavesNoFileAndEndsTheScriptAtTheConversion) {
    testkit::TempDir dir("conversion-table-refused");
    const KvDbObjectId roofLayer = testkit::addLayer(*db, L"Dach", false);
    auto* line = new KvDbLine(KvGePoint3d(2, 3, 0), KvGePoint3d(7, 3, 0));
    ASSERT_EQ(line->setLayer(roofLayer), Korv::eOk);
    testkit::addEntity(db, line);
    std::wstring path = dir.file("plan.dxf");
    std::replace(path.begin(), path.end(), L'/', L'\\');
    const std::string script = "@dialog ZevaUtilUi:10056 { click 12198; select 12206 1; set 12204 \"" +
                               kv::toUtf8(path) + "\"; ok }\nZEVA_2DCONVERSIONS\n";

    kvdb::setCloneRefusal([&](const KvDbObjectId& id) { return id == roofLayer; });
    const int failedBefore = kv::failedWriteCount();
    std::wstring error;
    // The first dialog warns once of the stored format it does not know (none is stored).
    const bool ran = runScriptText("@msgbox ok\n" + script, &error);
    kvdb::setCloneRefusal({});
    EXPECT_FALSE(ran);
    EXPECT_NE(error.find(L"command ZEVA_2DCONVERSIONS could not write a file it was asked for: " +
                         kv::failedWriteMessage(path, 0, Korv::eNotApplicable)),
              std::wstring::npos)
        << kv::toUtf8(error).substr(0, 400);
    EXPECT_EQ(kv::failedWriteCount(), failedBefore + 1);
    EXPECT_FALSE(exists(dir.native("plan.dxf")));
    EXPECT_EQ(modelSpace(db), std::vector<std::wstring>{L"KvDbLine"});
    KvDbEntity* kept = nullptr;
    ASSERT_EQ(kvdbOpenObject(kept, line->objectId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(kept->layerId(), roofLayer);
    kept->close();

    error.clear();
    EXPECT_TRUE(runScriptText(script, &error)) << kv::toUtf8(error).substr(0, 400);
    EXPECT_EQ(kv::failedWriteCount(), failedBefore + 1);
    std::FILE* f = std::fopen(dir.native("plan.dxf").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    EXPECT_NE(text.find("\nDach\n"), std::string::npos) << "the layer is in the file";
}

// The write opens a row refuses in the output drawing (never in the current one): `whileWorking`
// while the output is the working drawing (the conversion of the objects and the purges), else
// once it is no longer.
std::function<bool(const KvDbObject*)> gOutputRefused;
bool gOutputWhileWorking = true;
KvDbDatabase* gConversionCurrent = nullptr;
KvDbDatabase* gOutputDrawing = nullptr;
Korv::ErrorStatus refuseInOutput(const KvDbObject* object) {
    KvDbDatabase* in = object->database();
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    if (working != gConversionCurrent) gOutputDrawing = working;
    if (!gOutputRefused || in == nullptr || in != gOutputDrawing) return Korv::eOk;
    return (in == working) == gOutputWhileWorking && gOutputRefused(object) ? Korv::eLockViolation : Korv::eOk;
}

// A step after the output was built that fails stops the run through the command: no file, the
// file named with the reason, the script ended at the conversion, the current drawing as it was.
// (The steps' failures were once dropped: the file was written without the objects of a block,
// with the system's dictionary, a foreign application or a frozen layer thawed, and reported as
// written.)
TEST_F(ConversionRunTest, AFailingStepAfterTheCopyWritesNoFileAndEndsTheScriptAtTheConversion) {
    testkit::TempDir dir("conversion-step-refused");
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(2, 3, 0), KvGePoint3d(7, 3, 0)));
    ASSERT_TRUE(loadModule(L"ZevaQuantitiesDb"));
    testkit::addEntity(db, new ZevaDbVB(KvGePoint3d(0, 60, 0), KvGePoint3d(30, 60, 0)));
    addRootEntry(db, L"QZ_DIX", new KvDbDictionary);
    addRegApp(db, L"FOREIGN");
    const std::vector<std::wstring> before = modelSpace(db);
    const KvDbObjectId frozen = testkit::addLayer(*db, L"Aus", false);
    freeze(frozen);
    std::wstring path = dir.file("plan.dxf");
    std::replace(path.begin(), path.end(), L'/', L'\\');
    // The display library installs its own guard at the first draw; it is made here, so that
    // the test's guard stays the one asked.
    { const QelDispRepManager::DrawScope first; }
    gConversionCurrent = db;
    kvdb::setObjectWriteOpenGuard(&refuseInOutput);
    const auto never = [](const KvDbObject*) { return false; };
    const struct {
        const char* step;
        bool whileWorking;
        std::function<bool(const KvDbObject*)> refused; // empty: nothing refused
        bool convertedRefused = false;                  // the copy of the converted objects into the output refused
    } cases[] = {
        {"the converted objects do not come over", true, never, true},
        {"the system's dictionary stays", true,
         [](const KvDbObject* o) {
             return KvDbDictionary::cast(o) != nullptr && o->ownerId() == o->database()->namedObjectsDictionaryId();
         }},
        {"the foreign application stays", true,
         [](const KvDbObject* o) { return KvDbRegAppTableRecord::cast(o) != nullptr; }},
        {"the output's layers keep the states of the conversion", false,
         [](const KvDbObject* o) { return KvDbLayerTableRecord::cast(o) != nullptr; }},
        {"nothing refused", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        gOutputRefused = c.refused;
        gOutputWhileWorking = c.whileWorking;
        gOutputDrawing = nullptr;
        // The converted objects are made in the current drawing during the run, after every
        // object the drawing held before.
        const uint64_t made = db->handseed().value();
        if (c.convertedRefused)
            kvdb::setCloneRefusal(
                [this, made](const KvDbObjectId& id) { return id.database() == db && id.handle().value() >= made; });
        const int failedBefore = kv::failedWriteCount();
        std::wstring error;
        // The first dialog warns once of the stored format it does not know (none is stored).
        const bool ran = runScriptText(std::string(&c == &cases[0] ? "@msgbox ok\n" : "") +
                                           "@dialog ZevaUtilUi:10056 { click 12198; select 12206 1; set 12204 \"" +
                                           kv::toUtf8(path) + "\"; ok }\nZEVA_2DCONVERSIONS\n",
                                       &error);
        gOutputRefused = {};
        kvdb::setCloneRefusal({});
        if (!c.refused) {
            EXPECT_TRUE(ran) << kv::toUtf8(error).substr(0, 400);
            EXPECT_TRUE(exists(dir.native("plan.dxf")));
            EXPECT_EQ(kv::failedWriteCount(), failedBefore);
        } else {
            EXPECT_FALSE(ran);
            EXPECT_NE(error.find(L"command ZEVA_2DCONVERSIONS could not write a file it was asked for: " +
                                 kv::failedWriteMessage(
                                     path, 0, c.convertedRefused ? Korv::eNotApplicable : Korv::eLockViolation)),
                      std::wstring::npos)
                << kv::toUtf8(error).substr(0, 400);
            EXPECT_EQ(kv::failedWriteCount(), failedBefore + 1);
            EXPECT_FALSE(exists(dir.native("plan.dxf"))) << "no file";
        }
        EXPECT_EQ(modelSpace(db), before);
        EXPECT_TRUE(hasRootEntry(db, L"QZ_DIX"));
        EXPECT_TRUE(hasRegApp(db, L"FOREIGN"));
        KvDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(kvdbOpenObject(layer, frozen, KvDb::kForRead), Korv::eOk);
        EXPECT_TRUE(layer->isFrozen()) << "the current drawing's layer is frozen again";
        layer->close();
        if (c.refused) std::remove(dir.native("plan.dxf").c_str()); // a file written by mistake asks no question later
    }
    // The file of the run with nothing refused: the line and the boundary's, without the system's
    // dictionary and the foreign application.
    KvDbDatabase read(false, true);
    ASSERT_EQ(read.dxfIn(path.c_str()), Korv::eOk);
    const std::vector<std::wstring> written = modelSpace(&read);
    EXPECT_EQ(written, (std::vector<std::wstring>{L"KvDbLine", L"KvDbLine"})) << "the line and the boundary's";
    EXPECT_FALSE(hasRootEntry(&read, L"QZ_DIX"));
    EXPECT_FALSE(hasRegApp(&read, L"FOREIGN"));
}

} // namespace

// The service doubles: found through their settings classes while attached,
// gone afterwards; the drawing manager reads and saves for real.
#include <gtest/gtest.h>

#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/KvDbDatabase.h"
#include "qeldisplay/QelDispComp.h"
#include "testkit/ServiceDoubles.h"
#include "testkit/TempDir.h"

TEST(ServiceDoublesTest, ServicesAreFoundOnlyWhileAttached) {
    testkit::RoofDouble roof;
    testkit::PrioritiesDouble priorities;
    testkit::RefurbishDouble refurbish;
    testkit::AreasDouble areas;
    KvDbDatabase db(true, true);
    {
        testkit::AttachedService<ZevaIfDormex> a(L"ZevaDbVarsRoof", &roof);
        testkit::AttachedService<ZevaIfPriorities> b(L"ZevaDbVarsPriorities", &priorities);
        testkit::AttachedService<ZevaIfRefurbish> c(L"ZevaDbVarsRenovation", &refurbish);
        testkit::AttachedService<ZevaIfAreas> d(L"ZevaDbVarsAreasQuantities", &areas);
        EXPECT_EQ(zevaQueryService<ZevaIfDormex>(L"ZevaDbVarsRoof"), &roof);
        EXPECT_EQ(zevaQueryService<ZevaIfPriorities>(L"ZevaDbVarsPriorities"), &priorities);
        EXPECT_EQ(queryIfRefurbish(), &refurbish);
        EXPECT_EQ(zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"), &areas);

        roof.roofWindowBlocks[&db] = db.modelSpaceId();
        KvDbObjectId out;
        EXPECT_EQ(roof.getRoofWindowBlockId(out, &db), db.modelSpaceId());
        KvDbDatabase other(true, true);
        EXPECT_TRUE(roof.getRoofWindowBlockId(out, &other).isNull());

        QzArray<QzVarsVersionData> history;
        priorities.history.Add(QzVarsVersionData::current());
        priorities.getVarsVersionHistory(history);
        EXPECT_EQ(history.GetSize(), 0) << "no settings object (version -1): unchanged";
        priorities.version = 28;
        priorities.getVarsVersionHistory(history);
        EXPECT_EQ(history.GetSize(), 1);
        EXPECT_EQ(priorities.renameDictEntries(&db), Korv::eOk);
        EXPECT_EQ(priorities.renamed.size(), 1u);

        QelDispCompEnt field(L"Field");
        QelDispCompEnt plain(L"Plain");
        areas.fieldClasses.insert(L"QelDispCompEnt");
        int applied = 0;
        areas.applyFieldData = [&](QelDispComp*, QzDispCompData*) { ++applied; };
        QzDispCompData* data = new QzDispCompData(L"Field");
        areas.setDispCompData(&field, data);
        EXPECT_EQ(data, nullptr) << "a field's data is taken (and freed)";
        EXPECT_EQ(applied, 1);
        QelDispComp base(L"Base");
        data = new QzDispCompData(L"Base");
        areas.setDispCompData(&base, data);
        EXPECT_NE(data, nullptr) << "other components leave the data";
        delete data;
        CString text;
        EXPECT_EQ(areas.getDescription(db.modelSpaceId(), text, true), Korv::eKeyAbsent);
        areas.descriptions[db.modelSpaceId()] = L"Küche";
        areas.stories[db.modelSpaceId()] = L"EG";
        ASSERT_EQ(areas.getDescription(db.modelSpaceId(), text, true), Korv::eOk);
        EXPECT_EQ(std::wstring(text.GetString()), L"Küche / EG");
    }
    EXPECT_EQ(zevaQueryService<ZevaIfDormex>(L"ZevaDbVarsRoof"), nullptr);
    EXPECT_EQ(queryIfRefurbish(), nullptr);
    EXPECT_EQ(kvrxFindKvRxClass(L"ZevaDbVarsRenovation"), nullptr) << "a settings class the double made is removed";
}

TEST(ServiceDoublesTest, DrawingManagerReadsAndSavesAndRestoresTheOneBefore) {
    testkit::TempDir dir("doubles");
    JnDbDwgManager* before = ZevaDbApp::getDwgManager();
    {
        testkit::DwgManagerDouble manager;
        EXPECT_EQ(ZevaDbApp::getDwgManager(), &manager);
        KvDbDatabase db(true, true);
        const std::wstring path = dir.file("side.dwg");
        EXPECT_FALSE(manager.saveDrawingAs(path.c_str(), nullptr));
        ASSERT_TRUE(manager.saveDrawingAs(path.c_str(), &db));
        KvDbDatabase* side = nullptr;
        ASSERT_TRUE(manager.readDrawing(path.c_str(), side, 2));
        ASSERT_NE(side, nullptr);
        EXPECT_TRUE(side->noDocument());
        KvDbDatabase* second = nullptr;
        EXPECT_FALSE(manager.readDrawing(path.c_str(), second, 1)) << "mode 2 read it exclusively";
        EXPECT_EQ(second, nullptr);
        delete side;
        EXPECT_FALSE(manager.readDrawing(dir.file("missing.dwg").c_str(), second, 1));
        EXPECT_EQ(manager.messageBox(L"Hallo", L"", 0), 1);
        EXPECT_EQ(manager.messages.size(), 1u);
    }
    EXPECT_EQ(ZevaDbApp::getDwgManager(), before);
}

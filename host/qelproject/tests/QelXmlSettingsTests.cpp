// The space extension's XML settings reader, and the automatic properties of
// spaces with the filed settings of a property definition.
#include <gtest/gtest.h>

#include <fstream>

#include "kvbase/WinPath.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvwin/modules.h"
#include "qelarch/QelDbSpace.h"
#include "qelproject/QelDbXmlSettingsFiller.h"
#include "qelproject/QelPropertySets.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/TempDir.h"

namespace {

std::wstring writeFile(testkit::TempDir& dir, const char* name, const char* text) {
    std::ofstream(dir.native(name)) << text;
    return dir.file(name);
}

TEST(QelXmlSettings, PathsSelectItemsAndPropertiesAndMissingStepsFail) {
    testkit::TempDir dir;
    const std::wstring path = writeFile(dir, "conf.xml",
                                        "<Configuration><Item UID=\"101\"><Property UID=\"1011\" Value=\"Raeume\"/>"
                                        "<Property UID=\"1012\"><Value>Nr</Value></Property></Item></Configuration>");
    HMODULE module = GetModuleHandleW(L"QelSpaceExDb");
    ASSERT_NE(module, nullptr);
    QelDbXmlSettingsFiller filler(path.c_str(), module);
    std::wstring value;
    EXPECT_EQ(filler.pushPath(L"//Configuration"), Korv::eInvalidContext) << "before load";
    ASSERT_EQ(filler.load(), Korv::eOk);
    ASSERT_EQ(filler.clearPath(), Korv::eOk);
    ASSERT_EQ(filler.pushPath(L"//Configuration/Item[@UID = \"101\"]"), Korv::eOk);
    ASSERT_EQ(filler.pushPath(L"/Property[@UID = \"1011\"]"), Korv::eOk);
    ASSERT_EQ(filler.readText(L"Value", value), Korv::eOk);
    EXPECT_EQ(value, L"Raeume");
    ASSERT_EQ(filler.popPath(), Korv::eOk);
    ASSERT_EQ(filler.pushPath(L"/Property[@UID = \"1012\"]"), Korv::eOk);
    ASSERT_EQ(filler.readText(L"Value", value), Korv::eOk);
    EXPECT_EQ(value, L"Nr");
    EXPECT_EQ(filler.readText(L"Other", value), Korv::eKeyAbsent);
    ASSERT_EQ(filler.popPath(), Korv::eOk);
    EXPECT_EQ(filler.pushPath(L"/Property[@UID = \"1013\"]"), Korv::eKeyAbsent);
    ASSERT_EQ(filler.popPath(), Korv::eOk);
    EXPECT_EQ(filler.popPath(), Korv::eNothingThere);
    EXPECT_EQ(filler.readText(L"Value", value), Korv::eNothingThere);
}

TEST(QelXmlSettings, MissingOrMalformedFilesAndMissingModuleAreRefused) {
    testkit::TempDir dir;
    const std::wstring bad = writeFile(dir, "bad.xml", "<Configuration><Item></Configuration>");
    HMODULE module = GetModuleHandleW(L"QelSpaceExDb");
    EXPECT_EQ(QelDbXmlSettingsFiller(bad.c_str(), module).load(), Korv::eInvalidFormat);
    EXPECT_EQ(QelDbXmlSettingsFiller(L"C:\\nowhere\\none.xml", module).load(), Korv::eFileNotFound);
    EXPECT_EQ(QelDbXmlSettingsFiller(bad.c_str(), nullptr).load(), Korv::eNullId);
    // The installed configuration is found in the Support folder.
    QelDbXmlSettingsFiller installed(L"QelSpaceExConfig.xml", module);
    ASSERT_EQ(installed.load(), Korv::eOk);
    EXPECT_EQ(installed.pushPath(L"//Configuration/Item[@UID = \"102\"]"), Korv::eOk);
}

TEST(QelXmlSettings, AutomaticPropertiesAnswerTheSpaceAreaAndSettingsAreFiled) {
    testkit::TempDir dir;
    KvDbHandle spaceHandle, defHandle;
    {
        KvDbDatabase db(true, true);
        auto* space = new QelDbSpace;
        QelGeProfile p;
        KvArray<KvGePoint2d> pts;
        for (const KvGePoint2d& q : {KvGePoint2d(0, 0), KvGePoint2d(5, 0), KvGePoint2d(5, 4), KvGePoint2d(0, 4)})
            pts.append(q);
        ASSERT_EQ(p.appendRing(QelGeRing(pts)), Korv::eOk);
        ASSERT_EQ(space->setBaseBoundary(p), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId spaceId;
        ASSERT_EQ(ms->appendKvDbEntity(spaceId, space), Korv::eOk);
        space->close();
        ms->close();
        spaceHandle = spaceId.handle();
        KvDbObjectId defId, format;
        ASSERT_EQ(QelDbPropertySetDef::create(&db, L"RaumObjekte", defId), Korv::eOk);
        ASSERT_EQ(qelproject::standardDataFormat(&db, format), Korv::eOk);
        KvDbObjectId again;
        ASSERT_EQ(qelproject::standardDataFormat(&db, again), Korv::eOk);
        EXPECT_EQ(again, format);
        QelDbPropertySetDef* def = nullptr;
        ASSERT_EQ(kvdbOpenObject(def, defId, KvDb::kForWrite), Korv::eOk);
        QelPropertyDef automatic;
        automatic.name = L"Flaeche";
        automatic.automatic = true;
        automatic.autoSourceClass = L"QelDbSpace";
        automatic.autoQueryClass = L"QelQueryQelDbSpace";
        automatic.autoSourceId = 539;
        automatic.displayOrder = 0;
        automatic.dataFormat = format;
        ASSERT_EQ(def->addPropertyDef(automatic), Korv::eOk);
        ASSERT_EQ(def->setAppliesToObjects(true), Korv::eOk);
        def->announcePropertyAdded();
        EXPECT_EQ(def->announcements(), 1);
        _variant_t value;
        QelPropertyDataType type = QelPropertyDataType::kText;
        ASSERT_EQ(def->getValue(L"Flaeche", spaceId, KvDbObjectIdArray(), nullptr, value, type), Korv::eOk);
        EXPECT_EQ(value.vt, VT_R8);
        EXPECT_NEAR(value.dblVal, 20.0, 1e-9);
        def->close();
        defHandle = defId.handle();
        ASSERT_EQ(db.saveAs(dir.file("auto.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("auto.dwg").c_str()), Korv::eOk);
    KvDbObjectId defId;
    ASSERT_EQ(db.getKvDbObjectId(defId, false, defHandle), Korv::eOk);
    QelDbPropertySetDef* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, defId, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(def->appliesToObjects());
    const QelPropertyDef* p = def->propertyDef(L"Flaeche");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->automatic);
    EXPECT_EQ(p->autoSourceId, 539);
    EXPECT_EQ(p->autoQueryClass, L"QelQueryQelDbSpace");
    EXPECT_TRUE(p->visible);
    EXPECT_FALSE(p->readOnly);
    def->close();
}

} // namespace

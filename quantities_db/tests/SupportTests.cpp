// Support routines: named records, the global record's opening, room-book
// styles by name, export defaults of stamp components, the export singleton.
#include "QntTestUtil.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/JnDbExportManager.h"
#include "ZevaQuantitiesDb/ZevaQntSupport.h"
#include "kvdb/KvDbDictionary.h"
#include "qelarch/QelDbRoomBookStyle.h"

namespace {
using SupportTest = QntTest;
ZevaIfAreas* service() { return zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"); }
} // namespace

TEST_F(SupportTest, NamedRecordsAndRegistryTexts) {
    KvDbObjectId id;
    EXPECT_FALSE(zq::findNamedRecord(service(), ZevaDictRoomCalculation::desc(), L"", id));
    EXPECT_FALSE(zq::findNamedRecord(service(), ZevaDictRoomCalculation::desc(), L"Standard", id)) << "no dictionary";
    const KvDbObjectId standard = ZevaDictRoomCalculation::getStandardStyle(db.get());
    ASSERT_TRUE(zq::findNamedRecord(service(), ZevaDictRoomCalculation::desc(), L"standard", id));
    EXPECT_EQ(id, standard);
    EXPECT_FALSE(zq::findNamedRecord(service(), ZevaDbSelection::desc(), L"Standard", id)) << "not a dictionary class";

    QzRegistry_ reg(L"QUANTITIES", KvDb::kForWrite, L"QUANTITIES", false);
    ASSERT_TRUE(reg.setString(L"Room_Calculation", L"Wohnung \u00C4"));
    CString text;
    ASSERT_TRUE(zq::readRegistryText(reg, "Room_Calculation", text, L"none"));
    EXPECT_EQ(std::wstring(text.GetString()), L"Wohnung \u00C4");
}

TEST_F(SupportTest, OpeningTheGlobalRecordOfTheWorkingDrawing) {
    ZevaDbGlobalAreasRecord* record = nullptr;
    EXPECT_EQ(zq::openGlobalAreasRecord(record, KvDb::kForRead), Korv::eCannotAdd);
    EXPECT_EQ(record, nullptr);
    {
        // A foreign object under the record's key.
        KvDbDictionary* nod = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        auto* sub = new KvDbDictionary;
        ASSERT_EQ(nod->setAt(ZevaDbGlobalAreasRecord::dictionaryKey(), sub), Korv::eOk);
        nod->close();
        auto* foreign = new KvDbDictionary;
        ASSERT_EQ(sub->setAt(ZevaDbGlobalAreasRecord::recordKey(), foreign), Korv::eOk);
        foreign->close();
        sub->close();
    }
    EXPECT_EQ(zq::openGlobalAreasRecord(record, KvDb::kForRead), Korv::eWrongClass);
    EXPECT_EQ(record, nullptr);
}

TEST_F(SupportTest, RoomBookStylesAreFoundOrCopiedFromTheStandardStyle) {
    KvDbObjectId id;
    zq::findOrCopyRoomBookStyle(L"Office", id, db.get());
    EXPECT_TRUE(id.isNull()) << "no standard style yet";
    QelDict dict = qelarch::roomBookStyleDictionary(db.get());
    ASSERT_EQ(dict.openDictionary(), Korv::eOk);
    const KvDbObjectId standard = dict.standardEntryId();
    {
        // The standard style in its second form: the plain open refuses it.
        QelDbRoomBookStyle* style = nullptr;
        ASSERT_EQ(QelDbRoomBookStyle::openSecondForm(style, standard, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(style->setDescription(L"from the space module"), Korv::eOk);
        ASSERT_EQ(style->setSecondForm(true), Korv::eOk);
        style->close();
        EXPECT_EQ(QelDbRoomBookStyle::open(style, standard, KvDb::kForRead), Korv::eProxyObject);
    }
    zq::findOrCopyRoomBookStyle(L"Office", id, db.get());
    ASSERT_FALSE(id.isNull());
    KvDbObjectId again;
    zq::findOrCopyRoomBookStyle(L"Office", again, db.get());
    EXPECT_EQ(again, id) << "found, not copied twice";
    QelDbRoomBookStyle* copy = nullptr;
    ASSERT_EQ(QelDbRoomBookStyle::openSecondForm(copy, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(copy->description(), L"from the space module");
    copy->close();
}

TEST_F(SupportTest, ExportDefaultsOfStampComponentsAndTheExportService) {
    ZevaDbDispField field;
    KvCmColor none;
    none.setNone();
    ASSERT_EQ(field.setColor(none), Korv::eOk);
    ASSERT_EQ(field.setLayerId(KvDbObjectId()), Korv::eOk);
    zq::setStampExportComponentDefaults(&field, db.get());
    EXPECT_TRUE(field.color().isByBlock());
    EXPECT_EQ(field.linetypeId(), db->byBlockLinetype());
    EXPECT_EQ(field.layerId(), QelDispComp::layerZeroId(db.get()));
    KvCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Korv::eOk);
    ASSERT_EQ(field.setColor(red), Korv::eOk);
    zq::setStampExportComponentDefaults(&field, db.get());
    EXPECT_EQ(field.color(), red);
    zq::setStampExportComponentDefaults(nullptr, db.get());
    EXPECT_NE(JnDbExportManager::instance(), nullptr);
    EXPECT_EQ(JnDbExportManager::instance(), JnDbExportManager::instance());
}

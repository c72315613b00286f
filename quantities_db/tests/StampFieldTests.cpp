// Room-stamp display fields: standard values, fonts, copies, data records and filing.
#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"

namespace {
using StampFieldTest = QntTest;

// A stamp field as the first release filed it: class version 1, the colour
// only as its index.
class FirstReleaseField : public ZevaDbDispField {
public:
    void dwgOut(KvDbDwgFiler* f) const override {
        QelDispComp::dwgOut(f);
        (void)zq::writeVersions(f, 1);
        f->writeBool(isVisible());
        f->writeUInt16(order());
        f->writeHardPointerId(layerId());
        f->writeUInt16(colorIndex());
    }
};

// Files display properties with the components under a key and reads them back.
const ZevaDbDispPropsAreaRoom* fileAndReadBack(QntTest& t, ZevaDbDispPropsAreaRoom* props, KvDbObject*& obj) {
    KvDbDictionary* nod = nullptr;
    EXPECT_EQ(t.db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(nod->setAt(L"STAMP_TEST", props, id), Korv::eOk);
    props->close();
    nod->close();
    t.saveAndReopen();
    EXPECT_EQ(t.db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
    obj = nullptr;
    EXPECT_EQ(nod->getAt(L"STAMP_TEST", obj, KvDb::kForRead), Korv::eOk);
    nod->close();
    return ZevaDbDispPropsAreaRoom::cast(obj);
}
} // namespace

TEST_F(StampFieldTest, StandardValuesFontsAndCopies) {
    ZevaDbDispFieldText text(0.35);
    EXPECT_EQ(text.layerId(), QelDispComp::layerZeroId(db.get()));
    EXPECT_DOUBLE_EQ(text.height(), 0.35);
    EXPECT_EQ(std::wstring(text.font().GetString()), L"Arial.ttf") << "Arial keeps its ending";
    ASSERT_EQ(text.setFont(L"Verdana.ttf"), Korv::eOk);
    EXPECT_EQ(std::wstring(text.font().GetString()), L"Verdana");
    ASSERT_EQ(text.setFont(L"Courier"), Korv::eOk);
    EXPECT_EQ(std::wstring(text.font().GetString()), L"Courier");
    ASSERT_EQ(text.setFont(L"Verdana.ttf"), Korv::eOk);
    ASSERT_EQ(text.setOrder(4), Korv::eOk);
    text.setColorIndex(5);
    EXPECT_EQ(text.color().colorIndex(), 0) << "colour index and colour are independent";

    ZevaDbDispFieldText copy;
    ASSERT_EQ(copy.copyFrom(&text), Korv::eOk);
    EXPECT_EQ(std::wstring(copy.storedFont().GetString()), L"Verdana") << "copies take the reported form";
    EXPECT_EQ(std::wstring(text.storedFont().GetString()), L"Verdana.ttf");
    EXPECT_EQ(copy.order(), 4);
    ZevaDbDispField plain;
    EXPECT_EQ(copy.copyFrom(&plain), Korv::eBadInput) << "a field is no text field";
    QelDispComp other;
    EXPECT_EQ(plain.copyFrom(&other), Korv::eBadInput);

    QzDispCompFieldTextData data;
    EXPECT_EQ(data.compType(), 9);
    data = text;
    EXPECT_EQ(std::wstring(data.font.GetString()), L"Verdana");
    data.layer = KvDbObjectId();
    ZevaDbDispFieldText target;
    ASSERT_EQ(target.setLayerId(db->modelSpaceId()), Korv::eOk);
    ASSERT_EQ(data.setDispComp(target), Korv::eOk);
    EXPECT_EQ(target.layerId(), QelDispComp::layerZeroId(db.get())) << "a null layer becomes layer 0";
    EXPECT_EQ(target.colorIndex(), 5);
    std::unique_ptr<QzDispCompData> cloned(data.clone());
    auto* clonedText = dynamic_cast<QzDispCompFieldTextData*>(cloned.get());
    ASSERT_NE(clonedText, nullptr);
    EXPECT_DOUBLE_EQ(clonedText->height, 0.35);
}

TEST_F(StampFieldTest, WithoutAWorkingDrawingTheCreationFunctionGivesNull) {
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(ZevaDbDispFieldText::desc()->create(), nullptr);
    EXPECT_EQ(kvrxFindKvRxClass(L"KEMU_QzDbDispField")->create(), nullptr);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    KvRxObject* made = ZevaDbDispField::desc()->create();
    EXPECT_NE(made, nullptr);
    delete made;
}

TEST_F(StampFieldTest, FieldsRoundTripInsideDisplayProperties) {
    auto* props = new ZevaDbDispPropsAreaRoom;
    auto* field = new ZevaDbDispFieldText(0.5);
    ASSERT_EQ(field->setName(L"Number"), Korv::eOk);
    ASSERT_EQ(field->setFont(L"Verdana.ttf"), Korv::eOk);
    ASSERT_EQ(field->setXScale(0.8), Korv::eOk);
    ASSERT_EQ(field->setOrder(3), Korv::eOk);
    field->setColorIndex(5);
    ASSERT_EQ(props->appendComponent(field), Korv::eOk);
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(nod->setAt(L"STAMP_TEST", props, id), Korv::eOk);
    props->close();
    nod->close();
    saveAndReopen();

    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
    KvDbObject* obj = nullptr;
    ASSERT_EQ(nod->getAt(L"STAMP_TEST", obj, KvDb::kForRead), Korv::eOk);
    nod->close();
    auto* back = ZevaDbDispPropsAreaRoom::cast(obj);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->numComponents(), 1);
    auto* text = ZevaDbDispFieldText::cast(back->componentAt(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wstring(text->storedFont().GetString()), L"Verdana.ttf");
    EXPECT_DOUBLE_EQ(text->height(), 0.5);
    EXPECT_DOUBLE_EQ(text->xScale(), 0.8);
    EXPECT_EQ(text->order(), 3);
    EXPECT_EQ(text->colorIndex(), 5);
    EXPECT_EQ(text->layerId(), QelDispComp::layerZeroId(db.get()));
    obj->close();
}

TEST_F(StampFieldTest, AFirstReleaseFieldTakesItsColourFromTheIndexAndTheNextFieldStillReads) {
    auto* props = new ZevaDbDispPropsAreaRoom;
    auto* old = new FirstReleaseField;
    ASSERT_EQ(old->setOrder(2), Korv::eOk);
    old->setColorIndex(5);
    KvCmColor blue;
    blue.setRGB(0, 0, 255);
    ASSERT_EQ(old->setColor(blue), Korv::eOk); // not filed by the first release
    ASSERT_EQ(props->appendComponent(old), Korv::eOk);
    auto* next = new ZevaDbDispFieldText(0.25);
    ASSERT_EQ(next->setOrder(9), Korv::eOk);
    ASSERT_EQ(props->appendComponent(next), Korv::eOk);
    KvDbObject* obj = nullptr;
    const ZevaDbDispPropsAreaRoom* back = fileAndReadBack(*this, props, obj);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->numComponents(), 2);
    auto* field = ZevaDbDispField::cast(back->componentAt(0));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->order(), 2);
    EXPECT_EQ(field->colorIndex(), 5);
    EXPECT_EQ(field->color().colorIndex(), 5) << "the colour made from the index";
    auto* text = ZevaDbDispFieldText::cast(back->componentAt(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->order(), 9);
    EXPECT_DOUBLE_EQ(text->height(), 0.25);
    obj->close();
}

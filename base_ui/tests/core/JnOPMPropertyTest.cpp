// Palette properties: values kept in extended data through the host palette,
// and the picture row.
#include <gtest/gtest.h>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseUi/JnOPMProperty.h"
#include "ZevaBaseUi/JnOPMSketch.h"
#include "kvcom/olectl.h"
#include "kvcore/KvOpm.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelResMgr.h"
#include "testkit/ModelSpace.h"

namespace {

class Priority : public JnOPMProperty {
public:
    Priority() {
        setDisplayName(L"Priorität");
        VARIANT def;
        VariantInit(&def);
        def.vt = VT_I4;
        def.lVal = 5;
        registerProperty(QelRmCString(L"QZ_PRIORITY"), def);
    }
};

class Sketch : public JnOPMSketch {
public:
    Sketch() { setDisplayName(L"Skizze"); }
    using JnOPMSketch::setBitmap;
};

class JnOPMPropertyTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDb = std::make_unique<KvDbDatabase>(true, false);
        kvdbHostApplicationServices()->setWorkingDatabase(mDb.get());
        first = testkit::addEntity(mDb.get(), new QelDbMassElem());
        second = testkit::addEntity(mDb.get(), new QelDbMassElem());
        prop = new Priority();
        ASSERT_TRUE(kvopm::addProperty(L"QelDbMassElem", prop));
    }
    void TearDown() override {
        kvopm::removeAllProperties();
        prop->Release();
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    // The object's chain as (code, text) pairs.
    std::vector<std::pair<int, std::wstring>> chainOf(const KvDbObjectId& id) {
        std::vector<std::pair<int, std::wstring>> items;
        KvDbObject* obj = nullptr;
        EXPECT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eOk);
        resbuf* data = obj->xData(L"ZintarelXData");
        obj->close();
        for (resbuf* rb = data; rb != nullptr; rb = rb->rbnext) {
            std::wstring v;
            if (rb->restype == 1000 || rb->restype == 1001) v = rb->resval.rstring;
            else if (rb->restype == 1071) v = std::to_wstring(rb->resval.rlong);
            else if (rb->restype == 1070) v = std::to_wstring(rb->resval.rint);
            items.emplace_back(rb->restype, v);
        }
        QzDbXdata::killChain(data);
        return items;
    }
    std::unique_ptr<KvDbDatabase> mDb;
    KvDbObjectId first, second;
    Priority* prop = nullptr;
};

TEST_F(JnOPMPropertyTest, ReadingWritesTheDefaultAndWritingRemembersIt) {
    kvopm::Palette palette;
    palette.select({first});
    kvopm::PaletteValue v = palette.value(L"Priorität");
    EXPECT_EQ(v.value.vt, VT_I4) << "the default itself";
    EXPECT_EQ(v.text(), L"5");
    using Chain = std::vector<std::pair<int, std::wstring>>;
    EXPECT_EQ(chainOf(first), (Chain{{1001, L"ZintarelXData"}, {1000, L"QZ_PRIORITY"}, {1071, L"5"}}));

    _variant_t seven(7L);
    ASSERT_EQ(palette.setValue(L"Priorität", seven), kvopm::PaletteStatus::kOk);
    EXPECT_EQ(chainOf(first), (Chain{{1001, L"ZintarelXData"}, {1000, L"QZ_PRIORITY"}, {1071, L"7"}}));
    v = palette.value(L"Priorität");
    EXPECT_EQ(v.value.vt, VT_INT);
    EXPECT_EQ(v.value.intVal, 7);
    palette.select({second});
    EXPECT_EQ(palette.value(L"Priorität").text(), L"7") << "the remembered value is the new default";

    // A type extended data cannot keep: refused, nothing changes, the default stays.
    palette.select({first});
    _variant_t yes(true);
    EXPECT_EQ(palette.setValue(L"Priorität", yes), kvopm::PaletteStatus::kWriteFailed);
    EXPECT_EQ(chainOf(first), (Chain{{1001, L"ZintarelXData"}, {1000, L"QZ_PRIORITY"}, {1071, L"7"}}));
    VARIANT def = prop->getDefaultVal();
    EXPECT_EQ(def.vt, VT_I4);
    EXPECT_EQ(def.lVal, 7);
    VariantClear(&def);
    EXPECT_EQ(prop->SetCurrentValueData(nullptr, seven), E_FAIL) << "no object behind the palette entry";
}

TEST_F(JnOPMPropertyTest, OtherValuesStayAndMemoryObjectsAreNotClosed) {
    prop->setRememberLastValue(false);
    {
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, first, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(QzDbUtils::registerQZApp(mDb.get()), Korv::eOk);
        resbuf* chain = QzDbXdata::createQzChain();
        ASSERT_TRUE(QzDbXdata::writeString(chain, L"QZ_OTHER", L"bleibt"));
        ASSERT_EQ(obj->setXData(chain), Korv::eOk);
        QzDbXdata::killChain(chain);
        obj->close();
    }
    kvopm::Palette palette;
    palette.select({first});
    EXPECT_EQ(palette.value(L"Priorität").text(), L"5");
    using Chain = std::vector<std::pair<int, std::wstring>>;
    EXPECT_EQ(
        chainOf(first),
        (Chain{
            {1001, L"ZintarelXData"}, {1000, L"QZ_OTHER"}, {1000, L"bleibt"}, {1000, L"QZ_PRIORITY"}, {1071, L"5"}}));

    QelDbMassElem memory; // held by the palette's caller, in no drawing
    palette.selectMemoryObjects({&memory});
    _variant_t text(L"Straße");
    ASSERT_EQ(palette.setValue(L"Priorität", text), kvopm::PaletteStatus::kOk);
    EXPECT_EQ(palette.value(L"Priorität").text(), L"Straße");
    resbuf* data = memory.xData(L"ZintarelXData");
    ASSERT_NE(data, nullptr);
    QzDbXdata::killChain(data);
    VARIANT def = prop->getDefaultVal();
    EXPECT_EQ(def.lVal, 5) << "without the remember flag the default stays";
    VariantClear(&def);
}

TEST_F(JnOPMPropertyTest, SketchIsAReadOnlyFullWidthPicture) {
    auto* sketch = new Sketch();
    sketch->setBitmap(12083, nullptr);
    ASSERT_TRUE(kvopm::addProperty(L"QelDbMassElem", sketch));
    kvopm::Palette palette;
    palette.select({first});
    const kvopm::Palette::Display d = palette.display(L"Skizze");
    EXPECT_EQ(d.progId, L"QelX.QelPeCtrlPicture.8.2");
    EXPECT_TRUE(d.fullView);
    EXPECT_EQ(d.rows, 8u);
    EXPECT_FALSE(d.unspecifiedAllowed);
    EXPECT_TRUE(palette.isReadOnly(L"Skizze"));
    EXPECT_EQ(palette.display(L"Priorität").progId, L"") << "the palette's own control";

    QelRmResourceSwitch resources(L"ZevaBaseUi"); // the bitmap's resource module
    const kvopm::PaletteValue v = palette.value(L"Skizze");
    ASSERT_EQ(v.value.vt, VT_DISPATCH);
    EXPECT_NE(v.text().find(L"<picture "), std::wstring::npos);
    const kvopm::PaletteValue again = palette.value(L"Skizze");
    EXPECT_EQ(again.value.pdispVal, v.value.pdispVal) << "the loaded picture is reused";

    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(sketch->GetCurrentValueData(nullptr, &out), E_POINTER);
    auto* missing = new Sketch();
    missing->setBitmap(4711, nullptr);
    EXPECT_EQ(missing->GetCurrentValueData(reinterpret_cast<IUnknown*>(sketch), &out), E_FAIL)
        << "a bitmap that is not there";
    missing->Release();
    sketch->Release();
}

} // namespace

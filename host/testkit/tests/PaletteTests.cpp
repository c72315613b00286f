// The headless property palette over walls: common values, "varies", writes to
// every selected object, read-only and per-object enabled properties.
#include <gtest/gtest.h>

#include <memory>

#include "kvcore/KvOpm.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbDatabase.h"
#include "qelarch/QelDbWall.h"

namespace {

KvDbObjectId wallOf(KvDbDatabase& db, double width) {
    auto* wall = new QelDbWall();
    EXPECT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), width, 2.5), Korv::eOk);
    KvDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(ms->appendKvDbEntity(id, wall), Korv::eOk);
    ms->close();
    wall->close();
    return id;
}

double widthOf(KvDbObjectId id) {
    QelDbWall* w = nullptr;
    if (kvdbOpenObject(w, id, KvDb::kForRead) != Korv::eOk) return -1;
    double width = w->width();
    w->close();
    return width;
}

} // namespace

// A wall property as a plug-in writes one: it finds the wall through the
// palette object's identifier interface.
class WallProperty final : public IDynamicProperty2 {
public:
    enum Kind { kWidth, kLength };
    explicit WallProperty(Kind kind) : mKind(kind) {}
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IDynamicProperty2) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; } // owned by the test
    HRESULT GetGUID(GUID*) override { return E_NOTIMPL; }
    HRESULT GetDisplayName(BSTR* name) override {
        *name = SysAllocString(mKind == kWidth ? L"Breite" : L"Länge");
        return S_OK;
    }
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override {
        // A wall of 0.5 or more is locked in this test.
        QelDbWall* w = open(object, KvDb::kForRead);
        *enabled = w && w->width() < 0.5;
        if (w) w->close();
        return S_OK;
    }
    HRESULT IsPropertyReadOnly(BOOL* readOnly) override {
        *readOnly = mKind == kLength;
        return S_OK;
    }
    HRESULT GetDescription(BSTR* d) override {
        *d = nullptr;
        return S_OK;
    }
    HRESULT GetCurrentValueName(BSTR* n) override {
        *n = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetCurrentValueType(VARTYPE* t) override {
        *t = VT_R8;
        return S_OK;
    }
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override {
        if (QelDbWall* m = memoryWall(object)) {
            VariantInit(value);
            value->vt = VT_R8;
            value->dblVal = mKind == kWidth ? m->width() : m->length();
            return S_OK;
        }
        QelDbWall* w = open(object, KvDb::kForRead);
        if (!w) return E_FAIL;
        VariantInit(value);
        value->vt = VT_R8;
        value->dblVal = mKind == kWidth ? w->width() : w->length();
        w->close();
        return S_OK;
    }
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override {
        ++writes;
        VARIANT d;
        VariantInit(&d);
        if (FAILED(VariantChangeType(&d, &value, 0, VT_R8))) return DISP_E_TYPEMISMATCH;
        QelDbWall* w = open(object, KvDb::kForWrite);
        if (!w) return E_FAIL;
        Korv::ErrorStatus es = w->set(w->startPoint(), w->endPoint(), d.dblVal, w->baseHeight(), w->bulge());
        w->close();
        if (sink) sink->OnChanged(object);
        return es == Korv::eOk ? S_OK : E_INVALIDARG;
    }
    HRESULT Connect(IDynamicPropertyNotify2* s) override {
        sink = s;
        return S_OK;
    }
    HRESULT Disconnect() override {
        sink = nullptr;
        return S_OK;
    }

    int writes = 0;
    ULONG refs = 1;
    IDynamicPropertyNotify2* sink = nullptr;

private:
    static QelDbWall* memoryWall(IUnknown* object) {
        void* p = nullptr;
        if (!object || FAILED(object->QueryInterface(IID_IKvBaseObject2, &p))) return nullptr;
        auto* mem = static_cast<IKvBaseObject2*>(p);
        KvDbObject* obj = nullptr;
        HRESULT hr = mem->GetMemoryObject(&obj);
        mem->Release();
        return SUCCEEDED(hr) ? QelDbWall::cast(obj) : nullptr;
    }
    // The wall behind the palette object: one held in memory, else one of a drawing
    // (opened; the caller closes it). Memory walls are marked so close() is skipped.
    static QelDbWall* open(IUnknown* object, KvDb::OpenMode mode) {
        void* p = nullptr;
        if (object && SUCCEEDED(object->QueryInterface(IID_IKvBaseObject2, &p))) {
            auto* mem = static_cast<IKvBaseObject2*>(p);
            KvDbObject* obj = nullptr;
            HRESULT hr = mem->GetMemoryObject(&obj);
            mem->Release();
            if (SUCCEEDED(hr) && obj) return nullptr; // handled by memoryWall
        }
        if (!object || FAILED(object->QueryInterface(IID_IKvBaseObject, &p))) return nullptr;
        auto* base = static_cast<IKvBaseObject*>(p);
        KvDbObjectId id;
        HRESULT hr = base->GetObjectId(&id);
        base->Release();
        QelDbWall* w = nullptr;
        if (FAILED(hr) || kvdbOpenObject(w, id, mode) != Korv::eOk) return nullptr;
        return w;
    }
    Kind mKind;
};

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KORVEX_LOCALE", "de-DE", 1);
        ASSERT_TRUE(kvopm::addProperty(L"QelDbWall", &width));
        ASSERT_TRUE(kvopm::addProperty(L"QelDbGeo", &length)); // a parent class's property applies too
    }
    void TearDown() override { kvopm::removeAllProperties(); }
    WallProperty width{WallProperty::kWidth}, length{WallProperty::kLength};
    KvDbDatabase db{true, true};
};

TEST_F(PaletteTest, TwoWallsShowVaryingWidthAndOneValueSetsBoth) {
    KvDbObjectId a = wallOf(db, 0.24), b = wallOf(db, 0.30);
    kvopm::Palette palette;
    palette.select({a, b});
    EXPECT_EQ(palette.properties(), (std::vector<std::wstring>{L"Breite", L"Länge"}));
    kvopm::PaletteValue v = palette.value(L"Breite");
    EXPECT_TRUE(v.varies);
    EXPECT_EQ(v.text(), L"*VARIES*");
    EXPECT_EQ(palette.value(L"Länge").text(), L"4") << "equal values are shown once";

    EXPECT_EQ(palette.setValue(L"Breite", _variant_t(0.365)), kvopm::PaletteStatus::kOk);
    EXPECT_DOUBLE_EQ(widthOf(a), 0.365);
    EXPECT_DOUBLE_EQ(widthOf(b), 0.365);
    v = palette.value(L"Breite");
    EXPECT_FALSE(v.varies);
    EXPECT_EQ(v.text(), L"0,365");
    EXPECT_EQ(palette.changeNotifications(), 2);
}

TEST_F(PaletteTest, ReadOnlyDisabledAndUnknownPropertiesRefuseTheWrite) {
    KvDbObjectId a = wallOf(db, 0.24), locked = wallOf(db, 0.6);
    kvopm::Palette palette;
    palette.select({a});
    EXPECT_TRUE(palette.isReadOnly(L"Länge"));
    EXPECT_EQ(palette.setValue(L"Länge", _variant_t(3.0)), kvopm::PaletteStatus::kReadOnly);
    EXPECT_EQ(length.writes, 0) << "a read-only property is never asked to write";
    EXPECT_EQ(palette.setValue(L"Höhe", _variant_t(3.0)), kvopm::PaletteStatus::kUnknownProperty);
    EXPECT_EQ(palette.setValue(L"Breite", _variant_t(L"dick")), kvopm::PaletteStatus::kWriteFailed);
    EXPECT_DOUBLE_EQ(widthOf(a), 0.24);

    // Enabled is asked per object: only the unlocked wall takes the value.
    palette.select({a, locked});
    EXPECT_FALSE(palette.isEnabled(L"Breite"));
    EXPECT_EQ(palette.setValue(L"Breite", _variant_t(0.3)), kvopm::PaletteStatus::kOk);
    EXPECT_DOUBLE_EQ(widthOf(a), 0.3);
    EXPECT_DOUBLE_EQ(widthOf(locked), 0.6);
    palette.select({locked});
    EXPECT_EQ(palette.setValue(L"Breite", _variant_t(0.3)), kvopm::PaletteStatus::kDisabled);

    EXPECT_TRUE(kvopm::removeProperty(L"QelDbWall", &width));
    EXPECT_FALSE(kvopm::removeProperty(L"QelDbWall", &width));
    palette.select({a});
    EXPECT_EQ(palette.properties(), (std::vector<std::wstring>{L"Länge"}));
}

TEST_F(PaletteTest, ObjectsHeldInMemoryAreShown) {
    QelDbWall wall;
    ASSERT_EQ(wall.set(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0), 0.175, 2.5), Korv::eOk);
    kvopm::Palette palette;
    palette.selectMemoryObjects({&wall});
    EXPECT_EQ(palette.selectionSize(), 1u);
    EXPECT_EQ(palette.value(L"Breite").text(), L"0,175");
    EXPECT_EQ(palette.value(L"Länge").text(), L"2");
}

namespace {
// A property with a list of values, a category and a dialog of its own.
class Finish final : public IDynamicProperty2,
                     public IDynamicEnumProperty,
                     public IDynamicDialogProperty,
                     public IKvPiCategorizeProperties {
public:
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IDynamicProperty2) *out = static_cast<IDynamicProperty2*>(this);
        else if (riid == IID_IDynamicEnumProperty) *out = static_cast<IDynamicEnumProperty*>(this);
        else if (riid == IID_IDynamicDialogProperty) *out = static_cast<IDynamicDialogProperty*>(this);
        else if (riid == IID_IKvPiCategorizeProperties) *out = static_cast<IKvPiCategorizeProperties*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetGUID(GUID*) override { return E_NOTIMPL; }
    HRESULT GetDisplayName(BSTR* name) override {
        *name = SysAllocString(L"Oberfläche");
        return S_OK;
    }
    HRESULT IsPropertyEnabled(IUnknown*, BOOL* e) override {
        *e = TRUE;
        return S_OK;
    }
    HRESULT IsPropertyReadOnly(BOOL* r) override {
        *r = FALSE;
        return S_OK;
    }
    HRESULT GetDescription(BSTR* d) override {
        *d = nullptr;
        return S_OK;
    }
    HRESULT GetCurrentValueName(BSTR* n) override {
        *n = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetCurrentValueType(VARTYPE* t) override {
        *t = VT_I4;
        return S_OK;
    }
    HRESULT GetCurrentValueData(IUnknown*, VARIANT* v) override {
        VariantInit(v);
        v->vt = VT_I4;
        v->lVal = value;
        return S_OK;
    }
    HRESULT SetCurrentValueData(IUnknown*, const VARIANT v) override {
        value = v.lVal;
        return S_OK;
    }
    HRESULT Connect(IDynamicPropertyNotify2*) override { return S_OK; }
    HRESULT Disconnect() override { return S_OK; }
    HRESULT GetNumPropertyValues(LONG* n) override {
        *n = 2;
        return S_OK;
    }
    HRESULT GetPropValueName(LONG i, BSTR* name) override {
        *name = SysAllocString(i ? L"Glatt" : L"Rau");
        return S_OK;
    }
    HRESULT GetPropValueData(LONG i, VARIANT* v) override {
        VariantInit(v);
        v->vt = VT_I4;
        v->lVal = i;
        return S_OK;
    }
    HRESULT OpenDialog(IUnknown*) override {
        ++dialogs;
        return S_OK;
    }
    HRESULT MapPropertyToCategory(DISPID, PROPCAT* c) override {
        *c = 3;
        return S_OK;
    }
    HRESULT GetCategoryName(PROPCAT, LCID, BSTR* name) override {
        *name = SysAllocString(L"Material");
        return S_OK;
    }
    LONG value = 0;
    int dialogs = 0;
};
} // namespace

TEST_F(PaletteTest, EnumeratedValuesCategoriesAndDialogs) {
    Finish finish;
    ASSERT_TRUE(kvopm::addProperty(L"QelDbWall", &finish));
    KvDbObjectId a = wallOf(db, 0.24);
    kvopm::Palette palette;
    palette.select({a});
    EXPECT_EQ(palette.categories(), std::vector<std::wstring>{L"Material"});
    auto values = palette.enumValues(L"Oberfläche");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1].first, L"Glatt");
    EXPECT_EQ(palette.setValue(L"Oberfläche", values[1].second), kvopm::PaletteStatus::kOk);
    EXPECT_EQ(finish.value, 1);
    EXPECT_EQ(palette.openDialog(L"Oberfläche"), kvopm::PaletteStatus::kOk);
    EXPECT_EQ(finish.dialogs, 1);
    EXPECT_EQ(palette.openDialog(L"Breite"), kvopm::PaletteStatus::kNoDialog);
    EXPECT_TRUE(palette.enumValues(L"Breite").empty());
    palette.select({});
    EXPECT_TRUE(kvopm::removeProperty(L"QelDbWall", &finish)) << "the property goes before the test's object does";
}

namespace {
// A row that tells the palette its category (-1: none) and its weights, as the framework's
// properties do.
class WeightedRow final : public IDynamicProperty2, public IKvPiCategorizeProperties, public IKvDynamicPropertyWeight {
public:
    WeightedRow(const wchar_t* name, PROPCAT category, long categoryWeight, long weight)
        : mName(name), mCategory(category), mCategoryWeight(categoryWeight), mWeight(weight) {}
    HRESULT QueryInterface(REFIID riid, void** out) override {
        *out = nullptr;
        if (riid == IID_IUnknown || riid == IID_IDynamicProperty2) *out = static_cast<IDynamicProperty2*>(this);
        else if (riid == IID_IKvPiCategorizeProperties) *out = static_cast<IKvPiCategorizeProperties*>(this);
        else if (riid == IID_IKvDynamicPropertyWeight) *out = static_cast<IKvDynamicPropertyWeight*>(this);
        else return E_NOINTERFACE;
        return S_OK;
    }
    ULONG AddRef() override { return 2; } // owned by the test
    ULONG Release() override { return 1; }
    HRESULT GetGUID(GUID*) override { return E_NOTIMPL; }
    HRESULT GetDisplayName(BSTR* name) override {
        *name = SysAllocString(mName.c_str());
        return S_OK;
    }
    HRESULT IsPropertyEnabled(IUnknown*, BOOL* enabled) override {
        *enabled = TRUE;
        return S_OK;
    }
    HRESULT IsPropertyReadOnly(BOOL* readOnly) override {
        *readOnly = TRUE;
        return S_OK;
    }
    HRESULT GetDescription(BSTR* d) override {
        *d = nullptr;
        return S_OK;
    }
    HRESULT GetCurrentValueName(BSTR* n) override {
        *n = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetCurrentValueType(VARTYPE* t) override {
        *t = VT_I4;
        return S_OK;
    }
    HRESULT GetCurrentValueData(IUnknown*, VARIANT* value) override {
        VariantInit(value);
        return S_OK;
    }
    HRESULT SetCurrentValueData(IUnknown*, const VARIANT) override { return E_NOTIMPL; }
    HRESULT Connect(IDynamicPropertyNotify2*) override { return S_OK; }
    HRESULT Disconnect() override { return S_OK; }
    HRESULT MapPropertyToCategory(DISPID, PROPCAT* c) override {
        *c = mCategory;
        return mCategory == -1 ? S_FALSE : S_OK;
    }
    HRESULT GetCategoryName(PROPCAT, LCID, BSTR* name) override {
        *name = SysAllocString((L"K" + std::to_wstring(mCategory)).c_str());
        return S_OK;
    }
    HRESULT GetPaletteWeights(long* categoryWeight, long* weight) override {
        *categoryWeight = mCategoryWeight;
        *weight = mWeight;
        return S_OK;
    }

private:
    std::wstring mName;
    PROPCAT mCategory;
    long mCategoryWeight, mWeight;
};

struct WeightRow {
    const wchar_t* name;
    PROPCAT category;
    long categoryWeight, weight;
};
struct WeightCase {
    const char* what;
    std::vector<WeightRow> attached; // in the order they are attached
    std::vector<std::wstring> shown;
};
} // namespace

// Rows stand by category, the categories by the lowest weight one of their rows gives (then by
// identifier), rows without a category last; within a category by weight, equal weights in the
// order they were attached. Each case attaches its rows in an order other than the shown one.
TEST_F(PaletteTest, RowsStandByCategoryWeightThenByTheirOwnWeight) {
    const std::vector<WeightCase> cases = {
        {"the lighter category first, its rows by weight",
         {{L"a20", 7, 300, 20}, {L"b5", 4, 100, 5}, {L"a10", 7, 300, 10}},
         {L"b5", L"a10", L"a20"}},
        {"a category weighs what its lightest row gives",
         {{L"c1", 9, 500, 1}, {L"d1", 8, 300, 1}, {L"c2", 9, 200, 2}},
         {L"c1", L"c2", L"d1"}},
        {"equal category weights go by identifier, equal row weights by attachment",
         {{L"f-first", 12, 50, 3}, {L"e", 11, 50, 9}, {L"f-second", 12, 50, 3}},
         {L"e", L"f-first", L"f-second"}},
        {"rows without a category come after every category, by weight",
         {{L"none9", -1, 0, 9}, {L"none1", -1, 0, 1}, {L"g", 2, 900, 500}},
         {L"g", L"none1", L"none9"}},
        {"weights below zero stand before zero",
         {{L"h0", 5, 0, 0}, {L"h-3", 5, 0, -3}, {L"i", 6, -1, 40}},
         {L"i", L"h-3", L"h0"}},
    };
    KvDbObjectId wall = wallOf(db, 0.24);
    kvopm::removeAllProperties(); // the fixture's unweighted rows would stand after these
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<WeightedRow>> rows;
        for (const auto& r : c.attached) {
            rows.push_back(std::make_unique<WeightedRow>(r.name, r.category, r.categoryWeight, r.weight));
            ASSERT_TRUE(kvopm::addProperty(L"QelDbWall", rows.back().get()));
        }
        kvopm::Palette palette;
        palette.select({wall});
        EXPECT_EQ(palette.properties(), c.shown) << c.what;
        std::vector<std::wstring> listed;
        for (IDynamicProperty2* p : kvopm::propertiesOf(L"QelDbWall")) {
            BSTR name = nullptr;
            ASSERT_EQ(p->GetDisplayName(&name), S_OK);
            listed.emplace_back(name);
            SysFreeString(name);
        }
        EXPECT_EQ(listed, c.shown) << c.what << ": the class's list keeps the palette's order";
        palette.select({});
        kvopm::removeAllProperties();
    }
}

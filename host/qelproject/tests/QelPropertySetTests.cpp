// Property-set definitions, data formats and property sets on objects and styles.
#include <gtest/gtest.h>

#include <functional>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelproject/QelPropertySets.h"
#include "testkit/TempDir.h"

namespace {

KvDbObjectId addWall(KvDbDatabase& db) {
    KvDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    auto* wall = new QelDbWall;
    EXPECT_EQ(wall->set({0, 0, 0}, {4, 0, 0}, 0.24, 2.75), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(ms->appendKvDbEntity(id, wall), Korv::eOk);
    wall->close();
    ms->close();
    return id;
}

QelPropertyDef prop(const wchar_t* name, QelPropertyDataType type, _variant_t def = {}, KvDbObjectId format = {}) {
    QelPropertyDef p;
    p.name = name;
    p.description = std::wstring(L"about ") + name;
    p.dataType = type;
    p.defaultValue = def;
    p.dataFormat = format;
    return p;
}

KvDbObjectId attach(KvDbObjectId objectId, KvDbObjectId defId, Korv::ErrorStatus expected = Korv::eOk) {
    KvDbObject* obj = nullptr;
    EXPECT_EQ(kvdbOpenObject(obj, objectId, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId setId;
    EXPECT_EQ(qelproject::attachPropertySet(obj, defId, setId), expected);
    obj->close();
    return setId;
}

} // namespace

TEST(QelPropertySetTest, DefinitionsFormatsAndSetsOfObjectsAndStylesSurviveSaveAndReopen) {
    KvDbDatabase db(true, true);
    KvDbObjectId formatId, defId, styleDefId, styleId;
    ASSERT_EQ(QelDbPropertyDataFormat::create(&db, L"Länge", formatId), Korv::eOk);
    {
        QelDbPropertyDataFormat* format = nullptr;
        ASSERT_EQ(kvdbOpenObject(format, formatId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(format->setPrecision(3), Korv::eOk);
        ASSERT_EQ(format->setSuppressTrailingZeros(true), Korv::eOk);
        ASSERT_EQ(format->setSuffix(L" m"), Korv::eOk);
        format->close();
    }
    ASSERT_EQ(QelDbPropertySetDef::create(&db, L"Wandangaben", defId), Korv::eOk);
    {
        QelDbPropertySetDef* def = nullptr;
        ASSERT_EQ(kvdbOpenObject(def, defId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(def->setAppliesToFilter({L"QelDbWall", L"QelDbSlab"}), Korv::eOk);
        ASSERT_EQ(def->addPropertyDef(prop(L"Anzahl", QelPropertyDataType::kInteger, _variant_t(3L))), Korv::eOk);
        ASSERT_EQ(def->addPropertyDef(prop(L"Brandschutz", QelPropertyDataType::kText, _variant_t(L"F30"))), Korv::eOk);
        ASSERT_EQ(def->addPropertyDef(prop(L"Tragend", QelPropertyDataType::kTrueFalse, _variant_t(true))), Korv::eOk);
        ASSERT_EQ(def->addPropertyDef(prop(L"Dicke", QelPropertyDataType::kReal, _variant_t(0.24), formatId)),
                  Korv::eOk);
        EXPECT_TRUE(def->appliesToClassName(L"qeldbwall")) << "the filter ignores letter case";
        EXPECT_FALSE(def->appliesToClassName(L"QelDbRoof"));
        def->close();
    }
    ASSERT_EQ(QelDbPropertySetDef::create(&db, L"Typ", styleDefId), Korv::eOk);
    {
        QelDbPropertySetDef* def = nullptr;
        ASSERT_EQ(kvdbOpenObject(def, styleDefId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(def->setIsStyleBased(true), Korv::eOk);
        ASSERT_EQ(def->addPropertyDef(prop(L"Hersteller", QelPropertyDataType::kText)), Korv::eOk);
        def->close();
    }
    ASSERT_EQ(QelDbStyle::create(&db, QelDbWallStyle::desc(), L"Aussenwand", styleId), Korv::eOk);
    const KvDbObjectId wallId = addWall(db);
    const KvDbObjectId setId = attach(wallId, defId);
    attach(wallId, defId, Korv::eDuplicateKey);
    const KvDbObjectId styleSetId = attach(styleId, styleDefId);
    {
        QelDbPropertySet* set = nullptr;
        ASSERT_EQ(kvdbOpenObject(set, setId, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(set->setValue(L"Brandschutz", _variant_t(L"F90")), Korv::eOk);
        EXPECT_EQ(set->setValue(L"Dicke", _variant_t(0.365)), Korv::eOk);
        EXPECT_EQ(set->setValue(L"Farbe", _variant_t(L"rot")), Korv::eKeyAbsent);
        EXPECT_EQ(set->setValue(L"Anzahl", _variant_t(short(2))), Korv::eBadInput) << "2-byte integers are not stored";
        set->close();
        ASSERT_EQ(kvdbOpenObject(set, styleSetId, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(set->setValue(L"Hersteller", _variant_t(L"Ziegelwerk")), Korv::eOk);
        set->close();
    }

    testkit::TempDir dir("qelpsets");
    ASSERT_EQ(db.saveAs(dir.file("sets.dwg").c_str()), Korv::eOk);
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("sets.dwg").c_str()), Korv::eOk);

    QelDictPropertySetDef defs(&back);
    QelDbPropertySetDef* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, defs.getAt(L"Wandangaben"), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(def->appliesToFilter(), (std::vector<std::wstring>{L"QelDbWall", L"QelDbSlab"}));
    EXPECT_FALSE(def->isStyleBased());
    ASSERT_EQ(def->numPropertyDefs(), 4);
    EXPECT_EQ(def->propertyDefAt(1)->description, L"about Brandschutz");
    EXPECT_EQ(def->propertyDefAt(2)->dataType, QelPropertyDataType::kTrueFalse);
    EXPECT_EQ(def->propertyDefAt(4), nullptr);
    const KvDbObjectId backFormat = def->propertyDef(L"Dicke")->dataFormat;

    // The wall's set: its own values where it has them, the defaults elsewhere.
    KvDbObjectId backWall;
    ASSERT_EQ(back.getKvDbObjectId(backWall, false, wallId.handle()), Korv::eOk);
    KvDbObject* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, backWall, KvDb::kForRead), Korv::eOk);
    const KvDbObjectIdArray sets = qelproject::propertySetsOf(wall);
    wall->close();
    ASSERT_EQ(sets.length(), 1);
    QelDbPropertySet* set = nullptr;
    ASSERT_EQ(kvdbOpenObject(set, sets[0], KvDb::kForRead), Korv::eOk);
    std::wstring name;
    ASSERT_EQ(set->propertySetDefName(name), Korv::eOk);
    EXPECT_EQ(name, L"Wandangaben");
    _variant_t value;
    ASSERT_TRUE(set->storedValue(L"Brandschutz", value));
    EXPECT_EQ(std::wstring(value.bstrVal), L"F90");
    EXPECT_FALSE(set->storedValue(L"Anzahl", value));
    EXPECT_TRUE(set->knowsProperty(L"Anzahl"));
    QelPropertyDataType type = QelPropertyDataType::kText;
    ASSERT_EQ(def->getValue(L"Anzahl", backWall, KvDbObjectIdArray(), nullptr, value, type), Korv::eOk);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 3);
    EXPECT_EQ(type, QelPropertyDataType::kInteger);
    ASSERT_TRUE(set->storedValue(L"Dicke", value));
    set->close();
    def->close();

    QelDbPropertyDataFormat* format = nullptr;
    ASSERT_EQ(kvdbOpenObject(format, backFormat, KvDb::kForRead), Korv::eOk);
    std::wstring text;
    ASSERT_EQ(format->format(value, nullptr, text), Korv::eOk);
    EXPECT_EQ(text, L"0.365 m");
    format->close();

    // The style carries its own set.
    KvDbObjectId backStyle;
    ASSERT_EQ(back.getKvDbObjectId(backStyle, false, styleId.handle()), Korv::eOk);
    KvDbObject* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, backStyle, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(qelproject::propertySetsOf(style).length(), 1);
    style->close();
}

TEST(QelPropertySetTest, DataFormatsGiveFixedDecimalsWithOptionalZeroSuppression) {
    KvDbDatabase db(true, true);
    KvDbObjectId id;
    ASSERT_EQ(QelDbPropertyDataFormat::create(&db, L"F", id), Korv::eOk);
    QelDbPropertyDataFormat* format = nullptr;
    ASSERT_EQ(kvdbOpenObject(format, id, KvDb::kForWrite), Korv::eOk);
    struct Case {
        _variant_t value;
        int precision;
        bool trailing, leading;
        const wchar_t* text;
    };
    const Case cases[] = {
        {_variant_t(1.5), 2, false, false, L"1.50"},  {_variant_t(1.5), 2, true, false, L"1.5"},
        {_variant_t(2.0), 3, true, false, L"2"},      {_variant_t(0.25), 2, false, true, L".25"},
        {_variant_t(-0.25), 2, false, true, L"-.25"}, {_variant_t(7L), 2, true, true, L"7"},
        {_variant_t(true), 2, false, false, L"1"},    {_variant_t(L"F30"), 0, false, false, L"F30"},
        {_variant_t(), 2, false, false, L""},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(format->setPrecision(c.precision), Korv::eOk);
        ASSERT_EQ(format->setSuppressTrailingZeros(c.trailing), Korv::eOk);
        ASSERT_EQ(format->setSuppressLeadingZeros(c.leading), Korv::eOk);
        std::wstring text;
        ASSERT_EQ(format->format(c.value, nullptr, text), Korv::eOk);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(format->setPrecision(9), Korv::eBadInput);
    format->close();
}

TEST(QelPropertySetTest, BadDefinitionsAndAttachmentsAreRefusedAndChangeNothing) {
    KvDbDatabase db(true, true);
    KvDbObjectId defId, again;
    ASSERT_EQ(QelDbPropertySetDef::create(&db, L"A", defId), Korv::eOk);
    EXPECT_EQ(QelDbPropertySetDef::create(&db, L"a", again), Korv::eDuplicateKey);
    EXPECT_EQ(QelDbPropertySetDef::create(&db, L"", again), Korv::eInvalidKey);
    QelDbPropertySetDef* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, defId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(def->addPropertyDef(prop(L"x", QelPropertyDataType::kReal)), Korv::eOk);
    ASSERT_EQ(def->addPropertyDef(prop(L"y", QelPropertyDataType::kReal)), Korv::eOk);
    EXPECT_EQ(def->addPropertyDef(prop(L"", QelPropertyDataType::kReal)), Korv::eInvalidKey);
    EXPECT_EQ(def->addPropertyDef(prop(L"x", QelPropertyDataType::kText)), Korv::eDuplicateKey);
    EXPECT_EQ(def->addPropertyDef(prop(L"z", static_cast<QelPropertyDataType>(1))), Korv::eBadInput);
    EXPECT_EQ(def->addPropertyDef(prop(L"z", QelPropertyDataType::kReal, _variant_t(1.5f))), Korv::eBadInput);
    EXPECT_EQ(def->renamePropertyDef(0, L"y"), Korv::eDuplicateKey);
    EXPECT_EQ(def->renamePropertyDef(2, L"z"), Korv::eInvalidIndex);
    EXPECT_EQ(def->renamePropertyDef(1, L"z"), Korv::eOk);
    EXPECT_EQ(def->numPropertyDefs(), 2);
    def->close();

    KvDbObjectId setId;
    EXPECT_EQ(qelproject::attachPropertySet(nullptr, defId, setId), Korv::eBadInput);
    QelDbWall loose;
    EXPECT_EQ(qelproject::attachPropertySet(&loose, defId, setId), Korv::eNotInDatabase);
    const KvDbObjectId wallId = addWall(db);
    attach(wallId, KvDbObjectId(), Korv::eNullId);
    KvDbObject* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(qelproject::propertySetsOf(wall).length(), 0) << "a refused attachment leaves no set behind";
    wall->close();
}

namespace {

// Records that file hand-made streams in place of their own fields and read
// them back through the real readers, keeping the reader's status.
#define QELPROJECT_RAW_RECORD(NAME, BASE, PARENT_OF_BASE)                                                              \
    class NAME : public BASE {                                                                                         \
    public:                                                                                                            \
        KV_DECLARE_MEMBERS(NAME);                                                                                      \
        static std::function<void(KvDbDwgFiler*)> raw;                                                                 \
        static Korv::ErrorStatus lastRead;                                                                             \
        Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {                                               \
            if (!raw) return BASE::dwgOutFields(f);                                                                    \
            if (Korv::ErrorStatus es = PARENT_OF_BASE::dwgOutFields(f); es != Korv::eOk) return es;                    \
            raw(f);                                                                                                    \
            return f->filerStatus();                                                                                   \
        }                                                                                                              \
        Korv::ErrorStatus dwgInFields(KvDbDwgFiler* f) override {                                                      \
            lastRead = BASE::dwgInFields(f);                                                                           \
            return Korv::eOk;                                                                                          \
        }                                                                                                              \
    };                                                                                                                 \
    KV_DEFINE_MEMBERS_CREATABLE(NAME, BASE, 0, 0, 0, nullptr, nullptr)                                                 \
    std::function<void(KvDbDwgFiler*)> NAME::raw;                                                                      \
    Korv::ErrorStatus NAME::lastRead = Korv::eOk;
QELPROJECT_RAW_RECORD(RawSetDef, QelDbPropertySetDef, QelDbDictRecord)
QELPROJECT_RAW_RECORD(RawSet, QelDbPropertySet, QelDbObject)
#undef QELPROJECT_RAW_RECORD

// Files the record in the named-objects dictionary, saves, reopens and reads it back.
template <class Record>
Korv::ErrorStatus roundTrip(const std::function<void(KvDbDwgFiler*)>& raw, int& itemsAfter) {
    Record::rxInit();
    kvrxBuildClassHierarchy();
    Record::raw = raw;
    Record::lastRead = Korv::eNotImplemented;
    testkit::TempDir dir("qelpsraw");
    {
        KvDbDatabase db(true, true);
        KvDbDictionary* nod = nullptr;
        EXPECT_EQ(db.getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        auto* rec = new Record;
        EXPECT_EQ(nod->setAt(L"RAW", rec), Korv::eOk);
        rec->close();
        nod->close();
        EXPECT_EQ(db.saveAs(dir.file("raw.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase back(false, true);
    EXPECT_EQ(back.readDwgFile(dir.file("raw.dwg").c_str()), Korv::eOk);
    KvDbDictionary* nod = nullptr;
    EXPECT_EQ(back.getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
    KvDbObject* obj = nullptr;
    EXPECT_EQ(nod->getAt(L"RAW", obj, KvDb::kForRead), Korv::eOk) << "the drawing keeps the entry";
    nod->close();
    itemsAfter = -1;
    if (auto* def = QelDbPropertySetDef::cast(obj)) itemsAfter = def->numPropertyDefs();
    if (auto* set = QelDbPropertySet::cast(obj)) itemsAfter = set->knowsProperty(L"x") ? 1 : 0;
    if (obj) obj->close();
    Record::raw = nullptr;
    Record::rxUninit();
    return Record::lastRead;
}

} // namespace

TEST(QelPropertySetTest, DamagedOrNewerStreamsAreRefusedAndLeaveTheRecordEmpty) {
    using Writer = std::function<void(KvDbDwgFiler*)>;
    auto property = [](KvDbDwgFiler* f, Korv::Int16 type, Korv::Int16 variantKind) {
        f->writeString(L"x");
        f->writeString(L"about x");
        f->writeInt16(type);
        f->writeInt16(variantKind);
        if (variantKind == VT_R8) f->writeDouble(1.5);
        f->writeHardPointerId(KvDbHardPointerId());
    };
    const struct {
        const char* what;
        Writer write;
        Korv::ErrorStatus expected;
    } defCases[] = {
        {"well formed",
         [&](KvDbDwgFiler* f) {
             f->writeInt16(1);
             f->writeInt32(0);
             f->writeBool(false);
             f->writeInt32(1);
             property(f, 4, VT_R8);
         },
         Korv::eOk},
        {"newer version",
         [&](KvDbDwgFiler* f) {
             f->writeInt16(4);
             f->writeInt32(0);
             f->writeBool(false);
             f->writeInt32(1);
             property(f, 4, VT_R8);
         },
         Korv::eNewerVersion},
        {"ends early",
         [](KvDbDwgFiler* f) {
             f->writeInt16(1);
             f->writeInt32(0);
             f->writeBool(false);
         },
         Korv::eEndOfFile},
        {"count past the data",
         [](KvDbDwgFiler* f) {
             f->writeInt16(1);
             f->writeInt32(1000000);
             f->writeString(L"QelDbWall");
         },
         Korv::eFileCorrupt},
        {"negative count",
         [](KvDbDwgFiler* f) {
             f->writeInt16(1);
             f->writeInt32(-1);
         },
         Korv::eFileCorrupt},
        {"unknown data type",
         [&](KvDbDwgFiler* f) {
             f->writeInt16(1);
             f->writeInt32(0);
             f->writeBool(false);
             f->writeInt32(1);
             property(f, 1, VT_EMPTY);
         },
         Korv::eFileCorrupt},
        {"unknown value kind",
         [&](KvDbDwgFiler* f) {
             f->writeInt16(1);
             f->writeInt32(0);
             f->writeBool(false);
             f->writeInt32(1);
             property(f, 4, VT_DISPATCH);
         },
         Korv::eFileCorrupt},
    };
    for (const auto& c : defCases) {
        int props = -1;
        EXPECT_EQ(roundTrip<RawSetDef>(c.write, props), c.expected) << c.what;
        // A refused record reads as empty, or the host keeps the damaged object as a proxy.
        EXPECT_EQ(props == 1, c.expected == Korv::eOk) << c.what;
    }

    const struct {
        const char* what;
        Writer write;
        Korv::ErrorStatus expected;
    } setCases[] = {
        {"well formed",
         [](KvDbDwgFiler* f) {
             f->writeInt16(1);
             f->writeHardPointerId(KvDbHardPointerId());
             f->writeInt32(1);
             f->writeString(L"x");
             f->writeBool(true);
             f->writeInt16(VT_BSTR);
             f->writeString(L"F30");
         },
         Korv::eOk},
        {"newer version", [](KvDbDwgFiler* f) { f->writeInt16(5); }, Korv::eNewerVersion},
        {"count past the data",
         [](KvDbDwgFiler* f) {
             f->writeInt16(1);
             f->writeHardPointerId(KvDbHardPointerId());
             f->writeInt32(500000);
         },
         Korv::eFileCorrupt},
        {"ends inside an item",
         [](KvDbDwgFiler* f) {
             f->writeInt16(1);
             f->writeHardPointerId(KvDbHardPointerId());
             f->writeInt32(1);
             f->writeString(L"x");
             f->writeBool(true);
             f->writeInt16(VT_BSTR);
         },
         Korv::eEndOfFile},
    };
    for (const auto& c : setCases) {
        int known = -1;
        EXPECT_EQ(roundTrip<RawSet>(c.write, known), c.expected) << c.what;
        EXPECT_EQ(known == 1, c.expected == Korv::eOk) << c.what;
    }
}

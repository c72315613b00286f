// Member style lookup, creation and conversion: styles found or made by name, reading by name,
// and which plain styles become regular parametric ones.
#include <gtest/gtest.h>

#include "MemberTestUtil.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaWindowDb/QzDbStrManager.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "testkit/ModelSpace.h"

// Stands in for the priorities module's relation engine: an object of that class name that
// refers to a member style.
class ZevaDbRelManager : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(ZevaDbRelManager);
    KvDbObjectId style;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override {
        if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(filer); es != Korv::eOk) return es;
        filer->writeHardPointerId(KvDbHardPointerId(style));
        return filer->filerStatus();
    }
};
KV_DEFINE_MEMBERS_CREATABLE(ZevaDbRelManager, KvDbObject, 0, 0, 0, nullptr, nullptr)

namespace {

struct MemberLookupTest : MemberTest {
    QzDbStrManager& service() { return QzDbStrManager::instance(); }
    QelDict styles() const {
        return QelDict(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(), db.get());
    }
    // A plain style (no stored values) of that many components.
    KvDbObjectId plain(const wchar_t* name, int components) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db.get(), QelsDbMemberStyle::desc(), name, id), Korv::eOk);
        QelsDbMemberStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
        for (int i = 0; i < components; ++i) style->addMemberComponent(L"c", KvDbObjectId(), KvDbObjectId());
        style->close();
        return id;
    }
    int typeOf(const wchar_t* name) {
        QzDbStrStyleData data;
        EXPECT_EQ(service().getStyleDataByName(name, data), Korv::eOk);
        return data.memberType;
    }
};

TEST_F(MemberLookupTest, GetStyleIdOverwritesOrCreatesByName) {
    QzDbStrStyleData data;
    data.memberType = QzDbStructureStyleData::kPolygonal;
    KvDbObjectId id;
    data.name = L"";
    EXPECT_FALSE(service().getStyleId(data, id));
    EXPECT_TRUE(id.isNull());
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    ASSERT_EQ(styles().getNameList(names, ids), Korv::eOk);
    EXPECT_TRUE(names.empty()) << "nothing created";

    data.name = L"Saeule";
    ASSERT_TRUE(service().getStyleId(data, id));
    EXPECT_EQ(id, styles().getAt(L"Saeule"));
    EXPECT_EQ(typeOf(L"Saeule"), QzDbStructureStyleData::kPolygonal) << "filed, written, stored";
    data.memberType = QzDbStructureStyleData::kCapitel;
    KvDbObjectId again;
    ASSERT_TRUE(service().getStyleId(data, again));
    EXPECT_EQ(again, id);
    EXPECT_EQ(typeOf(L"Saeule"), QzDbStructureStyleData::kCapitel);

    // A record that cannot be written creates nothing.
    QzDbStrStyleData broken;
    broken.name = L"Kaputt";
    broken.memberType = QzDbStructureStyleData::kPolygonal;
    broken.polygonal.sideCount = 1;
    EXPECT_FALSE(service().getStyleId(broken, id));
    EXPECT_FALSE(styles().has(L"Kaputt"));

    KvDbObject* loose = nullptr;
    ASSERT_EQ(service().createStyle(data, loose), Korv::eOk);
    ASSERT_NE(loose, nullptr);
    EXPECT_TRUE(loose->objectId().isNull()) << "not filed";
    delete loose;
}

TEST_F(MemberLookupTest, ReadingByNameLeavesTheRecordAloneWhenNotFound) {
    QzDbStrStyleData data;
    data.name = L"untouched";
    EXPECT_EQ(service().getStyleDataByName(L"", data), Korv::eBadInput);
    EXPECT_EQ(service().getStyleDataByName(L"Fehlt", data), Korv::eKeyAbsent);
    EXPECT_EQ(std::wstring(data.name), L"untouched");
    EXPECT_EQ(data.memberType, QzDbStructureStyleData::kRegular);
}

TEST_F(MemberLookupTest, OnlyUnusedPlainSingleComponentStylesBecomeRegular) {
    plain(L"Standard", 1); // the drawing's default member style
    plain(L"Einzeln", 1);
    plain(L"Zwei", 2);
    const KvDbObjectId used = plain(L"Benutzt", 1);
    auto* member = new QelsDbMember;
    ASSERT_EQ(member->setStyleId(used), Korv::eOk);
    testkit::addEntity(db.get(), member);
    const KvDbObjectId engine = plain(L"Engine", 1);
    // The stand-in engine needs the class name to itself: with the product's priorities module
    // loaded its own relation engine has it, and the engine's case is left to that module's run.
    const bool ownEngine = kvrxFindKvRxClass(L"ZevaDbRelManager") == nullptr;
    if (ownEngine) {
        ZevaDbRelManager::rxInit();
        auto* relations = new ZevaDbRelManager;
        relations->style = engine;
        KvDbObjectId relationsId;
        ASSERT_EQ(db->addKvDbObject(relationsId, relations), Korv::eOk);
        relations->close();
    }

    EXPECT_EQ(service().convertStylesToParametric(), Korv::eOk);
    EXPECT_EQ(typeOf(L"Einzeln"), QzDbStructureStyleData::kRegular);
    QzDbStrStyleData converted;
    ASSERT_EQ(service().getStyleDataByName(L"Einzeln", converted), Korv::eOk);
    EXPECT_EQ(converted.shapeKind, QzDbStructureStyleData::kRectangular);
    EXPECT_DOUBLE_EQ(converted.regular.width, 0.24);
    EXPECT_DOUBLE_EQ(converted.regular.depth, 0.24);
    EXPECT_EQ(converted.components.GetSize(), 1);
    EXPECT_EQ(typeOf(L"Zwei"), QzDbStructureStyleData::kFreeComponents);
    EXPECT_EQ(typeOf(L"Standard"), QzDbStructureStyleData::kFreeComponents);
    EXPECT_EQ(typeOf(L"Benutzt"), QzDbStructureStyleData::kFreeComponents);
    if (ownEngine) {
        EXPECT_EQ(typeOf(L"Engine"), QzDbStructureStyleData::kRegular) << "only the relation engine refers to it";
    }

    // Converted styles carry stored values: a second run leaves them alone.
    EXPECT_EQ(service().convertStylesToParametric(), Korv::eOk);
    EXPECT_EQ(typeOf(L"Einzeln"), QzDbStructureStyleData::kRegular);
    if (ownEngine) ZevaDbRelManager::rxUninit();
    EXPECT_EQ(service().convertToParametricStyle(nullptr), Korv::eNothingThere);
    QelsDbMemberStyle loose;
    EXPECT_EQ(service().convertToParametricStyle(&loose), Korv::eNotApplicable);
}

} // namespace

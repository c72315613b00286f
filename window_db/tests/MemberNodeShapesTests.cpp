// Node-shape clean-up: shapes shared by two member styles stay, and the shapes generated for a
// style name are recognised by their exact names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemberTestUtil.h"
#include "ZevaWindowDb/QzDbStrManager.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"

namespace {

struct MemberNodeShapesTest : MemberTest {
    QzDbStrManager& service() { return QzDbStrManager::instance(); }
    QelDict shapes() const {
        return QelDict(QelsDbMemberNodeShape::dictionaryKey(), QelsDbMemberNodeShape::desc(), db.get());
    }
    KvDbObjectId addShape(const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(shapes().addNewRecord(name, new QelsDbMemberNodeShape, id), Korv::eOk);
        return id;
    }
    // A member style with one component whose both ends take the shape.
    KvDbObjectId addStyle(const wchar_t* name, const KvDbObjectId& shape) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db.get(), QelsDbMemberStyle::desc(), name, id), Korv::eOk);
        QelsDbMemberStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
        style->addMemberComponent(L"0", shape, shape);
        style->close();
        return id;
    }
    bool exists(const wchar_t* name) const { return shapes().has(name); }
};

TEST_F(MemberNodeShapesTest, ShapesOfTwoStylesStayAndTheOthersAreErased) {
    KvDbObjectIdArray none;
    EXPECT_EQ(service().purgeNodeShapes(none), Korv::eBadInput);
    const KvDbObjectId shared = addShape(L"Shared"), own = addShape(L"Own"), unused = addShape(L"Unused");
    addStyle(L"S1", shared);
    const KvDbObjectId s2 = addStyle(L"S2", shared);
    QelsDbMemberStyle* s1 = nullptr;
    ASSERT_EQ(kvdbOpenObject(s1, addStyle(L"S3", own), KvDb::kForRead), Korv::eOk);
    s1->close();
    // S2 open for write while the shapes are counted: it still counts.
    QelsDbMemberStyle* writing = nullptr;
    ASSERT_EQ(kvdbOpenObject(writing, s2, KvDb::kForWrite), Korv::eOk);
    KvDbObjectIdArray ids;
    for (const KvDbObjectId& id : {shared, own, unused}) ids.append(id);
    EXPECT_EQ(service().purgeNodeShapes(ids), Korv::eOk);
    writing->close();
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], shared);
    EXPECT_TRUE(exists(L"Shared"));
    EXPECT_FALSE(exists(L"Own"));
    EXPECT_FALSE(exists(L"Unused"));
}

TEST_F(MemberNodeShapesTest, StyleNamedShapesAreRecognisedByTheirExactNames) {
    EXPECT_EQ(service().purgeStyleNodeShapes(L""), Korv::eBadInput);
    EXPECT_EQ(service().purgeStyleNodeShapes(L"X"), Korv::eOk) << "no shapes at all";
    const std::vector<std::wstring> erased = {L"X_", L"X_0", L"X_3", L"X_6"};
    const std::vector<std::wstring> kept = {L"X", L"X_7", L"X_10", L"X_a", L"Xb", L"Y_0"};
    for (const auto& name : erased) addShape(name.c_str());
    for (const auto& name : kept) addShape(name.c_str());
    EXPECT_EQ(service().purgeStyleNodeShapes(L"X"), Korv::eOk);
    for (const auto& name : erased) EXPECT_FALSE(exists(name.c_str())) << std::string(name.begin(), name.end());
    for (const auto& name : kept) EXPECT_TRUE(exists(name.c_str())) << std::string(name.begin(), name.end());

    // Only the style-named shape is left: erased when exactly one style uses it.
    const KvDbObjectId x = shapes().getAt(L"X");
    const KvDbObjectId a = addStyle(L"A", x);
    addStyle(L"B", x);
    EXPECT_EQ(service().purgeStyleNodeShapes(L"X"), Korv::eNotApplicable) << "two styles use it";
    EXPECT_TRUE(exists(L"X"));
    QelsDbMemberStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, a, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(style->erase(), Korv::eOk);
    style->close();
    EXPECT_EQ(service().purgeStyleNodeShapes(L"X"), Korv::eOk);
    EXPECT_FALSE(exists(L"X"));
}

} // namespace

// The window service's member style copy: parameters carried into another style, also into
// another drawing with the definitions the style needs there.
#include <gtest/gtest.h>

#include <memory>

#include "MemberTestUtil.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaWindowDb/QzDbStrManager.h"
#include "ZevaWindowDb/ZevaIfWindowImp.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDict.h"
#include "qelprofile/QelGeRing.h"

namespace {

struct MemberStyleCopyTest : MemberTest {
    ZevaIfWindowImp service;
    std::unique_ptr<KvDbDatabase> other;
    void SetUp() override {
        MemberTest::SetUp();
        other = std::make_unique<KvDbDatabase>();
        ASSERT_EQ(other->setMeasurement(KvDb::kMetric), Korv::eOk);
        ASSERT_EQ(other->setInsunits(6), Korv::eOk);
    }
    static KvDbObjectId newStyle(KvDbDatabase* in, const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(in, QelsDbMemberStyle::desc(), name, id), Korv::eOk);
        return id;
    }
    static Korv::ErrorStatus write(const KvDbObjectId& id, const QzDbStrStyleData& data) {
        QelsDbMemberStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
        const Korv::ErrorStatus es = QzDbStrManager::instance().applyStyleData(style, data);
        style->close();
        return es;
    }
    Korv::ErrorStatus copy(const KvDbObjectId& from, const KvDbObjectId& to) {
        QelsDbMemberStyle *source = nullptr, *target = nullptr;
        EXPECT_EQ(kvdbOpenObject(source, from, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(kvdbOpenObject(target, to, KvDb::kForWrite), Korv::eOk);
        const Korv::ErrorStatus es = service.copyFromStyle(QelsDbMemberStyle::desc(), source, target);
        source->close();
        target->close();
        return es;
    }
    static QzDbStrStyleData read(const KvDbObjectId& id) {
        QzDbStrStyleData data;
        QelsDbMemberStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(QzDbStrManager::instance().getStyleData(style, data), Korv::eOk);
        style->close();
        return data;
    }
};

TEST_F(MemberStyleCopyTest, RefusesWhatIsNoMemberStyle) {
    const KvDbObjectId target = newStyle(db.get(), L"Ziel");
    QelsDbMemberStyle* to = nullptr;
    ASSERT_EQ(kvdbOpenObject(to, target, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(service.copyFromStyle(nullptr, nullptr, to), Korv::eBadInput);
    QelDbWallStyle wallStyle;
    EXPECT_EQ(service.copyFromStyle(nullptr, &wallStyle, to), Korv::eNothingThere);
    EXPECT_EQ(to->numMemberComponents(), 0) << "the target is unchanged";
    to->close();
}

TEST_F(MemberStyleCopyTest, ParametersArriveInAnotherDrawingWithTheirDefinitions) {
    QzDbStrStyleData console;
    console.name = L"Konsole";
    console.memberType = QzDbStructureStyleData::kConsole;
    const KvDbObjectId source = newStyle(db.get(), L"Konsole");
    ASSERT_EQ(write(source, console), Korv::eOk);
    const KvDbObjectId target = newStyle(other.get(), L"Konsole");
    ASSERT_EQ(copy(source, target), Korv::eOk);
    const QzDbStrStyleData back = read(target);
    EXPECT_EQ(back.memberType, QzDbStructureStyleData::kConsole);
    ASSERT_EQ(back.components.GetSize(), 7);
    QelsDbMemberStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, target, KvDb::kForRead), Korv::eOk);
    for (int i = 0; i < style->numMemberComponents(); ++i) {
        EXPECT_EQ(style->memberComponent(i)->ends[0].nodeShape().database(), other.get()) << i;
        EXPECT_EQ(style->memberComponentMaterial(i).database(), other.get()) << i;
    }
    style->close();

    // A plain source arrives as free components.
    const KvDbObjectId plain = newStyle(db.get(), L"Frei");
    QelsDbMemberStyle* open = nullptr;
    ASSERT_EQ(kvdbOpenObject(open, plain, KvDb::kForWrite), Korv::eOk);
    open->addMemberComponent(L"a", KvDbObjectId(), KvDbObjectId());
    open->addMemberComponent(L"b", KvDbObjectId(), KvDbObjectId());
    open->close();
    const KvDbObjectId freeTarget = newStyle(other.get(), L"Frei");
    ASSERT_EQ(copy(plain, freeTarget), Korv::eOk);
    const QzDbStrStyleData free = read(freeTarget);
    EXPECT_EQ(free.memberType, QzDbStructureStyleData::kFreeComponents);
    EXPECT_EQ(free.components.GetSize(), 2);
}

TEST_F(MemberStyleCopyTest, ACustomProfileIsStoredWithTheTargetDrawingsCopy) {
    QelGeProfile profile;
    KvArray<KvGePoint2d> corners;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(2, 0), KvGePoint2d(2, 1), KvGePoint2d(0, 1)})
        corners.append(p);
    ASSERT_EQ(profile.appendRing(QelGeRing(corners)), Korv::eOk);
    auto* def = new QelDbProfileDef;
    ASSERT_EQ(def->setProfile(profile), Korv::eOk);
    KvDbObjectId defId;
    ASSERT_EQ(QelDict(L"QEL_PROFILE_DEFS", QelDbProfileDef::desc(), db.get()).addNewRecord(L"Rahmen", def, defId),
              Korv::eOk);
    QzDbStrStyleData custom;
    custom.name = L"Profil";
    custom.shapeKind = QzDbStructureStyleData::kCustom;
    custom.customProfileId = defId;
    const KvDbObjectId source = newStyle(db.get(), L"Profil");
    ASSERT_EQ(write(source, custom), Korv::eOk);
    const KvDbObjectId target = newStyle(other.get(), L"Profil");
    ASSERT_EQ(copy(source, target), Korv::eOk);
    QzDbStrStyleData stored;
    QelsDbMemberStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, target, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(stored.getNewData(style), Korv::eOk);
    style->close();
    ASSERT_FALSE(stored.customProfileId.isNull());
    EXPECT_EQ(stored.customProfileId.database(), other.get()) << "the target's own profile definition";
    EXPECT_TRUE(QelDict(L"QEL_PROFILE_DEFS", QelDbProfileDef::desc(), other.get()).has(L"Rahmen"));
}


// A record from another drawing is written without purging the target style's old node shapes:
// those keep their names, and the new shapes are filed anonymously beside them rather than over
// them.
TEST_F(MemberStyleCopyTest, ACopyOverAStyleOfTheTargetDrawingFilesItsShapesAnonymously) {
    QzDbStrStyleData console;
    console.name = L"Konsole";
    console.memberType = QzDbStructureStyleData::kConsole;
    const KvDbObjectId source = newStyle(db.get(), L"Konsole");
    ASSERT_EQ(write(source, console), Korv::eOk);
    const KvDbObjectId target = newStyle(other.get(), L"Konsole");
    ASSERT_EQ(write(target, console), Korv::eOk);
    const auto shapesOf = [](const KvDbObjectId& id) {
        KvDbObjectIdArray shapes;
        QelsDbMemberStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForRead), Korv::eOk);
        for (int i = 0; i < style->numMemberComponents(); ++i)
            for (int which : {0, 1}) {
                const KvDbObjectId shape = style->memberComponent(i)->ends[which].nodeShape();
                if (!shape.isNull() && !shapes.contains(shape)) shapes.append(shape);
            }
        style->close();
        return shapes;
    };
    const KvDbObjectIdArray before = shapesOf(target);
    ASSERT_GT(before.length(), 0);
    const QelDict dictionary(QelsDbMemberNodeShape::dictionaryKey(), QelsDbMemberNodeShape::desc(), other.get());
    const KvDbObjectId named = dictionary.getAt(L"Konsole_0");
    ASSERT_TRUE(before.contains(named)) << "the target's own shapes carry the style's name";

    ASSERT_EQ(copy(source, target), Korv::eOk);
    const KvDbObjectIdArray after = shapesOf(target);
    ASSERT_GT(after.length(), 0);
    EXPECT_EQ(dictionary.getAt(L"Konsole_0"), named) << "the old named shape stays";
    for (int i = 0; i < after.length(); ++i) {
        EXPECT_FALSE(before.contains(after[i])) << "shape " << i << " is new, not the old one rewritten";
        std::wstring name;
        ASSERT_EQ(dictionary.nameOf(after[i], name), Korv::eOk) << i;
        EXPECT_NE(name.rfind(L"Konsole", 0), 0u) << "filed anonymously: " << kv::toUtf8(name);
    }
}
} // namespace

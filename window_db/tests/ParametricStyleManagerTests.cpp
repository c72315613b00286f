// The parametric style manager: the standard parametric style, writing records into styles
// with templates, the assemblies of a style and their size, and the failures that must leave
// the drawing as it was.
#include <gtest/gtest.h>

#include "WindowTestUtil.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaWindowDb/JnDbAssemblyStyleData.h"
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"
#include "ZevaWindowDb/ZevaWindowRx.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"
#include "qelprofile/QelGeProfile.h"
#include "testkit/ModelSpace.h"

namespace {

using MStyle = JnDbAssemblyStyleData;
using MInfill = JnDbAssemblyStyleInfillData;
JnDbAssemblyStyleManager& styles() { return JnDbAssemblyStyleManager::instance(); }

KvDbObjectId styleNamed(const wchar_t* name) {
    QelDictWindowAssemblyStyle dict;
    KvDbObjectId id;
    if (dict.getIdExact(name, id) != Korv::eOk) return KvDbObjectId();
    return id;
}

} // namespace

struct ParametricStyleManagerTest : WindowTest {
    KvDbObjectId addAssembly(const KvDbObjectId& style) {
        auto* assembly = new QelDbWindowAssembly;
        EXPECT_EQ(assembly->setBaseline(KvGePoint3d(0, 0, 0), KvGePoint3d(500, 0, 0)), Korv::eOk);
        EXPECT_EQ(assembly->setHeight(700), Korv::eOk);
        if (!style.isNull()) {
            EXPECT_EQ(assembly->setStyleId(style), Korv::eOk);
        }
        return testkit::appendToModelSpace(*db, assembly);
    }
    void sizeOf(const KvDbObjectId& id, double& width, double& height, KvDbObjectId& style) {
        QelDbWindowAssembly* assembly = nullptr;
        ASSERT_EQ(kvdbOpenObject(assembly, id, KvDb::kForRead), Korv::eOk);
        width = assembly->width();
        height = assembly->height();
        style = assembly->styleId();
        assembly->close();
    }
    KvDbObjectId standardParametric() {
        KvDbObjectId id;
        EXPECT_EQ(styles().getParametricStandardStyle(id), Korv::eOk);
        return styleNamed(L"Standard_Parametrisch");
    }
};

TEST_F(ParametricStyleManagerTest, TheStandardParametricStyleIsMadeOnceAndSizesItsAssemblies) {
    const KvDbObjectId plain = addAssembly(KvDbObjectId());
    KvDbObjectId made;
    ASSERT_EQ(styles().getParametricStandardStyle(made), Korv::eOk);
    EXPECT_TRUE(made.isNull()) << "a creation leaves the identifier null";
    const KvDbObjectId id = styleNamed(L"Standard_Parametrisch");
    ASSERT_FALSE(id.isNull());
    EXPECT_TRUE(styles().isParametricStyle(id));
    QelDbWindowAssemblyStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(style->shapeType(), 13);
    const KvDbObjectId profile = style->profileId();
    EXPECT_DOUBLE_EQ(style->defaultWidth(), 2200);
    EXPECT_DOUBLE_EQ(style->defaultHeight(), 2010);
    style->close();
    std::wstring profileName;
    ASSERT_EQ(QelDict::recordName(profile, profileName), Korv::eOk);
    EXPECT_EQ(profileName, zw::moduleText(8382) + L"(Standard_Parametrisch)");

    KvDbObjectIdArray list;
    list.append(plain);
    ASSERT_EQ(styles().applyStyle(id, list), Korv::eOk);
    double w = 0, h = 0;
    KvDbObjectId got;
    sizeOf(plain, w, h, got);
    EXPECT_EQ(got, id);
    EXPECT_NEAR(w, 2200, 1e-9);
    EXPECT_NEAR(h, 2010, 1e-9);

    ASSERT_EQ(styles().getParametricStandardStyle(made), Korv::eOk);
    EXPECT_EQ(made, id) << "the second call finds it";

    saveAndReopen();
    KvDbObjectId again;
    ASSERT_EQ(styles().getParametricStandardStyle(again), Korv::eOk);
    ASSERT_FALSE(again.isNull());
    EXPECT_TRUE(styles().isParametricStyle(again));
    MStyle back;
    ASSERT_EQ(styles().getStyleData(again, back), Korv::eOk);
    EXPECT_EQ(back.getType(), MStyle::kParametric);
    EXPECT_EQ(back.getGridType(), MStyle::kGridCustom);
    ASSERT_EQ(back.getInfills().GetSize(), 3);
    EXPECT_EQ(back.getInfills()[0].getType(), MInfill::kDoor);
    EXPECT_EQ(back.getInfills()[1].getType(), MInfill::kWindow);
    EXPECT_EQ(back.getInfills()[2].getType(), MInfill::kNone);
    EXPECT_DOUBLE_EQ(back.getInfills()[1].getWidth(), 1100);
    EXPECT_DOUBLE_EQ(back.getInfills()[1].getParapet(), 750);
    EXPECT_DOUBLE_EQ(back.getHeight(), 2010);
}

TEST_F(ParametricStyleManagerTest, AStandardRecordRemovesOnlyTheMarker) {
    const KvDbObjectId id = standardParametric();
    const KvDbObjectId assembly = addAssembly(id);
    QzDbAssembliesStyleData before;
    ASSERT_EQ(styles().getStyleData(id, before), Korv::eOk);
    MStyle record;
    ASSERT_EQ(styles().getStyleData(id, record), Korv::eOk);
    record.setType(MStyle::kStandard);
    EXPECT_EQ(styles().setStyleData(id, record, nullptr), Korv::eOk);
    EXPECT_FALSE(styles().isParametricStyle(id));
    QzDbAssembliesStyleData after;
    ASSERT_EQ(styles().getStyleData(id, after), Korv::eOk);
    EXPECT_TRUE(after == before) << "the grid stays";
    double w = 0, h = 0;
    KvDbObjectId got;
    sizeOf(assembly, w, h, got);
    EXPECT_DOUBLE_EQ(w, 500) << "the assemblies stay";
    KvDbObjectIdArray list;
    EXPECT_EQ(styles().getAssembliesWithStyle(id, list), Korv::eBadInput) << "a plain style";
}

TEST_F(ParametricStyleManagerTest, ANewNameWithTheOldAsTemplateLeavesTheOldStyle) {
    const KvDbObjectId old = standardParametric();
    QzDbAssembliesStyleData oldData;
    ASSERT_EQ(styles().getStyleData(old, oldData), Korv::eOk);
    MStyle record;
    ASSERT_EQ(styles().getStyleData(old, record), Korv::eOk);
    record.setName(L"Tuer_Fenster");
    record.setGridType(MStyle::kGridStandard);
    record.getInfills()[0].setWidth(900);
    EXPECT_EQ(styles().setStyleData(KvDbObjectId(), record, L"Standard_Parametrisch"), Korv::eOk);
    const KvDbObjectId made = styleNamed(L"Tuer_Fenster");
    ASSERT_FALSE(made.isNull());
    EXPECT_TRUE(styles().isParametricStyle(made));
    MStyle back;
    ASSERT_EQ(styles().getStyleData(made, back), Korv::eOk);
    EXPECT_DOUBLE_EQ(back.getInfills()[0].getWidth(), 900);
    QzDbAssembliesStyleData oldAfter;
    ASSERT_EQ(styles().getStyleData(old, oldAfter), Korv::eOk);
    EXPECT_TRUE(oldAfter == oldData);
    EXPECT_DOUBLE_EQ(oldAfter.width, oldData.width);
}

TEST_F(ParametricStyleManagerTest, AssembliesOfAStyleInHostOrderAndTheirSizes) {
    const KvDbObjectId parametric = standardParametric();
    QelDictWindowAssemblyStyle dict;
    ASSERT_EQ(dict.openDictionary(), Korv::eOk);
    const KvDbObjectId plain = dict.getAt(L"Standard");
    const KvDbObjectId a = addAssembly(parametric), b = addAssembly(plain), c = addAssembly(parametric);
    KvDbObjectIdArray list;
    list.append(b); // replaced
    ASSERT_EQ(styles().getAssembliesWithStyle(parametric, list), Korv::eOk);
    ASSERT_EQ(list.length(), 2);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], c);
    KvDbObjectIdArray kept;
    kept.append(a);
    EXPECT_EQ(styles().getAssembliesWithStyle(plain, kept), Korv::eBadInput);
    ASSERT_EQ(kept.length(), 1) << "a plain style leaves the list";

    // A custom style whose outline profile is 1200 × 2100 sizes its assemblies so.
    QelDbWindowAssemblyStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, parametric, KvDb::kForRead), Korv::eOk);
    const KvDbObjectId profileId = style->profileId();
    style->close();
    QelDbProfileDef* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, profileId, KvDb::kForWrite), Korv::eOk);
    KvArray<KvGePoint2d> corners;
    for (const KvGePoint2d& p :
         {KvGePoint2d(0, 0), KvGePoint2d(1200, 0), KvGePoint2d(1200, 2100), KvGePoint2d(0, 2100)})
        corners.append(p);
    KvArray<double> straight;
    QelGeProfile* rect = nullptr;
    ASSERT_EQ(QzDbProfileUtils::createProfile(corners, straight, rect), Korv::eOk);
    ASSERT_EQ(def->setProfile(*rect), Korv::eOk);
    delete rect;
    def->close();
    KvDbObjectIdArray both;
    both.append(a);
    both.append(b);
    ASSERT_EQ(styles().applyStyle(parametric, both), Korv::eOk);
    double w = 0, h = 0;
    KvDbObjectId got;
    sizeOf(b, w, h, got);
    EXPECT_NEAR(w, 1200, 1e-9);
    EXPECT_NEAR(h, 2100, 1e-9);
    KvDbObjectIdArray one;
    one.append(c);
    ASSERT_EQ(styles().applyStyle(plain, one), Korv::eOk);
    sizeOf(c, w, h, got);
    EXPECT_EQ(got, plain);
    EXPECT_DOUBLE_EQ(w, 500) << "a plain style only sets the style";
    EXPECT_DOUBLE_EQ(h, 700);
}

TEST_F(ParametricStyleManagerTest, FailuresLeaveTheDrawingAsItWas) {
    const KvDbObjectId id = standardParametric();
    QzDbAssembliesStyleData before;
    ASSERT_EQ(styles().getStyleData(id, before), Korv::eOk);

    // A missing template: 3, and the style the call made is gone again.
    MStyle record;
    record.setToStandard();
    record.setName(L"Neu");
    EXPECT_EQ(styles().setStyleData(KvDbObjectId(), record, L"Fehlt"), Korv::eBadInput);
    EXPECT_TRUE(styleNamed(L"Neu").isNull());

    // A record that cannot be converted (four used slots): its status, nothing applied, no new style.
    MStyle four;
    four.setToStandard();
    four.setName(L"Vier");
    four.getInfills()[2].setToStandard(MInfill::kWindow, four);
    four.getInfills().Add(four.getInfills()[1]);
    EXPECT_EQ(styles().setStyleData(KvDbObjectId(), four, L"Standard_Parametrisch"), Korv::eBadInput);
    EXPECT_TRUE(styleNamed(L"Vier").isNull());
    MStyle badEdit;
    ASSERT_EQ(styles().getStyleData(id, badEdit), Korv::eOk);
    badEdit.getInfills().RemoveAll();
    EXPECT_EQ(styles().setStyleData(id, badEdit, nullptr), Korv::eBadInput);
    QzDbAssembliesStyleData after;
    ASSERT_EQ(styles().getStyleData(id, after), Korv::eOk);
    EXPECT_TRUE(after == before) << "the style keeps its grid";

    // A style of the wrong class and a missing style.
    QelDictWindowStyle windows;
    ASSERT_EQ(windows.openDictionary(), Korv::eOk);
    QzDbAssembliesStyleData data;
    EXPECT_EQ(styles().getStyleData(windows.getAt(L"Standard"), data), Korv::eWrongClass);
    EXPECT_NE(styles().getStyleData(KvDbObjectId(), data), Korv::eOk);
    KvDbObjectIdArray list;
    EXPECT_EQ(styles().applyStyle(KvDbObjectId(), list), Korv::eOk) << "nothing to apply";

    // No working drawing.
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    KvDbObjectId none;
    EXPECT_EQ(styles().getParametricStandardStyle(none), Korv::eDataMissing);
    EXPECT_EQ(styles().setStyleData(KvDbObjectId(), record, nullptr), Korv::eDataMissing);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

// The roof-window manager's preview and its exchange of window-style records with host window
// styles: the temporary style "Sfbmo383" and the preview roof window come and go together.
#include <memory>
#include <string>
#include <vector>

#include "RoofTestUtil.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "ZevaRoofDb/JnDbRoofWindowDisplayManager.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindow.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindowOther.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "mfcx/gdi.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

QzDbFillingStyleData sampleRecord() {
    QzDbFillingStyleData r;
    r.styleName = L"Skylight";
    r.description = L"roof light";
    r.shape = QelOpenShape::kRectangular;
    r.frameDepth = 90.0;
    r.frameWidth = 60.0;
    r.styleLength1 = 24.0; // glass
    r.sashDepth = 40.0;
    r.styleLength2 = 45.0; // sash width
    r.styleLength3 = 12.0; // further length
    r.windowType = QelArch::kWindowPivot;
    QzSizeData small, large;
    small.width = 550;
    small.height = 780;
    large.width = 780;
    large.height = 1400;
    large.leaf = 300;
    r.standardSizes.Add(small);
    r.standardSizes.Add(large);
    return r;
}

} // namespace

struct RoofWindowPreviewTest : RoofTest {
    JnDbRoofWindowManager& manager() { return JnDbRoofWindowManager::instance(); }
    KvDbObjectId addStyle(const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db.get(), QelDbWindowStyle::desc(), name, id), Korv::eOk);
        return id;
    }
    Korv::ErrorStatus applyTo(const KvDbObjectId& id, const QzDbFillingStyleData& record) {
        QelDbWindowStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
        const Korv::ErrorStatus es = manager().applyWindowStyleData(style, record);
        style->close();
        return es;
    }
    bool hasPreviewStyle() { return QelDictWindowStyle(db.get()).has(JnDbRoofWindowManager::previewStyleName()); }
    int roofWindows() {
        KvDbObjectIdArray ids;
        EXPECT_EQ(qelbase::getAllObjectsOfClass(ZevaDbRoofWindow::desc(), ids), Korv::eOk);
        return ids.length();
    }
};

// Every value the record carries reaches the host style and comes back; a custom profile takes
// the place of the shape number.
TEST_F(RoofWindowPreviewTest, AStyleRecordWrittenIntoAStyleReadsBackWhole) {
    const KvDbObjectId id = addStyle(L"Skylight");
    ASSERT_EQ(applyTo(id, sampleRecord()), Korv::eOk);
    QzDbFillingStyleData back;
    back.styleName = L"Skylight";
    ASSERT_TRUE(manager().getWindowStyleData(back));
    const QzDbFillingStyleData want = sampleRecord();
    EXPECT_EQ(back.frameType, 0) << "a record read from a style";
    EXPECT_EQ(back.description, want.description);
    EXPECT_EQ(back.shape, want.shape);
    EXPECT_TRUE(back.profileId.isNull());
    const std::vector<double> got = {back.frameDepth, back.frameWidth,   back.styleLength1,
                                     back.sashDepth,  back.styleLength2, back.styleLength3};
    const std::vector<double> expected = {90, 60, 24, 40, 45, 12};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(back.windowType, QelArch::kWindowPivot);
    ASSERT_EQ(back.standardSizes.GetSize(), 2);
    EXPECT_TRUE(back.standardSizes[0] == want.standardSizes[0]);
    EXPECT_TRUE(back.standardSizes[1] == want.standardSizes[1]);

    // A profile replaces the shape number, which stays as it was.
    QzDbFillingStyleData profiled = sampleRecord();
    profiled.profileId = id; // any id stands for a profile definition here
    profiled.shape = QelOpenShape::kLastShape;
    profiled.standardSizes.RemoveAll();
    ASSERT_EQ(applyTo(id, profiled), Korv::eOk);
    ASSERT_TRUE(manager().getWindowStyleData(back));
    EXPECT_EQ(back.profileId, id);
    EXPECT_EQ(back.shape, QelOpenShape::kRectangular);
    EXPECT_EQ(back.standardSizes.GetSize(), 2) << "a record without sizes leaves the style's list";
}

// A window whose style the drawing does not hold reads the drawing's "Standard", or without one
// the values a new standard style starts with: frame 50 wide and 100 deep, sash 50 wide and half
// the frame (50) deep, no glass or further length, no sizes. The read files nothing: the drawing
// keeps the dictionary and names it had.
TEST_F(RoofWindowPreviewTest, AStyleNotInTheDrawingIsReadWithoutMakingTheStandardStyle) {
    enum class Drawing { kNoDictionary, kOnlySkylight, kSkylightAndStandard };
    struct Case {
        const char* what;
        Drawing drawing;
        const wchar_t* read;
        std::vector<double> want; // frame depth, frame width, sash depth, sash width, glass, further
        int sizes;
        std::vector<std::wstring> names;
    };
    const std::vector<double> fresh = {100, 50, 50, 50, 0, 0};
    const std::vector<Case> cases = {
        {"no dictionary", Drawing::kNoDictionary, L"Nowhere", fresh, 0, {}},
        {"no standard", Drawing::kOnlySkylight, L"Nowhere", fresh, 0, {L"Skylight"}},
        {"own style", Drawing::kOnlySkylight, L"Skylight", {90, 60, 40, 45, 24, 12}, 2, {L"Skylight"}},
        // "Standard" deepened to 70: its sash is then 35 deep.
        {"standard", Drawing::kSkylightAndStandard, L"Nowhere", {70, 50, 35, 50, 0, 0}, 0, {L"Skylight", L"Standard"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        QelDictWindowStyle styles(db.get());
        if (c.drawing != Drawing::kNoDictionary) {
            ASSERT_EQ(applyTo(addStyle(L"Skylight"), sampleRecord()), Korv::eOk);
        }
        if (c.drawing == Drawing::kSkylightAndStandard) {
            ASSERT_EQ(styles.openDictionary(), Korv::eOk); // files "Standard"
            QelDbWindowStyle* standard = nullptr;
            ASSERT_EQ(kvdbOpenObject(standard, styles.getAt(QelDict::standardEntryName()), KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(standard->setFrameDepth(70.0), Korv::eOk);
            standard->close();
        }
        QzDbFillingStyleData record;
        record.styleName = c.read;
        ASSERT_TRUE(manager().getWindowStyleData(record));
        EXPECT_EQ(record.styleName, CString(c.read));
        const std::vector<double> got = {record.frameDepth,   record.frameWidth,   record.sashDepth,
                                         record.styleLength2, record.styleLength1, record.styleLength3};
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(record.standardSizes.GetSize(), c.sizes);
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        KvDbObjectId dictId;
        if (c.drawing == Drawing::kNoDictionary) {
            EXPECT_NE(styles.dictionaryId(dictId), Korv::eOk) << "none made";
        } else {
            ASSERT_EQ(styles.getNameList(names, ids), Korv::eOk);
        }
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(RoofWindowPreviewTest, AStyleRecordWithoutANameOrAStyleIsRefused) {
    QzDbFillingStyleData empty = sampleRecord();
    empty.styleName = L"";
    EXPECT_FALSE(manager().getWindowStyleData(empty));
    EXPECT_DOUBLE_EQ(empty.frameDepth, 90.0) << "left unchanged";
    EXPECT_EQ(manager().applyWindowStyleData(nullptr, sampleRecord()), Korv::eBadInput);
    // A style outside a drawing takes the values but has nowhere to keep standard sizes.
    QelDbWindowStyle loose;
    EXPECT_EQ(manager().applyWindowStyleData(&loose, sampleRecord()), Korv::eOk);
    EXPECT_EQ(loose.standardSizes(), nullptr);
    EXPECT_DOUBLE_EQ(loose.glassThickness(), 24.0);
}

// The preview roof window stands in model space with its temporary style, open for write and
// without an anchor; drawing the preview leaves neither behind, so the name is free again.
TEST_F(RoofWindowPreviewTest, ThePreviewWindowAndItsStyleGoAfterDrawing) {
    JnDbRoofWindowData data;
    data.setWidth(780);
    data.setHeight(1400);
    KvDbObjectId styleId;
    ZevaDbRoofWindow* window =
        manager().createPreviewEntity(data, sampleRecord(), nullptr, nullptr, nullptr, CString(), nullptr, styleId);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isWriteEnabled());
    EXPECT_EQ(window->styleId(), styleId);
    EXPECT_EQ(window->width(), 780);
    EXPECT_TRUE(window->anchorId().isNull());
    EXPECT_TRUE(hasPreviewStyle());
    const QelDbWindowStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForRead), Korv::eOk);
    EXPECT_DOUBLE_EQ(style->frameDepth(), 90.0);
    const_cast<QelDbWindowStyle*>(style)->close();
    const KvDbObjectId windowId = window->objectId();
    window->close();
    EXPECT_EQ(roofWindows(), 1);
    // What drawPreview does after drawing, here by hand.
    ASSERT_EQ(QzDbEntityUtils::eraseObject(windowId, true), Korv::eOk);
    ASSERT_EQ(QzDbEntityUtils::eraseObject(styleId, true), Korv::eOk);
    EXPECT_FALSE(hasPreviewStyle());

    CDC dc;
    const CRect rect(0, 0, 100, 80);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        (void)manager().drawPreview(data, sampleRecord(), nullptr, nullptr, &dc, rect, 0, QelRmCString(L""), CString(),
                                    nullptr);
        EXPECT_FALSE(hasPreviewStyle());
        EXPECT_EQ(roofWindows(), 0);
    }
}

// A name already taken, or a style record that the host refuses, gives no preview and leaves
// nothing of it in the drawing.
TEST_F(RoofWindowPreviewTest, AFailedPreviewLeavesNothingBehind) {
    JnDbRoofWindowData data;
    KvDbObjectId styleId;
    QzDbFillingStyleData refused = sampleRecord();
    refused.windowType = 99;
    EXPECT_EQ(manager().createPreviewEntity(data, refused, nullptr, nullptr, nullptr, CString(), nullptr, styleId),
              nullptr);
    EXPECT_TRUE(styleId.isNull());
    EXPECT_FALSE(hasPreviewStyle());

    const KvDbObjectId taken = addStyle(JnDbRoofWindowManager::previewStyleName());
    EXPECT_EQ(
        manager().createPreviewEntity(data, sampleRecord(), nullptr, nullptr, nullptr, CString(), nullptr, styleId),
        nullptr);
    EXPECT_EQ(QelDictWindowStyle(db.get()).getAt(JnDbRoofWindowManager::previewStyleName()), taken)
        << "the drawing's own style stays";
    EXPECT_EQ(roofWindows(), 0);
}

// The display records reach the preview roof window's own level: the first for the
// representation named, the second for the model representation.
TEST_F(RoofWindowPreviewTest, ThePreviewTakesItsDisplayRecordsAtItsOwnLevel) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    const auto record = [](uint8_t percent) {
        auto* data = new QzDbPropsData(QzDispPropSourceData::kSysDef);
        ZevaDbDispPropsRoofWindowOther other;
        EXPECT_EQ(other.setOverrideOpeningPercent(true), Korv::eOk);
        EXPECT_EQ(other.setOpeningPctOverride(percent), Korv::eOk);
        data->setOtherData(other);
        return std::unique_ptr<QzDbPropsData>(data);
    };
    const std::unique_ptr<QzDbPropsData> plan = record(37), model = record(55);
    const CString planName =
        JnDbRoofWindowDisplayManager::representationName(db.get(), ZevaDbDispRepRoofWindowPlan::desc());
    JnDbRoofWindowData data;
    KvDbObjectId styleId;
    ZevaDbRoofWindow* window = manager().createPreviewEntity(data, sampleRecord(), plan.get(), model.get(), nullptr,
                                                             planName, ZevaDbDispRepRoofWindowPlan::desc(), styleId);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(plan->source(), QzDispPropSourceData::kSysDef) << "the caller's record is left as it was";
    const struct {
        KvRxClass* rep;
        double percent;
    } cases[] = {{ZevaDbDispRepRoofWindowPlan::desc(), 37.0}, {ZevaDbDispRepRoofWindowModel::desc(), 55.0}};
    for (const auto& c : cases) {
        QelDbDispProps* props = nullptr;
        ASSERT_EQ(JnDbRoofWindowDisplayManager::baseInstance().openDispProps(
                      QzDispPropSourceData::kEntity, KvDb::kForRead, styleId, c.rep,
                      JnDbRoofWindowDisplayManager::representationName(db.get(), c.rep), props, window),
                  Korv::eOk);
        ASSERT_NE(ZevaDbDispPropsRoofWindow::cast(props), nullptr);
        EXPECT_EQ(ZevaDbDispPropsRoofWindow::cast(props)->openingPercentage(), c.percent);
        props->close();
    }
    (void)window->erase(true);
    window->close();
}

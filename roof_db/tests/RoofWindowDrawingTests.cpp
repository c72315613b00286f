// What the roof-window representations stream: the two host windows with the roof window's
// properties in their overrides, a roof window of another drawing part by part in its style's
// materials, and the preview roof window drawn with the standard style.
#include <memory>
#include <string>
#include <vector>

#include "RoofTestUtil.h"
#include "ZevaBaseDb/ZevaDbGDIStream.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindow.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelArchDispReps.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWindow.h"
#include "qelprofile/QelGeRing.h"
#include "qelbase/QelDbOverride.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispComp.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/RecordingStream.h"

namespace {

// Records the entities streamed (with their styles) and each body with the material it is in.
struct PassStream : testkit::RecordingStream {
    std::vector<KvDbObjectId> entityStyles;
    std::vector<KvDbObjectId> bodyMaterials;
    void stream(const KvDbEntity* entity, bool) override {
        const QelDbGeo* geo = QelDbGeo::cast(entity);
        entityStyles.push_back(geo != nullptr ? geo->styleId() : KvDbObjectId());
    }
    void stream(const Volumod::Body&, QelStreamColorToPropsMap*) override {
        bodyMaterials.push_back(currentComponentMaterial());
    }
    using testkit::RecordingStream::stream;
};

// The same on the dialogs' preview stream.
struct PreviewStream : ZevaDbGDIStream {
    std::vector<KvDbObjectId> entityStyles;
    void stream(const KvDbEntity* entity, bool) override {
        const QelDbGeo* geo = QelDbGeo::cast(entity);
        entityStyles.push_back(geo != nullptr ? geo->styleId() : KvDbObjectId());
    }
    using ZevaDbGDIStream::stream;
};

void draw(const QelDbDispRep& rep, const ZevaDbRoofWindow* window, const QelDbDispProps* props, QelStreamKorv& stream) {
    std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
    data->setEntity(window);
    data->setStream(&stream);
    data->setDispProps(props);
    ASSERT_EQ(rep.preDraw(&stream, data.get()), Korv::eOk);
    rep.draw(&stream, data.get());
    rep.postDraw(&stream, data.get());
}

} // namespace

struct RoofWindowDrawingTest : RoofTest {
    void SetUp() override {
        RoofTest::SetUp();
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
        ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    }
    // A roof window of the drawing (the working drawing when null) with a style of that name.
    KvDbObjectId addRoofWindow(KvDbDatabase* drawing, const wchar_t* styleName, KvDbObjectId& styleId,
                               int materials = 0) {
        EXPECT_EQ(QelDbStyle::create(drawing, QelDbWindowStyle::desc(), styleName, styleId), Korv::eOk);
        QelDbStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
        for (int i = 0; i < materials; ++i) style->addComponent(std::to_wstring(i).c_str(), materialIds[i]);
        style->close();
        auto* window = new ZevaDbRoofWindow;
        EXPECT_EQ(window->setStyleId(styleId), Korv::eOk);
        EXPECT_EQ(window->setWidth(780), Korv::eOk);
        EXPECT_EQ(window->setHeight(1400), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, drawing->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, window), Korv::eOk);
        window->close();
        ms->close();
        return id;
    }
    // Distinct ids that stand for material definitions.
    KvDbObjectIdArray materialIds;
    void makeMaterials(KvDbDatabase* drawing, int n) {
        for (int i = 0; i < n; ++i) {
            KvDbObjectId id;
            ASSERT_EQ(QelDbStyle::create(drawing, QelDbWallStyle::desc(), (L"M" + std::to_wstring(i)).c_str(), id),
                      Korv::eOk);
            materialIds.append(id);
        }
    }
    // The frame, sash and glass visibility ("FSG", '-' hidden) and opening percentage of the
    // prototype's first override.
    std::pair<std::wstring, double> prototypeOverride(bool frame) {
        KvDbBlockTableRecord* block = nullptr;
        EXPECT_EQ(kvdbOpenObject(block, ZevaDbRoofWindow::getQelWindowsBlockId(), KvDb::kForRead), Korv::eOk);
        const KvDbObjectIdArray ids = block->entityIds();
        block->close();
        QelDbWindow* prototype = nullptr;
        EXPECT_EQ(kvdbOpenObject(prototype, ids[frame ? 0 : 1], KvDb::kForRead), Korv::eOk);
        const std::unique_ptr<QelDbDispPropsOverride> record = qeldisplay::dispPropsOverrideAt(prototype, 0);
        prototype->close();
        QelDbDispPropsWindow* props = nullptr;
        EXPECT_EQ(kvdbOpenObject(props, record->dispPropsId(), KvDb::kForRead), Korv::eOk);
        std::wstring shown;
        for (const wchar_t* name : {L"Frame", L"Sash", L"Glass"})
            shown += props->findComponent(name)->isVisible() ? name[0] : L'-';
        const double percent = props->openingPercentage();
        props->close();
        return {shown, percent};
    }
};

// The roof window's properties reach the host windows' overrides: the main window everything
// but the frame, the frame window the frame alone; a lock violation while writing is retried
// under the document lock.
TEST_F(RoofWindowDrawingTest, TheRoofWindowsPropertiesReachTheHostWindowsOverrides) {
    KvDbObjectId styleId;
    const KvDbObjectId id = addRoofWindow(db.get(), L"Roof", styleId);
    ZevaDbDispPropsRoofWindow props;
    ASSERT_EQ(props.setOverridesOpeningPercentage(true), Korv::eOk);
    ASSERT_EQ(props.setOpeningPercentage(40), Korv::eOk);
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForRead), Korv::eOk);
    PassStream stream;
    draw(ZevaDbDispRepRoofWindowPlan(), window, &props, stream);
    EXPECT_EQ(stream.entityStyles.size(), 2u);
    EXPECT_TRUE(stream.bodyMaterials.empty());
    EXPECT_EQ(prototypeOverride(false), std::make_pair(std::wstring(L"-SG"), 40.0));
    EXPECT_EQ(prototypeOverride(true), std::make_pair(std::wstring(L"F--"), 40.0));

    // The model view meets a lock violation on the main window's override and still writes it.
    KvDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(kvdbOpenObject(block, ZevaDbRoofWindow::getQelWindowsBlockId(), KvDb::kForRead), Korv::eOk);
    const KvDbObjectId mainPrototype = block->entityIds()[1];
    block->close();
    QelDbWindow* prototype = nullptr;
    ASSERT_EQ(kvdbOpenObject(prototype, mainPrototype, KvDb::kForRead), Korv::eOk);
    const KvDbObjectId overrideProps = qeldisplay::dispPropsOverrideAt(prototype, 0)->dispPropsId();
    prototype->close();
    ASSERT_EQ(props.setOpeningPercentage(70), Korv::eOk);
    kvdbTestAnswerNextOpen(overrideProps, static_cast<Korv::ErrorStatus>(320));
    PassStream model;
    draw(ZevaDbDispRepRoofWindowModel(), window, &props, model);
    EXPECT_EQ(prototypeOverride(false).second, 70.0);
    window->close();
}

// Under strict lock checking a draw may write display properties only under the document's
// lock: the model view takes it and writes, the plan view leaves the override as it was.
TEST_F(RoofWindowDrawingTest, ADrawInADocumentWritesTheOverridesUnderTheDocumentLock) {
    KvApDocManager& dm = KvApDocManager::instance();
    KvApDocument* doc = nullptr;
    ASSERT_EQ(dm.newDocument(doc), Korv::eOk);
    KvDbDatabase* drawing = doc->database();
    kvdbHostApplicationServices()->setWorkingDatabase(drawing);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(drawing), Korv::eOk);
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    KvDbObjectId styleId;
    const KvDbObjectId id = addRoofWindow(drawing, L"Roof", styleId);
    ZevaDbDispPropsRoofWindow props;
    ASSERT_EQ(props.setOverridesOpeningPercentage(true), Korv::eOk);
    ASSERT_EQ(props.setOpeningPercentage(40), Korv::eOk);
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForRead), Korv::eOk);
    PassStream first;
    draw(ZevaDbDispRepRoofWindowPlan(), window, &props, first);
    ASSERT_EQ(prototypeOverride(false).second, 40.0);

    dm.setLockChecking(true);
    {
        KvEdCommandStack::Scope inCommand(L"REGEN");
        const QelDispRepManager::DrawScope drawing;
        ASSERT_EQ(props.setOpeningPercentage(70), Korv::eOk);
        PassStream model;
        draw(ZevaDbDispRepRoofWindowModel(), window, &props, model);
        EXPECT_EQ(prototypeOverride(false).second, 70.0) << "written under the lock it took";
        EXPECT_EQ(doc->lockCount(), 0) << "and released";
        ASSERT_EQ(props.setOpeningPercentage(55), Korv::eOk);
        PassStream plan;
        draw(ZevaDbDispRepRoofWindowPlan(), window, &props, plan);
        EXPECT_EQ(prototypeOverride(false).second, 70.0) << "the plan view takes no lock";
    }
    dm.setLockChecking(false);
    window->close();
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    dm.closeAll();
}

// A roof window of another drawing (as through an external reference) draws one body per
// material of its style, frame, sash and glass, then the rest as one entity; a material override
// of a component (counted from 1) takes its place, one outside the list changes nothing.
TEST_F(RoofWindowDrawingTest, ARoofWindowOfAnotherDrawingDrawsOneBodyPerMaterial) {
    KvDbDatabase other(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&other), Korv::eOk);
    makeMaterials(&other, 4);
    KvDbObjectId styleId;
    const KvDbObjectId id = addRoofWindow(&other, L"Roof", styleId, 3);
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForWrite), Korv::eOk);
    for (int index : {2, 0, 7}) {
        auto* material = new QelDbMaterialOverride;
        ASSERT_EQ(material->setComponentIndex(static_cast<Korv::Int16>(index)), Korv::eOk);
        ASSERT_EQ(material->setMaterialId(materialIds[3]), Korv::eOk);
        ASSERT_EQ(window->addOverride(material), Korv::eOk);
    }
    ASSERT_EQ(window->downgradeOpen(), Korv::eOk);
    ZevaDbDispPropsRoofWindow props;
    PassStream stream;
    draw(ZevaDbDispRepRoofWindowModel(), window, &props, stream);
    window->close();
    const std::vector<KvDbObjectId> expected = {materialIds[0], materialIds[3], materialIds[2]};
    EXPECT_EQ(stream.bodyMaterials, expected);
    EXPECT_EQ(stream.entityStyles.size(), 1u) << "the final pass";
}

// In the dialogs' preview stream the model view draws the preview roof window (style "Sfbmo383")
// with the drawing's standard window style; the plan view draws it with its own.
TEST_F(RoofWindowDrawingTest, ThePreviewRoofWindowIsDrawnWithTheStandardStyleInThePreviewStream) {
    KvDbObjectId styleId;
    const KvDbObjectId id = addRoofWindow(db.get(), JnDbRoofWindowManager::previewStyleName(), styleId);
    const KvDbObjectId standard = QelDictWindowStyle(db.get()).standardEntryId();
    ASSERT_FALSE(standard.isNull());
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForRead), Korv::eOk);
    ZevaDbDispPropsRoofWindow props;
    PreviewStream model, plan;
    draw(ZevaDbDispRepRoofWindowModel(), window, &props, model);
    draw(ZevaDbDispRepRoofWindowPlan(), window, &props, plan);
    window->close();
    EXPECT_EQ(model.entityStyles, std::vector<KvDbObjectId>(2, standard));
    EXPECT_EQ(plan.entityStyles, std::vector<KvDbObjectId>(2, styleId));
}

// A roof window in a roof slab drawn in section: the main window's overrides take the section
// properties plus the blocks and the opening percentage of what the model view would draw with;
// the frame window takes none of them, a second draw adds no blocks twice, and the plan view
// keeps to its own properties.
TEST_F(RoofWindowDrawingTest, TheSectionTakesTheModelPropertiesBlocksAndOpeningPercentage) {
    auto* slab = new QelDbRoofSlab;
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p :
         {KvGePoint2d(0, 0), KvGePoint2d(8000, 0), KvGePoint2d(8000, 5000), KvGePoint2d(0, 5000)})
        pts.append(p);
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
    ASSERT_EQ(slab->setOutline(outline), Korv::eOk);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId slabId;
    ASSERT_EQ(ms->appendKvDbEntity(slabId, slab), Korv::eOk);
    slab->close();
    ms->close();
    KvDbObjectId styleId;
    const KvDbObjectId id = addRoofWindow(db.get(), L"Roof", styleId);
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(JnDbRoofWindowManager::instance().createWindowToRoofAnchor(window, slabId), Korv::eOk);
    window->close();

    // The model view's defaults: one custom block, one muntin block, 65 percent.
    const KvDbObjectId modelRep = QelDispRepManager::getDispRep(db.get(), ZevaDbDispRepRoofWindowModel::desc());
    ASSERT_FALSE(modelRep.isNull());
    QelDbDispRep* rep = nullptr;
    ASSERT_EQ(kvdbOpenObject(rep, modelRep, KvDb::kForRead), Korv::eOk);
    const KvDbObjectId modelPropsId = rep->defaultDispPropsId();
    rep->close();
    QelDbDispPropsWindow* model = nullptr;
    ASSERT_EQ(kvdbOpenObject(model, modelPropsId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(model->addCustomBlock(new QelCustomWindowBlock(L"Sill")), Korv::eOk);
    ASSERT_EQ(model->addMuntinsBlock(new QelWindowMuntinsBlock(L"Bars")), Korv::eOk);
    ASSERT_EQ(model->setOverridesOpeningPercentage(true), Korv::eOk);
    ASSERT_EQ(model->setOpeningPercentage(65), Korv::eOk);
    model->close();

    ZevaDbDispPropsRoofWindowSection section;
    ASSERT_EQ(section.setOpeningPercentage(10), Korv::eOk);
    struct Seen {
        int custom, muntins;
        bool overrides;
        double percent;
        bool operator==(const Seen& o) const {
            return custom == o.custom && muntins == o.muntins && overrides == o.overrides && percent == o.percent;
        }
    };
    const auto seen = [](bool frame) {
        KvDbBlockTableRecord* block = nullptr;
        EXPECT_EQ(kvdbOpenObject(block, ZevaDbRoofWindow::getQelWindowsBlockId(), KvDb::kForRead), Korv::eOk);
        const KvDbObjectId prototypeId = block->entityIds()[frame ? 0 : 1];
        block->close();
        QelDbWindow* prototype = nullptr;
        EXPECT_EQ(kvdbOpenObject(prototype, prototypeId, KvDb::kForRead), Korv::eOk);
        const KvDbObjectId propsId = qeldisplay::dispPropsOverrideAt(prototype, 0)->dispPropsId();
        prototype->close();
        QelDbDispPropsWindow* props = nullptr;
        EXPECT_EQ(kvdbOpenObject(props, propsId, KvDb::kForRead), Korv::eOk);
        const Seen s{props->numCustomBlocks(), props->numMuntinsBlocks(), props->overridesOpeningPercentage(),
                     props->openingPercentage()};
        props->close();
        return s;
    };
    ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForRead), Korv::eOk);
    for (int round = 0; round < 2; ++round) {
        PassStream stream;
        draw(ZevaDbDispRepRoofWindowSection(), window, &section, stream);
        EXPECT_EQ(stream.entityStyles.size(), 2u);
        EXPECT_TRUE(seen(false) == (Seen{1, 1, true, 65.0})) << "round " << round;
        EXPECT_TRUE(seen(true) == (Seen{0, 0, false, 10.0})) << "the frame window takes the section's alone";
    }
    // The model properties were closed after the draw.
    ASSERT_EQ(kvdbOpenObject(model, modelPropsId, KvDb::kForWrite), Korv::eOk);
    model->close();
    ZevaDbDispPropsRoofWindow plan;
    PassStream planStream;
    draw(ZevaDbDispRepRoofWindowPlan(), window, &plan, planStream);
    EXPECT_TRUE(seen(false) == (Seen{0, 0, false, 0.0})) << "the plan view takes no model blocks";
    window->close();
}

namespace {
// Records the representations of the private set in force when the first host window is streamed.
struct RoofWindowSetStream : testkit::RecordingStream {
    bool seen = false;
    std::vector<KvDbObjectId> privateReps;
    void stream(const KvDbEntity*, bool) override {
        if (seen) return;
        seen = true;
        if (const auto* set = QelDbDispRepSet::cast(currentPrivateDisplaySet())) privateReps = set->dispReps();
    }
    using testkit::RecordingStream::stream;
};

// How many of the representations are of the class or derive from it.
int roofWindowRepsOfKind(const std::vector<KvDbObjectId>& reps, const KvRxClass* cls) {
    int n = 0;
    for (const KvDbObjectId& id : reps) {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, id, KvDb::kForRead) != Korv::eOk) continue;
        if (rep->isKindOf(cls)) ++n;
        rep->close();
    }
    return n;
}
} // namespace

// The private set the host windows are drawn with: the model and section views drop the
// openings' plan representations from the stream's set, the plan view keeps only them and the
// host's window plan, from the drawing's designated set when it names one; each adds the host's
// window representation for windows outside walls (of two, the plan and model view the first,
// the section the last). The set is gone from the stream after the draw, and after a preDraw
// that fails for want of a window style.
TEST_F(RoofWindowDrawingTest, TheHostWindowsAreDrawnWithAPrivateSetOfTheView) {
    KvDbObjectId styleId;
    const KvDbObjectId id = addRoofWindow(db.get(), L"Roof", styleId);
    const KvDbObjectId substitute = QelDispRepManager::getDispRep(db.get(), QelDbDispRepWindowModel::desc());
    ASSERT_FALSE(substitute.isNull());
    KvDbObjectId second;
    ASSERT_EQ(QelDispRepManager::duplicateDispRep(db.get(), substitute, L"Window outside walls",
                                                  L"QelDbDispRepWindowModel$2", second),
              Korv::eOk);
    const KvDbObjectId planSet = QelDispRepManager::getDisplaySet(db.get(), L"Plan");
    const KvDbObjectId modelSet = QelDispRepManager::getDisplaySet(db.get(), L"Model");
    ASSERT_FALSE(planSet.isNull());
    ASSERT_FALSE(modelSet.isNull());
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForRead), Korv::eOk);
    const ZevaDbDispPropsRoofWindow props;
    const ZevaDbDispPropsRoofWindowSection sectionProps;
    const ZevaDbDispRepRoofWindowPlan plan;
    const ZevaDbDispRepRoofWindowModel model;
    const ZevaDbDispRepRoofWindowSection section;
    struct Case {
        const char* what;
        const QelDbDispRep* rep;
        const QelDbDispProps* props;
        KvDbObjectId streamSet, designated, added;
        bool plansKept, othersKept;
    } cases[] = {
        {"model on the plan set", &model, &props, planSet, {}, substitute, false, true},
        {"section on the plan set", &section, &sectionProps, planSet, {}, second, false, true},
        {"plan on the plan set", &plan, &props, planSet, {}, substitute, true, false},
        {"plan with the model set designated", &plan, &props, planSet, modelSet, substitute, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(QelDispRepManager::setDesignatedSet(db.get(), c.designated), Korv::eOk);
        RoofWindowSetStream stream;
        stream.pushDisplaySet(c.streamSet);
        draw(*c.rep, window, c.props, stream);
        ASSERT_FALSE(stream.privateReps.empty());
        EXPECT_EQ(stream.privateReps.back(), c.added);
        EXPECT_EQ(roofWindowRepsOfKind(stream.privateReps, QelDbDispRepOpeningPlan::desc()) > 0, c.plansKept);
        EXPECT_EQ(roofWindowRepsOfKind(stream.privateReps, QelDbDispRepWallPlan::desc()) > 0, c.othersKept);
        EXPECT_EQ(stream.currentPrivateDisplaySet(), nullptr) << "popped by postDraw";
        EXPECT_EQ(stream.currentDisplaySet(), c.streamSet);
    }
    ASSERT_EQ(QelDispRepManager::setDesignatedSet(db.get(), KvDbObjectId()), Korv::eOk);
    EXPECT_TRUE(QelDispRepManager::designatedSet(db.get()).isNull());
    window->close();

    // A roof window whose style does not open: preDraw answers 3 and leaves no set behind.
    ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(window->setStyleId(KvDbObjectId()), Korv::eOk);
    ASSERT_EQ(window->downgradeOpen(), Korv::eOk);
    RoofWindowSetStream stream;
    std::unique_ptr<QelDispRepTData> data(model.createTransientData());
    data->setEntity(window);
    data->setStream(&stream);
    EXPECT_EQ(model.preDraw(&stream, data.get()), Korv::eBadInput);
    EXPECT_EQ(stream.currentPrivateDisplaySet(), nullptr);
    window->close();
}

// The section detach: selection, numbered detail blocks drawn through the detach stream, the drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UtilUiDrawingTest.h"
#include "ZevaUtilUi/QzUiJigDetach.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbAttribute.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/ModelSpace.h"

namespace {

class DetachJigTest : public utilui_testing::UtilUiDrawingTest {
protected:
    void SetUp() override {
        UtilUiDrawingTest::SetUp();
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
        QzUiJigDetach::resetNameCounter();
        prefix = QzUiJigDetach::detailPrefix();
    }
    void TearDown() override {
        kvcore::InputQueue::instance().clear();
        UtilUiDrawingTest::TearDown();
    }
    // The block references of the model space by the name of their block.
    std::vector<std::pair<std::wstring, KvGePoint3d>> references() {
        std::vector<std::pair<std::wstring, KvGePoint3d>> out;
        for (const KvDbObjectId& id : utilui_testing::modelSpaceIds(db)) {
            KvDbBlockReference* r = nullptr;
            if (kvdbOpenObject(r, id, KvDb::kForRead) != Korv::eOk) continue;
            KvDbBlockTableRecord* block = nullptr;
            const wchar_t* name = nullptr;
            if (kvdbOpenObject(block, r->blockTableRecord(), KvDb::kForRead) == Korv::eOk) {
                (void)block->getName(name);
                out.emplace_back(name != nullptr ? name : L"", r->position());
                block->close();
            }
            r->close();
        }
        return out;
    }
    int entitiesIn(const std::wstring& blockName) {
        KvDbBlockTable* table = nullptr;
        KvDbObjectId id;
        EXPECT_EQ(db->getBlockTable(table, KvDb::kForRead), Korv::eOk);
        const bool found = table->getAt(blockName.c_str(), id) == Korv::eOk;
        table->close();
        if (!found) return -1;
        return utilui_testing::entitiesInBlock(id);
    }
    static KvDbObjectIdArray idsIn(const KvDbObjectId& blockId) {
        KvDbObjectIdArray ids;
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return ids;
        ids = block->entityIds();
        block->close();
        return ids;
    }
    // The texts and line starts of a detail, in the detail's coordinates (through its group blocks).
    struct DetailContents {
        struct Text {
            std::wstring text;
            KvGePoint3d position;
            double height;
        };
        std::vector<Text> texts;
        std::vector<KvGePoint3d> lineStarts;
        std::vector<int> lineColours; // beside the starts
    };
    DetailContents detailContents(const std::wstring& blockName) {
        DetailContents out;
        KvDbBlockTable* table = nullptr;
        KvDbObjectId detail;
        EXPECT_EQ(db->getBlockTable(table, KvDb::kForRead), Korv::eOk);
        (void)table->getAt(blockName.c_str(), detail);
        table->close();
        for (const KvDbObjectId& groupRef : idsIn(detail)) {
            KvDbBlockReference* r = nullptr;
            if (kvdbOpenObject(r, groupRef, KvDb::kForRead) != Korv::eOk) continue;
            KvGeMatrix3d toDetail = r->blockTransform();
            const KvDbObjectId group = r->blockTableRecord();
            r->close();
            KvDbBlockTableRecord* groupBlock = nullptr;
            if (kvdbOpenObject(groupBlock, group, KvDb::kForRead) != Korv::eOk) continue;
            const double* origin = groupBlock->originXYZ(); // a group block's origin sits on its reference
            toDetail = toDetail * KvGeMatrix3d::translation(KvGeVector3d(-origin[0], -origin[1], -origin[2]));
            groupBlock->close();
            for (const KvDbObjectId& id : idsIn(group)) {
                KvDbEntity* e = nullptr;
                if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
                if (const KvDbText* t = KvDbText::cast(e))
                    out.texts.push_back({t->textStringConst(), toDetail * t->position(), t->height()});
                else if (const KvDbLine* l = KvDbLine::cast(e)) {
                    out.lineStarts.push_back(toDetail * l->startPoint());
                    out.lineColours.push_back(l->colorIndex());
                }
                e->close();
            }
        }
        return out;
    }
    std::wstring prefix;
};

TEST_F(DetachJigTest, EnterTakesTheVisibleObjectsIntoNumberedBlocksPlacedWhereTheDragEnds) {
    auto* hidden = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 9, 0));
    ASSERT_EQ(hidden->setVisibility(1), Korv::eOk);
    testkit::addEntity(db, hidden);
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0)));
    testkit::addEntity(db, new KvDbText(KvGePoint3d(1, 1, 0), L"A", db->textstyle(), 0.2, 0.0));
    testkit::addBlock(*db, (prefix + L"0").c_str()); // taken: the first run uses 1

    auto& input = kvcore::InputQueue::instance();
    input.enter();
    input.point(KvGePoint3d(20, 0, 0));
    {
        QzUiJigDetach jig;
        jig.run();
    }
    auto placed = references();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].first, prefix + L"1");
    EXPECT_TRUE(placed[0].second.isEqualTo(KvGePoint3d(20, 0, 0)));
    EXPECT_EQ(entitiesIn(prefix + L"1"), 2) << "one group block for the line, one for the text; the hidden line is out";

    // The second run takes everything again, the first detail's reference aside.
    input.enter();
    input.point(KvGePoint3d(40, 0, 0));
    {
        QzUiJigDetach jig;
        jig.run();
    }
    placed = references();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1].first, prefix + L"2");
    EXPECT_EQ(entitiesIn(prefix + L"2"), 2) << "a reference to an earlier detail is left out";
}

TEST_F(DetachJigTest, ACancelledDragKeepsTheBlockWithoutAReferenceAndACancelledSelectionMakesNothing) {
    const KvDbObjectId line = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0)));
    auto& input = kvcore::InputQueue::instance();
    input.select({line});
    input.escape();
    {
        QzUiJigDetach jig;
        jig.run();
    }
    EXPECT_TRUE(references().empty());
    EXPECT_EQ(entitiesIn(prefix + L"0"), 1) << "the block with its contents stays";

    input.escape();
    {
        QzUiJigDetach jig;
        jig.run();
    }
    EXPECT_EQ(entitiesIn(prefix + L"1"), -1) << "no block for a cancelled selection";
}

TEST_F(DetachJigTest, AttributesOfPlainAndMultiViewReferencesBecomeTextsWhereTheyStand) {
    // A multi-view block whose plan block holds a line from its origin and an attribute definition.
    const KvDbObjectId plan = testkit::addBlock(*db, L"TISCH_PLAN");
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), plan);
    auto* number = new KvDbAttributeDefinition(KvGePoint3d(0.5, 0.25, 0), L"1", L"NR", L"Nummer");
    ASSERT_EQ(number->setHeight(0.2), Korv::eOk);
    testkit::addEntity(db, number, plan);
    KvDbObjectId definition;
    ASSERT_EQ(QelDbStyle::create(db, QelDbMvBlockDef::desc(), L"Tisch", definition), Korv::eOk);
    {
        KvDbObjectPointer<QelDbMvBlockDef> d(definition, KvDb::kForWrite);
        ASSERT_EQ(d->addViewBlock(L"Plan", plan), Korv::eOk);
    }
    const auto placeMv = [&](const KvGePoint3d& at, double scale, const wchar_t* text) {
        auto* mv = new QelDbMvBlockRef;
        EXPECT_EQ(mv->setDefinitionId(definition), Korv::eOk);
        EXPECT_EQ(mv->setLocation(at), Korv::eOk);
        EXPECT_EQ(mv->setScaleFactors(KvGeScale3d(scale, scale, scale)), Korv::eOk);
        const KvDbObjectId id = testkit::addEntity(db, mv);
        KvDbObjectPointer<QelDbMvBlockRef> r(id, KvDb::kForWrite);
        EXPECT_EQ(r->createAttributes(), Korv::eOk);
        EXPECT_EQ(r->setAttributeText(L"NR", text), Korv::eOk);
        return id;
    };
    const KvDbObjectId mvId = placeMv(KvGePoint3d(10, 5, 0), 1.0, L"7");
    const KvDbObjectId scaledId = placeMv(KvGePoint3d(30, 5, 0), 2.0, L"8");
    double height = 0.0;
    {
        KvDbObjectPointer<QelDbMvBlockRef> r(mvId, KvDb::kForRead);
        std::wstring tag, prompt;
        const KvDbAttribute* attribute = nullptr;
        ASSERT_EQ(r->getAttribute(0, 0, tag, prompt, attribute), Korv::eOk);
        height = attribute->height();
    }
    // A plain block reference with the same line and an attribute at the same offset.
    const KvDbObjectId block = testkit::addBlock(*db, L"SCHILD");
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), block);
    auto* plain = new KvDbBlockReference(KvGePoint3d(20, 5, 0), block);
    auto* named = new KvDbAttribute(KvGePoint3d(20.5, 5.25, 0), L"P", L"NAME");
    ASSERT_EQ(named->setHeight(height), Korv::eOk);
    ASSERT_EQ(plain->appendAttribute(named), Korv::eOk);
    const KvDbObjectId plainId = testkit::addEntity(db, plain);

    auto& input = kvcore::InputQueue::instance();
    input.select({mvId, plainId, scaledId});
    input.point(KvGePoint3d(0, 0, 0));
    {
        QzUiJigDetach jig;
        jig.run();
    }
    const DetailContents detail = detailContents(prefix + L"0");
    ASSERT_EQ(detail.texts.size(), 3u) << "the three attributes; the definition's default is not drawn";
    ASSERT_EQ(detail.lineStarts.size(), 3u);
    // The detail moves everything by one base point, so each text is checked against its own line.
    const struct {
        const wchar_t* text;
        KvGePoint3d lineStart; // in the drawing
        double scale;
    } cases[] = {{L"7", {10, 5, 0}, 1.0}, {L"P", {20, 5, 0}, 1.0}, {L"8", {30, 5, 0}, 2.0}};
    const KvGeVector3d shift = *std::min_element(detail.lineStarts.begin(), detail.lineStarts.end(),
                                                 [](const KvGePoint3d& a, const KvGePoint3d& b) { return a.x < b.x; }) -
                               KvGePoint3d(10, 5, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto found =
            std::find_if(detail.texts.begin(), detail.texts.end(), [&](const auto& t) { return t.text == c.text; });
        ASSERT_NE(found, detail.texts.end());
        EXPECT_TRUE(found->position.isEqualTo(c.lineStart + KvGeVector3d(0.5, 0.25, 0) * c.scale + shift))
            << found->position.x << ", " << found->position.y;
        EXPECT_NEAR(found->height, height * c.scale, 1e-9);
    }
}

TEST_F(DetachJigTest, ATextInAMultiViewBlockStandsWhereTheReferenceShowsIt) {
    // A plain text of the view block is in block coordinates, unlike the reference's attributes.
    const KvDbObjectId plan = testkit::addBlock(*db, L"BANK_PLAN");
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), plan);
    auto* label = new KvDbText(KvGePoint3d(0.25, -0.5, 0), L"B", KvDbObjectId(), 0.1, 0.0);
    testkit::addEntity(db, label, plan);
    KvDbObjectId definition;
    ASSERT_EQ(QelDbStyle::create(db, QelDbMvBlockDef::desc(), L"Bank", definition), Korv::eOk);
    {
        KvDbObjectPointer<QelDbMvBlockDef> d(definition, KvDb::kForWrite);
        ASSERT_EQ(d->addViewBlock(L"Plan", plan), Korv::eOk);
    }
    auto* mv = new QelDbMvBlockRef;
    ASSERT_EQ(mv->setDefinitionId(definition), Korv::eOk);
    ASSERT_EQ(mv->setLocation(KvGePoint3d(10, 5, 0)), Korv::eOk);
    ASSERT_EQ(mv->setScaleFactors(KvGeScale3d(2, 2, 2)), Korv::eOk);
    const KvDbObjectId mvId = testkit::addEntity(db, mv);

    auto& input = kvcore::InputQueue::instance();
    input.select({mvId});
    input.point(KvGePoint3d(0, 0, 0));
    {
        QzUiJigDetach jig;
        jig.run();
    }
    const DetailContents detail = detailContents(prefix + L"0");
    ASSERT_EQ(detail.texts.size(), 1u);
    ASSERT_EQ(detail.lineStarts.size(), 1u);
    const KvGeVector3d shift = detail.lineStarts[0] - KvGePoint3d(10, 5, 0);
    EXPECT_TRUE(detail.texts[0].position.isEqualTo(KvGePoint3d(10.5, 4.0, 0) + shift))
        << detail.texts[0].position.x << ", " << detail.texts[0].position.y;
    EXPECT_NEAR(detail.texts[0].height, 0.2, 1e-9);
}

TEST_F(DetachJigTest, AnEscarpmentBlockDrawsItsByBlockLinesInTheReferencesColour) {
    // Two blocks with the same line of colour "by block", each referenced in red.
    const struct {
        const wchar_t* block;
        double x;
        bool takesReferenceColour;
    } cases[] = {{L"Escarpment North", 0.0, true}, {L"Fence", 10.0, false}};
    std::vector<KvDbObjectId> references;
    for (const auto& c : cases) {
        const KvDbObjectId block = testkit::addBlock(*db, c.block);
        auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
        ASSERT_EQ(line->setColorIndex(0), Korv::eOk);
        testkit::addEntity(db, line, block);
        auto* reference = new KvDbBlockReference(KvGePoint3d(c.x, 0, 0), block);
        ASSERT_EQ(reference->setColorIndex(1), Korv::eOk);
        references.push_back(testkit::addEntity(db, reference));
    }
    auto& input = kvcore::InputQueue::instance();
    input.select(references);
    input.point(KvGePoint3d(0, 0, 0));
    {
        QzUiJigDetach jig;
        jig.run();
    }
    const DetailContents detail = detailContents(prefix + L"0");
    ASSERT_EQ(detail.lineStarts.size(), 2u);
    const size_t west = detail.lineStarts[0].x < detail.lineStarts[1].x ? 0 : 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.block));
        const int colour = detail.lineColours[c.x == 0.0 ? west : 1 - west];
        if (c.takesReferenceColour) EXPECT_EQ(colour, 1);
        else EXPECT_NE(colour, 1) << "only an escarpment passes its reference's colour on";
    }
}

} // namespace

namespace {

// The display configuration on the stream each time a circle is drawn.
std::vector<KvDbObjectId> gJigConfigurationsSeen;
bool jigRecordConfiguration(const KvDbEntity*, QelStreamKorv* stream) {
    const KvDbObject* configuration = stream->currentDisplayConfiguration();
    gJigConfigurationsSeen.push_back(configuration != nullptr ? configuration->objectId() : KvDbObjectId());
    return true;
}

TEST_F(DetachJigTest, TheObjectsDrawWithTheDrawingsConfigurationOnTheStream) {
    // Without it, the objects of an external reference would draw as their own drawing shows them.
    const KvDbObjectId block = testkit::addBlock(*db, L"Post");
    testkit::addEntity(db, new KvDbCircle(KvGePoint3d(0, 0, 0), KvGeVector3d::kZAxis, 0.5), block);
    const KvDbObjectId ids[] = {testkit::addEntity(db, new KvDbBlockReference(KvGePoint3d(4, 0, 0), block)),
                                testkit::addEntity(db, new KvDbCircle(KvGePoint3d(0, 0, 0), KvGeVector3d::kZAxis, 1))};
    gJigConfigurationsSeen.clear();
    QelStreamKorv::setClassDrawer(L"KvDbCircle", &jigRecordConfiguration);
    auto& input = kvcore::InputQueue::instance();
    input.select({ids[0], ids[1]});
    input.point(KvGePoint3d(0, 0, 0));
    {
        QzUiJigDetach jig;
        jig.run();
    }
    QelStreamKorv::setClassDrawer(L"KvDbCircle", nullptr);
    const KvDbObjectId current = QelDispRepManager::currentConfiguration(db);
    ASSERT_FALSE(current.isNull());
    EXPECT_EQ(gJigConfigurationsSeen, (std::vector<KvDbObjectId>{current, current}));
    KvDbObject* configuration = nullptr;
    ASSERT_EQ(kvdbOpenObject(configuration, current, KvDb::kForWrite), Korv::eOk) << "closed afterwards";
    configuration->close();
}

} // namespace

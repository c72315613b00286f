// The member display manager: which member record each representation's properties nodes get,
// how a node is written into member display properties of each kind, the custom-block defaults
// and the look-ups that find nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MemberTestUtil.h"
#include "WindowTestUtil.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbTree.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaWindowDb/QzDbDispPropsMemberOther.h"
#include "ZevaWindowDb/QzDbStructuralMemberDisplayManager.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelarch/QelDbMembers.h"

namespace {

struct MemberDisplayManagerTest : WindowTest {
    QzDbStructuralMemberDisplayManager& manager() { return QzDbStructuralMemberDisplayManager::instance(); }
    // A view node of the representation class with two properties nodes, the second already
    // carrying a member record of its own.
    static QzDbTree* view(const wchar_t* repName) {
        auto* v = new QzDbTree(repName);
        v->setNodeData(new QzDbViewData(repName, kvrxFindKvRxClass(repName)));
        auto* fresh = new QzDbTree(L"kSysDef");
        fresh->setNodeData(new QzDbPropsData(QzDispPropSourceData::kSysDef));
        auto* held = new QzDbTree(L"kStyle");
        auto* heldData = new QzDbPropsData(QzDispPropSourceData::kStyle);
        QzDbDispPropsMemberOther own;
        (void)own.setDisableCustomBlocks(true);
        heldData->setOtherData(own);
        held->setNodeData(heldData);
        EXPECT_GE(v->add(fresh), 0);
        EXPECT_GE(v->add(held), 0);
        return v;
    }
    static QzDbPropsData* props(QzDbTree* classNode, int view, int node) {
        auto* v = dynamic_cast<QzDbTree*>(classNode->children()[view]);
        return dynamic_cast<QzDbPropsData*>(dynamic_cast<QzDbTree*>(v->children()[node])->nodeData());
    }
};

TEST_F(MemberDisplayManagerTest, EachRepresentationKindGetsItsRecordAndHeldRecordsStay) {
    enum Expect { kNone, kMember, kPlan, kSketch };
    const struct {
        const wchar_t* rep;
        Expect record;
    } cases[] = {
        {L"QelsDbDispRepMemberPlanSketch", kSketch},
        {L"QelsDbDispRepMemberPlan", kPlan},
        {L"QelsDbDispRepMemberPlanDesign", kPlan},
        {L"QelsDbDispRepMemberModel", kMember},
        {L"QelsDbDispRepMember", kMember},
        {L"QelDbDispRepMemberXSection", kNone},
        {L"QelDbDispRepMassElem", kNone},
    };
    QzDbTree classNode(L"QelsDbMember");
    for (const auto& c : cases) ASSERT_GE(classNode.add(view(c.rep)), 0);
    EXPECT_EQ(QzDbStructuralMemberDisplayManager::attachOtherData(nullptr), Korv::eBadInput);
    ASSERT_EQ(QzDbStructuralMemberDisplayManager::attachOtherData(&classNode), Korv::eOk);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(i));
        const std::unique_ptr<QzDbAbstractOtherData> got(props(&classNode, i, 0)->otherData());
        switch (cases[i].record) {
        case kNone: EXPECT_EQ(got, nullptr); break;
        case kSketch: EXPECT_NE(dynamic_cast<QzDbDispPropsMemberPlanSketchOther*>(got.get()), nullptr); break;
        case kPlan:
            EXPECT_NE(dynamic_cast<QzDbDispPropsMemberPlanOther*>(got.get()), nullptr);
            EXPECT_EQ(dynamic_cast<QzDbDispPropsMemberPlanSketchOther*>(got.get()), nullptr);
            break;
        case kMember:
            EXPECT_NE(dynamic_cast<QzDbDispPropsMemberOther*>(got.get()), nullptr);
            EXPECT_EQ(dynamic_cast<QzDbDispPropsMemberPlanOther*>(got.get()), nullptr);
            break;
        }
        // The node that had a record keeps it (a plain member record with blocks off).
        const std::unique_ptr<QzDbAbstractOtherData> held(props(&classNode, i, 1)->otherData());
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(dynamic_cast<QzDbDispPropsMemberPlanOther*>(held.get()), nullptr);
        EXPECT_TRUE(held->disableCustomBlocks());
    }
}

TEST_F(MemberDisplayManagerTest, NodeIsWrittenOnlyIntoPropertiesOfItsRecordsKind) {
    // Sketch properties carrying values that a wrong record must not touch.
    auto sketchSource = std::make_unique<QelsDbDispPropsMemberPlanSketch>();
    ASSERT_EQ(sketchSource->setSketchFlag(true), Korv::eOk);
    ASSERT_EQ(sketchSource->setSketchValue(2, 0.75), Korv::eOk);
    QzDbDispPropsMemberPlanSketchOther sketchRecord;
    sketchRecord.getData(sketchSource.get());
    sketchRecord.setCutPlaneElevation(1.25);
    (void)sketchRecord.setDisableCustomBlocks(true);
    QzDbDispPropsMemberPlanOther planRecord;
    planRecord.setCutPlaneElevation(0.5);
    planRecord.setTrueCutBody(true);
    QzDbDispPropsMemberOther memberRecord;
    (void)memberRecord.setDisableCustomBlocks(true);

    enum Props { kSketchProps, kPlanProps, kMemberProps, kOtherProps };
    const struct {
        Props props;
        const QzDbAbstractOtherData* record;
        Korv::ErrorStatus status;
    } cases[] = {
        {kSketchProps, &planRecord, Korv::eNothingThere}, // a plain plan record on sketch properties
        {kSketchProps, &memberRecord, Korv::eNothingThere}, {kSketchProps, nullptr, Korv::eNothingThere},
        {kSketchProps, &sketchRecord, Korv::eOk},           {kPlanProps, &planRecord, Korv::eOk},
        {kPlanProps, &memberRecord, Korv::eNothingThere},   {kMemberProps, &memberRecord, Korv::eOk},
        {kOtherProps, &memberRecord, Korv::eWrongClass},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.props) << " " << static_cast<int>(c.status));
        std::unique_ptr<QelDbDispProps> target;
        switch (c.props) {
        case kSketchProps: target = std::make_unique<QelsDbDispPropsMemberPlanSketch>(); break;
        case kPlanProps: target = std::make_unique<QelsDbDispPropsMemberPlan>(); break;
        case kMemberProps: target = std::make_unique<QelsDbDispPropsMember>(); break;
        case kOtherProps: target = std::make_unique<QelDbDispProps>(); break;
        }
        QzDbPropsData node;
        if (c.record != nullptr) node.setOtherData(*c.record);
        QelDbDispProps* p = target.get();
        EXPECT_EQ(manager().applyDisplayProps(&node, p), c.status);
        auto* member = QelsDbDispPropsMember::cast(p);
        auto* plan = QelsDbDispPropsMemberPlan::cast(p);
        auto* sketch = QelsDbDispPropsMemberPlanSketch::cast(p);
        // A refused record may have been written by the framework's own step already; only
        // the status tells the caller.
        if (c.status != Korv::eOk) continue;
        if (sketch != nullptr) {
            EXPECT_TRUE(sketch->sketchFlag());
            EXPECT_DOUBLE_EQ(sketch->sketchValue(2), 0.75);
            EXPECT_DOUBLE_EQ(sketch->cutPlaneElevation(), 1.25);
            EXPECT_TRUE(sketch->customBlocksDisabled());
        } else if (plan != nullptr) {
            EXPECT_DOUBLE_EQ(plan->cutPlaneElevation(), 0.5);
            EXPECT_EQ(plan->flags(), QelsDbDispPropsMemberPlan::kTrueCutBody);
        } else {
            EXPECT_TRUE(member->customBlocksDisabled());
        }
    }
    QzDbPropsData node;
    QelDbDispProps* none = nullptr;
    EXPECT_EQ(manager().applyDisplayProps(&node, none), Korv::eNothingThere);
}

TEST_F(MemberDisplayManagerTest, CustomBlockRecordTakesTheDrawingsDefaults) {
    QzDispCompCustomMemberBlockData block(L"Block");
    block.enumValue = 5;
    block.intValue = 3;
    block.reals[1] = 2.0;
    block.flags[0] = true;
    manager().initCustomBlockData(block, nullptr);
    EXPECT_EQ(block.enumValue, 2);
    EXPECT_EQ(block.intValue, 0);
    EXPECT_EQ(block.reals[1], 0.0);
    EXPECT_FALSE(block.flags[0]);
    EXPECT_TRUE(block.block.isNull());
}

// The sheet's page asks for the records of the view it shows, in the working copy of the
// member class read from a drawing that holds the member representations.
TEST_F(MemberDisplayManagerTest, AViewOfTheDrawingGetsTheRecordsOfItsRepresentation) {
    const MemberRepsInDrawing reps(db.get());
    QzDbDispPropsManager& framework = QzDbStructuralMemberDisplayManager::baseInstance();
    QzDbTree* classNode = nullptr;
    ASSERT_EQ(framework.readClassFromDwg(QelsDbMember::desc(), classNode, false), Korv::eOk);
    ASSERT_NE(classNode, nullptr);
    ASSERT_NE(framework.getCurrentContent(QelsDbMember::desc(), true), nullptr);
    // The records of every properties node of the named view (null: the node has none).
    const auto records = [&](const wchar_t* name) {
        std::vector<std::unique_ptr<QzDbAbstractOtherData>> got;
        int64_t index = -1;
        QzDbTree* view = framework.findCurrentView(name, index);
        EXPECT_NE(view, nullptr) << CString(name).GetString();
        if (view == nullptr) return got;
        for (QzDbAbstractTree* child : view->children()) {
            auto* node = dynamic_cast<QzDbTree*>(child);
            auto* props = node != nullptr ? dynamic_cast<QzDbPropsData*>(node->nodeData()) : nullptr;
            if (props != nullptr) got.emplace_back(props->otherData());
        }
        EXPECT_FALSE(got.empty()) << "the view has its system definition";
        return got;
    };
    EXPECT_FALSE(manager().attachViewOtherData(L"QelDbDispRepMemberXSection"));
    for (const auto& record : records(L"QelDbDispRepMemberXSection")) EXPECT_EQ(record, nullptr);

    for (const auto& record : records(L"QelsDbDispRepMemberPlanSketch")) EXPECT_EQ(record, nullptr) << "not yet";
    EXPECT_TRUE(manager().attachViewOtherData(L"QelsDbDispRepMemberPlanSketch"));
    for (const auto& record : records(L"QelsDbDispRepMemberPlanSketch"))
        EXPECT_NE(dynamic_cast<QzDbDispPropsMemberPlanSketchOther*>(record.get()), nullptr) << "a sketch record";
    EXPECT_TRUE(manager().attachViewOtherData(L"QelsDbDispRepMemberPlan"));
    for (const auto& record : records(L"QelsDbDispRepMemberPlan")) {
        EXPECT_NE(dynamic_cast<QzDbDispPropsMemberPlanOther*>(record.get()), nullptr);
        EXPECT_EQ(dynamic_cast<QzDbDispPropsMemberPlanSketchOther*>(record.get()), nullptr) << "a plain plan record";
    }
    framework.clearCurrentContent();
}

TEST_F(MemberDisplayManagerTest, LookUpsThatFindNothingOpenNothing) {
    EXPECT_EQ(manager().loadStyleDisplayProps(L"NoSuchStyle"), Korv::eKeyAbsent);
    EXPECT_FALSE(manager().attachViewOtherData(L"NoSuchView"));
    KvDbObject* notMember = nullptr; // the model space: neither member nor member style
    ASSERT_EQ(kvdbOpenObject(notMember, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    // A drawing without a display system holds no member representations: the class load
    // yields no node.
    QzDbTree* classNode = nullptr;
    EXPECT_EQ(manager().loadClassDisplayProps(classNode), Korv::eBadInput);
    EXPECT_EQ(classNode, nullptr);
    EXPECT_EQ(manager().loadDisplayProps(notMember), Korv::eBadInput);
    notMember->close();
    EXPECT_EQ(&QzDbStructuralMemberDisplayManager::baseInstance(), &QzDbDispPropsManager::instance());
}

} // namespace

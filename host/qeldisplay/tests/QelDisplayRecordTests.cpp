// Records of display representations and display properties: the representation's text, and
// records of earlier versions read back with the values of a new object for what they lack.
#include <gtest/gtest.h>

#include <iterator>

#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispComp.h"
#include "testkit/TapeFiler.h"

using testkit::TapeFiler;

TEST(QelDispRepText, ANewRepresentationsTextIsItsClassNameAndTheTextIsCopiedAndFiled) {
    QelDbDispRepMaterial rep;
    EXPECT_STREQ(rep.text(), L"QelDbDispRepMaterial");
    ASSERT_EQ(rep.setText(L"Schnitt 1:50"), Korv::eOk);

    QelDbDispRepMaterial copy;
    ASSERT_EQ(copy.copyFrom(&rep), Korv::eOk);
    EXPECT_STREQ(copy.text(), L"Schnitt 1:50");

    TapeFiler tape(KvDb::kFileFiler);
    ASSERT_EQ(rep.dwgOutFields(&tape), Korv::eOk);
    QelDbDispRepMaterial back;
    ASSERT_EQ(back.dwgInFields(&tape), Korv::eOk);
    EXPECT_TRUE(tape.tape.empty());
    EXPECT_STREQ(back.text(), L"Schnitt 1:50");

    // An empty text is a text of its own: it is kept, not taken for the class name.
    ASSERT_EQ(rep.setText(nullptr), Korv::eOk);
    EXPECT_STREQ(rep.text(), L"");
    ASSERT_EQ(rep.dwgOutFields(&tape), Korv::eOk);
    ASSERT_EQ(back.dwgInFields(&tape), Korv::eOk);
    EXPECT_STREQ(back.text(), L"");
}

TEST(QelDispRepText, ARecordOfBeforeTheTextReadsAnEmptyText) {
    QelDbDispRepMaterial older;
    ASSERT_EQ(older.setDisplayName(L"Alt"), Korv::eOk);
    ASSERT_EQ(older.setUserName(L"Benutzer"), Korv::eOk);
    // version 1: the object's fields, the version, name, default properties, user flag, user name
    TapeFiler tape(KvDb::kFileFiler);
    ASSERT_EQ(older.QelDbObject::dwgOutFields(&tape), Korv::eOk);
    tape.tape.emplace_back(Korv::Int16(1));
    tape.tape.emplace_back(std::wstring(L"Alt"));
    tape.tape.emplace_back(KvDbHardPointerId());
    tape.tape.emplace_back(true);
    tape.tape.emplace_back(std::wstring(L"Benutzer"));

    QelDbDispRepMaterial read;
    ASSERT_EQ(read.dwgInFields(&tape), Korv::eOk);
    EXPECT_TRUE(tape.tape.empty()) << "nothing more is read";
    EXPECT_STREQ(read.text(), L"");
    EXPECT_STREQ(read.displayName(), L"Alt");
    EXPECT_TRUE(read.isUserDefined());
    EXPECT_EQ(read.userName(), L"Benutzer");
}

namespace {
// The fields of a wall plan's record from its version to the last plan component, as the
// current record files them (the cut-edge switch, last, is left off).
void appendWallPlanFields(const QelDbDispPropsWallPlan& props, short version, TapeFiler& tape) {
    TapeFiler base(KvDb::kFileFiler), current(KvDb::kFileFiler);
    ASSERT_EQ(props.QelDbDispProps::dwgOutFields(&base), Korv::eOk);
    ASSERT_EQ(props.dwgOutFields(&current), Korv::eOk);
    const auto scalars = current.tape.begin() + static_cast<long>(base.tape.size()) + 1;
    tape.tape.emplace_back(Korv::Int16(version));
    const auto end = version >= 2 ? current.tape.end() - 1 : scalars + 5;
    tape.tape.insert(tape.tape.end(), scalars, end);
}
} // namespace

TEST(QelOlderDispPropsRecords, WallPlanRecordsOfVersionsOneAndTwoReadTheLaterFieldsAsANewObjectHasThem) {
    QelDbDispPropsWallPlan written;
    ASSERT_EQ(written.setCutPlaneHeight(1.1), Korv::eOk);
    ASSERT_EQ(written.setHatchAtCleanups(false), Korv::eOk);
    ASSERT_EQ(written.setOutlineOverCuts(true), Korv::eOk);
    ASSERT_EQ(written.componentHatch(4)->setIsVisible(false), Korv::eOk);
    const struct {
        short version;
        bool hatch4Visible; // the record's components, or a new object's
    } cases[] = {{2, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        TapeFiler tape(KvDb::kFileFiler);
        ASSERT_EQ(written.QelDbDispProps::dwgOutFields(&tape), Korv::eOk);
        appendWallPlanFields(written, c.version, tape);

        // read into properties of their own, which the record replaces
        QelDbDispPropsWallPlan read;
        ASSERT_EQ(read.setDrawsCutEdges(true), Korv::eOk);
        ASSERT_EQ(read.componentHatch(4)->setIsVisible(!c.hatch4Visible), Korv::eOk);
        ASSERT_EQ(read.wallLine(1)->setColorIndex(6), Korv::eOk);
        ASSERT_EQ(read.dwgInFields(&tape), Korv::eOk);
        EXPECT_TRUE(tape.tape.empty());
        EXPECT_TRUE(read.hasOwnCutPlane());
        EXPECT_DOUBLE_EQ(read.cutPlaneHeight(), 1.1);
        EXPECT_FALSE(read.hatchAtCleanups());
        EXPECT_TRUE(read.outlineOverCuts());
        EXPECT_FALSE(read.drawsCutEdges()) << "no switch on file: off";
        EXPECT_EQ(read.componentHatch(4)->isVisible(), c.hatch4Visible);
        EXPECT_EQ(read.wallLine(1)->colorIndex(), QelDbDispPropsWallPlan().wallLine(1)->colorIndex());
    }
}

TEST(QelOlderDispPropsRecords, MemberPlanRecordsWithoutComponentsReadThemAsANewObjectHasThem) {
    const QelsDbDispPropsMemberPlan fresh;
    QelsDbDispPropsMemberPlan written;
    const struct {
        const char* name;
        bool memberFields; // a member record of version 1, else one that ends after the base's
        Korv::Int32 flags;
        double elevation;
    } cases[] = {{"member version 1", true, QelsDbDispPropsMemberPlan::kTrueCutBody, 0.8},
                 {"no member fields", false, 0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TapeFiler tape(KvDb::kFileFiler);
        ASSERT_EQ(written.QelDbDispProps::dwgOutFields(&tape), Korv::eOk);
        if (c.memberFields) {
            tape.tape.emplace_back(Korv::Int16(1));
            tape.tape.emplace_back(true); // custom blocks off
            tape.tape.emplace_back(c.flags);
            tape.tape.emplace_back(c.elevation);
        }

        QelsDbDispPropsMemberPlan read;
        ASSERT_EQ(read.setFlags(QelsDbDispPropsMemberPlan::kConfigCutPlane), Korv::eOk);
        ASSERT_EQ(read.setCutPlaneElevation(2.5), Korv::eOk);
        ASSERT_EQ(read.componentHatch(3)->setIsVisible(true), Korv::eOk);
        ASSERT_EQ(read.componentEnt(0)->setIsVisible(false), Korv::eOk);
        ASSERT_EQ(read.memberLine(2)->setColorIndex(5), Korv::eOk);
        ASSERT_EQ(read.dwgInFields(&tape), Korv::eOk);
        EXPECT_TRUE(tape.tape.empty());
        EXPECT_EQ(read.customBlocksDisabled(), c.memberFields);
        EXPECT_EQ(read.flags(), c.flags);
        EXPECT_DOUBLE_EQ(read.cutPlaneElevation(), c.elevation);
        EXPECT_EQ(read.componentHatch(3)->isVisible(), fresh.componentHatch(3)->isVisible());
        EXPECT_EQ(read.componentEnt(0)->isVisible(), fresh.componentEnt(0)->isVisible());
        EXPECT_EQ(read.memberLine(2)->colorIndex(), fresh.memberLine(2)->colorIndex());
    }
}

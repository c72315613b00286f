// Guarded booleans and sections, prisms and body lists.
#include <gtest/gtest.h>

#include "BodyTestSupport.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"

using Volumod::Body;

namespace {

struct BodyUtilsBoolean : ::testing::Test {
    void SetUp() override { Volumod::resetEpsilons(); }
    void TearDown() override {
        Volumod::testing::failNextBooleans(0);
        Volumod::testing::failNextSections(0);
        Volumod::resetEpsilons();
    }
};

// A box with a stray triangle: not closed, which the modeler refuses.
Body openBody() {
    Body b = boxBody(1, 0, 0, 2, 1, 1);
    Volumod::Point3d tri[3] = {Volumod::Point3d(5, 5, 5), Volumod::Point3d(6, 5, 5), Volumod::Point3d(5, 6, 5)};
    new Volumod::Face(tri, 3, 0, true, &b);
    return b;
}

// Same faces in the same order with the same first points.
bool sameBody(const Body& a, const Body& b) {
    if (a.faceCount() != b.faceCount() || a.edgeCount() != b.edgeCount()) return false;
    for (Volumod::Face *f = a.faceList(), *g = b.faceList(); f; f = f->next(), g = g->next())
        if (!f->edgeLoop()->point().isEqual(g->edgeLoop()->point(), 0.0)) return false;
    return true;
}


TEST_F(BodyUtilsBoolean, SafeBooleanResultsAndRestores) {
    struct Case {
        const char* name;
        Body tool;
        Volumod::BoolOperType kind;
        int failures; // forced modeler failures before the call
        bool ok;
        double volume;
        bool restored; // body exactly as before
    } cases[] = {
        {"subtract overlapping", boxBody(1, 0, 0, 2, 1, 1), Volumod::kBoolOperSubtract, 0, true, 1, false},
        {"subtract outside", boxBody(5, 0, 0, 1, 1, 1), Volumod::kBoolOperSubtract, 0, true, 2, true},
        {"subtract almost nothing", boxBody(1.999999, 0, 0, 1, 1e-6, 1), Volumod::kBoolOperSubtract, 0, true, 2, true},
        {"unite tool inside", boxBody(0.5, 0.25, 0.25, 0.5, 0.5, 0.5), Volumod::kBoolOperUnite, 0, true, 2, false},
        {"intersect", boxBody(1, 0, 0, 2, 1, 1), Volumod::kBoolOperIntersect, 0, true, 1, false},
        // body - tool is 1, tool - body would be 2.
        {"first attempt fails", boxBody(1, 0, 0, 3, 1, 1), Volumod::kBoolOperSubtract, 1, true, 1, false},
        {"both attempts fail", boxBody(1, 0, 0, 2, 1, 1), Volumod::kBoolOperSubtract, 2, false, 2, true},
        {"invalid tool", openBody(), Volumod::kBoolOperUnite, 0, false, 2, true},
        {"empty tool", Body(), Volumod::kBoolOperSubtract, 0, true, 2, true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body body = boxBody(0, 0, 0, 2, 1, 1);
        Body before = body.copy();
        Body toolBefore = c.tool.copy();
        Volumod::testing::failNextBooleans(c.failures);
        EXPECT_EQ(QzDbBodyUtils::safeBodyBoolOperation(body, c.tool, c.kind), c.ok);
        EXPECT_NEAR(body.volume(), c.volume, 1e-9);
        if (c.restored) {
            EXPECT_TRUE(sameBody(body, before));
        }
        EXPECT_TRUE(sameBody(c.tool, toolBefore));
    }
}

TEST_F(BodyUtilsBoolean, SafeBooleanOnNewBody) {
    Body first = boxBody(0, 0, 0, 2, 1, 1), tool = boxBody(1, 0, 0, 2, 1, 1);
    Body* r = QzDbBodyUtils::safeBodyBoolOperation1(first, tool, Volumod::kBoolOperUnite);
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->volume(), 3, 1e-9);
    delete r;
    Volumod::testing::failNextBooleans(1);
    r = QzDbBodyUtils::safeBodyBoolOperation1(first, tool, Volumod::kBoolOperSubtract);
    EXPECT_NEAR(r->volume(), 1, 1e-9);
    delete r;
    Volumod::testing::failNextBooleans(2);
    r = QzDbBodyUtils::safeBodyBoolOperation1(first, tool, Volumod::kBoolOperSubtract);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isNull());
    delete r;
    EXPECT_NEAR(tool.volume(), 2, 1e-12);
}

TEST_F(BodyUtilsBoolean, SectionBodyExterior) {
    // Both planes: the part below z = 0.5 and left of x = 1.
    Body b = boxBody(0, 0, 0, 2, 1, 1);
    QzDbBodyUtils::sectionBodyExterior(&b, KvGePoint3d(0, 0, 0.5), KvGeVector3d(0, 0, 1), KvGePoint3d(1, 0, 0),
                                       KvGeVector3d(1, 0, 0), true);
    EXPECT_NEAR(b.volume(), 0.5, 1e-9);

    // A failing cut leaves the body whole and does not escape.
    Body c = boxBody(0, 0, 0, 2, 1, 1);
    Volumod::testing::failNextSections(2);
    EXPECT_NO_THROW(QzDbBodyUtils::sectionBodyExterior(&c, KvGePoint3d(0, 0, 0.5), KvGeVector3d(0, 0, 1),
                                                       KvGePoint3d(1, 0, 0), KvGeVector3d(1, 0, 0), true));
    EXPECT_NEAR(c.volume(), 2, 1e-12);
    Volumod::testing::failNextSections(0);
    c = boxBody(0, 0, 0, 2, 1, 1);
    Volumod::testing::failNextSections(1);
    QzDbBodyUtils::sectionBodyExterior(&c, KvGePoint3d(0, 0, 0.5), KvGeVector3d(0, 0, 1), KvGePoint3d(1, 0, 0),
                                       KvGeVector3d(1, 0, 0), true);
    EXPECT_NEAR(c.volume(), 2, 1e-12);

    // Exterior form: below z = 0.5, plus the upper part left of x = 1.
    Body d = boxBody(0, 0, 0, 2, 1, 1);
    QzDbBodyUtils::sectionBodyExterior(&d, KvGePoint3d(0, 0, 0.5), KvGeVector3d(0, 0, 1), KvGePoint3d(1, 0, 0),
                                       KvGeVector3d(1, 0, 0), false);
    EXPECT_NEAR(d.volume(), 1.5, 1e-9);
    // First plane misses the body: only the part cut by the reversed plane and P2.
    Body e = boxBody(0, 0, 0, 2, 1, 1);
    QzDbBodyUtils::sectionBodyExterior(&e, KvGePoint3d(0, 0, 5), KvGeVector3d(0, 0, 1), KvGePoint3d(1, 0, 0),
                                       KvGeVector3d(1, 0, 0), false);
    EXPECT_NEAR(e.volume(), 1, 1e-9);
    // The exterior form's union of its two parts fails: the body stays whole (2 = 2 x 1 x 1),
    // not emptied.
    Body f = boxBody(0, 0, 0, 2, 1, 1);
    Volumod::testing::failNextBooleans(1);
    EXPECT_NO_THROW(QzDbBodyUtils::sectionBodyExterior(&f, KvGePoint3d(0, 0, 0.5), KvGeVector3d(0, 0, 1),
                                                       KvGePoint3d(1, 0, 0), KvGeVector3d(1, 0, 0), false));
    EXPECT_NEAR(f.volume(), 2, 1e-12);
}

TEST_F(BodyUtilsBoolean, MakeBodyAndLists) {
    KvArray<KvGePoint3d> bottom, top;
    for (auto p : {KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0), KvGePoint3d(0, 2, 0)}) {
        bottom.append(p);
        top.append(p + KvGeVector3d(0, 0, 3));
    }
    Body prism;
    QzDbBodyUtils::makeBody(bottom, top, prism);
    EXPECT_EQ(prism.faceCount(), 5);
    EXPECT_TRUE(prism.isValid());
    EXPECT_NEAR(prism.volume(), 6, 1e-12);

    // Lists of chains: transformBy moves first bodies only, translateBy whole chains.
    QzArray<Body*> list;
    Body* head = new Body(boxBody(0, 0, 0, 1, 1, 1));
    Body* tail = new Body(boxBody(0, 0, 0, 1, 1, 1));
    head->setNext(tail);
    list.Add(head);
    list.Add(nullptr);
    EXPECT_EQ(QzDbBodyUtils::lastBody(*head), tail);
    KvGeMatrix3d m;
    m.setToTranslation(KvGeVector3d(5, 0, 0));
    QzDbBodyUtils::transformBy(list, m);
    EXPECT_NEAR(head->interval().lower().x, 5, 1e-12);
    EXPECT_NEAR(tail->interval().lower().x, 0, 1e-12);
    QzDbBodyUtils::translateBy(head, KvGeVector3d(0, 1, 0));
    EXPECT_NEAR(tail->interval().lower().y, 1, 1e-12);
    KvArray<void*> bodies;
    bodies.append(head);
    QzDbGeometryUtils::transformBy(bodies, m);
    EXPECT_NEAR(tail->interval().lower().x, 5, 1e-12);
    QzDbBodyUtils::killBodyArray(list);
    EXPECT_EQ(list.GetSize(), 0);
}

} // namespace

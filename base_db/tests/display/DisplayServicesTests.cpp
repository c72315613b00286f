// The areas and priorities services as the body functions use them (fakes
// attached the way the modules attach theirs), and the overrides look-up.
#include <set>

#include "DisplayTestUtil.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "kvdb/KvDbDictionary.h"
#include "mfcx/CString.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"

namespace {

struct FakePriorities : ZevaIfPriorities {
    std::vector<int> pushes;
    int pops = 0, cuts = 0;
    void pushCutting(bool cutting) override { pushes.push_back(cutting ? 1 : 0); }
    void popCutting() override { ++pops; }
    bool hasPriorityModelRep(const KvDbObjectId& set, const KvRxClass* cls) override {
        return !set.isNull() && cls == QelDbWall::desc();
    }
    using ZevaIfPriorities::subtractCuttingBody;
    void subtractCuttingBody(const QelDbGeo*, QzArray<Volumod::Body*>& bodies, const QzArray<KvRxClass*>&,
                             const CString&) override {
        ++cuts;
        for (int i = 0; i < bodies.GetSize(); ++i)
            bodies[i]->section(Volumod::Plane(Volumod::Point3d(0, 0, 1), Volumod::Vector3d(0, 0, 1)));
    }
};

struct FakeAreas : ZevaIfAreas, QzDbAreasBodyOps {
    std::set<KvDbObjectId> marked;
    short getLegacyProps(const KvDbObject* o) override { return marked.count(o->objectId()) ? 0 : -1; }
};

struct DisplayServices : DisplayDrawing {};


TEST_F(DisplayServices, PrioritiesCutDisplayedBodiesAndSwitchCutting) {
    FakePriorities fake;
    testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &fake);
    ASSERT_EQ(queryIfPriorities(), &fake);
    QelDbWall* wall = new QelDbWall();
    EXPECT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.5), Korv::eOk);
    KvDbObjectId wallId = append(wall);
    QelDbMassElem* mass = new QelDbMassElem();
    KvDbObjectId massId = append(mass);

    Volumod::Body body;
    ASSERT_TRUE(QzDbBodyUtils::getBody(wallId, body, true));
    KvDbObjectId refs[] = {massId};
    EXPECT_EQ(QzDbBodyUtils::getBody(body, nullptr, &refs[0], false, false, false, nullptr, false), Korv::eOk);
    EXPECT_EQ(fake.pushes, (std::vector<int>{1, 0}));
    EXPECT_EQ(fake.pops, 2);

    // The wall's class is shown with a priorities representation: its bodies are cut.
    QelDbGeo* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
    QzArray<Volumod::Body*> bodies;
    bodies.Add(new Volumod::Body(boxBody(0, 0, 0, 1, 1, 2)));
    KvArray<int> idx;
    QzDbBodyUtils::updateDisplayedGeometry(w, bodies, idx, nullptr);
    EXPECT_EQ(fake.cuts, 1);
    EXPECT_NEAR(bodies[0]->volume(), 1.0, 1e-9);
    w->close();
    QelDbGeo* m = nullptr;
    ASSERT_EQ(kvdbOpenObject(m, massId, KvDb::kForRead), Korv::eOk);
    QzDbBodyUtils::updateDisplayedGeometry(m, bodies, idx, QzArray<KvRxClass*>(), nullptr, CString());
    EXPECT_EQ(fake.cuts, 1) << "mass elements are not shown with a priorities representation";
    m->close();
    QzDbBodyUtils::killBodyArray(bodies);
}

TEST_F(DisplayServices, AreasServiceMarksMassGroupMembers) {
    FakeAreas fake;
    testkit::AttachedService<ZevaIfAreas> attached(L"ZevaDbVarsAreasQuantities", &fake);
    auto box = [&](double x, double w) {
        QelDbMassElem* e = new QelDbMassElem();
        EXPECT_EQ(e->setBox(w, 2, 2), Korv::eOk);
        EXPECT_EQ(e->setLocation(KvGePoint3d(x, 0, 0)), Korv::eOk);
        return append(e);
    };
    KvDbObjectId a = box(0, 4), b = box(1, 1), c = box(10, 1);
    fake.marked = {a, b};
    QelDbMassGroup* g = new QelDbMassGroup();
    EXPECT_EQ(g->addMember(a, QelDbMassGroup::kAdd), Korv::eOk);
    EXPECT_EQ(g->addMember(b, QelDbMassGroup::kSubtract), Korv::eOk);
    EXPECT_EQ(g->addMember(c, QelDbMassGroup::kAdd), Korv::eOk); // not marked
    append(g, false);
    Volumod::Body body;
    QzDbBodyUtils::getGRVBody(g, body);
    EXPECT_NEAR(body.volume(), 16 - 4, 1e-9);
    // The first member unmarked: the next ones start from nothing.
    fake.marked = {c};
    QzDbBodyUtils::getGRVBody(g, body);
    EXPECT_NEAR(body.volume(), 4, 1e-9);
    g->close();
}

TEST_F(DisplayServices, OverridesDictionaryOfAnObject) {
    EXPECT_EQ(&QzDbDispPropsManager::instance(), &QzDbDispPropsManager::instance());
    KvDbDictionary* dict = nullptr;
    EXPECT_EQ(QzDbDispPropsManager::instance().getOverridesDictionary(nullptr, dict, KvDb::kForRead), Korv::eBadInput);
    KvDbLine* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    append(line, false);
    EXPECT_NE(QzDbDispPropsManager::instance().getOverridesDictionary(line, dict, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(dict, nullptr);
    QelDbDispProps props;
    EXPECT_EQ(props.appendComponent(new QelDispCompEnt(L"Outline", 1)), Korv::eOk);
    KvDbObjectId rep = QelDispRepManager::getDispRep(&db, L"QelDbDispRepWallPlan");
    ASSERT_EQ(qeldisplay::setOverride(line, rep, props), Korv::eOk);
    ASSERT_EQ(QzDbDispPropsManager::instance().getOverridesDictionary(line, dict, KvDb::kForRead), Korv::eOk);
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->numEntries(), 1u);
    dict->close();
    line->close();
    // The current model set is the "Model" set of the standard configuration.
    QelDbDispRepSet* set = QzDbEntityUtils::getCurrentModelSet(KvDb::kForRead);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->name(), L"Model");
    set->close();
}

} // namespace

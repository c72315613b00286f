// The filed versions of the dormer anchors: older class and framework versions load what they
// filed, newer ones stay proxies, and roof-slab anchors filed without the slab's rotation take
// it when the drawing starts.
#include <functional>

#include "MasterRoofTestUtil.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "kvdb/KvDbDwgFiler.h"

namespace {

// An anchor as another build filed it: the framework base's fields, then the given version head
// (with the boolean framework versions 20 to 29 carry) and the given own fields. Registered
// under the module class's name while that class is away.
template <class Base>
class StandInAnchor : public Base {
public:
    static KvRxClass* cls;
    static short framework, version;
    static std::function<void(KvDbDwgFiler*)> ownFields;
    KvRxClass* isA() const override { return cls; }
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (Korv::ErrorStatus es = Base::dwgOutFields(f); es != Korv::eOk) return es;
        f->writeInt16(framework);
        if (framework >= 20 && framework <= 29) f->writeBool(true);
        f->writeInt16(version);
        ownFields(f);
        return f->filerStatus();
    }
};
template <class Base>
KvRxClass* StandInAnchor<Base>::cls = nullptr;
template <class Base>
short StandInAnchor<Base>::framework = 80;
template <class Base>
short StandInAnchor<Base>::version = 1;
template <class Base>
std::function<void(KvDbDwgFiler*)> StandInAnchor<Base>::ownFields;

} // namespace

struct AnchorFilingTest : MasterRoofTest {
    KvDbHandle anchorHandle, slabHandle;

    /// Files a dormer on a roof slab (rotated by 0.3 about Z) whose anchor is a stand-in of the
    /// module class `Real`, and reads the drawing back.
    template <class Real, class Base>
    void fileAndReopen(const wchar_t* parent, short framework, short version,
                       std::function<void(KvDbDwgFiler*)> ownFields) {
        using StandIn = StandInAnchor<Base>;
        StandIn::framework = framework;
        StandIn::version = version;
        StandIn::ownFields = std::move(ownFields);
        Real::rxUninit();
        StandIn::cls = newKvRxClass(
            Real::className(), parent, 33, 0, 895, [] { return static_cast<KvRxObject*>(new StandIn); }, nullptr,
            nullptr);
        {
            const KvDbObjectId slab = addSlab(KvGePoint3d::kOrigin);
            QelDbGeo* s = openFor<QelDbGeo>(slab, KvDb::kForWrite);
            EXPECT_EQ(s->setEcs(KvGeMatrix3d::rotation(0.3, KvGeVector3d::kZAxis)), Korv::eOk);
            s->close();
            const KvDbObjectId dormer = addDormer(KvGePoint3d(1, 1, 0));
            QelDbGeo* d = openFor<QelDbGeo>(dormer, KvDb::kForWrite);
            auto* a = new StandIn;
            EXPECT_EQ(a->setReferenceId(slab), Korv::eOk);
            EXPECT_EQ(d->setAnchor(a), Korv::eOk);
            anchorHandle = a->objectId().handle();
            slabHandle = slab.handle();
            a->close();
            d->close();
            EXPECT_EQ(db->saveAs(file("anchor.dwg").c_str()), Korv::eOk);
        }
        deleteKvRxClass(StandIn::cls);
        Real::rxInit();
        kvrxBuildClassHierarchy();
        reopen("anchor.dwg");
    }
    KvDbObjectId idOf(const KvDbHandle& handle) {
        KvDbObjectId id;
        EXPECT_EQ(db->getKvDbObjectId(id, false, handle), Korv::eOk);
        return id;
    }
};

TEST_F(AnchorFilingTest, TheRoofAnchorReadsEachVersionItKnowsAndKeepsNewerOnesAsProxies) {
    struct Case {
        short framework, version;
        bool loads;
        int mode; // filed from class version 2
    };
    for (const Case& c : {Case{80, 2, true, 7}, Case{80, 1, true, 0}, Case{25, 2, true, 7}, Case{81, 2, false, 0},
                          Case{80, 3, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.framework << "/" << c.version);
        const short version = c.version;
        fileAndReopen<ZevaDbAnchorDormerToRoof, QelDbAnchorToRef>(L"QelDbAnchorToRef", c.framework, c.version,
                                                                  [version](KvDbDwgFiler* f) {
                                                                      f->writeInt16(2);
                                                                      f->writeVector3d(KvGeVector3d(1, 2, 3));
                                                                      if (version >= 2) f->writeInt32(7);
                                                                  });
        ZevaDbAnchorDormerToRoof* a = nullptr;
        const Korv::ErrorStatus es = ZevaDbAnchorDormerToRoof::open(a, idOf(anchorHandle), KvDb::kForRead);
        if (!c.loads) {
            EXPECT_EQ(static_cast<int>(es), 46) << "kept as a proxy (301 on reading)";
            continue;
        }
        ASSERT_EQ(es, Korv::eOk);
        EXPECT_EQ(a->state().faceIndex, 2);
        EXPECT_TRUE(a->offset().isEqualTo(KvGeVector3d(1, 2, 3)));
        EXPECT_EQ(a->roofMode(), c.mode);
        a->close();
    }
}

TEST_F(AnchorFilingTest, ARoofSlabAnchorFiledWithoutTheRotationTakesItAtDrawingStart) {
    fileAndReopen<ZevaDbAnchorDormerToRoofSlab, QelDbAnchorToRef>(
        L"QelDbAnchorToRef", 80, 1, [](KvDbDwgFiler* f) { f->writeVector3d(KvGeVector3d(0.5, 0.5, 0)); });
    ZevaDbAnchorDormerToRoofSlab* a = nullptr;
    ASSERT_EQ(ZevaDbAnchorDormerToRoofSlab::open(a, idOf(anchorHandle), KvDb::kForRead), Korv::eOk);
    EXPECT_DOUBLE_EQ(a->slabRotation(), -1.0) << "not known";
    EXPECT_TRUE(a->offset().isEqualTo(KvGeVector3d(0.5, 0.5, 0)));
    a->close();
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    ASSERT_EQ(ZevaDbAnchorDormerToRoofSlab::open(a, idOf(anchorHandle), KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(a->slabRotation(), 0.3, 1e-12);
    a->close();

    // Filed in the current version, the rotation comes back as it was.
    saveAndReopen("slab-anchor.dwg");
    ASSERT_EQ(ZevaDbAnchorDormerToRoofSlab::open(a, idOf(anchorHandle), KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(a->slabRotation(), 0.3, 1e-12);
    EXPECT_TRUE(a->offset().isEqualTo(KvGeVector3d(0.5, 0.5, 0)));
    a->close();
}

TEST_F(AnchorFilingTest, TheCompositeRoofAndElementAnchorsKeepNewerVersionsAsProxies) {
    for (short version : {1, 2}) {
        fileAndReopen<ZevaDbAnchorDormerToComplexRoof, QelDbAnchorToRef>(L"QelDbAnchorToRef", 80, version,
                                                                         [](KvDbDwgFiler* f) {
                                                                             f->writeInt16(1);
                                                                             f->writeVector3d(KvGeVector3d(0, 1, 0));
                                                                         });
        ZevaDbAnchorDormerToComplexRoof* a = nullptr;
        const Korv::ErrorStatus es = ZevaDbAnchorDormerToComplexRoof::open(a, idOf(anchorHandle), KvDb::kForRead);
        if (version > 1) {
            EXPECT_EQ(static_cast<int>(es), 46);
            continue;
        }
        ASSERT_EQ(es, Korv::eOk);
        EXPECT_EQ(a->faceIndex(), 1);
        EXPECT_TRUE(a->offset().isEqualTo(KvGeVector3d(0, 1, 0)));
        a->close();
    }
    for (short version : {1, 2}) {
        fileAndReopen<ZevaDbAnchorWallToDormer, QelDbAnchorEntToLayoutNode>(L"QelDbAnchorEntToLayoutNode", 80, version,
                                                                            [](KvDbDwgFiler*) {});
        ZevaDbAnchorWallToDormer* a = nullptr;
        const Korv::ErrorStatus es = ZevaDbAnchorWallToDormer::open(a, idOf(anchorHandle), KvDb::kForRead);
        EXPECT_EQ(static_cast<int>(es), version > 1 ? 46 : 0);
        if (a != nullptr) a->close();
    }
}

// Quantity and surface numbers: the counters, the number xrecord, the labels of
// building objects and their hidden text, surface numbers of rooms and the
// conversions of older drawings.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "ContourTestUtil.h"
#include "QntTestUtil.h"
#include "TapeFiler.h"
#include "testkit/RecordingStream.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbAnchors.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "kvcore/KvEdGrips.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbXref.h"
#include "kvdb/KvDbXrecord.h"
#include "kvdb/resbuf.h"
#include "kvge/KvGeCircArc3d.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"

namespace {

QzDbObjectId ownId(const KvDbObjectId& id) { return QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()); }

JnDbQuantityIdManagerImp& ids() { return static_cast<JnDbQuantityIdManagerImp&>(JnDbQuantityIdManager::instance()); }

struct QuantityIdTest : QntTest {
    void setCounter(unsigned value) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite, db.get());
        ASSERT_NE(vars, nullptr);
        vars->setQuantityId(value);
        vars->close();
    }
    unsigned counter() {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, db.get());
        EXPECT_NE(vars, nullptr);
        const unsigned value = vars ? vars->quantityId() : 0;
        if (vars) vars->close();
        return value;
    }
    // The object's number for its own identity (0 when it has none).
    unsigned numberOf(const KvDbObjectId& id, const QzDbObjectId* identity = nullptr) {
        KvDbObject* obj = nullptr;
        EXPECT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eOk);
        unsigned number = 0;
        if (ids().readQuantityIdXRecord(obj, identity ? *identity : ownId(id), number) != Korv::eOk) number = 0;
        obj->close();
        return number;
    }
    void write(const KvDbObjectId& id, unsigned number, const QzDbObjectId* identity = nullptr) {
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(ids().writeQuantityIdXRecord(obj, identity ? *identity : ownId(id), number), Korv::eOk);
        obj->close();
    }
    Korv::ErrorStatus create(const KvDbObjectId& id, bool force = false) {
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        const Korv::ErrorStatus es = ids().createQuantityId(e, ownId(id), force);
        e->close();
        return es;
    }
    KvDbObjectId labelOf(const KvDbObjectId& id) {
        KvDbObjectId label;
        (void)ids().findQuantityIdLabel(ownId(id), label);
        return label;
    }
    // Stores the chain as the object's xrecord under the key.
    void storeChain(const KvDbObjectId& id, resbuf* chain, const wchar_t* key) {
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(QzVoDRecordManager::instance().setXRecordAt(obj, 0, chain, key), Korv::eOk);
        obj->close();
        kvutRelRb(chain);
    }
    KvDbObjectId wall() {
        auto* w = new QelDbWall;
        return add(w);
    }
};

TEST_F(QuantityIdTest, CountersHandOutNumbersAndWrapAfterTheHighest) {
    unsigned number = 0;
    ASSERT_EQ(ids().allocateQuantityId(db.get(), number), Korv::eOk);
    EXPECT_EQ(number, 1u) << "a fresh drawing";
    EXPECT_EQ(counter(), 2u);
    setCounter(4294967295u);
    ASSERT_EQ(ids().allocateQuantityId(db.get(), number), Korv::eOk);
    EXPECT_EQ(number, 4294967295u);
    EXPECT_EQ(counter(), 1u);
    setCounter(4294967295u);
    ASSERT_EQ(ids().releaseQuantityId(db.get()), Korv::eOk);
    EXPECT_EQ(counter(), 4294967295u) << "the highest is not lowered";
    setCounter(7);
    ASSERT_EQ(ids().releaseQuantityId(db.get()), Korv::eOk);
    EXPECT_EQ(counter(), 6u);
    EXPECT_EQ(ids().allocateQuantityId(nullptr, number), Korv::eNoDrawing);
}

// Inside a number run the counter hands out the numbers it hands out outside and ends
// the same; it is stored once, when the run goes. a: a number taken, r: one given back.
TEST_F(QuantityIdTest, ANumberRunHandsOutTheSameNumbersAndStoresTheCounterOnce) {
    const struct {
        unsigned start;
        const char* steps;
    } cases[] = {{0, "aaa"}, {5, "aara"}, {4294967294u, "aaa"}, {4294967295u, "ra"}, {1, "r"}, {9, ""}};
    for (const auto& c : cases) {
        auto runSteps = [&](bool inRun) {
            setCounter(c.start);
            std::vector<unsigned> numbers;
            {
                std::unique_ptr<JnDbQuantityNumberRun> run;
                if (inRun) run = std::make_unique<JnDbQuantityNumberRun>(db.get());
                for (const char* step = c.steps; *step != 0; ++step) {
                    unsigned number = 0;
                    if (*step == 'a') {
                        EXPECT_EQ(ids().allocateQuantityId(db.get(), number), Korv::eOk);
                        numbers.push_back(number);
                    } else {
                        EXPECT_EQ(ids().releaseQuantityId(db.get()), Korv::eOk);
                    }
                }
                if (inRun) {
                    EXPECT_EQ(counter(), c.start) << c.steps << ": stored at the end";
                }
            }
            numbers.push_back(counter());
            return numbers;
        };
        EXPECT_EQ(runSteps(true), runSteps(false)) << c.start << " " << c.steps;
    }
}

TEST_F(QuantityIdTest, EntriesAreAppendedAndReadByTheirIdentity) {
    const KvDbObjectId w = wall();
    write(w, 5);
    write(w, 9);
    KvDbDictionary* dict = nullptr;
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, w, KvDb::kForRead), Korv::eOk);
    resbuf* chain = nullptr;
    ASSERT_EQ(QzVoDRecordManager::instance().getXRecord(obj, 0, chain, L"QUANTITYID_2003"), Korv::eOk);
    obj->close();
    int entries = 0;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) entries += rb->restype == 90;
    kvutRelRb(chain);
    EXPECT_EQ(entries, 2) << "one identity written twice: two entries";
    EXPECT_EQ(numberOf(w), 9u) << "the later entry is read";
    QzArray<KvDbHandle> path;
    path.Add(KvDbHandle(L"2A"));
    const QzDbObjectId other(w, KvDbHandle(), path);
    ASSERT_EQ(kvdbOpenObject(obj, w, KvDb::kForRead), Korv::eOk);
    unsigned number = 77;
    EXPECT_EQ(ids().readQuantityIdXRecord(obj, other, number), Korv::eCannotAdd) << "another reference path";
    EXPECT_EQ(number, 77u);
    EXPECT_EQ(ids().readQuantityIdXRecord(nullptr, other, number), Korv::eNothingThere);
    obj->close();
    (void)dict;
}

TEST_F(QuantityIdTest, AnOldSingleNumberBeforeTheEntriesShiftsNothing) {
    const KvDbObjectId w = wall();
    // {90: 5} left by an old build, then an entry of the current form.
    storeChain(w, kvutBuildList(90, 5, 90, 9, 1000, KvDbHandle().ascii().c_str(), 70, 0, 0), L"QUANTITYID_2003");
    EXPECT_EQ(numberOf(w), 9u);
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, w, KvDb::kForRead), Korv::eOk);
    unsigned number = 0;
    EXPECT_EQ(ids().readQuantityIdXRecord(obj, ownId(w), number, CString(L"QUANTITYID_2003")), Korv::eOk);
    EXPECT_EQ(number, 5u) << "the leading number under an explicit key";
    obj->close();
    // A single number alone: no identity under the default name.
    const KvDbObjectId lone = wall();
    storeChain(lone, kvutBuildList(90, 4, 0), L"QUANTITYID_2003");
    EXPECT_EQ(numberOf(lone), 0u);
    // A count promising more handles than follow is not an identity.
    const KvDbObjectId cut = wall();
    storeChain(cut, kvutBuildList(90, 6, 1000, KvDbHandle().ascii().c_str(), 70, 3, 1000, L"2A", 0),
               L"QUANTITYID_2003");
    EXPECT_EQ(numberOf(cut), 0u);
}

TEST_F(QuantityIdTest, AStoreThatFailsIsNotCountedAndGivesItsNumberBack) {
    auto* loose = new QelDbMassElem; // in no drawing: nothing can be stored with it
    EXPECT_NE(ids().writeQuantityIdXRecord(loose, QzDbObjectId(), 3u), Korv::eOk);
    setCounter(8);
    EXPECT_NE(ids().createQuantityId(loose, QzDbObjectId(), false), Korv::eOk);
    EXPECT_EQ(counter(), 8u) << "the number went back";
    delete loose;
}

TEST_F(QuantityIdTest, TheLabelScaleFollowsTheDrawingUnit) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    EXPECT_DOUBLE_EQ(ids().labelScale(), 1.0);
    EXPECT_DOUBLE_EQ(ids().defaultTextSize(), 0.2);
    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    EXPECT_DOUBLE_EQ(ids().labelScale(), 1000.0);
    EXPECT_DOUBLE_EQ(ids().defaultTextSize(), 200.0);
    EXPECT_DOUBLE_EQ(ids().frameMargin(), 100.0);
    EXPECT_TRUE(ids().textStyleId().isNull());
    ASSERT_EQ(ids().ensureTextStyle(), Korv::eOk);
    const KvDbObjectId style = ids().textStyleId();
    ASSERT_FALSE(style.isNull());
    KvDbTextStyleTableRecord* rec = nullptr;
    ASSERT_EQ(kvdbOpenObject(rec, style, KvDb::kForWrite), Korv::eOk);
    EXPECT_DOUBLE_EQ(rec->textSize(), 200.0);
    rec->setTextSize(55.0);
    rec->close();
    ASSERT_EQ(ids().ensureTextStyle(), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(rec, style, KvDb::kForRead), Korv::eOk);
    EXPECT_DOUBLE_EQ(rec->textSize(), 55.0) << "an existing style is left alone";
    rec->close();
    EXPECT_EQ(ids().quantityIdStyleName(), CString(L"QUANTITYID_2003"));
    EXPECT_EQ(ids().surfaceIdStyleName(), CString(L"SURFACEID_2003"));
    EXPECT_EQ(ids().maxQuantityId(), 4294967295u);
    EXPECT_TRUE(ids().isAvailable());
}

TEST_F(QuantityIdTest, RepeatedAndUnissuedNumbersAreRenumbered) {
    const KvDbObjectId a = wall(), b = wall(), c = wall();
    write(a, 3);
    write(b, 3);
    write(c, 12);
    setCounter(10);
    ASSERT_EQ(ids().makeQuantityIdsUnique(), Korv::eOk);
    EXPECT_EQ(numberOf(a), 3u);
    EXPECT_EQ(numberOf(b), 10u);
    EXPECT_EQ(numberOf(c), 11u);
    EXPECT_EQ(counter(), 12u);
}

TEST_F(QuantityIdTest, AnObjectGetsOneLabelThatShowsItsNumber) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    ASSERT_EQ(ids().ensureTextStyle(), Korv::eOk);
    const KvDbObjectId w = wall();
    ASSERT_EQ(create(w), Korv::eOk);
    const KvDbObjectId label = labelOf(w);
    ASSERT_FALSE(label.isNull());
    EXPECT_EQ(create(w), Korv::eNullPointer) << "26: labelled already";
    EXPECT_EQ(numberOf(w), 1u);
    ZevaDbQuantityId* l = nullptr;
    ASSERT_EQ(ZevaDbQuantityId::open(l, label, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(l->value(), 1u);
    EXPECT_TRUE(l->labelOffset().isEqualTo(KvGeVector2d(0, 1)));
    const KvDbObjectId text = l->textObjectId();
    l->close();
    ZevaDbQntMText* t = nullptr;
    ASSERT_EQ(kvdbOpenObject(t, text, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(t->contents(), L"1");
    EXPECT_EQ(t->visibility(), 1);
    ASSERT_EQ(t->setVisibility(0), Korv::eOk);
    EXPECT_EQ(t->visibility(), 1) << "the text never shows";
    t->close();
    // Erasing the label erases its text; an undone erase brings both back.
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, label, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(obj->erase(), Korv::eOk);
    obj->close();
    EXPECT_TRUE(text.isErased());
    ASSERT_EQ(kvdbOpenObject(obj, label, KvDb::kForWrite, true), Korv::eOk);
    ASSERT_EQ(obj->erase(false), Korv::eOk);
    obj->close();
    EXPECT_FALSE(text.isErased()) << "unerased with its label";
    // Without its label the object gets a new one and keeps its number.
    ASSERT_EQ(kvdbOpenObject(obj, label, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(obj->erase(), Korv::eOk);
    obj->close();
    EXPECT_EQ(create(w), Korv::eOk);
    EXPECT_NE(labelOf(w), label);
    EXPECT_EQ(numberOf(w), 1u);
    EXPECT_EQ(counter(), 2u);
}

TEST_F(QuantityIdTest, AZeroLengthLineIsNumberedWithoutLabel) {
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(1, 1, 0), KvGePoint3d(1, 1, 0)));
    EXPECT_EQ(create(line), Korv::eOk);
    EXPECT_EQ(numberOf(line), 1u);
    EXPECT_TRUE(labelOf(line).isNull());
}

TEST_F(QuantityIdTest, LabelTextsAreUnsignedAndALabelWithoutNumberMakesNone) {
    const KvDbObjectId w = wall();
    write(w, 3000000000u);
    auto* label = new ZevaDbQuantityId;
    label->setEntityId(w);
    const KvDbObjectId id = add(label);
    ZevaDbQuantityId* l = nullptr;
    ASSERT_EQ(ZevaDbQuantityId::open(l, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(l->updateLabel(), Korv::eOk);
    KvDbMText* t = nullptr;
    ASSERT_EQ(kvdbOpenObject(t, l->textObjectId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(t->contents(), L"3000000000");
    t->close();
    l->close();
    const KvDbObjectId bare = add(new ZevaDbQuantityId);
    ASSERT_EQ(ZevaDbQuantityId::open(l, bare, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(l->updateLabel(), Korv::eDataMissing) << "335: the object has no number";
    EXPECT_TRUE(l->textObjectId().isNull()) << "no text is made";
    l->close();
}

TEST_F(QuantityIdTest, ALabelKeepsItsFieldsThroughSaveAndReopen) {
    const KvDbObjectId w = wall();
    write(w, 4);
    QzArray<KvDbHandle> path;
    path.Add(KvDbHandle(L"2A"));
    path.Add(KvDbHandle(L"2B"));
    auto* label = new ZevaDbQuantityId;
    label->setEntityId(w);
    label->setHandle(w.handle());
    label->setXRefHandle(KvDbHandle(L"1F"));
    label->setRefPath(path);
    label->setLabelOffset(KvGeVector2d(0.5, -2));
    const KvDbHandle labelHandle = add(label).handle();
    saveAndReopen();
    KvDbObjectId id;
    ASSERT_EQ(db->getKvDbObjectId(id, false, labelHandle), Korv::eOk);
    ZevaDbQuantityId* l = nullptr;
    ASSERT_EQ(ZevaDbQuantityId::open(l, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(l->entityId().handle(), w.handle());
    EXPECT_EQ(l->handle(), w.handle());
    EXPECT_EQ(l->xrefHandle(), KvDbHandle(L"1F"));
    EXPECT_TRUE(l->refPath() == path);
    EXPECT_TRUE(l->labelOffset().isEqualTo(KvGeVector2d(0.5, -2)));
    EXPECT_TRUE(l->xrefId().isNull());
    EXPECT_TRUE(l->textObjectId().isNull());
    l->close();
}

// The label's own part of the record of an older layout or a newer one.
void writeLabelTail(TapeFiler& f, short classVersion, short data) {
    f.writeInt16(classVersion);
    f.writeInt16(data);
    f.writeHardPointerId(KvDbHardPointerId());
    f.writeHardPointerId(KvDbHardPointerId());
    f.writeVector2d(KvGeVector2d(1, 2));
}

TEST_F(QuantityIdTest, OlderLabelLayoutsConvertAndNewerOnesAreRefused) {
    ZevaDbQuantityId probe;
    TapeFiler base(KvDb::kFileFiler);
    ASSERT_EQ(probe.QelDbGeo::dwgOutFields(&base), Korv::eOk);
    struct Case {
        const char* name;
        std::function<void(TapeFiler&)> tail;
        Korv::ErrorStatus expected;
    };
    const Case cases[] = {
        {"data 1", [](TapeFiler& f) { writeLabelTail(f, 80, 1); }, Korv::eOk},
        {"data 3, insert gone",
         [](TapeFiler& f) {
             writeLabelTail(f, 80, 3);
             f.writeSoftPointerId(KvDbSoftPointerId());
             f.writeSoftPointerId(KvDbSoftPointerId());
             f.writeSoftPointerId(KvDbSoftPointerId());
             f.writeKvDbHandle(KvDbHandle(L"33"));
         },
         Korv::eOk},
        {"class 81", [](TapeFiler& f) { writeLabelTail(f, 81, 5); }, Korv::eNewerVersion},
        {"data 6", [](TapeFiler& f) { writeLabelTail(f, 80, 6); }, Korv::eNewerVersion},
        {"truncated", [](TapeFiler& f) { f.writeInt16(80); }, Korv::eEndOfFile},
        {"path count past the data",
         [](TapeFiler& f) {
             writeLabelTail(f, 80, 5);
             for (int i = 0; i < 3; ++i) f.writeSoftPointerId(KvDbSoftPointerId());
             f.writeKvDbHandle(KvDbHandle());
             f.writeKvDbHandle(KvDbHandle());
             f.writeUInt16(4);
             f.writeKvDbHandle(KvDbHandle(L"2A"));
         },
         Korv::eEndOfFile},
    };
    for (const Case& k : cases) {
        TapeFiler tape(KvDb::kFileFiler);
        tape.tape = base.tape;
        k.tail(tape);
        ZevaDbQuantityId label;
        label.setLabelOffset(KvGeVector2d(9, 9));
        const Korv::ErrorStatus es = label.dwgInFields(&tape);
        if (k.expected == Korv::eEndOfFile) {
            EXPECT_NE(es, Korv::eOk) << k.name;
            EXPECT_TRUE(label.labelOffset().isEqualTo(KvGeVector2d(9, 9))) << k.name << ": nothing half-read";
            continue;
        }
        EXPECT_EQ(es, k.expected) << k.name;
        if (es == Korv::eOk) {
            EXPECT_TRUE(label.labelOffset().isEqualTo(KvGeVector2d(1, 2))) << k.name;
            EXPECT_TRUE(label.xrefId().isNull()) << k.name;
            EXPECT_EQ(label.refPath().GetSize(), 0) << k.name;
        }
    }
}

struct SurfaceIdTest : QuantityIdTest {
    KvDbObjectId roomId;
    KvDbObjectId boundary;
    // A mm room (0,0)-(5000,0)-(5000,4000)-(0,4000); edge 1 made by a virtual
    // boundary, edge 3 (when asked) by a window assembly.
    void SetUp() override {
        QuantityIdTest::SetUp();
        ASSERT_EQ(db->setInsunits(4), Korv::eOk);
        ASSERT_EQ(ids().ensureTextStyle(), Korv::eOk);
        setCounter(1);
    }
    void makeRoom(bool assemblyEdge = false) {
        auto* vb = new ZevaDbVB;
        boundary = add(vb);
        KvDbObjectId assembly;
        if (assemblyEdge) assembly = add(new QelDbWindowAssembly);
        const KvGePoint2d p[] = {{0, 0}, {5000, 0}, {5000, 4000}, {0, 4000}};
        auto ring = std::make_unique<QelGeRing>();
        for (int i = 0; i < 4; ++i) {
            auto* seg = new ZevaGeSegment2d(0.0, i == 1 ? boundary : (i == 3 ? assembly : KvDbObjectId()));
            QelGeSegment2d shape(p[i], p[(i + 1) % 4]);
            seg->setCurve(shape.releaseCurve());
            ASSERT_EQ(ring->appendSegment(seg), Korv::eOk);
        }
        QelGeProfile profile;
        ASSERT_EQ(profile.appendRing(ring.release()), Korv::eOk);
        auto* room = new ZevaDbAreaRoom;
        room->setProfile(profile);
        roomId = add(room);
    }
    QzDbSurfIdData data() {
        ZevaDbSurfaceIdRecord* record = nullptr;
        QzDbSurfIdData d;
        EXPECT_EQ(ids().getSurfaceIdXRecordById(roomId, record, KvDb::kForRead), Korv::eOk);
        if (record) {
            EXPECT_TRUE(record->getSurfaceIdRec(d, KvDbHandle(), QzArray<KvDbHandle>()));
            record->close();
        }
        return d;
    }
    std::vector<KvDbObjectId> labels() {
        KvArray<KvDbObjectId> all;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbSurfaceId::desc(), true, false, false, false, false, all);
        std::vector<KvDbObjectId> out;
        for (int i = 0; i < all.length(); ++i) out.push_back(all[i]);
        return out;
    }
};

TEST_F(SurfaceIdTest, EveryEdgeIsNumberedAndLabelledOneMetreToItsLeft) {
    makeRoom();
    const QzDbObjectId room = ownId(roomId);
    ASSERT_EQ(ids().createSurfaceIds(room), Korv::eOk);
    QzDbSurfIdData d = data();
    ASSERT_EQ(d.idArray.GetSize(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.idArray[i], static_cast<unsigned>(i + 1));
        EXPECT_TRUE(d.ownerArray[i]);
    }
    EXPECT_EQ(counter(), 5u);
    std::vector<KvDbObjectId> made = labels();
    ASSERT_EQ(made.size(), 4u);
    const KvGeVector2d offsets[] = {{0, 1000}, {-1000, 0}, {0, -1000}, {1000, 0}};
    for (const KvDbObjectId& id : made) {
        ZevaDbSurfaceId* l = nullptr;
        ASSERT_EQ(ZevaDbSurfaceId::open(l, id, KvDb::kForRead), Korv::eOk);
        const int edge = l->edgeIndex();
        ASSERT_GE(edge, 0);
        EXPECT_TRUE(l->labelOffset().isEqualTo(offsets[edge])) << edge;
        EXPECT_EQ(l->value(), static_cast<unsigned>(edge + 1));
        l->close();
    }
    // Once more: nothing changes.
    ASSERT_EQ(ids().createSurfaceIds(room), Korv::eOk);
    EXPECT_EQ(labels().size(), 4u);
    EXPECT_EQ(counter(), 5u);
    // Edge 2's label erased: a new label with the old number.
    for (const KvDbObjectId& id : made) {
        ZevaDbSurfaceId* l = nullptr;
        ASSERT_EQ(ZevaDbSurfaceId::open(l, id, KvDb::kForWrite), Korv::eOk);
        if (l->edgeIndex() == 2) {
            EXPECT_EQ(l->erase(), Korv::eOk);
        }
        l->close();
    }
    EXPECT_FALSE(data().ownerArray[2]);
    ASSERT_EQ(ids().createSurfaceIds(room), Korv::eOk);
    EXPECT_EQ(labels().size(), 4u);
    EXPECT_TRUE(data().ownerArray[2]);
    EXPECT_EQ(data().idArray[2], 3u);
    // A copy renumbered from the counter.
    ASSERT_EQ(ids().updateSurfaceIdsOfRoom(roomId), Korv::eOk);
    d = data();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.idArray[i], static_cast<unsigned>(i + 5));
    EXPECT_EQ(counter(), 9u);
    unsigned number = 9;
    EXPECT_EQ(ids().getSurfaceIdData(room, -1, number), Korv::eBadInput);
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(ids().getSurfaceIdData(room, 4, number), Korv::eBadInput);
    EXPECT_EQ(ids().getSurfaceIdData(room, 1, number), Korv::eOk);
    EXPECT_EQ(number, 6u);
}

TEST_F(SurfaceIdTest, LabelsTurnWithTheirEdgeAndGoWithIt) {
    makeRoom();
    ASSERT_EQ(ids().createSurfaceIds(ownId(roomId)), Korv::eOk);
    // The room loses its last edge and its first one turns: a triangle.
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForWrite), Korv::eOk);
    KvArray<KvGePoint2d> pts;
    pts.append(KvGePoint2d(0, 0));
    pts.append(KvGePoint2d(0, -5000));
    pts.append(KvGePoint2d(5000, 4000));
    QelGeProfile triangle;
    ASSERT_EQ(triangle.appendRing(QelGeRing(pts)), Korv::eOk);
    room->setProfile(triangle);
    room->close();
    int alive = 0;
    for (const KvDbObjectId& id : labels()) {
        ZevaDbSurfaceId* l = nullptr;
        ASSERT_EQ(ZevaDbSurfaceId::open(l, id, KvDb::kForRead), Korv::eOk);
        ++alive;
        if (l->edgeIndex() == 0) {
            EXPECT_TRUE(l->labelOffset().isEqualTo(KvGeVector2d(1000, 0))) << "left of (0,-1)";
        }
        EXPECT_LT(l->edgeIndex(), 3);
        l->close();
    }
    EXPECT_EQ(alive, 3) << "the label of the edge that went is erased";
    EXPECT_FALSE(data().ownerArray[3]);
}

TEST_F(SurfaceIdTest, AGridAssemblyEdgeHasNoNumberAndNoLabel) {
    makeRoom(true);
    ASSERT_EQ(ids().createSurfaceIds(ownId(roomId)), Korv::eOk);
    EXPECT_EQ(labels().size(), 3u);
    unsigned number = 1;
    EXPECT_EQ(ids().getSurfaceIdData(ownId(roomId), 3, number), Korv::eNotApplicable);
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(counter(), 4u);
}

TEST_F(SurfaceIdTest, NumbersAlongABoundingObject) {
    makeRoom();
    QzArray<unsigned> found;
    EXPECT_EQ(ids().getSurfaceIdsAlongObject(ownId(roomId), ownId(boundary), found), Korv::eBadInput)
        << "a room never numbered";
    ASSERT_EQ(ids().createSurfaceIds(ownId(roomId)), Korv::eOk);
    ASSERT_EQ(ids().getSurfaceIdsAlongObject(ownId(roomId), ownId(boundary), found), Korv::eOk);
    ASSERT_EQ(found.GetSize(), 1);
    EXPECT_EQ(found[0], 2u);
    const KvDbObjectId mass = add(new QelDbMassElem);
    EXPECT_EQ(ids().getSurfaceIdsAlongObject(ownId(roomId), ownId(mass), found), Korv::eNotApplicable);
    EXPECT_EQ(found.GetSize(), 0);
}

// A wall curve's arc of radius 4.85 at height 1.2 about c, from 20 degrees over 200 or 270 degrees,
// counter-clockwise about +z or drawn the other way (about -z, from 20 + S back by S), about the
// origin and about (3,500,000, 5,800,000). On it: its ends, its middle (20 + S / 2) and a point a
// tenth in. Off it: the middle of the gap it leaves (20 + S + (360 - S) / 2; for an arc of more
// than half a turn this is where the ray from c through the middle's opposite point crosses the
// chord), the point opposite the middle (its angle + 180), a point on the middle's radius 1e-5
// outside or inside the circle, and a point at the radius 1e-5 beyond either end along the circle.
TEST_F(SurfaceIdTest, APointIsOnAWallArcByItsRadiusAndItsSweep) {
    const auto deg = [](double d) { return d * M_PI / 180; };
    for (const KvGePoint3d c : {KvGePoint3d(0, 0, 1.2), KvGePoint3d(3500000, 5800000, 1.2)})
        for (const double sweep : {200.0, 270.0})
            for (const bool down : {false, true}) {
                SCOPED_TRACE(testing::Message() << "about (" << c.x << ", " << c.y << "), " << sweep << " degrees"
                                                << (down ? ", about -z" : ""));
                const double r = 4.85;
                const KvGeCircArc3d arc =
                    down
                        ? KvGeCircArc3d(c, KvGeVector3d(0, 0, -1), KvGeVector3d(1, 0, 0), r, deg(-20 - sweep), deg(-20))
                        : KvGeCircArc3d(c, KvGeVector3d(0, 0, 1), KvGeVector3d(1, 0, 0), r, deg(20), deg(20 + sweep));
                const auto at = [&](double radius, double angle) {
                    return KvGePoint3d(c.x + radius * std::cos(deg(angle)), c.y + radius * std::sin(deg(angle)), c.z);
                };
                const double middle = 20 + sweep / 2, beyond = 1e-5 / r * 180 / M_PI;
                for (const double angle : {20.0, 20 + sweep, middle, 20 + sweep / 10})
                    EXPECT_TRUE(ids().isPointOnArc(arc, at(r, angle))) << "at " << angle << " degrees";
                for (const double angle :
                     {20 + sweep + (360 - sweep) / 2, middle + 180, 20 - beyond, 20 + sweep + beyond})
                    EXPECT_FALSE(ids().isPointOnArc(arc, at(r, angle))) << "at " << angle << " degrees";
                EXPECT_FALSE(ids().isPointOnArc(arc, at(r + 1e-5, middle))) << "outside the circle";
                EXPECT_FALSE(ids().isPointOnArc(arc, at(r - 1e-5, middle))) << "inside the circle";
            }
}

TEST_F(SurfaceIdTest, TheRecordFilesBothListsAndReadsItsFirstLayout) {
    ZevaDbSurfaceIdRecord record;
    TapeFiler base(KvDb::kFileFiler);
    ASSERT_EQ(record.QelDbDictRecord::dwgOutFields(&base), Korv::eOk);
    // Version 1: one count and the pairs, read as the own-drawing entry.
    TapeFiler one(KvDb::kFileFiler);
    one.tape = base.tape;
    one.writeInt16(80);
    one.writeInt16(1);
    one.writeUInt32(2);
    one.writeUInt32(7);
    one.writeBool(true);
    one.writeUInt32(4000000000u);
    one.writeBool(false);
    ZevaDbSurfaceIdRecord read;
    ASSERT_EQ(read.dwgInFields(&one), Korv::eOk);
    QzDbSurfIdData d;
    ASSERT_TRUE(read.getSurfaceIdRec(d, KvDbHandle(), QzArray<KvDbHandle>()));
    ASSERT_EQ(d.idArray.GetSize(), 2);
    EXPECT_EQ(d.idArray[1], 4000000000u);
    EXPECT_TRUE(d.ownerArray[0]);
    // Written back in the current layout and read again.
    TapeFiler out(KvDb::kFileFiler);
    ASSERT_EQ(read.dwgOutFields(&out), Korv::eOk);
    ZevaDbSurfaceIdRecord again;
    ASSERT_EQ(again.dwgInFields(&out), Korv::eOk);
    EXPECT_EQ(again.numSurfaceIdRecs(), 1);
    // Version 3, and a count past the data: refused, the record keeps what it had.
    TapeFiler newer(KvDb::kFileFiler);
    newer.tape = base.tape;
    newer.writeInt16(80);
    newer.writeInt16(3);
    EXPECT_EQ(again.dwgInFields(&newer), Korv::eNewerVersion);
    TapeFiler cut(KvDb::kFileFiler);
    cut.tape = base.tape;
    cut.writeInt16(80);
    cut.writeInt16(2);
    cut.writeUInt32(1);
    cut.writeKvDbHandle(KvDbHandle());
    cut.writeUInt32(0);
    cut.writeUInt32(5);
    cut.writeUInt32(1);
    EXPECT_NE(again.dwgInFields(&cut), Korv::eOk);
    EXPECT_EQ(again.numSurfaceIdRecs(), 1);
}

TEST_F(QuantityIdTest, OldNumbersRaiseTheCounterAndOldLabelRecordsGetAnIdentity) {
    for (unsigned start : {10u, 17u, 20u}) {
        SCOPED_TRACE(start);
        QntTest::TearDown();
        QntTest::SetUp();
        std::vector<KvDbObjectId> walls;
        for (int old : {5, 17, 9}) {
            const KvDbObjectId w = wall();
            storeChain(w, kvutBuildList(90, old, 0), L"QUANTITYID");
            auto* label = new ZevaDbQuantityId;
            label->setEntityId(w);
            add(label);
            walls.push_back(w);
        }
        setCounter(start);
        ids().convertOldQuantityIds();
        EXPECT_EQ(counter(), start == 20u ? 20u : 18u) << "raised unless above the highest";
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, walls[1], KvDb::kForRead), Korv::eOk);
        EXPECT_TRUE(QzVoDRecordManager::instance().hasXRecord(obj, L"QUANTITYID_2003"));
        EXPECT_FALSE(QzVoDRecordManager::instance().hasXRecord(obj, L"QUANTITYID"));
        obj->close();
        EXPECT_EQ(numberOf(walls[1]), 0u) << "the single number has no identity";
    }
    // A label's own single-number record of an old build.
    auto* label = new ZevaDbQuantityId;
    const KvDbObjectId id = add(label);
    storeChain(id, kvutBuildList(90, 42, 0), L"QUANTITYID_2003");
    ids().repairQuantityIdsOfOldBuilds();
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eOk);
    resbuf* chain = nullptr;
    ASSERT_EQ(QzVoDRecordManager::instance().getXRecord(obj, 0, chain, L"QUANTITYID_2003"), Korv::eOk);
    obj->close();
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->restype, 90);
    EXPECT_EQ(chain->resval.rlong, 42);
    ASSERT_NE(chain->rbnext, nullptr);
    EXPECT_EQ(chain->rbnext->restype, 1000);
    ASSERT_NE(chain->rbnext->rbnext, nullptr);
    EXPECT_EQ(chain->rbnext->rbnext->restype, 70);
    EXPECT_EQ(chain->rbnext->rbnext->resval.rint, 0);
    kvutRelRb(chain);
}

} // namespace

namespace {

struct LabelDisplayTest : QuantityIdTest {
    KvDbObjectId wallId, labelId;
    void SetUp() override {
        QuantityIdTest::SetUp();
        setUpPlanDrawing();
        ASSERT_EQ(ids().ensureTextStyle(), Korv::eOk);
        wallId = wall();
        write(wallId, 7);
        auto* label = new ZevaDbQuantityId;
        label->setEntityId(wallId);
        label->setLabelOffset(KvGeVector2d(1, 0));
        labelId = add(label);
    }
    void setOffset(const KvGeVector2d& v) {
        ZevaDbQuantityId* l = nullptr;
        ASSERT_EQ(ZevaDbQuantityId::open(l, labelId, KvDb::kForWrite), Korv::eOk);
        l->setLabelOffset(v);
        l->close();
    }
    testkit::RecordingStream drawn() {
        testkit::RecordingStream stream;
        ZevaDbQuantityId* l = nullptr;
        EXPECT_EQ(ZevaDbQuantityId::open(l, labelId, KvDb::kForRead), Korv::eOk);
        if (l != nullptr) {
            EXPECT_TRUE(QelDispRepManager::drawThroughDispRep(l, &stream));
            l->close();
        }
        return stream;
    }
    // The frame's extremes: min x, min y, max x, max y.
    static std::vector<double> frameBox(const testkit::RecordingStream& s) {
        std::vector<double> box{1e9, 1e9, -1e9, -1e9};
        const auto lines = s.ofKind("line");
        for (size_t i = 1; i < lines.size(); ++i)
            for (const KvGePoint3d& p : lines[i].points) {
                box[0] = std::min(box[0], p.x);
                box[1] = std::min(box[1], p.y);
                box[2] = std::max(box[2], p.x);
                box[3] = std::max(box[3], p.y);
            }
        return box;
    }
};

TEST_F(LabelDisplayTest, LeaderNumberAndFrameBeyondTheLeadersEnd) {
    testkit::RecordingStream s = drawn();
    const auto lines = s.ofKind("line");
    ASSERT_EQ(lines.size(), 5u) << "the leader and four frame sides";
    EXPECT_TRUE(lines[0].points[0].isEqualTo(KvGePoint3d(0, 0, 0)));
    EXPECT_TRUE(lines[0].points[1].isEqualTo(KvGePoint3d(1, 0, 0)));
    const auto texts = s.ofKind("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, L"7");
    EXPECT_TRUE(texts[0].points[0].isEqualTo(KvGePoint3d(1.05, 0, 0)));
    std::vector<double> box = frameBox(s);
    EXPECT_NEAR(box[0], 1.00, 1e-9);
    EXPECT_NEAR(box[1], -0.15, 1e-9);
    EXPECT_NEAR(box[2], 1.22, 1e-9);
    EXPECT_NEAR(box[3], 0.15, 1e-9);
    // The text lies beyond the leader's end whichever way it points.
    setOffset(KvGeVector2d(-1, 0));
    EXPECT_NEAR(frameBox(drawn())[2], -1.00, 1e-9) << "middle right";
    setOffset(KvGeVector2d(0, 1));
    EXPECT_NEAR(frameBox(drawn())[1], 1.00, 1e-9) << "bottom centre";
    setOffset(KvGeVector2d(0, -1));
    EXPECT_NEAR(frameBox(drawn())[3], -1.00, 1e-9) << "top centre";
    setOffset(KvGeVector2d(1, 1));
    box = frameBox(drawn());
    EXPECT_NEAR(box[1], 1.0 + 0.05 / std::sqrt(2.0) - 0.05, 1e-9) << "45 degrees: bottom centre";
}

// A label of an object turned 30 degrees has its leader on the border between a text beside
// the leader's end and one above or below it. The label's offset (1, 0) runs along the wall,
// whose coordinate system is turned by the row's angle and stands at the row's site; the label
// stands at the site, so the leader ends at site + (cos a, sin a) and the text point lies
// h / 2 = 0.05 further on, p = site + 1.05 (cos a, sin a). A text above (bottom centre) has its
// frame centred on p.x with its lower side 0.05 under p.y, one below (top centre) its upper
// side 0.05 over p.y, one beside to the right (middle left) its left side 0.05 before p.x. At
// 30, 150, 210 and 330 degrees the text stands above or below, at the origin as 3,500 / 5,800 km
// out (there the leader comes from site coordinates and was taken on either side of the
// border: the same label beside its leader at some sites, above it at others).
TEST_F(LabelDisplayTest, ALeaderAtThirtyDegreesPutsItsTextAboveOrBelowWhereverTheObjectStands) {
    enum Place { kAbove, kBelow, kBeside };
    struct Row {
        double degrees;
        KvGePoint3d site;
        Place place;
    };
    const KvGePoint3d far(3500000, 5800000, 0);
    const Row rows[] = {{30, KvGePoint3d::kOrigin, kAbove},
                        {150, KvGePoint3d::kOrigin, kAbove},
                        {210, KvGePoint3d::kOrigin, kBelow},
                        {330, KvGePoint3d::kOrigin, kBelow},
                        {30, far, kAbove},
                        {150, far, kAbove},
                        {210, far, kBelow},
                        {330, far, kBelow},
                        {120, far, kAbove},
                        {29, far, kBeside},
                        {31, far, kAbove}};
    for (const Row& row : rows) {
        const double a = row.degrees * M_PI / 180.0;
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(w->setEcs(KvGeMatrix3d::translation(row.site.asVector()) *
                            KvGeMatrix3d::rotation(a, KvGeVector3d(0, 0, 1))),
                  Korv::eOk);
        w->close();
        ZevaDbQuantityId* l = nullptr;
        ASSERT_EQ(ZevaDbQuantityId::open(l, labelId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(l->setLocation(row.site), Korv::eOk);
        l->close();
        const std::vector<double> box = frameBox(drawn());
        const double px = 1.05 * std::cos(a), py = 1.05 * std::sin(a);
        const double x0 = box[0] - row.site.x, y0 = box[1] - row.site.y, x1 = box[2] - row.site.x,
                     y1 = box[3] - row.site.y;
        SCOPED_TRACE(testing::Message() << row.degrees << " degrees at (" << row.site.x << ", " << row.site.y << ")");
        switch (row.place) {
        case kAbove:
            EXPECT_NEAR((x0 + x1) / 2, px, 1e-6) << "centred over the leader's end";
            EXPECT_NEAR(y0, py - 0.05, 1e-6) << "above it";
            break;
        case kBelow:
            EXPECT_NEAR((x0 + x1) / 2, px, 1e-6) << "centred under the leader's end";
            EXPECT_NEAR(y1, py + 0.05, 1e-6) << "below it";
            break;
        case kBeside: EXPECT_NEAR(x0, px - 0.05, 1e-6) << "beside it, to the right"; break;
        }
    }
}

TEST_F(LabelDisplayTest, TheGripMovesTheOffsetInTheObjectsCoordinates) {
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
    KvGeMatrix3d turned;
    turned.setToRotation(M_PI / 2, KvGeVector3d(0, 0, 1));
    ASSERT_EQ(w->setEcs(turned), Korv::eOk);
    w->close();
    ZevaDbQuantityId* l = nullptr;
    ASSERT_EQ(ZevaDbQuantityId::open(l, labelId, KvDb::kForWrite), Korv::eOk);
    const KvDbObjectId rep = QelDispRepManager::getDispRep(db.get(), ZevaDbDispRepQuantityId::desc());
    ZevaDbDispRepQuantityId* r = nullptr;
    ASSERT_EQ(kvdbOpenObject(r, rep, KvDb::kForRead), Korv::eOk);
    KvArray<int> one, two;
    one.append(0);
    two.append(0);
    two.append(1);
    ASSERT_EQ(r->moveGripPointsAt(l, two, KvGeVector3d(2, 0, 0)), Korv::eOk);
    EXPECT_TRUE(l->labelOffset().isEqualTo(KvGeVector2d(1, 0))) << "two grips move nothing";
    ASSERT_EQ(r->moveGripPointsAt(l, one, KvGeVector3d(2, 0, 0)), Korv::eOk);
    EXPECT_TRUE(l->labelOffset().isEqualTo(KvGeVector2d(1, -2)));
    KvArray<KvGePoint3d> grips;
    KvArray<int> modes, geom;
    ASSERT_EQ(r->getGripPoints(l, grips, modes, geom), Korv::eOk);
    ASSERT_EQ(grips.length(), 1);
    EXPECT_TRUE(grips[0].isEqualTo(KvGePoint3d(2, 1, 0)));
    r->close();
    l->close();
}

// The areas service's replacement of a label when objects are made plain: a
// numbered block of what the label draws and an invisible reference with the
// label's properties.
TEST_F(LabelDisplayTest, AnIdentifierBecomesANumberedBlockAndAnInvisibleReference) {
    ZevaIfAreas* areas = zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities");
    ASSERT_NE(areas, nullptr);
    const KvDbObjectId layer = addLayer(db.get(), L"Numbers");
    {
        ZevaDbQuantityId* l = nullptr;
        ASSERT_EQ(ZevaDbQuantityId::open(l, labelId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(l->setLayer(layer), Korv::eOk);
        ASSERT_EQ(l->setColorIndex(5), Korv::eOk);
        l->setLinetypeScale(2.5);
        l->close();
    }
    const size_t drawnLines = drawn().ofKind("line").size();
    auto replace = [&](const KvDbObjectId& of, KvDbObjectId& made) {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, of, KvDb::kForRead), Korv::eOk);
        const Korv::ErrorStatus es = areas->createIdentifierReplacement(ms, e, made);
        e->close();
        ms->close();
        return es;
    };
    KvDbObjectId first, second;
    ASSERT_EQ(replace(labelId, first), Korv::eOk);
    ASSERT_EQ(replace(labelId, second), Korv::eOk);

    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table), Korv::eOk);
    KvDbObjectId block1, block2;
    EXPECT_EQ(table->getAt(L"ZevaDbQuantityId001", block1), Korv::eOk);
    EXPECT_EQ(table->getAt(L"ZevaDbQuantityId002", block2), Korv::eOk) << "the second takes the next number";
    table->close();

    // The block holds the label's lines, with its properties.
    KvDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(kvdbOpenObject(block, block1, KvDb::kForRead), Korv::eOk);
    KvDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(block->newIterator(it), Korv::eOk);
    size_t lines = 0;
    for (; !it->done(); it->step()) {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(it->getEntity(e, KvDb::kForRead), Korv::eOk);
        if (KvDbLine::cast(e) != nullptr) ++lines;
        EXPECT_EQ(e->colorIndex(), 5);
        EXPECT_EQ(e->layerId(), layer);
        e->close();
    }
    delete it;
    block->close();
    EXPECT_GT(drawnLines, 0u);
    EXPECT_EQ(lines, drawnLines);

    KvDbBlockReference* ref = nullptr;
    ASSERT_EQ(kvdbOpenObject(ref, first, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(ref->blockTableRecord(), block1);
    EXPECT_EQ(ref->visibility(), 1) << "invisible";
    EXPECT_EQ(ref->layerId(), layer);
    EXPECT_EQ(ref->colorIndex(), 5);
    EXPECT_DOUBLE_EQ(ref->linetypeScale(), 2.5);
    EXPECT_EQ(ref->ownerId(), db->modelSpaceId());
    ref->close();

    // A wall is no identifier; an owner outside any drawing has no block table.
    KvDbObjectId none;
    EXPECT_EQ(replace(wallId, none), Korv::eBadInput);
    EXPECT_TRUE(none.isNull());
    KvDbBlockTableRecord loose;
    ZevaDbQuantityId* l = nullptr;
    ASSERT_EQ(ZevaDbQuantityId::open(l, labelId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(areas->createIdentifierReplacement(&loose, l, none), Korv::eNoDrawing);
    l->close();
}

} // namespace

namespace {

// A label of a wall that lies in an external reference, inserted turned by 90 degrees at
// (20, 10); the wall (the first of the ring) runs from the reference's origin along its X axis.
struct ReferencedLabelTest : LabelDisplayTest {
    KvDbObjectId block, insert, referencedWall, referencedLabel;
    KvDbHandle wallHandle;
    void SetUp() override {
        LabelDisplayTest::SetUp();
        KvDbHandle ring[4];
        StoryTest::saveWallRing(file("walls.dwg"), ring);
        wallHandle = ring[0];
        ASSERT_EQ(kvdbAttachXref(db.get(), file("walls.dwg").c_str(), L"WALLS", block), Korv::eOk);
        auto* ref = new KvDbBlockReference({20, 10, 0}, block);
        ASSERT_EQ(ref->setRotation(M_PI / 2), Korv::eOk);
        insert = add(ref);
        ZevaDbApp::updateXRefsData();
        referencedWall = wallOfReference();
        ASSERT_FALSE(referencedWall.isNull());
        auto* label = new ZevaDbQuantityId;
        label->setEntityId(referencedWall);
        label->setXRefId(block);
        label->setXRefHandle(insert.handle());
        label->setHandle(wallHandle);
        label->setLabelOffset(KvGeVector2d(1, 0));
        referencedLabel = add(label);
        labelId = referencedLabel;
    }
    KvDbObjectId wallOfReference() {
        KvDbBlockTableRecord* rec = nullptr;
        EXPECT_EQ(kvdbOpenObject(rec, block, KvDb::kForRead), Korv::eOk);
        if (rec == nullptr) return KvDbObjectId();
        KvDbDatabase* xdb = rec->xrefDatabase();
        rec->close();
        KvDbObjectId id;
        if (xdb == nullptr || xdb->getKvDbObjectId(id, false, wallHandle) != Korv::eOk) return KvDbObjectId();
        return id;
    }
};

// The label stands in the host drawing in the wall's own coordinates: it is drawn, and its
// grip offered, where the reference shows the wall.
TEST_F(ReferencedLabelTest, TheLabelFollowsTheReferencesTransform) {
    testkit::RecordingStream s = drawn();
    const auto lines = s.ofKind("line");
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].points[0].isEqualTo(KvGePoint3d(20, 10, 0)))
        << lines[0].points[0].x << " " << lines[0].points[0].y;
    EXPECT_TRUE(lines[0].points[1].isEqualTo(KvGePoint3d(21, 10, 0)));
    KvArray<KvGePoint3d> grips;
    ASSERT_EQ(kvgrips::gripPoints(labelId, grips), Korv::eOk);
    ASSERT_EQ(grips.length(), 1);
    EXPECT_TRUE(grips[0].isEqualTo(KvGePoint3d(20, 11, 0))) << grips[0].x << " " << grips[0].y;

    // Seen through another insert than the label names: no transform.
    ZevaDbQuantityId* l = nullptr;
    ASSERT_EQ(ZevaDbQuantityId::open(l, labelId, KvDb::kForWrite), Korv::eOk);
    l->setXRefHandle(KvDbHandle(L"FFFF"));
    l->close();
    const auto untransformed = drawn().ofKind("line");
    ASSERT_FALSE(untransformed.empty());
    EXPECT_TRUE(untransformed[0].points[0].isEqualTo(KvGePoint3d(0, 0, 0)));
}

// Saved and read again, the label finds the wall in the reference loaded with the drawing
// when the drawing is set up (the quantity labels are refreshed with the surface labels).
TEST_F(ReferencedLabelTest, ALabelReadBackFindsItsObjectInTheLoadedReference) {
    const KvDbHandle labelHandle = labelId.handle(), blockHandle = block.handle();
    saveAndReopen("host.dwg");
    ASSERT_EQ(db->getKvDbObjectId(labelId, false, labelHandle), Korv::eOk);
    ASSERT_EQ(db->getKvDbObjectId(block, false, blockHandle), Korv::eOk);
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    ZevaDbQuantityId* l = nullptr;
    ASSERT_EQ(ZevaDbQuantityId::open(l, labelId, KvDb::kForRead), Korv::eOk);
    const KvDbObjectId entity = l->entityId();
    EXPECT_EQ(l->xrefId(), block);
    EXPECT_EQ(l->xrefHandle(), insert.handle());
    l->close();
    ASSERT_FALSE(entity.isNull());
    EXPECT_EQ(entity.handle(), wallHandle);
    EXPECT_NE(entity.database(), db.get()) << "the wall of the reference's drawing";
    EXPECT_EQ(entity, wallOfReference());
}

} // namespace

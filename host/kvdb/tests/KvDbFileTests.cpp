// The drawing file: save and reopen of every item type and entity, proxies,
// damaged files, atomic saves, sharing modes and reads on demand.
#include <dirent.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

#include "KvDbTestUtil.h"
#include "kvdb/KvDbAtomicFile.h"
#include "kvdb/KvDbBlockNesting.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbSummaryInfo.h"
#include "kvdb/KvDbXrecord.h"
#include "kvdump/KvDump.h"
#include "kvrx/KvRxAppNameChange.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvwin/files.h"
#include "kvwin/kernel.h"

// A test object: a number, a text and a reference it follows while it reads
// (the way room groups open their rooms inside dwgInFields).
class KvTestThing : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(KvTestThing);
    int value = 0;
    std::wstring text;
    KvDbObjectId ref;
    int seenRefValue = -1; // value of the referenced thing, read while loading
    static int inResult;   // status dwgInFields answers (301: newer version)
    static bool outFails;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (outFails) return Korv::eNotImplemented;
        EXPECT_EQ(KvDbObject::dwgOutFields(f), Korv::eOk);
        f->writeInt32(value);
        f->writeString(text.c_str());
        f->writeSoftPointerId(ref);
        return f->filerStatus();
    }
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* f) override {
        EXPECT_EQ(KvDbObject::dwgInFields(f), Korv::eOk);
        if (inResult != Korv::eOk) return static_cast<Korv::ErrorStatus>(inResult);
        f->readInt32(&value);
        f->readString(text);
        KvDbSoftPointerId id;
        f->readSoftPointerId(&id);
        ref = id;
        if (f->filerType() == KvDb::kFileFiler && !ref.isNull()) {
            KvTestThing* other = nullptr;
            if (kvdbOpenObject(other, ref, KvDb::kForRead) == Korv::eOk) {
                seenRefValue = other->value;
                other->close();
            }
        }
        return f->filerStatus();
    }
};
int KvTestThing::inResult = 0;
bool KvTestThing::outFails = false;
KV_DEFINE_MEMBERS_CREATABLE(KvTestThing, KvDbObject, 0, 0, 895, L"KVTESTTHING", L"KvDbTests")

// A thing filed under a name that is not its class's.
class KvTestRenamedThing : public KvTestThing {
public:
    KV_DECLARE_MEMBERS(KvTestRenamedThing);
    const wchar_t* filedClassName() const override { return L"KvTestThingFiledUnderAnotherName"; }
};
KV_DEFINE_MEMBERS_CREATABLE(KvTestRenamedThing, KvTestThing, 0, 0, 895, L"KVTESTRENAMEDTHING", L"KvDbTests")

struct FileTest : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        kvdb::initClasses();
        KvTestThing::rxInit();
        KvTestRenamedThing::rxInit();
        KvTestThing::inResult = 0;
        KvTestThing::outFails = false;
    }
};

namespace {

// A drawing with at least one of everything the database files.
void buildRichDrawing(KvDbDatabase& db) {
    registerApp(&db, L"ZTEST");
    KvDbLayerTable* lt = nullptr;
    EXPECT_EQ(db.getLayerTable(lt, KvDb::kForWrite), Korv::eOk);
    auto* layer = new KvDbLayerTableRecord();
    EXPECT_EQ(layer->setName(L"Wände"), Korv::eOk);
    layer->setColorIndex(3);
    layer->setIsOff(true);
    KvDbObjectId layerId;
    EXPECT_EQ(lt->add(layerId, layer), Korv::eOk);
    layer->close();
    lt->close();
    KvDbTextStyleTable* st = nullptr;
    EXPECT_EQ(db.getTextStyleTable(st, KvDb::kForWrite), Korv::eOk);
    auto* style = new KvDbTextStyleTableRecord();
    EXPECT_EQ(style->setName(L"Titles"), Korv::eOk);
    EXPECT_EQ(style->setFileName(L"arial.ttf"), Korv::eOk);
    style->setTextSize(2.5);
    KvDbObjectId styleId;
    EXPECT_EQ(st->add(styleId, style), Korv::eOk);
    style->close();
    st->close();
    KvDbBlockTable* bt = nullptr;
    EXPECT_EQ(db.getBlockTable(bt, KvDb::kForWrite), Korv::eOk);
    auto* block = new KvDbBlockTableRecord();
    EXPECT_EQ(block->setName(L"Door"), Korv::eOk);
    KvDbObjectId blockId;
    EXPECT_EQ(bt->add(blockId, block), Korv::eOk);
    auto* circle = new KvDbCircle(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1), 0.5);
    EXPECT_EQ(block->appendKvDbEntity(circle), Korv::eOk);
    circle->close();
    block->close();
    bt->close();

    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(4.25, 1e-7, -3));
    EXPECT_EQ(line->setLayer(layerId), Korv::eOk);
    EXPECT_EQ(line->setColorIndex(1), Korv::eOk);
    KvDbObjectId lineId = addEntity(&db, line);
    addEntity(&db, new KvDbArc(KvGePoint3d(1, 2, 0), 3, 0.25, 2.5));
    auto* pl = new KvDbPolyline();
    EXPECT_EQ(pl->addVertexAt(0, KvGePoint2d(0, 0), 0.5), Korv::eOk);
    EXPECT_EQ(pl->addVertexAt(1, KvGePoint2d(5, 0), 0, 0.1, 0.2), Korv::eOk);
    EXPECT_EQ(pl->addVertexAt(2, KvGePoint2d(5, 4), -1), Korv::eOk);
    pl->setClosed(true);
    pl->setElevation(2.8);
    addEntity(&db, pl);
    addEntity(&db, new KvDbText(KvGePoint3d(1, 1, 0), L"Küche 12,5 m²", styleId, 0.25, 0.5));
    auto* hatch = new KvDbHatch();
    EXPECT_EQ(hatch->setPattern(KvDbHatchDefs::kPreDefined, L"ANSI31"), Korv::eOk);
    EXPECT_EQ(hatch->setPatternScale(2), Korv::eOk);
    KvArray<KvGePoint2d> pts;
    pts.append(KvGePoint2d(0, 0));
    pts.append(KvGePoint2d(2, 0));
    pts.append(KvGePoint2d(2, 2));
    KvArray<double> bulges;
    bulges.append(0);
    bulges.append(0.3);
    bulges.append(0);
    EXPECT_EQ(hatch->appendLoop(KvDbHatchDefs::kExternal, pts, bulges), Korv::eOk);
    KvGeLineSeg2d seg(KvGePoint2d(0, 0), KvGePoint2d(1, 0));
    KvGeCircArc2d arc(KvGePoint2d(1, 0), KvGePoint2d(0, 0), 1.0);
    KvArray<void*> edges;
    edges.append(&seg);
    edges.append(&arc);
    KvArray<int> types;
    types.append(KvDbHatchDefs::kLine);
    types.append(KvDbHatchDefs::kCirArc);
    EXPECT_EQ(hatch->appendLoop(KvDbHatchDefs::kDefault, edges, types), Korv::eOk);
    addEntity(&db, hatch);
    auto* ref = new KvDbBlockReference(KvGePoint3d(3, 3, 0), blockId);
    EXPECT_EQ(ref->setScaleFactors(KvGeScale3d(2, 2, 1)), Korv::eOk);
    EXPECT_EQ(ref->setRotation(M_PI / 2), Korv::eOk);
    addEntity(&db, ref);

    // Extended data and an extension dictionary with an xrecord on the line.
    KvDbObject* o = nullptr;
    EXPECT_EQ(kvdbOpenObject(o, lineId, KvDb::kForWrite), Korv::eOk);
    resbuf* xd = kvutBuildList(1001, L"ZTEST", 1000, L"PRIORITY", 1070, 5, 1000, L"OVERHANG", 1040, 0.75, 1071, -9, 0);
    EXPECT_EQ(o->setXData(xd), Korv::eOk);
    kvutRelRb(xd);
    EXPECT_EQ(o->createExtensionDictionary(), Korv::eOk);
    KvDbObjectId xdict = o->extensionDictionary();
    o->close();
    KvDbDictionary* d = nullptr;
    EXPECT_EQ(kvdbOpenObject(d, xdict, KvDb::kForWrite), Korv::eOk);
    auto* xr = new KvDbXrecord();
    KvDbObjectId xrId;
    EXPECT_EQ(d->setAt(L"DATA", xr, xrId), Korv::eOk);
    ads_name en;
    EXPECT_EQ(kvdbGetAdsName(en, lineId), Korv::eOk);
    double p[3] = {1, 2, 3};
    resbuf* chain = kvutBuildList(1, L"a\r\nb", 40, 1.0 / 3, 70, -7, 90, 99999, 170, 2, 280, 1, 290, 0, 330, en, 340,
                                  en, 10, p, 160, int64_t(-5), 0);
    EXPECT_EQ(xr->setFromRbChain(chain), Korv::eOk);
    kvutRelRb(chain);
    xr->close();
    d->close();

    // Objects of a registered custom class, the first referring to the second.
    auto* a = new KvTestThing();
    a->value = 1;
    a->text = L"first";
    KvDbObjectId aId = addToNod(&db, L"THING_A", a);
    auto* b = new KvTestThing();
    b->value = 42;
    b->text = L"second";
    KvDbObjectId bId = addToNod(&db, L"THING_B", b);
    EXPECT_EQ(kvdbOpenObject(a, aId, KvDb::kForWrite), Korv::eOk);
    a->ref = bId;
    a->assertWriteEnabled();
    a->addPersistentReactor(bId);
    a->close();

    KvDbDatabaseSummaryInfo* info = nullptr;
    EXPECT_EQ(kvdbGetSummaryInfo(&db, info), Korv::eOk);
    EXPECT_EQ(info->setTitle(L"EFH"), Korv::eOk);
    EXPECT_EQ(info->setComments(L"line one\r\nline two"), Korv::eOk);
    EXPECT_EQ(info->addCustomSummaryInfo(L"Projekt", L"4711"), Korv::eOk);
    EXPECT_EQ(kvdbPutSummaryInfo(info), Korv::eOk);
    delete info;
    EXPECT_EQ(db.setHeaderVar(L"PDMODE", L"3"), Korv::eOk);
    EXPECT_EQ(db.setMeasurement(KvDb::kMetric), Korv::eOk);
    EXPECT_EQ(db.setLuprec(2), Korv::eOk);
}

} // namespace

TEST_F(FileTest, EveryItemTypeAndEntitySurvivesSaveAndReopen) {
    std::wstring before;
    {
        KvDbDatabase db;
        buildRichDrawing(db);
        before = kvdump::dumpDatabase(&db);
        ASSERT_EQ(db.saveAs(dir.file("rich.dwg").c_str()), Korv::eOk);
        EXPECT_FALSE(db.isModified());
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("rich.dwg").c_str()), Korv::eOk);
    std::wstring after = kvdump::dumpDatabase(&db);
    EXPECT_EQ(after, before);
    EXPECT_EQ(db.numberOfProxies(), 0);
    for (const wchar_t* needle : {L"KvDbHatch", L"KvDbBlockReference", L"KvDbPolyline", L"\"Küche 12,5 m²\"", L"1070=5",
                                  L"summary comments \"line one\\r\\nline two\"", L"KvTestThing"})
        EXPECT_NE(after.find(needle), std::wstring::npos) << kv::toUtf8(needle);

    // The reference was followed while the file was read (on demand).
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(nod), Korv::eOk);
    KvDbObject* o = nullptr;
    ASSERT_EQ(nod->getAt(L"thing_a", o, KvDb::kForRead), Korv::eOk);
    nod->close();
    auto* a = KvTestThing::cast(o);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->seenRefValue, 42);
    a->close();

    // Saving again adds nothing.
    ASSERT_EQ(db.saveAs(dir.file("rich2.dwg").c_str()), Korv::eOk);
    EXPECT_EQ(kvdump::dumpFile(dir.file("rich2.dwg").c_str()), after);
}

namespace {
// The integer of the drawing's "ZTEST" extended data on the object, -1 for none.
int ztestValue(KvDbObjectId id) {
    KvDbObjectPointer<KvDbObject> o(id, KvDb::kForRead);
    if (!o.object()) return -2;
    resbuf* rb = o->xData(L"ZTEST");
    const int v = rb && rb->rbnext ? rb->rbnext->resval.rint : -1;
    kvutRelRb(rb);
    return v;
}
void setZtest(KvDbObject* o, int value) {
    resbuf* xd = kvutBuildList(1001, L"ZTEST", 1070, value, 0);
    EXPECT_EQ(o->setXData(xd), Korv::eOk);
    kvutRelRb(xd);
}
// The persistent reactors of the object, in their order.
std::vector<KvDbObjectId> reactorsOf(KvDbObjectId id) {
    KvDbObjectPointer<KvDbObject> o(id, KvDb::kForRead);
    std::vector<KvDbObjectId> out;
    if (!o.object()) return out;
    const KvDbObjectIdArray a = o->getPersistentReactors();
    for (int i = 0; i < a.length(); ++i) out.push_back(a[i]);
    return out;
}
KvDbObjectId idOfHandle(KvDbDatabase& db, const KvDbHandle& h) {
    KvDbObjectId id;
    EXPECT_EQ(db.getKvDbObjectId(id, false, h), Korv::eOk);
    return id;
}
} // namespace

// Extended data, reactors and what a write open keeps for its cancel are made for an object
// when first used, so a drawing read makes its objects without them: an object read with them
// keeps them, and one read without them takes them later, loses them to a cancel or an undo,
// and keeps what it was given through the next save and reopen.
TEST_F(FileTest, ExtendedDataAndReactorsGivenAfterAReadSurviveCancelUndoAndTheNextReopen) {
    KvDbHandle plainH, markedH, targetH;
    {
        KvDbDatabase db;
        registerApp(&db, L"ZTEST");
        auto* marked = new KvDbLine(KvGePoint3d(0, 1, 0), KvGePoint3d(1, 1, 0));
        setZtest(marked, 7);
        const KvDbObjectId markedId = addEntity(&db, marked);
        const KvDbObjectId plainId = addEntity(&db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
        const KvDbObjectId targetId = addEntity(&db, new KvDbLine(KvGePoint3d(0, 2, 0), KvGePoint3d(1, 2, 0)));
        {
            KvDbObjectPointer<KvDbLine> m(markedId, KvDb::kForWrite);
            m->addPersistentReactor(targetId);
        }
        plainH = plainId.handle();
        markedH = markedId.handle();
        targetH = targetId.handle();
        ASSERT_EQ(db.saveAs(dir.file("first.dwg").c_str()), Korv::eOk);
    }
    {
        KvDbDatabase db(false, true);
        ASSERT_EQ(db.readDwgFile(dir.file("first.dwg").c_str()), Korv::eOk);
        const KvDbObjectId plain = idOfHandle(db, plainH), marked = idOfHandle(db, markedH),
                           target = idOfHandle(db, targetH);
        EXPECT_EQ(ztestValue(marked), 7);
        EXPECT_EQ(ztestValue(plain), -1);
        EXPECT_EQ(reactorsOf(marked), std::vector<KvDbObjectId>{target});
        // A cancel takes back what the open gave an object read without any.
        KvDbLine* p = nullptr;
        ASSERT_EQ(kvdbOpenObject(p, plain, KvDb::kForWrite), Korv::eOk);
        setZtest(p, 3);
        p->addPersistentReactor(target);
        EXPECT_EQ(p->cancel(), Korv::eOk);
        EXPECT_EQ(ztestValue(plain), -1);
        EXPECT_TRUE(reactorsOf(plain).empty());
        // An undo does too.
        db.setUndoRecording(true);
        ASSERT_EQ(db.beginUndoGroup(L"X"), Korv::eOk);
        {
            KvDbObjectPointer<KvDbLine> q(plain, KvDb::kForWrite);
            setZtest(q.object(), 4);
        }
        ASSERT_EQ(db.endUndoGroup(), Korv::eOk);
        EXPECT_EQ(ztestValue(plain), 4);
        ASSERT_EQ(db.undo(), Korv::eOk);
        EXPECT_EQ(ztestValue(plain), -1);
        // What it keeps, it hears about and files.
        struct Heard : KvDbObjectReactor {
            int modifications = 0;
            void modified(const KvDbObject*) override { ++modifications; }
        } heard;
        {
            KvDbObjectPointer<KvDbLine> q(plain, KvDb::kForWrite);
            q->addReactor(&heard);
            setZtest(q.object(), 9);
            q->addPersistentReactor(target);
        }
        EXPECT_EQ(heard.modifications, 1);
        {
            KvDbObjectPointer<KvDbLine> m(marked, KvDb::kForWrite);
            EXPECT_EQ(m->removePersistentReactor(target), Korv::eOk);
            EXPECT_EQ(m->removePersistentReactor(target), Korv::eKeyAbsent);
        }
        {
            KvDbObjectPointer<KvDbLine> t(target, KvDb::kForWrite);
            EXPECT_EQ(t->removePersistentReactor(plain), Korv::eKeyAbsent) << "an object without any";
        }
        {
            KvDbObjectPointer<KvDbLine> q(plain, KvDb::kForWrite);
            q->removeReactor(&heard);
        }
        ASSERT_EQ(db.saveAs(dir.file("second.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("second.dwg").c_str()), Korv::eOk);
    const KvDbObjectId plain = idOfHandle(db, plainH), marked = idOfHandle(db, markedH),
                       target = idOfHandle(db, targetH);
    EXPECT_EQ(ztestValue(plain), 9);
    EXPECT_EQ(ztestValue(marked), 7);
    EXPECT_EQ(reactorsOf(plain), std::vector<KvDbObjectId>{target});
    EXPECT_TRUE(reactorsOf(marked).empty());
}

TEST_F(FileTest, AWholeDrawingCopyHoldsWhatASaveWritesAndLeavesTheDrawingsNameAndState) {
    KvDbDatabase db;
    buildRichDrawing(db);
    ASSERT_EQ(db.saveAs(dir.file("named.dwg").c_str()), Korv::eOk);
    KvDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(kvdbOpenObject(space, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0));
    ASSERT_EQ(space->appendKvDbEntity(line), Korv::eOk);
    line->close();
    space->close();
    ASSERT_TRUE(db.isModified());
    KvDbDatabase* copy = nullptr;
    ASSERT_EQ(db.wblock(copy), Korv::eOk);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(kvdump::dumpDatabase(copy), kvdump::dumpDatabase(&db));
    EXPECT_TRUE(copy->filename().empty());
    EXPECT_FALSE(copy->isModified());
    EXPECT_EQ(db.filename(), dir.file("named.dwg"));
    EXPECT_TRUE(db.isModified());
    delete copy;
}

TEST_F(FileTest, UnknownClassesAndUnreadableObjectsBecomeProxiesAndWriteBackUnchanged) {
    {
        KvDbDatabase db;
        auto* t = new KvTestThing();
        t->value = 7;
        t->text = L"kept";
        addToNod(&db, L"T", t);
        ASSERT_EQ(db.saveAs(dir.file("p.dwg").c_str()), Korv::eOk);
    }
    struct Case {
        const char* name;
        int inResult;
        bool unregister;
        int reason;
    } cases[] = {{"unknown class", 0, true, 0}, {"newer version", 301, false, 301}, {"unreadable", 50, false, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvTestThing::inResult = c.inResult;
        if (c.unregister) KvTestThing::rxUninit();
        {
            KvDbDatabase db(false, true);
            ASSERT_EQ(db.readDwgFile(dir.file("p.dwg").c_str()), Korv::eOk) << "the drawing still opens";
            EXPECT_EQ(db.numberOfProxies(), 1);
            KvDbDictionary* nod = nullptr;
            EXPECT_EQ(db.getNamedObjectsDictionary(nod), Korv::eOk);
            KvDbObject* o = nullptr;
            ASSERT_EQ(nod->getAt(L"T", o, KvDb::kForRead), Korv::eOk);
            nod->close();
            auto* p = KvDbProxyObject::cast(o);
            ASSERT_NE(p, nullptr);
            EXPECT_STREQ(p->originalClassName(), L"KvTestThing");
            EXPECT_EQ(p->proxyData().reason, c.reason);
            EXPECT_EQ(p->proxyFlags(), 895);
            o->close();
            ASSERT_EQ(db.saveAs(dir.file("p-again.dwg").c_str()), Korv::eOk);
        }
        KvTestThing::inResult = 0;
        KvTestThing::rxInit();
        KvDbDatabase db(false, true);
        ASSERT_EQ(db.readDwgFile(dir.file("p-again.dwg").c_str()), Korv::eOk);
        EXPECT_EQ(db.numberOfProxies(), 0);
        KvDbDictionary* nod = nullptr;
        EXPECT_EQ(db.getNamedObjectsDictionary(nod), Korv::eOk);
        KvDbObject* o = nullptr;
        ASSERT_EQ(nod->getAt(L"T", o, KvDb::kForRead), Korv::eOk);
        nod->close();
        auto* t = KvTestThing::cast(o);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->value, 7);
        EXPECT_EQ(t->text, L"kept");
        o->close();
    }
}

// Older formats knew the test module under another name.
void oldModuleName(const KvRxClass*, std::wstring& appName, int saveVersion) {
    if (saveVersion < KvDb::kDHL_Current) appName = L"KvDbTestsOld";
}

TEST_F(FileTest, AClassAppNameCallbackDecidesTheNameWrittenPerFormat) {
    KvRxPseudoConstructor make = KvTestThing::desc()->constructor();
    KvTestThing::rxUninit();
    KvRxClass* cls =
        newKvRxClass(L"KvTestThing", L"KvDbObject", 0, 0, 895, make, L"KVTESTTHING", L"KvDbTests", &oldModuleName);
    kvrxBuildClassHierarchy();
    EXPECT_EQ(kvrxAppNameChange(cls), &oldModuleName);
    EXPECT_EQ(kvrxAppNameForSave(cls, KvDb::kDHL_Current), L"KvDbTests");
    struct Case {
        KvDb::DwgVersion version;
        const wchar_t* written;
    };
    for (const Case& c : {Case{KvDb::kDHL_1018, L"KvDbTestsOld"}, Case{KvDb::kDHL_Current, L"KvDbTests"}}) {
        {
            KvDbDatabase db;
            addToNod(&db, L"T", new KvTestThing());
            ASSERT_EQ(db.saveAs(dir.file("named.dwg").c_str(), c.version), Korv::eOk);
        }
        deleteKvRxClass(kvrxFindKvRxClass(L"KvTestThing")); // read back as a proxy, which keeps the name
        {
            KvDbDatabase db(false, true);
            ASSERT_EQ(db.readDwgFile(dir.file("named.dwg").c_str()), Korv::eOk);
            KvDbDictionary* nod = nullptr;
            ASSERT_EQ(db.getNamedObjectsDictionary(nod), Korv::eOk);
            KvDbObject* o = nullptr;
            ASSERT_EQ(nod->getAt(L"T", o, KvDb::kForRead), Korv::eOk);
            nod->close();
            auto* p = KvDbProxyObject::cast(o);
            ASSERT_NE(p, nullptr);
            EXPECT_STREQ(p->applicationDescription(), c.written);
            o->close();
        }
        newKvRxClass(L"KvTestThing", L"KvDbObject", 0, 0, 895, make, L"KVTESTTHING", L"KvDbTests", &oldModuleName);
        kvrxBuildClassHierarchy();
    }
    deleteKvRxClass(kvrxFindKvRxClass(L"KvTestThing"));
    KvTestThing::rxInit();
    kvrxBuildClassHierarchy();
    EXPECT_EQ(kvrxAppNameChange(KvTestThing::desc()), nullptr) << "a deleted class's callback is forgotten";
}

TEST_F(FileTest, DamagedFilesAreRefusedWithoutTouchingTheDatabase) {
    {
        KvDbDatabase db;
        buildRichDrawing(db);
        ASSERT_EQ(db.saveAs(dir.file("ok.dwg").c_str()), Korv::eOk);
    }
    std::ifstream in(dir.path + "/ok.dwg", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto write = [&](const std::string& content) {
        std::ofstream out(dir.path + "/bad.dwg", std::ios::binary | std::ios::trunc);
        out << content;
    };
    struct Case {
        const char* name;
        std::string content;
        Korv::ErrorStatus expected;
    };
    // A section that claims to inflate to a terabyte (found by fuzzing).
    std::string huge = std::string(bytes, 0, 8) + std::string("\x01\0\0\0\x21\0\0\0\0\0\0\0", 12);
    {
        std::string payload = "x";
        uint32_t crc =
            static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(payload.data()), 1));
        uint64_t len = 1, raw = uint64_t(1) << 40;
        huge += "HEAD" + std::string(reinterpret_cast<char*>(&len), 8) + std::string(reinterpret_cast<char*>(&crc), 4) +
                std::string("\x01", 1) + std::string(reinterpret_cast<char*>(&raw), 8) + payload;
    }
    std::string flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x5A;
    std::vector<Case> cases = {
        {"empty", "", Korv::eWrongFileFormat},
        {"not a drawing", "hello world, not a drawing", Korv::eWrongFileFormat},
        {"magic only", bytes.substr(0, 8), Korv::eFileCorrupt},
        {"truncated in the middle", bytes.substr(0, bytes.size() / 2), Korv::eFileCorrupt},
        {"last byte missing", bytes.substr(0, bytes.size() - 1), Korv::eFileCorrupt},
        {"one byte changed", flipped, Korv::eFileCorrupt},
        {"inflates beyond reason", huge, Korv::eFileCorrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.content);
        KvDbDatabase db(false, true);
        EXPECT_EQ(db.readDwgFile(dir.file("bad.dwg").c_str()), c.expected);
        EXPECT_EQ(db.allObjectIds().length(), 0) << "nothing is read from a damaged file";
    }
    KvDbDatabase db(false, true);
    EXPECT_EQ(db.readDwgFile(dir.file("missing.dwg").c_str()), Korv::eAlreadyOpen) << "76: not found";
}

namespace {
// How many temporary files of saves of `path` lie beside it.
int temporariesOf(const std::string& path) {
    const std::string folder = path.substr(0, path.find_last_of('/'));
    const std::string prefix = kvdb::temporaryPrefixOf(path.substr(path.find_last_of('/') + 1));
    int count = 0;
    DIR* d = opendir(folder.c_str());
    while (const dirent* e = d ? readdir(d) : nullptr)
        if (std::string(e->d_name).compare(0, prefix.size(), prefix) == 0) ++count;
    if (d) closedir(d);
    return count;
}
} // namespace

TEST_F(FileTest, AFailedSaveLeavesTheOldFile) {
    KvDbDatabase db;
    auto* t = new KvTestThing();
    addToNod(&db, L"T", t);
    ASSERT_EQ(db.saveAs(dir.file("a.dwg").c_str()), Korv::eOk);
    std::wstring before = kvdump::dumpFile(dir.file("a.dwg").c_str());
    registerApp(&db, L"MORE");
    KvTestThing::outFails = true;
    EXPECT_EQ(db.saveAs(dir.file("a.dwg").c_str()), Korv::eNotImplemented);
    KvTestThing::outFails = false;
    EXPECT_EQ(kvdump::dumpFile(dir.file("a.dwg").c_str()), before);
    EXPECT_EQ(temporariesOf(dir.native("a.dwg")), 0) << "no temporary file is left";
    struct stat sb;
    EXPECT_NE(db.saveAs(dir.file("no/such/folder/a.dwg").c_str()), Korv::eOk);
    ASSERT_EQ(db.saveAs(dir.file("a.dwg").c_str(), true), Korv::eOk);
    EXPECT_EQ(stat((dir.path + "/a.bak").c_str(), &sb), 0) << "a backup only when asked for";
}

namespace {
// The step at which the writer process of a kill test stops.
kvdb::ReplaceStep gKillAt = kvdb::ReplaceStep::kTemporaryOpened;
void killAtStep(kvdb::ReplaceStep step) {
    if (step == gKillAt) _exit(0);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) {
    struct stat sb;
    return stat(path.c_str(), &sb) == 0;
}
} // namespace

// A saved drawing and its backup get the permissions a plain create gives
// under the process's umask, whatever the umask.
TEST_F(FileTest, ASavedDrawingGetsThePermissionsOfAPlainCreate) {
    const struct { mode_t umask, mode; } cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {002, 0664}, {0, 0666}};
    KvDbDatabase db;
    auto* t = new KvTestThing();
    addToNod(&db, L"T", t);
    const mode_t kept = ::umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.umask);
        std::remove(dir.native("p.dwg").c_str());
        (void)::umask(c.umask);
        const Korv::ErrorStatus es = db.saveAs(dir.file("p.dwg").c_str());
        (void)::umask(kept);
        ASSERT_EQ(es, Korv::eOk);
        struct stat sb;
        ASSERT_EQ(stat(dir.native("p.dwg").c_str(), &sb), 0);
        EXPECT_EQ(sb.st_mode & 07777, c.mode);
        EXPECT_EQ(temporariesOf(dir.native("p.dwg")), 0);
    }
}

// The pieces of a replacement are written in order whatever their number
// and sizes (empty ones, more than one gathered write takes, a large one);
// a file cut to its own length or to less keeps exactly the bytes before.
TEST_F(FileTest, AReplacementWritesEveryPieceInOrderAndCutsToTheLengthAsked) {
    std::vector<std::string> texts;
    for (int i = 0; i < 300; ++i)
        texts.push_back(i % 7 == 3 ? std::string() : std::string(size_t(i % 13) + 1, char('a' + i % 26)));
    texts.push_back(std::string(size_t(3) << 20, 'Z')); // a large one last, as a section is
    std::vector<kvdb::FilePiece> pieces;
    std::string expected;
    for (const std::string& t : texts) {
        pieces.push_back({t.data(), t.size()});
        expected += t;
    }
    const std::string path = dir.native("r.bin");
    ASSERT_EQ(kvdb::replaceFileAtomically(path, pieces, false), Korv::eOk);
    EXPECT_EQ(fileBytes(path), expected);

    // Written at places of the writer's choosing, the head last, into a file
    // given 4 KB more disk than it needs; then cut. The first piece is one
    // byte ("a"), the rest goes from byte 7 on, zeros between and after.
    const size_t reserved = expected.size() + 4096;
    const std::string whole = expected.substr(0, 1) + std::string(6, '\0') + expected.substr(1) +
                              std::string(reserved - expected.size() - 6, '\0');
    const uint64_t cuts[] = {reserved, expected.size() + 6, expected.size() - 5, 10};
    for (const uint64_t cutTo : cuts) {
        SCOPED_TRACE(cutTo);
        kvdb::FileReplacement file(path);
        ASSERT_EQ(file.begin(), Korv::eOk);
        file.reserve(reserved);
        ASSERT_EQ(file.writeAt(7, std::vector<kvdb::FilePiece>(pieces.begin() + 1, pieces.end())), Korv::eOk);
        ASSERT_EQ(file.writeAt(0, {pieces[0], {"", 0}}), Korv::eOk);
        ASSERT_EQ(file.truncate(cutTo), Korv::eOk);
        ASSERT_EQ(file.commit(false), Korv::eOk);
        EXPECT_EQ(fileBytes(path), whole.substr(0, static_cast<size_t>(cutTo)));
    }
}


// A save with backup killed at each of its steps: the path always holds the
// old or the new complete drawing, and the next save or open clears the
// temporary file the killed one left.
TEST_F(FileTest, ASaveKilledAtAnyStepLeavesTheOldOrTheNewDrawing) {
    using S = kvdb::ReplaceStep;
    const struct {
        S step;
        bool newAtPath;     // the path holds the new drawing
        bool temporaryLeft; // the save's temporary file stays behind
    } cases[] = {
        {S::kTemporaryOpened, false, true}, {S::kPartWritten, false, true}, {S::kTemporarySynced, false, true},
        {S::kBackupLinked, false, true},    {S::kRenamed, true, false},     {S::kFolderSynced, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        std::string path = dir.native("k.dwg");
        std::remove(path.c_str());
        std::remove(dir.native("k.bak").c_str());
        KvDbDatabase db;
        auto* t = new KvTestThing();
        t->value = 1;
        KvDbObjectId id = addToNod(&db, L"T", t);
        ASSERT_EQ(db.saveAs(dir.file("k.dwg").c_str()), Korv::eOk);
        std::string oldBytes = fileBytes(path);
        KvTestThing* open = nullptr;
        ASSERT_EQ(kvdbOpenObject(open, id, KvDb::kForWrite), Korv::eOk);
        open->value = 2;
        open->close();

        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            gKillAt = c.step;
            kvdb::setReplaceStepHook(killAtStep);
            (void)db.saveAs(dir.file("k.dwg").c_str(), true); // ends in the hook
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer stopped at the step";
        EXPECT_EQ(temporariesOf(path), c.temporaryLeft ? 1 : 0);

        KvDbDatabase back(false, true);
        ASSERT_EQ(back.readDwgFile(dir.file("k.dwg").c_str(), _SH_DENYNO), Korv::eOk) << "a complete drawing";
        KvDbDictionary* nod = nullptr;
        ASSERT_EQ(back.getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
        KvDbObject* obj = nullptr;
        ASSERT_EQ(nod->getAt(L"T", obj, KvDb::kForRead), Korv::eOk);
        nod->close();
        EXPECT_EQ(static_cast<KvTestThing*>(obj)->value, c.newAtPath ? 2 : 1);
        obj->close();
        if (!c.newAtPath) {
            EXPECT_EQ(fileBytes(path), oldBytes) << "the old file, unchanged";
        }
        if (c.step >= S::kBackupLinked) {
            EXPECT_EQ(fileBytes(dir.native("k.bak")), oldBytes) << "the backup is whole";
        }
        EXPECT_EQ(temporariesOf(path), 0) << "opening removed what the killed save left";
    }
}

namespace {
// The id of a process that has ended.
pid_t endedProcess() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}
} // namespace

// A temporary file is removed only when provably abandoned: its process has
// ended and no one holds its lock. Files of running processes, of this
// process, held ones and names outside the pattern stay.
TEST_F(FileTest, OnlyAbandonedTemporaryFilesGoAtTheNextSave) {
    const std::string path = dir.native("t.dwg");
    const std::string prefix = kvdb::temporaryPrefixOf(path);
    const std::string dead = prefix + std::to_string(endedProcess()) + "-aB3xYz";
    const std::string deadHeld = prefix + std::to_string(endedProcess()) + "-held00";
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {dead, true},
        {deadHeld, false},                                           // its lock is held
        {prefix + std::to_string(getpid()) + "-mine00", false},      // this process's own
        {prefix + std::to_string(getppid()) + "-alive0", false},     // a running process
        {prefix + std::to_string(endedProcess()) + "-short", false}, // not the pattern
        {path + ".tmp", false},                                      // not the pattern
    };
    for (const auto& c : cases) std::ofstream(c.name) << "half a drawing";
    int held = open(deadHeld.c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    KvDbDatabase db;
    ASSERT_EQ(db.saveAs(dir.file("t.dwg").c_str()), Korv::eOk);
    for (const auto& c : cases) EXPECT_EQ(exists(c.name), !c.removed) << c.name;
    close(held);
    KvDbDatabase back(false, true);
    EXPECT_EQ(back.readDwgFile(dir.file("t.dwg").c_str(), _SH_DENYNO), Korv::eOk);
    EXPECT_FALSE(exists(deadHeld)) << "once free, the next open removes it";
}

// Four processes save one path at once, fifty rounds, half with a backup:
// every one reports success truthfully, and the path holds one complete
// drawing one of them wrote, its backup a complete one too.
TEST_F(FileTest, FourSaversOfOnePathEachWriteTheirOwnTemporaryFile) {
    const std::string path = dir.native("c.dwg");
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        const bool backup = round % 2 == 1;
        pid_t savers[4];
        for (int i = 0; i < 4; ++i) {
            savers[i] = fork();
            ASSERT_GE(savers[i], 0);
            if (savers[i] == 0) {
                KvDbDatabase db;
                auto* t = new KvTestThing();
                t->value = 100 * round + i;
                t->text.assign(static_cast<size_t>(2000 + 500 * i), L'x'); // sizes differ, so writes overlap
                addToNod(&db, L"T", t);
                const Korv::ErrorStatus saved = db.saveAs(dir.file("c.dwg").c_str(), backup);
                _exit(saved == Korv::eOk ? 0 : 1);
            }
        }
        for (pid_t pid : savers) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every saver succeeds";
        }
        EXPECT_EQ(temporariesOf(path), 0);
        for (const std::string& file : {std::string("c.dwg"), std::string("c.bak")}) {
            if (file == "c.bak" && !backup) continue;
            KvDbDatabase back(false, true);
            ASSERT_EQ(back.readDwgFile(dir.file(file).c_str(), _SH_DENYNO), Korv::eOk) << file;
            KvDbDictionary* nod = nullptr;
            ASSERT_EQ(back.getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
            KvDbObject* obj = nullptr;
            ASSERT_EQ(nod->getAt(L"T", obj, KvDb::kForRead), Korv::eOk);
            nod->close();
            const auto* thing = static_cast<KvTestThing*>(obj);
            const int saver = thing->value % 100;
            EXPECT_TRUE(saver >= 0 && saver < 4) << file;
            if (file == "c.dwg") {
                EXPECT_EQ(thing->value / 100, round) << "one of this round's drawings";
            }
            EXPECT_EQ(thing->text.size(), static_cast<size_t>(2000 + 500 * saver)) << "whole: " << file;
            obj->close();
        }
    }
}

// A full disk (a file-size limit below the drawing's size): the save fails
// with 36, the old drawing stays byte for byte and no temporary file is left.
TEST_F(FileTest, ASaveOnAFullDiskKeepsTheOldDrawing) {
    const std::string path = dir.native("full.dwg");
    // Text that does not compress, so that the file is as large as it.
    const auto noise = [](size_t n, unsigned seed) {
        std::wstring text;
        for (size_t i = 0; i < n; ++i) text += static_cast<wchar_t>(L'!' + (seed = seed * 1103515245u + 12345u) % 90u);
        return text;
    };
    KvDbDatabase db;
    auto* t = new KvTestThing();
    t->text = noise(20000, 1);
    KvDbObjectId id = addToNod(&db, L"T", t);
    ASSERT_EQ(db.saveAs(dir.file("full.dwg").c_str()), Korv::eOk);
    const std::string oldBytes = fileBytes(path);
    KvTestThing* open = nullptr;
    ASSERT_EQ(kvdbOpenObject(open, id, KvDb::kForWrite), Korv::eOk);
    open->text = noise(40000, 2);
    open->close();
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*savedSignal)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Korv::ErrorStatus es = db.saveAs(dir.file("full.dwg").c_str(), true);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedSignal);
    EXPECT_EQ(es, Korv::eFileAccess);
    EXPECT_EQ(fileBytes(path), oldBytes);
    EXPECT_EQ(temporariesOf(path), 0);
}

TEST_F(FileTest, AFolderGivenAsADrawingAnswersItsOwnStatus) {
    mkdir(dir.native("folder.dwg").c_str(), 0755);
    KvDbDatabase back(false, true);
    EXPECT_EQ(back.readDwgFile(dir.file("folder.dwg").c_str()), Korv::eIsDirectory);
    KvDbDatabase db;
    EXPECT_EQ(db.saveAs(dir.file("folder.dwg").c_str()), Korv::eIsDirectory);
    EXPECT_STREQ(Korv::korvErrorStatusText(Korv::eIsDirectory), L"is a directory");
}

TEST_F(FileTest, OpenModesTwoAndThreeShareNothingAndEverything) {
    {
        KvDbDatabase db;
        ASSERT_EQ(db.saveAs(dir.file("m.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase missing(false, true);
    EXPECT_EQ(missing.readDwgFile(dir.file("none.dwg").c_str(), KvDb::kForReadAndAllShare), Korv::eAlreadyOpen);
    KvDbDatabase owner(false, true);
    ASSERT_EQ(owner.readDwgFile(dir.file("m.dwg").c_str(), KvDb::kForReadAndWriteNoShare), Korv::eOk);
    KvDbDatabase shared(false, true);
    EXPECT_EQ(shared.readDwgFile(dir.file("m.dwg").c_str(), KvDb::kForReadAndAllShare), Korv::eAlreadyWriteOpen);
    EXPECT_EQ(owner.closeInput(), Korv::eOk);
    ASSERT_EQ(shared.readDwgFile(dir.file("m.dwg").c_str(), KvDb::kForReadAndAllShare), Korv::eOk);
    KvDbDatabase another(false, true);
    EXPECT_EQ(another.readDwgFile(dir.file("m.dwg").c_str(), KvDb::kForReadAndAllShare), Korv::eOk);
}

TEST_F(FileTest, SharingModesBetweenDatabases) {
    {
        KvDbDatabase db;
        ASSERT_EQ(db.saveAs(dir.file("s.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase exclusive(false, true);
    ASSERT_EQ(exclusive.readDwgFile(dir.file("s.dwg").c_str(), _SH_DENYRW), Korv::eOk);
    KvDbDatabase second(false, true);
    EXPECT_EQ(second.readDwgFile(dir.file("s.dwg").c_str(), _SH_DENYNO), Korv::eAlreadyWriteOpen);
    KvDbDatabase writer;
    EXPECT_EQ(writer.saveAs(dir.file("s.dwg").c_str()), Korv::eAlreadyWriteOpen);
    EXPECT_EQ(exclusive.closeInput(), Korv::eOk);
    EXPECT_EQ(second.readDwgFile(dir.file("s.dwg").c_str(), KvDb::kForReadAndReadShare), Korv::eOk);
    EXPECT_EQ(writer.saveAs(dir.file("s.dwg").c_str()), Korv::eAlreadyWriteOpen) << "the reader denies writers";
    KvDbDatabase third(false, true);
    EXPECT_EQ(third.readDwgFile(dir.file("s.dwg").c_str(), _SH_DENYNO), Korv::eOk) << "readers share";
}

TEST_F(FileTest, SharingFollowsTheWindowsTable) {
    {
        KvDbDatabase db;
        ASSERT_EQ(db.saveAs(dir.file("w.dwg").c_str()), Korv::eOk);
    }
    const std::wstring path = dir.file("w.dwg");
    // Readers that deny writing coexist, and keep writers out until they let go.
    KvDbDatabase first(false, true), second(false, true);
    ASSERT_EQ(first.readDwgFile(path.c_str(), _SH_DENYWR), Korv::eOk);
    ASSERT_EQ(second.readDwgFile(path.c_str(), _SH_DENYWR), Korv::eOk);
    EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(first.closeInput(), Korv::eOk);
    EXPECT_EQ(second.closeInput(), Korv::eOk);

    // A file open for writing (others may read) refuses a reader that denies
    // writing; a reader that denies nothing still reads.
    HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    KvDbDatabase denyWrite(false, true), denyNone(false, true);
    EXPECT_EQ(denyWrite.readDwgFile(path.c_str(), _SH_DENYWR), Korv::eAlreadyWriteOpen);
    EXPECT_EQ(denyNone.readDwgFile(path.c_str(), _SH_DENYNO), Korv::eOk);
    EXPECT_TRUE(CloseHandle(writer));
    EXPECT_EQ(denyWrite.readDwgFile(path.c_str(), _SH_DENYWR), Korv::eOk) << "the refused read left no entry behind";
}

TEST_F(FileTest, FileVersionTellsFutureDrawings) {
    KvDbDatabase db;
    EXPECT_FALSE(db.isFutureDrawing());
    ASSERT_EQ(db.saveAs(dir.file("f.dwg").c_str(), static_cast<KvDb::DwgVersion>(KvDb::kDHL_Current + 2)), Korv::eOk);
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("f.dwg").c_str()), Korv::eOk);
    EXPECT_EQ(back.originalFileVersion(), KvDb::kDHL_Current + 2);
    EXPECT_TRUE(back.isFutureDrawing());
    EXPECT_EQ(back.originalFileSavedByRelease(), L"Korvex R24");
}

// Reading another drawing leaves the drawing the user works in alone.
TEST_F(FileTest, ASideDatabaseNeverWritesIntoTheWorkingDrawing) {
    {
        KvDbDatabase db;
        buildRichDrawing(db);
        ASSERT_EQ(db.saveAs(dir.file("side.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase working;
    kvdbHostApplicationServices()->setWorkingDatabase(&working);
    working.setModified(false);
    std::wstring before = kvdump::dumpDatabase(&working);
    {
        KvDbDatabase side(false, true);
        ASSERT_EQ(side.readDwgFile(dir.file("side.dwg").c_str(), _SH_DENYNO), Korv::eOk);
        KvDbObjectIdArray ids = side.allObjectIds();
        for (const KvDbObjectId& id : ids) EXPECT_EQ(id.database(), &side);
    }
    EXPECT_FALSE(working.isModified());
    EXPECT_EQ(kvdump::dumpDatabase(&working), before);
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

TEST_F(FileTest, AnEntitysMaterialAndPlotStyleAndADimensionsOwnRecordsSurviveCopiesAndTheFile) {
    KvDbObjectId plain, dressed, dimension, records[7];
    {
        KvDbDatabase db;
        for (int i = 0; i < 7; ++i) records[i] = testkit::addBlock(db, (L"R" + std::to_wstring(i)).c_str());
        plain = addEntity(&db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
        auto* line = new KvDbLine(KvGePoint3d(0, 1, 0), KvGePoint3d(1, 1, 0));
        ASSERT_EQ(line->setVisibility(1), Korv::eOk);
        ASSERT_EQ(line->setMaterial(records[0]), Korv::eOk);
        ASSERT_EQ(line->setPlotStyleName(KvDbEntity::kPlotStyleNameById, records[1]), Korv::eOk);
        EXPECT_EQ(line->setPlotStyleName(static_cast<KvDbEntity::PlotStyleNameType>(4)), Korv::eBadInput);
        dressed = addEntity(&db, line);
        auto* dim = new KvDbRotatedDimension(0.0, KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), KvGePoint3d(2, 1, 0), L"",
                                             KvDbObjectId());
        ASSERT_EQ(dim->setDimensionTextStyle(records[2]), Korv::eOk);
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(dim->setArrowBlock(static_cast<KvDbDimension::ArrowBlock>(i), records[3 + i]), Korv::eOk);
        dimension = addEntity(&db, dim);
        ASSERT_EQ(db.saveAs(dir.file("dressed.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("dressed.dwg").c_str()), Korv::eOk);
    const auto idOf = [&db](KvDbObjectId old) {
        KvDbObjectId id;
        EXPECT_EQ(db.getKvDbObjectId(id, false, old.handle()), Korv::eOk);
        return id;
    };
    const auto recordNamed = [&db](int i) {
        KvDbBlockTable* table = nullptr;
        KvDbObjectId id;
        EXPECT_EQ(db.getBlockTable(table, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(table->getAt((L"R" + std::to_wstring(i)).c_str(), id), Korv::eOk);
        table->close();
        return id;
    };
    KvDbEntity* entity = nullptr;
    KvDbEntity::PlotStyleNameType type = KvDbEntity::kPlotStyleNameById;
    ASSERT_EQ(kvdbOpenObject(entity, idOf(plain), KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(entity->materialId().isNull());
    EXPECT_TRUE(entity->plotStyleNameId(type).isNull());
    EXPECT_EQ(type, KvDbEntity::kPlotStyleNameByLayer);
    entity->close();
    ASSERT_EQ(kvdbOpenObject(entity, idOf(dressed), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(entity->visibility(), 1) << "the flag of what follows stays out of the visibility";
    EXPECT_EQ(entity->materialId(), recordNamed(0));
    EXPECT_EQ(entity->plotStyleNameId(type), recordNamed(1));
    EXPECT_EQ(type, KvDbEntity::kPlotStyleNameById);
    std::unique_ptr<KvDbEntity> copy(KvDbEntity::cast(entity->clone()));
    entity->close();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->materialId(), recordNamed(0));
    KvDbDimension* dim = nullptr;
    ASSERT_EQ(kvdbOpenObject(dim, idOf(dimension), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(dim->dimensionTextStyle(), recordNamed(2));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dim->arrowBlock(static_cast<KvDbDimension::ArrowBlock>(i)), recordNamed(3 + i)) << i;
    EXPECT_EQ(static_cast<const KvDbRotatedDimension*>(dim)->xLine2Point(), KvGePoint3d(4, 0, 0));
    dim->close();
}

namespace {
uint64_t fnv1a(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    return h;
}
} // namespace

// The bytes a save writes are pinned for a drawing of one of everything and
// some hundred lines (files written before and after any change of the writer
// must be the same), and every section's checksum is zlib's CRC-32.
// The drawing file's filers put an entity's usual items and a line's in and out
// in one piece. Lines of every colour kind, with and without material and plot
// style, of another layer and normal, come back with every field, and a save of
// the drawing read gives the bytes of the first. Records a damaged file could
// hold (a colour method no colour has, an index 0, an item of another type)
// are left to the reading item by item, which keeps such a line as a proxy
// with the reason, as before; the other lines read whole.
TEST_F(FileTest, LinesFiledInOnePieceComeBackWholeDamagedOnesAsProxiesAndBrokenRecordsRefuseTheFile) {
    std::wstring before;
    {
        KvDbDatabase db;
        const KvDbObjectId block = testkit::addBlock(db, L"Material");
        for (int k = 0; k < 5; ++k) {
            auto* line = new KvDbLine(KvGePoint3d(k, 0.5, -2), KvGePoint3d(k + 1.25, 3, 0.125));
            if (k == 1) {
                ASSERT_EQ(line->setColorIndex(3), Korv::eOk);
            }
            if (k == 2) {
                KvCmColor rgb;
                rgb.setRGB(10, 200, 30);
                line->setColor(rgb);
                line->setLineWeight(35);
                line->setLinetypeScale(2.5);
                ASSERT_EQ(line->setThickness(0.75), Korv::eOk);
            }
            if (k == 3) {
                ASSERT_EQ(line->setVisibility(1), Korv::eOk);
                ASSERT_EQ(line->setMaterial(block), Korv::eOk);
                ASSERT_EQ(line->setPlotStyleName(KvDbEntity::kPlotStyleNameById, block), Korv::eOk);
            }
            if (k == 4) {
                ASSERT_EQ(line->setLayer(testkit::addLayer(db, L"Wand", false), false), Korv::eOk);
                ASSERT_EQ(line->setNormal(KvGeVector3d(0, 0.6, 0.8)), Korv::eOk);
            }
            addEntity(&db, line);
        }
        before = kvdump::dumpDatabase(&db);
        ASSERT_EQ(db.saveAs(dir.file("lines.dwg").c_str()), Korv::eOk);
    }
    const auto bytesOf = [this](const char* name) {
        std::ifstream in(dir.path + "/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    {
        KvDbDatabase db(false, true);
        ASSERT_EQ(db.readDwgFile(dir.file("lines.dwg").c_str(), _SH_DENYNO), Korv::eOk);
        EXPECT_EQ(kvdump::dumpDatabase(&db), before);
        EXPECT_EQ(db.numberOfProxies(), 0);
        ASSERT_EQ(db.saveAs(dir.file("again.dwg").c_str()), Korv::eOk);
    }
    const std::string bytes = bytesOf("lines.dwg");
    EXPECT_EQ(bytesOf("again.dwg"), bytes);

    // A line's record: the entity's items (layer 9 bytes, linetype 9, the colour's
    // method 2 and value 5, linetype scale 9, lineweight 3, visibility 3), then the
    // line's, its start point first (tag and three doubles).
    const auto lineAt = [&bytes](double x) {
        char start[25] = {static_cast<char>(21)}; // the tag of a 3D point
        const double p[3] = {x, 0.5, -2};
        std::memcpy(start + 1, p, 24);
        const size_t at = bytes.find(std::string(start, 25));
        EXPECT_NE(at, std::string::npos);
        return at - 40;
    };
    // The object section's checksum made right for the changed bytes.
    const auto sealed = [&bytes](std::string changed) {
        uint32_t releaseLength = 0;
        std::memcpy(&releaseLength, bytes.data() + 16, 4);
        for (size_t pos = 20 + releaseLength; pos + 17 <= changed.size();) {
            uint64_t length = 0;
            std::memcpy(&length, changed.data() + pos + 4, 8);
            if (changed.compare(pos, 4, "OBJS") == 0) {
                const auto* payload = reinterpret_cast<const Bytef*>(changed.data() + pos + 17);
                const uint32_t crc = static_cast<uint32_t>(crc32_z(0, payload, static_cast<z_size_t>(length)));
                std::memcpy(&changed[pos + 12], &crc, 4);
            }
            pos += 17 + length;
        }
        return changed;
    };
    struct Damage {
        const char* what;
        double line;      // the line's start x
        size_t offset;    // of the changed bytes in its record
        std::string with; // the bytes put there
    };
    const Damage damages[] = {
        {"a colour method no colour has", 0, 19, std::string(1, '\x63')},
        {"indexed colour 0", 1, 21, std::string(4, '\0')},
        {"linetype scale of another type", 2, 25, std::string(1, '\x09')},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::string changed = bytes;
        changed.replace(lineAt(d.line) + d.offset, d.with.size(), d.with);
        std::ofstream(dir.path + "/damaged.dwg", std::ios::binary | std::ios::trunc) << sealed(changed);
        KvDbDatabase db(false, true);
        ASSERT_EQ(db.readDwgFile(dir.file("damaged.dwg").c_str(), _SH_DENYNO), Korv::eOk);
        EXPECT_EQ(db.numberOfProxies(), 1);
        int lines = 0, proxies = 0;
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForRead), Korv::eOk);
        for (const KvDbObjectId& id : ms->ownedEntities()) {
            KvDbEntity* e = nullptr;
            ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
            if (KvDbLine::cast(e)) ++lines;
            if (auto* p = KvDbProxyEntity::cast(e)) {
                ++proxies;
                EXPECT_EQ(p->proxyData().reason, d.offset == 25 ? Korv::eWrongItemType : Korv::eInvalidFormat);
            }
            e->close();
        }
        ms->close();
        EXPECT_EQ(lines, 4);
        EXPECT_EQ(proxies, 1);
    }

    // A record whose frame is broken refuses the whole file, checksum or not,
    // and the drawing read into stays empty (it then reads the sound file).
    // Before a line's fields (at lineAt): handle (u64, 48 bytes before), class
    // (u32, 40), owner (u64, 36), reactor count (u32, 28), extension dictionary
    // (u64, 24), extended data length (u64, 16, none follows), fields length (u64, 8).
    const auto u64Bytes = [](uint64_t v) { return std::string(reinterpret_cast<const char*>(&v), 8); };
    const auto u32Bytes = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    const struct Broken {
        const char* what;
        size_t before; // bytes before the line's fields
        std::string with;
    } broken[] = {
        {"a reactor count past the section", 28, u32Bytes(0x10000000u)},
        {"extended data past the section", 16, u64Bytes(uint64_t(1) << 40)},
        {"fields past the section", 8, u64Bytes(uint64_t(1) << 40)},
        {"handle 0", 48, u64Bytes(0)},
        {"a class beyond the class table", 40, u32Bytes(1000)},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.what);
        std::string changed = bytes;
        changed.replace(lineAt(0) - b.before, b.with.size(), b.with);
        std::ofstream(dir.path + "/broken.dwg", std::ios::binary | std::ios::trunc) << sealed(changed);
        KvDbDatabase db(false, true);
        EXPECT_EQ(db.readDwgFile(dir.file("broken.dwg").c_str(), _SH_DENYNO), Korv::eFileCorrupt);
        EXPECT_EQ(db.readDwgFile(dir.file("lines.dwg").c_str(), _SH_DENYNO), Korv::eOk);
        EXPECT_EQ(kvdump::dumpDatabase(&db), before);
    }
    {
        SCOPED_TRACE("a record more counted than the section holds");
        uint32_t releaseLength = 0;
        std::memcpy(&releaseLength, bytes.data() + 16, 4);
        std::string changed = bytes;
        for (size_t pos = 20 + releaseLength; pos + 17 <= changed.size();) {
            uint64_t length = 0;
            std::memcpy(&length, changed.data() + pos + 4, 8);
            if (changed.compare(pos, 4, "OBJS") == 0) {
                uint32_t count = 0;
                std::memcpy(&count, changed.data() + pos + 17, 4);
                changed.replace(pos + 17, 4, u32Bytes(count + 1));
            }
            pos += 17 + length;
        }
        std::ofstream(dir.path + "/broken.dwg", std::ios::binary | std::ios::trunc) << sealed(changed);
        KvDbDatabase db(false, true);
        EXPECT_EQ(db.readDwgFile(dir.file("broken.dwg").c_str(), _SH_DENYNO), Korv::eFileCorrupt);
    }
}

TEST_F(FileTest, ADrawingIsWrittenToTheSameBytesWithZlibsChecksums) {
    KvDbDatabase db;
    buildRichDrawing(db);
    for (int i = 0; i < 300; ++i) addEntity(&db, new KvDbLine(KvGePoint3d(i, 0, 0), KvGePoint3d(i, 1.5, 0)));
    ASSERT_EQ(db.saveAs(dir.file("pinned.dwg").c_str()), Korv::eOk);
    std::ifstream in(dir.path + "/pinned.dwg", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 20u);
    uint32_t releaseLength = 0;
    std::memcpy(&releaseLength, bytes.data() + 16, 4);
    size_t pos = 20 + releaseLength;
    std::string tags;
    while (pos + 17 <= bytes.size()) {
        uint64_t length = 0;
        uint32_t crc = 0;
        std::memcpy(&length, bytes.data() + pos + 4, 8);
        std::memcpy(&crc, bytes.data() + pos + 12, 4);
        ASSERT_EQ(bytes[pos + 16], 0) << "sections are written plain";
        ASSERT_LE(pos + 17 + length, bytes.size());
        const auto* payload = reinterpret_cast<const Bytef*>(bytes.data() + pos + 17);
        EXPECT_EQ(crc, static_cast<uint32_t>(crc32_z(0, payload, static_cast<z_size_t>(length)))) << tags.size() / 4;
        tags += bytes.substr(pos, 4);
        pos += 17 + length;
    }
    EXPECT_EQ(tags, "HEADCLASOBJSXREFEND ");
    EXPECT_EQ(pos, bytes.size());
    EXPECT_EQ(bytes.size(), 60355u);
    EXPECT_EQ(fnv1a(bytes), 981782655844238268ull);
}

// A drawing large enough to be saved in parts the first time knows its classes
// before its records go to the file (the classes of the objects it took in, or,
// once one may have gone, numbered in a walk of their own): the file is the one
// a save that holds the whole drawing in memory writes (the figures are of such
// a save), also when a class is first met after a megabyte of records, the only
// object of a class is erased or gives its place to one of another class, a
// class files its objects under a name of their own (the records sent ahead
// then move), and when the drawing was read from a DXF file.
TEST_F(FileTest, ALargeDrawingSavedTheFirstTimeIsWrittenToTheBytesOfAWholeImage) {
    enum Change { kNone, kLateClasses, kErasedCircle, kTurnedPolyline, kRenamedThing, kReadFromDxf };
    const struct {
        const char* what;
        Change change;
        size_t bytes;
        uint64_t hash;
    } cases[] = {
        {"lines only", kNone, 1635055u, 8145412236994140468ull},
        {"a circle and an object of a class of its own after the lines", kLateClasses, 1635302u,
         5577518430466462723ull},
        {"the only circle erased", kErasedCircle, 1635055u, 14750172363374440081ull},
        {"the only 2D polyline turned into a lightweight one", kTurnedPolyline, 1635343u, 16341605199763375008ull},
        {"a thing filed under another name among the first records", kRenamedThing, 1635213u, 8286812106790523066ull},
        {"read from a DXF file", kReadFromDxf, 1635055u, 6791142869280776287ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            KvDbDatabase db;
            buildRichDrawing(db);
            KvDbObjectId circle;
            if (c.change == kErasedCircle) {
                circle = addEntity(&db, new KvDbCircle(KvGePoint3d(1, 1, 0), KvGeVector3d(0, 0, 1), 0.5));
            }
            if (c.change == kRenamedThing) addToNod(&db, L"R", new KvTestRenamedThing());
            for (int i = 0; i < 9000; ++i) addEntity(&db, new KvDbLine(KvGePoint3d(i, 0, 0), KvGePoint3d(i, 2.5, 0)));
            if (c.change == kLateClasses) {
                addEntity(&db, new KvDbCircle(KvGePoint3d(1, 1, 0), KvGeVector3d(0, 0, 1), 0.5));
                addToNod(&db, L"T", new KvTestThing());
            }
            if (c.change == kErasedCircle) {
                KvDbEntity* e = nullptr;
                ASSERT_EQ(kvdbOpenObject(e, circle, KvDb::kForWrite), Korv::eOk);
                ASSERT_EQ(e->erase(), Korv::eOk);
                e->close();
            }
            if (c.change == kTurnedPolyline) {
                KvArray<KvGePoint3d> points;
                for (const KvGePoint3d& p : {KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), KvGePoint3d(4, 3, 0)})
                    points.append(p);
                const KvDbObjectId polyline = addEntity(&db, new KvDb2dPolyline(KvDb::k2dSimplePoly, points));
                KvDbEntity* converted = nullptr;
                ASSERT_EQ(kvdbOpenObject(converted, polyline, KvDb::kForWrite), Korv::eOk);
                auto* light = new KvDbPolyline();
                ASSERT_EQ(light->convertFrom(converted, true), Korv::eOk);
                light->close();
            }
            if (c.change == kReadFromDxf) {
                ASSERT_EQ(db.dxfOut(dir.file("first.dxf").c_str()), Korv::eOk);
                KvDbDatabase read(false, true);
                ASSERT_EQ(read.dxfIn(dir.file("first.dxf").c_str()), Korv::eOk);
                ASSERT_EQ(read.saveAs(dir.file("first.dwg").c_str()), Korv::eOk);
            } else {
                ASSERT_EQ(db.saveAs(dir.file("first.dwg").c_str()), Korv::eOk);
            }
        }
        const std::string bytes = fileBytes(dir.native("first.dwg"));
        EXPECT_EQ(bytes.size(), c.bytes);
        EXPECT_EQ(fnv1a(bytes), c.hash);
        EXPECT_EQ(temporariesOf(dir.native("first.dwg")), 0);
        KvDbDatabase read(false, true);
        EXPECT_EQ(read.readDwgFile(dir.file("first.dwg").c_str(), _SH_DENYNO), Korv::eOk);
    }
}

// A drawing saved again sends its records to the file while it files them, at
// the place the file before had them; the file is the one a single save of the
// same drawing writes, also when the classes or the head in front grew or
// shrank since (the records then moved to their place), and when the drawing
// was read from the file instead of saved.
TEST_F(FileTest, ADrawingSavedAgainIsWrittenToTheBytesOfOneSave) {
    enum Change { kNone, kClassAdded, kClassGone, kLongerHead, kMuchShorterHead };
    const struct {
        Change change;
        const char* what;
    } cases[] = {
        {kNone, "unchanged"},
        {kClassAdded, "a circle added: a class more in front"},
        {kClassGone, "the only circle erased: a class less in front"},
        {kLongerHead, "a longer header variable in front"},
        {kMuchShorterHead, "a header variable 3 MB shorter: the records move back past their old end"},
    };
    // 12,000 lines of about 180 bytes fill two parts of a megabyte and a bit.
    const auto build = [](KvDbDatabase& db, Change c) {
        for (int i = 0; i < 12000; ++i) addEntity(&db, new KvDbLine(KvGePoint3d(i, 0, 0), KvGePoint3d(i, 2.5, 0)));
        if (c == kMuchShorterHead) {
            EXPECT_EQ(db.setHeaderVar(L"USERS1", std::wstring(3 << 20, L'x').c_str()), Korv::eOk);
        }
        return c == kClassGone ? addEntity(&db, new KvDbCircle(KvGePoint3d(1, 1, 0), KvGeVector3d(0, 0, 1), 0.5))
                               : KvDbObjectId();
    };
    const auto change = [](KvDbDatabase& db, Change c, KvDbObjectId circle) {
        if (c == kClassAdded) addEntity(&db, new KvDbCircle(KvGePoint3d(1, 1, 0), KvGeVector3d(0, 0, 1), 0.5));
        if (c == kClassGone) {
            KvDbEntity* e = nullptr;
            ASSERT_EQ(kvdbOpenObject(e, circle, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(e->erase(), Korv::eOk);
            e->close();
        }
        if (c == kLongerHead || c == kMuchShorterHead) {
            ASSERT_EQ(db.setHeaderVar(L"USERS1", c == kLongerHead ? L"a value longer than before" : L"x"), Korv::eOk);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string once;
        {
            KvDbDatabase db;
            const KvDbObjectId circle = build(db, c.change);
            change(db, c.change, circle);
            ASSERT_EQ(db.saveAs(dir.file("once.dwg").c_str()), Korv::eOk);
            once = fileBytes(dir.native("once.dwg"));
        }
        ASSERT_GT(once.size(), size_t(2) << 20);
        KvDbDatabase db;
        const KvDbObjectId circle = build(db, c.change);
        ASSERT_EQ(db.saveAs(dir.file("again.dwg").c_str()), Korv::eOk);
        change(db, c.change, circle);
        ASSERT_EQ(db.saveAs(dir.file("again.dwg").c_str()), Korv::eOk);
        EXPECT_TRUE(fileBytes(dir.native("again.dwg")) == once) << "saved again";
        EXPECT_EQ(temporariesOf(dir.native("again.dwg")), 0);

        KvDbDatabase read(false, true);
        ASSERT_EQ(read.readDwgFile(dir.file("once.dwg").c_str(), _SH_DENYNO), Korv::eOk);
        ASSERT_EQ(read.saveAs(dir.file("read.dwg").c_str()), Korv::eOk);
        EXPECT_TRUE(fileBytes(dir.native("read.dwg")) == once) << "read and saved";
    }
}

// A save that fails after records went to the temporary file (an object that
// cannot file itself, a disk that is full after the first megabyte) answers
// its status and leaves the old file as it was, and no temporary file: a
// drawing saved again, and a new drawing saved over the file the first time.
TEST_F(FileTest, ASaveFailingAfterRecordsWentToTheFileLeavesTheOldFile) {
    const struct {
        bool objectFails; // else the disk is full
        bool firstSave;   // a new drawing of its own is saved over the file
        Korv::ErrorStatus status;
    } cases[] = {{true, false, Korv::eNotImplemented},
                 {false, false, Korv::eFileAccess},
                 {true, true, Korv::eNotImplemented},
                 {false, true, Korv::eFileAccess}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.objectFails ? "the object fails" : "the disk is full") +
                     (c.firstSave ? ", first save" : ", saved again"));
        const auto build = [](KvDbDatabase& db) {
            for (int i = 0; i < 12000; ++i) addEntity(&db, new KvDbLine(KvGePoint3d(i, 0, 0), KvGePoint3d(i, 2.5, 0)));
            addToNod(&db, L"T", new KvTestThing()); // filed after the lines
        };
        KvDbDatabase db;
        build(db);
        ASSERT_EQ(db.saveAs(dir.file("f.dwg").c_str()), Korv::eOk);
        const std::string before = fileBytes(dir.native("f.dwg"));
        KvDbDatabase fresh;
        if (c.firstSave) build(fresh);
        KvDbDatabase& target = c.firstSave ? fresh : db;
        addEntity(&target, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 1, 0)));
        struct rlimit saved {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        void (*savedSignal)(int) = signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = (size_t(3) << 20) / 2;
        KvTestThing::outFails = c.objectFails;
        if (!c.objectFails) {
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        const Korv::ErrorStatus es = target.saveAs(dir.file("f.dwg").c_str());
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, savedSignal);
        KvTestThing::outFails = false;
        EXPECT_EQ(es, c.status);
        EXPECT_TRUE(fileBytes(dir.native("f.dwg")) == before);
        EXPECT_EQ(temporariesOf(dir.native("f.dwg")), 0);
    }
}

// A drawing of more than a megabyte, whose checksum is made of those of the
// stretches read: a byte changed anywhere (the first stretch, astride a
// stretch's end, a middle one, the part after the last whole one) is found.
TEST_F(FileTest, ABigDrawingWithOneByteChangedAnywhereIsRefused) {
    {
        KvDbDatabase db;
        for (int i = 0; i < 7000; ++i) addEntity(&db, new KvDbLine(KvGePoint3d(i, 0, 0), KvGePoint3d(i, 2, 0)));
        ASSERT_EQ(db.saveAs(dir.file("big.dwg").c_str()), Korv::eOk);
    }
    std::ifstream in(dir.path + "/big.dwg", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t stretch = size_t(256) << 10;
    ASSERT_GT(bytes.size(), 4 * stretch + 1000);
    for (size_t at : {size_t(600), stretch - 1, stretch, 2 * stretch + 77, bytes.size() - 40, size_t(0)}) {
        SCOPED_TRACE(at);
        std::string changed = bytes;
        if (at) changed[at] ^= 0x01;
        std::ofstream(dir.path + "/changed.dwg", std::ios::binary | std::ios::trunc) << changed;
        KvDbDatabase db(false, true);
        EXPECT_EQ(db.readDwgFile(dir.file("changed.dwg").c_str(), _SH_DENYNO), at ? Korv::eFileCorrupt : Korv::eOk);
    }
}

// The reader's repair of a block that holds itself passes the model space's many entities that
// are no block references without opening them: it still finds the loop through two blocks and
// removes the one reference that closes it, and every other entity comes back with its fields.
TEST_F(FileTest, ABlockThatHoldsItselfLosesTheLoopsReferenceWhenReopenedAndNothingElse) {
    std::wstring before;
    {
        KvDbDatabase db;
        const KvDbObjectId a = testkit::addBlock(db, L"A"), b = testkit::addBlock(db, L"B");
        addEntity(&db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), a);
        addEntity(&db, new KvDbBlockReference(KvGePoint3d(2, 0, 0), b), a);
        addEntity(&db, new KvDbCircle(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1), 0.5), b);
        for (int i = 0; i < 300; ++i) {
            const KvDbObjectId id = addEntity(&db, new KvDbLine(KvGePoint3d(i, 0, 0), KvGePoint3d(i, 2.5, 0)));
            if (i % 100 == 7) {
                KvDbObjectPointer<KvDbLine> line(id, KvDb::kForWrite);
                EXPECT_EQ(line->erase(), Korv::eOk);
            }
        }
        addEntity(&db, new KvDbBlockReference(KvGePoint3d(10, 20, 0), a));
        before = kvdump::dumpDatabase(&db);
        // The loop: B holds A, which holds B.
        addEntity(&db, new KvDbBlockReference(KvGePoint3d(3, 0, 0), a), b);
        ASSERT_EQ(db.saveAs(dir.file("loop.dwg").c_str()), Korv::eOk);
        ASSERT_EQ(db.dxfOut(dir.file("loop.dxf").c_str()), Korv::eOk);
    }
    {
        // Read from DXF, which makes its block references anew, the loop is found the same way.
        KvDbDatabase dxf(false, true);
        ASSERT_EQ(dxf.dxfIn(dir.file("loop.dxf").c_str()), Korv::eOk);
        ASSERT_EQ(dxf.dxfInMessages().size(), 1u);
        EXPECT_EQ(dxf.dxfInMessages()[0],
                  L"block \"A\" contains itself (A > B > A): its reference in block \"B\" was removed");
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("loop.dwg").c_str()), Korv::eOk);
    ASSERT_EQ(db.dxfInMessages().size(), 1u);
    EXPECT_EQ(db.dxfInMessages()[0],
              L"block \"A\" contains itself (A > B > A): its reference in block \"B\" was removed");
    // What is left is the drawing before the loop was drawn, field for field (the removed
    // reference's record is erased, and a dump leaves erased objects out), but for the next
    // handle, which the removed reference took.
    const auto withoutSeed = [](std::wstring dump) {
        const size_t at = dump.find(L" handseed=");
        if (at != std::wstring::npos) dump.erase(at, dump.find(L' ', at + 1) - at);
        return dump;
    };
    EXPECT_EQ(withoutSeed(kvdump::dumpDatabase(&db)), withoutSeed(before));
}

// A file from elsewhere, and our own file of the same drawing, is repaired by a walk over the
// block references it read (each block met once), not over every entity: the same references go, in the same order,
// named the same way, as by the walk over every entity of every block. Each row's file is also built in memory, block
// for block and reference for reference, and repaired by that walk. Blocks are walked in the table's order (the model
// space first); a reference to a block on the walk's path closes a cycle and is the one removed; the messages by hand.
TEST_F(FileTest, AForeignFilesSelfContainingBlocksAreRepairedAsByTheWalkOverEveryEntity) {
    struct Block {
        std::wstring name;
        std::vector<std::wstring> inserts;
    };
    struct Row {
        const char* what;
        std::vector<Block> blocks;
        std::vector<std::wstring> model; // the model space's references
        std::vector<std::wstring> expected;
    };
    const auto loop = [](const std::wstring& block, const std::wstring& chain, const std::wstring& holder) {
        return L"block \"" + block + L"\" contains itself (" + chain + L"): its reference in block \"" + holder +
               L"\" was removed";
    };
    std::vector<Block> deep; // B0 holds B1 ... B299 holds nothing: 299 below B0, 300 below the model space
    for (int i = 0; i < 300; ++i)
        deep.push_back({L"B" + std::to_wstring(i), i + 1 < 300
                                                       ? std::vector<std::wstring>{L"B" + std::to_wstring(i + 1)}
                                                       : std::vector<std::wstring>{}});
    const std::vector<Row> rows = {
        {"itself", {{L"A", {L"A"}}}, {L"A"}, {loop(L"A", L"A > A", L"A")}},
        // model > A > B > C, C's reference to B closes B > C > B.
        {"B before C",
         {{L"A", {L"B", L"C"}}, {L"B", {L"C"}}, {L"C", {L"B"}}},
         {L"A"},
         {loop(L"B", L"B > C > B", L"C")}},
        // The same blocks with A's references the other way round: model > A > C > B, B's to C.
        {"C before B",
         {{L"A", {L"C", L"B"}}, {L"B", {L"C"}}, {L"C", {L"B"}}},
         {L"A"},
         {loop(L"C", L"C > B > C", L"B")}},
        // A ring no model reference reaches, walked from A, the first block of the table.
        {"ring", {{L"A", {L"B"}}, {L"B", {L"C"}}, {L"C", {L"A"}}}, {}, {loop(L"A", L"A > B > C > A", L"C")}},
        // B twice in A: the second time B is done, nothing more.
        {"twice", {{L"A", {L"B", L"B"}}, {L"B", {L"A"}}}, {L"A", L"B"}, {loop(L"A", L"A > B > A", L"B")}},
        // Two cycles: model > A > B > A (B's), then model > C > D > C (D's); D met through A's E too.
        {"two",
         {{L"A", {L"B", L"E"}}, {L"B", {L"A"}}, {L"C", {L"D"}}, {L"D", {L"C"}}, {L"E", {L"D"}}},
         {L"A", L"C"},
         {loop(L"A", L"A > B > A", L"B"), loop(L"D", L"D > C > D", L"C")}},
        // A diamond holds no cycle: D is reached twice.
        {"diamond", {{L"A", {L"B", L"C"}}, {L"B", {L"D"}}, {L"C", {L"D"}}, {L"D", {}}}, {L"A", L"B"}, {}},
        {"300 deep",
         deep,
         {L"B0"},
         {L"blocks nest 300 deep below block \"*Model_Space\": what lies deeper than 256 is not drawn or measured"}},
    };
    const auto narrow = [](const std::wstring& s) { return std::string(s.begin(), s.end()); };
    // The references each block holds, by the block's name and the name of the block each shows.
    const auto referencesLeft = [](KvDbDatabase& db) {
        std::map<std::wstring, std::vector<std::wstring>> left;
        KvDbBlockTable* table = nullptr;
        EXPECT_EQ(db.getBlockTable(table, KvDb::kForRead), Korv::eOk);
        KvDbSymbolTableIterator* it = nullptr;
        EXPECT_EQ(table->newIterator(it), Korv::eOk);
        table->close();
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            EXPECT_EQ(it->getRecordId(id), Korv::eOk);
            KvDbObjectPointer<KvDbBlockTableRecord> block(id, KvDb::kForRead);
            std::wstring name;
            EXPECT_EQ(block->getName(name), Korv::eOk);
            for (const KvDbObjectId& e : block->entityIds()) {
                KvDbObjectPointer<KvDbBlockReference> ref(e, KvDb::kForRead);
                if (ref.openStatus() != Korv::eOk) continue;
                KvDbObjectPointer<KvDbBlockTableRecord> shown(ref->blockTableRecord(), KvDb::kForRead);
                std::wstring target;
                EXPECT_EQ(shown->getName(target), Korv::eOk);
                left[name].push_back(target);
            }
        }
        delete it;
        return left;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string text = "  0\nSECTION\n  2\nBLOCKS\n";
        const auto insert = [&](const std::wstring& name) {
            text += "  0\nINSERT\n  8\n0\n  2\n" + narrow(name) + "\n 10\n1.0\n 20\n2.0\n 30\n0.0\n";
        };
        for (const Block& b : row.blocks) {
            text += "  0\nBLOCK\n  8\n0\n  2\n" + narrow(b.name) + "\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n";
            for (const std::wstring& name : b.inserts) insert(name);
            text += "  0\nENDBLK\n  8\n0\n";
        }
        text += "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
        for (const std::wstring& name : row.model) insert(name);
        text += "  0\nENDSEC\n  0\nEOF\n";
        std::ofstream(dir.path + "/foreign.dxf", std::ios::binary | std::ios::trunc) << text;
        KvDbDatabase read(false, true);
        ASSERT_EQ(read.dxfIn(dir.file("foreign.dxf").c_str()), Korv::eOk);
        EXPECT_EQ(read.dxfInMessages(), row.expected);

        KvDbDatabase built;
        std::map<std::wstring, KvDbObjectId> ids;
        for (const Block& b : row.blocks) ids[b.name] = testkit::addBlock(built, b.name.c_str());
        for (const Block& b : row.blocks)
            for (const std::wstring& name : b.inserts)
                addEntity(&built, new KvDbBlockReference(KvGePoint3d(1, 2, 0), ids[name]), ids[b.name]);
        for (const std::wstring& name : row.model)
            addEntity(&built, new KvDbBlockReference(KvGePoint3d(1, 2, 0), ids[name]));
        std::vector<std::wstring> messages;
        kvdb::repairBlockNesting(&built, messages);
        EXPECT_EQ(messages, row.expected);
        EXPECT_EQ(referencesLeft(read), referencesLeft(built));

        // Our own file of the same drawing, its references made the model space's first and then
        // block for block from the last block to the first, so that their handles run in another
        // order than the blocks' table: read over the references it made, as by the walk over
        // every entity.
        {
            KvDbDatabase source;
            std::map<std::wstring, KvDbObjectId> made;
            for (const Block& b : row.blocks) made[b.name] = testkit::addBlock(source, b.name.c_str());
            for (const std::wstring& name : row.model)
                addEntity(&source, new KvDbBlockReference(KvGePoint3d(1, 2, 0), made[name]));
            for (auto b = row.blocks.rbegin(); b != row.blocks.rend(); ++b)
                for (const std::wstring& name : b->inserts)
                    addEntity(&source, new KvDbBlockReference(KvGePoint3d(1, 2, 0), made[name]), made[b->name]);
            ASSERT_EQ(source.dxfOut(dir.file("own.dxf").c_str()), Korv::eOk);
        }
        KvDbDatabase own(false, true);
        ASSERT_EQ(own.dxfIn(dir.file("own.dxf").c_str()), Korv::eOk);
        EXPECT_EQ(own.dxfInMessages(), row.expected);
        EXPECT_EQ(referencesLeft(own), referencesLeft(built));
    }
}

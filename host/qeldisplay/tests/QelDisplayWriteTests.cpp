// The write side of the display system: override lists (append, change,
// remove at an index, filed with the drawing), properties stored under
// "QEL_OVERRIDES", the collection object, representations that cannot be
// opened, copies of representations, set and configuration queries, and the
// properties' factory, binding, copy and transformation.
#include <gtest/gtest.h>

#include <memory>

#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/kvdb.h"
#include "kvge/KvGeMatrix3d.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/TempDir.h"

namespace {

// A record class derived from the base override record.
class TestDerivedOverride : public QelDbDispPropsOverride {
public:
    KV_DECLARE_MEMBERS(TestDerivedOverride);
    KvRxObject* clone() const override { return new TestDerivedOverride(*this); }
};
KV_DEFINE_MEMBERS_CREATABLE(TestDerivedOverride, QelDbDispPropsOverride, 0, 0, 0, nullptr, nullptr)

struct Fixture {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    KvDbObjectId lineId, rep;
    Fixture() {
        TestDerivedOverride::rxInit();
        kvrxBuildClassHierarchy();
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
        EXPECT_EQ(ms->appendKvDbEntity(lineId, line), Korv::eOk);
        line->close();
        ms->close();
        KvDbDictionary* nod = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        auto* r = new QelDbDispRep();
        EXPECT_EQ(nod->setAt(L"REP", r, rep), Korv::eOk);
        r->close();
        nod->close();
    }
    QelDbDispPropsOverride* record(KvDbObjectId props, bool derived = false) const {
        QelDbDispPropsOverride* r = derived ? new TestDerivedOverride() : new QelDbDispPropsOverride();
        EXPECT_EQ(r->setDatabaseDefaults(db.get()), Korv::eOk);
        EXPECT_EQ(r->setDispRepId(rep), Korv::eOk);
        EXPECT_EQ(r->setDispPropsId(props), Korv::eOk);
        return r;
    }
};

} // namespace

TEST(QelOverrideListTest, RecordsAreAppendedChangedRemovedAndFiled) {
    Fixture f;
    KvDbObject* line = nullptr;
    ASSERT_EQ(kvdbOpenObject(line, f.lineId, KvDb::kForRead), Korv::eOk);
    std::unique_ptr<QelDbDispPropsOverride> refused(f.record(KvDbObjectId()));
    EXPECT_EQ(qeldisplay::appendDispPropsOverride(line, refused.get()), Korv::eNeedsWriteOpen);
    ASSERT_EQ(line->upgradeOpen(), Korv::eOk);
    auto* props = new QelDbDispProps();
    KvDbObjectId propsId;
    ASSERT_EQ(qeldisplay::storeOverrideDispProps(line, props, propsId), Korv::eOk);
    KvDbObjectId refusedId;
    EXPECT_EQ(qeldisplay::storeOverrideDispProps(line, props, refusedId), Korv::eAlreadyInDb);
    ASSERT_EQ(qeldisplay::appendDispPropsOverride(line, f.record(propsId)), Korv::eOk);
    ASSERT_EQ(qeldisplay::appendDispPropsOverride(line, f.record(propsId, true)), Korv::eOk);
    ASSERT_EQ(qeldisplay::numDispPropsOverrides(line), 2);
    EXPECT_EQ(qeldisplay::dispPropsOverrideAt(line, 1)->isA(), TestDerivedOverride::desc()) << "its own class";
    // Change the first record's representation through a copy.
    std::unique_ptr<QelDbDispPropsOverride> changed = qeldisplay::dispPropsOverrideAt(line, 0);
    ASSERT_EQ(changed->setDispRepId(KvDbObjectId()), Korv::eOk);
    ASSERT_EQ(qeldisplay::setDispPropsOverrideAt(line, 0, *changed), Korv::eOk);
    EXPECT_TRUE(qeldisplay::dispPropsOverrideAt(line, 0)->dispRepId().isNull());
    EXPECT_EQ(qeldisplay::setDispPropsOverrideAt(line, 2, *changed), Korv::eInvalidIndex);
    QelDbDispPropsOverride* removed = nullptr;
    EXPECT_EQ(qeldisplay::removeDispPropsOverrideAt(line, 5, removed), Korv::eInvalidIndex);
    ASSERT_EQ(qeldisplay::removeDispPropsOverrideAt(line, 0, removed), Korv::eOk);
    std::unique_ptr<QelDbDispPropsOverride> owned(removed);
    EXPECT_TRUE(owned->dispRepId().isNull());
    EXPECT_FALSE(propsId.isErased()) << "removing a record leaves its properties";
    line->close();

    testkit::TempDir dir("overridelist");
    const std::wstring path = dir.file("list.dwg");
    ASSERT_EQ(f.db->saveAs(path.c_str()), Korv::eOk);
    KvDbDatabase again(false, true);
    ASSERT_EQ(again.readDwgFile(path.c_str()), Korv::eOk);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, again.modelSpaceId(), KvDb::kForRead), Korv::eOk);
    KvDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(ms->newIterator(it), Korv::eOk);
    KvDbEntity* read = nullptr;
    ASSERT_EQ(it->getEntity(read, KvDb::kForWrite), Korv::eOk);
    delete it;
    ms->close();
    ASSERT_EQ(qeldisplay::numDispPropsOverrides(read), 1);
    std::unique_ptr<QelDbDispPropsOverride> kept = qeldisplay::dispPropsOverrideAt(read, 0);
    EXPECT_EQ(kept->isA(), TestDerivedOverride::desc());
    QelDbDispProps* p = nullptr;
    EXPECT_EQ(kvdbOpenObject(p, kept->dispPropsId(), KvDb::kForRead), Korv::eOk);
    if (p) p->close();
    // The last record gone, the list holder goes as well.
    ASSERT_EQ(qeldisplay::removeDispPropsOverrideAt(read, 0, removed), Korv::eOk);
    delete removed;
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(read), 0);
    read->close();
}

TEST(QelOverrideListTest, TheCollectionServesFrameworkObjectsOnly) {
    Fixture f;
    KvDbObject* line = nullptr;
    ASSERT_EQ(kvdbOpenObject(line, f.lineId, KvDb::kForWrite), Korv::eOk);
    QelDispPropsOverrideCollection collection;
    EXPECT_EQ(collection.load(line), Korv::eWrongClass);
    EXPECT_EQ(collection.load(nullptr), Korv::eBadInput);
    line->close();
    QelDbDispRep* rep = nullptr;
    ASSERT_EQ(qeldisplay::openDispRep(f.rep, rep, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(collection.load(rep), Korv::eOk) << "a representation is a framework object";
    EXPECT_EQ(collection.length(), 0);
    ASSERT_EQ(collection.append(f.record(KvDbObjectId())), Korv::eOk);
    EXPECT_EQ(collection.length(), 1);
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(rep), 1);
    collection.release();
    ASSERT_EQ(rep->erase(), Korv::eOk);
    rep->close();
    // A representation that cannot be opened answers 16.
    EXPECT_EQ(qeldisplay::openDispRep(f.rep, rep, KvDb::kForRead), Korv::eNullId);
    EXPECT_EQ(qeldisplay::openDispRep(KvDbObjectId(), rep, KvDb::kForRead), Korv::eNullId);
    EXPECT_EQ(qeldisplay::openDispRep(f.lineId, rep, KvDb::kForRead), Korv::eNullId) << "not a representation";
    EXPECT_EQ(rep, nullptr);
}

TEST(QelDisplayWriteTest, CopiesSetsAndConfigurations) {
    qeldisplay::registerDispRepClass(QelDbDispRepMaterial::desc(), KvDbLine::desc(), qeldisplay::kModelView);
    KvDbDatabase db;
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    // A configuration with the plan set on top and the model set elsewhere depends on the direction.
    QelDbDispRepConfig* cfg = nullptr;
    ASSERT_EQ(kvdbOpenObject(cfg, QelDispRepManager::getConfiguration(&db, L"Standard"), KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(cfg->isViewDirectionDependent());
    ASSERT_EQ(cfg->numViewDirections(), 6);
    KvGeVector3d dir;
    KvDbObjectId set;
    ASSERT_EQ(cfg->getViewDirection(0, dir, set), Korv::eOk);
    EXPECT_EQ(dir, KvGeVector3d(0, 0, 1));
    EXPECT_EQ(set, QelDispRepManager::getDisplaySet(&db, L"Plan"));
    EXPECT_EQ(cfg->getViewDirection(6, dir, set), Korv::eInvalidIndex);
    ASSERT_EQ(cfg->getDisplayRepSet(KvGeVector3d(0, 0, 0), KvGeVector3d(0, 0, 1), set), Korv::eOk);
    EXPECT_EQ(set, QelDispRepManager::getDisplaySet(&db, L"Plan")) << "the second vector decides for a zero first";
    ASSERT_EQ(cfg->getDisplayRepSet(KvGeVector3d(1, 1, 1), KvGeVector3d(0, 0, 1), set), Korv::eOk);
    EXPECT_EQ(set, QelDispRepManager::getDisplaySet(&db, L"Model")) << "no entry: the default set";
    cfg->close();
    ASSERT_EQ(kvdbOpenObject(cfg, QelDispRepManager::getConfiguration(&db, L"Plan"), KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(cfg->isViewDirectionDependent());
    cfg->close();

    // A copy of a representation: user-defined, its own default properties,
    // listed after its class's own, and held by no set until one takes it.
    const KvDbObjectId source = QelDispRepManager::getDispRep(&db, QelDbDispRepMaterial::desc());
    ASSERT_FALSE(source.isNull());
    KvDbObjectId copy, copyProps;
    ASSERT_EQ(QelDispRepManager::copyDispRep(&db, source, L"Mine", copy, copyProps), Korv::eOk);
    KvDbObjectId refused, refusedProps;
    EXPECT_EQ(QelDispRepManager::copyDispRep(&db, source, L"Mine", refused, refusedProps), Korv::eNullPointer);
    EXPECT_EQ(QelDispRepManager::copyDispRep(&db, source, L"", refused, refusedProps), Korv::eBadInput);
    KvDbObjectIdArray reps;
    ASSERT_EQ(QelDispRepManager::getDispReps(&db, KvDbLine::desc(), reps), Korv::eOk);
    ASSERT_EQ(reps.length(), 2);
    EXPECT_EQ(reps[1], copy);
    QelDbDispRep* rep = nullptr;
    ASSERT_EQ(kvdbOpenObject(rep, copy, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(rep->isUserDefined());
    EXPECT_EQ(rep->userName(), L"Mine");
    EXPECT_STREQ(rep->displayName(), L"Mine (Model)") << "display name and user name differ";
    EXPECT_EQ(rep->defaultDispPropsId(), copyProps);
    QelDbDispProps* filed = nullptr;
    ASSERT_EQ(kvdbOpenObject(filed, copyProps, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(filed->dispRepId(), copy) << "the copy's defaults are bound to it";
    EXPECT_EQ(rep->bindDispProps(filed), Korv::eNeedsWriteOpen) << "filed properties open for read are refused";
    filed->close();
    rep->close();
    // Sets: where a representation is, and taking it out by index.
    QelDbDispRepSet* model = nullptr;
    ASSERT_EQ(kvdbOpenObject(model, QelDispRepManager::getDisplaySet(&db, L"Model"), KvDb::kForWrite), Korv::eOk);
    int index = -2;
    EXPECT_FALSE(model->containsDispRep(copy, index));
    EXPECT_EQ(index, -1);
    ASSERT_TRUE(model->containsDispRep(source, index));
    EXPECT_EQ(model->dispRepAt(index), source);
    ASSERT_EQ(model->removeDispRepAt(index), Korv::eOk);
    EXPECT_FALSE(model->containsDispRep(source, index));
    EXPECT_EQ(model->removeDispRepAt(99), Korv::eInvalidIndex);
    model->close();
    qeldisplay::unregisterDispRepClass(QelDbDispRepMaterial::desc());
}

TEST(QelDisplayWriteTest, PropertiesAreBoundCopiedAndScaled) {
    KvDbDatabase db;
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    auto* rep = new QelDbDispRepMaterial();
    KvDbObjectId repId;
    ASSERT_EQ(nod->setAt(L"MATREP", rep, repId), Korv::eOk);
    nod->close();
    std::unique_ptr<QelDbDispProps> props(rep->createDefaultDispProps());
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->isA(), QelDbDispPropsMaterial::desc()) << "the class the representation uses";
    EXPECT_EQ(props->dispRepId(), repId);
    QelDbDispProps plain;
    EXPECT_EQ(rep->attachDispProps(&plain), Korv::eWrongClass);
    EXPECT_EQ(props->copyValuesFrom(&plain), Korv::eWrongClass) << "only between properties of one class";
    QelDbDispPropsMaterial other;
    ASSERT_EQ(other.setSideMask(QelDbDispPropsMaterial::kTop), Korv::eOk);
    ASSERT_EQ(props->copyValuesFrom(&other), Korv::eOk);
    EXPECT_EQ(static_cast<QelDbDispPropsMaterial*>(props.get())->sideMask(), QelDbDispPropsMaterial::kTop);
    rep->close();

    QelDbDispPropsWindow window;
    auto* block = new QelCustomWindowBlock(L"Block");
    ASSERT_EQ(block->setInsertionOffset(KvGeVector3d(0.1, 0.2, 0)), Korv::eOk);
    ASSERT_EQ(window.addCustomBlock(block), Korv::eOk);
    auto* hatch = new QelDispCompHatch(L"Hatch");
    ASSERT_EQ(hatch->setPatternType(0), Korv::eOk);
    ASSERT_EQ(hatch->setPatternSpacing(0.05), Korv::eOk);
    ASSERT_EQ(hatch->setPatternScale(2.0), Korv::eOk);
    ASSERT_EQ(window.appendComponent(hatch), Korv::eOk);
    ASSERT_EQ(window.transformBy(KvGeMatrix3d::scaling(1000.0)), Korv::eOk);
    EXPECT_NEAR(block->insertionOffset().y, 200.0, 1e-9);
    EXPECT_NEAR(hatch->patternSpacing(), 50.0, 1e-9);
    EXPECT_DOUBLE_EQ(hatch->patternScale(), 2.0) << "a scale factor stays";
    EXPECT_FALSE(window.isAProxy());
}

// While a draw is in progress, display properties of a document's drawing are written only under
// the document's lock, even inside a command; other objects and other times keep the usual rule.
TEST(QelDisplayWriteTest, DisplayPropertiesWrittenDuringADrawNeedTheDocumentLock) {
    KvApDocManager& dm = KvApDocManager::instance();
    KvApDocument* doc = nullptr;
    ASSERT_EQ(dm.newDocument(doc), Korv::eOk);
    KvDbDatabase* db = doc->database();
    KvDbObjectId propsId, lineId;
    {
        KvDbDictionary* nod = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        auto* props = new QelDbDispProps();
        ASSERT_EQ(nod->setAt(L"PROPS", props, propsId), Korv::eOk);
        props->close();
        nod->close();
    }
    dm.setLockChecking(true);
    const auto writeOpen = [](const KvDbObjectId& id) {
        KvDbObject* object = nullptr;
        const Korv::ErrorStatus es = kvdbOpenObject(object, id, KvDb::kForWrite);
        if (object != nullptr) object->close();
        return es;
    };
    {
        KvEdCommandStack::Scope inCommand(L"TEST");
        EXPECT_EQ(writeOpen(propsId), Korv::eOk) << "no draw: a command may write";
        const QelDispRepManager::DrawScope drawing;
        EXPECT_TRUE(QelDispRepManager::isDrawing());
        EXPECT_EQ(writeOpen(propsId), Korv::eLockViolation);
        EXPECT_EQ(writeOpen(db->namedObjectsDictionaryId()), Korv::eOk) << "other objects keep the command's rule";
        KvDbObject* read = nullptr;
        ASSERT_EQ(kvdbOpenObject(read, propsId, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(read->upgradeOpen(), Korv::eLockViolation) << "an upgrade is a write open";
        read->close();
        KvAxDocLock lock(db);
        ASSERT_EQ(lock.lockStatus(), Korv::eOk);
        EXPECT_EQ(writeOpen(propsId), Korv::eOk) << "under the lock";
    }
    EXPECT_FALSE(QelDispRepManager::isDrawing());
    KvDbDatabase side;
    KvDbObjectId sideProps;
    {
        KvDbDictionary* nod = nullptr;
        ASSERT_EQ(side.getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        auto* props = new QelDbDispProps();
        ASSERT_EQ(nod->setAt(L"PROPS", props, sideProps), Korv::eOk);
        props->close();
        nod->close();
    }
    {
        const QelDispRepManager::DrawScope drawing;
        EXPECT_EQ(writeOpen(sideProps), Korv::eOk) << "a drawing without a document needs no lock";
    }
    dm.setLockChecking(false);
    {
        const QelDispRepManager::DrawScope drawing;
        EXPECT_EQ(writeOpen(propsId), Korv::eOk) << "without strict checking";
    }
    dm.closeAll();
}

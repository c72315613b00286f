// Multi-view blocks: definitions with their view blocks, references with rotation,
// scale, notes and the attribute containers made from the view blocks' attribute
// definitions; filing, copying and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kvdb/KvDbAttribute.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelObjectNotes.h"
#include "qelbase/QelDict.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"

#include "QelArchTestSupport.h"

namespace {

using qelarchtest::addBlock;

// A definition "Tisch" with a plan block (attribute NR, a constant attribute, a line) and a
// model block (attribute MAT); the id of the definition.
KvDbObjectId addTable(KvDbDatabase& db) {
    const KvDbObjectId plan = addBlock(db, L"TISCH_PLAN"), model = addBlock(db, L"TISCH_MODELL");
    testkit::addEntity(&db, new KvDbAttributeDefinition(KvGePoint3d(0.5, 0, 0), L"1", L"NR", L"Nummer"), plan);
    auto* fixed = new KvDbAttributeDefinition(KvGePoint3d(0, 0, 0), L"Holz", L"ART", L"Art");
    EXPECT_EQ(fixed->setConstant(true), Korv::eOk);
    testkit::addEntity(&db, fixed, plan);
    testkit::addEntity(&db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), plan);
    testkit::addEntity(&db, new KvDbAttributeDefinition(KvGePoint3d(0, 0, 0.75), L"Eiche", L"MAT", L"Material"), model);
    KvDbObjectId def;
    EXPECT_EQ(QelDbStyle::create(&db, QelDbMvBlockDef::desc(), L"Tisch", def), Korv::eOk);
    KvDbObjectPointer<QelDbMvBlockDef> d(def, KvDb::kForWrite);
    EXPECT_EQ(d->setDescription(L"Esstisch"), Korv::eOk);
    int index = -1;
    EXPECT_EQ(d->addViewBlock(L"Plan", plan, &index), Korv::eOk);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(d->addViewBlock(L"Model", model), Korv::eOk);
    return def;
}

std::wstring textAt(const QelDbMvBlockRef* r, int c, int i, std::wstring* tag = nullptr,
                    std::wstring* prompt = nullptr) {
    std::wstring t, p;
    const KvDbAttribute* a = nullptr;
    if (r->getAttribute(c, i, t, p, a) != Korv::eOk || !a) return L"<none>";
    if (tag) *tag = t;
    if (prompt) *prompt = p;
    return a->textStringConst();
}

TEST(QelDbMvBlock, ReferenceMakesItsAttributesFromTheViewBlocks) {
    testkit::TempDir dir;
    KvDbHandle refH, defH;
    {
        KvDbDatabase db(true, true);
        const KvDbObjectId def = addTable(db);
        defH = def.handle();
        auto* ref = new QelDbMvBlockRef;
        ASSERT_EQ(ref->setDefinitionId(def), Korv::eOk);
        ASSERT_EQ(ref->setLocation(KvGePoint3d(2, 3, 0)), Korv::eOk);
        ASSERT_EQ(ref->setRotation(KvGe::kPi / 2), Korv::eOk);
        ASSERT_EQ(ref->setScaleFactors(KvGeScale3d(2, 2, 1)), Korv::eOk);
        EXPECT_EQ(ref->createAttributes(), Korv::eNotInDatabase) << "the blocks are found through the drawing";
        const KvDbObjectId refId = testkit::addEntity(&db, ref);
        refH = refId.handle();
        KvDbObjectPointer<QelDbMvBlockRef> r(refId, KvDb::kForWrite);
        EXPECT_FALSE(r->hasAttributes());
        ASSERT_EQ(r->createAttributes(), Korv::eOk);
        EXPECT_TRUE(r->hasAttributes());
        ASSERT_EQ(r->numAttributeContainers(), 2) << "one per view block";
        ASSERT_EQ(r->numAttributes(0), 1) << "constant definitions make no attribute";
        std::wstring tag, prompt;
        EXPECT_EQ(textAt(r, 0, 0, &tag, &prompt), L"1");
        EXPECT_EQ(tag, L"NR");
        EXPECT_EQ(prompt, L"Nummer");
        // (0.5, 0) scaled by 2 and turned a quarter about (2, 3).
        std::wstring t2, p2;
        const KvDbAttribute* a = nullptr;
        ASSERT_EQ(r->getAttribute(0, 0, t2, p2, a), Korv::eOk);
        EXPECT_TRUE(a->position().isEqualTo(KvGePoint3d(2, 4, 0), KvGeTol(1e-12, 1e-12)));
        EXPECT_NEAR(a->rotation(), KvGe::kPi / 2, 1e-12);
        EXPECT_EQ(textAt(r, 1, 0), L"Eiche");
        EXPECT_EQ(r->setAttributeText(L"mat", L"Buche"), Korv::eOk) << "tags compare without letter case";
        EXPECT_EQ(r->setAttributeText(L"FEHLT", L"x"), Korv::eKeyAbsent);
        EXPECT_EQ(qelarch::setNotes(r, L"am Fenster"), Korv::eOk);
        r.close();
        ASSERT_EQ(db.saveAs(dir.file("mvblock.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("mvblock.dwg").c_str()), Korv::eOk);
    EXPECT_EQ(db.numberOfProxies(), 0);
    KvDbObjectId refId, defId;
    ASSERT_EQ(db.getKvDbObjectId(refId, false, refH), Korv::eOk);
    ASSERT_EQ(db.getKvDbObjectId(defId, false, defH), Korv::eOk);
    {
        KvDbObjectPointer<QelDbMvBlockDef> d(defId, KvDb::kForRead);
        ASSERT_EQ(d.openStatus(), Korv::eOk);
        EXPECT_EQ(d->description(), L"Esstisch");
        ASSERT_EQ(d->numViewBlocks(), 2);
        std::wstring view;
        KvDbObjectId block;
        ASSERT_EQ(d->getViewBlock(1, view, block), Korv::eOk);
        EXPECT_EQ(view, L"Model");
        KvDbObjectPointer<KvDbBlockTableRecord> b(block, KvDb::kForRead);
        ASSERT_EQ(b.openStatus(), Korv::eOk);
        std::wstring blockName;
        EXPECT_EQ(b->getName(blockName), Korv::eOk);
        EXPECT_EQ(blockName, L"TISCH_MODELL");
        std::wstring name;
        EXPECT_EQ(QelDict(L"QEL_MVBLOCK_DEFS", QelDbMvBlockDef::desc(), &db).nameOf(defId, name), Korv::eOk);
        EXPECT_EQ(name, L"Tisch");
    }
    KvDbObjectPointer<QelDbMvBlockRef> r(refId, KvDb::kForRead);
    ASSERT_EQ(r.openStatus(), Korv::eOk);
    EXPECT_EQ(r->definitionId(), defId);
    EXPECT_TRUE(r->location().isEqualTo(KvGePoint3d(2, 3, 0)));
    EXPECT_NEAR(r->rotation(), KvGe::kPi / 2, 1e-12);
    EXPECT_EQ(r->scaleFactors().sx, 2.0);
    EXPECT_TRUE(r->hasAttributes());
    ASSERT_EQ(r->numAttributeContainers(), 2);
    std::wstring tag, prompt;
    EXPECT_EQ(textAt(r, 1, 0, &tag, &prompt), L"Buche");
    EXPECT_EQ(prompt, L"Material");
    std::wstring notes;
    EXPECT_EQ(qelarch::getNotes(r, notes), Korv::eOk);
    EXPECT_EQ(notes, L"am Fenster");
    r.close();

    // A copy carries attributes of its own.
    KvDbObjectIdArray ids;
    ids.append(refId);
    KvDbIdMapping map;
    ASSERT_EQ(db.deepCloneObjects(ids, db.modelSpaceId(), map), Korv::eOk);
    KvDbIdPair pair(refId, KvDbObjectId(), false);
    ASSERT_TRUE(map.compute(pair));
    {
        KvDbObjectPointer<QelDbMvBlockRef> copy(pair.value(), KvDb::kForWrite);
        ASSERT_EQ(copy.openStatus(), Korv::eOk);
        EXPECT_EQ(copy->definitionId(), defId);
        EXPECT_EQ(copy->setAttributeText(L"NR", L"2"), Korv::eOk);
        ASSERT_EQ(copy->transformBy(KvGeMatrix3d::translation(KvGeVector3d(0, 0, 1))), Korv::eOk);
        EXPECT_NEAR(copy->attributeForWrite(0, 0)->position().z, 1.0, 1e-12) << "attributes move with the reference";
    }
    KvDbObjectPointer<QelDbMvBlockRef> again(refId, KvDb::kForRead);
    EXPECT_EQ(textAt(again, 0, 0), L"1");
}

TEST(QelDbMvBlock, BadInputIsRefusedAndChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QelDbMvBlockRef r;
    EXPECT_EQ(r.setScaleFactors(KvGeScale3d(0, 1, 1)), Korv::eBadInput);
    EXPECT_EQ(r.setScaleFactors(KvGeScale3d(1, nan, 1)), Korv::eBadInput);
    EXPECT_EQ(r.scaleFactors().sx, 1.0);
    EXPECT_EQ(r.setRotation(nan), Korv::eBadInput);
    EXPECT_EQ(r.createAttributes(), Korv::eNullId) << "no definition";
    EXPECT_EQ(r.addAttribute(0, L"p", nullptr), Korv::eBadInput);
    KvDbAttribute untagged;
    auto* noTag = new KvDbAttribute;
    EXPECT_EQ(r.addAttribute(0, L"p", noTag), Korv::eBadInput);
    delete noTag; // refused: the caller keeps it
    auto* a = new KvDbAttribute(KvGePoint3d(), L"v", L"T");
    EXPECT_EQ(r.addAttribute(-1, L"p", a), Korv::eInvalidIndex);
    EXPECT_EQ(r.addAttribute(256, L"p", a), Korv::eInvalidIndex);
    EXPECT_EQ(r.numAttributeContainers(), 0);
    EXPECT_FALSE(r.hasAttributes());
    ASSERT_EQ(r.addAttribute(2, L"p", a), Korv::eOk);
    EXPECT_EQ(r.numAttributeContainers(), 3) << "containers up to the index are made";
    std::wstring t, p;
    const KvDbAttribute* got = nullptr;
    EXPECT_EQ(r.getAttribute(2, 1, t, p, got), Korv::eInvalidIndex);
    EXPECT_EQ(r.getAttribute(3, 0, t, p, got), Korv::eInvalidIndex);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(r.attributeForWrite(-1, 0), nullptr);
    int c = 0, i = 0;
    EXPECT_EQ(r.findAttribute(L"t", c, i), Korv::eOk);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r.findAttribute(nullptr, c, i), Korv::eKeyAbsent);

    QelDbMvBlockDef d;
    EXPECT_EQ(d.addViewBlock(L"Plan", KvDbObjectId()), Korv::eBadInput);
    EXPECT_EQ(d.removeViewBlockAt(0), Korv::eInvalidIndex);
    std::wstring view;
    KvDbObjectId block;
    EXPECT_EQ(d.getViewBlock(0, view, block), Korv::eInvalidIndex);
}

} // namespace

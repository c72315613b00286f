// Display components with every property, custom and muntins blocks of window
// display properties, material display properties, user-defined
// representations and the listing of an object's overrides.
#include <gtest/gtest.h>

#include <limits>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDbDispRep.h"
#include "testkit/TempDir.h"

namespace {

// Saves the drawing and reads it back into `back`.
void reopen(KvDbDatabase& db, KvDbDatabase& back, const testkit::TempDir& dir) {
    ASSERT_EQ(db.saveAs(dir.file("disp.dwg").c_str()), Korv::eOk);
    ASSERT_EQ(back.readDwgFile(dir.file("disp.dwg").c_str()), Korv::eOk);
}

KvDbObjectId addToNod(KvDbDatabase& db, const wchar_t* key, KvDbObject* obj) {
    KvDbDictionary* nod = nullptr;
    EXPECT_EQ(db.getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(nod->setAt(key, obj, id), Korv::eOk);
    nod->close();
    obj->close();
    return id;
}

KvDbObjectId nodEntry(KvDbDatabase& db, const wchar_t* key) {
    KvDbDictionary* nod = nullptr;
    EXPECT_EQ(db.getNamedObjectsDictionary(nod), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(nod->getAt(key, id), Korv::eOk);
    nod->close();
    return id;
}

QelCustomWindowBlock* windowBlock(const wchar_t* name, KvDbObjectId block, double dx) {
    auto* b = new QelCustomWindowBlock(name);
    EXPECT_EQ(b->setBlockId(block), Korv::eOk);
    EXPECT_EQ(b->setMirrorInY(true), Korv::eOk);
    EXPECT_EQ(b->setLockAspectRatio(true), Korv::eOk);
    EXPECT_EQ(b->setInsertionPointZ(4), Korv::eOk);
    EXPECT_EQ(b->setInsertionOffset(KvGeVector3d(dx, 0, 0.1)), Korv::eOk);
    EXPECT_EQ(b->setWindowPart(3), Korv::eOk);
    EXPECT_EQ(b->setIsSashPart(true), Korv::eOk);
    return b;
}

} // namespace

TEST(QelDispCompTest, SettersRefuseValuesOutsideTheirRange) {
    QelDispCompHatch hatch(L"Hatch");
    EXPECT_EQ(hatch.setPatternType(3), Korv::eOk);
    EXPECT_EQ(hatch.setPatternType(4), Korv::eBadInput);
    EXPECT_EQ(hatch.setPatternScale(0.0), Korv::eBadInput);
    EXPECT_EQ(hatch.setPatternSpacing(-1.0), Korv::eBadInput);
    EXPECT_EQ(hatch.setLinetypeScale(0.0), Korv::eBadInput);
    EXPECT_EQ(hatch.setColorIndex(300), Korv::eBadInput);
    EXPECT_EQ(hatch.patternType(), 3);
    EXPECT_DOUBLE_EQ(hatch.patternScale(), 1.0);
    EXPECT_DOUBLE_EQ(hatch.patternSpacing(), 1.0);
    EXPECT_EQ(hatch.colorIndex(), 256) << "a new component is by layer";
    KvCmColor c;
    c.setRGB(10, 20, 30);
    EXPECT_EQ(hatch.setColor(c), Korv::eOk);
    EXPECT_TRUE(hatch.color() == c);
}

TEST(QelDbDispPropsWindowTest, CustomAndMuntinsBlocksSurviveSaveAndReopenInHostOrder) {
    testkit::TempDir dir("qelwindow");
    KvDbDatabase db(true, true);
    KvDbObjectId layer0 = db.clayer();
    KvDbObjectId blockA;
    {
        KvDbBlockTable* bt = nullptr;
        ASSERT_EQ(db.getBlockTable(bt, KvDb::kForWrite), Korv::eOk);
        auto* rec = new KvDbBlockTableRecord;
        ASSERT_EQ(rec->setName(L"Sprosse"), Korv::eOk);
        ASSERT_EQ(bt->add(blockA, rec), Korv::eOk);
        rec->close();
        bt->close();
    }
    auto* props = new QelDbDispPropsWindow;
    auto* frame = new QelDispCompEnt(L"Frame", 3);
    ASSERT_EQ(frame->setLayerId(layer0), Korv::eOk);
    ASSERT_EQ(frame->setIsByMaterialAllowed(true), Korv::eOk);
    ASSERT_EQ(frame->setLineWeight(35), Korv::eOk);
    ASSERT_EQ(props->appendComponent(frame), Korv::eOk);
    auto* glass = new QelDispCompHatch(L"Glass");
    ASSERT_EQ(glass->setPatternType(0), Korv::eOk);
    ASSERT_EQ(glass->setPatternSpacing(0.25), Korv::eOk);
    ASSERT_EQ(glass->setIsPatternDouble(true), Korv::eOk);
    ASSERT_EQ(glass->setIsOrientedToObject(true), Korv::eOk);
    ASSERT_EQ(props->appendComponent(glass), Korv::eOk);
    ASSERT_EQ(props->addCustomBlock(windowBlock(L"Block A", blockA, 0.5)), Korv::eOk);
    ASSERT_EQ(props->addCustomBlock(windowBlock(L"Block B", blockA, 1.5)), Korv::eOk);
    auto* muntins = new QelWindowMuntinsBlock(L"Muntins");
    ASSERT_EQ(muntins->setLightsHigh(2), Korv::eOk);
    ASSERT_EQ(muntins->setLightsWide(3), Korv::eOk);
    ASSERT_EQ(muntins->setMuntinWidth(0.04), Korv::eOk);
    ASSERT_EQ(muntins->setBlockName(L"Sprosse"), Korv::eOk);
    ASSERT_EQ(muntins->setHubRadius(0.2), Korv::eOk);
    ASSERT_EQ(props->addMuntinsBlock(muntins), Korv::eOk);
    QelCustomMemberBlock wrongKind;
    EXPECT_EQ(props->addCustomBlock(&wrongKind), Korv::eWrongClass) << "an opening takes no member blocks";
    EXPECT_EQ(props->addCustomBlock(nullptr), Korv::eBadInput);
    addToNod(db, L"WINDOW_PROPS", props);

    KvDbDatabase back(false, true);
    reopen(db, back, dir);
    QelDbDispPropsWindow* read = nullptr;
    ASSERT_EQ(kvdbOpenObject(read, nodEntry(back, L"WINDOW_PROPS"), KvDb::kForRead), Korv::eOk);
    std::vector<std::wstring> names;
    std::vector<QelDispComp*> comps;
    read->getDisplayComponents(names, comps);
    const std::vector<std::wstring> expected = {L"Frame", L"Glass", L"Block A", L"Block B", L"Muntins"};
    EXPECT_EQ(names, expected) << "components, custom blocks, then muntins blocks";
    ASSERT_EQ(comps.size(), 5u);
    const auto* f = QelDispCompEnt::cast(comps[0]);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->colorIndex(), 3);
    EXPECT_FALSE(f->layerId().isNull());
    EXPECT_TRUE(f->isByMaterialAllowed());
    EXPECT_EQ(f->lineWeight(), 35);
    const auto* g = QelDispCompHatch::cast(comps[1]);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->patternType(), 0);
    EXPECT_DOUBLE_EQ(g->patternSpacing(), 0.25);
    EXPECT_TRUE(g->isPatternDouble());
    EXPECT_TRUE(g->isOrientedToObject());
    const auto* b = QelCustomWindowBlock::cast(comps[3]);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->blockId().isNull(), false);
    EXPECT_TRUE(b->mirrorInY());
    EXPECT_FALSE(b->mirrorInX());
    EXPECT_TRUE(b->lockAspectRatio());
    EXPECT_EQ(b->insertionPointX(), 2);
    EXPECT_EQ(b->insertionPointZ(), 4);
    EXPECT_TRUE(b->insertionOffset().isEqualTo(KvGeVector3d(1.5, 0, 0.1)));
    EXPECT_EQ(b->windowPart(), 3);
    EXPECT_TRUE(b->isSashPart());
    const auto* m = read->muntinsBlockAt(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->lightsHigh(), 2);
    EXPECT_EQ(m->lightsWide(), 3);
    EXPECT_DOUBLE_EQ(m->muntinWidth(), 0.04);
    EXPECT_EQ(m->blockName(), L"Sprosse");
    EXPECT_DOUBLE_EQ(m->hubRadius(), 0.2);
    read->close();
}

// Height-line components keep their heights, or that they have none, through
// save and reopen; unset heights are 2 m and 1 m in the units asked for.
TEST(QelDispCompHeightLinesTest, HeightsSurviveSaveAndReopenAndUnsetOnesFollowTheUnits) {
    QelDispCompHeightLines unset(L"Height Lines");
    double higher = 0, lower = 0;
    unset.drawnHeights(1000.0, higher, lower);
    EXPECT_DOUBLE_EQ(higher, 2000.0);
    EXPECT_DOUBLE_EQ(lower, 1000.0);
    QelDispCompHeightLines set(L"Height Lines", 3);
    ASSERT_EQ(set.setHeights(0.25, 3.5), Korv::eOk);
    EXPECT_EQ(set.setHeights(std::numeric_limits<double>::quiet_NaN(), 1.0), Korv::eBadInput);
    EXPECT_EQ(set.setHeights(1.0, std::numeric_limits<double>::infinity()), Korv::eBadInput);
    set.drawnHeights(1000.0, higher, lower);
    EXPECT_DOUBLE_EQ(higher, 3.5) << "set heights are drawing units, the higher first";
    EXPECT_DOUBLE_EQ(lower, 0.25);
    QelDispCompHeightLines copy;
    ASSERT_EQ(copy.copyFrom(&set), Korv::eOk);
    EXPECT_TRUE(copy.hasHeights());
    EXPECT_DOUBLE_EQ(copy.firstHeight(), 0.25);

    testkit::TempDir dir("qelheightlines");
    KvDbDatabase db(true, true);
    auto* props = new QelDbDispPropsRoof;
    ASSERT_EQ(props->appendComponent(new QelDispCompEnt(L"Outline", 1)), Korv::eOk);
    ASSERT_EQ(props->appendComponent(set.clone()), Korv::eOk);
    ASSERT_EQ(props->appendComponent(unset.clone()), Korv::eOk);
    addToNod(db, L"ROOF_PROPS", props);
    KvDbDatabase back(false, true);
    reopen(db, back, dir);
    QelDbDispPropsRoof* read = nullptr;
    ASSERT_EQ(kvdbOpenObject(read, nodEntry(back, L"ROOF_PROPS"), KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(read->numComponents(), 3);
    auto* first = QelDispCompHeightLines::cast(read->componentAt(1));
    auto* second = QelDispCompHeightLines::cast(read->componentAt(2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->hasHeights());
    EXPECT_DOUBLE_EQ(first->firstHeight(), 0.25);
    EXPECT_DOUBLE_EQ(first->secondHeight(), 3.5);
    EXPECT_EQ(first->colorIndex(), 3);
    EXPECT_FALSE(second->hasHeights()) << "unset heights stay unset";
    read->close();
}

TEST(QelDbDispPropsTest, KindsWithoutCustomBlocksRefuseThem) {
    QelDbDispProps plain;
    auto* block = new QelCustomOpeningBlock(L"B");
    EXPECT_EQ(plain.addCustomBlock(block), Korv::eNotApplicable);
    EXPECT_EQ(plain.removeCustomBlockAt(0), Korv::eNotApplicable);
    QelDbDispPropsRoof roof;
    EXPECT_EQ(roof.addCustomBlock(block), Korv::eOk) << "the further kinds hold opening blocks";
    EXPECT_EQ(roof.numCustomBlocks(), 1);
    EXPECT_EQ(roof.removeCustomBlockAt(1), Korv::eInvalidIndex);
    QelsDbDispPropsMemberPlan member;
    auto* mb = new QelCustomMemberBlock(L"Node");
    EXPECT_EQ(member.addCustomBlock(mb), Korv::eOk);
    EXPECT_TRUE(member.isKindOf(QelsDbDispPropsMember::desc()));
    QelDbDispPropsWindow window;
    EXPECT_TRUE(window.isKindOf(QelDbDispPropsOpeningBase::desc())) << "window properties are opening properties";
}

TEST(QelDbDispPropsMaterialTest, SidesMaterialsAndSwitchesSurviveSaveAndReopen) {
    testkit::TempDir dir("qelmaterial");
    KvDbDatabase db(true, true);
    auto* props = new QelDbDispPropsMaterial;
    EXPECT_EQ(props->setSideMask(0x40), Korv::eBadInput);
    ASSERT_EQ(props->setSideMask(QelDbDispPropsMaterial::kTop | QelDbDispPropsMaterial::kBottom |
                                 QelDbDispPropsMaterial::kFront),
              Korv::eOk);
    ASSERT_EQ(props->setMaterialId(db.clayer()), Korv::eOk);
    ASSERT_EQ(props->setMappingType(QelDbDispPropsMaterial::kBoxMapping), Korv::eOk);
    ASSERT_EQ(props->setBodyMaterialId(db.clayer()), Korv::eOk);
    ASSERT_EQ(props->setDisplayHidden(true), Korv::eOk);
    ASSERT_EQ(props->setMergeCommon(true), Korv::eOk);
    addToNod(db, L"MATERIAL_PROPS", props);
    KvDbDatabase back(false, true);
    reopen(db, back, dir);
    QelDbDispPropsMaterial* read = nullptr;
    ASSERT_EQ(kvdbOpenObject(read, nodEntry(back, L"MATERIAL_PROPS"), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(read->sideMask(), 0x13);
    EXPECT_FALSE(read->materialId().isNull());
    EXPECT_TRUE(read->cutSurfaceMaterialId().isNull());
    EXPECT_FALSE(read->bodyMaterialId().isNull());
    EXPECT_EQ(read->mappingType(), QelDbDispPropsMaterial::kBoxMapping);
    EXPECT_FALSE(read->excludeFrom2D());
    EXPECT_TRUE(read->displayHidden());
    EXPECT_TRUE(read->mergeCommon());
    read->close();
}

TEST(QelDbDispRepTest, UserDefinedRepresentationsShowTheirUserName) {
    testkit::TempDir dir("qelrepname");
    KvDbDatabase db(true, true);
    auto* rep = new QelDbDispRep;
    const std::wstring className = rep->displayName();
    ASSERT_EQ(rep->setUserName(L"Plan 1-50"), Korv::eOk);
    EXPECT_EQ(rep->displayName(), className) << "not user-defined yet";
    ASSERT_EQ(rep->setIsUserDefined(true), Korv::eOk);
    EXPECT_STREQ(rep->displayName(), L"Plan 1-50");
    addToNod(db, L"REP", rep);
    KvDbDatabase back(false, true);
    reopen(db, back, dir);
    QelDbDispRep* read = nullptr;
    ASSERT_EQ(kvdbOpenObject(read, nodEntry(back, L"REP"), KvDb::kForWrite), Korv::eOk);
    EXPECT_TRUE(read->isUserDefined());
    EXPECT_EQ(read->userName(), L"Plan 1-50");
    ASSERT_EQ(read->setDisplayName(L"Grundriss"), Korv::eOk);
    EXPECT_STREQ(read->displayName(), L"Grundriss") << "a display name set on purpose wins";
    read->close();
}

// A class's standard name serves exactly that class where no name is set on a representation;
// it is not filed, so a representation read back goes by the name its class has now. A name set
// on purpose and a user name win.
TEST(QelDbDispRepTest, TheStandardNameOfAClassServesWhereNoNameIsSetAndIsNotFiled) {
    struct Restore {
        ~Restore() { qeldisplay::setStandardDisplayName(QelDbDispRep::desc(), nullptr); }
    } restore;
    testkit::TempDir dir("qelrepstandard");
    KvDbDatabase db(true, true);
    qeldisplay::setStandardDisplayName(QelDbDispRep::desc(), L"Plan");
    auto* rep = new QelDbDispRep;
    EXPECT_STREQ(rep->displayName(), L"Plan");
    EXPECT_STREQ(qeldisplay::standardDisplayName(QelDbDispRep::desc()), L"Plan");
    QelDbDispRepMaterial derived;
    EXPECT_STRNE(derived.displayName(), L"Plan") << "derived classes do not take it over";
    addToNod(db, L"REP", rep);
    KvDbDatabase back(false, true);
    reopen(db, back, dir);
    qeldisplay::setStandardDisplayName(QelDbDispRep::desc(), L"");
    QelDbDispRep* read = nullptr;
    ASSERT_EQ(kvdbOpenObject(read, nodEntry(back, L"REP"), KvDb::kForWrite), Korv::eOk);
    EXPECT_STREQ(read->displayName(), QelDbDispRep::desc()->name()) << "an empty name takes it back";
    qeldisplay::setStandardDisplayName(QelDbDispRep::desc(), L"Model");
    EXPECT_STREQ(read->displayName(), L"Model") << "the name the class has now";
    ASSERT_EQ(read->setUserName(L"Mine"), Korv::eOk);
    ASSERT_EQ(read->setIsUserDefined(true), Korv::eOk);
    EXPECT_STREQ(read->displayName(), L"Mine");
    ASSERT_EQ(read->setDisplayName(L"Grundriss"), Korv::eOk);
    EXPECT_STREQ(read->displayName(), L"Grundriss");
    read->close();
}

TEST(QelOverridesTest, AnObjectListsItsOverrides) {
    KvDbDatabase db(true, true);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    ASSERT_EQ(ms->appendKvDbEntity(line), Korv::eOk);
    ms->close();
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(line), 0);
    const KvDbObjectId repA = addToNod(db, L"REP_A", new QelDbDispRep);
    const KvDbObjectId repB = addToNod(db, L"REP_B", new QelDbDispRep);
    QelDbDispProps props;
    ASSERT_EQ(props.appendComponent(new QelDispCompEnt(L"Outline", 1)), Korv::eOk);
    ASSERT_EQ(qeldisplay::setOverride(line, repA, props), Korv::eOk);
    ASSERT_EQ(qeldisplay::setOverride(line, repB, props), Korv::eOk);
    ASSERT_EQ(qeldisplay::numDispPropsOverrides(line), 2);
    std::unique_ptr<QelDbDispPropsOverride> o = qeldisplay::dispPropsOverrideAt(line, 0);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->dispRepId(), repA);
    EXPECT_FALSE(qeldisplay::dispPropsOverrideAt(line, 2));
    line->close();
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(nullptr), 0);
}

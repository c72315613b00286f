// Level data: the flat index over plain list and custom blocks, names and kinds;
// the component records and material other data; the exchange with host
// display properties.
#include <gtest/gtest.h>

#include <memory>

#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbOtherData.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"

namespace {

// 3 plain components (entity, hatch, entity) and custom blocks A (2) and B (1).
std::unique_ptr<QzDbPropsData> sample() {
    std::unique_ptr<QzDbPropsData> d(new QzDbPropsData(QzDispPropSourceData::kStyle));
    QzDispCompEntData e1(L"Kontur"), e2(L"Achse");
    QzDispCompHatchData h(L"Schraffur");
    d->addData(&e1);
    d->addData(&h);
    d->addData(&e2);
    QzArray<QzDispCompCustomOpeningBlockData*> blocks;
    QzDispCompCustomWindowBlockData a1(L"A"), b1(L"B"), a2(L"A");
    a1.values[0] = 11;
    a2.values[0] = 12;
    blocks.Add(&a1);
    blocks.Add(&b1);
    blocks.Add(&a2);
    d->setDispCompCustomWindowBlockData(blocks);
    return d;
}

std::wstring nameAt(const QzDbPropsData& d, int64_t i) {
    QzDispCompData* c = nullptr;
    if (!d.getDataAt(i, c)) return L"<none>";
    std::wstring n = c->name() ? c->name() : L"";
    delete c;
    return n;
}

} // namespace

TEST(QzDbPropsData, FlatIndexOverPlainListAndBlocks) {
    auto d = sample();
    ASSERT_EQ(d->numComponents(), 6);
    QzDispCompData* c = nullptr;
    ASSERT_TRUE(d->getDataAt(3, c));
    ASSERT_EQ(c->compType(), QzDispCompData::kCustomWindowBlock);
    EXPECT_EQ(static_cast<QzDispCompCustomWindowBlockData*>(c)->values[0], 11) << "the first block's first component";
    delete c;
    c = reinterpret_cast<QzDispCompData*>(1);
    EXPECT_FALSE(d->getDataAt(6, c));
    EXPECT_EQ(c, nullptr);
    EXPECT_FALSE(d->getDataAt(-1, c));
    EXPECT_EQ(nameAt(*d, 5), L"B");
    // Removing a block's only component removes the block.
    ASSERT_TRUE(d->removeDataAt(5));
    std::unique_ptr<QzDispCompData> gone(d->customData(L"B", 0));
    EXPECT_EQ(gone, nullptr) << "block B went with its component";
    ASSERT_TRUE(d->removeDataAt(4));
    QzArray<QzCustomBlockData*> blocks = d->customBlockData();
    ASSERT_EQ(blocks.GetSize(), 1);
    EXPECT_EQ(blocks[0]->components.GetSize(), 1);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) delete blocks[i];
}

TEST(QzDbPropsData, InsertingAtTheEnds) {
    QzDispCompData x(L"X");
    auto d = sample();
    QzDbTree node(L"kStyle");
    node.setNodeData(d.release());
    auto* data = static_cast<QzDbPropsData*>(node.nodeData());
    node.setStatus(QzDbAbstractTree::kUnchanged);
    ASSERT_TRUE(data->insertDataAt(-5, &x));
    EXPECT_EQ(nameAt(*data, 0), L"X");
    EXPECT_TRUE(node.isDirty());
    ASSERT_TRUE(data->insertDataAt(data->numComponents(), &x));
    EXPECT_EQ(nameAt(*data, data->numComponents() - 1), L"X") << "appended to the last block";
    // Without custom blocks the end of the plain list is the end.
    QzDbPropsData plain;
    QzDispCompEntData e(L"E");
    plain.addData(&e);
    ASSERT_TRUE(plain.insertDataAt(7, &x));
    EXPECT_EQ(plain.numComponents(), 2);
    EXPECT_EQ(nameAt(plain, 1), L"X");
    EXPECT_EQ(plain.customBlockData().GetSize(), 0);
}

TEST(QzDbPropsData, NamesAndOutOfRangeCustomData) {
    auto d = sample();
    std::unique_ptr<QzDispCompData> byCut(d->data(L"Kontur (grob)", 0));
    EXPECT_EQ(byCut, nullptr) << "the cut keeps the blank: \"Kontur \" is not \"Kontur\"";
    QzDispCompEntData suffixed(L"Kontur (fein)");
    d->addData(&suffixed);
    std::unique_ptr<QzDispCompData> bySuffix(d->data(L"Kontur (x)", 0));
    ASSERT_NE(bySuffix, nullptr);
    EXPECT_STREQ(bySuffix->name(), L"Kontur (fein)");
    std::unique_ptr<QzDispCompData> bare(d->data(L"Kontur", 7));
    ASSERT_NE(bare, nullptr);
    EXPECT_STREQ(bare->name(), L"Kontur");
    std::unique_ptr<QzDispCompData> inBlock(d->customData(L"A", 1));
    ASSERT_NE(inBlock, nullptr);
    EXPECT_EQ(d->customData(L"A", 2), nullptr) << "past the block's end";
    EXPECT_EQ(d->customData(L"A", -1), nullptr);
    EXPECT_EQ(d->customData(L"C", 0), nullptr);
}

TEST(QzDbPropsData, KindsCountsAndSetters) {
    auto d = sample();
    EXPECT_EQ(d->numEntComponents(), 2);
    EXPECT_EQ(d->numHatchComponents(), 1);
    EXPECT_EQ(d->numComponentsOfType(QzDispCompData::kCustomWindowBlock), 3);
    QzArray<QzDispCompEntData> none;
    d->setDispCompEntData(none);
    EXPECT_EQ(d->numEntComponents(), 0);
    EXPECT_EQ(d->numHatchComponents(), 1) << "the hatch's type code protects it";
    QzDispCompEntData v(L"neu");
    EXPECT_FALSE(d->setEntDataAt(0, v));
    QzArray<QzDispCompCustomMemberBlockData> members;
    for (const wchar_t* n : {L"A", L"B", L"A"}) members.Add(QzDispCompCustomMemberBlockData(n));
    d->setDispCompCustomMemberData(members);
    QzArray<QzCustomBlockData*> blocks = d->customBlockData();
    ASSERT_EQ(blocks.GetSize(), 2);
    EXPECT_EQ(blocks[0]->components.GetSize(), 2);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) delete blocks[i];
    QzArray<QzDispCompCustomOpeningBlockData*> opening;
    QzDispCompCustomOpeningBlockData plainOpening(L"O");
    opening.Add(&plainOpening);
    d->setDispCompCustomWindowBlockData(opening);
    EXPECT_EQ(d->customBlockData().GetSize(), 0) << "type 3 is not filed";
    QzDbDispPropsMaterialOther other;
    other.setTop(true);
    d->setOtherData(other);
    std::unique_ptr<QzDbAbstractOtherData> o1(d->otherData()), o2(d->otherData());
    EXPECT_NE(o1.get(), o2.get());
}

TEST(DispCompRecords, DefaultsEqualityAndNames) {
    QzDispCompEntData e;
    EXPECT_EQ(e.name(), nullptr);
    EXPECT_TRUE(e.color.isByBlock());
    EXPECT_EQ(e.lineweight, -2);
    EXPECT_TRUE(e.visible);
    QzDispCompEntData f(L"");
    EXPECT_EQ(f.name(), nullptr);
    e.linetypeScale = 0.5;
    f.linetypeScale = 0.5000008;
    EXPECT_TRUE(e == f);
    f.linetypeScale = 0.500002;
    EXPECT_FALSE(e == f);
    QzDispCompHatchData named(L"Schraffur");
    std::unique_ptr<QzDispCompData> c(named.clone());
    EXPECT_STREQ(c->name(), L"Schraffur");
    EXPECT_NE(c->name(), named.name());
    EXPECT_EQ(c->compType(), QzDispCompData::kDispCompHatch);
}

TEST(DispCompRecords, HatchLabelsAndPatternRules) {
    QelDispCompHatch comp;
    ASSERT_EQ(comp.setPatternName(L"AR-CONC"), Korv::eOk);
    QzDispCompHatchData h(L"H");
    h.patternName = QzDispCompHatchData::userDefinedDoubleLabel();
    h.doubleHatch = false;
    h.patternType = 1;
    ASSERT_EQ(h.setDispComp(comp), Korv::eOk);
    EXPECT_EQ(comp.patternType(), 0);
    EXPECT_TRUE(comp.isPatternDouble());
    // A pattern equal to the component's sets the type only; "ANSI31" is set again.
    QelDispCompHatch same;
    ASSERT_EQ(same.setPatternName(L"AR-CONC"), Korv::eOk);
    ASSERT_EQ(same.setPatternType(1), Korv::eOk);
    QzDispCompHatchData conc(L"H");
    conc.patternName = L"AR-CONC";
    conc.patternType = 2;
    ASSERT_EQ(conc.setDispComp(same), Korv::eOk);
    EXPECT_EQ(same.patternType(), 2);
    EXPECT_EQ(same.patternName(), L"AR-CONC");
    QzDispCompHatchData ansi(L"H");
    ansi.patternName = L"ANSI31";
    ASSERT_EQ(ansi.setDispComp(same), Korv::eOk);
    EXPECT_EQ(same.patternName(), L"ANSI31");
    QelDispCompHatch solid;
    ASSERT_EQ(solid.setPatternType(3), Korv::eOk);
    QzDispCompHatchData read;
    read = solid;
    EXPECT_EQ(read.patternName, QzDispCompHatchData::solidFillLabel());
    EXPECT_EQ(QzDispCompHatchData::solidFillLabel(), CString(L"SOLIDFILL"));
    // A failing setter in the middle is still reported.
    QzDispCompHatchData bad(L"H");
    bad.patternName = L"ANSI37";
    bad.scale = -1;
    EXPECT_EQ(bad.setDispComp(solid), Korv::eBadInput);
}

TEST(DispPropsMaterialOther, SideMaskAndCopies) {
    QelDbDispPropsMaterial host;
    ASSERT_EQ(host.setSideMask(0x13), Korv::eOk);
    QzDbDispPropsMaterialOther rec;
    rec.setSideMask(host.sideMask());
    EXPECT_TRUE(rec.top());
    EXPECT_TRUE(rec.bottom());
    EXPECT_TRUE(rec.front());
    EXPECT_FALSE(rec.left());
    EXPECT_EQ(rec.sideMask(), 0x13);
    ASSERT_EQ(rec.setDisableCustomBlocks(true), Korv::eOk);
    std::unique_ptr<QzDbDispPropsMaterialOther> copy(static_cast<QzDbDispPropsMaterialOther*>(rec.clone()));
    EXPECT_FALSE(copy->disableCustomBlocks());
    EXPECT_EQ(copy->sideMask(), 0x13);
    rec.clear();
    EXPECT_FALSE(rec.disableCustomBlocks());
    EXPECT_TRUE(rec.top()) << "clear keeps the material fields";
    copy->copyFrom(nullptr);
    EXPECT_EQ(copy->sideMask(), 0x13);
}

// The filed form of catalogue trees: every version read, version 12 written, and damaged
// data refused without a half-read tree.
#include "GaebTestUtil.h"

namespace {

using gaebtest::CountedTape;
using gaebtest::group;
using gaebtest::position;

JnDbExtCatalogDataGroup sampleTree() {
    JnDbExtCatalogDataGroup p = position(L"Mauerwerk", L"K,7", 1, 12.5);
    p.setCurrency(L"EUR");
    p.setFormula(L"A*h");
    JnDbDataParameters params;
    JnDbDataParameters::JnDbParamData a, h;
    a.mName = L"A";
    a.mDescription = L"Fläche";
    a.mValue = 3;
    h.mName = L"h";
    h.mbUndefined = true;
    h.mValue = 9; // not filed
    params.add(a);
    params.add(h);
    p.setFormParams(params);
    p.setQuantityUnit(L"m2");
    p.setDescription(L"Wand\r\nzweite Zeile");
    p.setInternalCode(L"000001.x");
    p.setDINCode(330);
    p.setExtraCode(L"K,7,1,2,3");
    p.setUICode(L"012345");
    JnDbExtCatalogDataGroup inner = group(L"innen", {p});
    inner.setDescription(L"Gruppe");
    inner.setCode(L"G1");
    JnDbExtCatalogDataGroup root = group(L"root", {inner, position(L"zwei", L"2")});
    root.setCatalogType(0);
    return root;
}

// Writes the values of one position as a filer of `version` would have them.
void writeOldPosition(KvDbDwgFiler& f, int version, const wchar_t* code, const wchar_t* extra) {
    f.writeUInt8(0);
    f.writeString(L"alt");
    f.writeString(code);
    f.writeString(L"EUR");
    f.writeString(L"L*b");
    if (version >= 8) f.writeUInt32(0);
    f.writeDouble(4.5);
    f.writeString(L"m");
    f.writeString(L"Beschreibung");
    f.writeUInt8(0);
    f.writeString(L"int");
    if (version >= 7) f.writeInt32(12);
    if (version >= 10) f.writeString(extra);
}

TEST(CatalogueFiling, Version12RoundTripIsEqualFieldByField) {
    const JnDbExtCatalogDataGroup tree = sampleTree();
    CountedTape tape;
    ASSERT_EQ(tree.dwgOutFields(&tape, 12), Korv::eOk);
    JnDbExtCatalogDataGroup back;
    back.setCatalogType(0);
    ASSERT_EQ(back.dwgInFields(&tape, 12), Korv::eOk);
    EXPECT_TRUE(tape.tape.empty()) << "reader and writer agree on every value";
    ASSERT_EQ(back.getChilds().GetSize(), 2);
    const auto& inner = back.getChilds()[0];
    EXPECT_EQ(inner.getName(), L"innen");
    EXPECT_EQ(inner.getCode(), L"G1");
    EXPECT_EQ(inner.getDescription(), L"Gruppe");
    const auto& p = inner.getChilds()[0];
    JnDbExtCatalogDataGroup expected = tree.getChilds()[0].getChilds()[0];
    JnDbDataParameters params = expected.getFormParams();
    params.getParams()[1].mValue = 0; // an undefined parameter comes back as 0
    expected.setCatalogType(0);
    expected.setFormParams(params);
    EXPECT_TRUE(static_cast<const JnDbExtCatalogData&>(p) == expected);
    EXPECT_EQ(p.getFormParams().getParams()[1].mValue, 0);
    EXPECT_EQ(p.getUICode(), L"012345");
    EXPECT_EQ(p.getCatalogType(), 0) << "entries take the style's catalogue type";
}

TEST(CatalogueFiling, AnUnsetRootTypeIsFiledAs255) {
    JnDbExtCatalogDataGroup root = group(L"r", {position(L"p", L"1")});
    root.setType(-1);
    CountedTape tape;
    ASSERT_EQ(root.dwgOutFields(&tape, 12), Korv::eOk);
    EXPECT_EQ(std::any_cast<Korv::UInt8>(tape.tape.front()), 255);
    JnDbExtCatalogDataGroup back;
    ASSERT_EQ(back.dwgInFields(&tape, 12), Korv::eOk);
    EXPECT_EQ(back.getType(), 255);
    EXPECT_EQ(back.getName(), L"r");
    EXPECT_EQ(back.getChilds().GetSize(), 1);
}

TEST(CatalogueFiling, OlderVersions) {
    { // version 11, Heinze: the code is the formatted extra code, the UI code the old code
        CountedTape tape;
        writeOldPosition(tape, 11, L"old", L"ab.cd.0001200034");
        JnDbExtCatalogDataGroup p;
        p.setCatalogType(2);
        ASSERT_EQ(p.dwgInFields(&tape, 11), Korv::eOk);
        EXPECT_EQ(p.getCode(), L"ab,cd,12,34");
        EXPECT_EQ(p.getUICode(), L"old");
        EXPECT_EQ(p.getExtraCode(), L"");
    }
    { // version 11, DBD: the UI code is the code
        CountedTape tape;
        writeOldPosition(tape, 11, L"K,7", L"K,7,1,2,3");
        JnDbExtCatalogDataGroup p;
        p.setCatalogType(0);
        ASSERT_EQ(p.dwgInFields(&tape, 11), Korv::eOk);
        EXPECT_EQ(p.getUICode(), L"K,7");
        EXPECT_EQ(p.getExtraCode(), L"K,7,1,2,3");
    }
    { // version 7: no extra code, parameters from the formula
        CountedTape tape;
        writeOldPosition(tape, 7, L"c", L"");
        JnDbExtCatalogDataGroup p;
        p.setCatalogType(0);
        ASSERT_EQ(p.dwgInFields(&tape, 7), Korv::eOk);
        EXPECT_EQ(p.getDINCode(), 12);
        // Unassigned, every keyword counts: "b" is the keyword B (automatic, first),
        // "L" a custom parameter.
        ASSERT_EQ(p.getFormParams().getParams().GetSize(), 2);
        EXPECT_EQ(p.getFormParams().getParams()[0].mName, L"b");
        EXPECT_TRUE(p.getFormParams().getParams()[0].mbUndefined);
        EXPECT_EQ(p.getFormParams().getParams()[1].mName, L"L");
        EXPECT_TRUE(tape.tape.empty());
    }
    { // version 8 groups have no description
        CountedTape tape;
        tape.writeUInt8(1);
        tape.writeString(L"g");
        tape.writeString(L"c");
        tape.writeUInt32(0);
        JnDbExtCatalogDataGroup g;
        ASSERT_EQ(g.dwgInFields(&tape, 8), Korv::eOk);
        EXPECT_EQ(g.getDescription(), L"");
        EXPECT_TRUE(tape.tape.empty());
    }
}

TEST(CatalogueFiling, DamagedDataGivesTheFirstFailureAndAResetTree) {
    const JnDbExtCatalogDataGroup tree = sampleTree();
    CountedTape full;
    ASSERT_EQ(tree.dwgOutFields(&full, 12), Korv::eOk);
    const size_t n = full.tape.size();
    for (size_t keep : {size_t(0), size_t(1), size_t(4), n / 2, n - 1}) {
        CountedTape shortTape;
        shortTape.tape.assign(full.tape.begin(), full.tape.begin() + static_cast<long>(keep));
        JnDbExtCatalogDataGroup back;
        back.setCatalogType(0);
        const Korv::ErrorStatus es = back.dwgInFields(&shortTape, 12);
        // The read that fails, or a child count the data left cannot hold.
        EXPECT_TRUE(es == Korv::eEndOfFile || es == Korv::eInvalidFormat) << keep << " " << es;
        EXPECT_EQ(back.getChilds().GetSize(), 0) << keep;
        EXPECT_EQ(back.getName(), L"") << keep;
        EXPECT_EQ(back.getCatalogType(), 0) << keep;
    }
    { // a child count beyond the data
        CountedTape tape;
        tape.writeUInt8(1);
        tape.writeString(L"g");
        tape.writeString(L"c");
        tape.writeUInt32(4000000000u);
        JnDbExtCatalogDataGroup g;
        EXPECT_EQ(g.dwgInFields(&tape, 12), Korv::eInvalidFormat);
        EXPECT_EQ(g.getChilds().GetSize(), 0);
    }
    { // nesting deeper than the limit
        CountedTape tape;
        for (int i = 0; i < JnDbExtCatalogDataGroup::kMaxFiledDepth + 5; ++i) {
            tape.writeUInt8(1);
            tape.writeString(L"g");
            tape.writeString(L"c");
            tape.writeUInt32(1);
        }
        JnDbExtCatalogDataGroup g;
        EXPECT_EQ(g.dwgInFields(&tape, 12), Korv::eInvalidFormat);
        EXPECT_EQ(g.getChilds().GetSize(), 0);
    }
    JnDbExtCatalogDataGroup g;
    EXPECT_EQ(g.dwgInFields(nullptr, 12), Korv::eNothingThere);
    EXPECT_EQ(g.dwgOutFields(nullptr, 12), Korv::eNothingThere);
}

} // namespace

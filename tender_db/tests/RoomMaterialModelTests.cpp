// The room-material model: which bits each level accepts, how far a switch reaches,
// the counts that drop empty items, and the order-free comparison.
#include "ZevaGaebExportDb/JnDbDataRMM.h"
#include "GaebTestUtil.h"

namespace {

using St = JnDbExtCatalogDataStatus;

JnDbDataRMMSubArea subArea(std::initializer_list<const wchar_t*> codes) {
    JnDbDataRMMSubArea s;
    for (const wchar_t* code : codes) {
        JnDbExtCatalogData m;
        m.setCode(code);
        m.setStatus(St::kSelected, true, false);
        s.materialArray.Add(m);
    }
    return s;
}

JnDbDataRMMObject object(int type, std::initializer_list<const wchar_t*> codes) {
    JnDbDataRMMObject o;
    o.setType(type);
    o.children.Add(subArea(codes));
    return o;
}

JnDbDataRMMRoom room(const wchar_t* name, std::initializer_list<JnDbDataRMMObject> objects) {
    JnDbDataRMMStyle style;
    for (const auto& o : objects) style.children.Add(o);
    JnDbDataRMMObjectType kind;
    kind.setType(41);
    kind.children.Add(style);
    JnDbDataRMMQuantityType qnt;
    qnt.setRoomQuantityType(2);
    qnt.children.Add(kind);
    JnDbDataRMMRoom r;
    r.setName(name);
    r.children.Add(qnt);
    return r;
}

JnDbDataRMM model(std::initializer_list<JnDbDataRMMRoom> rooms) {
    JnDbDataRMMRoomDescription d;
    d.setName(L"Buero");
    for (const auto& r : rooms) d.children.Add(r);
    JnDbDataRMM m;
    m.children.Add(d);
    return m;
}

const JnDbExtCatalogData& firstMaterial(JnDbDataRMM& m) {
    return m.children[0].children[0].children[0].children[0].children[0].children[0].children[0].materialArray[0];
}

TEST(RoomMaterialModel, AcceptedBitsAndHowFarSwitchesReach) {
    JnDbDataRMM m = model({room(L"A", {object(1, {L"X"})})});
    m.setStatus(St::kBit32, true, true); // the root does not keep rooms
    EXPECT_EQ(m.getStatus().modified(), 0);
    EXPECT_EQ(m.children[0].getStatus().modified(), 0);
    m.children[0].setStatus(St::kBit32, true, true); // a description does, and hands it to its rooms
    EXPECT_TRUE(m.children[0].children[0].getStatus().isModified(St::kBit32));
    EXPECT_EQ(m.children[0].children[0].children[0].getStatus().modified(), 0) << "quantity types refuse 32";

    JnDbDataRMMObject& obj = m.children[0].children[0].children[0].children[0].children[0].children[0];
    obj.setStatus(St::kBit16, true, true);
    EXPECT_EQ(obj.getStatus().modified(), 0);
    EXPECT_EQ(obj.children[0].getStatus().modified(), 0);

    // Not recursive: the root, descriptions and rooms hand on, the quantity type stops.
    m.switchStatus(St::kSelected, St::kRemove, false);
    EXPECT_EQ(m.children[0].children[0].getStatus().modified(), 0);
    EXPECT_TRUE(firstMaterial(m).getStatus().isModified(St::kSelected));
    EXPECT_EQ(m.markForDelete(), Korv::eOk);
    EXPECT_EQ(firstMaterial(m).getStatus().modified(), St::kRemove);

    JnDbDataRMM empty;
    EXPECT_EQ(empty.markForDelete(), Korv::eOk);
}

TEST(RoomMaterialModel, CountsDropEmptyItems) {
    const auto build = [] {
        return model({room(L"A", {object(0, {L"X"}), object(1, {}), object(1, {})}), room(L"B", {object(1, {})})});
    };
    JnDbDataRMM keep = build();
    EXPECT_EQ(keep.calculateChildNumber(false), 1);
    ASSERT_EQ(keep.children[0].children.GetSize(), 1) << "the room without materials goes";
    EXPECT_EQ(keep.children[0].children[0].children[0].children[0].children[0].children.GetSize(), 3);
    JnDbDataRMM prune = build();
    EXPECT_EQ(prune.calculateChildNumber(true), 1);
    EXPECT_EQ(prune.children[0].children[0].children[0].children[0].children[0].children.GetSize(), 1);

    // An empty style entry goes, and so do the empty entries after it.
    JnDbDataRMM bare = model({room(L"A", {object(0, {}), object(1, {}), object(1, {L"Y"})})});
    EXPECT_EQ(bare.calculateChildNumber(false), 1);
    EXPECT_EQ(bare.children[0].children[0].children[0].children[0].children[0].children.GetSize(), 1);
}

TEST(RoomMaterialModel, SelectedCountsAndParents) {
    JnDbDataRMMStyle style;
    EXPECT_EQ(style.calculateSelectedChildNumber(true), 0);
    EXPECT_TRUE(style.getStatus().isModified(St::kSelected)) << "no children: all ticked";

    JnDbDataRMM m = model({room(L"A", {object(1, {L"X"})})});
    m.children[0].children[0].children[0].children[0].children[0].children[0].children[0].setStatus(St::kSelected, true,
                                                                                                    false);
    m.calculateSelectedChildNumber(true);
    EXPECT_TRUE(m.children[0].getStatus().isModified(St::kSelected));
    EXPECT_EQ(m.children[0].getSelectedChildNumber(), 1);

    const JnDbExtCatalogData& mat = firstMaterial(m);
    EXPECT_EQ(m.getParent(&mat),
              &m.children[0].children[0].children[0].children[0].children[0].children[0].children[0]);
    const JnDbExtCatalogData copy = mat;
    EXPECT_EQ(m.getParent(&copy), nullptr);

    JnDbDataRMMObjectType kind;
    kind.setName(L"Wand");
    kind.children.Add(JnDbDataRMMStyle());
    kind.reset();
    EXPECT_TRUE(kind.getName().IsEmpty());
    EXPECT_EQ(kind.children.GetSize(), 1) << "the kind's reset keeps its styles";
}

TEST(RoomMaterialModel, ComparisonIgnoresOrderButNotContent) {
    JnDbDataRMMRoomDescription ab, ba, aa;
    const JnDbDataRMMRoom a = room(L"A", {object(1, {L"X"})});
    const JnDbDataRMMRoom b = room(L"B", {object(1, {L"X"})});
    ab.children.Add(a);
    ab.children.Add(b);
    ba.children.Add(b);
    ba.children.Add(a);
    aa.children.Add(a);
    aa.children.Add(a);
    EXPECT_TRUE(ab == ba);
    EXPECT_TRUE(ab == aa) << "both of the other's rooms are found here";
    EXPECT_FALSE(aa == ab) << "B is not found in (A, A)";
    JnDbDataRMMRoomDescription copy(ab);
    EXPECT_TRUE(copy == ab);
    copy.children[1].children[0].setRoomQuantityType(3);
    EXPECT_FALSE(copy == ab);
}

} // namespace

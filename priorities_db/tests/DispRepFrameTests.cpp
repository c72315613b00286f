// What the module's 17 display representations share: their filed version, their names and
// flags, what DXF may do with them and the legacy names older drawings carry.
#include <algorithm>
#include <any>
#include <iterator>
#include <cwctype>
#include <memory>

#include "PrioritiesTestUtil.h"
#include "ZevaBaseDbTesting/TapeFiler.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvrx/KvRxDictionary.h"

namespace {
struct RepRow {
    KvRxClass* (*desc)();
    bool model;
    bool hostFlag;
};
const RepRow kReps[] = {
    {&ZevaDbDispRepDoorPlan::desc, false, false},    {&ZevaDbDispRepMassElemModel::desc, true, true},
    {&ZevaDbDispRepMassElemPlan::desc, false, true}, {&ZevaDbDispRepMassElemPlanX::desc, false, true},
    {&ZevaDbDispRepMemberModel::desc, true, true},   {&ZevaDbDispRepMemberPlan::desc, false, true},
    {&ZevaDbDispRepOpening::desc, false, false},     {&ZevaDbDispRepRoofModel::desc, true, true},
    {&ZevaDbDispRepRoofPlan::desc, false, true},     {&ZevaDbDispRepRoofSlabModel::desc, true, true},
    {&ZevaDbDispRepRoofSlabPlan::desc, false, true}, {&ZevaDbDispRepSlabModel::desc, true, true},
    {&ZevaDbDispRepSlabPlan::desc, false, true},     {&ZevaDbDispRepWallModel::desc, true, true},
    {&ZevaDbDispRepWallPlan::desc, false, true},     {&ZevaDbDispRepWindowAssemblyPlan::desc, false, true},
    {&ZevaDbDispRepWindowPlan::desc, false, false},
};

std::unique_ptr<QelDbDispRep> make(const RepRow& row) {
    return std::unique_ptr<QelDbDispRep>(QelDbDispRep::cast(row.desc()->create()));
}

std::wstring upper(const wchar_t* text) {
    std::wstring out(text);
    for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(c));
    return out;
}
} // namespace

struct DispRepFrameTest : PrioritiesTest {};

TEST_F(DispRepFrameTest, EveryRepresentationFilesVersion80AfterItsBaseAndReadsItBack) {
    for (const RepRow& row : kReps) {
        SCOPED_TRACE(kv::toUtf8(row.desc()->name()));
        std::unique_ptr<QelDbDispRep> rep = make(row);
        ASSERT_NE(rep, nullptr);
        ASSERT_EQ(rep->setDisplayName(L"Filed name"), Korv::eOk);
        TapeFiler tape(KvDb::kFileFiler);
        ASSERT_EQ(rep->dwgOutFields(&tape), Korv::eOk);
        TapeFiler base(KvDb::kFileFiler);
        ASSERT_EQ(rep->QelDbDispRep::dwgOutFields(&base), Korv::eOk);
        ASSERT_GT(tape.tape.size(), base.tape.size());
        EXPECT_EQ(std::any_cast<Korv::Int16>(tape.tape[base.tape.size()]), 80);

        std::unique_ptr<QelDbDispRep> back = make(row);
        ASSERT_EQ(back->dwgInFields(&tape), Korv::eOk);
        EXPECT_TRUE(tape.tape.empty()) << "everything written is read";
        EXPECT_EQ(back->qelVersion(), 80);
        EXPECT_STREQ(back->displayName(), L"Filed name");
        EXPECT_EQ(back->QelBirthVersion(), 20);
        EXPECT_EQ(back->QelCurrentVersion(), 80);
    }
}

// The slab model and plan and the roof-slab model start with an empty text; the others keep the
// host's, their class name. Either is filed with the representation.
TEST_F(DispRepFrameTest, TheSlabAndRoofSlabBodyRepresentationsStartWithAnEmptyText) {
    const KvRxClass* withoutText[] = {ZevaDbDispRepSlabModel::desc(), ZevaDbDispRepSlabPlan::desc(),
                                      ZevaDbDispRepRoofSlabModel::desc()};
    int empty = 0;
    for (const RepRow& row : kReps) {
        SCOPED_TRACE(kv::toUtf8(row.desc()->name()));
        std::unique_ptr<QelDbDispRep> rep = make(row);
        const bool none =
            std::find(std::begin(withoutText), std::end(withoutText), row.desc()) != std::end(withoutText);
        EXPECT_EQ(std::wstring(rep->text()), none ? std::wstring() : std::wstring(row.desc()->name()));
        empty += none ? 1 : 0;

        TapeFiler tape(KvDb::kFileFiler);
        ASSERT_EQ(rep->dwgOutFields(&tape), Korv::eOk);
        std::unique_ptr<QelDbDispRep> back = make(row);
        ASSERT_EQ(back->setText(L"Entwurf"), Korv::eOk);
        ASSERT_EQ(back->dwgInFields(&tape), Korv::eOk);
        EXPECT_STREQ(back->text(), rep->text());
    }
    EXPECT_EQ(empty, 3);
}

TEST_F(DispRepFrameTest, OlderVersionsOfTheTwentiesCarryAFlagThatIsDroppedAndNewerOnesAreRefused) {
    // The member model files its detail level after the version (from version 70 on): whatever
    // follows the version is read only when the flag was skipped.
    ZevaDbDispRepMemberModel written;
    ASSERT_EQ(written.setDetailLevel(2), Korv::eOk);
    TapeFiler base(KvDb::kFileFiler);
    ASSERT_EQ(written.QelsDbDispRepMemberModel::dwgOutFields(&base), Korv::eOk);
    const struct {
        short version;
        bool withFlag;
        Korv::ErrorStatus status;
    } cases[] = {{25, true, Korv::eOk},           {20, true, Korv::eOk},  {29, true, Korv::eOk},
                 {19, false, Korv::eOk},          {30, false, Korv::eOk}, {70, false, Korv::eOk},
                 {81, false, Korv::eNewerVersion}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        TapeFiler tape(KvDb::kFileFiler);
        ASSERT_EQ(written.dwgOutFields(&tape), Korv::eOk);
        tape.tape[base.tape.size()] = Korv::Int16(c.version);
        if (c.version < 70) tape.tape.pop_back(); // no level on file yet
        if (c.withFlag) tape.tape.insert(tape.tape.begin() + static_cast<long>(base.tape.size()) + 1, true);
        ZevaDbDispRepMemberModel back;
        EXPECT_EQ(back.dwgInFields(&tape), c.status);
        if (c.status != Korv::eOk) continue;
        EXPECT_TRUE(tape.tape.empty()) << "everything read, the flag dropped";
        EXPECT_EQ(back.detailLevel(), c.version >= 70 ? 2 : 1);
        EXPECT_EQ(back.qelVersion(), c.version);
    }
}

TEST_F(DispRepFrameTest, MemberModelsOfOlderDrawingsTakeTheirDetailLevelFromTheNameAndKeepItAsOneByte) {
    for (const auto& c :
         {std::make_pair(L"Struct 1-50", 2), std::make_pair(L"Struct 1-100", 1), std::make_pair(L"struct 1-50 ", 1)}) {
        SCOPED_TRACE(kv::toUtf8(c.first));
        ZevaDbDispRepMemberModel written;
        ASSERT_EQ(written.setDisplayName(c.first), Korv::eOk);
        TapeFiler tape(KvDb::kFileFiler);
        ASSERT_EQ(written.dwgOutFields(&tape), Korv::eOk);
        ASSERT_TRUE(tape.tape.back().type() == typeid(Korv::UInt8)) << "one byte";
        tape.tape.pop_back();
        TapeFiler base(KvDb::kFileFiler);
        ASSERT_EQ(written.QelsDbDispRepMemberModel::dwgOutFields(&base), Korv::eOk);
        tape.tape[base.tape.size()] = Korv::Int16(65);
        ZevaDbDispRepMemberModel back;
        ASSERT_EQ(back.dwgInFields(&tape), Korv::eOk);
        EXPECT_EQ(back.detailLevel(), c.second);
        EXPECT_EQ(back.shapeDetailLevel(), c.second);
    }
    ZevaDbDispRepMemberModel source, target;
    ASSERT_EQ(source.setDetailLevel(2), Korv::eOk);
    EXPECT_EQ(target.copyFrom(&source), Korv::eOk);
    EXPECT_EQ(target.detailLevel(), 2);
    ZevaDbDispRepMemberPlan plan;
    EXPECT_EQ(target.copyFrom(&plan), Korv::eBadInput);
    EXPECT_EQ(target.detailLevel(), 2);
    EXPECT_EQ(plan.shapeDetailLevel(), 2);
}

TEST_F(DispRepFrameTest, ViewNamesAndTheHostFlagFollowTheClassAndDxfNeverMakesOne) {
    const std::wstring plan = zp::moduleText(8223), model = zp::moduleText(8224);
    ASSERT_FALSE(plan.empty());
    ASSERT_NE(plan, model);
    int models = 0;
    for (const RepRow& row : kReps) {
        SCOPED_TRACE(kv::toUtf8(row.desc()->name()));
        std::unique_ptr<QelDbDispRep> rep = make(row);
        EXPECT_EQ(rep->viewTypeDisplayName(), row.model ? model : plan);
        EXPECT_EQ(rep->hostFlagQuery(), row.hostFlag);
        models += row.model ? 1 : 0;
        EXPECT_EQ(std::wstring(row.desc()->dxfName()), upper(row.desc()->name()));

        KvDbDxfFiler reading(db.get());
        EXPECT_EQ(rep->dxfInFields(&reading), Korv::eWrongDatabase);
        EXPECT_EQ(reading.filerStatus(), Korv::eWrongDatabase);
        KvDbDxfFiler file(db.get());
        file.setFilerType(KvDb::kFileFiler);
        // Not left out of the file: it travels there with its filed data.
        EXPECT_EQ(rep->dxfOutFields(&file), Korv::eNotApplicable);
    }
    EXPECT_EQ(models, 6);

    KvRxClass* legacy = kvrxFindKvRxClass(L"KEMU_JnDbDispRepDoorPlan");
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(std::wstring(legacy->dxfName()), L"KEMU_JNDBDISPREPDOORPLAN");
    std::unique_ptr<KvRxObject> old(legacy->create());
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->isA(), ZevaDbDispRepDoorPlan::desc());
}

// The composite-roof commands: joining two roofs (the picks refused and asked again, the
// sources replaced by the new composite roof) and converting composite roofs into roof slabs
// (the erase question, the style prompt with its list, nothing left highlighted).
#include "RoofCommandTestSupport.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/QelDict.h"
#include "kvbase/WriteFailure.h"
#include "kvcore/KvEdInput.h"

namespace {

using CompositeRoofCommandTest = roofuitest::RoofCommandTest;

TEST_F(CompositeRoofCommandTest, JoinsTwoRoofsAndRefusesOtherMassElementsAndTheSameRoofTwice) {
    const KvDbObjectId house = addGable(KvGePoint3d(0, 0, 0), 10.0, 6.0);
    const KvDbObjectId porch = addGable(KvGePoint3d(8, 2, 0));
    const KvDbObjectId plain = addPlainMassElement();

    // A script's refused pick ends the run at its line, the drawing as it was.
    std::wstring error;
    EXPECT_FALSE(runScriptText("ZEVA_COMPROOF\n" + pick(plain) + pick(house) + pick(porch), &error));
    EXPECT_NE(error.find(L".kvs:2: command ZEVA_COMPROOF refused the answer \"[pick "), std::wstring::npos)
        << kv::toUtf8(error);
    EXPECT_NE(error.find(roofText(4003)), std::wstring::npos) << kv::toUtf8(error);
    EXPECT_TRUE(compositeRoofs().empty());
    EXPECT_FALSE(erased(house));

    // What a user gives is asked for again. First prompt: the plain mass element, then the
    // house. Second: the house again, the plain element, then the porch.
    kvcore::InputQueue::instance().setLineSource(nullptr); // answers of no script line: a user's
    kv::Transcript::instance().clear();
    run("ZEVA_COMPROOF\n" + pick(plain) + pick(house) + pick(house) + pick(plain) + pick(porch));
    EXPECT_EQ(count(roofText(4003)), 3) << kv::toUtf8(transcript());
    EXPECT_EQ(count(roofText(1009)), 2);
    EXPECT_EQ(count(roofText(1010)), 3);

    const std::vector<KvDbObjectId> joined = compositeRoofs();
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_TRUE(erased(house));
    EXPECT_TRUE(erased(porch));
    EXPECT_FALSE(erased(plain));
    EXPECT_EQ(layerOf(joined[0]), QzDbLayerName(L"ROOF", true, true).layerName()) << "the composite roofs' layer";

    // A composite roof serves as a source in turn.
    const KvDbObjectId garage = addGable(KvGePoint3d(-7, 0, 0));
    run("ZEVA_COMPROOF\n" + pick(joined[0]) + pick(garage));
    const std::vector<KvDbObjectId> again = compositeRoofs();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0], joined[0]);
    EXPECT_TRUE(erased(joined[0]));
    EXPECT_TRUE(erased(garage));
}

TEST_F(CompositeRoofCommandTest, CancellingEitherPickOrNothingPickedLeavesTheDrawingAlone) {
    const KvDbObjectId house = addGable(KvGePoint3d(0, 0, 0), 10.0, 6.0);
    const size_t objects = db->allObjectIds().length();
    kvcore::InputQueue::instance().setLineSource(nullptr); // a user's Enter is asked again
    run("ZEVA_COMPROOF\n\n^C\n");
    EXPECT_EQ(count(roofText(4004)), 1) << "Enter picks nothing and asks again";
    run("ZEVA_COMPROOF\n" + pick(house) + "^C\n");
    EXPECT_EQ(db->allObjectIds().length(), objects);
    EXPECT_FALSE(erased(house));
    EXPECT_TRUE(compositeRoofs().empty());
}

TEST_F(CompositeRoofCommandTest, ADrawingWithoutRoofSlabStylesGetsTheStandardOneAsDefault) {
    run("ZEVA_COMPROOF\n" + pick(addGable(KvGePoint3d(0, 0, 0), 10.0, 6.0)) + pick(addGable(KvGePoint3d(8, 2, 0))));
    const std::vector<KvDbObjectId> joined = compositeRoofs();
    ASSERT_EQ(joined.size(), 1u);
    // Enter keeps the composite roof, Enter takes the default style.
    run("ZEVA_COMPROOF_CONVERT\n@select h:" + handle(joined[0]) + "\n\n\n\n");
    EXPECT_EQ(count(roofText(1016) + L" [?] <Standard>: "), 1) << kv::toUtf8(transcript());
    const std::vector<KvDbObjectId> slabs = objectsOf<QelDbRoofSlab>();
    ASSERT_FALSE(slabs.empty());
    QelDbRoofSlab* slab = nullptr;
    ASSERT_EQ(kvdbOpenObject(slab, slabs.front(), KvDb::kForRead), Korv::eOk);
    const KvDbObjectId style = slab->styleId();
    slab->close();
    EXPECT_EQ(style, QelDict(L"QEL_ROOFSLAB_STYLES", QelDbRoofSlabStyle::desc(), db).getAt(L"Standard"));
    EXPECT_FALSE(erased(joined[0]));
}

class CompositeRoofConvertTest : public roofuitest::RoofCommandTest {
protected:
    // Two composite roofs made through the command.
    void SetUp() override {
        RoofCommandTest::SetUp();
        for (const double x : {0.0, 40.0}) {
            const KvDbObjectId a = addGable(KvGePoint3d(x, 0, 0), 10.0, 6.0);
            const KvDbObjectId b = addGable(KvGePoint3d(x + 8, 2, 0));
            run("ZEVA_COMPROOF\n" + pick(a) + pick(b));
        }
        roofs = compositeRoofs();
        ASSERT_EQ(roofs.size(), 2u);
        plain = addPlainMassElement();
        // The drawing's roof-slab styles: the standard one and another.
        QelDict styles(L"QEL_ROOFSLAB_STYLES", QelDbRoofSlabStyle::desc(), db);
        for (const wchar_t* name : {L"Standard", L"Steep"}) {
            KvDbObjectId id;
            ASSERT_EQ(styles.addNewRecord(name, new QelDbRoofSlabStyle, id), Korv::eOk);
            if (std::wstring(name) == L"Steep") steep = id;
        }
        kvcore::displayRecord().highlighted.clear();
    }
    // The selection (the two composite roofs and a plain mass element) closed by its own empty line.
    std::string selectRoofs() const {
        return "@select h:" + handle(roofs[0]) + ",h:" + handle(plain) + ",h:" + handle(roofs[1]) + "\n\n";
    }
    std::vector<KvDbObjectId> roofs;
    KvDbObjectId plain, steep;
};

TEST_F(CompositeRoofConvertTest, NoKeepsTheCompositeRoofsAndYesErasesThem) {
    const std::wstring yes = roofText(2007), no = roofText(2008);
    struct Case {
        std::string answer; // to the erase question; empty: Enter, the default No
        bool erases;
    };
    for (const Case& c : {Case{"", false}, Case{kv::toUtf8(no), false}, Case{kv::toUtf8(yes), true}}) {
        const size_t slabsBefore = objectsOf<QelDbRoofSlab>().size();
        // Yes takes the style by name, the others the default.
        run("ZEVA_COMPROOF_CONVERT\n" + selectRoofs() + c.answer + "\n" + (c.erases ? "Steep" : "") + "\n");
        const size_t made = objectsOf<QelDbRoofSlab>().size() - slabsBefore;
        EXPECT_GT(made, 0u) << c.answer;
        EXPECT_EQ(erased(roofs[0]), c.erases) << c.answer;
        EXPECT_EQ(erased(roofs[1]), c.erases) << c.answer;
        EXPECT_TRUE(kvcore::displayRecord().highlighted.empty()) << c.answer;
        if (c.erases) break;
    }
    // A mass element that is no composite roof is neither taken apart nor erased.
    EXPECT_FALSE(erased(plain));
    EXPECT_EQ(count(roofText(4003)), 3) << "once a run";
    // The slabs lie on the roof slabs' layer; the last ones have the style named.
    const std::vector<KvDbObjectId> slabs = objectsOf<QelDbRoofSlab>();
    ASSERT_FALSE(slabs.empty());
    for (const KvDbObjectId& slab : slabs) EXPECT_EQ(layerOf(slab), QzDbLayerName(L"ROOFSLAB", true, true).layerName());
    QelDbRoofSlab* last = nullptr;
    ASSERT_EQ(kvdbOpenObject(last, slabs.back(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(last->styleId(), steep);
    last->close();
}

TEST_F(CompositeRoofConvertTest, TheStylePromptListsTheStylesRefusesUnknownOnesAndCancelsCleanly) {
    const size_t slabsBefore = objectsOf<QelDbRoofSlab>().size();
    // "?" lists the styles, an unknown name is refused with its name: a script ends at its line.
    CString refused;
    refused.Format(roofText(4014).c_str(), L"NoSuchStyle");
    std::wstring error;
    EXPECT_TRUE(runRefusedAnswer("ZEVA_COMPROOF_CONVERT\n" + selectRoofs() + "\n?\nNoSuchStyle\n^C\n", 6,
                                 L"ZEVA_COMPROOF_CONVERT", refused.GetString(), &error))
        << kv::toUtf8(error);
    const std::wstring said = transcript();
    const size_t listed = said.find(roofText(1017));
    ASSERT_NE(listed, std::wstring::npos);
    EXPECT_NE(said.find(L"\nStandard", listed), std::wstring::npos) << kv::toUtf8(said);
    EXPECT_NE(said.find(L"\nSteep", listed), std::wstring::npos);
    EXPECT_EQ(count(refused.GetString()), 1);
    EXPECT_EQ(count(roofText(1016) + L" [?] <Standard>"), 3) << "asked again with the same default";
    EXPECT_EQ(objectsOf<QelDbRoofSlab>().size(), slabsBefore);
    EXPECT_FALSE(erased(roofs[0]));
    EXPECT_TRUE(kvcore::displayRecord().highlighted.empty());

    // Escape at the erase question: nothing converted, nothing highlighted.
    run("ZEVA_COMPROOF_CONVERT\n" + selectRoofs() + "^C\n");
    EXPECT_EQ(objectsOf<QelDbRoofSlab>().size(), slabsBefore);
    EXPECT_TRUE(kvcore::displayRecord().highlighted.empty());
}

// A roof the command replaces (a composite roof converted with Yes, a source of a join) that a
// reader holds from before the command cannot be opened for write: it stays beside what
// replaced it, and the command says so with the status and counts as refused. The roofs that
// open go as before; with nothing held the command is silent.
TEST_F(CompositeRoofConvertTest, ARoofTheCommandReplacesButCannotEraseIsNamedAndCountedAsFailed) {
    const std::wstring format = roofText(4049);
    const std::wstring lead = format.substr(0, format.find(L'%'));
    const std::string yes = kv::toUtf8(roofText(2007));
    const auto said = [&] { return count(lead); };
    // Converting with Yes, the second composite roof held: the first goes, the second stays.
    KvDbObject* reader = nullptr;
    ASSERT_EQ(kvdbOpenObject(reader, roofs[1], KvDb::kForRead), Korv::eOk);
    int before = said(), refusedBefore = kv::refusedCommandCount();
    size_t slabsBefore = objectsOf<QelDbRoofSlab>().size();
    run("ZEVA_COMPROOF_CONVERT\n" + selectRoofs() + yes + "\n\n");
    reader->close();
    EXPECT_GT(objectsOf<QelDbRoofSlab>().size(), slabsBefore);
    EXPECT_TRUE(erased(roofs[0]));
    EXPECT_FALSE(erased(roofs[1]));
    EXPECT_EQ(said() - before, 1) << kv::toUtf8(transcript());
    EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, 1);
    // Nothing held: the roof left over is converted and goes, silently.
    before = said();
    refusedBefore = kv::refusedCommandCount();
    slabsBefore = objectsOf<QelDbRoofSlab>().size();
    run("ZEVA_COMPROOF_CONVERT\n@select h:" + handle(roofs[1]) + "\n\n" + yes + "\n\n");
    EXPECT_GT(objectsOf<QelDbRoofSlab>().size(), slabsBefore);
    EXPECT_TRUE(erased(roofs[1]));
    EXPECT_EQ(said() - before, 0) << kv::toUtf8(transcript());
    EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, 0);

    // Joining two gables, the second held: the composite roof is made, the first gable goes,
    // the second stays; nothing held: both go, silently.
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held by a reader" : "nothing held");
        const double x = held ? 100.0 : 140.0;
        const KvDbObjectId house = addGable(KvGePoint3d(x, 0, 0), 10.0, 6.0);
        const KvDbObjectId porch = addGable(KvGePoint3d(x + 8, 2, 0));
        reader = nullptr;
        if (held) {
            ASSERT_EQ(kvdbOpenObject(reader, porch, KvDb::kForRead), Korv::eOk);
        }
        const size_t joinedBefore = compositeRoofs().size();
        before = said();
        refusedBefore = kv::refusedCommandCount();
        run("ZEVA_COMPROOF\n" + pick(house) + pick(porch));
        if (reader != nullptr) reader->close();
        EXPECT_EQ(compositeRoofs().size(), joinedBefore + 1);
        EXPECT_TRUE(erased(house));
        EXPECT_EQ(erased(porch), !held);
        EXPECT_EQ(said() - before, held ? 1 : 0) << kv::toUtf8(transcript());
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, held ? 1 : 0);
    }
}

} // namespace

// A composite roof one face pair of which cannot become a slab (a sliver whose outline cleans
// away to nothing beside a good box) is not converted half: the command says so (text 4047 with
// the status), no slab stays and the composite roof stays, even with Yes to erasing.
TEST_F(CompositeRoofCommandTest, AConversionThatFailsSaysSoAndLeavesNothingHalfDone) {
    Volumod::Body body = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(4, 4, 0.2));
    body += Volumod::Body::box(Volumod::Point3d(10, 0, 0), Volumod::Vector3d(4, 0.0005, 0.2));
    auto* element = new QelDbMassElem;
    ASSERT_EQ(element->setBody(body), Korv::eOk);
    const KvDbObjectId roof = testkit::addEntity(db, element);
    ASSERT_EQ(kvdbOpenObject(element, roof, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(JnDbCompRoofManager::instance().applyToEntity(1, 19, element), Korv::eOk);
    element->close();
    CString expected;
    expected.Format(roofText(4047).c_str(), static_cast<int>(Korv::eBadInput));
    // The command fails: a script's run ends at the style's line, the last it read (before, it
    // said so and the run went on with status 0).
    std::wstring error;
    EXPECT_TRUE(runFailingCommand("ZEVA_COMPROOF_CONVERT\n@select h:" + handle(roof) + "\n\n" +
                                      kv::toUtf8(roofText(2007)) + "\n\n",
                                  5, L"ZEVA_COMPROOF_CONVERT", expected.GetString(), &error))
        << kv::toUtf8(error);
    EXPECT_EQ(count(std::wstring(expected.GetString())), 1) << kv::toUtf8(transcript());
    EXPECT_TRUE(objectsOf<QelDbRoofSlab>().empty());
    EXPECT_FALSE(erased(roof));
}

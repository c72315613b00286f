// The freeform commands: the freeform status texts, the freeform roof swept along a path
// with its remembered width and height, and the surface tabulation set in its dialog.
#include <set>

#include "RoofCommandTestSupport.h"
#include "ZevaBaseDb/QzDbFreeformData.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiResolutionDlg.h"
#include "ZevaRoofUi/JnUiRoofCommandHelpers.h"
#include "kvui/UiDriver.h"

namespace {

using FreeformCommandTest = roofuitest::RoofCommandTest;

TEST_F(FreeformCommandTest, StatusesOneToEightHaveTheirTextsAndOthersNone) {
    for (int status = 1; status <= 8; ++status) {
        kv::Transcript::instance().clear();
        zeva::roofui::showFreeformError(status);
        const std::wstring expected = roofText(static_cast<unsigned>(4004 + status));
        ASSERT_FALSE(expected.empty()) << status;
        EXPECT_EQ(count(expected), 1) << status;
    }
    for (const int status : {0, 9, -1, 100}) {
        kv::Transcript::instance().clear();
        zeva::roofui::showFreeformError(status);
        EXPECT_TRUE(transcript().empty()) << status;
    }
}

TEST_F(FreeformCommandTest, ABuiltRoofLeavesItsWidthAndHeightForTheNextRun) {
    const KvDbObjectId line = addLine(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0));
    auto* circle = new KvDbCircle();
    ASSERT_EQ(circle->setRadius(1.0), Korv::eOk);
    const KvDbObjectId round = testkit::addEntity(db, circle);
    const size_t massBefore = objectsOf<QelDbMassElem>().size();

    // A circle is no path: a script's pick of it ends the run at its line. Enter at the width
    // is no answer: the width is asked again, and a script's Enter ends the run at its line
    // (before, the next line answered the width and the height was shifted by one).
    std::wstring said;
    EXPECT_TRUE(runRefusedAnswer("ZEVA_MWA\n" + pick(round) + pick(line) + "\n0.3\n0.2\n", 2, L"ZEVA_MWA",
                                 L"Das gewählte Objekt hat keinen zulässigen Typ.", &said))
        << kv::toUtf8(said);
    EXPECT_EQ(objectsOf<QelDbMassElem>().size(), massBefore) << "the refused run built nothing";
    EXPECT_TRUE(runRefusedAnswer("ZEVA_MWA\n" + pick(line) + "\n0.3\n0.2\n", 3, L"ZEVA_MWA",
                                 L"the prompt was asked again without taking it", &said))
        << kv::toUtf8(said);
    EXPECT_EQ(objectsOf<QelDbMassElem>().size(), massBefore) << "the refused Enter built nothing";
    run("ZEVA_MWA\n" + pick(line) + "0.3\n0.2\n");
    EXPECT_EQ(count(L"Das gewählte Objekt hat keinen zulässigen Typ."), 1) << kv::toUtf8(transcript());
    EXPECT_EQ(count(roofText(1012)), 3) << "asked once for the refused Enter, once again, once for 0.3";
    const std::vector<KvDbObjectId> built = objectsOf<QelDbMassElem>();
    ASSERT_EQ(built.size(), massBefore + 1);
    EXPECT_EQ(layerOf(built.back()), QzDbLayerName(L"ROOF", true, true).layerName());

    QzLineToSolidData next;
    JnUiDormexDialogManager::instance().loadFreeformDefaults(next);
    EXPECT_NEAR(next.mWidth, 0.3, 1e-9);
    EXPECT_NEAR(next.mHeight, 0.2, 1e-9);

    // Cancelled at the height: nothing built, but the dialog keeps the width typed for the next run.
    run("ZEVA_MWA\n" + pick(line) + "0.5\n^C\n");
    EXPECT_EQ(objectsOf<QelDbMassElem>().size(), massBefore + 1);
    JnUiDormexDialogManager::instance().loadFreeformDefaults(next);
    EXPECT_NEAR(next.mWidth, 0.5, 1e-9);
}

// Counts the objects opened for write.
struct ModifyOpens : KvDbDatabaseReactor {
    std::set<const KvDbObject*> opened;
    void objectOpenedForModify(const KvDbDatabase*, const KvDbObject* obj) override { opened.insert(obj); }
};

class SurfaceTabulationTest : public roofuitest::RoofCommandTest {
protected:
    // Runs "ZEVA_MSA" with the dialog answered: the seeds it showed, then the new values (or Cancel).
    void runMsa(const wchar_t* path, const wchar_t* profile, std::wstring* shownPath = nullptr,
                std::wstring* shownProfile = nullptr) {
        ui().expectDialog({L"ZevaRoofUi", 1007}, [=](kvui::DialogDriver& d) {
            if (shownPath != nullptr) *shownPath = d.text(JnUiResolutionDlg::kPathResolution);
            if (shownProfile != nullptr) *shownProfile = d.text(JnUiResolutionDlg::kProfileResolution);
            if (path == nullptr) {
                d.cancel();
                return;
            }
            d.setText(JnUiResolutionDlg::kPathResolution, path);
            d.setText(JnUiResolutionDlg::kProfileResolution, profile);
            d.ok();
        });
        run("ZEVA_MSA\n");
    }
    static long stored(const wchar_t* name) {
        QzRegistry_ section(L"Freeform\\MSA", KvDb::kForRead, L"FREEFORM_MSA", false);
        long value = 0;
        EXPECT_TRUE(section.getLong(name, value, L"0"));
        return value;
    }
};

TEST_F(SurfaceTabulationTest, TheStoredValuesSeedTheDialogAndEveryModelSpaceEntityIsRedrawn) {
    JnUiDormexDialogManager::instance().saveSurftabDefaults(20, 28);
    roofuitest::setSurftab(L"surftab1", 5);
    roofuitest::setSurftab(L"surftab2", 6);
    const KvDbObjectId a = addLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    const KvDbObjectId b = addGable(KvGePoint3d(10, 0, 0));
    const KvDbObjectId lockedLayer = testkit::addLayer(*db, L"Locked", false);
    auto* onLocked = new KvDbLine(KvGePoint3d(0, 5, 0), KvGePoint3d(1, 5, 0));
    ASSERT_EQ(onLocked->setLayer(lockedLayer), Korv::eOk);
    const KvDbObjectId c = testkit::addEntity(db, onLocked);
    KvDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(kvdbOpenObject(layer, lockedLayer, KvDb::kForWrite), Korv::eOk);
    layer->setIsLocked(true);
    layer->close();

    ModifyOpens opens;
    db->addReactor(&opens);
    std::wstring shownPath, shownProfile;
    runMsa(L"24", L"30", &shownPath, &shownProfile);
    db->removeReactor(&opens);
    EXPECT_EQ(shownPath, L"20") << "the stored values, not the variables";
    EXPECT_EQ(shownProfile, L"28");
    EXPECT_EQ(roofuitest::surftab(L"surftab1"), 24);
    EXPECT_EQ(roofuitest::surftab(L"surftab2"), 30);
    EXPECT_EQ(stored(L"PathResolution"), 24);
    EXPECT_EQ(stored(L"ProfileResolution"), 30);
    std::set<KvDbObjectId> marked;
    for (const KvDbObject* object : opens.opened) marked.insert(object->objectId());
    EXPECT_EQ(marked.count(a), 1u);
    EXPECT_EQ(marked.count(b), 1u);
    EXPECT_EQ(marked.count(c), 0u) << "an entity on a locked layer is skipped";

    // Cancel changes nothing.
    runMsa(nullptr, nullptr, &shownPath);
    EXPECT_EQ(shownPath, L"24");
    EXPECT_EQ(roofuitest::surftab(L"surftab1"), 24);
    EXPECT_EQ(stored(L"PathResolution"), 24);
}

TEST_F(SurfaceTabulationTest, ValuesOutsideThreeTo256AreRefusedInTheDialog) {
    // A stored value beyond the dialog's range is shown at its nearest bound.
    JnUiDormexDialogManager::instance().saveSurftabDefaults(2, 300);
    std::wstring shownPath, shownProfile;
    int boxes = 0;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest&) {
        ++boxes;
        return IDOK;
    });
    ui().expectDialog({L"ZevaRoofUi", 1007}, [&](kvui::DialogDriver& d) {
        shownPath = d.text(JnUiResolutionDlg::kPathResolution);
        shownProfile = d.text(JnUiResolutionDlg::kProfileResolution);
        d.setText(JnUiResolutionDlg::kPathResolution, L"257");
        d.sendCommand(IDOK);
        EXPECT_FALSE(d.ended()) << "a refused value keeps the dialog open";
        d.cancel();
    });
    run("ZEVA_MSA\n");
    EXPECT_EQ(shownPath, L"3");
    EXPECT_EQ(shownProfile, L"256");
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(stored(L"PathResolution"), 2) << "nothing stored";
}

// What a user types is refused with a word, never put back or cut short in silence: on OK and
// on leaving the field the dialog keeps the text to mend (the field's keys take no letters).
TEST_F(SurfaceTabulationTest, TypedValuesNoFieldTakesAreRefusedWithTheRangeMessage) {
    const std::wstring message = L"Bitte geben Sie eine ganze Zahl zwischen 3 und 256 ein.";
    for (const wchar_t* typed : {L"0", L"-5", L"100000000", L"257"}) {
        SCOPED_TRACE(kv::toUtf8(typed));
        JnUiDormexDialogManager::instance().saveSurftabDefaults(20, 28);
        roofuitest::setSurftab(L"surftab1", 5);
        std::vector<std::wstring> boxes;
        ui().expectMessageBox([&](const kvui::MessageBoxRequest& box) {
            boxes.push_back(box.text);
            return IDOK;
        });
        std::wstring shownAfterOk, shownAfterLeaving;
        bool endedOnOk = true;
        ui().expectDialog({L"ZevaRoofUi", 1007}, [&](kvui::DialogDriver& d) {
            // Typed as a user types it (the script's "set"), then OK clicked.
            d.type(JnUiResolutionDlg::kPathResolution, typed);
            d.ok();
            endedOnOk = d.ended();
            shownAfterOk = d.text(JnUiResolutionDlg::kPathResolution);
            d.cancel();
        });
        run("ZEVA_MSA\n");
        EXPECT_FALSE(endedOnOk) << "a refused value keeps the dialog open";
        EXPECT_EQ(shownAfterOk, typed) << "the text stays to be mended";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], message);

        // Leaving the field for the other one: the same message, the text kept.
        boxes.clear();
        ui().expectMessageBox([&](const kvui::MessageBoxRequest& box) {
            boxes.push_back(box.text);
            return IDOK;
        });
        ui().expectDialog({L"ZevaRoofUi", 1007}, [&](kvui::DialogDriver& d) {
            d.type(JnUiResolutionDlg::kPathResolution, typed);
            d.click(JnUiResolutionDlg::kProfileResolution);
            shownAfterLeaving = d.text(JnUiResolutionDlg::kPathResolution);
            d.cancel();
        });
        run("ZEVA_MSA\n");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], message);
        EXPECT_EQ(shownAfterLeaving, typed);
        EXPECT_EQ(stored(L"PathResolution"), 20) << "nothing stored";
        EXPECT_EQ(roofuitest::surftab(L"surftab1"), 5) << "the variable untouched";
    }
}

} // namespace

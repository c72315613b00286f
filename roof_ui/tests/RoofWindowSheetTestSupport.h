#pragma once
// Millimetre drawings (linear precision 0) with window styles and profile definitions for the
// tests of the roof-window dialogs; the stored last used size is cleared around each test.
#include <functional>
#include <initializer_list>
#include <string>

#include "RoofUiTestSupport.h"
#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiRWPropertySheet.h"
#include "kvbase/strings.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelprofile/QelGeRing.h"

namespace roofuitest {

inline QzSizeData sizeOf(double w, double h, double rise = 0.0) {
    QzSizeData s;
    s.width = w;
    s.height = h;
    s.rise = rise;
    return s;
}

class RoofWindowDialogTest : public RoofUiHostTest {
protected:
    void SetUp() override {
        RoofUiHostTest::SetUp();
        ASSERT_EQ(db->setInsunits(4), Korv::eOk);
        ASSERT_EQ(db->setLuprec(0), Korv::eOk);
        clearSettings();
        JnUiDormexDialogManager::instance().setEditMode(0);
    }
    void TearDown() override {
        ui().clearHandlers();
        JnUiDormexDialogManager::instance().setEditMode(0);
        clearSettings();
        RoofUiHostTest::TearDown();
    }
    static void clearSettings() {
        QzRegistry_ settings(L"RoofWindow", KvDb::kForWrite, L"ROOFWINDOW", true);
        (void)settings.removeSubkeys();
    }
    static void storeSize(double w, double h, double rise) {
        QzRegistry_ settings(L"RoofWindow", KvDb::kForWrite, L"ROOFWINDOW", true);
        (void)settings.setDouble(L"Width", w);
        (void)settings.setDouble(L"Height", h);
        (void)settings.setDouble(L"Rise", rise);
    }

    // A window style of the drawing with the shape, standard sizes and (when given) a profile.
    KvDbObjectId addStyle(const wchar_t* name, int shape, std::initializer_list<QzSizeData> sizes,
                          const KvDbObjectId& profile = KvDbObjectId()) {
        QelDictWindowStyle styles(db);
        EXPECT_EQ(styles.openDictionary(), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(styles.addNewRecord(name, new QelDbWindowStyle, id), Korv::eOk);
        QelDbWindowStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
        if (style == nullptr) return id;
        EXPECT_EQ(style->setShapeType(shape), Korv::eOk);
        if (!profile.isNull()) style->setProfileId(profile);
        if (sizes.size() > 0) {
            auto* list = new QelStandardSizeList;
            for (const QzSizeData& s : sizes) EXPECT_EQ(list->append({s.width, s.height, s.rise, s.leaf}), Korv::eOk);
            EXPECT_EQ(style->attachStandardSizes(list), Korv::eOk);
        }
        style->close();
        return id;
    }
    // A rectangular profile definition of the size.
    KvDbObjectId addProfile(const wchar_t* name, double w, double h) {
        KvArray<KvGePoint2d> points;
        for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(w, 0), KvGePoint2d(w, h), KvGePoint2d(0, h)})
            points.append(p);
        QelGeProfile profile;
        EXPECT_EQ(profile.appendRing(new QelGeRing(points)), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(QelDbProfileDef::create(db, name, profile, id), Korv::eOk);
        return id;
    }
    KvDbObjectId standardStyle() { return QelDictWindowStyle(db).standardEntryId(); }

    // Opens the sheet modally, runs `body` inside and closes it with OK or Cancel.
    void runSheet(JnUiRWPropertySheet& sheet, const std::function<void(kvui::DialogDriver&)>& body, bool ok = false) {
        bool ran = false;
        ui().expectDialog({L"ZevaRoofUi", 1022}, [&](kvui::DialogDriver& dlg) {
            ran = true;
            body(dlg);
            if (ok) dlg.ok();
            else dlg.cancel();
        });
        (void)sheet.DoModal();
        EXPECT_TRUE(ran) << "the sheet opened";
    }
    // Types the text into the cell and writes it back as a finished edit does; false when the
    // grid refuses it (the message shown goes to `message`).
    template <class Grid>
    bool typeInto(Grid& grid, CWnd& parent, int row, int col, const std::wstring& text,
                  std::wstring* message = nullptr) {
        (void)grid.setCurrentCell(QzCellID(row, col));
        (void)grid.setItemText(QzCellID(row, col), text.c_str());
        ui().expectMessageBox([message](const kvui::MessageBoxRequest& r) {
            if (message) *message = r.text;
            return IDOK;
        });
        bool accepted = true;
        CDataExchange dx(&parent, TRUE);
        try {
            grid.updateValueFromGrid(&dx);
        } catch (CUserException&) {
            accepted = false;
        }
        ui().clearHandlers();
        return accepted;
    }
};

} // namespace roofuitest

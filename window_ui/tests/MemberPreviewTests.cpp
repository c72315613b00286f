// The member-style sheet's previews: the picture chosen by the style's type and
// shape, the member the previews are built from, and the temporary member style
// that the entity preview needs while the sheet is open, on a new drawing.
#include <gtest/gtest.h>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseDb/QzDbTree.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/QzUiStructuralMembersPreview.h"
#include "ZevaWindowUi/QzUiStructuralMembersSheet.h"
#include "ZevaWindowUi/QzUiStructureDialogManager.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvwin/windows.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/HostFixture.h"

namespace {

using Driver = kvui::DialogDriver;
namespace Style = QzDbStructureStyleData;

class MemberPreviewSheetTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaWindowUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "a millimetre drawing";
        QzDbStrStyleData record;
        record.name = L"Stahl";
        ASSERT_TRUE(QzUiStructureStyleManager::instance().saveStyle(record, QelsDbMemberStyle::desc()));
    }
    bool temporaryStyleExists() const {
        return QelDict(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(), db)
            .has(L"Sfbmo383");
    }
    KvDbDatabase* db = nullptr;
};

TEST(MemberPreviewPicture, ThePictureFollowsTypeShapeAndTheSheetsMemberType) {
    struct Case {
        int type, shape;
        bool profile;
        unsigned column, other;
    } cases[] = {
        {Style::kCapitel, Style::kRectangular, false, 12006, 12006},
        {Style::kConsole, Style::kCircular, false, 12008, 12008},
        {Style::kPolygonal, Style::kIBeam, false, 12011, 12011},
        {Style::kY, Style::kRectangular, false, 12003, 12003},
        {Style::kRegular, Style::kCircular, false, 12007, 12007},
        {Style::kRegular, Style::kElliptical, false, 12009, 12009},
        {Style::kRegular, Style::kIBeam, false, 12010, 12004},
        {Style::kRegular, Style::kRectangular, false, 12012, 12005},
        {Style::kRegular, Style::kCustom, false, 0, 0},
        {Style::kFreeComponents, Style::kCustom, false, 12012, 12012},
        {Style::kRegular, Style::kCustom, true, 12012, 12012},
        {Style::kConsole, Style::kIBeam, true, 12012, 12012},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " shape " << c.shape << " profile " << c.profile);
        QzDbStrStyleData style;
        style.memberType = c.type;
        style.shapeKind = c.shape;
        if (c.profile) style.customProfileId = KvDbObjectId(reinterpret_cast<KvDbStub*>(0x10));
        EXPECT_EQ(QzUiStructuralMembersPreview::pictureFor(style, 1), c.column);
        EXPECT_EQ(QzUiStructuralMembersPreview::pictureFor(style, 0), c.other);
        EXPECT_EQ(QzUiStructuralMembersPreview::pictureFor(style, 2), c.other);
    }
}

TEST_F(MemberPreviewSheetTest, ABeamIsPreviewedAlongXAndNoTemporaryStyleOutlivesTheSheet) {
    QzDbStrData member;
    KvDbObjectId stahl;
    ASSERT_TRUE(QzUiStyleManager::instance().getStyleId(QelsDbMemberStyle::desc(), L"Stahl", stahl, nullptr));
    member.setStyleId(stahl);
    QzDbMaterialData materials;
    bool seen = false;
    ui().expectDialog({L"ZevaWindowUi", 11019}, [&](Driver& d) {
        CWnd* window = CWnd::FromHandlePermanent(d.window());
        while (window != nullptr && dynamic_cast<QzUiStructuralMembersSheet*>(window) == nullptr)
            window = window->GetParent();
        auto* sheet = dynamic_cast<QzUiStructuralMembersSheet*>(window);
        ASSERT_NE(sheet, nullptr);
        QzUiStructuralMembersPreview* preview = sheet->preview();
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(preview->getPreviewWnd(), nullptr) << "the plan window lies over the preview place";
        sheet->updatePreview();
        const QzDbStrData& shown = preview->memberRecord();
        EXPECT_EQ(shown.startPnt(), KvGePoint3d(10, 10, 0));
        EXPECT_EQ(shown.endPnt(), KvGePoint3d(10 + shown.height(), 10, 0));
        EXPECT_DOUBLE_EQ(shown.height(), 3000.0);
        EXPECT_EQ(shown.styleId(), stahl);
        // A new drawing has no member representations: no display properties, no entity preview.
        EXPECT_TRUE(preview->temporaryStyleId().isNull());
        EXPECT_FALSE(temporaryStyleExists());
        HWND pictures = ::GetDlgItem(sheet->GetSafeHwnd(), QzUiMainPreviewGroup::kSecondButton);
        ASSERT_NE(pictures, nullptr);
        ::SendMessageW(pictures, BM_CLICK, 0, 0);
        EXPECT_EQ(preview->getPreviewType(), QzUiMainPreviewGroup::kSecond);
        EXPECT_EQ(preview->shownPicture(), 12005u) << "a regular rectangular beam";
        d.select(12048, std::wstring(zeva::window::text(5150).GetString()));
        EXPECT_EQ(preview->shownPicture(), 12004u) << "an unsaved shape edit shows at once";
        ui().expectMessageBox(IDNO);
        seen = true;
        d.ok();
    });
    EXPECT_TRUE(QzUiStructureDialogManager::instance().showStyleSheet(0, member, materials, nullptr));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(temporaryStyleExists()) << "the temporary style leaves with the sheet";
}

// With the member representations in the drawing the entity preview gets a real
// temporary member of the temporary style; the member never stays in the drawing,
// and the temporary style leaves with the sheet.
TEST_F(MemberPreviewSheetTest, TheEntityPreviewShowsATemporaryMemberThatNeverStays) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    // A new drawing's model space is empty: whatever it holds is left over.
    const auto entitiesInModelSpace = [&] {
        KvDbBlockTableRecord* ms = nullptr;
        if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return -1;
        const int count = static_cast<int>(ms->entityIds().length());
        ms->close();
        return count;
    };
    QzDbStrData member;
    KvDbObjectId stahl;
    ASSERT_TRUE(QzUiStyleManager::instance().getStyleId(QelsDbMemberStyle::desc(), L"Stahl", stahl, nullptr));
    member.setStyleId(stahl);
    QzDbMaterialData materials;
    bool built = false, styleDuring = false;
    int membersDuring = -1;
    ui().expectDialog({L"ZevaWindowUi", 11019}, [&](Driver& d) {
        CWnd* window = CWnd::FromHandlePermanent(d.window());
        while (window != nullptr && dynamic_cast<QzUiStructuralMembersSheet*>(window) == nullptr)
            window = window->GetParent();
        auto* sheet = dynamic_cast<QzUiStructuralMembersSheet*>(window);
        ASSERT_NE(sheet, nullptr);
        sheet->updatePreview();
        QzUiStructuralMembersPreview* preview = sheet->preview();
        ASSERT_NE(preview, nullptr);
        built = !preview->temporaryStyleId().isNull() && !preview->temporaryStyleId().isErased();
        styleDuring = temporaryStyleExists();
        membersDuring = entitiesInModelSpace();
        d.ok();
    });
    EXPECT_TRUE(QzUiStructureDialogManager::instance().showStyleSheet(0, member, materials, nullptr));
    EXPECT_TRUE(built) << "the member was built on the temporary style";
    EXPECT_TRUE(styleDuring);
    EXPECT_EQ(membersDuring, 0) << "the temporary member is erased once previewed";
    EXPECT_FALSE(temporaryStyleExists()) << "the temporary style leaves with the sheet";
}

} // namespace

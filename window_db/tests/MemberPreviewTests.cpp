// The member style preview: the temporary member under "Sfbmo383", its roll, and what is left
// of it after a preview was drawn.
#include <gtest/gtest.h>

#include "MemberTestUtil.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaWindowDb/QzDbDispPropsMemberOther.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "ZevaWindowDb/QzDbStrManager.h"
#include "ZevaWindowDb/QzDbStructuralMemberDisplayManager.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "testkit/Canvas.h"

namespace {

struct MemberPreviewTest : MemberTest {
    QzDbStrManager& service() { return QzDbStrManager::instance(); }
    bool previewStyleExists() const {
        return QelDict(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(), db.get())
            .has(L"Sfbmo383");
    }
    static QzDbStrStyleData console() {
        QzDbStrStyleData style;
        style.name = L"Konsole";
        style.memberType = QzDbStructureStyleData::kConsole;
        return style;
    }
    static QzDbStrData member(int type) {
        QzDbStrData data;
        data.setType(type);
        data.setStartPnt(KvGePoint3d(0, 0, 0));
        data.setHeight(3.0);
        return data;
    }
};

TEST_F(MemberPreviewTest, ThePreviewMemberUsesTheTemporaryStyleAndIsTurnedUnlessAColumn) {
    QzDbPropsData node;
    QzDbDispPropsMemberPlanSketchOther sketch;
    node.setOtherData(sketch);
    const QzDbMaterialData materials;
    const QzDbDispRepReference rep;
    for (int type : {QelsDbMember::kColumn, QelsDbMember::kBeam}) {
        SCOPED_TRACE(type);
        KvDbObjectId styleId;
        KvDbObject* made = service().createPreviewMember(member(type), console(), materials, &node, styleId, rep);
        auto* preview = QelsDbMember::cast(made);
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->isWriteEnabled());
        EXPECT_EQ(preview->styleId(), styleId);
        EXPECT_TRUE(previewStyleExists());
        EXPECT_EQ(preview->roll(), type == QelsDbMember::kColumn ? 0.0 : KvGe::kPi);
        QzDbStrStyleData written;
        ASSERT_EQ(service().getStyleDataByName(L"Sfbmo383", written), Korv::eOk);
        EXPECT_EQ(written.memberType, QzDbStructureStyleData::kConsole) << "an existing preview style is reused";
        ASSERT_EQ(preview->erase(), Korv::eOk);
        preview->close();
    }
    KvDbObjectId none;
    EXPECT_EQ(service().createPreviewMember(member(1), console(), materials, nullptr, none, rep), nullptr);
}

TEST_F(MemberPreviewTest, DrawingThePreviewLeavesNoTemporaryStyle) {
    QzDbPropsData node;
    const QzDbMaterialData materials;
    const QzDbDispRepReference rep;
    testkit::Canvas canvas(200, 200);
    (void)service().drawStylePreview(member(QelsDbMember::kColumn), console(), materials, &node, &canvas.dc,
                                     &canvas.rect, RGB(255, 255, 255), L"", rep);
    EXPECT_FALSE(previewStyleExists());
    EXPECT_FALSE(service().drawStylePreview(member(1), console(), materials, nullptr, &canvas.dc, &canvas.rect,
                                            RGB(255, 255, 255), L"", rep));
    EXPECT_FALSE(previewStyleExists());
    QzDbStrStyleData broken = console();
    broken.console.lowerFaceHeight = 5.0;  // above lowerTop: nothing to preview
    EXPECT_FALSE(service().drawStylePreview(member(1), broken, materials, &node, &canvas.dc, &canvas.rect,
                                            RGB(255, 255, 255), L"", rep));
    EXPECT_FALSE(previewStyleExists());
}

}  // namespace

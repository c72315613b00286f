/// \file The member-style sheet's previews: the plan window, the pictures of
/// the style's type and shape, and the entity preview of a temporary member.
#include "ZevaWindowUi/QzUiStructuralMembersPreview.h"

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseUi/QzUiDispPropPage.h"
#include "ZevaBaseUi/QzUiDispRepsCombo1.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaWindowDb/QzDbStrManager.h"
#include "ZevaWindowDb/QzDbStructuralMemberDisplayManager.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/QzUiStructuralMembersSheet.h"
#include "ZevaWindowUi/QzUiStructureDialogManager.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbObject.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxObject.h"
#include "kvwin/windows.h"
#include "mfcx/controls.h"
#include "mfcx/module.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelResMgr.h"

namespace {

constexpr int kInset = 3;
// The plan representation class of host members, and the plug-in's own one derived from it.
constexpr const wchar_t* kHostMemberPlanClass = L"QelsDbDispRepMemberPlan";
constexpr const wchar_t* kOwnMemberPlanClass = L"ZevaDbDispRepMemberPlan";

QzDbDispPropsManager& displayManager() { return QzDbStructuralMemberDisplayManager::baseInstance(); }

KvRxClass* classNamed(const wchar_t* name) {
    KvRxDictionary* classes = kvrxClassDictionary();
    return classes != nullptr ? dynamic_cast<KvRxClass*>(classes->at(name)) : nullptr;
}

QzUiStructuralMembersSheet* sheetOf(QzUiCompositeProperty* container) {
    return dynamic_cast<QzUiStructuralMembersSheet*>(container);
}

bool stylePageActive(QzUiStructuralMembersSheet& sheet) {
    QzUiStructuralMembersStylePage* page = sheet.stylePage();
    return page != nullptr && sheet.GetSafeHwnd() && sheet.GetActivePage() == page;
}

// The style record the previews show: the style page's pending values while it is the
// active page, else the stored style of that name (defaults for a name the drawing lacks).
void previewStyle(QzUiStructuralMembersSheet& sheet, const CString& name, QzDbStrStyleData& style) {
    style.name = name;
    if (stylePageActive(sheet)) {
        sheet.stylePage()->getStyleData(style);
        style.name = name;
    } else {
        // A name the drawing lacks leaves the defaults: the preview shows them.
        (void)QzDbStrManager::instance().getStyleDataByName(name, style);
    }
}

// The sheet's values as the previewed member: a beam or brace lies along X from (10,10,0)
// with its height as length; a column keeps the sheet's points.
void previewMember(QzUiStructuralMembersSheet& sheet, QzDbStrData& member, QzDbMaterialData& materials) {
    member.setType(sheet.memberType());
    (void)sheet.writeMemberData(member, materials, true);
    if (sheet.memberType() == 0 || sheet.memberType() == 2) {
        member.setStartPnt(KvGePoint3d(10, 10, 0));
        member.setEndPnt(KvGePoint3d(10 + member.height(), 10, 0));
    }
}

// The representation chosen on the display page, or `fallback` without it.
CString chosenRepresentation(QzUiStructuralMembersSheet& sheet, const CString& fallback) {
    if (auto* combo = dynamic_cast<QzUiDispRepsCombo1*>(sheet.getProperty(QzUiDispPropPage::kRepCombo)))
        if (!combo->getVal().IsEmpty()) return combo->getVal();
    return fallback;
}

QzDbPropsData* propertiesOf(const CString& name) {
    QzDbPropsData* data = nullptr;
    // The sheet's working copy of the member class, also before its display page was first shown.
    (void)displayManager().getCurrentContent(QelsDbMember::desc(), true);
    displayManager().getCurrentDispProps(name, data, true);
    return data;
}

QzDbDispRepReference viewOf(const QzDbPropsData* data) {
    QzDbDispRepReference rep;
    QelRmCString name;
    KvRxClass* cls = nullptr;
    if (data != nullptr && displayManager().getViewOfData(data, name, cls)) {
        rep.name = CString(name.GetString());
        rep.repClass = cls;
    }
    return rep;
}

bool showsMemberPlan(const KvRxClass* cls) {
    if (cls == nullptr) return false;
    for (const wchar_t* name : {kHostMemberPlanClass, kOwnMemberPlanClass})
        if (const KvRxClass* plan = classNamed(name); plan != nullptr && cls->isDerivedFrom(plan)) return true;
    return false;
}

} // namespace

// ---- the plan window -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiStructuralMemberPreviewWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

void QzUiStructuralMemberPreviewWnd::OnPaint() {
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    draw(&dc, rect);
}

void QzUiStructuralMemberPreviewWnd::draw(CDC* dc, const CRect& rect) {
    KvColorSettings colours{};
    const COLORREF background =
        kvedGetCurrentColors(&colours) ? (colours.dwGfxModelBkColor & 0xFFFFFF) : RGB(255, 255, 255);
    CWnd* top = GetParent();
    while (top != nullptr && dynamic_cast<QzUiStructuralMembersSheet*>(top) == nullptr) top = top->GetParent();
    auto* sheet = dynamic_cast<QzUiStructuralMembersSheet*>(top);
    if (sheet == nullptr) return;
    const CString plan = zeva::window::text(8223);
    QzUiStyleCombo* list = sheet->styleList();
    if (list == nullptr || list->getVal().IsEmpty()) return;

    QzDbStrStyleData style;
    previewStyle(*sheet, list->getVal(), style);
    QzDbStrData member;
    QzDbMaterialData materials;
    previewMember(*sheet, member, materials);

    // Always a plan: the chosen representation when it is a member plan, else the plug-in's.
    CString name = chosenRepresentation(*sheet, plan);
    QzDbPropsData* data = propertiesOf(name);
    QzDbDispRepReference rep = viewOf(data);
    if (!showsMemberPlan(rep.repClass)) {
        name = plan;
        data = propertiesOf(name);
        rep = viewOf(data);
        rep.name = name;
        rep.repClass = classNamed(kOwnMemberPlanClass);
    }
    CRect area(rect);
    (void)QzDbStrManager::instance().drawStylePreview(member, style, materials, data, dc, &area, background,
                                                      QelRmCString(name.GetString()), rep);
}

// ---- the group -------------------------------------------------------------------------

QzUiStructuralMembersPreview::QzUiStructuralMembersPreview(CWnd* parent, unsigned groupId, unsigned first,
                                                           unsigned second, unsigned third, unsigned previewId)
    : QzUiMainPreviewGroup(parent, groupId, first, second, third, previewId) {
    placePreviewWnd([] { return new QzUiStructuralMemberPreviewWnd; }, QzUiStructuralMemberPreviewWnd::kId, kInset);
}

QzUiStructuralMembersPreview::~QzUiStructuralMembersPreview() {
    dropPicture();
    mBitmap.reset();
    dropTemporaryStyle();
}

void QzUiStructuralMembersPreview::dropPicture() {
    if (mPicture && mPicture->GetSafeHwnd()) mPicture->DestroyWindow();
    mPicture.reset();
    mShownPicture = 0;
}

void QzUiStructuralMembersPreview::dropTemporaryStyle() {
    if (!QzDbUtils::checkId(mTemporaryStyle)) return;
    const QelDict styles(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(),
                         mTemporaryStyle.database());
    if (!styles.isUsable()) return;
    QelsDbMemberStyle* style = nullptr;
    if (kvdbOpenObject(style, mTemporaryStyle, KvDb::kForRead) == Korv::eOk && style != nullptr) {
        QzDbStrStyleData record;
        QzUiStructuralMembersSheet* sheet = sheetOf(getContainer());
        if (sheet != nullptr && stylePageActive(*sheet)) sheet->stylePage()->getStyleData(record);
        else (void)QzDbStrManager::instance().getStyleData(style, record); // unread: the defaults' shape is drawn
        KvDbObjectIdArray shapes;
        for (int i = 0; i < style->numMemberComponents(); ++i) {
            const QelsMemberComponent* component = style->memberComponent(i);
            for (int end = 0; component != nullptr && end < 2; ++end) {
                const KvDbObjectId shape = component->ends[end].nodeShape();
                if (!shape.isNull() && !shapes.contains(shape)) shapes.append(shape);
            }
        }
        style->close();
        // Counted while the temporary style still uses them: a shape no other style uses goes.
        // A free-components style's shapes are the drawing's own and stay.
        if (record.memberType != QzDbStructureStyleData::kFreeComponents && shapes.length() > 0)
            (void)QzDbStrManager::instance().purgeNodeShapes(shapes);
    }
    KvDbObject* open = nullptr;
    if (kvdbOpenObject(open, mTemporaryStyle, KvDb::kForWrite) == Korv::eOk && open != nullptr) {
        (void)open->erase(); // erasing takes it out of the dictionary's entries
        open->close();
    }
    mTemporaryStyle = KvDbObjectId();
}

void QzUiStructuralMembersPreview::updatePreview() {
    QzUiStructuralMembersSheet* sheet = sheetOf(getContainer());
    if (sheet == nullptr) return;
    previewMember(*sheet, mMember, mMaterials);
    KvDbObject* entity = nullptr;
    try {
        entity = createPreviewMember(mTemporaryStyle);
    } catch (...) {
        entity = nullptr;
    }
    if (entity != nullptr) {
        try {
            if (auto* shown = KvDbEntity::cast(entity)) updatePreviewEntity(shown, 0, true);
        } catch (...) {
            // A member the preview cannot draw is left out of it; the temporary member goes below all the same.
        }
        if (entity->isWriteEnabled() || entity->upgradeOpen() == Korv::eOk) (void)entity->erase();
        entity->close();
    }
    childWasChanged(this, 0);
}

KvDbObject* QzUiStructuralMembersPreview::createPreviewMember(KvDbObjectId& styleId) {
    QzUiStructuralMembersSheet* sheet = sheetOf(getContainer());
    if (sheet == nullptr || !QzDbUtils::checkId(mMember.styleId())) return nullptr;
    CString name;
    if (!QzUiStyleManager::instance().getStyleName(QelsDbMemberStyle::desc(), mMember.styleId(), name, nullptr))
        return nullptr;
    const CString representation = chosenRepresentation(*sheet, zeva::window::text(8224));
    QzDbStrStyleData style;
    previewStyle(*sheet, name, style);
    QzDbPropsData* data = propertiesOf(representation);
    if (data == nullptr) return nullptr;
    const QzDbDispRepReference rep = viewOf(data);
    return QzDbStrManager::instance().createPreviewMember(mMember, style, mMaterials, data, styleId, rep);
}

unsigned QzUiStructuralMembersPreview::pictureFor(const QzDbStrStyleData& style, int memberType) {
    if (!style.customProfileId.isNull()) return 12012;
    const bool column = memberType == 1;
    switch (style.memberType) {
    case QzDbStructureStyleData::kCapitel: return 12006;
    case QzDbStructureStyleData::kConsole: return 12008;
    case QzDbStructureStyleData::kPolygonal: return 12011;
    case QzDbStructureStyleData::kY: return 12003;
    case QzDbStructureStyleData::kFreeComponents: return 12012;
    case QzDbStructureStyleData::kRegular:
        switch (style.shapeKind) {
        case QzDbStructureStyleData::kCircular: return 12007;
        case QzDbStructureStyleData::kElliptical: return 12009;
        case QzDbStructureStyleData::kIBeam: return column ? 12010 : 12004;
        case QzDbStructureStyleData::kRectangular: return column ? 12012 : 12005;
        default: return 0;
        }
    default: return 0;
    }
}

void QzUiStructuralMembersPreview::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    QzUiMainPreviewGroup::childWasChanged(child, code);
    CWnd* window = getPreviewWnd();
    if (window != nullptr) dropPicture();
    if (getPreviewType() == kSecond) {
        QzUiStructuralMembersSheet* sheet = sheetOf(getContainer());
        if (sheet == nullptr || !QzDbUtils::checkId(mMember.styleId())) return;
        CString name;
        if (QzUiStyleManager::instance().getStyleName(QelsDbMemberStyle::desc(), mMember.styleId(), name, nullptr)) {
            QzDbStrStyleData style;
            previewStyle(*sheet, name, style);
            if (const unsigned picture = pictureFor(style, sheet->memberType())) showPicture(picture);
        }
    }
    if (window != nullptr && window->GetSafeHwnd())
        window->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void QzUiStructuralMembersPreview::showPicture(unsigned bitmapId) {
    dropPicture();
    CWnd* window = getPreviewWnd();
    if (window == nullptr || !window->GetSafeHwnd()) return;
    HBITMAP loaded = nullptr;
    {
        QelRmResourceSwitch scope(L"ZevaWindowUi");
        CRect client;
        window->GetClientRect(&client);
        mPicture = std::make_unique<CStatic>();
        if (!mPicture->Create(L"", WS_VISIBLE | SS_BITMAP, client, window, kPictureId)) {
            mPicture.reset();
            return;
        }
        loaded = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(bitmapId));
    }
    mBitmap.reset();
    mShownPicture = bitmapId;
    if (loaded == nullptr) return; // an empty picture rather than a message
    mBitmap = std::make_unique<CBitmap>();
    (void)mBitmap->Attach(loaded);
    (void)mPicture->SetBitmap(*mBitmap);
}

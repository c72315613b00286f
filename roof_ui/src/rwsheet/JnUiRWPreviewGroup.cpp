/// \file The roof-window sheet's preview group and preview window.
#include "ZevaRoofUi/JnUiRWPreviewGroup.h"

#include <memory>

#include "RWSheetSupport.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseUi/QzUiMaterialAssignGrid.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaRoofDb/JnDbRoofWindowDisplayManager.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormerPreviewGroup.h"
#include "ZevaRoofUi/JnUiRWOthersMuntin.h"
#include "ZevaRoofUi/JnUiRWPropertySheet.h"
#include "ZevaRoofUi/JnUiRWStylePage.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/windows.h"
#include "mfcx/gdi.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbOpeningStyles.h"

using namespace zeva::roofui;

namespace {
constexpr int kSheetInset = 3;
constexpr unsigned kSectionText = 8021, kPlanText = 8223, kModelText = 8224;

CString representationCombo(const JnUiRWPropertySheet& sheet, unsigned fallback) {
    CString name = roofDbText(fallback);
    if (auto* combo = rw::child<QzUiLeafProperty<CString>>(&sheet, 12133)) name = combo->getVal();
    return name;
}

// A working copy of the representation's current display properties; null when it has none.
std::unique_ptr<QzDbPropsData> propsCopy(const CString& representation) {
    QzDbPropsData* current = nullptr;
    JnDbRoofWindowDisplayManager::baseInstance().getCurrentDispProps(representation, current, true);
    if (current == nullptr) return nullptr;
    return std::unique_ptr<QzDbPropsData>(dynamic_cast<QzDbPropsData*>(current->clone()));
}

// The style the sheet shows: the style page's edits once it is up, else the record's style
// (with `standardFallback` the standard style when the record's is gone).
QzDbFillingStyleData sheetStyle(JnUiRWPropertySheet& sheet, const JnDbRoofWindowData& data, bool standardFallback) {
    QzDbFillingStyleData style;
    auto* page = rw::child<JnUiRWStylePage>(&sheet, JnUiRWPropertySheet::kStylePage);
    if (page == nullptr) return style;
    if (page->isInit()) {
        page->getStyleData(style);
        return style;
    }
    CString name;
    if (!QzUiStyleManager::instance().getStyleName(QelDbWindowStyle::desc(), data.styleId(), name, nullptr)) {
        if (!standardFallback) return style;
        name = rw::windowStyleName(KvDbObjectId());
    }
    style.styleName = name;
    // A style that cannot be read leaves the defaults shown.
    (void)JnDbRoofWindowManager::instance().getWindowStyleData(style);
    return style;
}

// No assignments at all assign nothing: the roof window keeps its style's materials.
const QzDbMaterialData* assignments(const QzDbMaterialData& materials) {
    return materials.length() > 0 ? &materials : nullptr;
}

// The drawing's own name of the representation of that class: the host files representations
// under their own names, the view texts only name their kind.
CString hostRepresentation(KvRxClass* repClass, const CString& fallback) {
    const CString name =
        JnDbRoofWindowDisplayManager::representationName(kvdbHostApplicationServices()->workingDatabase(), repClass);
    return name.IsEmpty() ? fallback : name;
}

// The temporary window style leaves the dictionary and the drawing.
void removeTemporaryStyle(KvDbObjectId& id) {
    if (!QzDbUtils::checkId(id)) return;
    KvDbDatabase* drawing = kvdbHostApplicationServices()->workingDatabase();
    KvDbDictionary* dictionary = nullptr;
    QelDictWindowStyle styles(drawing);
    KvDbObjectId dictionaryId;
    if (styles.dictionaryId(dictionaryId) == Korv::eOk &&
        kvdbOpenObject(dictionary, dictionaryId, KvDb::kForWrite) == Korv::eOk) {
        (void)dictionary->remove(id);
        dictionary->close();
        KvDbObject* style = nullptr;
        if (kvdbOpenObject(style, id, KvDb::kForWrite) == Korv::eOk) {
            zeva::eraseOpened(style);
            style->close();
        }
    }
    id = KvDbObjectId();
}

// What a 3D preview made: erased and removed when the scope ends, however it ends.
struct PreviewLeftovers {
    ZevaDbRoofWindow* window = nullptr;
    KvDbObjectId style;
    PreviewLeftovers() = default;
    PreviewLeftovers(const PreviewLeftovers&) = delete;
    PreviewLeftovers& operator=(const PreviewLeftovers&) = delete;
    ~PreviewLeftovers() {
        if (window != nullptr) {
            zeva::eraseOpened(window);
            window->close();
        }
        removeTemporaryStyle(style);
    }
};
} // namespace

// ---- preview window -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(JnUiRWPreviewWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

JnUiRWPreviewWnd::JnUiRWPreviewWnd() = default;
JnUiRWPreviewWnd::~JnUiRWPreviewWnd() = default;

void JnUiRWPreviewWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    drawPreview(&dc, client);
}

void JnUiRWPreviewWnd::drawPreview(CDC* dc, const CRect& rect) {
    if (dc == nullptr) return;
    if (previewType == 1) {
        // The picture is drawn as the dormer preview draws its shape pictures.
        JnUiDormerPreviewWnd picture;
        picture.mode = 1;
        picture.bitmapId = bitmapId;
        picture.drawPreview(*dc, rect);
        return;
    }
    if (previewType != 0) return;
    unsigned long background = RGB(255, 255, 255);
    KvColorSettings colours = {};
    if (kvedGetCurrentColors(&colours)) background = colours.dwGfxModelBkColor & 0xFFFFFF;
    if (sheet == nullptr) return;
    const CString representation = representationCombo(*sheet, kPlanText);
    JnDbRoofWindowData data;
    QzDbMaterialData materials;
    (void)sheet->getData(data, materials); // a control the sheet lacks leaves the record's value
    const QzDbFillingStyleData style = sheetStyle(*sheet, data, false);
    KvRxClass* repClass = representation == roofDbText(kPlanText) ? ZevaDbDispRepRoofWindowPlan::desc()
                                                                  : ZevaDbDispRepRoofWindowModel::desc();
    const std::unique_ptr<QzDbPropsData> props = propsCopy(representation);
    QelRmCString view(representation.GetString());
    if (!JnDbRoofWindowManager::instance().drawPreview(data, style, props.get(), assignments(materials), dc, rect,
                                                       background, view, hostRepresentation(repClass, representation),
                                                       repClass)) {
        CBrush brush;
        (void)brush.CreateSolidBrush(background);
        dc->FillRect(&rect, &brush);
    }
}

// ---- group ----------------------------------------------------------------------------------

JnUiRWPreviewGroup::JnUiRWPreviewGroup(CWnd* parent, unsigned id, unsigned first, unsigned second, unsigned third,
                                       unsigned frame)
    : QzUiMainPreviewGroup(parent, id, first, second, third, frame) {
    createPreviewWindow();
}

JnUiRWPreviewGroup::~JnUiRWPreviewGroup() = default;

void JnUiRWPreviewGroup::createPreviewWindow() {
    auto* sheet = dynamic_cast<JnUiRWPropertySheet*>(getPreviewParent());
    placePreviewWnd(
        [sheet] {
            auto* window = new JnUiRWPreviewWnd();
            window->sheet = sheet;
            return window;
        },
        JnUiRWPreviewWnd::kControlId, kSheetInset, nullptr);
}

void JnUiRWPreviewGroup::childWasChanged(QzUiAbstractProperty* changed, unsigned int code) {
    QzUiMainPreviewGroup::childWasChanged(changed, code);
    CWnd* parent = getPreviewParent();
    auto* window = dynamic_cast<JnUiRWPreviewWnd*>(getPreviewWnd());
    if (parent == nullptr || !parent->GetSafeHwnd() || window == nullptr) return;
    window->previewType = static_cast<int>(getPreviewType());
    window->bitmapId = static_cast<int>(kPictureBitmap);
    if (window->GetSafeHwnd()) window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void JnUiRWPreviewGroup::updatePreview() {
    auto* sheet = dynamic_cast<JnUiRWPropertySheet*>(getContainer());
    if (sheet == nullptr) return;
    CString representation = representationCombo(*sheet, kModelText);
    if (representation == roofDbText(kPlanText)) representation = roofDbText(kModelText);
    QzDbMaterialData materials;
    (void)sheet->getData(mData, materials); // a control the sheet lacks leaves the record's value
    const QzDbFillingStyleData style = sheetStyle(*sheet, mData, true);
    const bool section = representation == roofDbText(kSectionText);
    const std::unique_ptr<QzDbPropsData> props = propsCopy(representation);
    const std::unique_ptr<QzDbPropsData> modelProps = section ? propsCopy(roofDbText(kModelText)) : nullptr;
    KvRxClass* repClass = section ? ZevaDbDispRepRoofWindowSection::desc() : ZevaDbDispRepRoofWindowModel::desc();
    try {
        PreviewLeftovers made;
        made.window = JnDbRoofWindowManager::instance().createPreviewEntity(
            mData, style, props.get(), modelProps.get(), assignments(materials),
            hostRepresentation(repClass, representation), repClass, made.style);
        if (made.window != nullptr) {
            ++mBuilt;
            updatePreviewEntity(made.window, section ? 1 : 0, true);
        }
    } catch (...) {
        // A preview that cannot be built keeps the previous view; nothing is left behind.
    }
    childWasChanged(this, 0);
}

// ---- the Others sheet's muntin preview ------------------------------------------------------

JnUiMuntinPreviewGroup::JnUiMuntinPreviewGroup(const JnDbRoofWindowData& data, const QzDbFillingStyleData& style,
                                               CWnd* parent, unsigned id, unsigned first, unsigned second,
                                               unsigned third, unsigned frame)
    : QzUiMainPreviewGroup(parent, id, first, second, third, frame), mData(data), mStyle(style) {}

JnUiMuntinPreviewGroup::~JnUiMuntinPreviewGroup() = default;

ZevaDbRoofWindow* JnUiMuntinPreviewGroup::createPreviewEntity(KvDbObjectId& styleId) {
    auto* muntins = rw::child<JnUiRWOthersMuntin>(getContainer(), 10011);
    JnUiRWPropertySheet* sheet = rw::sheetOf(this);
    if (sheet == nullptr) return nullptr;
    const CString representation = representationCombo(*sheet, kModelText);
    QzDbMaterialData materials;
    if (auto* grid = rw::child<QzUiMaterialAssignGrid>(sheet, 12170)) materials = grid->getVal();
    if (muntins == nullptr) return nullptr;
    const std::unique_ptr<QzDbPropsData> props = propsCopy(representation);
    if (props == nullptr) return nullptr;
    (void)muntins->getDispPropsData(props.get()); // false only for a null record, checked above
    KvRxClass* repClass = ZevaDbDispRepRoofWindowModel::desc();
    return JnDbRoofWindowManager::instance().createPreviewEntity(
        mData, mStyle, props.get(), nullptr, assignments(materials), hostRepresentation(repClass, representation),
        repClass, styleId);
}

void JnUiMuntinPreviewGroup::updatePreview() {
    try {
        PreviewLeftovers made;
        made.window = createPreviewEntity(made.style);
        if (made.window != nullptr) {
            ++mBuilt;
            updatePreviewEntity(made.window, 0, true);
        }
    } catch (...) {
        // A preview that cannot be built keeps the previous view; nothing is left behind.
    }
    childWasChanged(this, 0);
}

void JnUiMuntinPreviewGroup::childWasChanged(QzUiAbstractProperty* changed, unsigned int code) {
    QzUiMainPreviewGroup::childWasChanged(changed, code);
}

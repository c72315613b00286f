/// \file The material definition sheet's other page: the material data of the
/// display component the main page shows, loaded when the page becomes active
/// and written back into the material display manager's tree when it is left.
#include "ZevaBaseUi/QzUiMaterialOtherPage.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "DialogCommon.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbOtherData.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiMaterialMainPage.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiSelectRenderingMaterialDlg.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbMaterial.h"
#include "qeldisplay/QelDbDispProps.h"

namespace {

using OtherPageMappingCombo = QzUiEnumCombo<QelDbDispPropsMaterial::SurfaceMappingType>;
enum : unsigned {
    kOtherPageNoRenderText = 10602,
    kOtherPageMapping0 = 10600,
    kOtherPageMapping1 = 10604,
    kOtherPageMapping2 = 10603
};
enum : UINT { kRenderDialogTemplate = 12029, kRenderDialogLayout = 12064 };

// The check boxes and the record's fields they edit.
struct OtherPageBox {
    UINT id;
    const bool& (QzDbDispPropsMaterialOther::*get)() const;
    void (QzDbDispPropsMaterialOther::*set)(const bool&);
};
const OtherPageBox kOtherPageBoxes[] = {
    {QzUiMaterialOtherPage::kTop, &QzDbDispPropsMaterialOther::top, &QzDbDispPropsMaterialOther::setTop},
    {QzUiMaterialOtherPage::kLeft, &QzDbDispPropsMaterialOther::left, &QzDbDispPropsMaterialOther::setLeft},
    {QzUiMaterialOtherPage::kFront, &QzDbDispPropsMaterialOther::front, &QzDbDispPropsMaterialOther::setFront},
    {QzUiMaterialOtherPage::kBottom, &QzDbDispPropsMaterialOther::bottom, &QzDbDispPropsMaterialOther::setBottom},
    {QzUiMaterialOtherPage::kRight, &QzDbDispPropsMaterialOther::right, &QzDbDispPropsMaterialOther::setRight},
    {QzUiMaterialOtherPage::kBack, &QzDbDispPropsMaterialOther::back, &QzDbDispPropsMaterialOther::setBack},
    {QzUiMaterialOtherPage::kExcludeFrom2D, &QzDbDispPropsMaterialOther::excludeFrom2D,
     &QzDbDispPropsMaterialOther::setExcludeFrom2D},
    {QzUiMaterialOtherPage::kDisplayHidden, &QzDbDispPropsMaterialOther::displayHidden,
     &QzDbDispPropsMaterialOther::setDisplayHidden},
    {QzUiMaterialOtherPage::kMergeCommon, &QzDbDispPropsMaterialOther::mergeCommon,
     &QzDbDispPropsMaterialOther::setMergeCommon},
};

// The render-material combos, the record's fields and the browse button of each.
struct OtherPageMaterialCombo {
    UINT id, browse;
    const KvDbObjectId& (QzDbDispPropsMaterialOther::*get)() const;
    void (QzDbDispPropsMaterialOther::*set)(const KvDbObjectId&);
};
const OtherPageMaterialCombo kOtherPageCombos[] = {
    {QzUiMaterialOtherPage::kSurfaceMaterial, QzUiMaterialOtherPage::kSurfaceBrowse,
     &QzDbDispPropsMaterialOther::materialId, &QzDbDispPropsMaterialOther::setMaterialId},
    {QzUiMaterialOtherPage::kCutMaterial, QzUiMaterialOtherPage::kCutBrowse,
     &QzDbDispPropsMaterialOther::cutSurfaceMaterialId, &QzDbDispPropsMaterialOther::setCutSurfaceMaterialId},
    {QzUiMaterialOtherPage::kBodyMaterial, QzUiMaterialOtherPage::kBodyBrowse,
     &QzDbDispPropsMaterialOther::bodyMaterialId, &QzDbDispPropsMaterialOther::setBodyMaterialId},
};

// The drawing's render-material dictionary, open for read; null when there is
// none (`ok` stays true) or it cannot be opened (`ok` false).
KvDbDictionary* openRenderMaterials(bool& ok) {
    ok = false;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return nullptr;
    KvDbDictionary* named = nullptr;
    if (db->getNamedObjectsDictionary(named, KvDb::kForRead) != Korv::eOk) return nullptr;
    KvDbObjectId id;
    const bool there = named->getAt(KvDbMaterial::dictionaryName(), id) == Korv::eOk;
    named->close();
    if (!there) {
        ok = true;
        return nullptr;
    }
    KvDbDictionary* dict = nullptr;
    if (kvdbOpenObject(dict, id, KvDb::kForRead) != Korv::eOk) return nullptr;
    ok = true;
    return dict;
}

// The combo's text as a render material: null for the no-material entry and for a name no longer there.
KvDbObjectId renderIdOfText(const CString& text) {
    KvDbObjectId id;
    // A name no longer in the drawing gives the null id: no render material.
    if (text != zeva::ui::text(kOtherPageNoRenderText)) (void)QzUiMaterialOtherPage::getRenderMaterialId(text, id);
    return id;
}

CString renderTextOfId(const KvDbObjectId& id) {
    CString name;
    if (id.isNull() || !id.isValid() || !QzUiMaterialOtherPage::getRenderMaterialName(id, name))
        return zeva::ui::text(kOtherPageNoRenderText);
    return name;
}

} // namespace

QzUiMaterialOtherPage::QzUiMaterialOtherPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId,
                                             UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId, resizeLayoutId) {
    setModified(false);
    for (UINT id : {kTop, kLeft, kFront, kBottom, kRight, kBack}) addProperty(new QzUiButton(id, false));
    addProperty(new QzUiStringComboBox(kSurfaceMaterial));
    auto* mapping = new OtherPageMappingCombo(kMapping);
    mapping->registerString(zeva::ui::text(kOtherPageMapping0), QelDbDispPropsMaterial::kFaceMapping);
    mapping->registerString(zeva::ui::text(kOtherPageMapping1), QelDbDispPropsMaterial::kPlanarMapping);
    mapping->registerString(zeva::ui::text(kOtherPageMapping2), QelDbDispPropsMaterial::kBoxMapping);
    mapping->setVal(QelDbDispPropsMaterial::kFaceMapping);
    addProperty(mapping);
    addProperty(new QzUiStringComboBox(kCutMaterial));
    addProperty(new QzUiStringComboBox(kBodyMaterial));
    for (UINT id : {kSurfaceBrowse, kCutBrowse, kBodyBrowse, kExcludeFrom2D, kDisplayHidden, kMergeCommon})
        addProperty(new QzUiButton(id, false));
}

QzUiMaterialOtherPage::~QzUiMaterialOtherPage() = default;

bool QzUiMaterialOtherPage::getRenderMaterials(QzArray<CString>& names, QzArray<KvDbObjectId>& ids) {
    names.RemoveAll();
    ids.RemoveAll();
    bool ok = false;
    KvDbDictionary* dict = openRenderMaterials(ok);
    if (dict == nullptr) return ok;
    std::vector<std::pair<CString, KvDbObjectId>> entries;
    std::unique_ptr<KvDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next())
        if (!it->objectId().isNull() && !it->objectId().isErased()) entries.emplace_back(it->name(), it->objectId());
    dict->close();
    // Names that collate equal keep the dictionary's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first.Collate(b.first.GetString()) < 0; });
    for (const auto& entry : entries) {
        names.Add(entry.first);
        ids.Add(entry.second);
    }
    return true;
}

bool QzUiMaterialOtherPage::getRenderMaterialId(const CString& name, KvDbObjectId& id) {
    bool ok = false;
    KvDbDictionary* dict = openRenderMaterials(ok);
    if (dict == nullptr) return ok;
    KvDbObjectId found;
    if (dict->getAt(name.GetString(), found) == Korv::eOk) id = found;
    dict->close();
    return true;
}

bool QzUiMaterialOtherPage::getRenderMaterialName(const KvDbObjectId& id, CString& name) {
    bool ok = false;
    KvDbDictionary* dict = openRenderMaterials(ok);
    if (dict == nullptr) return false;
    std::wstring key;
    const bool found = dict->nameAt(id, key) == Korv::eOk;
    dict->close();
    if (found) name = key.c_str();
    return found;
}

bool QzUiMaterialOtherPage::initialize() {
    QzArray<CString> names;
    QzArray<KvDbObjectId> ids;
    (void)getRenderMaterials(names, ids); // without the dictionary only the no-material entry is offered
    const CString none = zeva::ui::text(kOtherPageNoRenderText);
    int width = -1;
    for (const OtherPageMaterialCombo& entry : kOtherPageCombos) {
        auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(entry.id));
        if (!combo || !combo->GetSafeHwnd()) continue;
        combo->ResetContent();
        (void)combo->AddString(none.GetString());
        for (INT_PTR i = 0; i < names.GetSize(); ++i) (void)combo->AddString(names[i].GetString());
        if (width < 0)
            width = zeva::ui::detail::textExtentWithMargin(*combo, names, 1) + ::GetSystemMetrics(SM_CXVSCROLL) +
                    2 * ::GetSystemMetrics(SM_CXEDGE);
        (void)combo->SetDroppedWidth(static_cast<UINT>(width));
    }
    return true;
}

QzUiMaterialMainPage* QzUiMaterialOtherPage::mainPage() const {
    QzUiCompositeProperty* sheet = getContainer();
    return sheet ? dynamic_cast<QzUiMaterialMainPage*>(sheet->getProperty(QzUiMaterialMainPage::kTemplate)) : nullptr;
}

void QzUiMaterialOtherPage::markModified() {
    QzUiMaterialMainPage* main = mainPage();
    if (!main || main->getCurrentSource() != QzDispPropSourceData::kSysDef) setModified(true);
}

void QzUiMaterialOtherPage::loadFromData(const QzDbDispPropsMaterialOther& data) {
    for (const OtherPageBox& box : kOtherPageBoxes)
        if (auto* button = dynamic_cast<QzUiButton*>(getProperty(box.id))) button->getVal() = (data.*box.get)() ? 1 : 0;
    for (const OtherPageMaterialCombo& entry : kOtherPageCombos)
        if (auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(entry.id)))
            combo->getVal() = renderTextOfId((data.*entry.get)());
    if (auto* mapping = dynamic_cast<OtherPageMappingCombo*>(getProperty(kMapping)))
        mapping->getVal() = static_cast<QelDbDispPropsMaterial::SurfaceMappingType>(data.mappingType());
    if (GetSafeHwnd()) UpdateData(FALSE);
}

void QzUiMaterialOtherPage::storeToData(QzDbDispPropsMaterialOther& data) {
    for (const OtherPageBox& box : kOtherPageBoxes)
        if (auto* button = dynamic_cast<QzUiButton*>(getProperty(box.id))) (data.*box.set)(button->getVal() != 0);
    for (const OtherPageMaterialCombo& entry : kOtherPageCombos)
        if (auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(entry.id)))
            (data.*entry.set)(renderIdOfText(combo->getVal()));
    if (auto* mapping = dynamic_cast<OtherPageMappingCombo*>(getProperty(kMapping)))
        data.setMappingType(static_cast<int>(mapping->getVal()));
}

BOOL QzUiMaterialOtherPage::OnSetActive() {
    QzUiMaterialMainPage* main = mainPage();
    if (!main) return TRUE;
    QzDbPropsData* data = main->getCurrentData();
    if (main->getCurrentRepresentation().IsEmpty() || !data) return QzUiPropertyPage::OnSetActive();
    std::unique_ptr<QzDbAbstractOtherData> copy(data->otherData()); // a copy, or null
    auto* material = dynamic_cast<QzDbDispPropsMaterialOther*>(copy.get());
    if (!material) return FALSE; // a component without material data: the page is not shown
    loadFromData(*material);
    return QzUiPropertyPage::OnSetActive();
}

BOOL QzUiMaterialOtherPage::OnKillActive() {
    QzUiMaterialMainPage* main = mainPage();
    if (!main) return TRUE;
    QzDbPropsData* data = main->getCurrentData();
    if (!data) return TRUE;
    std::unique_ptr<QzDbAbstractOtherData> copy(data->otherData()); // a copy, or null
    auto* material = dynamic_cast<QzDbDispPropsMaterialOther*>(copy.get());
    if (!material) return FALSE; // the page stays while the data are of another kind
    if (GetSafeHwnd() && !UpdateData(TRUE)) return FALSE;
    storeToData(*material);
    data->setOtherData(*material);
    return TRUE;
}

void QzUiMaterialOtherPage::browse(UINT comboId) {
    auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(comboId));
    if (!combo) return;
    QzArray<CString> names;
    QzArray<KvDbObjectId> ids;
    // A drawing without render materials offers none.
    (void)getRenderMaterials(names, ids);
    const KvDbObjectId current = renderIdOfText(combo->getVal());
    QzUiSelectRenderingMaterialDlg dialog(zeva::ui::kResourceModule, kRenderDialogTemplate, kRenderDialogLayout,
                                          nullptr);
    (void)dialog.setData(current, names, ids);
    if (dialog.DoModal() == IDOK) {
        KvDbObjectId chosen;
        // False only when nothing was chosen: the id stays null, no render material.
        (void)dialog.getSelectedId(chosen);
        combo->getVal() = renderTextOfId(chosen);
        markModified();
    }
    // Only the preview blocks the dialog made go; a user's blocks of those names stay.
    dialog.removeTempBlocks();
}

void QzUiMaterialOtherPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const unsigned id = child ? child->getId() : 0u;
    if (id >= kTop && id <= kDisplayHidden) {
        const OtherPageMaterialCombo* browsed = nullptr;
        for (const OtherPageMaterialCombo& entry : kOtherPageCombos)
            if (entry.browse == id) browsed = &entry;
        if (browsed) browse(browsed->id);
        else markModified();
    }
    UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
}

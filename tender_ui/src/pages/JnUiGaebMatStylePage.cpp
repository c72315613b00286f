/// \file The material-style page of the tender sheet.
#include "ZevaGaebExportUi/JnUiGaebMatStylePage.h"

#include "../materials/GaebMaterialDialogs.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaGaebExportDb/JnDbExtCatalog.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/ZevaDbExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebHBOImportDialog.h"
#include "ZevaGaebExportUi/JnUiGaebMatStyleGrid.h"
#include "ZevaGaebExportUi/JnUiGaebObjSelStylePage.h"
#include "kvbase/WriteFailure.h"
#include "mfcx/controls.h"
#include "qelbase/QelResMgr.h"

namespace {
using zeva::gaebui::childControl;
using zeva::gaebui::kDialogSection;
constexpr int kHboCatalogue = 2;

void setFieldText(QzUiCompositeProperty& page, unsigned id, const CString& text) {
    if (auto* leaf = dynamic_cast<QzUiLeafProperty<CString>*>(page.getProperty(id))) leaf->setVal(text);
}

CString catalogueName(int type) {
    const wchar_t* name = JnDbExtCatalogsManager::getExtCatalogName(type, false);
    return name != nullptr ? CString(name) : CString();
}
} // namespace

JnUiGaebMatStylePage::JnUiGaebMatStylePage(const CString& moduleName, UINT templateId, UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId, 1062) {
    setModified(false);
    addProperty(new QzUiCatalogGroup(kChooser, kStyleCombo, kDescription, kSaveAs, kDeleteStyle, kImportExport,
                                     kKeynote, ZevaDictExtMaterialStyle::desc(),
                                     JnDbExtMaterialStyleManager::instance().getExternalMaterialsCatalog(), false));
    addProperty(new JnUiGaebMatStyleGrid(kGrid));
    addProperty(new QzUiButton(kAddFromCatalogue, false));
    addProperty(new QzUiBitmapButton(kDeleteRows, moduleName));
    addProperty(new QzUiButton(kCurrency, false));
    addProperty(new QzUiStringEdit(kCatalogueType));
}

JnUiGaebMatStylePage::~JnUiGaebMatStylePage() {
    if (mCurrencyTip && mCurrencyTip->GetSafeHwnd() != nullptr) mCurrencyTip->DestroyWindow();
}

JnUiGaebMatStyleGrid* JnUiGaebMatStylePage::grid() { return childControl<JnUiGaebMatStyleGrid>(*this, kGrid); }
QzUiCatalogGroup* JnUiGaebMatStylePage::chooser() { return childControl<QzUiCatalogGroup>(*this, kChooser); }

void JnUiGaebMatStylePage::setCatalogDatabase(KvDbDatabase* db) {
    if (QzUiCatalogGroup* c = chooser()) c->setDatabase(db);
}

KvDbDatabase* JnUiGaebMatStylePage::catalogDatabase() const {
    auto* c = dynamic_cast<QzUiCatalogGroup*>(const_cast<JnUiGaebMatStylePage*>(this)->getProperty(kChooser));
    return c != nullptr ? c->getDatabase() : nullptr;
}

HWND JnUiGaebMatStylePage::sheetWindow() const {
    CWnd* parent = GetSafeHwnd() != nullptr ? GetParent() : nullptr;
    return parent != nullptr ? parent->GetSafeHwnd() : nullptr;
}

void JnUiGaebMatStylePage::showStyle(const JnDbExtMaterialStyleData& style, bool keepExpandState) {
    setFieldText(*this, kDescription, style.getDescription());
    setFieldText(*this, kCatalogueType, catalogueName(style.getCatalogType()));
    JnUiGaebMatStyleGrid* g = grid();
    if (g == nullptr) return;
    if (keepExpandState) (void)g->saveNodeState();
    g->clearTree(false, true);
    JnDbExtCatalogDataGroup tree = style.getMaterials();
    tree.setType(JnDbExtCatalogDataGroup::kGroup);
    g->setVal(tree);
    // Sets the override marks the grid shows; whether any is set is not needed here.
    (void)g->getVal().checkAndSetOverride();
    if (keepExpandState) (void)g->restoreNodeState();
    g->fillGrid();
}

BOOL JnUiGaebMatStylePage::OnInitDialog() {
    QzUiPropertyPage::OnInitDialog();
    auto* combo = childControl<QzUiStyleCombo>(*this, kStyleCombo);
    JnDbExtMaterialStyleData style;
    if (combo == nullptr || JnDbExtMaterialStyleManager::instance().getStyleData(combo->getVal(), style) != Korv::eOk)
        return FALSE;
    showStyle(style, false);
    if (JnUiGaebMatStyleGrid* g = grid()) {
        g->restoreTreeNodeStateFromReg(kGrid, kDialogSection);
        g->fillGrid();
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL JnUiGaebMatStylePage::OnSetActive() {
    if (auto* currency = childControl<QzUiButton>(*this, kCurrency))
        if (currency->GetSafeHwnd() != nullptr)
            currency->SetWindowText(JnUiGaebDialogManager::instance()->getDrawingCurrency().Left(3));
    if (JnUiGaebMatStyleGrid* g = grid()) g->updatePageButtons();
    return QzUiPropertyPage::OnSetActive();
}

BOOL JnUiGaebMatStylePage::OnKillActive() {
    if (JnUiGaebMatStyleGrid* g = grid())
        if (g->isEditControlCreated() && !g->endInPlaceEdit(g->currentCell(), 13)) return FALSE;
    if (!isModified() || askSaveChanges()) return QzUiPropertyPage::OnKillActive();
    return FALSE;
}

BOOL JnUiGaebMatStylePage::PreTranslateMessage(MSG* msg) {
    auto* currency = childControl<QzUiButton>(*this, kCurrency);
    if (msg != nullptr && currency != nullptr && currency->GetSafeHwnd() != nullptr &&
        msg->hwnd == currency->GetSafeHwnd()) {
        if (!mCurrencyTip) {
            const CString tip = zeva::gaebui::text(5334);
            if (!tip.IsEmpty()) {
                mCurrencyTip = std::make_unique<CToolTipCtrl>();
                if (mCurrencyTip->Create(currency, TTS_ALWAYSTIP | TTS_BALLOON)) mCurrencyTip->AddTool(currency, tip);
            }
        }
        if (mCurrencyTip && mCurrencyTip->GetSafeHwnd() != nullptr) {
            mCurrencyTip->Activate(TRUE);
            if (msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP)
                mCurrencyTip->RelayEvent(msg);
        }
    }
    return QzUiPropertyPage::PreTranslateMessage(msg);
}

bool JnUiGaebMatStylePage::askSaveChanges() {
    if (!isModified()) return true;
    const int answer = ::MessageBoxW(sheetWindow(), zeva::gaebui::baseUiText(10429).GetString(),
                                     zeva::gaebui::baseUiText(10611).GetString(), MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) (void)saveStyle();
    else reloadStyle();
    setModified(false);
    return true;
}

void JnUiGaebMatStylePage::collectStyleData(JnDbExtMaterialStyleData& record) {
    QzUiCatalogGroup* c = chooser();
    JnUiGaebMatStyleGrid* g = grid();
    if (c == nullptr || g == nullptr) return;
    CString type;
    if (auto* field = dynamic_cast<QzUiLeafProperty<CString>*>(getProperty(kCatalogueType))) type = field->getVal();
    record.setCatalogType(JnDbExtCatalogsManager::getExtCatalogType(type.GetString()));
    record.setMaterials(g->getVal());
    record.setName(mSwitchingStyle ? c->getOldName() : c->getSelectedName());
    record.setDescription(mSwitchingStyle ? c->getOldDescription() : c->getSelectedDescription());
}

bool JnUiGaebMatStylePage::writeStyle(const JnDbExtMaterialStyleData& record) {
    if (record.getName().IsEmpty()) return false;
    const Korv::ErrorStatus es = JnDbExtMaterialStyleManager::instance().applyStyleData(record.getName(), record);
    if (es == Korv::eOk) return true;
    // A style the catalogue refuses (held open elsewhere, say) is named with the status; the
    // command counts as refused, so a script run ends non-zero.
    CString message;
    message.Format(zeva::gaebui::text(4066).GetString(), record.getName().GetString(), static_cast<int>(es),
                   QelResMgr::statusText(es));
    kv::reportCommandRefused(message.GetString());
    return false;
}

CString JnUiGaebMatStylePage::saveStyle() {
    JnDbExtMaterialStyleData record;
    collectStyleData(record);
    // The keynote the chooser holds belongs to the style being saved.
    if (writeStyle(record)) {
        if (QzUiCatalogGroup* c = chooser()) c->setKeynoteToCurrentStyle(record.getName());
    } else if (!record.getName().IsEmpty()) {
        // Refused (and said): the page keeps its edits, to be saved again.
        return CString();
    }
    setModified(false);
    return record.getName();
}

bool JnUiGaebMatStylePage::loadStyle(const CString& name, bool keepExpandState) {
    (void)askSaveChanges();
    JnDbExtMaterialStyleData style;
    if (QzUiCatalogGroup* c = chooser()) {
        (void)c->selectStyle(name, true);
        c->getKeynoteFromCurrentStyle();
        // A style that cannot be read shows the catalogue's defaults under its name: saving them
        // is how the user replaces it.
        (void)JnDbExtMaterialStyleManager::instance().getStyleData(name, style);
    }
    showStyle(style, keepExpandState);
    return true;
}

void JnUiGaebMatStylePage::reloadStyle() {
    QzUiCatalogGroup* c = chooser();
    JnDbExtMaterialStyleData style;
    if (c != nullptr) {
        (void)JnDbExtMaterialStyleManager::instance().getStyleData(c->getSelectedName(), style); // unread: defaults
        c->getKeynoteFromCurrentStyle(); // an unsaved keynote goes with the other edits
    }
    showStyle(style, false);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 5);
}

bool JnUiGaebMatStylePage::removeStyle(const CString& name) {
    QzUiCatalogGroup* c = chooser();
    if (c == nullptr || !c->remove(name)) return false;
    // The edits belonged to the deleted style: saving them now would bring it back or
    // overwrite the style shown next.
    setModified(false);
    CString first;
    if (auto* combo = childControl<QzUiStyleCombo>(*this, kStyleCombo))
        if (combo->GetSafeHwnd() != nullptr && combo->GetCount() > 0) combo->GetLBText(0, first);
    (void)loadStyle(first, false);
    return true;
}

bool JnUiGaebMatStylePage::rescanStyles() {
    QzUiCatalogGroup* c = chooser();
    return c != nullptr && c->rescanStyleList();
}

void JnUiGaebMatStylePage::addFromCatalogue() {
    JnUiGaebMatStyleGrid* g = grid();
    if (g == nullptr) return;
    JnDbExtCatalogsManager& catalogs = JnDbExtCatalogsManager::instance();
    JnDbExtCatalog* connector = catalogs.getCurrentExtCatalog();
    JnDbExtCatalogDataGroup fetched;
    const bool hbo = catalogs.currentExtCatalog() == kHboCatalogue;
    if (hbo) {
        if (connector != nullptr) (void)connector->startSession();
        JnUiGaebHBOImportDialog dialog(nullptr);
        (void)dialog.DoModal();
        if (dialog.getChoice() == 0) fetched.setType(JnDbExtCatalogDataGroup::kGroup);
        else if (dialog.getChoice() == 1) fetched.setType(JnDbExtCatalogDataGroup::kPosition);
        else return;
    }
    if (connector == nullptr || !connector->isCatalogInstalled()) {
        (void)::MessageBoxW(sheetWindow(), zeva::gaebui::text(4055).GetString(),
                            zeva::gaebui::baseUiText(10611).GetString(), MB_OK | MB_ICONWARNING);
        return;
    }
    const int status = static_cast<int>(connector->openClient(fetched));
    if (status != 0) {
        if (!hbo) return;
        if (status == 506 || status == 374 || status == 2) {
            const unsigned text = status == 506 ? 4048 : status == 374 ? 4049 : 4050;
            (void)::MessageBoxW(sheetWindow(), zeva::gaebui::text(text).GetString(), nullptr, MB_OK | MB_ICONWARNING);
        } else if (status == 515) {
            (void)::MessageBoxW(sheetWindow(), zeva::gaebui::text(4062).GetString(),
                                zeva::gaebui::baseUiText(10611).GetString(), MB_OK | MB_ICONWARNING);
        }
        return;
    }
    JnDbExtCatalogDataGroup root = g->getVal();
    (void)root.addMaterialsFromExternalCatalog(fetched);
    (void)g->saveNodeState();
    g->clearTree(false, true);
    g->setVal(root);
    // Sets the override marks the grid shows; whether any is set is not needed here.
    (void)g->getVal().checkAndSetOverride();
    (void)g->restoreNodeState();
    g->fillGrid();
    setModified(true);
}

void JnUiGaebMatStylePage::convertCurrency() {
    JnUiGaebMatStyleGrid* g = grid();
    if (g == nullptr) return;
    JnUiGaebDialogManager* dialogs = JnUiGaebDialogManager::instance();
    const CString code = dialogs->getDrawingCurrency().Left(3);
    if (!g->getVal().hasDifferentCurrency(code)) {
        dialogs->informCurrencyUnchanged(sheetWindow());
        return;
    }
    if (dialogs->askConvertCurrency(sheetWindow()) && g->getVal().convertCurrencyTo(code)) {
        setModified(true);
        g->fillGrid();
    }
}

void JnUiGaebMatStylePage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    QzUiCatalogGroup* c = chooser();
    if (child == nullptr || c == nullptr) return;
    switch (child->getId()) {
    case kGrid:
        if (code != 0) setModified(true);
        break;
    case kAddFromCatalogue: addFromCatalogue(); break;
    case kDeleteRows:
        if (JnUiGaebMatStyleGrid* g = grid()) g->deleteSelection();
        break;
    case kCurrency: convertCurrency(); break;
    case kChooser:
        switch (code) {
        case QzUiCatalogGroup::kSelectionChanged:
            mSwitchingStyle = true;
            // Always true: it asks about pending edits first, then shows the style.
            (void)loadStyle(c->getSelectedName(), false);
            break;
        case QzUiCatalogGroup::kSavedAs: {
            const CString name = saveStyle();
            if (name.IsEmpty() && isModified()) break; // refused: the edits stay shown
            if (!name.IsEmpty()) setModified(false);
            (void)rescanStyles();
            (void)loadStyle(name, true);
            break;
        }
        // False only for a name the list does not hold: nothing was deleted and the page is unchanged.
        case QzUiCatalogGroup::kDeleted: (void)removeStyle(c->getSelectedName()); break;
        case QzUiCatalogGroup::kImportExport: {
            (void)rescanStyles();
            for (QzUiCompositeProperty* up = getContainer(); up != nullptr; up = up->getContainer())
                if (auto* selection = dynamic_cast<JnUiGaebObjSelStylePage*>(up->getProperty(1024))) {
                    (void)selection->rescanStyles();
                    break;
                }
            // Always true: it asks about pending edits first, then shows the style.
            (void)loadStyle(c->getSelectedName(), true);
            break;
        }
        case QzUiCatalogGroup::kKeynote: setModified(true); break;
        default: break;
        }
        break;
    default: break;
    }
    if (JnUiGaebMatStyleGrid* g = grid()) g->updatePageButtons();
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 0);
    mSwitchingStyle = false;
}

bool JnUiGaebMatStylePage::saveDialogSettings() {
    if (JnUiGaebMatStyleGrid* g = grid()) {
        zeva::gaebui::keepGridLayout(g, kGrid, false);
        g->saveTreeNodeStateToReg(kGrid, kDialogSection);
    }
    return true;
}

bool JnUiGaebMatStylePage::restoreDialogSettings() {
    zeva::gaebui::keepGridLayout(grid(), kGrid, true);
    return true;
}

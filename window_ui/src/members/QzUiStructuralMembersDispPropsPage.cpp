/// \file The member-style sheet's display-properties page.
#include "ZevaWindowUi/QzUiStructuralMembersDispPropsPage.h"

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbTree.h"
#include "ZevaBaseUi/QzUiDispPropGrid.h"
#include "ZevaBaseUi/QzUiDispRepsCombo1.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaWindowDb/QzDbStructuralMemberDisplayManager.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/QzUiStructuralMembersOtherDlg.h"
#include "ZevaWindowUi/QzUiStructuralMembersSheet.h"
#include "ZevaWindowUi/QzUiStructureDialogManager.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"

namespace {
const wchar_t kDisplayGridSection[] = L"StructuralMembers\\Dialog";
using SourceCombo = QzUiEnumCombo<QzDispPropSourceData::Source>;

// The level child of a view node by its name ("kSysDef", "kStyle", "kEntity").
QzDbTree* memberDispLevel(QzDbTree* view, const wchar_t* name) {
    if (view == nullptr) return nullptr;
    for (INT_PTR i = 0; i < view->children().GetSize(); ++i) {
        auto* child = dynamic_cast<QzDbTree*>(view->children()[i]);
        if (child != nullptr && child->name() != nullptr && _wcsicmp(child->name(), name) == 0) return child;
    }
    return nullptr;
}

QzDbPropsData* memberDispLevelData(QzDbTree* level) {
    return level != nullptr ? dynamic_cast<QzDbPropsData*>(level->nodeData()) : nullptr;
}

// A new level node holding `data`, added to the view; false (and the node gone) when the view refuses it.
bool addMemberDispLevel(QzDbTree* view, const wchar_t* name, int16_t kind, QzDbPropsData* data) {
    auto* node = new QzDbTree(name);
    node->setType(kind);
    node->setNodeData(data);
    if (view->add(node) >= 0) return true;
    delete node;
    return false;
}

// The representation the page shows (the value of its representation combo).
CString memberDispShownView(const QzUiCompositeProperty& page) {
    auto* reps = dynamic_cast<QzUiDispRepsCombo1*>(page.getProperty(QzUiDispPropPage::kRepCombo));
    return reps != nullptr ? reps->getVal() : CString();
}

} // namespace

QzUiStructuralMembersDispPropsPage::QzUiStructuralMembersDispPropsPage(const wchar_t* layerKey)
    : QzUiDispPropPage(layerKey, QelsDbMember::desc()) {
    auto* sources = dynamic_cast<SourceCombo*>(getProperty(kSourceCombo));
    if (sources == nullptr) return;
    sources->registerString(zeva::window::baseUiText(10549), QzDispPropSourceData::kSysDef);
    sources->registerString(zeva::window::text(11540), QzDispPropSourceData::kStyle);
    // The style command edits a style without objects: no object level to choose.
    if (QzUiStructureDialogManager::instance().mode() != 0)
        sources->registerString(zeva::window::text(11541), QzDispPropSourceData::kEntity);
    sources->setVal(QzDispPropSourceData::kSysDef);
}

bool QzUiStructuralMembersDispPropsPage::initialize() {
    const bool result = QzUiDispPropPage::initialize();
    if (GetSafeHwnd())
        for (int id : {int(kCurrentLayerCheck), int(kLayerCombo), int(kLayerGroup)})
            if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    return result;
}

bool QzUiStructuralMembersDispPropsPage::showOthersDialog(const CString& representation, QzDbPropsData* data) {
    if (data == nullptr) return false;
    QzUiStructuralMembersOtherDlg dialog(representation, this);
    (void)dialog.loadFromProps(*data);
    if (dialog.DoModal() != IDOK) return false;
    (void)dialog.applyToProps(*data);
    return true;
}

bool QzUiStructuralMembersDispPropsPage::hasOthers(const CString& representation) {
    return QzDbStructuralMemberDisplayManager::instance().attachViewOtherData(representation);
}

bool QzUiStructuralMembersDispPropsPage::saveDialogSettings() {
    if (auto* grid = dynamic_cast<QzUiGridCtrl*>(getProperty(kGrid))) {
        grid->saveColumnSizesToReg(kGrid, kDisplayGridSection);
        if (grid->allowSorting()) grid->saveSortOrderToReg(kGrid, kDisplayGridSection);
    }
    return true;
}

bool QzUiStructuralMembersDispPropsPage::restoreDialogSettings() {
    if (auto* grid = dynamic_cast<QzUiGridCtrl*>(getProperty(kGrid))) {
        grid->restoreColumnSizesFromReg(kGrid, kDisplayGridSection);
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(kGrid, kDisplayGridSection);
    }
    return true;
}

void QzUiStructuralMembersDispPropsPage::changeSource() {
    auto* sources = dynamic_cast<SourceCombo*>(getProperty(kSourceCombo));
    if (sources == nullptr || getProperty(kRepCombo) == nullptr) return;
    const QzDispPropSourceData::Source now = sources->getVal();
    if (now == sources->getOldVal()) return;
    QzDbDispPropsManager& manager = QzDbDispPropsManager::instance();
    int64_t index = -1;
    QzDbTree* view = manager.findCurrentView(memberDispShownView(*this), index);
    auto* data = view != nullptr ? dynamic_cast<QzDbViewData*>(view->nodeData()) : nullptr;
    if (data == nullptr) return;
    if (now == QzDispPropSourceData::kStyle || now == QzDispPropSourceData::kEntity) {
        QzDbPropsData* defaults = memberDispLevelData(memberDispLevel(view, L"kSysDef"));
        QelRmCString viewName;
        KvRxClass* viewClass = nullptr;
        if (defaults != nullptr && manager.getViewOfData(defaults, viewName, viewClass) && viewClass != nullptr) {
            QzDbTree* style = memberDispLevel(view, L"kStyle");
            QzDbTree* entity = memberDispLevel(view, L"kEntity");
            QzDbPropsData* made = nullptr;
            if (now == QzDispPropSourceData::kStyle && style == nullptr)
                createStyleLevel(viewClass, defaults, made, view);
            if (now == QzDispPropSourceData::kEntity && entity == nullptr) {
                if (QzDbPropsData* styleData = memberDispLevelData(style)) {
                    auto* copy = dynamic_cast<QzDbPropsData*>(styleData->clone());
                    if (copy != nullptr) {
                        copy->setSource(QzDispPropSourceData::kEntity);
                        (void)addMemberDispLevel(view, L"kEntity", 6, copy);
                    }
                } else {
                    createStyleLevel(viewClass, defaults, made, view);
                    // The level just made from the style becomes the object's own.
                    if (made != nullptr)
                        if (QzDbTree* fresh = memberDispLevel(view, L"kStyle")) {
                            made->setSource(QzDispPropSourceData::kEntity);
                            fresh->setName(L"kEntity");
                            fresh->setType(6);
                        }
                }
            }
        }
        if (now == QzDispPropSourceData::kStyle) {
            data->setControlled(QzDbViewData::kEntityControl, false);
            data->setControlled(QzDbViewData::kStyleControl, true);
        } else {
            data->setControlled(QzDbViewData::kEntityControl, true);
        }
    } else {
        data->setControlFlag(1);
    }
    QzUiDispPropPage::changeSource();
}

void QzUiStructuralMembersDispPropsPage::createStyleLevel(const KvRxClass* viewClass, QzDbPropsData* defaults,
                                                          QzDbPropsData*& made, QzDbTree* view) {
    made = nullptr;
    auto* sheet = dynamic_cast<QzUiStructuralMembersSheet*>(getContainer());
    QzUiStyleCombo* list = sheet != nullptr ? sheet->styleList() : nullptr;
    if (viewClass == nullptr || defaults == nullptr || view == nullptr || list == nullptr) return;
    KvDbObjectId styleId;
    if (!QzUiStyleManager::instance().getStyleId(QelsDbMemberStyle::desc(), list->getVal(), styleId, nullptr) ||
        styleId.isNull() || !styleId.isValid())
        return;
    QzDbDispPropsManager& manager = QzDbDispPropsManager::instance();
    const CString viewName = memberDispShownView(*this);
    QelDbDispProps* props = nullptr;
    bool attached = false;
    if (manager.openDispProps(QzDispPropSourceData::kStyle, KvDb::kForRead, styleId, viewClass, viewName, props,
                              nullptr) != Korv::eOk ||
        props == nullptr) {
        // The style has no properties of its own for this representation yet: it gets
        // them, starting from the drawing's defaults.
        KvDbObjectId repId;
        QelDbDispRep* rep = nullptr;
        if (manager.findDispRepId(viewName, QelsDbMember::desc(), repId) != Korv::eOk || repId.isNull() ||
            kvdbOpenObject(rep, repId, KvDb::kForRead) != Korv::eOk || rep == nullptr)
            return;
        QelDbDispProps* fresh = rep->createDefaultDispProps();
        rep->close();
        if (fresh == nullptr) return;
        (void)defaults->applyData(fresh);
        if (manager.addDispProps(styleId, repId, QzDispPropSourceData::kStyle, fresh, nullptr) != Korv::eOk) {
            delete fresh;
            return;
        }
        if (fresh != nullptr) fresh->close();
        attached = true;
        if (manager.openDispProps(QzDispPropSourceData::kStyle, KvDb::kForRead, styleId, viewClass, viewName, props,
                                  nullptr) != Korv::eOk ||
            props == nullptr)
            return;
    }
    auto* level = dynamic_cast<QzDbPropsData*>(defaults->clone());
    if (level == nullptr) {
        props->close();
        return;
    }
    level->setSource(QzDispPropSourceData::kStyle);
    (void)level->getData(props); // refused only for null properties; these are open
    props->close();
    (void)attached; // the style's override entry, written with the properties, marks it as carrying its own
    if (!addMemberDispLevel(view, L"kStyle", 5, level)) return;
    made = level;
}

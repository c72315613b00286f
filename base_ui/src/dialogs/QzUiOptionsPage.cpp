/// \file The general options page: catalogue and custom-style settings in the
/// registry, the drawing unit (written at once when picked) with its details
/// and switches in the drawing setup, and the scaling after a unit change.
#include "ZevaBaseUi/QzUiOptionsPage.h"

#include <cwchar>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbEntityUtilsScale.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiTaskDialog.h"
#include "ZevaBaseUi/QzUiUnitsDetailDlg.h"
#include "ZevaBaseUi/QzUiUnitsScaleDlg.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxDictionary.h"
#include "kvwin/files.h"
#include "mfcx/controls.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbVarsArchBase.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelScaleInfo.h"

namespace {

using UnitCombo = QzUiEnumCombo<QelUnit::BuiltinUnits>;

const struct {
    unsigned text;
    QelUnit::BuiltinUnits unit;
} kDrawingUnits[] = {{10628, QelUnit::kInch},       {10629, QelUnit::kFoot},      {10630, QelUnit::kMillimeter},
                     {10631, QelUnit::kCentimeter}, {10632, QelUnit::kDecimeter}, {10633, QelUnit::kMeter}};

// The style and definition classes a unit change scales, in the order they are
// scaled, with the dictionary that files their records. Classes the host does not
// know are passed over.
const struct {
    const wchar_t* className;
    const wchar_t* dictionary;
} kScaledStyleClasses[] = {
    {L"QelDbWallStyle", L"QEL_WALL_STYLES"},
    {L"QelDbEndcapStyle", L"QEL_ENDCAP_STYLES"},
    {L"QelDbCleanupGroupDef", L"QEL_CLEANUP_GROUP_DEFS"},
    {L"QelDbWindowStyle", L"QEL_WINDOW_STYLES"},
    {L"QelDbDoorStyle", L"QEL_DOOR_STYLES"},
    {L"QelDbOpeningEndcapStyle", L"QEL_OPENING_ENDCAP_STYLES"},
    {L"QelDbWindowAssemblyStyle", L"QEL_WINDOW_ASSEMBLY_STYLES"},
    {L"QelDbCurtainWallLayoutStyle", L"QEL_CURTAIN_WALL_LAYOUT_STYLES"},
    {L"QelDbCurtainWallUnitStyle", L"QEL_CURTAIN_WALL_UNIT_STYLES"},
    {L"QelDbLayerKeyStyle", L"QEL_LAYERKEY_STYLES"},
    {L"QelDbSlabStyle", L"QEL_SLAB_STYLES"},
    {L"QelDbRoofSlabStyle", L"QEL_ROOFSLAB_STYLES"},
    {L"QelDbMassElemStyle", L"QEL_MASS_ELEM_STYLES"},
    {L"QelDbDispRep", L"QEL_DISP_REPS"},
    {L"QelDbStairStyle", L"QEL_STAIR_STYLES"},
    {L"QelDbRailingStyle", L"QEL_RAILING_STYLES"},
    {L"QelsDbMemberStyle", L"QEL_STRUCTURALMEMBER_STYLES"},
    {L"QelDbProfileDef", L"QEL_PROFILE_DEFS"},
    {L"QelDbMvBlockDef", L"QEL_MVBLOCK_DEFS"},
};

const wchar_t* scaledStyleDictionary(const KvRxClass* styleClass) {
    for (const auto& entry : kScaledStyleClasses)
        if (std::wcscmp(styleClass->name(), entry.className) == 0) return entry.dictionary;
    return qelarch::styleDictionaryName(styleClass);
}

bool optionsFileExists(const CString& path) {
    if (path.IsEmpty()) return false;
    const DWORD attributes = ::GetFileAttributesW(path.GetString());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

KvDbDatabase* optionsDrawing() { return kvdbHostApplicationServices()->workingDatabase(); }

// A settings object of the working drawing (its drawing setup or its
// architecture settings), made when missing and closed with the holder.
template <class Vars>
struct VarsHolder {
    explicit VarsHolder(KvDb::OpenMode mode) {
        if (KvDbDatabase* db = optionsDrawing())
            if (Vars::open(db, vars, mode) != Korv::eOk) vars = nullptr;
    }
    ~VarsHolder() {
        if (vars) vars->close();
    }
    VarsHolder(const VarsHolder&) = delete;
    VarsHolder& operator=(const VarsHolder&) = delete;
    Vars* vars = nullptr;
};
using SetupHolder = VarsHolder<QelDbVarsDwgSetup>;
using ArchHolder = VarsHolder<QelDbVarsArchBase>;

// The drawing unit, with the format that goes with its unit system (2
// decimal for metric units, 4 architectural for imperial ones).
void writeDrawingUnit(QelDbVarsDwgSetup& setup, int unit) {
    (void)setup.setLinearUnit(unit); // a code of the list is always a length unit
    (void)setup.setUnitFormat(setup.unitSystem() ? 2 : 4);
}

template <class C>
C* optionsChild(const QzUiCompositeProperty& page, UINT id) {
    return dynamic_cast<C*>(page.getProperty(id));
}

} // namespace

QzUiOptionsPage::QzUiOptionsPage(const CString& moduleName, UINT templateId, UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId, 12053) {
    useDrawingCatalog = isDrawingCatalogInUse();
    CString registered, drawing;
    getRegisteredCatalog(registered);
    getDrawingCatalog(drawing);
    if (!useDrawingCatalog && drawing.IsEmpty()) drawing = registered;

    auto* registeredEdit = new QzUiStringEdit(kRegisteredCatalogEdit);
    registeredEdit->setVal(registered);
    addProperty(registeredEdit);
    auto* drawingEdit = new QzUiStringEdit(kDrawingCatalogEdit);
    drawingEdit->setVal(drawing);
    addProperty(drawingEdit);
    addProperty(new QzUiButton(kRegisteredBrowse, false));
    addProperty(new QzUiButton(kDrawingBrowse, false));
    addProperty(new QzUiButton(kRegisteredRadio, false));
    addProperty(new QzUiButton(kDrawingRadio, false));
    setRadios();
    auto* custom = new QzUiButton(kCustomStylesCheck, false);
    {
        QzRegistry_ general(L"General", KvDb::kForRead, CString(), false);
        bool importCustom = true;
        general.getBool(L"Style ImportCustomStyles", importCustom, CString(L"1"));
        custom->setVal(importCustom ? 1 : 0);
    }
    addProperty(custom);
    addProperty(new QzUiButton(kUnitDetailsButton, false));
    addProperty(new QzUiButton(kForgetAnswersButton, false));

    SetupHolder holder(KvDb::kForRead);
    auto* setupSwitch = new QzUiButton(kSetupSwitchCheck, false);
    setupSwitch->setVal(holder.vars && holder.vars->neverCleanupWalls() ? 1 : 0);
    addProperty(setupSwitch);
    // Shown inverted: ticked when the drawing does not update related objects at once.
    auto* archSwitch = new QzUiButton(kArchSwitchCheck, false);
    {
        ArchHolder arch(KvDb::kForRead);
        archSwitch->setVal(arch.vars && !arch.vars->autoUpdateRelated() ? 1 : 0);
    }
    addProperty(archSwitch);
    auto* hideReps = new QzUiButton(kHideRepsCheck, false);
    ZevaIfPriorities* priorities = queryIfPriorities();
    hideReps->setVal(priorities && priorities->hideQELReps() ? 1 : 0);
    addProperty(hideReps);
    auto* units = new UnitCombo(kUnitCombo);
    for (const auto& entry : kDrawingUnits) units->registerString(zeva::ui::text(entry.text), entry.unit);
    if (holder.vars) {
        initialUnit = static_cast<QelUnit::BuiltinUnits>(holder.vars->linearUnit());
        initialUnitSystem = holder.vars->unitSystem();
        areaUnit = static_cast<QelUnit::BuiltinUnits>(holder.vars->areaUnit());
        areaPrecision = holder.vars->areaPrecision();
        areaSuffix = holder.vars->areaSuffix().c_str();
        volumeUnit = static_cast<QelUnit::BuiltinUnits>(holder.vars->volumeUnit());
        volumePrecision = holder.vars->volumePrecision();
        volumeSuffix = holder.vars->volumeSuffix().c_str();
    }
    units->setVal(initialUnit);
    addProperty(units);
    unitDetailsChanged = false;
}

QzUiOptionsPage::~QzUiOptionsPage() = default;

bool QzUiOptionsPage::isDrawingCatalogInUse() {
    ZevaIfPriorities* priorities = queryIfPriorities();
    return priorities && priorities->catalogFromDrawing();
}

bool QzUiOptionsPage::getRegisteredCatalog(CString& path) {
    path = QzDbLayerManager_::registeredCatalogName().c_str();
    return optionsFileExists(path);
}

bool QzUiOptionsPage::getDrawingCatalog(CString& path) {
    std::wstring name;
    if (ZevaIfPriorities* priorities = queryIfPriorities()) priorities->styleCatalogName(name);
    path = name.c_str();
    return optionsFileExists(path);
}

void QzUiOptionsPage::warnMissingCatalog(const CString& path) {
    if (path.IsEmpty() || optionsFileExists(path)) return;
    CString text;
    // The text also serves the hatch dialog, whose second argument is a number.
    text.Format(zeva::ui::text(10425).GetString(), path.GetString(), 0);
    ::MessageBoxW(GetSafeHwnd(), text.GetString(), zeva::ui::text(10901).GetString(), MB_OK | MB_ICONWARNING);
}

void QzUiOptionsPage::setRadios() {
    if (auto* r = optionsChild<QzUiButton>(*this, kRegisteredRadio)) r->setVal(useDrawingCatalog ? 0 : 1);
    if (auto* d = optionsChild<QzUiButton>(*this, kDrawingRadio)) d->setVal(useDrawingCatalog ? 1 : 0);
}

void QzUiOptionsPage::enableItem(UINT id, bool enable) {
    if (CWnd* item = GetSafeHwnd() ? GetDlgItem(static_cast<int>(id)) : nullptr) item->EnableWindow(enable);
}

BOOL QzUiOptionsPage::OnInitDialog() {
    QzUiPropertyPage::OnInitDialog();
    if (!ZevaDbApp::isLoadedPrioritiesUi()) {
        for (UINT id :
             {kUnitDetailsButton, kSetupSwitchCheck, kArchSwitchCheck, kHideRepsCheck, kUnitCombo, 12235u, 12237u})
            if (CWnd* item = GetDlgItem(static_cast<int>(id))) item->ShowWindow(SW_HIDE);
    }
    UpdateData(FALSE);
    if (useDrawingCatalog) {
        if (auto* drawing = optionsChild<QzUiStringEdit>(*this, kDrawingCatalogEdit))
            warnMissingCatalog(drawing->getVal());
        enableItem(kRegisteredCatalogEdit, false);
        enableItem(kRegisteredBrowse, false);
    } else {
        enableItem(kDrawingCatalogEdit, false);
        enableItem(kDrawingBrowse, false);
    }
    return TRUE;
}

void QzUiOptionsPage::browse(UINT editId) {
    auto* edit = optionsChild<QzUiStringEdit>(*this, editId);
    CString start;
    if (edit) {
        start = edit->getVal();
    } else if (editId == kRegisteredCatalogEdit) {
        getRegisteredCatalog(start);
    } else {
        getDrawingCatalog(start);
    }
    CFileDialog dialog(TRUE, L"dwg", start.GetString(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       zeva::ui::text(10606).GetString(), this);
    if (dialog.DoModal() == IDOK && edit) edit->setVal(dialog.GetPathName());
}

void QzUiOptionsPage::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    const unsigned int id = child ? child->getId() : 0;
    switch (id) {
    case kRegisteredRadio:
    case kDrawingRadio:
        useDrawingCatalog = id == kDrawingRadio;
        setRadios();
        enableItem(kRegisteredCatalogEdit, !useDrawingCatalog);
        enableItem(kRegisteredBrowse, !useDrawingCatalog);
        enableItem(kDrawingCatalogEdit, useDrawingCatalog);
        enableItem(kDrawingBrowse, useDrawingCatalog);
        break;
    case kRegisteredBrowse: browse(kRegisteredCatalogEdit); break;
    case kDrawingBrowse: browse(kDrawingCatalogEdit); break;
    case kUnitDetailsButton: {
        QzUiUnitsDetailDlg details(this);
        details.areaUnit = areaUnit;
        details.areaPrecision = static_cast<QzUiUnitsDetailDlg::AreaPrecision>(areaPrecision);
        details.areaSuffix = areaSuffix;
        details.volumeUnit = volumeUnit;
        details.volumePrecision = static_cast<QzUiUnitsDetailDlg::AreaPrecision>(volumePrecision);
        details.volumeSuffix = volumeSuffix;
        if (details.DoModal() == IDOK) {
            areaUnit = details.areaUnit;
            areaPrecision = details.areaPrecision;
            areaSuffix = details.areaSuffix;
            volumeUnit = details.volumeUnit;
            volumePrecision = details.volumePrecision;
            volumeSuffix = details.volumeSuffix;
            unitDetailsChanged = true;
        }
        break;
    }
    case kForgetAnswersButton: {
        {
            QzRegistry_ answers(L"General\\TaskDialogs", KvDb::kForWrite, CString(), false);
            (void)answers.removeSubkeys();
        }
        // A note with OK only: its answer carries nothing.
        (void)QzUiTaskDialog::ShowDialog(this, zeva::ui::text(10688), zeva::ui::text(10689), zeva::ui::text(10690),
                                         L"TaskWarning", CString(), getHelpId(), 64, false);
        break;
    }
    case kUnitCombo:
        // The drawing takes the unit at once; the command restores it after Cancel.
        if (auto* units = optionsChild<UnitCombo>(*this, kUnitCombo)) {
            SetupHolder holder(KvDb::kForWrite);
            if (holder.vars) writeDrawingUnit(*holder.vars, units->getVal());
        }
        break;
    default: break;
    }
    UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, 0);
}

void QzUiOptionsPage::OnOK() {
    auto* registered = optionsChild<QzUiStringEdit>(*this, kRegisteredCatalogEdit);
    auto* drawing = optionsChild<QzUiStringEdit>(*this, kDrawingCatalogEdit);
    {
        QzRegistry_ general(L"General", KvDb::kForWrite, CString(), false);
        if (registered && optionsFileExists(registered->getVal()))
            zeva::remembered(general.setString(L"Catalog name", registered->getVal()));
        if (ZevaIfPriorities* priorities = queryIfPriorities(); priorities && drawing) {
            priorities->setCatalogFromDrawing(useDrawingCatalog);
            std::wstring current;
            priorities->styleCatalogName(current);
            if (optionsFileExists(drawing->getVal())) priorities->setStyleCatalogName(drawing->getVal().GetString());
            else if (current.empty() && registered) priorities->setStyleCatalogName(registered->getVal().GetString());
        }
        if (auto* custom = optionsChild<QzUiButton>(*this, kCustomStylesCheck))
            zeva::remembered(general.setBool(L"Style ImportCustomStyles", custom->getVal() == 1));
    }
    if (!ZevaDbApp::isLoadedPrioritiesUi()) {
        QzUiPropertyPage::OnOK();
        return;
    }
    auto* units = optionsChild<UnitCombo>(*this, kUnitCombo);
    const int newUnit = units ? units->getVal() : initialUnit;
    if (newUnit != initialUnit) {
        QzUiUnitsScaleDlg question(this);
        if (question.DoModal() == IDOK && question.scaleObjects == 1) {
            std::unique_ptr<QelScaleInfo> scale;
            {
                SetupHolder holder(KvDb::kForWrite);
                if (holder.vars) {
                    scale = std::make_unique<QelScaleInfo>(optionsDrawing(), initialUnit, newUnit);
                    // The objects are scaled from the unit they were drawn in.
                    writeDrawingUnit(*holder.vars, initialUnit);
                    (void)holder.vars->setUnitFormat(initialUnitSystem ? 2 : 4);
                }
            }
            if (scale) scaleDrawing(QelScaleInfo(*scale));
        }
    }
    {
        SetupHolder holder(KvDb::kForWrite);
        ArchHolder arch(KvDb::kForWrite);
        if (arch.vars)
            if (auto* archSwitch = optionsChild<QzUiButton>(*this, kArchSwitchCheck)) {
                // A plain setter of the options opened for write: always eOk.
                (void)arch.vars->setAutoUpdateRelated(archSwitch->getVal() != 1);
            }
        if (holder.vars) {
            if (auto* setupSwitch = optionsChild<QzUiButton>(*this, kSetupSwitchCheck)) {
                // A plain setter of the options opened for write: always eOk.
                (void)holder.vars->setNeverCleanupWalls(setupSwitch->getVal() == 1);
            }
            if (ZevaIfPriorities* priorities = queryIfPriorities())
                if (auto* hide = optionsChild<QzUiButton>(*this, kHideRepsCheck))
                    priorities->setHideQELReps(hide->getVal() == 1);
            writeDrawingUnit(*holder.vars, newUnit);
            if (unitDetailsChanged) {
                (void)holder.vars->setAreaUnit(areaUnit);
                (void)holder.vars->setAreaPrecision(areaPrecision);
                (void)holder.vars->setAreaSuffix(areaSuffix.GetString());
                (void)holder.vars->setVolumeUnit(volumeUnit);
                (void)holder.vars->setVolumePrecision(volumePrecision);
                (void)holder.vars->setVolumeSuffix(volumeSuffix.GetString());
            }
        }
    }
    QzUiPropertyPage::OnOK();
}

void QzUiOptionsPage::scaleDrawing(const QelScaleInfo& scale) {
    KvDbDatabase* db = optionsDrawing();
    KvDbBlockTable* blocks = nullptr;
    if (!db || db->getBlockTable(blocks, KvDb::kForWrite) != Korv::eOk) return;
    // The run is ended on every way out (a run that stops early or throws
    // included), so no layer stays unlocked for it.
    const QzDbEntityUtils::ScaleRunEnd runEnd(scale, db);
    KvDbSymbolTableIterator* it = nullptr;
    std::unique_ptr<KvDbSymbolTableIterator> owned(blocks->newIterator(it) == Korv::eOk ? it : nullptr);
    bool complete = true;
    for (; owned && !it->done() && complete; it->step()) {
        KvDbObjectId recordId;
        KvDbBlockTableRecord* record = nullptr;
        if (it->getRecordId(recordId) != Korv::eOk || kvdbOpenObject(record, recordId, KvDb::kForWrite) != Korv::eOk)
            continue;
        complete = scaleBlockObjects(*record, scale, db);
        record->close();
    }
    owned.reset();
    blocks->close();
    if (!complete) return;
    (void)qelbase::finishScaleObjects(QelScaleInfo(scale), db);
    for (const auto& entry : kScaledStyleClasses)
        scaleStyleDictionary(dynamic_cast<KvRxClass*>(kvrxClassDictionary()->at(entry.className)), QelScaleInfo(scale),
                             db);
    (void)qelbase::endScaleRun(QelScaleInfo(scale));
    if (ZevaIfAreas* areas = queryIfAreas()) areas->scaleVars(QelScaleInfo(scale));
}

bool QzUiOptionsPage::scaleBlockObjects(KvDbBlockTableRecord& record, const QelScaleInfo& scale, KvDbDatabase* db) {
    SetupHolder holder(KvDb::kForRead);
    return holder.vars && QzDbEntityUtils::scaleCollectedObjects(record, scale, db, false);
}

void QzUiOptionsPage::scaleStyleDictionary(KvRxClass* styleClass, const QelScaleInfo& scale, KvDbDatabase* db) {
    if (!styleClass || !db) return;
    const wchar_t* key = scaledStyleDictionary(styleClass);
    if (!key) return;
    const QelDict dictionary(key, styleClass, db);
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    if (!dictionary.isPresent() || dictionary.getNameList(names, ids) != Korv::eOk) return;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObject* record = nullptr;
        if (kvdbOpenObject(record, ids[i], KvDb::kForWrite) != Korv::eOk) continue;
        // Only styles keep lengths of their own. The host's style scaling is the
        // whole of it: the object step that follows sees the style open for read
        // and changes nothing, so no length is scaled twice.
        if (QelDbStyle* style = QelDbStyle::cast(record)) {
            (void)style->scaleBy(QelScaleInfo(scale));
            if (style->downgradeOpen() == Korv::eOk) (void)qelbase::scaleObject(style, QelScaleInfo(scale));
        }
        record->close();
    }
}

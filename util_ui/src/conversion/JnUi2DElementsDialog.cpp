/// \file The conversion dialog: the four modes, the options, the target file and its format, the
/// settings read from and written to the registry, and the checks of OK.
#include "ZevaUtilUi/JnUi2DElementsDialog.h"

#include <string>
#include <vector>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiComboBox.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "commands/ZevaUtilUiModule.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdFrame.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvwin/files.h"
#include "kvwin/user.h"
#include "qelbase/QelAppServices.h"
#include "qelbase/QelResMgr.h"

namespace {

const wchar_t* const kArea = L"D2Utilities";
const wchar_t* const kBaseUi = L"ZevaBaseUi";

struct Format {
    int code;
    const wchar_t* text;
    const wchar_t* key;
};
const Format kFormats[] = {
    {12, L"Korvex 2000 Drawing (*.dwg)", L"2000_dwg"}, {24, L"Korvex 2004 Drawing (*.dwg)", L"2004_dwg"},
    {36, L"Korvex 2007 Drawing (*.dwg)", L"2007_dwg"}, {48, L"Korvex 2010 Drawing (*.dwg)", L"2010_dwg"},
    {60, L"Korvex 2013 Drawing (*.dwg)", L"2013_dwg"}, {64, L"Korvex 2018 Drawing (*.dwg)", L"2018_dwg"},
    {1, L"Korvex R12/Miro DXF (*.dxf)", L"r12_dxf"},   {13, L"Korvex 2000 DXF (*.dxf)", L"2000_dxf"},
    {25, L"Korvex 2004 DXF (*.dxf)", L"2004_dxf"},     {37, L"Korvex 2007 DXF (*.dxf)", L"2007_dxf"},
    {49, L"Korvex 2010 DXF (*.dxf)", L"2010_dxf"},     {61, L"Korvex 2013 DXF (*.dxf)", L"2013_dxf"},
    {65, L"Korvex 2018 DXF (*.dxf)", L"2018_dxf"},
};

// The mode flags in mode order, with their radio buttons.
const wchar_t* const kModeValues[] = {L"CommandQZP", L"CommandDWG", L"CommandDXF", L"CommandPFREE"};
const UINT kModeButtons[] = {JnUi2DElementsDialog::kModeInPlace, JnUi2DElementsDialog::kModeDwg,
                             JnUi2DElementsDialog::kModeDxf, JnUi2DElementsDialog::kModeObjectFree};

// The eight options: registry value, button and field.
struct Option {
    const wchar_t* value;
    UINT button;
    bool JnUi2DConversionData::*field;
};
const Option kOptions[] = {
    {L"CheckIncludeAllLayouts", JnUi2DElementsDialog::kAllLayouts, &JnUi2DConversionData::includeAllLayouts},
    {L"CheckBPartsToBlocks", JnUi2DElementsDialog::kPartsToBlocks, &JnUi2DConversionData::buildingPartsToBlocks},
    {L"CheckNeglectFrozenLayers", JnUi2DElementsDialog::kNeglectFrozen, &JnUi2DConversionData::neglectFrozenLayers},
    {L"CheckDimsSuperscriptNrs", JnUi2DElementsDialog::kSuperscripts, &JnUi2DConversionData::dimsSuperscriptNumbers},
    {L"CheckNeglectAreas", JnUi2DElementsDialog::kNeglectAreas, &JnUi2DConversionData::neglectAreas},
    {L"CheckIncludeXRefs", JnUi2DElementsDialog::kIncludeXRefs, &JnUi2DConversionData::includeXRefs},
    {L"CheckBind", JnUi2DElementsDialog::kBind, &JnUi2DConversionData::bindXRefs},
    {L"CheckInsert", JnUi2DElementsDialog::kInsert, &JnUi2DConversionData::insertXRefs},
};

CString baseText(unsigned id) { return CString(QelResMgr::getString(kBaseUi, id).c_str()); }

// The current working directory ending in a backslash; "C:\" when it cannot be read.
CString workingFolder() {
    wchar_t buffer[1000] = {0};
    CString folder = ::GetCurrentDirectoryW(1000, buffer) != 0 ? CString(buffer) : CString(L"C:\\");
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != L'\\') folder += L"\\";
    return folder;
}

// The block lister's kind for the paper-space layouts.
constexpr int kLayoutBlocks = 4;

// The block records of the working drawing that pass `test`.
template <class Test>
bool anyBlock(Test test) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return false;
    KvDbSymbolTableIterator* it = nullptr;
    bool found = false;
    if (table->newIterator(it) == Korv::eOk) {
        for (; !found && !it->done(); it->step()) {
            KvDbSymbolTableRecord* rec = nullptr;
            if (it->getRecord(rec, KvDb::kForRead) != Korv::eOk) continue;
            if (auto* block = KvDbBlockTableRecord::cast(rec)) found = test(block);
            rec->close();
        }
        delete it;
    }
    table->close();
    return found;
}

} // namespace

bool hasPaperSpaceContent() {
    std::vector<KvDbObjectId> ids;
    std::vector<std::wstring> names;
    if (QelAppServices::listBlocks(kvdbHostApplicationServices()->workingDatabase(), kLayoutBlocks, ids, names) !=
        Korv::eOk)
        return false;
    bool content = false;
    for (size_t k = 0; k < ids.size(); ++k) {
        if (_wcsicmp(names[k].c_str(), L"*Model_Space") == 0) continue;
        KvDbBlockTableRecord* block = nullptr;
        // A layout that cannot be looked into gives no answer to build the option on.
        if (kvdbOpenObject(block, ids[k], KvDb::kForRead) != Korv::eOk) return false;
        content = content || !block->entityIds().isEmpty();
        block->close();
    }
    return content;
}

bool hasExternalReferences() {
    return anyBlock([](KvDbBlockTableRecord* block) { return block->isFromExternalReference(); });
}

JnUi2DElementsDialog::JnUi2DElementsDialog(CWnd* parent)
    : QzUiDialog(zeva::utilui::kModuleName, kTemplateId, parent, 2, false, false, 0, 0, false, kResizeLayoutId,
                 CString(), false) {
    for (const Format& f : kFormats) {
        formatTexts[f.code] = f.text;
        formatKeys[f.code] = f.key;
    }
    for (UINT id : {12196u, 12197u, 12198u, 12208u, 12192u, 12199u, 12207u, 12200u, 12209u, 12201u, 12202u, 12203u})
        addProperty(new QzUiButton(id, false));
    addProperty(new QzUiStringEdit(kFileName));
    addProperty(new QzUiButton(kBrowse, false));
    addProperty(new QzUiComboBox(kFormat));
}

JnUi2DElementsDialog::~JnUi2DElementsDialog() = default;

QelRmCString JnUi2DElementsDialog::getHelpFileName() { return QzUiUtils::getHelpFileNameWorkingPlans(); }

int JnUi2DElementsDialog::findFormatCode(const FormatMap& map, const CString& text) {
    for (const auto& [code, entry] : map)
        if (entry == text) return code;
    return -1;
}

CString JnUi2DElementsDialog::findFormatText(const FormatMap& map, int code) {
    const auto it = map.find(code);
    return it != map.end() ? it->second : CString();
}

CString JnUi2DElementsDialog::getDrawingBaseName() {
    KvApDocManager* docs = kvDocManager();
    KvApDocument* doc = docs != nullptr ? docs->curDocument() : nullptr;
    CString name = doc != nullptr ? CString(doc->fileName()) : CString();
    const int slash = name.ReverseFind(L'\\');
    if (slash >= 0) name = name.Mid(slash + 1);
    const int dot = name.ReverseFind(L'.');
    if (dot >= 0) name = name.Left(dot);
    return name;
}

int JnUi2DElementsDialog::readSettings(JnUi2DConversionData& data) {
    QzRegistry_ reg(kArea, KvDb::kForRead, L"2D_CONVERSION", false);
    for (int i = 0; i < 4; ++i) {
        bool on = false;
        reg.getBool(kModeValues[i], on, L"0");
        if (on) data.mode = i + 1; // the last one set wins
    }
    for (const Option& o : kOptions) {
        bool on = false;
        reg.getBool(o.value, on, L"0");
        data.*o.field = on;
    }
    CString text;
    reg.getString(L"FileName", text, L"");
    data.fileName = text;
    text.Empty();
    reg.getString(L"SaveFormat", text, L"");
    data.saveFormat = findFormatCode(formatKeys, text);
    if (data.saveFormat == -1) {
        data.saveFormat = 64;
        ::MessageBoxW(GetSafeHwnd(), baseText(10624).GetString(), baseText(10626).GetString(), MB_OK | MB_ICONWARNING);
    }
    return 0;
}

void JnUi2DElementsDialog::writeSettings(const JnUi2DConversionData& data) {
    // A value the registry does not take is read back as its default next time.
    QzRegistry_ reg(kArea, KvDb::kForWrite, L"", false);
    for (int i = 0; i < 4; ++i) zeva::remembered(reg.setBool(kModeValues[i], data.mode == i + 1));
    for (const Option& o : kOptions) zeva::remembered(reg.setBool(o.value, data.*o.field));
    zeva::remembered(reg.setString(L"FileName", data.fileName.GetString()));
    zeva::remembered(reg.setString(L"SaveFormat", findFormatText(formatKeys, data.saveFormat).GetString()));
}

bool JnUi2DElementsDialog::isSelected(UINT id) const {
    auto* button = dynamic_cast<CButton*>(getProperty(id));
    return button != nullptr && button->GetSafeHwnd() != nullptr && button->GetCheck() == BST_CHECKED;
}

void JnUi2DElementsDialog::setSelected(UINT id, bool on) {
    auto* button = dynamic_cast<CButton*>(getProperty(id));
    if (button != nullptr && button->GetSafeHwnd() != nullptr) button->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

void JnUi2DElementsDialog::enable(UINT id, bool on) {
    auto* wnd = dynamic_cast<CWnd*>(getProperty(id));
    if (wnd != nullptr && wnd->GetSafeHwnd() != nullptr) wnd->EnableWindow(on ? TRUE : FALSE);
}

void JnUi2DElementsDialog::DoDataExchange(CDataExchange* pDX) { QzUiDialog::DoDataExchange(pDX); }

BOOL JnUi2DElementsDialog::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"General\\Dialog", L"ConvertTo2DElementsDialog Position");
    (void)readSettings(settings);
    for (UINT id : kModeButtons) setSelected(id, false);
    if (settings.mode >= 1 && settings.mode <= 4) setSelected(kModeButtons[settings.mode - 1], true);
    bool any = false;
    for (UINT id : kModeButtons) any = any || isSelected(id);
    if (!any) setSelected(kModeInPlace, true);

    if (hasPaperSpaceContent()) {
        setSelected(kAllLayouts, settings.includeAllLayouts);
    } else {
        setSelected(kAllLayouts, false);
        enable(kAllLayouts, false);
    }
    setSelected(kPartsToBlocks, settings.buildingPartsToBlocks);
    setSelected(kNeglectFrozen, settings.neglectFrozenLayers);
    setSelected(kSuperscripts, settings.dimsSuperscriptNumbers);
    setSelected(kNeglectAreas, settings.neglectAreas);
    setSelected(kIncludeXRefs, settings.includeXRefs);
    // Insert wins when both are stored.
    setSelected(kBind, !settings.insertXRefs);
    setSelected(kInsert, settings.insertXRefs);
    if (auto* combo = dynamic_cast<CComboBox*>(getProperty(kFormat)); combo != nullptr && combo->GetSafeHwnd())
        QzUiUtils::setComboBoxDropDownSize(*combo, 5);

    // Only the folder of the stored name survives; the file name follows the current drawing.
    CString shortName;
    shortName.Format(L"%s%s", getDrawingBaseName().GetString(), settings.mode == 3 ? L".dxf" : L".dwg");
    const int slash = settings.fileName.ReverseFind(L'\\');
    settings.fileName = slash >= 0 ? settings.fileName.Left(slash + 1) + shortName : workingFolder() + shortName;
    SetDlgItemText(kFileName, settings.fileName.GetString());
    updateControls();
    return TRUE;
}

void JnUi2DElementsDialog::showOnlyFormat() {
    auto* combo = dynamic_cast<CComboBox*>(getProperty(kFormat));
    if (combo == nullptr || combo->GetSafeHwnd() == nullptr) return;
    combo->ResetContent();
    combo->AddString(findFormatText(formatTexts, settings.saveFormat).GetString());
    combo->SetCurSel(0);
    combo->EnableWindow(FALSE);
}

void JnUi2DElementsDialog::fillFormats(const CString& extension) {
    auto* combo = dynamic_cast<CComboBox*>(getProperty(kFormat));
    if (combo == nullptr || combo->GetSafeHwnd() == nullptr) return;
    combo->ResetContent();
    int selected = 0, index = 0;
    for (const auto& [code, text] : formatTexts) {
        if (text.Find(extension.GetString()) <= 0) continue;
        combo->AddString(text.GetString());
        if (code == settings.saveFormat) selected = index;
        ++index;
    }
    combo->SetCurSel(selected);
}

void JnUi2DElementsDialog::updateControls() {
    for (UINT id : {12206u, 12196u, 12197u, 12198u, 12208u, 12204u, 12205u, 12200u, 12192u, 12199u, 12207u, 12209u}) {
        auto* wnd = dynamic_cast<CWnd*>(getProperty(id));
        if (wnd == nullptr || wnd->GetSafeHwnd() == nullptr) return;
    }
    const bool layouts = hasPaperSpaceContent();
    auto group = [&](bool a, bool b, bool c) {
        enable(kSuperscripts, a);
        enable(kAllLayouts, b && layouts);
        if (!layouts) setSelected(kAllLayouts, false);
        enable(kPartsToBlocks, b);
        enable(kNeglectFrozen, b);
        enable(kNeglectAreas, c);
    };
    if (isSelected(kModeInPlace)) {
        enable(kFileName, false);
        enable(kBrowse, false);
        showOnlyFormat();
        group(false, true, false);
        lastModeId = kModeInPlace;
    } else {
        const UINT atEntry = lastModeId;
        // A target the user emptied stays empty (OK refuses it): it never becomes the
        // drawing's name in whatever folder korvex runs in.
        CString typed = settings.fileName;
        typed.Trim();
        const bool emptied = typed.IsEmpty();
        CString stem = settings.fileName;
        const int dot = stem.ReverseFind(L'.');
        if (dot > stem.ReverseFind(L'\\')) stem = stem.Left(dot);
        if (stem.IsEmpty() || stem.Find(L'\\') < 0) stem = workingFolder();
        if (stem[stem.GetLength() - 1] == L'\\') stem += getDrawingBaseName();
        enable(kFileName, true);
        enable(kBrowse, true);
        if (isSelected(kModeDwg) && lastModeId != kModeDwg) {
            group(true, true, false);
            enable(kFormat, true);
            lastModeId = kModeDwg;
        }
        if (isSelected(kModeDxf) && lastModeId != kModeDxf) {
            group(false, true, false);
            enable(kFormat, true);
            lastModeId = kModeDxf;
        }
        if (isSelected(kModeObjectFree) && lastModeId != kModeObjectFree) {
            group(false, false, true);
            showOnlyFormat();
            lastModeId = kModeObjectFree;
        }
        const CString extension = lastModeId == kModeDwg || lastModeId == kModeObjectFree ? L".dwg" : L".dxf";
        if (lastModeId != atEntry && lastModeId != kModeObjectFree) fillFormats(extension);
        if (!emptied) {
            settings.fileName = stem + extension;
            SetDlgItemText(kFileName, settings.fileName.GetString());
        }
    }
    if (hasExternalReferences()) {
        const bool included = isSelected(kIncludeXRefs);
        enable(kBind, included);
        enable(kInsert, included);
    } else {
        settings.includeXRefs = false;
        setSelected(kIncludeXRefs, false);
        enable(kIncludeXRefs, false);
        enable(kBind, false);
        enable(kInsert, false);
    }
}

void JnUi2DElementsDialog::updateDataFromControls() {
    for (int i = 0; i < 4; ++i)
        if (isSelected(kModeButtons[i])) settings.mode = i + 1;
    for (const Option& o : kOptions) settings.*o.field = isSelected(o.button);
    CString text;
    GetDlgItemText(kFileName, text);
    settings.fileName = text;
    text.Empty();
    if (auto* combo = dynamic_cast<CComboBox*>(getProperty(kFormat)); combo != nullptr && combo->GetSafeHwnd())
        combo->GetWindowText(text);
    settings.saveFormat = findFormatCode(formatTexts, text);
}

void JnUi2DElementsDialog::browse() {
    resbuf* result = kvutNewRb(RTSTR);
    const int rc =
        kvedGetFileNavDialog(baseText(10584).GetString(), settings.fileName.GetString(),
                             settings.mode == 2 || settings.mode == 4 ? L"dwg" : L"dxf", L"ZevaDxfOut", 1, result);
    if (rc == RTNORM && result != nullptr && result->resval.rstring != nullptr) {
        if (QzUiUtils::isDocOpened(result->resval.rstring)) {
            ::MessageBoxW(GetSafeHwnd(), baseText(10612).GetString(), baseText(10584).GetString(),
                          MB_OK | MB_ICONERROR);
        } else {
            settings.fileName = result->resval.rstring;
            SetDlgItemText(kFileName, settings.fileName.GetString());
            askOverwrite = false; // the file dialog has asked
        }
    }
    if (result != nullptr) kvutRelRb(result);
}

void JnUi2DElementsDialog::takeTypedName() {
    CString text;
    GetDlgItemText(kFileName, text);
    if (text == settings.fileName) return;
    settings.fileName = text;
    askOverwrite = true;
}

void JnUi2DElementsDialog::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const UINT id = child != nullptr ? child->getId() : 0;
    if (id == kFileName) {
        takeTypedName();
    } else if (id == kBrowse) {
        browse();
    }
    updateControls();
    updateDataFromControls();
    QzUiDialog::childWasChanged(child, code);
}

void JnUi2DElementsDialog::OnOK() {
    if (GetDlgItem(kFileName) == nullptr) return;
    // A name typed just before OK (Enter in the field) is taken as the field's change would take it.
    takeTypedName();
    updateControls();
    updateDataFromControls();
    if (settings.mode != 1) {
        const CString& name = settings.fileName;
        const int p = name.ReverseFind(L'\\');
        const HWND owner = GetSafeHwnd();
        const CString caption = baseText(10626);
        if (p > 0) {
            const CString file = name.Mid(p + 1);
            const CString tail = file.GetLength() >= 4 ? file.Right(4) : CString();
            if (file.GetLength() < 5 || (tail.CompareNoCase(L".dwg") != 0 && tail.CompareNoCase(L".dxf") != 0)) {
                ::MessageBoxW(owner, baseText(10622).GetString(), caption.GetString(), MB_OK | MB_ICONWARNING);
                return;
            }
        }
        const bool folderOk = p == 0 || (p > 0 && _waccess(name.Left(p).GetString(), 0) == 0);
        if (!folderOk) {
            ::MessageBoxW(owner, baseText(10625).GetString(), caption.GetString(), MB_OK | MB_ICONWARNING);
            return;
        }
        if (askOverwrite && _waccess(name.GetString(), 0) == 0 &&
            ::MessageBoxW(owner, baseText(10621).GetString(), caption.GetString(), MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
    }
    writeSettings(settings);
    QzUiDialog::OnOK();
}

/// \file The layer page of the options sheet. The drawing's layer key style is
/// chosen among its own styles (shown with a suffix) and those of the layer
/// file; the catalogue's styles offer the layer standard. Apart from the
/// default of "Layer standard", nothing is written before OK.
#include "ZevaBaseUi/QzUiLayerPage.h"

#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiComboBox.h"
#include "ZevaBaseUi/QzUiOptionsPage.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbIdMapping.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDict.h"

namespace {

enum : unsigned {
    kLayerTextSuffix = 10648,
    kLayerTextNone = 10653,
    kLayerTextNoneText = 10654,
    kLayerFileFilter = 10606
};
const wchar_t* const kLayerSection = L"General";
const wchar_t* const kLayerStandardValue = L"Layer standard";
const wchar_t* const kImportValue = L"Layer ImportQZStyle";
const wchar_t* const kKeysToDefaultValue = L"Layer ImportQZKeysToDefStyle";
const wchar_t* const kSetCurrentValue = L"Layer SetQZStyleCurrent";

KvDbDatabase* layerPageDrawing() { return kvdbHostApplicationServices()->workingDatabase(); }

bool layerFileExists(const CString& path) {
    if (path.IsEmpty()) return false;
    const DWORD attributes = ::GetFileAttributesW(path.GetString());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The layer file the drawing setup names, with the standards folder in front of a bare name.
CString setupLayerFile() {
    CString file;
    QelDbVarsDwgSetup* setup = nullptr;
    if (KvDbDatabase* db = layerPageDrawing(); db && QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead) == Korv::eOk) {
        file = setup->layerStandardsFile().c_str();
        setup->close();
    }
    if (!file.IsEmpty() && file.Find(L'\\') < 0)
        file = CString(QzDbLayerManager_::instance().getLayerStandardsFolder().c_str()) + file;
    return file;
}

// A drawing file read into a database of its own; null when it cannot be read.
std::unique_ptr<KvDbDatabase> readSideDrawing(const CString& path) {
    if (path.IsEmpty()) return nullptr;
    auto side = std::make_unique<KvDbDatabase>(false, true);
    if (side->readDwgFile(path.GetString()) != Korv::eOk) return nullptr;
    return side;
}

struct KeyStyleEntry {
    CString name, text, description;
};

// The layer key styles of a drawing that open, in dictionary order.
std::vector<KeyStyleEntry> keyStylesOf(KvDbDatabase* db) {
    std::vector<KeyStyleEntry> entries;
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    QelDict dict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), db);
    if (!db || dict.getNameList(names, ids) != Korv::eOk) return entries;
    for (int i = 0; i < ids.length() && i < static_cast<int>(names.size()); ++i) {
        QelDbLayerKeyStyle* style = nullptr;
        if (kvdbOpenObject(style, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        entries.push_back({names[static_cast<size_t>(i)].c_str(), qelarch::layerKeyStyleText(*style).c_str(),
                           style->description().c_str()});
        style->close();
    }
    return entries;
}

// Before the first entry whose name compares greater (case counts), or at the end.
void insertSorted(QzArray<CString>& names, QzArray<CString>& texts, QzArray<CString>& descriptions,
                  const KeyStyleEntry& entry) {
    INT_PTR at = 0;
    while (at < names.GetSize() && !(names[at].Compare(entry.name.GetString()) > 0)) ++at;
    names.InsertAt(at, entry.name);
    texts.InsertAt(at, entry.text);
    descriptions.InsertAt(at, entry.description);
}

int64_t indexOf(const QzArray<CString>& names, const CString& name) {
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (names[i] == name) return i;
    return -1;
}

} // namespace

QzUiLayerPage::QzUiLayerPage(const CString& moduleName, UINT templateId, UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId, kResizeLayout) {
    addProperty(new QzUiStringEdit(kLayerFileEdit));
    addProperty(new QzUiButton(kBrowseButton, false));
    addProperty(new QzUiComboBox(kKeyStyleCombo));
    addProperty(new QzUiStringEdit(kKeyStyleText));
    addProperty(new QzUiStringStatic(kKeyStyleDescription));
    addProperty(new QzUiButton(kImportCheck, false));
    addProperty(new QzUiButton(kKeysToDefaultCheck, false));
    addProperty(new QzUiButton(kSetCurrentCheck, false));
    addProperty(new QzUiComboBox(kStandardCombo));
    addProperty(new QzUiStringEdit(kStandardText));
    addProperty(new QzUiStringStatic(kStandardDescription));
    layerFile = setupLayerFile();
    layerFileValid = layerFile.Find(L'\\') >= 0 && layerFileExists(layerFile);
    (void)QzUiStyleManager::instance().getCatalogPath(catalogPath); // a missing file still names the path
}

QzUiLayerPage::~QzUiLayerPage() = default;

void QzUiLayerPage::fillKeyStyleList() {
    keyStyleNames.RemoveAll();
    keyStyleTexts.RemoveAll();
    keyStyleDescriptions.RemoveAll();
    keyStyleNames.Add(zeva::ui::text(kLayerTextNone));
    keyStyleTexts.Add(zeva::ui::text(kLayerTextNoneText));
    keyStyleDescriptions.Add(CString());
    const CString suffix = zeva::ui::text(kLayerTextSuffix);
    for (KeyStyleEntry entry : keyStylesOf(layerPageDrawing())) {
        entry.name += suffix;
        insertSorted(keyStyleNames, keyStyleTexts, keyStyleDescriptions, entry);
    }
    if (!layerFileValid) return;
    std::unique_ptr<KvDbDatabase> side = readSideDrawing(layerFile);
    if (!side) return;
    // A style of the drawing is listed once, with the suffix.
    for (const KeyStyleEntry& entry : keyStylesOf(side.get()))
        if (indexOf(keyStyleNames, entry.name + suffix) < 0)
            insertSorted(keyStyleNames, keyStyleTexts, keyStyleDescriptions, entry);
}

void QzUiLayerPage::fillStandardList() {
    standardNames.RemoveAll();
    standardTexts.RemoveAll();
    standardDescriptions.RemoveAll();
    std::unique_ptr<KvDbDatabase> side = readSideDrawing(catalogPath);
    if (!side) return;
    for (const KeyStyleEntry& entry : keyStylesOf(side.get()))
        insertSorted(standardNames, standardTexts, standardDescriptions, entry);
}

CString QzUiLayerPage::comboText(UINT id) const {
    auto* combo = dynamic_cast<QzUiComboBox*>(getProperty(id));
    CString text;
    if (combo && combo->GetSafeHwnd()) combo->GetWindowText(text);
    return text;
}

void QzUiLayerPage::setText(UINT id, const CString& text) {
    if (auto* edit = dynamic_cast<QzUiStringEdit*>(getProperty(id))) edit->getVal() = text;
    else if (auto* label = dynamic_cast<QzUiStringStatic*>(getProperty(id))) label->getVal() = text;
}

int QzUiLayerPage::buttonValue(UINT id) const {
    auto* button = dynamic_cast<QzUiButton*>(getProperty(id));
    return button ? button->getVal() : 0;
}

void QzUiLayerPage::refillCombo(UINT id, const QzArray<CString>& names, int64_t index) {
    auto* combo = dynamic_cast<QzUiComboBox*>(getProperty(id));
    if (!combo) return;
    if (combo->GetSafeHwnd()) {
        combo->ResetContent();
        for (INT_PTR i = 0; i < names.GetSize(); ++i) (void)combo->AddString(names[i].GetString());
        (void)combo->SetCurSel(static_cast<int>(index));
    }
    combo->getVal() = static_cast<int>(index);
}

void QzUiLayerPage::showSelectionTexts() {
    if (keyStyleIndex >= 0 && keyStyleIndex < keyStyleTexts.GetSize()) {
        setText(kKeyStyleText, keyStyleTexts[keyStyleIndex]);
        setText(kKeyStyleDescription, keyStyleDescriptions[keyStyleIndex]);
    }
    if (standardIndex >= 0 && standardIndex < standardTexts.GetSize()) {
        setText(kStandardText, standardTexts[standardIndex]);
        setText(kStandardDescription, standardDescriptions[standardIndex]);
    }
}

void QzUiLayerPage::enableStandardGroup(bool on) {
    for (UINT id : {kStandardCombo, kStandardText, kStandardDescription, kKeysToDefaultCheck, kSetCurrentCheck})
        enableProperty(id, on);
}

bool QzUiLayerPage::initialize() {
    if (!layerFileValid) enableProperty(kLayerFileEdit, false);
    fillKeyStyleList();
    CString current;
    QelDbVarsDwgSetup* setup = nullptr;
    if (KvDbDatabase* db = layerPageDrawing(); db && QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead) == Korv::eOk) {
        current = setup->layerKeyStyleName().c_str();
        setup->close();
    }
    const CString suffix = zeva::ui::text(kLayerTextSuffix);
    keyStyleIndex = indexOf(keyStyleNames, current + suffix);
    if (keyStyleIndex < 0) {
        if (current.IsEmpty()) current = zeva::ui::text(kLayerTextNone);
        keyStyleIndex = indexOf(keyStyleNames, current + suffix);
        if (keyStyleIndex < 0) keyStyleIndex = indexOf(keyStyleNames, current);
        if (keyStyleIndex < 0) keyStyleIndex = 0;
    }
    if (keyStyleNames.GetSize() == 0) keyStyleIndex = -1;

    fillStandardList();
    CString standard;
    {
        QzRegistry_ general(kLayerSection, KvDb::kForRead, CString(), false);
        zeva::keepUnlessStored(general, kLayerStandardValue, standard);
    }
    if (standard.IsEmpty()) {
        standard = QzDbLayerManager_::instance().getLayerStandardName().c_str();
        if (standard.IsEmpty()) standard = L"AIA(256)";
        if (standardNames.GetSize() > 0 && indexOf(standardNames, standard) < 0) standard = standardNames[0];
        // Written back at once, so that the framework finds it even when the sheet is cancelled.
        QzRegistry_ general(kLayerSection, KvDb::kForWrite, CString(), false);
        zeva::remembered(general.setString(kLayerStandardValue, standard.GetString()));
    }
    standardIndex = indexOf(standardNames, standard);
    if (standardIndex < 0) standardIndex = standardNames.GetSize() - 1;

    if (layerFileValid) setText(kLayerFileEdit, layerFile);
    if (keyStyleIndex >= 0) refillCombo(kKeyStyleCombo, keyStyleNames, keyStyleIndex);
    if (standardIndex >= 0) refillCombo(kStandardCombo, standardNames, standardIndex);
    showSelectionTexts();
    bool keysToDefault = false, setCurrent = false, import = false;
    {
        QzRegistry_ general(kLayerSection, KvDb::kForRead, CString(), false);
        general.getBool(kKeysToDefaultValue, keysToDefault, L"0");
        general.getBool(kSetCurrentValue, setCurrent, L"0");
        general.getBool(kImportValue, import, L"0");
    }
    const std::pair<UINT, bool> checks[] = {
        {kKeysToDefaultCheck, keysToDefault}, {kSetCurrentCheck, setCurrent}, {kImportCheck, import}};
    for (const auto& check : checks)
        if (auto* button = dynamic_cast<QzUiButton*>(getProperty(check.first))) button->getVal() = check.second ? 1 : 0;
    enableStandardGroup(import);
    return true;
}

void QzUiLayerPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    switch (child ? child->getId() : 0u) {
    case kStandardCombo:
        if (auto* combo = dynamic_cast<QzUiComboBox*>(child)) standardIndex = combo->getVal();
        showSelectionTexts();
        break;
    case kKeyStyleCombo:
        if (auto* combo = dynamic_cast<QzUiComboBox*>(child)) keyStyleIndex = combo->getVal();
        showSelectionTexts();
        break;
    case kImportCheck: enableStandardGroup(buttonValue(kImportCheck) != 0); break;
    case kBrowseButton: {
        CFileDialog dialog(TRUE, L"dwg", layerFile.GetString(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                           zeva::ui::text(kLayerFileFilter).GetString(), this);
        if (dialog.DoModal() != IDOK) break;
        const CString shown = comboText(kKeyStyleCombo);
        layerFile = dialog.GetPathName();
        layerFileValid = true;
        enableProperty(kLayerFileEdit, true);
        setText(kLayerFileEdit, layerFile);
        fillKeyStyleList();
        // The choice shown before stays chosen where the new list has it.
        int64_t index = indexOf(keyStyleNames, shown);
        if (index < 0 && standardIndex >= 0 && standardIndex < standardNames.GetSize())
            index = indexOf(keyStyleNames, standardNames[standardIndex] + zeva::ui::text(kLayerTextSuffix));
        if (index < 0) index = keyStyleNames.GetSize() - 1;
        if (index >= 0) {
            keyStyleIndex = index;
            refillCombo(kKeyStyleCombo, keyStyleNames, index);
            showSelectionTexts();
        }
        break;
    }
    default: break;
    }
    UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
}

BOOL QzUiLayerPage::OnSetActive() {
    QzUiCompositeProperty* sheet = getContainer();
    auto* options = sheet ? dynamic_cast<QzUiOptionsPage*>(sheet->getProperty(QzUiOptionsPage::kTemplate)) : nullptr;
    if (options) {
        const UINT field =
            options->useDrawingCatalog ? QzUiOptionsPage::kDrawingCatalogEdit : QzUiOptionsPage::kRegisteredCatalogEdit;
        auto* edit = dynamic_cast<QzUiStringEdit*>(options->getProperty(field));
        const CString chosen = edit ? edit->getVal() : CString();
        if (chosen.CompareNoCase(catalogPath.GetString()) != 0) {
            if (layerFileExists(chosen)) {
                const CString shown = comboText(kStandardCombo);
                catalogPath = chosen;
                fillStandardList();
                standardIndex = indexOf(standardNames, shown);
                if (standardIndex < 0) standardIndex = standardNames.GetSize() - 1;
                if (standardIndex >= 0) {
                    refillCombo(kStandardCombo, standardNames, standardIndex);
                    showSelectionTexts();
                    if (GetSafeHwnd()) UpdateData(FALSE);
                }
            } else {
                refillCombo(kStandardCombo, QzArray<CString>(), -1);
                setText(kStandardText, CString());
                setText(kStandardDescription, CString());
                standardIndex = -1;
                if (GetSafeHwnd()) UpdateData(FALSE);
            }
        }
    }
    return QzUiPropertyPage::OnSetActive();
}

void QzUiLayerPage::OnOK() {
    KvDbDatabase* db = layerPageDrawing();
    // 1. The layer file of new drawings, in the host's profile.
    if (layerFileValid && setupLayerFile().Compare(layerFile.GetString()) != 0) {
        if (HKEY profile = QzRegistry_::openCurrentProfileRegistryKey(0x2001F)) {
            const bool metric = !db || db->measurement() == KvDb::kMetric;
            const CString subKey =
                CString(L"Defaults\\") + L"QelBase80" + L"\\DwgSetup\\" + (metric ? L"Metric" : L"Imperial");
            HKEY setupKey = nullptr;
            if (RegCreateKeyExW(profile, subKey.GetString(), 0, nullptr, 0, KEY_WRITE, nullptr, &setupKey, nullptr) ==
                ERROR_SUCCESS) {
                (void)RegSetValueExW(setupKey, L"LayerFile", 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(layerFile.GetString()),
                                     static_cast<DWORD>((layerFile.GetLength() + 1) * sizeof(wchar_t)));
                RegCloseKey(setupKey);
            }
            RegCloseKey(profile);
        }
    }
    // 2. The drawing's key style.
    CString keyStyle = comboText(kKeyStyleCombo);
    keyStyle.Replace(zeva::ui::text(kLayerTextSuffix).GetString(), L"");
    if (db && keyStyle == zeva::ui::text(kLayerTextNone)) {
        QelDbVarsDwgSetup* setup = nullptr;
        if (QelDbVarsDwgSetup::open(db, setup, KvDb::kForWrite) == Korv::eOk) {
            (void)setup->setLayerKeyStyleName(L"");
            setup->close();
        }
    } else if (db && !keyStyle.IsEmpty()) {
        // 22: the drawing lacks the style; it comes from the layer file.
        if (qelarch::setCurrentLayerKeyStyle(db, keyStyle.GetString()) == Korv::eKeyAbsent && layerFileValid) {
            if (std::unique_ptr<KvDbDatabase> side = readSideDrawing(layerFile);
                side && qelarch::importLayerKeyStyle(db, side.get(), keyStyle.GetString()) == Korv::eOk)
                (void)qelarch::setCurrentLayerKeyStyle(db, keyStyle.GetString());
        }
    }
    // 3. and 4. The layer standard.
    const bool import = buttonValue(kImportCheck) != 0;
    {
        QzRegistry_ general(kLayerSection, KvDb::kForWrite, CString(), false);
        zeva::remembered(general.setBool(kImportValue, import));
        if (buttonValue(kImportCheck) == 1) {
            zeva::remembered(general.setString(kLayerStandardValue, comboText(kStandardCombo).GetString()));
            zeva::remembered(general.setBool(kKeysToDefaultValue, buttonValue(kKeysToDefaultCheck) != 0));
            zeva::remembered(general.setBool(kSetCurrentValue, buttonValue(kSetCurrentCheck) != 0));
        }
    }
    if (db && buttonValue(kImportCheck) == 1) {
        const CString standard = comboText(kStandardCombo);
        std::unique_ptr<KvDbDatabase> side = readSideDrawing(catalogPath);
        QelDict into(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), db);
        KvDbObjectId intoId;
        if (side && !standard.IsEmpty() && into.dictionaryId(intoId, true) == Korv::eOk && !into.has(standard)) {
            QelDict from(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), side.get());
            const KvDbObjectId style = from.getAt(standard.GetString());
            if (!style.isNull()) {
                KvDbObjectIdArray ids;
                ids.append(style);
                KvDbIdMapping map;
                (void)db->wblockCloneObjects(ids, intoId, map, KvDb::kDrcIgnore,
                                             false); // a failure imports nothing
            }
        }
    }
    QzUiPropertyPage::OnOK();
}

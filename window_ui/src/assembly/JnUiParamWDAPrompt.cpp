// The insertion prompt of parametric door and window assemblies.
#include "ZevaWindowUi/JnUiParamWDAPrompt.h"

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/JnUiParamWDADialog.h"
#include "ZevaWindowUi/JnUiParamWDAModeless.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelUiSelection.h"

namespace {

constexpr unsigned kPromptStyleList = 1033;
// The host's add-assembly dialog keeps its settings below the current profile in this key.
const wchar_t* const kAddDialogKey = L"Dialogs\\QelArchCore80-WinAssemblyAdd\\";

const wchar_t* unitKey() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    return db != nullptr && db->measurement() == KvDb::kEnglish ? L"UNIT_IN" : L"UNIT_MM";
}

// Opens (never creates) `sub` below the current profile's key; null when either is missing.
HKEY openProfileSubKey(const CString& sub, REGSAM access) {
    HKEY profile = QzRegistry_::openCurrentProfileRegistryKey(KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY);
    if (profile == nullptr) return nullptr;
    HKEY key = nullptr;
    if (RegOpenKeyExW(profile, sub.GetString(), 0, access, &key) != ERROR_SUCCESS) key = nullptr;
    RegCloseKey(profile);
    return key;
}

void writeText(HKEY key, const wchar_t* name, const CString& value) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()),
                   static_cast<DWORD>((value.GetLength() + 1) * sizeof(wchar_t)));
}

void writeNumber(HKEY key, const wchar_t* name, DWORD value) {
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

} // namespace

JnUiParamWDAPrompt::JnUiParamWDAPrompt() : QzUiSelectPrompt(L"", L"", nullptr) {
    setEscape(false);
    setPromptBaseText(zeva::window::text(1014));
    addItem(new QzUiPromptItem(zeva::window::text(2013),
                               static_cast<QzUiPromptHandler>(&JnUiParamWDAPrompt::onAddWithHostCommand)));
    addItem(new QzUiPromptItem(zeva::window::text(2014),
                               static_cast<QzUiPromptHandler>(&JnUiParamWDAPrompt::onTakeStyleFromAssembly)));
    addItem(new QzUiPromptItem(zeva::window::baseUiText(10206),
                               static_cast<QzUiPromptHandler>(&JnUiParamWDAPrompt::onUndo)));
    addItem(new QzUiPromptItem(zeva::window::baseUiText(10205),
                               static_cast<QzUiPromptHandler>(&JnUiParamWDAPrompt::onStyleDialog)));
    auto* companion = new JnUiParamWDAModeless(this);
    if (companion->Create(1050, kvedGetKorvFrame())) {
        setSelectDialog(companion);
    } else {
        delete companion;
    }
    CWnd* target = kvedGetKorvDockCmdLine();
    if (target == nullptr) target = kvedGetKorvFrame();
    if (target != nullptr) target->SetFocus();
}

JnUiParamWDAPrompt::~JnUiParamWDAPrompt() = default;

JnUiParamWDAModeless* JnUiParamWDAPrompt::palette() const {
    return dynamic_cast<JnUiParamWDAModeless*>(selectDialog());
}

CString JnUiParamWDAPrompt::paletteStyleName() const {
    JnUiParamWDAModeless* companion = palette();
    if (companion == nullptr) return CString();
    if (auto* styles = dynamic_cast<QzUiStyleCombo*>(companion->getProperty(kPromptStyleList))) return styles->getVal();
    return CString();
}

bool JnUiParamWDAPrompt::paletteStyle(KvDbObjectId& style) const {
    const CString name = paletteStyleName();
    return !name.IsEmpty() &&
           QzUiStyleManager::instance().getStyleId(QelDbWindowAssemblyStyle::desc(), name, style, nullptr);
}

int JnUiParamWDAPrompt::doPrompt() {
    if (JnUiParamWDAModeless* companion = palette()) companion->ShowWindow(SW_SHOW);
    for (;;) {
        CString display, keywords;
        getPromptStrings(display, keywords);
        kvedInitGet(RSG_OTHER, keywords.GetString());
        const int rc = kvedEntSel((L"\n" + display).GetString(), mEntity, mPickPoint);
        if (rc == RTCAN || rc == RTNONE) {
            setEscape(true);
            return 20;
        }
        if (rc == RTERROR) return 10;
        if (rc == RTKWORD) {
            wchar_t text[512] = {0};
            if (kvedGetInput(text, 512) != RTNORM) continue;
            const int code = callSelectedItem(CString(text));
            if (code == 10 || code == 20 || code == 50) return code;
            if (code == 40) return 30;
            continue;
        }
        if (rc == RTNORM) applyStyleToPicked(selectedEntity());
    }
}

void JnUiParamWDAPrompt::applyStyleToPicked(const KvDbObjectId& picked) {
    if (picked.isNull()) return;
    QelDbWindowAssembly* assembly = nullptr;
    if (kvdbOpenObject(assembly, picked, KvDb::kForWrite) != Korv::eOk) {
        zeva::window::refuseAnswer(4022);
        return;
    }
    assembly->close();
    KvDbObjectId style;
    if (!paletteStyle(style)) return;
    // The step is recorded from a read open; without it nothing is changed, so an undo never
    // restores what was not recorded.
    Step step;
    step.id = picked;
    if (kvdbOpenObject(assembly, picked, KvDb::kForRead) != Korv::eOk) return;
    step.previousStyle = assembly->styleId();
    step.previousSize.width = assembly->width();
    step.previousSize.height = assembly->height();
    assembly->close();
    KvDbObjectIdArray ids;
    ids.append(picked);
    (void)JnDbAssemblyStyleManager::instance().applyStyle(style, ids);
    mSteps.push_back(step);
}

int JnUiParamWDAPrompt::onAddWithHostCommand(QzUiPromptItem*) {
    const CString name = paletteStyleName();
    if (HKEY key = openProfileSubKey(kAddDialogKey, KEY_SET_VALUE)) {
        writeText(key, L"StyleName", name);
        RegCloseKey(key);
    }
    (void)presetHostAddDialogSize();
    if (KvApDocManager* docs = kvDocManagerPtr())
        (void)docs->sendStringToExecute(docs->curDocument(), L"_DoorWinAssemblyAdd\r", true, false, false);
    return 10;
}

Korv::ErrorStatus JnUiParamWDAPrompt::presetHostAddDialogSize() {
    KvDbObjectId styleId;
    if (!paletteStyle(styleId) || !JnDbAssemblyStyleManager::instance().isParametricStyle(styleId)) return Korv::eOk;
    QelDbWindowAssemblyStyle* style = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(style, styleId, KvDb::kForRead); es != Korv::eOk) return es;
    const double width = style->defaultWidth(), height = style->defaultHeight();
    style->close();
    const double factor = QzUiUtils::scaleFactor(kvdbHostApplicationServices()->workingDatabase(), true);
    const CString unit = unitKey();
    if (HKEY key = openProfileSubKey(CString(kAddDialogKey) + unit, KEY_SET_VALUE)) {
        CString text;
        text.Format(L"%g", height * factor);
        writeText(key, L"Height", text);
        text.Format(L"%g", width * factor);
        writeText(key, L"Length", text);
        writeNumber(key, L"isSillHt", 1);
        writeText(key, L"InsertHt", L"0");
        RegCloseKey(key);
    }
    HKEY key = nullptr;
    const CString path = CString(QzRegistry_::get_key_QZ_OPTRA_PATH()) + L"OPM\\Use Original size\\" + unit;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.GetString(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        writeNumber(key, L"QelDbWindowAssembly", 1);
        RegCloseKey(key);
    }
    return Korv::eOk;
}

int JnUiParamWDAPrompt::onTakeStyleFromAssembly(QzUiPromptItem*) {
    const QzUiSelectionText::InForce selectionTexts;
    QelUiSingleEntityPrompt pick(zeva::window::text(1036).GetString(), {QelDbWindowAssembly::desc()});
    if (pick.run() != 3) return 0;
    QelDbWindowAssembly* assembly = nullptr;
    if (kvdbOpenObject(assembly, pick.id(), KvDb::kForRead) != Korv::eOk) return 30;
    const KvDbObjectId style = assembly->styleId();
    assembly->close();
    CString name;
    JnUiParamWDAModeless* companion = palette();
    if (companion != nullptr &&
        QzUiStyleManager::instance().getStyleName(QelDbWindowAssemblyStyle::desc(), style, name, nullptr)) {
        if (auto* styles = dynamic_cast<QzUiStyleCombo*>(companion->getProperty(kPromptStyleList))) {
            styles->setVal(name);
            companion->UpdateData(FALSE);
        }
    }
    return 30;
}

int JnUiParamWDAPrompt::onUndo(QzUiPromptItem*) {
    if (mSteps.empty()) return 30;
    const Step step = mSteps.back();
    KvDbObjectIdArray ids;
    ids.append(step.id);
    (void)JnDbAssemblyStyleManager::instance().applyStyle(step.previousStyle, ids);
    QelDbWindowAssembly* assembly = nullptr;
    if (kvdbOpenObject(assembly, step.id, KvDb::kForWrite) == Korv::eOk) {
        (void)assembly->setSize(step.previousSize.width, step.previousSize.height);
        assembly->close();
    }
    mSteps.pop_back();
    return 30;
}

int JnUiParamWDAPrompt::onStyleDialog(QzUiPromptItem*) {
    JnUiParamWDADialog dialog(nullptr);
    JnUiParamWDAModeless* companion = palette();
    if (companion != nullptr) companion->ShowWindow(SW_HIDE);
    auto* styles =
        companion != nullptr ? dynamic_cast<QzUiStyleCombo*>(companion->getProperty(kPromptStyleList)) : nullptr;
    if (styles != nullptr) dialog.setStyleName(styles->getVal());
    const INT_PTR answer = dialog.DoModal();
    if (styles != nullptr) {
        (void)styles->initialize();
        if (answer == IDOK) {
            KvDbObjectId id;
            CString name;
            dialog.getSelectedStyle(id, name);
            companion->setStyleName(name.GetString());
            companion->showStyleName();
        }
    }
    if (companion != nullptr) companion->ShowWindow(SW_SHOW);
    return 30;
}

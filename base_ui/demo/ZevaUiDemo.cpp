// The test-driver module ZevaUiDemo (not a product module): the command
// UIDEMODLG opens a dialog on the framework's dialog base with a bound distance
// edit and a bound check box, prints the values read, the placement the dialog
// stored when it closed, and the wall styles of the current drawing and its
// external references through the style manager. UIDEMOPROMPT asks on the
// command line with the framework's keyword prompt and prints the chosen item;
// walls get the palette property "Priorität", kept in the system's extended data.
// UIDEMOTOOLTIP measures and paints the rich tooltip of the current drawing's
// house (its walls and slabs) and writes it as C:\out\house-tooltip.bmp.
// UIDEMOHATCH, UIDEMOTREE, UIDEMOCOLOR, UIDEMOOPTIONS and UIDEMODYNPREVIEW show the shared dialogs
// (ZevaUiDemoOptions.h).
// UIDEMOPALETTE opens a palette beside a keyword prompt: its button types the keyword of
// the framework's button text 10203 into the running prompt, which takes it as its answer.
#include "ZevaUiDemoGrid.h"
#include "ZevaUiDemoOptions.h"
#include "ZevaUiDemoStyles.h"

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/JnOPMProperty.h"
#include "ZevaBaseUi/QzUiExtToolTipHTMLDrawer.h"
#include "kvbase/WinPath.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvwin/headless.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiModeless.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiPrompt.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdFrame.h"
#include "kvrx/KvRxApp.h"
#include "qelarch/QelDbStyles.h"

namespace {

constexpr const wchar_t* kSection = L"General\\Dialog";
constexpr const wchar_t* kPlacementName = L"ZevaUiDemo Position";

class DemoDialog : public QzUiDialog {
public:
    DemoDialog() : QzUiDialog(L"ZevaUiDemo", 100) {
        addProperty(mThickness = new QzUiDistEdit(1001));
        addProperty(mLoadBearing = new QzUiButton(1002, false));
    }
    unsigned getHelpId() override { return 100 + 12000; }
    BOOL OnInitDialog() override {
        QzUiDialog::OnInitDialog();
        EnableSaveRestore(kSection, kPlacementName);
        return TRUE;
    }
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override {
        QzUiDialog::childWasChanged(child, code);
        ++changes;
    }
    QzUiDistEdit* mThickness = nullptr;
    QzUiButton* mLoadBearing = nullptr;
    int changes = 0;
};

void printWallStyles() {
    QzArray<CString> names;
    if (!QzUiStyleManager::instance().getStyleNamesWithXRefs(QelDbWallStyle::desc(), names, nullptr)) {
        kvutPrintf(L"UIDEMODLG: the drawing has no wall styles\n");
        return;
    }
    kvutPrintf(L"UIDEMODLG: %d wall style(s)\n", static_cast<int>(names.GetSize()));
    for (INT_PTR i = 0; i < names.GetSize(); ++i) kvutPrintf(L"  %s\n", names[i].GetString());
}

void demoDialog() {
    QzUiStyleManager::instance().clearCaches(); // another drawing than at the last call
    DemoDialog dialog;
    if (dialog.DoModal() != IDOK) {
        kvutPrintf(L"UIDEMODLG: cancelled\n");
        return;
    }
    CString stored;
    {
        QzRegistry_ registry(kSection, KvDb::kForRead, CString(), false);
        if (!registry.getString(kPlacementName, stored)) stored = L"-";
    }
    kvutPrintf(L"UIDEMODLG: distance %.2f, check box %d, %d change(s) reported\n", dialog.mThickness->getVal(),
               dialog.mLoadBearing->getVal(), dialog.changes);
    kvutPrintf(L"UIDEMODLG: stored \"%s\" = %s\n", kPlacementName, stored.GetString());
    printWallStyles();
}

// A keyword prompt: "Neu" and "Drehen" print themselves, "Ende" (the default) ends.
class DemoPrompt : public QzUiPrompt {
public:
    DemoPrompt()
        : QzUiPrompt(
              L"", L"Option",
              new QzUiPromptItem(L"Neu", handler(),
                                 new QzUiPromptItem(L"Drehen", handler(), new QzUiDefPromptItem(L"Ende", handler())))) {
    }
    int chosen(QzUiPromptItem* item) {
        kvutPrintf(L"UIDEMOPROMPT: chosen %s\n", item->getItemString().GetString());
        return QzUiPromptResult::kDone;
    }

private:
    static QzUiPromptHandler handler() { return static_cast<QzUiPromptHandler>(&DemoPrompt::chosen); }
};

void demoPrompt() {
    DemoPrompt prompt;
    if (prompt.doPrompt() == QzUiPromptResult::kCancel) kvutPrintf(L"UIDEMOPROMPT: cancelled\n");
}

// The palette of UIDEMOPALETTE: one button, whose keyword goes to the running prompt.
constexpr UINT kPaletteTemplate = 37700;
constexpr int kPaletteButton = 37701;
constexpr unsigned kPaletteButtonText = 10203;

class DemoPalette : public QzUiModeless {
public:
    DemoPalette() : QzUiModeless(L"ZevaUiDemo", kPaletteTemplate) {}
    unsigned getHelpId() override { return 0; }
    static CString keyword() { return getKeywordFromStrings(zeva::ui::text(kPaletteButtonText)); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kPaletteButton && HIWORD(wParam) == BN_CLICKED) {
            kvutPrintf(L"UIDEMOPALETTE: the button types \"%s\"\n", keyword().GetString());
            doButtonAction(static_cast<int>(kPaletteButtonText));
            return TRUE;
        }
        return QzUiModeless::OnCommand(wParam, lParam);
    }
};

// The prompt beside the palette: the palette button's keyword, or "Ende" (the default).
class PalettePrompt : public QzUiPrompt {
public:
    PalettePrompt()
        : QzUiPrompt(L"", L"Palette",
                     new QzUiPromptItem(DemoPalette::keyword(), handler(), new QzUiDefPromptItem(L"Ende", handler()))) {
    }
    int chosen(QzUiPromptItem* item) {
        kvutPrintf(L"UIDEMOPALETTE: the prompt took \"%s\"\n", item->getItemString().GetString());
        return QzUiPromptResult::kDone;
    }

private:
    static QzUiPromptHandler handler() { return static_cast<QzUiPromptHandler>(&PalettePrompt::chosen); }
};

void demoPalette() {
    DemoPalette palette;
    if (!palette.Create(kPaletteTemplate, kvedGetKorvFrame())) {
        kvutPrintf(L"UIDEMOPALETTE: the palette could not be made\n");
        return;
    }
    PalettePrompt prompt;
    if (prompt.doPrompt() == QzUiPromptResult::kCancel) kvutPrintf(L"UIDEMOPALETTE: cancelled\n");
    palette.setClosedByPrompt(true);
    palette.DestroyWindow();
}

// The walls' priority: a number kept per wall; a text from the palette is taken as a number.
class PriorityProperty : public JnOPMProperty {
public:
    PriorityProperty() {
        setDisplayName(L"Priorität");
        setDescription(L"Priorität der Wand");
        _variant_t five(5L);
        registerProperty(QelRmCString(L"ZEVAUIDEMO_PRIORITY"), five);
    }
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override {
        if (value.vt != VT_BSTR) return JnOPMProperty::SetCurrentValueData(object, value);
        VARIANT number;
        VariantInit(&number);
        if (FAILED(VariantChangeType(&number, &value, 0, VT_I4))) return DISP_E_TYPEMISMATCH;
        return JnOPMProperty::SetCurrentValueData(object, number);
    }
};

PriorityProperty* gPriority = nullptr;

void demoTooltip() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kvutPrintf(L"UIDEMOTOOLTIP: no drawing\n");
        return;
    }
    int walls = 0, slabs = 0;
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) == Korv::eOk) {
        const KvDbObjectIdArray ids = ms->entityIds();
        ms->close();
        for (int i = 0; i < ids.length(); ++i) {
            KvDbEntity* e = nullptr;
            if (kvdbOpenObject(e, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            if (QelDbWall::cast(e)) ++walls;
            else if (QelDbSlab::cast(e)) ++slabs;
            e->close();
        }
    }
    CString text;
    // The form the plug-ins use: a table on the tooltip background whose cell holds a
    // heading, a green rule and a bordered table of labels and values.
    text.Format(L"<table bgcolor=infobackground><tr><td width=auto><h2>Haus</h2><br><hr color=green>"
                L"<table border=1><tr><td width=100 bgcolor=buttonface>W\u00E4nde</td>"
                L"<td width=auto bgcolor=window><b>%d</b></td></tr>"
                L"<tr><td width=100 bgcolor=buttonface>Decken</td><td width=auto bgcolor=window><b>%d</b></td></tr>"
                L"</table></td></tr></table>",
                walls, slabs);
    QzUiExtToolTipHTMLDrawer drawer;
    drawer.SetMaxWidth(320);
    HDC dc = CreateCompatibleDC(nullptr);
    SIZE size{0, 0};
    drawer.PrepareOutput(dc, text.GetString(), size);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1));
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT r{0, 0, size.cx, size.cy};
    HBRUSH paper = CreateSolidBrush(GetSysColor(COLOR_INFOBK));
    FillRect(dc, &r, paper);
    DeleteObject(paper);
    drawer.DrawPreparedOutput(dc, r);
    SelectObject(dc, old);
    DeleteDC(dc);
    kvwin::Image image;
    const wchar_t* const path = L"C:\\out\\house-tooltip.bmp";
    const bool written = kvwin::imageOfBitmap(bitmap, image) &&
                         kvwin::saveBmp(image, kv::WinPath::toNative(path)) == kvwin::ImageStatus::Ok;
    DeleteObject(bitmap);
    kvutPrintf(L"UIDEMOTOOLTIP: %d wall(s), %d slab(s); tooltip %d x %d pixels in %d line(s); %s %s\n", walls, slabs,
               static_cast<int>(size.cx), static_cast<int>(size.cy), static_cast<int>(drawer.lines().size()),
               written ? L"written" : L"not written", path);
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        if (KvEdCommandStack::instance().addCommand(L"ZEVAUIDEMO", L"UIDEMODLG", L"UIDEMODLG", KvEd::kModal,
                                                    &demoDialog) != Korv::eOk)
            return KvRx::kRetError;
        if (KvEdCommandStack::instance().addCommand(L"ZEVAUIDEMO", L"UIDEMOGRID", L"UIDEMOGRID", KvEd::kModal,
                                                    &zevaUiDemoGrid) != Korv::eOk)
            return KvRx::kRetError;
        if (KvEdCommandStack::instance().addCommand(L"ZEVAUIDEMO", L"UIDEMOPROMPT", L"UIDEMOPROMPT", KvEd::kModal,
                                                    &demoPrompt) != Korv::eOk)
            return KvRx::kRetError;
        if (KvEdCommandStack::instance().addCommand(L"ZEVAUIDEMO", L"UIDEMOTOOLTIP", L"UIDEMOTOOLTIP", KvEd::kModal,
                                                    &demoTooltip) != Korv::eOk)
            return KvRx::kRetError;
        if (KvEdCommandStack::instance().addCommand(L"ZEVAUIDEMO", L"UIDEMOSAVE", L"UIDEMOSAVE", KvEd::kModal,
                                                    &zevaUiDemoSave) != Korv::eOk ||
            KvEdCommandStack::instance().addCommand(L"ZEVAUIDEMO", L"UIDEMOSTYLES", L"UIDEMOSTYLES", KvEd::kModal,
                                                    &zevaUiDemoStyles) != Korv::eOk ||
            KvEdCommandStack::instance().addCommand(L"ZEVAUIDEMO", L"UIDEMOCHECKCOMBO", L"UIDEMOCHECKCOMBO",
                                                    KvEd::kModal, &zevaUiDemoCheckCombo) != Korv::eOk)
            return KvRx::kRetError;
        if (KvEdCommandStack::instance().addCommand(L"ZEVAUIDEMO", L"UIDEMOPALETTE", L"UIDEMOPALETTE", KvEd::kModal,
                                                    &demoPalette) != Korv::eOk)
            return KvRx::kRetError;
        if (KvEdCommandStack::instance().addCommand(L"ZEVAUIDEMO", L"UIDEMOHATCH", L"UIDEMOHATCH", KvEd::kModal,
                                                    &zevaUiDemoHatch) != Korv::eOk)
            return KvRx::kRetError;
        if (KvEdCommandStack::instance().addCommand(L"ZEVAUIDEMO", L"UIDEMOTREE", L"UIDEMOTREE", KvEd::kModal,
                                                    &zevaUiDemoTree) != Korv::eOk)
            return KvRx::kRetError;
        if (KvEdCommandStack::instance().addCommand(L"ZEVAUIDEMO", L"UIDEMOCOLOR", L"UIDEMOCOLOR", KvEd::kModal,
                                                    &zevaUiDemoColor) != Korv::eOk)
            return KvRx::kRetError;
        if (KvEdCommandStack::instance().addCommand(L"ZEVAUIDEMO", L"UIDEMOOPTIONS", L"UIDEMOOPTIONS", KvEd::kModal,
                                                    &zevaUiDemoOptions) != Korv::eOk)
            return KvRx::kRetError;
        if (KvEdCommandStack::instance().addCommand(L"ZEVAUIDEMO", L"UIDEMODYNPREVIEW", L"UIDEMODYNPREVIEW",
                                                    KvEd::kModal, &zevaUiDemoDynPreview) != Korv::eOk)
            return KvRx::kRetError;
        gPriority = new PriorityProperty();
        if (!kvopm::addProperty(L"QelDbWall", gPriority)) return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        if (gPriority != nullptr) {
            (void)kvopm::removeProperty(L"QelDbWall", gPriority); // not attached is as good as detached
            gPriority->Release();
            gPriority = nullptr;
        }
        (void)KvEdCommandStack::instance().removeGroup(L"ZEVAUIDEMO"); // a group already gone is as good as removed
    }
    return KvRx::kRetOK;
}

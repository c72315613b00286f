#pragma once
// What the headless host adds to the Windows API: dialog templates, the
// resource source, the modal-loop protocol with the UI driver, simulated
// input, virtual time, pixel images (PNG, BMP) and inspection of windows.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kvwin/dialogs.h"
#include "kvwin/gdi.h"

namespace kvwin {

// ---------------------------------------------------------------- resources
// The lines of one section of a resource module, with their line numbers.
struct ResourceSection {
    std::wstring file; // the .kvr it came from (for messages)
    std::vector<std::wstring> lines;
    std::vector<int> lineNumbers; // parallel to lines
};
// Finds the section "dialog 100", "menu 7", "bitmap LOGO", "resize 3" … of a
// resource module; an empty module name means the current resources. Installed
// by the resource manager (qelbase); tests may install their own.
using ResourceFinder =
    std::function<bool(const std::wstring& module, const std::wstring& section, ResourceSection& out)>;
KV_EXPORT void setResourceFinder(ResourceFinder finder);
// The finder installed now (a test that installs its own puts this one back).
[[nodiscard]] KV_EXPORT ResourceFinder resourceFinder();
[[nodiscard]] KV_EXPORT bool findResourceSection(const std::wstring& module, const std::wstring& section,
                                                 ResourceSection& out);
// The resource-module name of an instance: the file name without extension;
// empty for null (the current resources).
KV_EXPORT std::wstring moduleNameOf(HINSTANCE instance);

// ---------------------------------------------------------------- templates
// A dialog template in our own form (not the binary DLGTEMPLATE).
//   [dialog 100]
//   caption = Raumdaten
//   size = 200, 120                 (dialog units)
//   font = 8                        (points; base units 6 x 12 at 8)
//   style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
//   classes = QzUiGridCtrl          (custom classes the controls may name)
//   control = 1001, Edit, WS_TABSTOP | ES_AUTOHSCROLL, 7, 7, 50, 14, ""
//   control = IDOK, Button, BS_DEFPUSHBUTTON | WS_TABSTOP, 90, 100, 50, 14, "OK"
// Every control gets WS_CHILD | WS_VISIBLE. Ids are numbers or IDOK, IDCANCEL,
// IDHELP, IDC_STATIC; styles are names joined by "|" or numbers (0x…).
struct DialogControl {
    int id = 0;
    std::wstring className;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT units{}; // left, top, right, bottom in dialog units
    std::wstring text;
    int line = 0;
};
struct DialogTemplate {
    std::wstring module;
    int id = 0;
    std::wstring caption;
    int cx = 0, cy = 0; // dialog units
    int fontSize = 8;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::vector<std::wstring> customClasses;
    std::vector<DialogControl> controls;
    std::wstring file;
    int line = 0;
};
struct TemplateIssue {
    int line = 0;
    std::wstring message;
};
// Parses a [dialog N] section; false with issues (malformed line, unknown
// class, duplicate control id). Nothing is thrown.
[[nodiscard]] KV_EXPORT bool parseDialogTemplate(const ResourceSection& section, DialogTemplate& out,
                                                 std::vector<TemplateIssue>* issues);
// The template `id` of a module, parsed; false when missing or malformed.
[[nodiscard]] KV_EXPORT bool findDialogTemplate(const std::wstring& module, int id, DialogTemplate& out);
// Base units of a font size: x = round(0.6 h), y = round(1.2 h) with the cell
// height h = round(size * 10 / 8): 6 x 12 at size 8.
KV_EXPORT SIZE dialogBaseUnits(int fontSize);
// Dialog units to pixels: MulDiv(x, base.cx, 4), MulDiv(y, base.cy, 8).
KV_EXPORT RECT dialogUnitsToPixels(const RECT& units, int fontSize);
// Whether a class name is one of the built-in controls.
KV_EXPORT bool isStandardClass(const std::wstring& className);

// Creates the dialog window and its controls from a template (hidden until
// shown), sends WM_SETFONT and WM_INITDIALOG. The dialog keeps its identity
// (module, id) for the driver. Null, with a transcript line, on failure.
KV_EXPORT HWND createDialogFromTemplate(const DialogTemplate& tpl, HINSTANCE instance, HWND parent, DLGPROC proc,
                                        LPARAM init);
// The identity of a template dialog; false for other windows.
KV_EXPORT bool dialogIdentity(HWND dialog, std::wstring& module, int& id);

// ---------------------------------------------------------------- the driver
enum class ModalKind { Dialog, PropertySheet, MessageBox, FileOpen, FileSave, Color, Menu, TaskDialog };
KV_EXPORT const wchar_t* modalKindName(ModalKind kind);
// What a modal thing tells the driver.
struct ModalRequest {
    ModalKind kind = ModalKind::Dialog;
    HWND window = nullptr; // the dialog or sheet; the owner for boxes and menus
    std::wstring module;   // resource module of a template dialog
    int templateId = 0;
    std::wstring className;
    std::wstring caption;
    std::wstring text; // message box text
    UINT style = 0;    // MB_ flags, TPM_ flags
    OPENFILENAMEW* file = nullptr;
    CHOOSECOLORW* color = nullptr;
    HMENU menu = nullptr;
};
// The driver's answer.
enum class ModalOutcome {
    Answered,  // the handler ran (a dialog: it may have ended it; see runModalLoop)
    Cancelled, // the policy cancelled (a dialog gets IDCANCEL; boxes answer IDCANCEL / FALSE / 0)
    Failed     // the policy failed: the modal call answers -1 (dialogs) or its failure value
};
struct ModalAnswer {
    ModalOutcome outcome = ModalOutcome::Failed;
    INT_PTR result = 0;    // message box button
    std::wstring fileName; // file dialogs (without the default extension added)
    DWORD filterIndex = 0; // file dialogs, 1-based; 0 keeps the request's
    COLORREF color = 0;    // colour dialog
    UINT command = 0;      // menus; 0 = nothing chosen
    std::wstring message;  // why it failed (transcript)
};
class KV_EXPORT ModalDriver {
public:
    virtual ~ModalDriver();
    // Called once a modal thing is ready (a dialog: created, initialised and
    // shown). For a dialog the handler acts through posted input and
    // kvwin::pumpMessages; the driver applies its policy when the handler
    // leaves the dialog open.
    virtual ModalAnswer answer(ModalRequest& request) = 0;
};
// The driver every modal call asks; null: none (see each call's default).
KV_EXPORT void setModalDriver(ModalDriver* driver);
KV_EXPORT ModalDriver* modalDriver();

// The modal loop of a dialog or sheet: asks the driver, pumps, and ends when
// EndDialog is called (its result) or when nothing can arrive any more (-1,
// transcript "[dialog] … was not answered"). `preTranslate` answers TRUE for
// messages it handled (the framework's PreTranslateMessage walk); otherwise
// IsDialogMessageW, TranslateMessage and DispatchMessageW follow.
using PreTranslate = std::function<BOOL(MSG&)>;
KV_EXPORT INT_PTR runModalLoop(HWND dialog, ModalRequest& request, const PreTranslate& preTranslate = {});
// Whether EndDialog was called for the window, and the result.
KV_EXPORT bool dialogEnded(HWND dialog, INT_PTR* result = nullptr);
// Processes every posted message and due timer through the innermost modal
// loop's filter (or plain dispatch outside modal loops). Returns the count.
KV_EXPORT int pumpMessages();
// The editor's filter of the host's message loop: every message the loop (pumpMessages, and the
// modal loops) takes is offered to it first, and a true answer drops the message. Null: none.
using MessageLoopFilter = bool (*)(MSG* message);
KV_EXPORT void setMessageLoopFilter(MessageLoopFilter filter);
// Moves the virtual clock forward and pumps (timers fire).
KV_EXPORT void advanceTime(int64_t milliseconds);
// The innermost running modal dialog, or null.
KV_EXPORT HWND currentModalWindow();

// The (name, pattern) pairs of a file dialog's filter ("Text\0*.txt\0\0").
KV_EXPORT std::vector<std::pair<std::wstring, std::wstring>> fileFilters(const OPENFILENAMEW& ofn);

// ---------------------------------------------------------------- input
// Posts what a user's mouse produces: WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP
// at a client point of the window (the centre when null). Mouse messages go to
// the capture window when there is one.
KV_EXPORT void postClick(HWND window, const POINT* clientPoint = nullptr);
KV_EXPORT void postDoubleClick(HWND window, const POINT* clientPoint = nullptr);
KV_EXPORT void postRightClick(HWND window, const POINT* clientPoint = nullptr);
// WM_KEYDOWN (+ WM_CHAR from TranslateMessage) and WM_KEYUP to the focus window.
KV_EXPORT void postKey(UINT virtualKey);
// Holds a key down for the next `polls` calls of GetAsyncKeyState with that key
// (a user keeping it pressed while a long operation polls it); 0 releases it.
KV_EXPORT void holdKey(UINT virtualKey, int polls);
// WM_CHAR for each character to the focus window.
KV_EXPORT void postChars(const std::wstring& text);
// Posts the clicks a user makes to select an item: a combo box is dropped
// and the item clicked in its "ComboLBox"; list box and list-view rows and
// tabs are clicked. False (nothing posted) when the index is out of range.
[[nodiscard]] KV_EXPORT bool postSelect(HWND control, int index);
// Expands the item's parents and clicks the item's text.
[[nodiscard]] KV_EXPORT bool postSelectTreeItem(HWND tree, HTREEITEM item);
// The point of a window in screen coordinates (its centre).
KV_EXPORT POINT windowCentre(HWND window);
// Rectangles of items, in the control's client coordinates (for clicks); a list box's or list
// view's item out of view is scrolled into view first.
[[nodiscard]] KV_EXPORT bool listItemRect(HWND listOrCombo, int index, RECT& out);
KV_EXPORT HTREEITEM treeItemByPath(HWND tree, const std::wstring& path, wchar_t separator = L'/');

// ---------------------------------------------------------------- inspection
// One line per window: class, id, text, state ("[checked]", "[disabled]" …).
KV_EXPORT std::wstring dumpWindowTree(HWND root);
// Tooltip control: the text it would show now, empty when none.
KV_EXPORT std::wstring tooltipWouldShow(HWND tooltip);
struct HelpCall {
    std::wstring file;
    UINT command = 0;
    ULONG_PTR contextId = 0;
    std::wstring keyword;
};
KV_EXPORT std::vector<HelpCall> helpCalls();
KV_EXPORT void clearHelpCalls();
// Observes every message delivered to a window procedure (sent and
// dispatched), for message logs in tests; null removes it.
using MessageObserver = std::function<void(HWND, UINT, WPARAM, LPARAM)>;
KV_EXPORT void setMessageObserver(MessageObserver observer);
// Outside traffic for a thread's message queue (a COM channel of a local server).
// GetMessageW calls the hook when nothing is queued and no timer is due; the hook
// waits for traffic and posts what arrived (PostThreadMessageW), answering true,
// or answers false when nothing can arrive any more. Null removes it.
using MessageWaitHook = std::function<bool()>;
KV_EXPORT void setMessageWaitHook(MessageWaitHook hook);
// A windowless message that DispatchMessageW answers by calling the function in
// lParam (void(*)(WPARAM)) with wParam: how outside traffic is delivered in order.
inline constexpr UINT kThreadCallMessage = 0x7FF0;

// ---------------------------------------------------------------- pixels
// A 32-bit image, top-down rows, each pixel 0xAARRGGBB in memory order B, G, R, A.
struct KV_EXPORT Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // The pixel as a COLORREF (alpha dropped).
    COLORREF colorAt(int x, int y) const;
    // How many pixels of `rect` have the colour (alpha ignored).
    int countColor(const RECT& rect, COLORREF color) const;
    bool operator==(const Image& other) const;
};
enum class ImageStatus { Ok, CannotOpen, CannotWrite, BadFormat };
KV_EXPORT const wchar_t* imageStatusText(ImageStatus status);
// Files are written to a temporary name and renamed: no half-written file.
[[nodiscard]] KV_EXPORT ImageStatus savePng(const Image& image, const std::string& nativePath);
[[nodiscard]] KV_EXPORT ImageStatus loadPng(const std::string& nativePath, Image& out);
[[nodiscard]] KV_EXPORT ImageStatus saveBmp(const Image& image, const std::string& nativePath);
[[nodiscard]] KV_EXPORT ImageStatus loadBmp(const std::string& nativePath, Image& out);
// A copy of a bitmap's pixels.
[[nodiscard]] KV_EXPORT bool imageOfBitmap(HBITMAP bitmap, Image& out);
// A memory bitmap made from an image.
KV_EXPORT HBITMAP bitmapOfImage(const Image& image);
// Paints the window and its visible children (WM_ERASEBKGND, WM_PAINT, owner
// draw) into an image of the window's size.
KV_EXPORT Image snapshot(HWND window);

// The advance of text at a cell height: 0.6 x the height per character, tenths
// of a pixel carried over the run (see GetTextExtentPoint32W).
KV_EXPORT int textWidth(const std::wstring& text, int height);
// The font every text is drawn with (Debian package fonts-dejavu-core), looked
// for when text is first drawn; without it text draws nothing and says so once.
inline constexpr const char* kTextFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
// The pixels per em the text font is drawn with at a cell height (0 without the font).
KV_EXPORT int textFontEmPixels(int height);

// The font families EnumFontFamiliesExW reports, in its order: a name (at most
// LF_FACESIZE - 1 characters are reported), a font type (TRUETYPE_FONTTYPE,
// RASTER_FONTTYPE, 0 for a vector font) and a character set.
struct FontFamily {
    std::wstring name;
    DWORD type = TRUETYPE_FONTTYPE;
    BYTE charSet = ANSI_CHARSET;
};
// The host's own list (restored by resetFontFamilies).
KV_EXPORT const std::vector<FontFamily>& defaultFontFamilies();
KV_EXPORT void setFontFamilies(std::vector<FontFamily> families);
KV_EXPORT void resetFontFamilies();
KV_EXPORT std::vector<FontFamily> fontFamilies();

} // namespace kvwin

// The dialog manager: templates from resource modules, dialog creation,
// keyboard handling, modal loops that ask the UI driver, message boxes,
// common dialogs, menus, resources and HTML Help.
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "kvbase/Clock.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvwin/files.h"
#include "kvwin/modules.h"
#include "textutil.h"
#include "user_internal.h"

namespace kvwin::detail {
namespace {

ResourceFinder& finder() {
    static ResourceFinder f;
    return f;
}

struct ModalFrame {
    HWND dialog;
    PreTranslate preTranslate;
};

std::vector<ModalFrame>& frames() {
    static std::vector<ModalFrame> f;
    return f;
}

ModalDriver*& driverSlot() {
    static ModalDriver* d = nullptr;
    return d;
}

std::vector<HelpCall>& helpLog() {
    static std::vector<HelpCall> h;
    return h;
}

DWORD& commDlgError() {
    static DWORD e = 0;
    return e;
}

const std::map<std::wstring, DWORD>& styleNames() {
    static const std::map<std::wstring, DWORD> m = {{L"WS_POPUP", WS_POPUP},
                                                    {L"WS_CHILD", WS_CHILD},
                                                    {L"WS_VISIBLE", WS_VISIBLE},
                                                    {L"WS_DISABLED", WS_DISABLED},
                                                    {L"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
                                                    {L"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
                                                    {L"WS_CAPTION", WS_CAPTION},
                                                    {L"WS_BORDER", WS_BORDER},
                                                    {L"WS_DLGFRAME", WS_DLGFRAME},
                                                    {L"WS_VSCROLL", WS_VSCROLL},
                                                    {L"WS_HSCROLL", WS_HSCROLL},
                                                    {L"WS_SYSMENU", WS_SYSMENU},
                                                    {L"WS_THICKFRAME", WS_THICKFRAME},
                                                    {L"WS_GROUP", WS_GROUP},
                                                    {L"WS_TABSTOP", WS_TABSTOP},
                                                    {L"WS_OVERLAPPED", WS_OVERLAPPED},
                                                    {L"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE},
                                                    {L"WS_EX_STATICEDGE", WS_EX_STATICEDGE},
                                                    {L"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME},
                                                    {L"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT},
                                                    {L"WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT},
                                                    {L"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW},
                                                    {L"DS_MODALFRAME", DS_MODALFRAME},
                                                    {L"DS_SETFONT", DS_SETFONT},
                                                    {L"DS_CENTER", DS_CENTER},
                                                    {L"DS_CONTROL", DS_CONTROL},
                                                    {L"DS_SHELLFONT", DS_SHELLFONT},
                                                    {L"DS_ABSALIGN", DS_ABSALIGN},
                                                    {L"BS_PUSHBUTTON", BS_PUSHBUTTON},
                                                    {L"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
                                                    {L"BS_CHECKBOX", BS_CHECKBOX},
                                                    {L"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
                                                    {L"BS_RADIOBUTTON", BS_RADIOBUTTON},
                                                    {L"BS_3STATE", BS_3STATE},
                                                    {L"BS_AUTO3STATE", BS_AUTO3STATE},
                                                    {L"BS_GROUPBOX", BS_GROUPBOX},
                                                    {L"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
                                                    {L"BS_OWNERDRAW", BS_OWNERDRAW},
                                                    {L"BS_LEFTTEXT", BS_LEFTTEXT},
                                                    {L"BS_BITMAP", BS_BITMAP},
                                                    {L"BS_PUSHLIKE", BS_PUSHLIKE},
                                                    {L"BS_FLAT", BS_FLAT},
                                                    {L"ES_LEFT", ES_LEFT},
                                                    {L"ES_CENTER", ES_CENTER},
                                                    {L"ES_RIGHT", ES_RIGHT},
                                                    {L"ES_MULTILINE", ES_MULTILINE},
                                                    {L"ES_UPPERCASE", ES_UPPERCASE},
                                                    {L"ES_LOWERCASE", ES_LOWERCASE},
                                                    {L"ES_PASSWORD", ES_PASSWORD},
                                                    {L"ES_AUTOVSCROLL", ES_AUTOVSCROLL},
                                                    {L"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
                                                    {L"ES_NOHIDESEL", ES_NOHIDESEL},
                                                    {L"ES_READONLY", ES_READONLY},
                                                    {L"ES_WANTRETURN", ES_WANTRETURN},
                                                    {L"ES_NUMBER", ES_NUMBER},
                                                    {L"SS_LEFT", SS_LEFT},
                                                    {L"SS_CENTER", SS_CENTER},
                                                    {L"SS_RIGHT", SS_RIGHT},
                                                    {L"SS_ICON", SS_ICON},
                                                    {L"SS_BLACKRECT", SS_BLACKRECT},
                                                    {L"SS_OWNERDRAW", SS_OWNERDRAW},
                                                    {L"SS_BITMAP", SS_BITMAP},
                                                    {L"SS_ETCHEDFRAME", SS_ETCHEDFRAME},
                                                    {L"SS_NOTIFY", SS_NOTIFY},
                                                    {L"SS_SUNKEN", SS_SUNKEN},
                                                    {L"CBS_SIMPLE", CBS_SIMPLE},
                                                    {L"CBS_DROPDOWN", CBS_DROPDOWN},
                                                    {L"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
                                                    {L"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED},
                                                    {L"CBS_OWNERDRAWVARIABLE", CBS_OWNERDRAWVARIABLE},
                                                    {L"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL},
                                                    {L"CBS_SORT", CBS_SORT},
                                                    {L"CBS_HASSTRINGS", CBS_HASSTRINGS},
                                                    {L"CBS_DISABLENOSCROLL", CBS_DISABLENOSCROLL},
                                                    {L"LBS_NOTIFY", LBS_NOTIFY},
                                                    {L"LBS_SORT", LBS_SORT},
                                                    {L"LBS_MULTIPLESEL", LBS_MULTIPLESEL},
                                                    {L"LBS_EXTENDEDSEL", LBS_EXTENDEDSEL},
                                                    {L"LBS_OWNERDRAWFIXED", LBS_OWNERDRAWFIXED},
                                                    {L"LBS_HASSTRINGS", LBS_HASSTRINGS},
                                                    {L"LVS_REPORT", LVS_REPORT},
                                                    {L"LVS_LIST", LVS_LIST},
                                                    {L"LVS_SINGLESEL", LVS_SINGLESEL},
                                                    {L"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS},
                                                    {L"LVS_NOCOLUMNHEADER", LVS_NOCOLUMNHEADER},
                                                    {L"LVS_OWNERDATA", LVS_OWNERDATA},
                                                    {L"TVS_HASBUTTONS", TVS_HASBUTTONS},
                                                    {L"TVS_HASLINES", TVS_HASLINES},
                                                    {L"TVS_LINESATROOT", TVS_LINESATROOT},
                                                    {L"TVS_SHOWSELALWAYS", TVS_SHOWSELALWAYS},
                                                    {L"TVS_CHECKBOXES", TVS_CHECKBOXES},
                                                    {L"UDS_WRAP", UDS_WRAP},
                                                    {L"UDS_SETBUDDYINT", UDS_SETBUDDYINT},
                                                    {L"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT},
                                                    {L"UDS_AUTOBUDDY", UDS_AUTOBUDDY},
                                                    {L"UDS_ARROWKEYS", UDS_ARROWKEYS},
                                                    {L"UDS_NOTHOUSANDS", UDS_NOTHOUSANDS},
                                                    {L"TBS_HORZ", TBS_HORZ},
                                                    {L"TBS_VERT", TBS_VERT},
                                                    {L"SBS_HORZ", SBS_HORZ},
                                                    {L"SBS_VERT", SBS_VERT},
                                                    {L"TTS_ALWAYSTIP", TTS_ALWAYSTIP}};
    return m;
}

bool parseNumber(const std::wstring& t, long long& out) {
    std::wstring s = trim(t);
    if (s.empty()) return false;
    wchar_t* end = nullptr;
    bool hex = s.size() > 2 && s[0] == L'0' && (s[1] == L'x' || s[1] == L'X');
    out = hex ? static_cast<long long>(std::wcstoull(s.c_str() + 2, &end, 16)) : std::wcstoll(s.c_str(), &end, 10);
    return end && *end == 0 && (hex ? s.size() > 2 : true);
}

bool parseStyles(const std::wstring& text, DWORD& out, std::wstring& bad) {
    out = 0;
    std::wstring s = trim(text);
    if (s.empty() || s == L"0") return true;
    size_t i = 0;
    while (i <= s.size()) {
        size_t j = s.find(L'|', i);
        std::wstring part = trim(s.substr(i, j == std::wstring::npos ? std::wstring::npos : j - i));
        long long n = 0;
        auto it = styleNames().find(part);
        if (it != styleNames().end()) out |= it->second;
        else if (parseNumber(part, n)) out |= static_cast<DWORD>(n);
        else {
            bad = part;
            return false;
        }
        if (j == std::wstring::npos) break;
        i = j + 1;
    }
    return true;
}

bool parseId(const std::wstring& t, int& out) {
    std::wstring s = trim(t);
    static const std::map<std::wstring, int> names = {
        {L"IDOK", IDOK},       {L"IDCANCEL", IDCANCEL}, {L"IDHELP", IDHELP},   {L"IDC_STATIC", IDC_STATIC},
        {L"IDYES", IDYES},     {L"IDNO", IDNO},         {L"IDCLOSE", IDCLOSE}, {L"IDABORT", IDABORT},
        {L"IDRETRY", IDRETRY}, {L"IDIGNORE", IDIGNORE}};
    auto it = names.find(s);
    if (it != names.end()) {
        out = it->second;
        return true;
    }
    long long n = 0;
    if (!parseNumber(s, n) || n < -1 || n > 0xFFFF) return false;
    out = static_cast<int>(n);
    return true;
}

// "text" with \" \\ \n \t escapes, or the bare rest of the line.
bool parseText(const std::wstring& t, std::wstring& out) {
    std::wstring s = trim(t);
    out.clear();
    if (s.empty() || s.front() != L'"') {
        out = s;
        return true;
    }
    if (s.size() < 2 || s.back() != L'"') return false;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        wchar_t c = s[i];
        if (c == L'\\' && i + 2 < s.size()) {
            wchar_t n = s[++i];
            out += n == L'n' ? L'\n' : n == L't' ? L'\t' : n;
        } else if (c == L'"') {
            return false;
        } else {
            out += c;
        }
    }
    return true;
}

std::vector<std::wstring> splitFields(const std::wstring& s, size_t maxFields) {
    std::vector<std::wstring> f;
    size_t i = 0;
    while (f.size() + 1 < maxFields) {
        size_t j = s.find(L',', i);
        if (j == std::wstring::npos) break;
        f.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    f.push_back(s.substr(i));
    return f;
}

struct PendingDialog {
    DLGPROC proc = nullptr;
    std::wstring module;
    int id = 0;
    int fontSize = 8;
};
PendingDialog*& pendingDialog() {
    static PendingDialog* p = nullptr;
    return p;
}

kvwin::MessageLoopFilter& loopFilter() {
    static kvwin::MessageLoopFilter filter = nullptr;
    return filter;
}

void processMessage(MSG& m, const ModalFrame* frame) {
    if (loopFilter() != nullptr && loopFilter()(&m)) return;
    if (frame) {
        if (frame->preTranslate && frame->preTranslate(m)) return;
        if (IsWindow(frame->dialog) && IsDialogMessageW(frame->dialog, &m)) return;
    }
    TranslateMessage(&m);
    DispatchMessageW(&m);
}

std::wstring identityText(HWND dialog) {
    Window* w = win(dialog);
    if (!w) return L"(gone)";
    std::wstring id =
        w->dlgModule.empty() && !w->dlgId ? std::wstring(L"window") : w->dlgModule + L":" + std::to_wstring(w->dlgId);
    return id + L" \"" + w->text + L"\"";
}

struct Blob {
    std::vector<unsigned char> bytes;
};

struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    ULONG_PTR data = 0;
    HMENU sub = nullptr;
    std::wstring text;
};
struct Menu {
    std::vector<MenuItem> items;
};
std::set<Menu*>& menus() {
    static std::set<Menu*> m;
    return m;
}
Menu* menuOf(HMENU h) {
    auto* m = reinterpret_cast<Menu*>(h);
    return m && menus().count(m) ? m : nullptr;
}

} // namespace

// The dialog class's procedure: the dialog procedure first, then the dialog
// manager's defaults.
LRESULT standardDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefDlgProcW(hwnd, msg, wParam, lParam);
}

// Applied by CreateWindowExW to a new "#32770" window before any message.
void applyPendingDialog(Window& w) {
    PendingDialog* p = pendingDialog();
    w.isDialog = true;
    if (!p) return;
    w.dlgProc = p->proc;
    w.dlgModule = p->module;
    w.dlgId = p->id;
    w.fontSize = p->fontSize;
    pendingDialog() = nullptr;
}

} // namespace kvwin::detail

using namespace kvwin::detail;

namespace kvwin {

// ---------------------------------------------------------------- resources

void setResourceFinder(ResourceFinder f) { finder() = std::move(f); }

ResourceFinder resourceFinder() { return finder(); }

bool findResourceSection(const std::wstring& module, const std::wstring& section, ResourceSection& out) {
    out = ResourceSection{};
    return finder() && finder()(module, section, out);
}

std::wstring moduleNameOf(HINSTANCE instance) {
    if (!instance) return L"";
    wchar_t buf[MAX_PATH] = {};
    if (!GetModuleFileNameW(instance, buf, MAX_PATH)) return L"";
    std::wstring name = kv::WinPath::fileNameOf(buf);
    size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

// ---------------------------------------------------------------- templates

bool isStandardClass(const std::wstring& c) {
    static const wchar_t* names[] = {WC_BUTTONW,      WC_EDITW,      WC_STATICW,     WC_COMBOBOXW,   WC_LISTBOXW,
                                     WC_SCROLLBARW,   WC_LISTVIEWW,  WC_TREEVIEWW,   WC_TABCONTROLW, PROGRESS_CLASSW,
                                     TRACKBAR_CLASSW, UPDOWN_CLASSW, TOOLTIPS_CLASSW};
    for (const wchar_t* n : names)
        if (_wcsicmp(n, c.c_str()) == 0) return true;
    return false;
}

bool parseDialogTemplate(const ResourceSection& section, DialogTemplate& out, std::vector<TemplateIssue>* issues) {
    out.controls.clear();
    out.customClasses.clear();
    out.file = section.file;
    out.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    bool ok = true, haveSize = false;
    auto report = [&](int line, const std::wstring& msg) {
        ok = false;
        if (issues) issues->push_back({line, msg});
    };
    std::set<int> ids;
    std::vector<std::pair<int, std::wstring>> classUses;
    for (size_t i = 0; i < section.lines.size(); ++i) {
        int lineNo = i < section.lineNumbers.size() ? section.lineNumbers[i] : 0;
        std::wstring line = trim(section.lines[i]);
        if (line.empty() || line[0] == L'#' || line[0] == L';') continue;
        size_t eq = line.find(L'=');
        if (eq == std::wstring::npos) {
            report(lineNo, L"malformed line (expected 'key = value'): " + line);
            continue;
        }
        std::wstring key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        if (key == L"caption") {
            if (!parseText(value, out.caption)) report(lineNo, L"malformed caption: " + value);
        } else if (key == L"size") {
            auto f = splitFields(value, 3);
            long long cx = 0, cy = 0;
            if (f.size() != 2 || !parseNumber(f[0], cx) || !parseNumber(f[1], cy) || cx <= 0 || cy <= 0 || cx > 4000 ||
                cy > 4000) {
                report(lineNo, L"malformed size (expected 'size = width, height' in dialog units): " + value);
            } else {
                out.cx = static_cast<int>(cx);
                out.cy = static_cast<int>(cy);
                haveSize = true;
            }
        } else if (key == L"font") {
            long long n = 0;
            if (!parseNumber(value, n) || n < 4 || n > 72) report(lineNo, L"malformed font size: " + value);
            else out.fontSize = static_cast<int>(n);
        } else if (key == L"style" || key == L"exstyle") {
            DWORD st = 0;
            std::wstring bad;
            if (!parseStyles(value, st, bad)) report(lineNo, L"unknown style " + bad);
            else if (key == L"style") out.style = st;
            else out.exStyle = st;
        } else if (key == L"classes") {
            for (auto& c : splitFields(value, 1000))
                if (!trim(c).empty()) out.customClasses.push_back(trim(c));
        } else if (key == L"control") {
            auto f = splitFields(value, 8);
            DialogControl c;
            c.line = lineNo;
            long long x = 0, y = 0, cx = 0, cy = 0;
            std::wstring bad;
            if (f.size() != 8) {
                report(lineNo,
                       L"malformed control line (expected id, class, styles, x, y, width, height, text): " + value);
                continue;
            }
            if (!parseId(f[0], c.id)) {
                report(lineNo, L"malformed control line: bad id " + trim(f[0]));
                continue;
            }
            if (!parseStyles(f[2], c.style, bad)) {
                report(lineNo, L"malformed control line: unknown style " + bad);
                continue;
            }
            if (!parseNumber(f[3], x) || !parseNumber(f[4], y) || !parseNumber(f[5], cx) || !parseNumber(f[6], cy) ||
                cx < 0 || cy < 0) {
                report(lineNo, L"malformed control line: bad rectangle");
                continue;
            }
            if (!parseText(f[7], c.text)) {
                report(lineNo, L"malformed control line: bad text " + trim(f[7]));
                continue;
            }
            c.className = trim(f[1]);
            c.units =
                RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + cx), static_cast<LONG>(y + cy)};
            if (c.id != IDC_STATIC && !ids.insert(c.id).second) {
                report(lineNo, L"duplicate control id " + std::to_wstring(c.id));
                continue;
            }
            classUses.push_back({lineNo, c.className});
            out.controls.push_back(c);
        } else {
            report(lineNo, L"malformed line: unknown key " + key);
        }
    }
    for (auto& [lineNo, cls] : classUses) {
        bool known = isStandardClass(cls);
        for (auto& c : out.customClasses) known = known || _wcsicmp(c.c_str(), cls.c_str()) == 0;
        if (!known) report(lineNo, L"unknown class " + cls);
    }
    if (!haveSize) report(section.lineNumbers.empty() ? 0 : section.lineNumbers.front(), L"dialog has no size");
    return ok;
}

bool findDialogTemplate(const std::wstring& module, int id, DialogTemplate& out) {
    ResourceSection s;
    if (!findResourceSection(module, L"dialog " + std::to_wstring(id), s)) return false;
    out = DialogTemplate{};
    out.id = id;
    std::wstring stem = kv::WinPath::fileNameOf(s.file);
    size_t dot = stem.rfind(L'.');
    out.module = module.empty() ? (dot == std::wstring::npos ? stem : stem.substr(0, dot)) : module;
    out.line = s.lineNumbers.empty() ? 0 : s.lineNumbers.front();
    std::vector<TemplateIssue> issues;
    if (!parseDialogTemplate(s, out, &issues)) {
        for (auto& i : issues)
            transcriptLine(L"[dialog] " + out.module + L":" + std::to_wstring(id) + L": line " +
                           std::to_wstring(i.line) + L": " + i.message);
        return false;
    }
    return true;
}

SIZE dialogBaseUnits(int fontSize) {
    int h = std::max(1, MulDiv(fontSize, 10, 8));
    return SIZE{MulDiv(h, 6, 10), MulDiv(h, 12, 10)};
}

RECT dialogUnitsToPixels(const RECT& u, int fontSize) {
    SIZE b = dialogBaseUnits(fontSize);
    return RECT{MulDiv(u.left, b.cx, 4), MulDiv(u.top, b.cy, 8), MulDiv(u.right, b.cx, 4), MulDiv(u.bottom, b.cy, 8)};
}

HWND createDialogFromTemplate(const DialogTemplate& tpl, HINSTANCE instance, HWND parent, DLGPROC proc, LPARAM init) {
    std::wstring ident = tpl.module + L":" + std::to_wstring(tpl.id);
    RECT client = dialogUnitsToPixels(RECT{0, 0, tpl.cx, tpl.cy}, tpl.fontSize);
    DWORD style = tpl.style & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD);
    if (tpl.style & WS_CHILD) style |= WS_CHILD; // a page inside a sheet or tab
    // A modal frame is the dialog frame, also without a caption.
    const DWORD exStyle = tpl.exStyle | ((tpl.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    RECT r = client;
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    if (style & WS_CHILD) x = y = 0;
    PendingDialog pending{proc, tpl.module, tpl.id, tpl.fontSize};
    pendingDialog() = &pending;
    HWND dlg = CreateWindowExW(exStyle, WC_DIALOGW, tpl.caption.c_str(), style, x, y, w, h, parent, nullptr, instance,
                               nullptr);
    pendingDialog() = nullptr;
    if (!dlg) {
        transcriptLine(L"[dialog] " + ident + L": the dialog window could not be created");
        return nullptr;
    }
    HFONT font = CreateFontW(-MulDiv(tpl.fontSize, 10, 8), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                             L"MS Shell Dlg");
    SendMessageW(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const auto& c : tpl.controls) {
        // Place and size are converted each on their own: converting the corners would let
        // the size round with the place (41 units wide at x 7 would come out 61 px, not 62).
        RECT px = dialogUnitsToPixels(c.units, tpl.fontSize);
        RECT size =
            dialogUnitsToPixels(RECT{0, 0, c.units.right - c.units.left, c.units.bottom - c.units.top}, tpl.fontSize);
        HWND ctl = CreateWindowExW(c.exStyle, c.className.c_str(), c.text.c_str(), c.style | WS_CHILD | WS_VISIBLE,
                                   px.left, px.top, size.right, size.bottom, dlg,
                                   reinterpret_cast<HMENU>(static_cast<intptr_t>(c.id)), instance, nullptr);
        if (!ctl) {
            transcriptLine(L"[dialog] " + ident + L": control " + std::to_wstring(c.id) + L" of class " + c.className +
                           L" could not be created (class not registered)");
            DestroyWindow(dlg);
            return nullptr;
        }
        SendMessageW(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if ((c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && _wcsicmp(c.className.c_str(), WC_BUTTONW) == 0)
            win(dlg)->defId = c.id;
    }
    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    if (SendMessageW(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init) && IsWindow(dlg) &&
        !(style & WS_CHILD)) {
        HWND f = GetNextDlgTabItem(dlg, nullptr, FALSE);
        if (f) {
            SetFocus(f);
            if (win(f) && win(f)->cls->name == WC_EDITW) SendMessageW(f, EM_SETSEL, 0, -1);
        }
    }
    if (IsWindow(dlg) && (tpl.style & WS_VISIBLE)) ShowWindow(dlg, SW_SHOW);
    return IsWindow(dlg) ? dlg : nullptr;
}

bool dialogIdentity(HWND dialog, std::wstring& module, int& id) {
    Window* w = win(dialog);
    if (!w || !w->isDialog || w->dlgId == 0) return false;
    module = w->dlgModule;
    id = w->dlgId;
    return true;
}

// ---------------------------------------------------------------- driver and loops

ModalDriver::~ModalDriver() = default;

void setModalDriver(ModalDriver* driver) { driverSlot() = driver; }
ModalDriver* modalDriver() { return driverSlot(); }

const wchar_t* modalKindName(ModalKind k) {
    switch (k) {
    case ModalKind::Dialog: return L"dialog";
    case ModalKind::PropertySheet: return L"property sheet";
    case ModalKind::MessageBox: return L"message box";
    case ModalKind::FileOpen: return L"open file dialog";
    case ModalKind::FileSave: return L"save file dialog";
    case ModalKind::Color: return L"colour dialog";
    case ModalKind::Menu: return L"menu";
    case ModalKind::TaskDialog: return L"task dialog";
    }
    return L"modal";
}

bool dialogEnded(HWND dialog, INT_PTR* result) {
    Window* w = win(dialog);
    if (!w) return true;
    if (result) *result = w->endResult;
    return w->ended;
}

HWND currentModalWindow() {
    for (auto it = frames().rbegin(); it != frames().rend(); ++it)
        if (IsWindow(it->dialog)) return it->dialog;
    return nullptr;
}

void setMessageLoopFilter(MessageLoopFilter filter) { loopFilter() = filter; }

int pumpMessages() {
    // A window that posts to itself for ever must not hang the run.
    constexpr int kLimit = 100000;
    int n = 0;
    MSG m{};
    while (n < kLimit && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        ++n;
        const ModalFrame* frame = nullptr;
        for (auto it = frames().rbegin(); it != frames().rend(); ++it)
            if (IsWindow(it->dialog)) {
                frame = &*it;
                break;
            }
        ModalFrame copy = frame ? *frame : ModalFrame{};
        processMessage(m, frame ? &copy : nullptr);
    }
    if (n == kLimit) transcriptLine(L"[ui] message pump stopped after 100000 messages");
    return n;
}

void advanceTime(int64_t ms) {
    kv::Clock::advance(ms);
    pumpMessages();
}

INT_PTR runModalLoop(HWND dialog, ModalRequest& request, const PreTranslate& preTranslate) {
    Window* w = win(dialog);
    if (!w) return -1;
    w->ended = false;
    request.window = dialog;
    if (request.caption.empty()) request.caption = w->text;
    if (request.module.empty() && w->isDialog) request.module = w->dlgModule;
    if (!request.templateId && w->isDialog) request.templateId = w->dlgId;
    if (request.className.empty()) request.className = w->cls->name;
    HWND owner = GetParent(dialog);
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled && !(w->style & WS_CHILD)) EnableWindow(owner, FALSE);
    HWND previousActive = GetActiveWindow();
    frames().push_back(ModalFrame{dialog, preTranslate});
    ShowWindow(dialog, SW_SHOW);
    SetActiveWindow(dialog);
    UpdateWindow(dialog);
    pumpMessages();
    auto ended = [&] { return !IsWindow(dialog) || win(dialog)->ended; };
    if (!ended()) {
        if (ModalDriver* d = modalDriver()) {
            ModalAnswer a = d->answer(request);
            pumpMessages();
            if (!ended()) {
                if (a.outcome == ModalOutcome::Cancelled) {
                    transcriptLine(L"[dialog] " + identityText(dialog) + L" cancelled");
                    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
                    pumpMessages();
                    if (!ended()) EndDialog(dialog, IDCANCEL);
                } else {
                    std::wstring why = a.outcome == ModalOutcome::Failed && !a.message.empty()
                                           ? a.message
                                           : L"[dialog] " + identityText(dialog) + L" was not ended by its handler";
                    transcriptLine(why);
                    EndDialog(dialog, -1);
                }
            }
        } else {
            transcriptLine(L"[dialog] " + identityText(dialog) + L" was not answered (no UI driver)");
            EndDialog(dialog, -1);
        }
    }
    INT_PTR result = -1;
    if (IsWindow(dialog)) result = win(dialog)->endResult;
    frames().erase(
        std::remove_if(frames().begin(), frames().end(), [&](const ModalFrame& f) { return f.dialog == dialog; }),
        frames().end());
    if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) ShowWindow(dialog, SW_HIDE);
    if (previousActive && IsWindow(previousActive)) SetActiveWindow(previousActive);
    return result;
}

std::vector<HelpCall> helpCalls() { return helpLog(); }
void clearHelpCalls() { helpLog().clear(); }

std::wstring dumpWindowTree(HWND root) {
    std::wstring out;
    std::function<void(HWND, int)> walk = [&](HWND h, int depth) {
        Window* w = win(h);
        if (!w) return;
        std::wstring line(static_cast<size_t>(depth) * 2, L' ');
        line += w->cls->name;
        if (w->style & WS_CHILD) line += L" #" + std::to_wstring(w->id);
        line += L" \"" + w->text + L"\"";
        if (!(w->style & WS_VISIBLE)) line += L" [hidden]";
        if (w->style & WS_DISABLED) line += L" [disabled]";
        if (GetFocus() == h) line += L" [focus]";
        if (w->cls->name == WC_BUTTONW) {
            LRESULT c = SendMessageW(h, BM_GETCHECK, 0, 0);
            if (c == BST_CHECKED) line += L" [checked]";
            if (c == BST_INDETERMINATE) line += L" [indeterminate]";
        } else if (w->cls->name == WC_COMBOBOXW || w->cls->name == WC_LISTBOXW) {
            LRESULT sel = SendMessageW(h, w->cls->name == WC_COMBOBOXW ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
            line += L" [sel " + std::to_wstring(sel) + L"]";
        } else if (w->cls->name == WC_TABCONTROLW) {
            line += L" [tab " + std::to_wstring(SendMessageW(h, TCM_GETCURSEL, 0, 0)) + L"]";
        } else if (w->cls->name == WC_LISTVIEWW) {
            line += L" [sel " +
                    std::to_wstring(SendMessageW(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) + L"]";
        }
        out += line + L"\n";
        std::vector<HWND> kids = w->children;
        for (HWND c : kids) walk(c, depth + 1);
    };
    walk(root, 0);
    return out;
}

std::vector<std::pair<std::wstring, std::wstring>> fileFilters(const OPENFILENAMEW& ofn) {
    std::vector<std::pair<std::wstring, std::wstring>> out;
    const wchar_t* p = ofn.lpstrFilter;
    while (p && *p) {
        std::wstring name = p;
        p += name.size() + 1;
        if (!*p) break;
        std::wstring pattern = p;
        p += pattern.size() + 1;
        out.push_back({name, pattern});
    }
    return out;
}

} // namespace kvwin

// ---------------------------------------------------------------- dialog manager

LRESULT DefDlgProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = win(hwnd);
    if (!w) return 0;
    if (w->dlgProc) {
        w->msgResult = 0;
        INT_PTR r = w->dlgProc(hwnd, msg, wParam, lParam);
        if (r) {
            switch (msg) {
            case WM_INITDIALOG:
            case WM_CTLCOLORMSGBOX:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORLISTBOX:
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORDLG:
            case WM_CTLCOLORSCROLLBAR:
            case WM_CTLCOLORSTATIC: return r;
            default: return (w = win(hwnd)) ? w->msgResult : 0;
            }
        }
        if (!(w = win(hwnd))) return 0;
    }
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(hwnd, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID: return MAKELONG(w->defId, DC_HASDEFID);
    case DM_SETDEFID: w->defId = static_cast<int>(wParam); return TRUE;
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        HBRUSH b = reinterpret_cast<HBRUSH>(SendMessageW(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
        RECT r{};
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, b ? b : GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_SETFOCUS: {
        HWND f = GetNextDlgTabItem(hwnd, nullptr, FALSE);
        if (f) SetFocus(f);
        return 0;
    }
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    Window* w = win(dialog);
    if (!w) return FALSE;
    w->ended = true;
    w->endResult = result;
    return TRUE;
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM init) {
    if (!IS_INTRESOURCE(name)) {
        transcriptLine(L"[dialog] named templates are not supported");
        return nullptr;
    }
    kvwin::DialogTemplate tpl;
    std::wstring module = kvwin::moduleNameOf(instance);
    int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
    if (!kvwin::findDialogTemplate(module, id, tpl)) {
        transcriptLine(L"[dialog] " + (module.empty() ? std::wstring(L"(current resources)") : module) + L":" +
                       std::to_wstring(id) + L" has no template");
        return nullptr;
    }
    return kvwin::createDialogFromTemplate(tpl, instance, parent, proc, init);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM init) {
    HWND dlg = CreateDialogParamW(instance, name, parent, proc, init);
    if (!dlg) return -1;
    kvwin::ModalRequest req;
    req.kind = kvwin::ModalKind::Dialog;
    INT_PTR r = kvwin::runModalLoop(dlg, req);
    if (IsWindow(dlg)) DestroyWindow(dlg);
    return r;
}

namespace {
bool isTabStop(HWND h) {
    Window* w = win(h);
    return w && (w->style & WS_TABSTOP) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}
} // namespace

namespace {
// The controls of a dialog in tab order, reaching into child dialogs (pages)
// and WS_EX_CONTROLPARENT windows.
void tabOrder(HWND parent, std::vector<HWND>& out) {
    Window* p = win(parent);
    if (!p) return;
    for (HWND c : p->children) {
        Window* w = win(c);
        if (!w) continue;
        if ((w->isDialog && (w->style & WS_CHILD)) || (w->exStyle & WS_EX_CONTROLPARENT)) {
            if ((w->style & WS_VISIBLE) && !(w->style & WS_DISABLED)) tabOrder(c, out);
        } else {
            out.push_back(c);
        }
    }
}
} // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = win(dialog);
    if (!d) return nullptr;
    std::vector<HWND> kids;
    tabOrder(dialog, kids);
    if (kids.empty()) return nullptr;
    int n = static_cast<int>(kids.size());
    int start = -1;
    // A control inside a control (the edit of a combo box) counts as its container.
    for (HWND c = control; c && start < 0; c = GetParent(c)) {
        for (int i = 0; i < n; ++i)
            if (kids[static_cast<size_t>(i)] == c) start = i;
        if (c == dialog) break;
    }
    for (int k = 1; k <= n; ++k) {
        int i = start < 0 ? (previous ? n - k : k - 1) : ((start + (previous ? -k : k)) % n + n) % n;
        if (isTabStop(kids[static_cast<size_t>(i)])) return kids[static_cast<size_t>(i)];
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = win(dialog);
    if (!d || !control) return nullptr;
    auto& kids = d->children;
    auto it = std::find(kids.begin(), kids.end(), control);
    if (it == kids.end()) return nullptr;
    auto first = it;
    while (first != kids.begin() && !(win(*first)->style & WS_GROUP)) --first;
    auto last = it + 1;
    while (last != kids.end() && !(win(*last)->style & WS_GROUP)) ++last;
    std::vector<HWND> group(first, last);
    auto pos = std::find(group.begin(), group.end(), control) - group.begin();
    int n = static_cast<int>(group.size());
    for (int k = 1; k < n; ++k) {
        int i = ((static_cast<int>(pos) + (previous ? -k : k)) % n + n) % n;
        Window* w = win(group[static_cast<size_t>(i)]);
        if (w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED)) return group[static_cast<size_t>(i)];
    }
    return control;
}

BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    if (!msg || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    HWND target = msg->hwnd;
    LRESULT code = 0;
    if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR)
        code = SendMessageW(target, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
    if (msg->message == WM_KEYDOWN && !wantsAll) {
        switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) break;
            {
                HWND next = GetNextDlgTabItem(dialog, GetFocus(), GetKeyState(VK_SHIFT) < 0);
                if (next) {
                    SetFocus(next);
                    if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
                }
            }
            return TRUE;
        case VK_ESCAPE:
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return TRUE;
        case VK_RETURN: {
            int id = LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0));
            if (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON) id = GetDlgCtrlID(target);
            HWND h = GetDlgItem(dialog, id);
            if (!h || IsWindowEnabled(h))
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(h));
            return TRUE;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) break;
            {
                HWND next = GetNextDlgGroupItem(dialog, GetFocus(), msg->wParam == VK_LEFT || msg->wParam == VK_UP);
                if (next) SetFocus(next);
            }
            return TRUE;
        default: break;
        }
    }
    if (msg->message == WM_CHAR && !wantsAll && (msg->wParam == L'\t' || msg->wParam == L'\r' || msg->wParam == 0x1B))
        return TRUE;
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(GetDlgItem(dialog, id), msg, wParam, lParam);
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount) {
    if (buffer && maxCount > 0) buffer[0] = 0;
    return static_cast<UINT>(GetWindowTextW(GetDlgItem(dialog, id), buffer, maxCount));
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) { return SetWindowTextW(GetDlgItem(dialog, id), text); }

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    HWND h = GetDlgItem(dialog, id);
    if (!h) return 0;
    wchar_t buf[64] = {};
    GetWindowTextW(h, buf, 64);
    std::wstring t = buf;
    size_t a = t.find_first_not_of(L' '), b = t.find_last_not_of(L' ');
    if (a == std::wstring::npos) return 0;
    t = t.substr(a, b - a + 1);
    wchar_t* end = nullptr;
    long long v = std::wcstoll(t.c_str(), &end, 10);
    if (!end || *end || (!isSigned && (t[0] == L'-' || v > 0xFFFFFFFFLL)) ||
        (isSigned && (v < INT32_MIN || v > INT32_MAX)))
        return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(v);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    std::wstring t = isSigned ? std::to_wstring(static_cast<int>(value)) : std::to_wstring(value);
    return SetDlgItemTextW(dialog, id, t.c_str());
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND h = GetDlgItem(dialog, id);
    if (!h) return FALSE;
    SendMessageW(h, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    for (int id = first; id <= last; ++id)
        if (HWND h = GetDlgItem(dialog, id)) SendMessageW(h, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    Window* w = win(dialog);
    if (!w || !rect) return FALSE;
    *rect = kvwin::dialogUnitsToPixels(*rect, w->isDialog ? w->fontSize : 8);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    SIZE b = kvwin::dialogBaseUnits(8);
    return MAKELONG(b.cx, b.cy);
}

// ---------------------------------------------------------------- message boxes

namespace {
std::vector<int> boxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}
} // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    std::wstring t = text ? text : L"";
    std::wstring cap = caption ? caption : L"Korvex";
    transcriptLine(L"[message box] " + cap + L": " + t);
    std::vector<int> buttons = boxButtons(type);
    size_t def = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
    kvwin::ModalDriver* d = kvwin::modalDriver();
    if (!d) return buttons[def];
    kvwin::ModalRequest req;
    req.kind = kvwin::ModalKind::MessageBox;
    req.window = owner;
    req.caption = cap;
    req.text = t;
    req.style = type;
    kvwin::ModalAnswer a = d->answer(req);
    switch (a.outcome) {
    case kvwin::ModalOutcome::Answered:
        if (std::find(buttons.begin(), buttons.end(), static_cast<int>(a.result)) == buttons.end()) {
            transcriptLine(L"[message box] answer " + std::to_wstring(a.result) + L" is not a button of the box");
            return 0;
        }
        return static_cast<int>(a.result);
    case kvwin::ModalOutcome::Cancelled:
        for (int b : buttons)
            if (b == IDCANCEL) return IDCANCEL;
        return buttons.back() == IDNO ? IDNO : buttons[def];
    default:
        if (!a.message.empty()) transcriptLine(a.message);
        return 0;
    }
}

// ---------------------------------------------------------------- common dialogs

namespace {
BOOL fileDialog(LPOPENFILENAMEW ofn, kvwin::ModalKind kind) {
    commDlgError() = 0;
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) {
        commDlgError() = CDERR_DIALOGFAILURE;
        return FALSE;
    }
    kvwin::ModalDriver* d = kvwin::modalDriver();
    if (!d) {
        transcriptLine(std::wstring(L"[") + kvwin::modalKindName(kind) + L"] was not answered (no UI driver)");
        return FALSE;
    }
    kvwin::ModalRequest req;
    req.kind = kind;
    req.window = ofn->hwndOwner;
    req.caption = ofn->lpstrTitle ? ofn->lpstrTitle : L"";
    req.file = ofn;
    kvwin::ModalAnswer a;
    std::wstring path;
    size_t nameStart = 0, dot = std::wstring::npos;
    bool hasExt = false;
    for (;;) {
        a = d->answer(req);
        if (a.outcome != kvwin::ModalOutcome::Answered || a.fileName.empty()) {
            if (a.outcome == kvwin::ModalOutcome::Failed) {
                if (!a.message.empty()) transcriptLine(a.message);
                commDlgError() = CDERR_DIALOGFAILURE;
            }
            return FALSE;
        }
        path = a.fileName;
        size_t slash = path.find_last_of(L"\\/");
        nameStart = slash == std::wstring::npos ? 0 : slash + 1;
        dot = path.rfind(L'.');
        hasExt = dot != std::wstring::npos && dot > nameStart;
        if (!hasExt && ofn->lpstrDefExt && *ofn->lpstrDefExt) {
            path += L".";
            path += ofn->lpstrDefExt;
            dot = path.rfind(L'.');
            hasExt = true;
        }
        // A save over an existing file asks first; "No" keeps the dialog open.
        if (kind != kvwin::ModalKind::FileSave || !(ofn->Flags & OFN_OVERWRITEPROMPT)) break;
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) break;
        const std::wstring question =
            path.substr(nameStart) + L" ist bereits vorhanden.\nM\u00f6chten Sie sie ersetzen?";
        if (MessageBoxW(ofn->hwndOwner, question.c_str(), L"Speichern unter best\u00e4tigen",
                        MB_YESNO | MB_ICONWARNING) == IDYES)
            break;
    }
    if (path.size() + 1 > ofn->nMaxFile) {
        commDlgError() = FNERR_BUFFERTOOSMALL;
        if (ofn->nMaxFile >= 2) *reinterpret_cast<WORD*>(ofn->lpstrFile) = static_cast<WORD>(path.size() + 1);
        return FALSE;
    }
    std::wcscpy(ofn->lpstrFile, path.c_str());
    ofn->nFileOffset = static_cast<WORD>(nameStart);
    ofn->nFileExtension = static_cast<WORD>(hasExt ? dot + 1 : path.size());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        std::wstring title = path.substr(nameStart).substr(0, ofn->nMaxFileTitle - 1);
        std::wcscpy(ofn->lpstrFileTitle, title.c_str());
    }
    if (a.filterIndex) ofn->nFilterIndex = a.filterIndex;
    return TRUE;
}
} // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return fileDialog(ofn, kvwin::ModalKind::FileOpen); }
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return fileDialog(ofn, kvwin::ModalKind::FileSave); }
DWORD CommDlgExtendedError() { return commDlgError(); }

BOOL ChooseColorW(CHOOSECOLORW* cc) {
    commDlgError() = 0;
    if (!cc) return FALSE;
    kvwin::ModalDriver* d = kvwin::modalDriver();
    if (!d) {
        transcriptLine(L"[colour dialog] was not answered (no UI driver)");
        return FALSE;
    }
    kvwin::ModalRequest req;
    req.kind = kvwin::ModalKind::Color;
    req.window = cc->hwndOwner;
    req.color = cc;
    kvwin::ModalAnswer a = d->answer(req);
    if (a.outcome != kvwin::ModalOutcome::Answered) {
        if (a.outcome == kvwin::ModalOutcome::Failed && !a.message.empty()) transcriptLine(a.message);
        return FALSE;
    }
    cc->rgbResult = a.color;
    return TRUE;
}

HWND HtmlHelpW(HWND, LPCWSTR file, UINT command, ULONG_PTR data) {
    kvwin::HelpCall c;
    c.file = file ? file : L"";
    c.command = command;
    if (command == HH_HELP_CONTEXT) c.contextId = data;
    if (command == HH_KEYWORD_LOOKUP && data) {
        auto* link = reinterpret_cast<const HH_AKLINK*>(data);
        c.keyword = link->pszKeywords ? link->pszKeywords : L"";
    }
    if (command == HH_DISPLAY_TOPIC && data) c.keyword = reinterpret_cast<LPCWSTR>(data);
    helpLog().push_back(c);
    transcriptLine(L"[help] " + c.file + L" command " + std::to_wstring(command) +
                   (command == HH_HELP_CONTEXT ? L" context " + std::to_wstring(c.contextId) : std::wstring()) +
                   (c.keyword.empty() ? std::wstring() : L" \"" + c.keyword + L"\""));
    static HWND dummy = nullptr;
    if (!IsWindow(dummy)) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"KvHtmlHelp";
        RegisterClassExW(&wc);
        dummy = CreateWindowExW(0, L"KvHtmlHelp", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    }
    return command == HH_CLOSE_ALL ? nullptr : dummy;
}

// ---------------------------------------------------------------- resources

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    if (!name || !type) return nullptr;
    std::wstring n = IS_INTRESOURCE(name) ? std::to_wstring(reinterpret_cast<uintptr_t>(name)) : std::wstring(name);
    std::wstring kind;
    bool utf16 = false;
    if (IS_INTRESOURCE(type)) {
        switch (reinterpret_cast<uintptr_t>(type)) {
        case 2: kind = L"bitmap"; break;
        case 4: kind = L"menu"; break;
        case 5: kind = L"dialog"; break;
        case 1: kind = L"cursor"; break;
        case 3: kind = L"icon"; break;
        default: return nullptr;
        }
    } else {
        kind = type;
        for (auto& c : kind) c = static_cast<wchar_t>(std::towlower(c));
        utf16 = true;
    }
    kvwin::ResourceSection s;
    std::wstring moduleName = kvwin::moduleNameOf(module);
    if (!kvwin::findResourceSection(moduleName, kind + L" " + n, s)) {
        SetLastError(1814); // ERROR_RESOURCE_NAME_NOT_FOUND
        return nullptr;
    }
    static std::map<std::wstring, std::unique_ptr<Blob>> blobs;
    auto& b = blobs[moduleName + L"|" + kind + L" " + n];
    b = std::make_unique<Blob>();
    std::wstring joined;
    for (size_t i = 0; i < s.lines.size(); ++i) {
        if (i) joined += L"\r\n";
        joined += s.lines[i];
    }
    if (utf16) {
        for (wchar_t c : joined) {
            // UTF-16LE; characters beyond the BMP as surrogate pairs.
            auto put = [&](unsigned u) {
                b->bytes.push_back(static_cast<unsigned char>(u & 0xFF));
                b->bytes.push_back(static_cast<unsigned char>(u >> 8));
            };
            unsigned cp = static_cast<unsigned>(c);
            if (cp >= 0x10000) {
                cp -= 0x10000;
                put(0xD800 + (cp >> 10));
                put(0xDC00 + (cp & 0x3FF));
            } else {
                put(cp);
            }
        }
    } else {
        std::string u = kv::toUtf8(joined);
        b->bytes.assign(u.begin(), u.end());
    }
    return reinterpret_cast<HRSRC>(b.get());
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) { return resource; }

LPVOID LockResource(HGLOBAL data) {
    auto* b = static_cast<Blob*>(data);
    return b && !b->bytes.empty() ? b->bytes.data() : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    auto* b = static_cast<Blob*>(resource);
    return b ? static_cast<DWORD>(b->bytes.size()) : 0;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    if (!name) return nullptr;
    std::wstring n = IS_INTRESOURCE(name) ? std::to_wstring(reinterpret_cast<uintptr_t>(name)) : std::wstring(name);
    kvwin::ResourceSection s;
    if (!kvwin::findResourceSection(kvwin::moduleNameOf(instance), L"bitmap " + n, s)) return nullptr;
    for (auto& raw : s.lines) {
        std::wstring line = trim(raw);
        size_t eq = line.find(L'=');
        if (eq == std::wstring::npos || trim(line.substr(0, eq)) != L"file") continue;
        std::wstring file = trim(line.substr(eq + 1));
        std::string folder = kv::toUtf8(s.file);
        size_t slash = folder.find_last_of('/');
        std::string path =
            (slash == std::string::npos ? std::string() : folder.substr(0, slash + 1)) + kv::toUtf8(file);
        kvwin::Image img;
        bool png = path.size() > 4 &&
                   (path.compare(path.size() - 4, 4, ".png") == 0 || path.compare(path.size() - 4, 4, ".PNG") == 0);
        kvwin::ImageStatus st = png ? kvwin::loadPng(path, img) : kvwin::loadBmp(path, img);
        if (st != kvwin::ImageStatus::Ok) return nullptr;
        return kvwin::bitmapOfImage(img);
    }
    return nullptr;
}

// ---------------------------------------------------------------- menus

HMENU CreateMenu() {
    auto* m = new Menu;
    menus().insert(m);
    return reinterpret_cast<HMENU>(m);
}

HMENU CreatePopupMenu() { return CreateMenu(); }

BOOL DestroyMenu(HMENU h) {
    Menu* m = menuOf(h);
    if (!m) return FALSE;
    for (auto& i : m->items)
        if (i.sub) DestroyMenu(i.sub);
    menus().erase(m);
    delete m;
    return TRUE;
}

BOOL InsertMenuW(HMENU h, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    Menu* m = menuOf(h);
    if (!m) return FALSE;
    MenuItem it;
    it.flags = flags & ~static_cast<UINT>(MF_BYPOSITION);
    if (flags & MF_POPUP) it.sub = reinterpret_cast<HMENU>(idOrPopup);
    else it.id = idOrPopup;
    if (text && !(flags & MF_SEPARATOR)) it.text = text;
    size_t at = m->items.size();
    if (position != static_cast<UINT>(-1)) {
        if (flags & MF_BYPOSITION) at = std::min<size_t>(position, m->items.size());
        else
            for (size_t i = 0; i < m->items.size(); ++i)
                if (m->items[i].id == position && !m->items[i].sub) at = i;
    }
    m->items.insert(m->items.begin() + static_cast<long>(at), it);
    return TRUE;
}

BOOL AppendMenuW(HMENU h, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    return InsertMenuW(h, static_cast<UINT>(-1), flags | MF_BYPOSITION, idOrPopup, text);
}

namespace {
// Finds an item by command (searching sub-menus) or by position.
MenuItem* menuItem(HMENU h, UINT item, UINT flags, Menu** owner = nullptr, size_t* index = nullptr) {
    Menu* m = menuOf(h);
    if (!m) return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return nullptr;
        if (owner) *owner = m;
        if (index) *index = item;
        return &m->items[item];
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        if (!m->items[i].sub && m->items[i].id == item && !(m->items[i].flags & MF_SEPARATOR)) {
            if (owner) *owner = m;
            if (index) *index = i;
            return &m->items[i];
        }
        if (m->items[i].sub)
            if (MenuItem* r = menuItem(m->items[i].sub, item, flags, owner, index)) return r;
    }
    return nullptr;
}
} // namespace

BOOL DeleteMenu(HMENU h, UINT position, UINT flags) {
    Menu* owner = nullptr;
    size_t index = 0;
    MenuItem* it = menuItem(h, position, flags, &owner, &index);
    if (!it) return FALSE;
    if (it->sub) DestroyMenu(it->sub);
    owner->items.erase(owner->items.begin() + static_cast<long>(index));
    return TRUE;
}

BOOL RemoveMenu(HMENU h, UINT position, UINT flags) {
    Menu* owner = nullptr;
    size_t index = 0;
    if (!menuItem(h, position, flags, &owner, &index)) return FALSE;
    owner->items.erase(owner->items.begin() + static_cast<long>(index));
    return TRUE;
}

int GetMenuItemCount(HMENU h) {
    Menu* m = menuOf(h);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU h, int position) {
    Menu* m = menuOf(h);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
    const MenuItem& it = m->items[static_cast<size_t>(position)];
    return it.sub ? static_cast<UINT>(-1) : static_cast<UINT>(it.id);
}

HMENU GetSubMenu(HMENU h, int position) {
    Menu* m = menuOf(h);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
    return m->items[static_cast<size_t>(position)].sub;
}

int GetMenuStringW(HMENU h, UINT item, LPWSTR buffer, int maxCount, UINT flags) {
    MenuItem* it = menuItem(h, item, flags);
    if (!it) return 0;
    if (buffer && maxCount > 0) {
        std::wstring t = it->text.substr(0, static_cast<size_t>(maxCount - 1));
        std::wcscpy(buffer, t.c_str());
        return static_cast<int>(t.size());
    }
    return static_cast<int>(it->text.size());
}

BOOL SetMenuItemInfoW(HMENU h, UINT item, BOOL byPosition, const MENUITEMINFOW* info) {
    MenuItem* it = info ? menuItem(h, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND) : nullptr;
    if (!it) return FALSE;
    if (info->fMask & MIIM_DATA) it->data = info->dwItemData;
    if ((info->fMask & MIIM_ID) && !it->sub) it->id = info->wID;
    return TRUE;
}

BOOL GetMenuItemInfoW(HMENU h, UINT item, BOOL byPosition, MENUITEMINFOW* info) {
    MenuItem* it = info ? menuItem(h, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND) : nullptr;
    if (!it) return FALSE;
    if (info->fMask & MIIM_DATA) info->dwItemData = it->data;
    if (info->fMask & MIIM_ID) info->wID = static_cast<UINT>(it->id);
    return TRUE;
}

UINT GetMenuState(HMENU h, UINT item, UINT flags) {
    MenuItem* it = menuItem(h, item, flags);
    if (!it) return static_cast<UINT>(-1);
    return it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
}

DWORD CheckMenuItem(HMENU h, UINT item, UINT check) {
    MenuItem* it = menuItem(h, item, check & MF_BYPOSITION);
    if (!it) return static_cast<DWORD>(-1);
    DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~static_cast<UINT>(MF_CHECKED)) | (check & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU h, UINT item, UINT enable) {
    MenuItem* it = menuItem(h, item, enable & MF_BYPOSITION);
    if (!it) return -1;
    BOOL old = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
    it->flags = (it->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
    if (!name) return nullptr;
    std::wstring n = IS_INTRESOURCE(name) ? std::to_wstring(reinterpret_cast<uintptr_t>(name)) : std::wstring(name);
    kvwin::ResourceSection s;
    if (!kvwin::findResourceSection(kvwin::moduleNameOf(instance), L"menu " + n, s)) return nullptr;
    // popup = Text … end nest; item = id, text[, grayed][, checked]; separator.
    HMENU root = CreateMenu();
    std::vector<HMENU> stack{root};
    for (auto& raw : s.lines) {
        std::wstring line = trim(raw);
        if (line.empty() || line[0] == L'#' || line[0] == L';') continue;
        if (line == L"separator") {
            AppendMenuW(stack.back(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        if (line == L"end") {
            if (stack.size() > 1) stack.pop_back();
            continue;
        }
        size_t eq = line.find(L'=');
        if (eq == std::wstring::npos) continue;
        std::wstring key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        if (key == L"popup") {
            std::wstring text;
            parseText(value, text);
            HMENU sub = CreatePopupMenu();
            AppendMenuW(stack.back(), MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
            stack.push_back(sub);
        } else if (key == L"item") {
            auto f = splitFields(value, 4);
            int id = 0;
            if (f.size() < 2 || !parseId(f[0], id)) continue;
            std::wstring text;
            parseText(f[1], text);
            UINT flags = MF_STRING;
            for (size_t i = 2; i < f.size(); ++i) {
                if (trim(f[i]) == L"grayed") flags |= MF_GRAYED;
                if (trim(f[i]) == L"checked") flags |= MF_CHECKED;
            }
            AppendMenuW(stack.back(), flags, static_cast<UINT_PTR>(id), text.c_str());
        }
    }
    return root;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int, int, int, HWND owner, const RECT*) {
    if (!menuOf(menu)) return FALSE;
    kvwin::ModalDriver* d = kvwin::modalDriver();
    if (!d) {
        transcriptLine(L"[menu] was not answered (no UI driver)");
        return 0;
    }
    kvwin::ModalRequest req;
    req.kind = kvwin::ModalKind::Menu;
    req.window = owner;
    req.menu = menu;
    req.style = flags;
    kvwin::ModalAnswer a = d->answer(req);
    if (a.outcome != kvwin::ModalOutcome::Answered || a.command == 0) {
        if (a.outcome == kvwin::ModalOutcome::Failed && !a.message.empty()) transcriptLine(a.message);
        return 0;
    }
    MenuItem* it = menuItem(menu, a.command, MF_BYCOMMAND);
    if (!it || (it->flags & (MF_GRAYED | MF_DISABLED))) {
        transcriptLine(L"[menu] command " + std::to_wstring(a.command) + L" is not an enabled item of the menu");
        return 0;
    }
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(a.command);
    if (owner) SendMessageW(owner, WM_COMMAND, MAKEWPARAM(a.command, 0), 0);
    return TRUE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, void*) {
    return TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

#include "kvui/UiDriver.h"

#include <algorithm>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "mfcx/controls.h"
#include "mfcx/module.h"

namespace kvui {

namespace {

std::wstring classOf(HWND h) {
    wchar_t buf[64] = {};
    if (h) ::GetClassNameW(h, buf, 64);
    return buf;
}

std::wstring windowText(HWND h) {
    int n = ::GetWindowTextLengthW(h);
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    ::GetWindowTextW(h, s.data(), n + 1);
    s.resize(std::wcslen(s.c_str()));
    return s;
}

POINT centreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The control of that id anywhere below a window: a list may carry a row's button as its own child.
HWND descendant(HWND root, int id) {
    for (HWND c = ::GetWindow(root, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(c) == id) return c;
        if (HWND h = descendant(c, id)) return h;
    }
    return nullptr;
}

std::wstring buttonName(INT_PTR id) {
    switch (id) {
    case IDOK: return L"OK";
    case IDCANCEL: return L"Abbrechen";
    case IDABORT: return L"Abbrechen (Abort)";
    case IDRETRY: return L"Wiederholen";
    case IDIGNORE: return L"Ignorieren";
    case IDYES: return L"Ja";
    case IDNO: return L"Nein";
    default: return std::to_wstring(id);
    }
}

// The buttons a message box of `style` shows.
std::vector<INT_PTR> boxButtons(UINT style) {
    switch (style & 0xF) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case 6: return {IDCANCEL, 10, 11}; // cancel, try again, continue
    default: return {IDOK};
    }
}

// "A\0*.a\0B\0*.b\0\0" -> "A|*.a|B|*.b"
std::wstring filterText(LPCWSTR filter) {
    std::wstring out;
    if (!filter) return out;
    for (const wchar_t* p = filter; *p; p += std::wcslen(p) + 1) {
        if (!out.empty()) out += L'|';
        out += p;
    }
    return out;
}

std::string nativePath(const std::string& path) {
    if (path.size() >= 2 && path[1] == ':') return kv::WinPath::toNative(kv::fromUtf8(path));
    return path;
}

} // namespace

// ---- the queue ---------------------------------------------------------------------

struct UiDriver::Entry {
    enum Kind { Dialog, MessageBox, File, Color, Menu } kind;
    // dialogs: one of the three keys
    DialogKey key;
    std::wstring className, caption;
    DialogHandler dialog;
    MessageBoxHandler box;
    FileHandler file;
    ColorHandler color;
    MenuHandler menu;
    std::wstring description;
    // A message-box answer for a box of this text only, used if such a box comes.
    std::wstring boxText;
    bool onlyIfAsked = false;

    bool matches(const kvwin::ModalRequest& r) const {
        switch (kind) {
        case Dialog:
            if (r.kind != kvwin::ModalKind::Dialog && r.kind != kvwin::ModalKind::PropertySheet) return false;
            if (!key.module.empty())
                return _wcsicmp(key.module.c_str(), r.module.c_str()) == 0 && key.id == r.templateId;
            if (!className.empty())
                return _wcsicmp(className.c_str(), r.className.c_str()) == 0 ||
                       _wcsicmp(className.c_str(), classOf(r.window).c_str()) == 0;
            return caption == r.caption;
        case MessageBox:
            return (r.kind == kvwin::ModalKind::MessageBox || r.kind == kvwin::ModalKind::TaskDialog) &&
                   (boxText.empty() || r.text.find(boxText) != std::wstring::npos);
        case File: return r.kind == kvwin::ModalKind::FileOpen || r.kind == kvwin::ModalKind::FileSave;
        case Color: return r.kind == kvwin::ModalKind::Color;
        case Menu: return r.kind == kvwin::ModalKind::Menu;
        }
        return false;
    }
};

UiDriver::UiDriver() : mEntries(new std::vector<Entry>()) {}
UiDriver::~UiDriver() {
    uninstall();
    delete mEntries;
}

void UiDriver::install() { kvwin::setModalDriver(this); }
void UiDriver::uninstall() {
    if (kvwin::modalDriver() == this) kvwin::setModalDriver(nullptr);
}

UiDriver& UiDriver::instance() {
    static auto* driver = new UiDriver();
    return *driver;
}

void UiDriver::expectDialog(const DialogKey& key, DialogHandler handler) {
    Entry e{Entry::Dialog,
            key,
            {},
            {},
            std::move(handler),
            {},
            {},
            {},
            {},
            L"dialog " + key.module + L":" + std::to_wstring(key.id)};
    mEntries->push_back(std::move(e));
}

void UiDriver::expectDialogOfClass(const std::wstring& className, DialogHandler handler) {
    Entry e{Entry::Dialog, {}, className, {}, std::move(handler), {}, {}, {}, {}, L"dialog of class " + className};
    mEntries->push_back(std::move(e));
}

void UiDriver::expectDialogWithCaption(const std::wstring& caption, DialogHandler handler) {
    Entry e{Entry::Dialog, {}, {}, caption, std::move(handler), {}, {}, {}, {}, L"dialog \"" + caption + L"\""};
    mEntries->push_back(std::move(e));
}

void UiDriver::expectMessageBox(int answer, const std::wstring& from) {
    expectMessageBox([answer](const MessageBoxRequest&) { return answer; });
    mEntries->back().description =
        L"message box answered " + buttonName(answer) + (from.empty() ? L"" : L" (" + from + L")");
}

void UiDriver::expectMessageBox(MessageBoxHandler handler) {
    Entry e{Entry::MessageBox, {}, {}, {}, {}, std::move(handler), {}, {}, {}, L"message box"};
    mEntries->push_back(std::move(e));
}

void UiDriver::expectMessageBoxIf(const std::wstring& text, int answer, const std::wstring& from) {
    expectMessageBox(answer, from);
    mEntries->back().boxText = text;
    mEntries->back().onlyIfAsked = true;
    mEntries->back().description =
        L"message box \"" + text + L"\" answered " + buttonName(answer) + (from.empty() ? L"" : L" (" + from + L")");
}

void UiDriver::expectFile(const std::wstring& path) {
    expectFile([path](const FileRequest&) { return std::optional<std::wstring>(path); });
    mEntries->back().description = L"file dialog answered " + path;
}

void UiDriver::expectFile(FileHandler handler) {
    Entry e{Entry::File, {}, {}, {}, {}, {}, std::move(handler), {}, {}, L"file dialog"};
    mEntries->push_back(std::move(e));
}

void UiDriver::expectFileCancel() {
    expectFile([](const FileRequest&) { return std::optional<std::wstring>(); });
    mEntries->back().description = L"file dialog cancelled";
}

void UiDriver::expectColor(COLORREF color) {
    expectColor([color](COLORREF) { return std::optional<COLORREF>(color); });
    mEntries->back().description = L"colour dialog";
}

void UiDriver::expectColor(ColorHandler handler) {
    Entry e{Entry::Color, {}, {}, {}, {}, {}, {}, std::move(handler), {}, L"colour dialog"};
    mEntries->push_back(std::move(e));
}

void UiDriver::holdEscape(int polls) { kvwin::holdKey(VK_ESCAPE, polls); }

void UiDriver::expectMenu(UINT command) {
    expectMenu([command](HMENU) { return command; });
    mEntries->back().description = L"menu answered " + std::to_wstring(command);
}

void UiDriver::expectMenu(MenuHandler handler) {
    Entry e{Entry::Menu, {}, {}, {}, {}, {}, {}, {}, std::move(handler), L"menu"};
    mEntries->push_back(std::move(e));
}

std::vector<std::wstring> UiDriver::pending() const {
    std::vector<std::wstring> out;
    for (const auto& e : *mEntries)
        if (!e.onlyIfAsked) out.push_back(e.description);
    return out;
}

void UiDriver::clearHandlers() { mEntries->clear(); }

void UiDriver::addFailure(const std::wstring& text) {
    kv::Transcript::instance().write(L"[ui] " + text + L"\n");
    mFailures.push_back(text);
}

HWND UiDriver::findWindow(const std::wstring& caption) const { return ::FindWindowW(nullptr, caption.c_str()); }

std::wstring UiDriver::describe(const kvwin::ModalRequest& r) const {
    std::wstring kind = kvwin::modalKindName(r.kind);
    std::wstring s = kind;
    if (!r.module.empty() || r.templateId) s += L" " + r.module + L":" + std::to_wstring(r.templateId);
    if (!r.caption.empty()) s += L" \"" + r.caption + L"\"";
    if (!r.text.empty()) s += L" \"" + r.text + L"\"";
    return s;
}

std::string UiDriver::snapshotOf(const kvwin::ModalRequest& r) {
    if (!r.window || !::IsWindow(r.window) ||
        (r.kind != kvwin::ModalKind::Dialog && r.kind != kvwin::ModalKind::PropertySheet))
        return {};
    std::string folder = mSnapshotFolder.empty() ? std::string(".") : mSnapshotFolder;
    std::string name = "unanswered-" + kv::toUtf8(r.module.empty() ? std::wstring(L"dialog") : r.module) + "-" +
                       std::to_string(r.templateId) + ".png";
    std::string path = folder + "/" + name;
    if (kvwin::savePng(kvwin::snapshot(r.window), path) != kvwin::ImageStatus::Ok) return {};
    return path;
}

kvwin::ModalAnswer UiDriver::unanswered(kvwin::ModalRequest& r, const std::wstring& why) {
    kvwin::ModalAnswer a;
    if (mPolicy == UiPolicy::Cancel) {
        kv::Transcript::instance().write(L"[ui] " + describe(r) + L": " + why + L"; cancelled\n");
        a.outcome = kvwin::ModalOutcome::Cancelled;
        a.result = IDCANCEL;
        return a;
    }
    std::string shot = snapshotOf(r);
    std::wstring text = describe(r) + L": " + why;
    if (!shot.empty()) text += L" (snapshot " + kv::fromUtf8(shot) + L")";
    addFailure(text);
    a.outcome = kvwin::ModalOutcome::Failed;
    a.result = -1;
    a.message = text;
    return a;
}

kvwin::ModalAnswer UiDriver::answerDialog(kvwin::ModalRequest& r, Entry& entry) {
    kv::Transcript::instance().write(L"[ui] " + describe(r) + L" answered by " + entry.description + L"\n");
    DialogDriver d(r.window, *this);
    entry.dialog(d);
    INT_PTR result = 0;
    if (!::IsWindow(r.window) || kvwin::dialogEnded(r.window, &result)) {
        kvwin::ModalAnswer a;
        a.outcome = kvwin::ModalOutcome::Answered;
        a.result = result;
        return a;
    }
    return unanswered(r, L"the handler returned without ending it");
}

kvwin::ModalAnswer UiDriver::answer(kvwin::ModalRequest& r) {
    auto it = std::find_if(mEntries->begin(), mEntries->end(), [&](const Entry& e) { return e.matches(r); });
    if (it == mEntries->end()) {
        // A standing message-box answer (mfcx::setMessageBoxAnswer) answers every box.
        if ((r.kind == kvwin::ModalKind::MessageBox || r.kind == kvwin::ModalKind::TaskDialog) &&
            mfcx::standingMessageBoxAnswer() != 0) {
            kvwin::ModalAnswer a;
            a.outcome = kvwin::ModalOutcome::Answered;
            a.result = mfcx::standingMessageBoxAnswer();
            return a;
        }
        kvwin::ModalAnswer a = unanswered(r, L"no handler matches");
        if (a.outcome == kvwin::ModalOutcome::Failed &&
            (r.kind == kvwin::ModalKind::MessageBox || r.kind == kvwin::ModalKind::TaskDialog))
            mUnansweredBoxes.push_back(r.text);
        return a;
    }
    Entry entry = std::move(*it);
    mEntries->erase(it); // taken before it runs: a handler may open nested dialogs
    kvwin::ModalAnswer a;
    a.outcome = kvwin::ModalOutcome::Answered;
    switch (entry.kind) {
    case Entry::Dialog: return answerDialog(r, entry);
    case Entry::MessageBox: {
        MessageBoxRequest req{r.caption, r.text, r.style, r.window};
        a.result = entry.box(req);
        // An answer the box has no button for was meant for another box: taking it would
        // answer this one with a button nobody can press.
        if (r.kind == kvwin::ModalKind::MessageBox) {
            const std::vector<INT_PTR> buttons = boxButtons(r.style);
            if (std::find(buttons.begin(), buttons.end(), a.result) == buttons.end()) {
                std::wstring names;
                for (INT_PTR b : buttons) names += (names.empty() ? L"" : L", ") + buttonName(b);
                return unanswered(r, L"it has no button " + buttonName(a.result) + L" (only " + names + L") for the " +
                                         entry.description);
            }
        }
        kv::Transcript::instance().write(L"[ui] message box \"" + r.text + L"\" answered " + buttonName(a.result) +
                                         L"\n");
        return a;
    }
    case Entry::File: {
        FileRequest req;
        req.save = r.kind == kvwin::ModalKind::FileSave;
        if (r.file) {
            req.proposed = r.file->lpstrFile ? r.file->lpstrFile : L"";
            req.filter = filterText(r.file->lpstrFilter);
            req.defaultExtension = r.file->lpstrDefExt ? r.file->lpstrDefExt : L"";
            req.title = r.file->lpstrTitle ? r.file->lpstrTitle : L"";
            req.flags = r.file->Flags;
        }
        std::optional<std::wstring> path = entry.file(req);
        if (!path) {
            kv::Transcript::instance().write(L"[ui] file dialog cancelled\n");
            a.outcome = kvwin::ModalOutcome::Cancelled;
            a.result = IDCANCEL;
            return a;
        }
        kv::Transcript::instance().write(L"[ui] file dialog answered " + *path + L"\n");
        a.result = IDOK;
        a.fileName = *path;
        return a;
    }
    case Entry::Color: {
        std::optional<COLORREF> c = entry.color(r.color ? r.color->rgbResult : 0);
        if (!c) {
            a.outcome = kvwin::ModalOutcome::Cancelled;
            a.result = IDCANCEL;
            return a;
        }
        a.result = IDOK;
        a.color = *c;
        return a;
    }
    case Entry::Menu:
        a.command = entry.menu(r.menu);
        kv::Transcript::instance().write(L"[ui] menu answered " + std::to_wstring(a.command) + L"\n");
        return a;
    }
    return a;
}

// ---- ControlDriver --------------------------------------------------------------------

DialogDriver& ControlDriver::type(const std::wstring& text) { return mDialog.type(mId, text); }
DialogDriver& ControlDriver::select(int index) { return mDialog.select(mId, index); }
DialogDriver& ControlDriver::select(const std::wstring& text) { return mDialog.select(mId, text); }
DialogDriver& ControlDriver::check(bool state) { return mDialog.check(mId, state); }
DialogDriver& ControlDriver::click() { return mDialog.click(mId); }
std::wstring ControlDriver::text() const { return mDialog.text(mId); }

// ---- DialogDriver ---------------------------------------------------------------------

DialogDriver::DialogDriver(HWND window, UiDriver& ui) : mWindow(window), mUi(ui) {}

void DialogDriver::pump() const { kvwin::pumpMessages(); }

bool DialogDriver::fail(const std::wstring& what) const {
    std::wstring who = L"dialog";
    std::wstring module;
    int id = 0;
    if (kvwin::dialogIdentity(mWindow, module, id)) who += L" " + module + L":" + std::to_wstring(id);
    mUi.addFailure(who + L": " + what);
    return false;
}

HWND DialogDriver::control(int id) const {
    HWND h = ::GetDlgItem(mWindow, id);
    // Controls of property pages live one level down.
    if (!h)
        for (HWND c = ::GetWindow(mWindow, GW_CHILD); c && !h; c = ::GetWindow(c, GW_HWNDNEXT))
            if (_wcsicmp(classOf(c).c_str(), WC_DIALOGW) == 0 && ::IsWindowVisible(c)) h = ::GetDlgItem(c, id);
    // A control a control of the dialog (or of its shown page) holds as its own child.
    if (!h)
        for (HWND c = ::GetWindow(mWindow, GW_CHILD); c && !h; c = ::GetWindow(c, GW_HWNDNEXT))
            if (_wcsicmp(classOf(c).c_str(), WC_DIALOGW) != 0 || ::IsWindowVisible(c)) h = descendant(c, id);
    if (!h) fail(L"has no control " + std::to_wstring(id));
    return h;
}

std::wstring DialogDriver::module() const {
    std::wstring m;
    int id = 0;
    kvwin::dialogIdentity(mWindow, m, id);
    return m;
}

int DialogDriver::templateId() const {
    std::wstring m;
    int id = 0;
    kvwin::dialogIdentity(mWindow, m, id);
    return id;
}

std::wstring DialogDriver::caption() const { return windowText(mWindow); }

DialogDriver& DialogDriver::click(int id) {
    if (HWND h = control(id)) {
        kvwin::postClick(h);
        pump();
    }
    return *this;
}

DialogDriver& DialogDriver::doubleClick(int id) {
    if (HWND h = control(id)) {
        kvwin::postDoubleClick(h);
        pump();
    }
    return *this;
}

DialogDriver& DialogDriver::clickAt(int id, POINT clientPoint) {
    if (HWND h = control(id)) {
        kvwin::postClick(h, &clientPoint);
        pump();
    }
    return *this;
}

DialogDriver& DialogDriver::rightClickAt(int id, POINT clientPoint) {
    if (HWND h = control(id)) {
        kvwin::postRightClick(h, &clientPoint);
        pump();
    }
    return *this;
}

DialogDriver& DialogDriver::editCell(int id, POINT clientPoint, const std::wstring& text) {
    HWND h = control(id);
    if (!h) return *this;
    kvwin::postClick(h, &clientPoint);
    pump();
    HWND editor = ::GetFocus();
    if (editor == nullptr || editor == h || !::IsChild(h, editor)) {
        fail(L"no in-place editor opened at " + std::to_wstring(clientPoint.x) + L"," + std::to_wstring(clientPoint.y) +
             L" of control " + std::to_wstring(id));
        return *this;
    }
    ::SendMessageW(editor, EM_SETSEL, 0, -1);
    kvwin::postChars(text);
    pump();
    kvwin::postKey(VK_RETURN);
    pump();
    return *this;
}

DialogDriver& DialogDriver::key(UINT vk) {
    kvwin::postKey(vk);
    pump();
    return *this;
}

DialogDriver& DialogDriver::chars(const std::wstring& text) {
    kvwin::postChars(text);
    pump();
    return *this;
}

DialogDriver& DialogDriver::type(int id, const std::wstring& text) {
    HWND h = control(id);
    if (!h) return *this;
    kvwin::postClick(h);
    pump();
    // A user selects the old text (double click, drag) before typing over it; an empty text
    // is the selection deleted.
    ::SendMessageW(h, EM_SETSEL, 0, -1);
    if (text.empty()) kvwin::postKey(VK_DELETE);
    else kvwin::postChars(text);
    pump();
    return *this;
}

DialogDriver& DialogDriver::check(int id, bool state) {
    HWND h = control(id);
    if (!h) return *this;
    bool on = ::SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (on != state) click(id);
    return *this;
}

DialogDriver& DialogDriver::select(int id, int index) {
    HWND h = control(id);
    if (!h) return *this;
    std::wstring cls = classOf(h);
    RECT r{};
    if (_wcsicmp(cls.c_str(), WC_COMBOBOXW) == 0) {
        kvwin::postClick(h); // drops the list down
        pump();
        HWND list = nullptr;
        for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
            if (_wcsicmp(classOf(c).c_str(), WC_COMBOLBOXW) == 0) list = c;
        if (!list || !kvwin::listItemRect(list, index, r)) {
            fail(L"combo box " + std::to_wstring(id) + L" has no item " + std::to_wstring(index));
            return *this;
        }
        POINT p = centreOf(r);
        kvwin::postClick(list, &p);
    } else if (_wcsicmp(cls.c_str(), WC_TABCONTROLW) == 0) {
        if (!::SendMessageW(h, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r))) {
            fail(L"tab control " + std::to_wstring(id) + L" has no tab " + std::to_wstring(index));
            return *this;
        }
        POINT p = centreOf(r);
        kvwin::postClick(h, &p);
    } else {
        if (!kvwin::listItemRect(h, index, r)) {
            fail(L"control " + std::to_wstring(id) + L" has no item " + std::to_wstring(index));
            return *this;
        }
        POINT p = centreOf(r);
        kvwin::postClick(h, &p);
    }
    pump();
    return *this;
}

DialogDriver& DialogDriver::clickTreeImage(int id, const std::wstring& path) {
    HWND h = control(id);
    if (!h) return *this;
    HTREEITEM item = kvwin::treeItemByPath(h, path);
    RECT r{};
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(::SendMessageW(h, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
    if (!item || !images || images->cx <= 0 || !TreeView_GetItemRect(h, item, &r, TRUE)) {
        fail(L"tree " + std::to_wstring(id) + L" has no item \"" + path + L"\" with an image");
        return *this;
    }
    // The image ends two pixels before the text.
    POINT p{r.left - 2 - images->cx / 2, (r.top + r.bottom) / 2};
    kvwin::postClick(h, &p);
    pump();
    return *this;
}

DialogDriver& DialogDriver::select(int id, const std::wstring& text) {
    HWND h = control(id);
    if (!h) return *this;
    std::wstring cls = classOf(h);
    if (_wcsicmp(cls.c_str(), WC_TREEVIEWW) == 0) {
        HTREEITEM item = kvwin::treeItemByPath(h, text);
        RECT r{};
        if (!item || !TreeView_GetItemRect(h, item, &r, TRUE)) {
            fail(L"tree " + std::to_wstring(id) + L" has no item \"" + text + L"\"");
            return *this;
        }
        POINT p = centreOf(r);
        kvwin::postClick(h, &p);
        pump();
        return *this;
    }
    UINT find = _wcsicmp(cls.c_str(), WC_COMBOBOXW) == 0 ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT;
    LRESULT index = ::SendMessageW(h, find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    if (index < 0) {
        fail(L"control " + std::to_wstring(id) + L" has no item \"" + text + L"\"");
        return *this;
    }
    return select(id, static_cast<int>(index));
}

bool DialogDriver::page(int index) {
    HWND tab = ::GetDlgItem(mWindow, 12320);
    if (!tab) return fail(L"is no property sheet");
    select(12320, index);
    int now = static_cast<int>(::SendMessageW(tab, TCM_GETCURSEL, 0, 0));
    if (now != index) {
        kv::Transcript::instance().write(L"[ui] the change to page " + std::to_wstring(index) + L" was refused\n");
        return false;
    }
    return true;
}

DialogDriver& DialogDriver::hover(int id) {
    if (HWND h = control(id)) {
        POINT c{};
        RECT r{};
        ::GetClientRect(h, &r);
        c = centreOf(r);
        ::PostMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
        pump();
        kvwin::advanceTime(500); // the hover time passes
    }
    return *this;
}

DialogDriver& DialogDriver::resize(int width, int height) {
    ::SetWindowPos(mWindow, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    pump();
    return *this;
}

DialogDriver& DialogDriver::closeBox() {
    ::PostMessageW(mWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    pump();
    return *this;
}

DialogDriver& DialogDriver::leave() {
    HWND focus = ::GetFocus();
    if (!::IsWindow(mWindow) || focus == nullptr || (focus != mWindow && !::IsChild(mWindow, focus))) return *this;
    HWND owner = ::GetWindow(mWindow, GW_OWNER);
    if (owner == nullptr) owner = ::GetParent(mWindow);
    ::SetFocus(owner);
    pump();
    return *this;
}

bool DialogDriver::snapshot(const std::string& path) {
    std::string native = nativePath(path);
    kvwin::ImageStatus s = kvwin::savePng(kvwin::snapshot(mWindow), native);
    if (s != kvwin::ImageStatus::Ok) return fail(L"snapshot " + kv::fromUtf8(path) + L": " + kvwin::imageStatusText(s));
    kv::Transcript::instance().write(L"[ui] snapshot " + kv::fromUtf8(path) + L"\n");
    return true;
}

bool DialogDriver::waitFor(const std::function<bool()>& condition, const std::wstring& what) {
    for (int waited = 0;; waited += kWaitStepMs) {
        pump();
        if (condition()) return true;
        if (waited >= kWaitLimitMs) break;
        kvwin::advanceTime(kWaitStepMs);
    }
    return fail(L"waited " + std::to_wstring(kWaitLimitMs / 1000) + L" s of virtual time for " + what);
}

DialogDriver& DialogDriver::sendCommand(int id, int code) {
    if (HWND h = control(id)) {
        ::SendMessageW(::GetParent(h), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(h));
        pump();
    }
    return *this;
}

DialogDriver& DialogDriver::setText(int id, const std::wstring& text) {
    if (HWND h = control(id)) {
        ::SetWindowTextW(h, text.c_str());
        pump();
    }
    return *this;
}

DialogDriver& DialogDriver::setCheck(int id, bool state) {
    if (HWND h = control(id)) {
        ::SendMessageW(h, BM_SETCHECK, state ? BST_CHECKED : BST_UNCHECKED, 0);
        ::SendMessageW(::GetParent(h), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(h));
        pump();
    }
    return *this;
}

std::wstring DialogDriver::text(int id) const {
    HWND h = control(id);
    return h ? windowText(h) : std::wstring();
}

int DialogDriver::checked(int id) const {
    HWND h = control(id);
    return h ? static_cast<int>(::SendMessageW(h, BM_GETCHECK, 0, 0)) : 0;
}

int DialogDriver::selection(int id) const {
    HWND h = control(id);
    if (!h) return -1;
    std::wstring cls = classOf(h);
    if (_wcsicmp(cls.c_str(), WC_COMBOBOXW) == 0) return static_cast<int>(::SendMessageW(h, CB_GETCURSEL, 0, 0));
    if (_wcsicmp(cls.c_str(), WC_LISTBOXW) == 0) return static_cast<int>(::SendMessageW(h, LB_GETCURSEL, 0, 0));
    if (_wcsicmp(cls.c_str(), WC_TABCONTROLW) == 0) return static_cast<int>(::SendMessageW(h, TCM_GETCURSEL, 0, 0));
    if (_wcsicmp(cls.c_str(), WC_LISTVIEWW) == 0)
        return static_cast<int>(::SendMessageW(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    return -1;
}

std::wstring DialogDriver::selectedPath(int id) const {
    HWND h = control(id);
    if (!h) return {};
    auto item = reinterpret_cast<HTREEITEM>(::SendMessageW(h, TVM_GETNEXTITEM, TVGN_CARET, 0));
    return item ? mfcx::treeItemPath(h, item) : std::wstring();
}

bool DialogDriver::ended(INT_PTR* result) const { return !::IsWindow(mWindow) || kvwin::dialogEnded(mWindow, result); }

} // namespace kvui

// The built-in controls: button, edit, static, combo box (with its edit 1001
// and "ComboLBox"), list box, list view, tree view, tab, progress, trackbar,
// up-down, tooltips and scroll bar. They keep their state in the window table,
// answer the messages of the wrappers and send the notifications real controls
// send; input comes as mouse and key messages.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "user_internal.h"

namespace kvwin::detail {
namespace {

constexpr int kItemHeight = 16;   // list box, combo list, list view and tree rows
constexpr int kHeaderHeight = 20; // list-view column header
constexpr int kTabHeight = 20;
constexpr int kTreeIndent = 19;
constexpr int kComboField = 21; // height of a combo box's field
constexpr int kHorzLine = 8;    // a line of a horizontal scroll: a character of the text font

template <typename T>
T* stateOf(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w) return nullptr;
    if (!w->state) w->state = std::make_unique<T>();
    return dynamic_cast<T*>(w->state.get());
}

int fontHeightOf(HWND) { return 13; }

std::wstring lowerOf(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

void copyOut(const std::wstring& s, LPWSTR buf, int max) {
    if (!buf || max <= 0) return;
    size_t n = std::min(s.size(), static_cast<size_t>(max - 1));
    std::wmemcpy(buf, s.data(), n);
    buf[n] = 0;
}

POINT pointOf(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

// The rows (or lines) a WM_MOUSEWHEEL asks to scroll by, down positive: the profile's lines a
// notch, or a page a notch.
int wheelRows(WPARAM wParam, int page) {
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const int perNotch = lines == WHEEL_PAGESCROLL ? std::max(1, page) : static_cast<int>(lines);
    return -GET_WHEEL_DELTA_WPARAM(wParam) * perNotch / WHEEL_DELTA;
}

// A list's, list view's, tree's or multi-line edit's answer to a scroll or wheel message:
// its top row and left pixel move and it repaints; `pageRows` gives the wheel a page.
template <class State, class PageRows>
void scrollRowsBy(HWND hwnd, Window* w, State& s, UINT msg, WPARAM wParam, PageRows pageRows) {
    if (msg == WM_VSCROLL) s.top = scrollTarget(hwnd, SB_VERT, wParam, 1);
    else if (msg == WM_HSCROLL) s.left = scrollTarget(hwnd, SB_HORZ, wParam, kHorzLine);
    else s.top += wheelRows(wParam, pageRows());
    w->needsPaint = true;
}

// The first row that shows `index` when `rows` fit, as little scrolled from `top` as it takes.
int rowIntoView(int top, int index, int rows) {
    if (index < 0) return top;
    if (index < top) return index;
    if (index >= top + std::max(1, rows)) return index - std::max(1, rows) + 1;
    return top;
}

// ---------------------------------------------------------------- button

struct ButtonState : ControlState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool spaceDown = false;
    HANDLE image = nullptr;
    WPARAM imageType = IMAGE_BITMAP;
};

DWORD buttonType(HWND hwnd) { return win(hwnd) ? (win(hwnd)->style & BS_TYPEMASK) : 0; }

void buttonClick(HWND hwnd) {
    auto* s = stateOf<ButtonState>(hwnd);
    switch (buttonType(hwnd)) {
    case BS_AUTOCHECKBOX: s->check = s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; break;
    case BS_AUTO3STATE: s->check = (s->check + 1) % 3; break;
    case BS_AUTORADIOBUTTON: {
        // Checks this one and clears the other automatic radio buttons of its group.
        HWND parent = GetParent(hwnd);
        if (Window* p = win(parent)) {
            auto& kids = p->children;
            auto it = std::find(kids.begin(), kids.end(), hwnd);
            auto first = it;
            while (first != kids.begin() && !(win(*first)->style & WS_GROUP)) --first;
            for (auto j = first; j != kids.end(); ++j) {
                if (j != first && (win(*j)->style & WS_GROUP)) break;
                if (*j != hwnd && (win(*j)->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    stateOf<ButtonState>(*j)->check = BST_UNCHECKED;
            }
        }
        s->check = BST_CHECKED;
        break;
    }
    default: break;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    notifyParent(hwnd, BN_CLICKED);
}

LRESULT buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = stateOf<ButtonState>(hwnd);
    if (!s) return 0;
    DWORD type = buttonType(hwnd);
    switch (msg) {
    case WM_GETDLGCODE:
        if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (type == BS_GROUPBOX) return DLGC_STATIC;
        return DLGC_BUTTON;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (type == BS_GROUPBOX || !IsWindowEnabled(hwnd)) return 0;
        SetFocus(hwnd);
        SetCapture(hwnd);
        s->pushed = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONUP: {
        if (!s->pushed) return 0;
        s->pushed = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        RECT r{};
        GetClientRect(hwnd, &r);
        if (PtInRect(&r, pointOf(lParam))) buttonClick(hwnd);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && IsWindowEnabled(hwnd)) {
            s->spaceDown = true;
            s->pushed = true;
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && s->spaceDown) {
            s->spaceDown = false;
            s->pushed = false;
            buttonClick(hwnd);
        }
        return 0;
    case WM_CHAR: return 0;
    case WM_KILLFOCUS: s->pushed = s->spaceDown = false; return 0;
    case BM_GETCHECK: return s->check;
    case BM_SETCHECK:
        s->check = static_cast<UINT>(wParam) & 3;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case BM_GETSTATE: return s->check | (s->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE: s->pushed = wParam != 0; return 0;
    case BM_SETSTYLE: {
        Window* w = win(hwnd);
        w->style = (w->style & ~static_cast<DWORD>(0xFFFF)) | (static_cast<DWORD>(wParam) & 0xFFFF);
        return 0;
    }
    case BM_CLICK:
        // As a mouse click: down and up through the button's own procedure.
        if (!IsWindowEnabled(hwnd)) return 0;
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
        return 0;
    case BM_SETIMAGE: {
        HANDLE old = s->image;
        s->image = reinterpret_cast<HANDLE>(lParam);
        s->imageType = wParam;
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(s->image);
    default: return controlDefaultProc(hwnd, msg, wParam, lParam);
    }
}

// ---------------------------------------------------------------- edit

struct EditState : ControlState {
    int selStart = 0, selEnd = 0;
    bool modified = false;
    int limit = 30000;
    int top = 0;  // a multi-line edit's first shown line
    int left = 0; // and the pixels scrolled away to the left
};

// A multi-line edit breaks its lines at words to its width unless it scrolls sideways.
bool editWraps(DWORD style) { return !(style & (ES_AUTOHSCROLL | WS_HSCROLL)); }

// The lines of a multi-line edit's text as it draws them in a client area `width` wide (a margin
// of 2 px each side): their height, how many there are and the widest.
struct EditLines {
    int height = 13, count = 1, widest = 0;
};

EditLines editLines(HWND hwnd, const std::wstring& text, int width) {
    EditLines l;
    Window* w = win(hwnd);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!w || !dc) return l;
    HGDIOBJ old = w->font ? SelectObject(dc, reinterpret_cast<HGDIOBJ>(w->font)) : nullptr;
    RECT one{0, 0, 1000, 0};
    DrawTextW(dc, L"X", 1, &one, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    l.height = std::max(1, static_cast<int>(one.bottom));
    RECT all{0, 0, std::max(1, width - 4), 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &all,
              DT_CALCRECT | DT_NOPREFIX | (editWraps(w->style) ? DT_WORDBREAK : 0u));
    l.count = std::max(1, static_cast<int>(all.bottom) / l.height);
    l.widest = all.right;
    if (old) SelectObject(dc, old);
    DeleteDC(dc);
    return l;
}

// A multi-line edit's bars are those of its style, shown always (inactive while the text fits):
// the vertical one shows its lines against the lines that fit, the horizontal one its widest line.
void editFit(HWND hwnd) {
    auto* s = stateOf<EditState>(hwnd);
    Window* w = win(hwnd);
    if (!s || !w || !(w->style & ES_MULTILINE)) return;
    const BarShown v = (w->style & WS_VSCROLL) ? BarShown::Always : BarShown::Never;
    const BarShown h = (w->style & WS_HSCROLL) ? BarShown::Always : BarShown::Never;
    const bool wraps = editWraps(w->style);
    fitScrollBars(hwnd, BarContent{v, 0, 0, &s->top}, BarContent{h, 0, 0, &s->left},
                  [hwnd, w, wraps](int width, int height, BarContent& vert, BarContent& horz) {
                      const EditLines l = editLines(hwnd, w->text, width);
                      vert.range = l.count;
                      vert.page = std::max(1, (height - 1) / l.height);
                      horz.range = wraps ? 0 : l.widest + 4;
                      horz.page = width;
                  });
}

// After typing, the caret's line is scrolled into view (and, without line breaking, its place
// along the line).
void editCaretIntoView(HWND hwnd) {
    auto* s = stateOf<EditState>(hwnd);
    Window* w = win(hwnd);
    if (!s || !w || !(w->style & ES_MULTILINE)) return;
    RECT c{};
    GetClientRect(hwnd, &c);
    const int caret = std::clamp(s->selEnd, 0, static_cast<int>(w->text.size()));
    const std::wstring before = w->text.substr(0, static_cast<size_t>(caret));
    const EditLines all = editLines(hwnd, w->text, c.right), upTo = editLines(hwnd, before, c.right);
    s->top = rowIntoView(s->top, upTo.count - 1, std::max(1, (static_cast<int>(c.bottom) - 1) / all.height));
    if (!editWraps(w->style)) {
        const size_t lineStart = before.find_last_of(L'\n');
        const std::wstring line = lineStart == std::wstring::npos ? before : before.substr(lineStart + 1);
        const int x = kvwin::textWidth(line, all.height);
        const int room = std::max(1, static_cast<int>(c.right) - 4);
        if (x < s->left) s->left = x;
        else if (x > s->left + room) s->left = x - room;
    }
    w->needsPaint = true;
}

void editChanged(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w) return;
    w->needsPaint = true;
    notifyParent(hwnd, EN_UPDATE);
    notifyParent(hwnd, EN_CHANGE);
}

void editReplace(HWND hwnd, const std::wstring& with, bool user) {
    Window* w = win(hwnd);
    auto* s = stateOf<EditState>(hwnd);
    int a = std::min(s->selStart, s->selEnd), b = std::max(s->selStart, s->selEnd);
    a = std::clamp(a, 0, static_cast<int>(w->text.size()));
    b = std::clamp(b, 0, static_cast<int>(w->text.size()));
    std::wstring ins = with;
    size_t room = static_cast<size_t>(std::max(0, s->limit - static_cast<int>(w->text.size()) + (b - a)));
    if (ins.size() > room) {
        ins.resize(room);
        if (user) notifyParent(hwnd, EN_MAXTEXT);
        if (ins.empty() && !with.empty()) return;
    }
    w->text.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), ins);
    s->selStart = s->selEnd = a + static_cast<int>(ins.size());
    s->modified = true;
    editChanged(hwnd);
}

LRESULT editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = stateOf<EditState>(hwnd);
    Window* w = win(hwnd);
    if (!s || !w) return 0;
    int len = static_cast<int>(w->text.size());
    bool readOnly = (w->style & ES_READONLY) != 0;
    switch (msg) {
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
        if ((w->style & ES_MULTILINE) && (w->style & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        s->selStart = s->selEnd = 0;
        s->top = s->left = 0;
        s->modified = false;
        editChanged(hwnd);
        return TRUE;
    case WM_CHAR: {
        wchar_t c = static_cast<wchar_t>(wParam);
        if (readOnly) return 0;
        if (c == 8) {
            if (s->selStart == s->selEnd && s->selStart > 0) --s->selStart;
            if (s->selStart != s->selEnd) editReplace(hwnd, L"", true);
            return 0;
        }
        if (c == L'\r') {
            if ((w->style & ES_MULTILINE)) editReplace(hwnd, L"\r\n", true);
            return 0;
        }
        if (c < 32) return 0;
        if ((w->style & ES_NUMBER) && !(c >= L'0' && c <= L'9')) {
            MessageBeep(0);
            return 0;
        }
        if (w->style & ES_UPPERCASE) c = static_cast<wchar_t>(std::towupper(c));
        if (w->style & ES_LOWERCASE) c = static_cast<wchar_t>(std::towlower(c));
        editReplace(hwnd, std::wstring(1, c), true);
        return 0;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_DELETE:
            if (readOnly) return 0;
            if (s->selStart == s->selEnd && s->selEnd < len) ++s->selEnd;
            if (s->selStart != s->selEnd) editReplace(hwnd, L"", true);
            return 0;
        case VK_LEFT:
            s->selStart = s->selEnd =
                std::max(0, std::min(s->selStart, s->selEnd) - (s->selStart == s->selEnd ? 1 : 0));
            return 0;
        case VK_RIGHT:
            s->selStart = s->selEnd =
                std::min(len, std::max(s->selStart, s->selEnd) + (s->selStart == s->selEnd ? 1 : 0));
            return 0;
        case VK_HOME: s->selStart = s->selEnd = 0; return 0;
        case VK_END: s->selStart = s->selEnd = len; return 0;
        default: return 0;
        }
    case WM_LBUTTONDOWN: {
        if (!IsWindowEnabled(hwnd)) return 0;
        SetFocus(hwnd);
        // The caret goes to the character boundary nearest to the click.
        int x = GET_X_LPARAM(lParam) - 2;
        int h = fontHeightOf(hwnd);
        int pos = 0;
        while (pos < len && kvwin::textWidth(w->text.substr(0, static_cast<size_t>(pos) + 1), h) -
                                    kvwin::textWidth(w->text.substr(0, 1), h) / 2 <=
                                x)
            ++pos;
        s->selStart = s->selEnd = pos;
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        s->selStart = 0;
        s->selEnd = len;
        return 0;
    case WM_SETFOCUS:
        w->needsPaint = true;
        notifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        w->needsPaint = true;
        notifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case EM_GETSEL: {
        int a = std::min(s->selStart, s->selEnd), b = std::max(s->selStart, s->selEnd);
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(a);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(b);
        return MAKELONG(a, b);
    }
    case EM_SETSEL: {
        int a = static_cast<int>(static_cast<intptr_t>(wParam)), b = static_cast<int>(lParam);
        if (a == -1) {
            s->selStart = s->selEnd = std::clamp(s->selEnd, 0, len);
            return 0;
        }
        if (b < 0 || b > len) b = len;
        a = std::clamp(a, 0, len);
        s->selStart = a;
        s->selEnd = b;
        w->needsPaint = true;
        return 0;
    }
    case EM_REPLACESEL: editReplace(hwnd, lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"", false); return 0;
    case EM_LIMITTEXT: s->limit = wParam ? static_cast<int>(wParam) : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return s->limit;
    case EM_SETREADONLY:
        if (wParam) w->style |= ES_READONLY;
        else w->style &= ~static_cast<DWORD>(ES_READONLY);
        return TRUE;
    case EM_GETMODIFY: return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY: s->modified = wParam != 0; return 0;
    case EM_GETLINECOUNT: return 1 + static_cast<LRESULT>(std::count(w->text.begin(), w->text.end(), L'\n'));
    case WM_CUT:
    case WM_COPY: {
        int a = std::min(s->selStart, s->selEnd), b = std::max(s->selStart, s->selEnd);
        if (a == b) return 0;
        std::wstring t = w->text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
        if (OpenClipboard(hwnd)) {
            EmptyClipboard();
            HGLOBAL m = GlobalAlloc(GMEM_MOVEABLE, (t.size() + 1) * sizeof(wchar_t));
            std::wmemcpy(static_cast<wchar_t*>(GlobalLock(m)), t.c_str(), t.size() + 1);
            SetClipboardData(CF_UNICODETEXT, m);
            CloseClipboard();
        }
        if (msg == WM_CUT && !readOnly) editReplace(hwnd, L"", true);
        return 0;
    }
    case WM_PASTE: {
        if (readOnly || !OpenClipboard(hwnd)) return 0;
        HANDLE m = GetClipboardData(CF_UNICODETEXT);
        std::wstring t = m ? static_cast<const wchar_t*>(GlobalLock(m)) : L"";
        CloseClipboard();
        if (!t.empty()) editReplace(hwnd, t, true);
        return 0;
    }
    case WM_CLEAR:
        if (!readOnly) editReplace(hwnd, L"", true);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL: {
        if (!(w->style & ES_MULTILINE)) return controlDefaultProc(hwnd, msg, wParam, lParam);
        RECT c{};
        GetClientRect(hwnd, &c);
        const EditLines l = editLines(hwnd, w->text, c.right);
        scrollRowsBy(hwnd, w, *s, msg, wParam,
                     [&] { return std::max(1, (static_cast<int>(c.bottom) - 1) / l.height); });
        return 0;
    }
    default: return controlDefaultProc(hwnd, msg, wParam, lParam);
    }
}

// The messages after which a multi-line edit's bars follow its text again; typing and moving the
// caret also bring the caret into view.
LRESULT editWithBars(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const LRESULT answer = editProc(hwnd, msg, wParam, lParam);
    Window* w = win(hwnd);
    if (!w || !(w->style & ES_MULTILINE)) return answer;
    switch (msg) {
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case EM_REPLACESEL:
        editFit(hwnd);
        editCaretIntoView(hwnd);
        editFit(hwnd);
        break;
    case WM_CREATE:
    case WM_SIZE:
    case WM_SETFONT:
    case WM_SETTEXT:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL: editFit(hwnd); break;
    default: break;
    }
    return answer;
}

// ---------------------------------------------------------------- static

LRESULT staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = win(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST: return (w->style & SS_NOTIFY) ? HTCLIENT : -1; // HTTRANSPARENT
    case WM_LBUTTONDOWN:
        if (w->style & SS_NOTIFY) notifyParent(hwnd, STN_CLICKED);
        return 0;
    case STM_SETIMAGE: {
        LONG_PTR old = w->userData;
        w->userData = lParam;
        w->needsPaint = true;
        return old;
    }
    case STM_GETIMAGE: return w->userData;
    default: return controlDefaultProc(hwnd, msg, wParam, lParam);
    }
}

// ---------------------------------------------------------------- list box

struct ListItem {
    std::wstring text;
    LPARAM data = 0;
    bool selected = false;
};

// The items of a list box, held in blocks of a few hundred: an insertion or removal in
// the middle moves the items of one block only, so a list of many thousand items can be
// filled in any order. An index is found from the block last used, so a walk over the
// items costs what it costs over one array.
class ListItems {
public:
    size_t size() const { return mCount; }
    ListItem& operator[](size_t i) {
        const size_t b = locate(i);
        return mBlocks[b][i - mHintStart];
    }
    const ListItem& operator[](size_t i) const { return const_cast<ListItems*>(this)->operator[](i); }
    // `at` is at most size().
    void insert(size_t at, ListItem item) {
        if (at >= mCount) {
            if (mBlocks.empty() || mBlocks.back().size() >= kSplit) mBlocks.emplace_back().reserve(kSplit);
            mBlocks.back().push_back(std::move(item));
        } else {
            const size_t b = locate(at);
            std::vector<ListItem>& block = mBlocks[b];
            block.insert(block.begin() + static_cast<std::ptrdiff_t>(at - mHintStart), std::move(item));
            if (block.size() > kSplit) {
                // The second half becomes a block of its own; the hint's block keeps its start.
                std::vector<ListItem> back(std::make_move_iterator(block.begin() + kSplit / 2),
                                           std::make_move_iterator(block.end()));
                block.resize(kSplit / 2);
                mBlocks.insert(mBlocks.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(back));
            }
        }
        ++mCount;
    }
    // `at` is below size().
    void erase(size_t at) {
        const size_t b = locate(at);
        std::vector<ListItem>& block = mBlocks[b];
        block.erase(block.begin() + static_cast<std::ptrdiff_t>(at - mHintStart));
        if (block.empty()) {
            mBlocks.erase(mBlocks.begin() + static_cast<std::ptrdiff_t>(b));
            mHintBlock = mHintStart = 0;
        }
        --mCount;
    }
    void clear() {
        mBlocks.clear();
        mCount = mHintBlock = mHintStart = 0;
    }
    template <class F>
    void forEach(F&& f) {
        for (std::vector<ListItem>& block : mBlocks)
            for (ListItem& item : block) f(item);
    }

private:
    static constexpr size_t kSplit = 512;
    // The block of item `i` (below size()); the hint becomes that block and its start.
    size_t locate(size_t i) {
        size_t b = mHintBlock, start = mHintStart;
        while (i < start) start -= mBlocks[--b].size();
        while (i >= start + mBlocks[b].size()) start += mBlocks[b++].size();
        mHintBlock = b;
        mHintStart = start;
        return b;
    }
    std::vector<std::vector<ListItem>> mBlocks; // none empty
    size_t mCount = 0;
    size_t mHintBlock = 0;
    size_t mHintStart = 0; // the index of the hint block's first item
};

struct ListState : ControlState {
    ListItems items;
    int cur = -1;
    int top = 0;
    int anchor = -1;
    HWND combo = nullptr;     // the owning combo box of a "ComboLBox"
    int horizontalExtent = 0; // the width its horizontal scroll bar scrolls over (pixels)
    int pressed = -1;         // the item a button press in a "ComboLBox" chose
    int left = 0;             // the pixels scrolled away to the left
    DWORD bars = 0;           // the scroll bars it is to have when needed: made with or shown by ShowScrollBar
    DWORD fitted = 0;         // the bars the last fit left shown
    bool barsKnown = false;
    bool fitting = false; // its bars are being fitted (the fit's own WM_SIZE asks for nothing)
};

int listRows(HWND hwnd) {
    RECT c{};
    GetClientRect(hwnd, &c);
    return std::max(1, static_cast<int>(c.bottom) / kItemHeight);
}

// A list box's bars show its items against the rows that fit and its horizontal extent against
// its width, each only when it was made with that bar and there is something to scroll (always,
// inactive when not, with LBS_DISABLENOSCROLL).
void listFit(HWND hwnd) {
    auto* s = stateOf<ListState>(hwnd);
    Window* w = win(hwnd);
    if (!s || !w || s->fitting) return;
    // A bar a program shows or hides (ShowScrollBar) since the last fit is asked for or given up.
    const DWORD styled = w->style & static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL);
    if (!s->barsKnown) s->bars = styled;
    s->bars = (s->bars | (styled & ~s->fitted)) & ~(s->fitted & ~styled);
    s->barsKnown = true;
    const BarShown asked = (w->style & LBS_DISABLENOSCROLL) ? BarShown::Always : BarShown::WhenNeeded;
    const BarContent vert{(s->bars & WS_VSCROLL) ? asked : BarShown::Never, 0, 0, &s->top};
    const BarContent horz{(s->bars & WS_HSCROLL) ? asked : BarShown::Never, 0, 0, &s->left};
    s->fitting = true;
    fitScrollBars(hwnd, vert, horz, [hwnd](int width, int height, BarContent& v, BarContent& h) {
        const ListState* now = stateOf<ListState>(hwnd);
        v.range = now ? static_cast<int>(now->items.size()) : 0;
        v.page = std::max(1, height / kItemHeight);
        h.range = now ? now->horizontalExtent : 0;
        h.page = width;
    });
    if ((s = stateOf<ListState>(hwnd)) == nullptr || (w = win(hwnd)) == nullptr) return;
    s->fitting = false;
    s->fitted = w->style & static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL);
}

bool multiSelect(HWND hwnd) { return (win(hwnd)->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

void listNotify(HWND hwnd, UINT code) {
    auto* s = stateOf<ListState>(hwnd);
    if (s->combo) return;
    if (win(hwnd)->style & LBS_NOTIFY) notifyParent(hwnd, code);
}

// Owner-drawn lists (and the lists of owner-drawn combo boxes) have their
// items drawn by the parent; without LBS_HASSTRINGS an item is only its data.
bool listOwnerDrawn(HWND hwnd, bool* hasStrings = nullptr) {
    Window* w = win(hwnd);
    if (!w) return false;
    DWORD style = w->style;
    bool drawn = (style & (LBS_OWNERDRAWFIXED | 0x0020L)) != 0;
    bool strings = (style & LBS_HASSTRINGS) != 0;
    if (w->cls->name == WC_COMBOLBOXW && win(w->parent)) {
        DWORD cs = win(w->parent)->style;
        drawn = (cs & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
        strings = (cs & CBS_HASSTRINGS) != 0;
    }
    if (hasStrings) *hasStrings = !drawn || strings;
    return drawn;
}

int listInsert(HWND hwnd, int at, const std::wstring& text, LPARAM data) {
    auto* s = stateOf<ListState>(hwnd);
    auto& it = s->items;
    bool sorted = (win(hwnd)->style & LBS_SORT) != 0;
    if (sorted) {
        std::wstring l = lowerOf(text);
        at = 0;
        while (at < static_cast<int>(it.size()) && lowerOf(it[static_cast<size_t>(at)].text) <= l) ++at;
    } else if (at < 0 || at > static_cast<int>(it.size())) {
        at = static_cast<int>(it.size());
    }
    it.insert(static_cast<size_t>(at), ListItem{text, data, false});
    if (s->cur >= at) ++s->cur;
    win(hwnd)->needsPaint = true;
    return at;
}

int listFind(HWND hwnd, int after, const std::wstring& text, bool exact) {
    auto* s = stateOf<ListState>(hwnd);
    int n = static_cast<int>(s->items.size());
    std::wstring l = lowerOf(text);
    for (int k = 1; k <= n; ++k) {
        int i = (after + k + n) % n;
        if (after < 0) i = k - 1;
        std::wstring t = lowerOf(s->items[static_cast<size_t>(i)].text);
        if (exact ? t == l : t.compare(0, l.size(), l) == 0) return i;
    }
    return LB_ERR;
}

void listSelect(HWND hwnd, int index, bool notify) {
    auto* s = stateOf<ListState>(hwnd);
    int n = static_cast<int>(s->items.size());
    if (index >= n) index = -1;
    if (!multiSelect(hwnd)) s->items.forEach([](ListItem& i) { i.selected = false; });
    if (index >= 0) s->items[static_cast<size_t>(index)].selected = true;
    bool changed = s->cur != index;
    s->cur = index;
    win(hwnd)->needsPaint = true;
    if (notify && changed) listNotify(hwnd, LBN_SELCHANGE);
}

void comboPicked(HWND combo, int index);

LRESULT listProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = stateOf<ListState>(hwnd);
    Window* w = win(hwnd);
    if (!s || !w) return 0;
    int n = static_cast<int>(s->items.size());
    auto valid = [&](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < n; };
    switch (msg) {
    case WM_CREATE:
        if (w->cls->name == WC_COMBOLBOXW) s->combo = w->parent;
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        bool strings = true;
        listOwnerDrawn(hwnd, &strings);
        int at = msg == LB_ADDSTRING ? -1 : static_cast<int>(static_cast<intptr_t>(wParam));
        if (!strings) return listInsert(hwnd, at, L"", lParam);
        return listInsert(hwnd, at, lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"", 0);
    }
    case LB_DELETESTRING:
        if (!valid(wParam)) return LB_ERR;
        s->items.erase(wParam);
        if (s->cur == static_cast<int>(wParam)) s->cur = -1;
        else if (s->cur > static_cast<int>(wParam)) --s->cur;
        w->needsPaint = true;
        return n - 1;
    case LB_RESETCONTENT:
        s->items.clear();
        s->cur = -1;
        s->top = 0;
        s->left = 0;
        w->needsPaint = true;
        return 0;
    case LB_GETCOUNT: return n;
    case LB_SETCURSEL:
        if (static_cast<int>(wParam) >= n) {
            listSelect(hwnd, -1, false);
            return LB_ERR;
        }
        listSelect(hwnd, static_cast<int>(static_cast<intptr_t>(wParam)), false);
        s->top = rowIntoView(s->top, s->cur, listRows(hwnd)); // the selection is scrolled into view
        return s->cur;
    case LB_GETCURSEL: return s->cur;
    case LB_GETTEXT: {
        if (!valid(wParam)) return LB_ERR;
        bool strings = true;
        listOwnerDrawn(hwnd, &strings);
        if (!strings) {
            if (lParam) std::memcpy(reinterpret_cast<void*>(lParam), &s->items[wParam].data, sizeof(LPARAM));
            return sizeof(LPARAM);
        }
        if (lParam) std::wcscpy(reinterpret_cast<LPWSTR>(lParam), s->items[wParam].text.c_str());
        return static_cast<LRESULT>(s->items[wParam].text.size());
    }
    case LB_GETTEXTLEN: return valid(wParam) ? static_cast<LRESULT>(s->items[wParam].text.size()) : LB_ERR;
    case LB_GETITEMDATA: return valid(wParam) ? s->items[wParam].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid(wParam)) return LB_ERR;
        s->items[wParam].data = lParam;
        return 0;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return n ? listFind(hwnd, static_cast<int>(static_cast<intptr_t>(wParam)),
                            lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"", msg == LB_FINDSTRINGEXACT)
                 : LB_ERR;
    case LB_SELECTSTRING: {
        int i = n ? listFind(hwnd, static_cast<int>(static_cast<intptr_t>(wParam)),
                             lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"", false)
                  : LB_ERR;
        if (i != LB_ERR) {
            listSelect(hwnd, i, false);
            s->top = rowIntoView(s->top, i, listRows(hwnd));
        }
        return i;
    }
    case LB_SETSEL: {
        int i = static_cast<int>(lParam);
        if (i == -1) {
            s->items.forEach([wParam](ListItem& it) { it.selected = wParam != 0; });
        } else if (i >= 0 && i < n) {
            s->items[static_cast<size_t>(i)].selected = wParam != 0;
            if (wParam) s->cur = i;
        } else {
            return LB_ERR;
        }
        w->needsPaint = true;
        return 0;
    }
    case LB_GETSEL: return valid(wParam) ? (s->items[wParam].selected ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT: {
        LRESULT count = 0;
        s->items.forEach([&count](const ListItem& i) { count += i.selected ? 1 : 0; });
        return count;
    }
    case LB_GETSELITEMS: {
        auto* out = reinterpret_cast<int*>(lParam);
        int k = 0;
        for (int i = 0; i < n && k < static_cast<int>(wParam); ++i)
            if (s->items[static_cast<size_t>(i)].selected) out[k++] = i;
        return k;
    }
    case LB_GETTOPINDEX: return s->top;
    case LB_GETHORIZONTALEXTENT: return s->horizontalExtent;
    case LB_SETHORIZONTALEXTENT: s->horizontalExtent = std::max(0, static_cast<int>(wParam)); return 0;
    case LB_SETTOPINDEX:
        // No further than the last rows filling the box (the bars' fit keeps it so).
        s->top = std::clamp(static_cast<int>(wParam), 0, std::max(0, n - 1));
        w->needsPaint = true;
        return 0;
    case LB_GETITEMHEIGHT: return kItemHeight;
    case LB_SETITEMHEIGHT: return 0;
    case LB_GETITEMRECT: {
        if (!valid(wParam) || !lParam) return LB_ERR;
        RECT c{};
        GetClientRect(hwnd, &c);
        int y = (static_cast<int>(wParam) - s->top) * kItemHeight;
        *reinterpret_cast<RECT*>(lParam) = RECT{0, y, c.right, y + kItemHeight};
        return 0;
    }
    case LB_ITEMFROMPOINT: {
        int i = s->top + GET_Y_LPARAM(lParam) / kItemHeight;
        return i >= 0 && i < n ? i : MAKELONG(std::max(0, n - 1), 1);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!IsWindowEnabled(hwnd)) return 0;
        if (!s->combo) SetFocus(hwnd);
        int i = s->top + GET_Y_LPARAM(lParam) / kItemHeight;
        if (GET_Y_LPARAM(lParam) < 0 || i >= n) return 0;
        if (msg == WM_LBUTTONDBLCLK) {
            listNotify(hwnd, LBN_DBLCLK);
            return 0;
        }
        if (win(hwnd)->style & LBS_MULTIPLESEL) {
            s->items[static_cast<size_t>(i)].selected = !s->items[static_cast<size_t>(i)].selected;
            s->cur = i;
            w->needsPaint = true;
            listNotify(hwnd, LBN_SELCHANGE);
        } else {
            listSelect(hwnd, i, true);
        }
        // A drop-down list takes the pick when the button is released.
        if ((s = stateOf<ListState>(hwnd)) != nullptr && s->combo) s->pressed = i;
        return 0;
    }
    case WM_LBUTTONUP: {
        if (!s->combo || s->pressed < 0) return 0;
        const int i = s->pressed;
        s->pressed = -1;
        comboPicked(s->combo, i);
        return 0;
    }
    case WM_KEYDOWN: {
        int i = s->cur;
        if (wParam == VK_DOWN) i = std::min(n - 1, i + 1);
        else if (wParam == VK_UP) i = std::max(0, i - 1);
        else if (wParam == VK_HOME) i = 0;
        else if (wParam == VK_END) i = n - 1;
        else return 0;
        if (n > 0) listSelect(hwnd, i, true);
        if ((s = stateOf<ListState>(hwnd)) != nullptr) s->top = rowIntoView(s->top, s->cur, listRows(hwnd));
        return 0;
    }
    case WM_SETFOCUS: listNotify(hwnd, LBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: listNotify(hwnd, LBN_KILLFOCUS); return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL: scrollRowsBy(hwnd, w, *s, msg, wParam, [&] { return listRows(hwnd); }); return 0;
    default: return controlDefaultProc(hwnd, msg, wParam, lParam);
    }
}

// The messages after which a list box's bars follow its content again.
LRESULT listWithBars(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const LRESULT answer = listProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE:
    case WM_SIZE:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_SETTOPINDEX:
    case LB_SETHORIZONTALEXTENT:
    case LB_SETCURSEL:
    case LB_SELECTSTRING:
    case WM_KEYDOWN:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
        if (IsWindow(hwnd)) listFit(hwnd);
        break;
    default: break;
    }
    return answer;
}

// ---------------------------------------------------------------- combo box

struct ComboState : ControlState {
    HWND edit = nullptr;
    HWND list = nullptr;
    bool dropped = false;
    int droppedWidth = 0; // the list's least width; 0 for the field's width
};

DWORD comboType(HWND hwnd) { return win(hwnd)->style & 3; }

void comboShowList(HWND combo, bool show) {
    auto* s = stateOf<ComboState>(combo);
    if (s->dropped == show) return;
    s->dropped = show;
    if (show) notifyParent(combo, CBN_DROPDOWN);
    if (!IsWindow(combo) || (s = stateOf<ComboState>(combo)) == nullptr) return;
    // The list drops with its selected item in view, as little scrolled as it takes.
    if (auto* list = show ? stateOf<ListState>(s->list) : nullptr) {
        list->top = rowIntoView(list->top, list->cur, listRows(s->list));
        listFit(s->list);
    }
    ShowWindow(s->list, show ? SW_SHOW : SW_HIDE);
    if (!show) notifyParent(combo, CBN_CLOSEUP);
}

void comboSyncText(HWND combo) {
    auto* s = stateOf<ComboState>(combo);
    int i = static_cast<int>(SendMessageW(s->list, LB_GETCURSEL, 0, 0));
    std::wstring t;
    if (i >= 0) t = stateOf<ListState>(s->list)->items[static_cast<size_t>(i)].text;
    if (s->edit) {
        Window* e = win(s->edit);
        e->text = t;
        stateOf<EditState>(s->edit)->selStart = 0;
        stateOf<EditState>(s->edit)->selEnd = static_cast<int>(t.size());
        e->needsPaint = true;
    }
    win(combo)->text = t;
    win(combo)->needsPaint = true;
}

void comboPicked(HWND combo, int index) {
    auto* s = stateOf<ComboState>(combo);
    comboSyncText(combo);
    notifyParent(combo, CBN_SELCHANGE);
    if (!IsWindow(combo)) return;
    if (s->dropped) {
        notifyParent(combo, CBN_SELENDOK);
        comboShowList(combo, false);
    }
}

LRESULT comboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = stateOf<ComboState>(hwnd);
    Window* w = win(hwnd);
    if (!s || !w) return 0;
    switch (msg) {
    case WM_CREATE: {
        // The scroll styles a template gives a combo box are its list's: the field has no bar
        // and keeps its whole width.
        const DWORD listBars = w->style & static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL);
        w->style &= ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL);
        // The height a template gives is the dropped list's: the field itself is
        // kComboField high and the list takes the rest.
        int requested = w->rect.bottom - w->rect.top;
        if (comboType(hwnd) != CBS_SIMPLE) w->rect.bottom = w->rect.top + kComboField;
        RECT c{};
        GetClientRect(hwnd, &c);
        int listHeight = comboType(hwnd) == CBS_SIMPLE ? 8 * kItemHeight + 2
                                                       : std::max(requested - kComboField, 2 * kItemHeight + 2);
        HINSTANCE inst = w->instance;
        if (comboType(hwnd) != CBS_DROPDOWNLIST) {
            DWORD es = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
            s->edit = CreateWindowExW(0, WC_EDITW, L"", es, 0, 0, c.right - 17, c.bottom, hwnd,
                                      reinterpret_cast<HMENU>(static_cast<intptr_t>(1001)), inst, nullptr);
        }
        DWORD listStyle = WS_CHILD | WS_BORDER | LBS_NOTIFY | ((w->style & CBS_SORT) ? LBS_SORT : 0) |
                          (listBars & static_cast<DWORD>(WS_VSCROLL)) |
                          ((w->style & CBS_DISABLENOSCROLL) ? static_cast<DWORD>(LBS_DISABLENOSCROLL) : 0u);
        if (comboType(hwnd) == CBS_SIMPLE) listStyle |= WS_VISIBLE;
        s->list = CreateWindowExW(0, WC_COMBOLBOXW, L"", listStyle, 0, c.bottom, c.right, listHeight, hwnd,
                                  reinterpret_cast<HMENU>(static_cast<intptr_t>(1000)), inst, nullptr);
        // A dropped list lies over the dialog below its field, as a pop-up.
        if (Window* list = win(s->list); list && comboType(hwnd) != CBS_SIMPLE) list->floating = true;
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_SETTEXT:
        if (s->edit) SendMessageW(s->edit, WM_SETTEXT, 0, lParam);
        w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        return TRUE;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        if (s->edit) return SendMessageW(s->edit, msg, wParam, lParam);
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == s->edit && s->edit) {
            switch (HIWORD(wParam)) {
            case EN_CHANGE: {
                // Text typed over the selected item's leaves no item selected.
                const int i = static_cast<int>(SendMessageW(s->list, LB_GETCURSEL, 0, 0));
                if (i >= 0 && stateOf<ListState>(s->list)->items[static_cast<size_t>(i)].text != win(s->edit)->text)
                    SendMessageW(s->list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                notifyParent(hwnd, CBN_EDITCHANGE);
                break;
            }
            case EN_UPDATE: notifyParent(hwnd, CBN_EDITUPDATE); break;
            case EN_SETFOCUS: notifyParent(hwnd, CBN_SETFOCUS); break;
            case EN_KILLFOCUS: notifyParent(hwnd, CBN_KILLFOCUS); break;
            default: break;
            }
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (!IsWindowEnabled(hwnd)) return 0;
        // A click on a combo box with an edit puts the caret into the edit.
        SetFocus(s->edit ? s->edit : hwnd);
        if (comboType(hwnd) != CBS_SIMPLE) comboShowList(hwnd, !s->dropped);
        return 0;
    case WM_SETFOCUS:
        if (s->edit) SetFocus(s->edit);
        else notifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (s->dropped) {
            notifyParent(hwnd, CBN_SELENDCANCEL);
            comboShowList(hwnd, false);
        }
        if (!s->edit) notifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel scrolls a dropped list.
        if (!s->dropped) return controlDefaultProc(hwnd, msg, wParam, lParam);
        SendMessageW(s->list, msg, wParam, lParam);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            int n = static_cast<int>(SendMessageW(s->list, LB_GETCOUNT, 0, 0));
            int i = static_cast<int>(SendMessageW(s->list, LB_GETCURSEL, 0, 0));
            int j = wParam == VK_DOWN ? std::min(n - 1, i + 1) : std::max(0, i - 1);
            if (n > 0 && j != i) {
                SendMessageW(s->list, LB_SETCURSEL, static_cast<WPARAM>(j), 0);
                comboSyncText(hwnd);
                notifyParent(hwnd, CBN_SELCHANGE);
            }
        } else if (wParam == VK_RETURN && s->dropped) {
            notifyParent(hwnd, CBN_SELENDOK);
            comboShowList(hwnd, false);
        }
        return 0;
    case CB_ADDSTRING: return SendMessageW(s->list, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return SendMessageW(s->list, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: return SendMessageW(s->list, LB_DELETESTRING, wParam, lParam);
    case CB_RESETCONTENT:
        SendMessageW(s->list, LB_RESETCONTENT, 0, 0);
        if (!s->edit) w->text.clear();
        return 0;
    case CB_GETCOUNT: return SendMessageW(s->list, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return SendMessageW(s->list, LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: {
        LRESULT r = SendMessageW(s->list, LB_SETCURSEL, wParam, 0);
        comboSyncText(hwnd);
        return r;
    }
    case CB_GETLBTEXT: return SendMessageW(s->list, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return SendMessageW(s->list, LB_GETTEXTLEN, wParam, lParam);
    case CB_GETITEMDATA: return SendMessageW(s->list, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA: return SendMessageW(s->list, LB_SETITEMDATA, wParam, lParam);
    case CB_FINDSTRING: return SendMessageW(s->list, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return SendMessageW(s->list, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
        LRESULT r = SendMessageW(s->list, LB_SELECTSTRING, wParam, lParam);
        if (r != CB_ERR) comboSyncText(hwnd);
        return r;
    }
    case WM_WINDOWPOSCHANGED: {
        // As at creation, a height given to a drop-down combo box is that of its dropped list:
        // the field stays kComboField high.
        auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        const int height = w->rect.bottom - w->rect.top;
        if (!pos || (pos->flags & SWP_NOSIZE) || comboType(hwnd) == CBS_SIMPLE || height == kComboField)
            return controlDefaultProc(hwnd, msg, wParam, lParam);
        w->rect.bottom = w->rect.top + kComboField;
        RECT list{};
        GetWindowRect(s->list, &list);
        SetWindowPos(s->list, nullptr, 0, 0, list.right - list.left,
                     std::max(height - kComboField, 2 * kItemHeight + 2), SWP_NOMOVE | SWP_NOZORDER);
        return 0;
    }
    case CB_SHOWDROPDOWN: comboShowList(hwnd, wParam != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return s->dropped ? TRUE : FALSE;
    case CB_GETITEMHEIGHT: return kItemHeight;
    case CB_SETITEMHEIGHT: return 0; // accepted; rows and field keep their fixed heights
    case CB_GETDROPPEDWIDTH: return std::max<LRESULT>(s->droppedWidth, w->rect.right - w->rect.left);
    case CB_SETDROPPEDWIDTH: {
        if (static_cast<int>(wParam) < 0) return CB_ERR;
        s->droppedWidth = static_cast<int>(wParam);
        const int width = std::max(s->droppedWidth, static_cast<int>(w->rect.right - w->rect.left));
        RECT list{};
        GetWindowRect(s->list, &list);
        SetWindowPos(s->list, nullptr, 0, 0, width, list.bottom - list.top, SWP_NOMOVE | SWP_NOZORDER);
        return width;
    }
    case CB_GETCOMBOBOXINFO: {
        auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
        if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
        RECT c{};
        GetClientRect(hwnd, &c);
        info->rcButton = RECT{c.right > 17 ? c.right - 17 : 0, 0, c.right, c.bottom};
        info->rcItem = RECT{0, 0, info->rcButton.left, c.bottom};
        info->stateButton =
            comboType(hwnd) == CBS_SIMPLE ? STATE_SYSTEM_INVISIBLE : (s->dropped ? STATE_SYSTEM_PRESSED : 0);
        info->hwndCombo = hwnd;
        info->hwndItem = s->edit;
        info->hwndList = s->list;
        return TRUE;
    }
    case CB_LIMITTEXT: return s->edit ? SendMessageW(s->edit, EM_LIMITTEXT, wParam, 0) : 0;
    case CB_GETEDITSEL: return s->edit ? SendMessageW(s->edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        return s->edit ? (SendMessageW(s->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                                       static_cast<SHORT>(HIWORD(lParam))),
                          TRUE)
                       : CB_ERR;
    default: return controlDefaultProc(hwnd, msg, wParam, lParam);
    }
}

// ---------------------------------------------------------------- list view

struct LvItem {
    std::vector<std::wstring> texts;
    UINT state = 0;
    LPARAM param = 0;
    int image = 0;
};
struct LvColumn {
    std::wstring text;
    int width = 60, fmt = 0;
};
struct ListViewState : ControlState {
    std::vector<LvColumn> columns;
    std::vector<LvItem> items;
    DWORD exStyle = 0;
    int top = 0;
    int left = 0; // the pixels scrolled away to the left
};

int lvHeader(HWND hwnd) {
    DWORD st = win(hwnd)->style;
    return ((st & 3) == LVS_REPORT && !(st & LVS_NOCOLUMNHEADER)) ? kHeaderHeight : 0;
}

int lvRows(HWND hwnd) {
    RECT c{};
    GetClientRect(hwnd, &c);
    return std::max(1, (static_cast<int>(c.bottom) - lvHeader(hwnd)) / kItemHeight);
}

// A list view's bars come when its items need more rows than fit below the header, or its
// columns more width than it has, and go when they do not (never with LVS_NOSCROLL).
void lvFit(HWND hwnd) {
    auto* s = stateOf<ListViewState>(hwnd);
    Window* w = win(hwnd);
    if (!s || !w) return;
    const BarShown shown = (w->style & LVS_NOSCROLL) ? BarShown::Never : BarShown::WhenNeeded;
    fitScrollBars(hwnd, BarContent{shown, 0, 0, &s->top}, BarContent{shown, 0, 0, &s->left},
                  [hwnd](int width, int height, BarContent& v, BarContent& h) {
                      const ListViewState* now = stateOf<ListViewState>(hwnd);
                      int columns = 0;
                      if (now)
                          for (const LvColumn& c : now->columns) columns += std::max(0, c.width);
                      v.range = now ? static_cast<int>(now->items.size()) : 0;
                      v.page = std::max(1, (height - lvHeader(hwnd)) / kItemHeight);
                      h.range = columns;
                      h.page = width;
                  });
}

bool lvSetState(HWND hwnd, int i, UINT state, UINT mask) {
    auto* s = stateOf<ListViewState>(hwnd);
    LvItem& it = s->items[static_cast<size_t>(i)];
    UINT nw = (it.state & ~mask) | (state & mask);
    if (nw == it.state) return true;
    NMLISTVIEW nm{};
    nm.hdr.code = LVN_ITEMCHANGING;
    nm.iItem = i;
    nm.uNewState = nw;
    nm.uOldState = it.state;
    nm.uChanged = LVIF_STATE;
    nm.lParam = it.param;
    if (notifyParent(hwnd, nm.hdr)) return false;
    s = stateOf<ListViewState>(hwnd);
    if (!s || i >= static_cast<int>(s->items.size())) return false;
    s->items[static_cast<size_t>(i)].state = nw;
    nm.hdr.code = LVN_ITEMCHANGED;
    notifyParent(hwnd, nm.hdr);
    if (Window* w = win(hwnd)) w->needsPaint = true;
    return true;
}

constexpr int kCheckBox = 16; // width of the check-box column of list views and trees

// State image 1 is unchecked, 2 checked (LVS_EX_CHECKBOXES, TVS_CHECKBOXES).
UINT toggledCheck(UINT state) { return (state & 0xF000u) == 0x2000u ? 0x1000u : 0x2000u; }

void lvToggleCheck(HWND hwnd, int i) {
    auto* s = stateOf<ListViewState>(hwnd);
    lvSetState(hwnd, i, toggledCheck(s->items[static_cast<size_t>(i)].state), LVIS_STATEIMAGEMASK);
}

void lvSelectOnly(HWND hwnd, int index) {
    auto* s = stateOf<ListViewState>(hwnd);
    for (int i = 0; i < static_cast<int>(s->items.size()); ++i) {
        if (i == index) continue;
        if (s->items[static_cast<size_t>(i)].state & (LVIS_SELECTED | LVIS_FOCUSED))
            lvSetState(hwnd, i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        s = stateOf<ListViewState>(hwnd);
    }
    if (index >= 0) lvSetState(hwnd, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

LRESULT listViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = stateOf<ListViewState>(hwnd);
    Window* w = win(hwnd);
    if (!s || !w) return 0;
    int n = static_cast<int>(s->items.size());
    auto valid = [&](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < n; };
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LVM_INSERTCOLUMNW: {
        auto* c = reinterpret_cast<const LVCOLUMNW*>(lParam);
        if (!c) return -1;
        LvColumn col;
        if ((c->mask & LVCF_TEXT) && c->pszText) col.text = c->pszText;
        if (c->mask & LVCF_WIDTH) col.width = c->cx;
        if (c->mask & LVCF_FMT) col.fmt = c->fmt;
        size_t at = std::min(static_cast<size_t>(wParam), s->columns.size());
        s->columns.insert(s->columns.begin() + static_cast<long>(at), col);
        w->needsPaint = true;
        return static_cast<LRESULT>(at);
    }
    case LVM_SETCOLUMNW:
    case LVM_GETCOLUMNW: {
        auto* c = reinterpret_cast<LVCOLUMNW*>(lParam);
        if (!c || wParam >= s->columns.size()) return FALSE;
        LvColumn& col = s->columns[wParam];
        if (msg == LVM_SETCOLUMNW) {
            if ((c->mask & LVCF_TEXT) && c->pszText) col.text = c->pszText;
            if (c->mask & LVCF_WIDTH) col.width = c->cx;
            if (c->mask & LVCF_FMT) col.fmt = c->fmt;
        } else {
            if (c->mask & LVCF_TEXT) copyOut(col.text, c->pszText, c->cchTextMax);
            if (c->mask & LVCF_WIDTH) c->cx = col.width;
            if (c->mask & LVCF_FMT) c->fmt = col.fmt;
        }
        return TRUE;
    }
    case LVM_DELETECOLUMN:
        if (wParam >= s->columns.size()) return FALSE;
        s->columns.erase(s->columns.begin() + static_cast<long>(wParam));
        return TRUE;
    case LVM_GETCOLUMNWIDTH: return wParam < s->columns.size() ? s->columns[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH:
        if (wParam >= s->columns.size()) return FALSE;
        s->columns[wParam].width = static_cast<int>(static_cast<SHORT>(LOWORD(lParam)));
        return TRUE;
    case LVM_INSERTITEMW: {
        auto* it = reinterpret_cast<const LVITEMW*>(lParam);
        if (!it) return -1;
        LvItem item;
        item.texts.assign(1, (it->mask & LVIF_TEXT) && it->pszText ? it->pszText : L"");
        if (it->mask & LVIF_PARAM) item.param = it->lParam;
        if (it->mask & LVIF_IMAGE) item.image = it->iImage;
        if (it->mask & LVIF_STATE) item.state = it->state & it->stateMask;
        // With check boxes every item starts with state image 1 (unchecked).
        if ((s->exStyle & LVS_EX_CHECKBOXES) && !(item.state & LVIS_STATEIMAGEMASK)) item.state |= 0x1000;
        int at = std::clamp(it->iItem, 0, n);
        s->items.insert(s->items.begin() + at, item);
        w->needsPaint = true;
        return at;
    }
    case LVM_SETITEMW:
    case LVM_GETITEMW: {
        auto* it = reinterpret_cast<LVITEMW*>(lParam);
        if (!it || !valid(static_cast<WPARAM>(it->iItem)) || it->iSubItem < 0) return FALSE;
        LvItem& item = s->items[static_cast<size_t>(it->iItem)];
        if (msg == LVM_SETITEMW) {
            if ((it->mask & LVIF_TEXT)) {
                if (item.texts.size() <= static_cast<size_t>(it->iSubItem))
                    item.texts.resize(static_cast<size_t>(it->iSubItem) + 1);
                item.texts[static_cast<size_t>(it->iSubItem)] = it->pszText ? it->pszText : L"";
            }
            if (it->mask & LVIF_PARAM) item.param = it->lParam;
            if (it->mask & LVIF_IMAGE) item.image = it->iImage;
            w->needsPaint = true;
            if (it->mask & LVIF_STATE) return lvSetState(hwnd, it->iItem, it->state, it->stateMask) ? TRUE : FALSE;
        } else {
            if (it->mask & LVIF_TEXT)
                copyOut(static_cast<size_t>(it->iSubItem) < item.texts.size()
                            ? item.texts[static_cast<size_t>(it->iSubItem)]
                            : L"",
                        it->pszText, it->cchTextMax);
            if (it->mask & LVIF_PARAM) it->lParam = item.param;
            if (it->mask & LVIF_IMAGE) it->iImage = item.image;
            if (it->mask & LVIF_STATE) it->state = item.state & it->stateMask;
        }
        return TRUE;
    }
    case LVM_SETITEMTEXTW:
    case LVM_GETITEMTEXTW: {
        auto* it = reinterpret_cast<LVITEMW*>(lParam);
        if (!it || !valid(wParam) || it->iSubItem < 0) return msg == LVM_GETITEMTEXTW ? 0 : FALSE;
        LvItem& item = s->items[wParam];
        if (msg == LVM_SETITEMTEXTW) {
            if (item.texts.size() <= static_cast<size_t>(it->iSubItem))
                item.texts.resize(static_cast<size_t>(it->iSubItem) + 1);
            item.texts[static_cast<size_t>(it->iSubItem)] = it->pszText ? it->pszText : L"";
            w->needsPaint = true;
            return TRUE;
        }
        std::wstring t =
            static_cast<size_t>(it->iSubItem) < item.texts.size() ? item.texts[static_cast<size_t>(it->iSubItem)] : L"";
        copyOut(t, it->pszText, it->cchTextMax);
        return static_cast<LRESULT>(
            std::min<size_t>(t.size(), it->cchTextMax > 0 ? static_cast<size_t>(it->cchTextMax - 1) : 0));
    }
    case LVM_DELETEITEM: {
        if (!valid(wParam)) return FALSE;
        NMLISTVIEW nm{};
        nm.hdr.code = LVN_DELETEITEM;
        nm.iItem = static_cast<int>(wParam);
        nm.lParam = s->items[wParam].param;
        notifyParent(hwnd, nm.hdr);
        if ((s = stateOf<ListViewState>(hwnd)) == nullptr || wParam >= s->items.size()) return FALSE;
        s->items.erase(s->items.begin() + static_cast<long>(wParam));
        w->needsPaint = true;
        return TRUE;
    }
    case LVM_DELETEALLITEMS:
        s->items.clear();
        s->top = 0;
        w->needsPaint = true;
        return TRUE;
    case LVM_GETITEMCOUNT: return n;
    case LVM_SETITEMCOUNT: return TRUE;
    case LVM_GETNEXTITEM: {
        int start = static_cast<int>(static_cast<intptr_t>(wParam));
        UINT flags = static_cast<UINT>(lParam);
        for (int i = start + 1; i < n; ++i) {
            UINT stt = s->items[static_cast<size_t>(i)].state;
            if (flags == LVNI_ALL || ((flags & LVNI_SELECTED) && (stt & LVIS_SELECTED)) ||
                ((flags & LVNI_FOCUSED) && (stt & LVIS_FOCUSED)))
                return i;
        }
        return -1;
    }
    case LVM_SETITEMSTATE: {
        auto* it = reinterpret_cast<const LVITEMW*>(lParam);
        if (!it) return FALSE;
        int i = static_cast<int>(static_cast<intptr_t>(wParam));
        if (i == -1) {
            for (int k = 0; k < n; ++k) lvSetState(hwnd, k, it->state, it->stateMask);
            return TRUE;
        }
        if (!valid(wParam)) return FALSE;
        if ((it->state & it->stateMask & LVIS_SELECTED) && (w->style & LVS_SINGLESEL)) {
            for (int k = 0; k < n; ++k)
                if (k != i) lvSetState(hwnd, k, 0, LVIS_SELECTED);
        }
        return lvSetState(hwnd, i, it->state, it->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE: return valid(wParam) ? (s->items[wParam].state & static_cast<UINT>(lParam)) : 0;
    case LVM_GETSELECTEDCOUNT:
        return static_cast<LRESULT>(std::count_if(s->items.begin(), s->items.end(),
                                                  [](const LvItem& i) { return (i.state & LVIS_SELECTED) != 0; }));
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = s->exStyle;
        DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
        s->exStyle = (s->exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return s->exStyle;
    case LVM_GETITEMRECT: {
        if (!valid(wParam) || !lParam) return FALSE;
        RECT c{};
        GetClientRect(hwnd, &c);
        int y = lvHeader(hwnd) + (static_cast<int>(wParam) - s->top) * kItemHeight;
        *reinterpret_cast<RECT*>(lParam) = RECT{0, y, c.right, y + kItemHeight};
        return TRUE;
    }
    case LVM_HITTEST: {
        auto* h = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!h) return -1;
        int y = h->pt.y - lvHeader(hwnd);
        int i = y >= 0 ? s->top + y / kItemHeight : -1;
        h->iItem = i >= 0 && i < n ? i : -1;
        h->iSubItem = 0;
        h->flags = h->iItem >= 0 ? LVHT_ONITEM : 1;
        return h->iItem;
    }
    case LVM_ENSUREVISIBLE: {
        if (!valid(wParam)) return FALSE;
        lvFit(hwnd); // the rows that fit with the bars the items need
        if ((s = stateOf<ListViewState>(hwnd)) == nullptr) return FALSE;
        s->top = rowIntoView(s->top, static_cast<int>(wParam), lvRows(hwnd));
        w->needsPaint = true;
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!IsWindowEnabled(hwnd)) return 0;
        SetFocus(hwnd);
        if (msg == WM_LBUTTONDOWN && GET_Y_LPARAM(lParam) < lvHeader(hwnd)) {
            // A click on a column header (the header scrolls with the columns).
            int x = GET_X_LPARAM(lParam) + s->left, left = 0;
            for (size_t k = 0; k < s->columns.size(); ++k) {
                if (x >= left && x < left + s->columns[k].width) {
                    NMLISTVIEW nm{};
                    nm.hdr.code = LVN_COLUMNCLICK;
                    nm.iItem = -1;
                    nm.iSubItem = static_cast<int>(k);
                    notifyParent(hwnd, nm.hdr);
                    break;
                }
                left += s->columns[k].width;
            }
            return 0;
        }
        LVHITTESTINFO h{pointOf(lParam), 0, -1, 0};
        SendMessageW(hwnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&h));
        if (msg == WM_LBUTTONDOWN && h.iItem >= 0 && (s->exStyle & LVS_EX_CHECKBOXES) && h.pt.x < kCheckBox)
            lvToggleCheck(hwnd, h.iItem);
        if (msg != WM_LBUTTONDBLCLK && h.iItem >= 0) lvSelectOnly(hwnd, h.iItem);
        NMITEMACTIVATE nm{};
        nm.hdr.code = msg == WM_LBUTTONDOWN ? NM_CLICK : msg == WM_RBUTTONDOWN ? NM_RCLICK : NM_DBLCLK;
        nm.iItem = h.iItem;
        nm.ptAction = h.pt;
        notifyParent(hwnd, nm.hdr);
        return 0;
    }
    case WM_KEYDOWN: {
        int cur = static_cast<int>(SendMessageW(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        if (wParam == VK_SPACE && cur >= 0 && (s->exStyle & LVS_EX_CHECKBOXES)) {
            lvToggleCheck(hwnd, cur);
            return 0;
        }
        int i = cur;
        if (wParam == VK_DOWN) i = std::min(n - 1, cur + 1);
        else if (wParam == VK_UP) i = std::max(0, cur - 1);
        else if (wParam == VK_HOME) i = 0;
        else if (wParam == VK_END) i = n - 1;
        else return 0;
        if (n > 0 && i != cur) lvSelectOnly(hwnd, i);
        if ((s = stateOf<ListViewState>(hwnd)) != nullptr) s->top = rowIntoView(s->top, i, lvRows(hwnd));
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL: scrollRowsBy(hwnd, w, *s, msg, wParam, [&] { return lvRows(hwnd); }); return 0;
    default: return controlDefaultProc(hwnd, msg, wParam, lParam);
    }
}

// The messages after which a list view's bars follow its items and columns again.
LRESULT listViewWithBars(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const LRESULT answer = listViewProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE:
    case WM_SIZE:
    case LVM_INSERTCOLUMNW:
    case LVM_SETCOLUMNW:
    case LVM_DELETECOLUMN:
    case LVM_SETCOLUMNWIDTH:
    case LVM_INSERTITEMW:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_ENSUREVISIBLE:
    case WM_KEYDOWN:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
        if (IsWindow(hwnd)) lvFit(hwnd);
        break;
    default: break;
    }
    return answer;
}

// ---------------------------------------------------------------- tree view

struct TreeNode {
    std::wstring text;
    uintptr_t parent = 0;
    std::vector<uintptr_t> children;
    UINT state = 0;
    LPARAM param = 0;
    int image = 0, selectedImage = 0, cChildren = 0;
};
struct TreeState : ControlState {
    std::unordered_map<uintptr_t, TreeNode> nodes;
    std::vector<uintptr_t> roots;
    uintptr_t next = 0x100;
    uintptr_t caret = 0;
    int top = 0;
    int left = 0;                     // the pixels scrolled away to the left
    HIMAGELIST images = nullptr;      // TVSIL_NORMAL: an icon before each text
    HIMAGELIST stateImages = nullptr; // TVSIL_STATE: drawn for a state image index above 0
};

uintptr_t key(HTREEITEM h) { return reinterpret_cast<uintptr_t>(h); }
HTREEITEM item(uintptr_t k) { return reinterpret_cast<HTREEITEM>(k); }

std::vector<uintptr_t>& siblingsOf(TreeState& s, uintptr_t parent) {
    return parent ? s.nodes[parent].children : s.roots;
}

// The visible rows: pre-order over expanded nodes, with their depth.
void visibleRows(TreeState& s, const std::vector<uintptr_t>& level, int depth,
                 std::vector<std::pair<uintptr_t, int>>& out) {
    for (uintptr_t k : level) {
        out.push_back({k, depth});
        TreeNode& n = s.nodes[k];
        if (n.state & TVIS_EXPANDED) visibleRows(s, n.children, depth + 1, out);
    }
}

void treeErase(TreeState& s, uintptr_t k, HWND hwnd) {
    TreeNode n = s.nodes[k];
    for (uintptr_t c : n.children) treeErase(s, c, hwnd);
    NMTREEVIEWW nm{};
    nm.hdr.code = TVN_DELETEITEMW;
    nm.itemOld.hItem = item(k);
    nm.itemOld.lParam = n.param;
    notifyParent(hwnd, nm.hdr);
    if (s.caret == k) s.caret = 0;
    s.nodes.erase(k);
}

bool treeSelect(HWND hwnd, uintptr_t k, UINT action) {
    auto* s = stateOf<TreeState>(hwnd);
    if (s->caret == k) return true;
    NMTREEVIEWW nm{};
    nm.hdr.code = TVN_SELCHANGINGW;
    nm.action = action;
    nm.itemOld.hItem = item(s->caret);
    nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    if (s->caret) nm.itemOld.lParam = s->nodes[s->caret].param;
    nm.itemNew.hItem = item(k);
    nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM;
    if (k) nm.itemNew.lParam = s->nodes[k].param;
    if (notifyParent(hwnd, nm.hdr)) return false;
    s = stateOf<TreeState>(hwnd);
    if (!s) return false;
    if (s->caret && s->nodes.count(s->caret)) s->nodes[s->caret].state &= ~static_cast<UINT>(TVIS_SELECTED);
    s->caret = k;
    if (k) s->nodes[k].state |= TVIS_SELECTED;
    nm.hdr.code = TVN_SELCHANGEDW;
    notifyParent(hwnd, nm.hdr);
    if (Window* w = win(hwnd)) w->needsPaint = true;
    return true;
}

bool treeExpand(HWND hwnd, uintptr_t k, UINT code) {
    auto* s = stateOf<TreeState>(hwnd);
    if (!s->nodes.count(k)) return false;
    TreeNode& n = s->nodes[k];
    bool open = (n.state & TVIS_EXPANDED) != 0;
    bool want = code == TVE_EXPAND ? true : code == TVE_COLLAPSE ? false : !open;
    if (want == open) return true;
    NMTREEVIEWW nm{};
    nm.hdr.code = TVN_ITEMEXPANDINGW;
    nm.action = want ? TVE_EXPAND : TVE_COLLAPSE;
    nm.itemNew.hItem = item(k);
    nm.itemNew.lParam = n.param;
    nm.itemNew.state = n.state;
    if (notifyParent(hwnd, nm.hdr)) return false;
    s = stateOf<TreeState>(hwnd);
    if (!s || !s->nodes.count(k)) return false;
    if (want) s->nodes[k].state |= TVIS_EXPANDED;
    else s->nodes[k].state &= ~static_cast<UINT>(TVIS_EXPANDED);
    nm.hdr.code = TVN_ITEMEXPANDEDW;
    notifyParent(hwnd, nm.hdr);
    if (Window* w = win(hwnd)) w->needsPaint = true;
    return true;
}

// The room an item's icon takes before its text: the image width and a gap of 3.
int treeIconRoom(HWND hwnd) {
    auto* s = stateOf<TreeState>(hwnd);
    return s && s->images && s->images->cx > 0 ? s->images->cx + 3 : 0;
}

int treeIndentOf(HWND hwnd, int depth) {
    DWORD style = win(hwnd)->style;
    return (depth + ((style & TVS_LINESATROOT) ? 1 : 0)) * kTreeIndent + ((style & TVS_CHECKBOXES) ? kCheckBox : 0) +
           treeIconRoom(hwnd);
}

int treeRows(HWND hwnd) {
    RECT c{};
    GetClientRect(hwnd, &c);
    return std::max(1, static_cast<int>(c.bottom) / kItemHeight);
}

// The row of an item among the shown ones (-1 when a parent is collapsed).
int treeRowOf(TreeState& s, uintptr_t k) {
    std::vector<std::pair<uintptr_t, int>> rows;
    visibleRows(s, s.roots, 0, rows);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].first == k) return static_cast<int>(i);
    return -1;
}

// A tree's bars come when its shown rows need more than fit or the widest of them (its indent,
// icon and text) more width than it has, and go when they do not (never with TVS_NOSCROLL, the
// horizontal one never with TVS_NOHSCROLL).
void treeFit(HWND hwnd) {
    auto* s = stateOf<TreeState>(hwnd);
    Window* w = win(hwnd);
    if (!s || !w) return;
    const BarShown shown = (w->style & TVS_NOSCROLL) ? BarShown::Never : BarShown::WhenNeeded;
    const BarShown across = (w->style & TVS_NOHSCROLL) ? BarShown::Never : shown;
    fitScrollBars(hwnd, BarContent{shown, 0, 0, &s->top}, BarContent{across, 0, 0, &s->left},
                  [hwnd](int width, int height, BarContent& v, BarContent& h) {
                      auto* now = stateOf<TreeState>(hwnd);
                      int count = 0, widest = 0;
                      if (now) {
                          std::vector<std::pair<uintptr_t, int>> rows;
                          visibleRows(*now, now->roots, 0, rows);
                          for (const auto& [k, depth] : rows)
                              widest =
                                  std::max(widest, treeIndentOf(hwnd, depth) + 2 +
                                                       kvwin::textWidth(now->nodes[k].text, fontHeightOf(hwnd)) + 4);
                          count = static_cast<int>(rows.size());
                      }
                      v.range = count;
                      v.page = std::max(1, height / kItemHeight);
                      h.range = widest;
                      h.page = width;
                  });
}

void drawListImage(HDC dc, HIMAGELIST list, int index, int x, int y) {
    if (!list || index < 0 || index >= static_cast<int>(list->images.size())) return;
    HBITMAP bmp = list->images[static_cast<size_t>(index)];
    if (!bmp) return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bmp);
    if (list->mask == 0xFFFFFFFF) BitBlt(dc, x, y, list->cx, list->cy, mem, 0, 0, SRCCOPY);
    else TransparentBlt(dc, x, y, list->cx, list->cy, mem, 0, 0, list->cx, list->cy, list->mask);
    SelectObject(mem, old);
    DeleteDC(mem);
}

LRESULT treeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = stateOf<TreeState>(hwnd);
    Window* w = win(hwnd);
    if (!s || !w) return 0;
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case TVM_INSERTITEMW: {
        auto* ins = reinterpret_cast<const TVINSERTSTRUCTW*>(lParam);
        if (!ins) return 0;
        uintptr_t parent = ins->hParent == TVI_ROOT || !ins->hParent ? 0 : key(ins->hParent);
        if (parent && !s->nodes.count(parent)) return 0;
        TreeNode n;
        n.parent = parent;
        const TVITEMW& it = ins->item;
        if ((it.mask & TVIF_TEXT) && it.pszText) n.text = it.pszText;
        if (it.mask & TVIF_PARAM) n.param = it.lParam;
        if (it.mask & TVIF_IMAGE) n.image = it.iImage;
        if (it.mask & TVIF_SELECTEDIMAGE) n.selectedImage = it.iSelectedImage;
        if (it.mask & TVIF_CHILDREN) n.cChildren = it.cChildren;
        if (it.mask & TVIF_STATE) n.state = it.state & it.stateMask & ~static_cast<UINT>(TVIS_SELECTED);
        if ((w->style & TVS_CHECKBOXES) && !(n.state & TVIS_STATEIMAGEMASK)) n.state |= 0x1000;
        uintptr_t k = s->next++;
        s->nodes[k] = n;
        auto& sib = siblingsOf(*s, parent);
        if (ins->hInsertAfter == TVI_FIRST) {
            sib.insert(sib.begin(), k);
        } else if (ins->hInsertAfter == TVI_SORT) {
            auto pos = std::find_if(sib.begin(), sib.end(),
                                    [&](uintptr_t o) { return lowerOf(s->nodes[o].text) > lowerOf(n.text); });
            sib.insert(pos, k);
        } else if (ins->hInsertAfter == TVI_LAST || !ins->hInsertAfter) {
            sib.push_back(k);
        } else {
            auto pos = std::find(sib.begin(), sib.end(), key(ins->hInsertAfter));
            sib.insert(pos == sib.end() ? pos : pos + 1, k);
        }
        w->needsPaint = true;
        return reinterpret_cast<LRESULT>(item(k));
    }
    case TVM_DELETEITEM: {
        uintptr_t k = key(reinterpret_cast<HTREEITEM>(lParam));
        if (reinterpret_cast<HTREEITEM>(lParam) == TVI_ROOT || k == 0) {
            auto roots = s->roots;
            for (uintptr_t r : roots) treeErase(*s, r, hwnd);
            s->roots.clear();
            s->caret = 0;
            w->needsPaint = true;
            return TRUE;
        }
        if (!s->nodes.count(k)) return FALSE;
        uintptr_t parent = s->nodes[k].parent;
        auto& sib = siblingsOf(*s, parent);
        sib.erase(std::remove(sib.begin(), sib.end(), k), sib.end());
        treeErase(*s, k, hwnd);
        w->needsPaint = true;
        return TRUE;
    }
    case TVM_GETCOUNT: return static_cast<LRESULT>(s->nodes.size());
    case TVM_SETIMAGELIST: {
        HIMAGELIST& slot = wParam == TVSIL_STATE ? s->stateImages : s->images;
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lParam);
        w->needsPaint = true;
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? s->stateImages : s->images);
    case TVM_GETNEXTITEM: {
        uintptr_t k = key(reinterpret_cast<HTREEITEM>(lParam));
        switch (wParam) {
        case TVGN_ROOT: return s->roots.empty() ? 0 : reinterpret_cast<LRESULT>(item(s->roots.front()));
        case TVGN_CARET: return reinterpret_cast<LRESULT>(item(s->caret));
        default: break;
        }
        if (!s->nodes.count(k)) return 0;
        TreeNode& n = s->nodes[k];
        if (wParam == TVGN_CHILD) return n.children.empty() ? 0 : reinterpret_cast<LRESULT>(item(n.children.front()));
        if (wParam == TVGN_PARENT) return reinterpret_cast<LRESULT>(item(n.parent));
        auto& sib = siblingsOf(*s, n.parent);
        auto pos = std::find(sib.begin(), sib.end(), k);
        if (wParam == TVGN_NEXT) return pos + 1 < sib.end() ? reinterpret_cast<LRESULT>(item(*(pos + 1))) : 0;
        if (wParam == TVGN_PREVIOUS) return pos > sib.begin() ? reinterpret_cast<LRESULT>(item(*(pos - 1))) : 0;
        return 0;
    }
    case TVM_SELECTITEM:
        if (wParam != TVGN_CARET) return FALSE;
        if (lParam && !s->nodes.count(key(reinterpret_cast<HTREEITEM>(lParam)))) return FALSE;
        return treeSelect(hwnd, key(reinterpret_cast<HTREEITEM>(lParam)), TVC_UNKNOWN) ? TRUE : FALSE;
    case TVM_EXPAND:
        return treeExpand(hwnd, key(reinterpret_cast<HTREEITEM>(lParam)), static_cast<UINT>(wParam) & 3) ? TRUE : FALSE;
    case TVM_GETITEMW:
    case TVM_SETITEMW: {
        auto* it = reinterpret_cast<TVITEMW*>(lParam);
        if (!it || !s->nodes.count(key(it->hItem))) return FALSE;
        TreeNode& n = s->nodes[key(it->hItem)];
        if (msg == TVM_SETITEMW) {
            if ((it->mask & TVIF_TEXT) && it->pszText) n.text = it->pszText;
            if (it->mask & TVIF_PARAM) n.param = it->lParam;
            if (it->mask & TVIF_IMAGE) n.image = it->iImage;
            if (it->mask & TVIF_SELECTEDIMAGE) n.selectedImage = it->iSelectedImage;
            if (it->mask & TVIF_CHILDREN) n.cChildren = it->cChildren;
            if (it->mask & TVIF_STATE) {
                UINT m = it->stateMask & ~static_cast<UINT>(TVIS_SELECTED);
                n.state = (n.state & ~m) | (it->state & m);
            }
            w->needsPaint = true;
        } else {
            if (it->mask & TVIF_TEXT) copyOut(n.text, it->pszText, it->cchTextMax);
            if (it->mask & TVIF_PARAM) it->lParam = n.param;
            if (it->mask & TVIF_IMAGE) it->iImage = n.image;
            if (it->mask & TVIF_SELECTEDIMAGE) it->iSelectedImage = n.selectedImage;
            if (it->mask & TVIF_CHILDREN) it->cChildren = n.children.empty() ? n.cChildren : 1;
            if (it->mask & TVIF_STATE) it->state = n.state & it->stateMask;
        }
        return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
        uintptr_t k = key(reinterpret_cast<HTREEITEM>(lParam));
        if (!s->nodes.count(k)) return FALSE;
        for (uintptr_t p = s->nodes[k].parent; p; p = s->nodes[p].parent) treeExpand(hwnd, p, TVE_EXPAND);
        // Then scrolled as little as it takes to show its row, with the bars its rows need.
        treeFit(hwnd);
        if ((s = stateOf<TreeState>(hwnd)) == nullptr) return FALSE;
        s->top = rowIntoView(s->top, treeRowOf(*s, k), treeRows(hwnd));
        w->needsPaint = true;
        return TRUE;
    }
    case TVM_GETITEMRECT: {
        if (!lParam) return FALSE;
        auto* r = reinterpret_cast<RECT*>(lParam);
        HTREEITEM asked = nullptr; // the caller put the item in the rectangle's first bytes
        std::memcpy(&asked, r, sizeof asked);
        uintptr_t k = key(asked);
        std::vector<std::pair<uintptr_t, int>> rows;
        visibleRows(*s, s->roots, 0, rows);
        RECT c{};
        GetClientRect(hwnd, &c);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].first != k) continue;
            int y = (static_cast<int>(i) - s->top) * kItemHeight;
            if (wParam) {
                int x = treeIndentOf(hwnd, rows[i].second) + 2 - s->left;
                *r = RECT{x, y, x + kvwin::textWidth(s->nodes[k].text, fontHeightOf(hwnd)) + 4, y + kItemHeight};
            } else {
                *r = RECT{0, y, c.right, y + kItemHeight};
            }
            return TRUE;
        }
        return FALSE;
    }
    case TVM_HITTEST: {
        auto* h = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!h) return 0;
        std::vector<std::pair<uintptr_t, int>> rows;
        visibleRows(*s, s->roots, 0, rows);
        int i = h->pt.y >= 0 ? s->top + h->pt.y / kItemHeight : -1;
        h->hItem = i >= 0 && i < static_cast<int>(rows.size()) ? item(rows[static_cast<size_t>(i)].first) : nullptr;
        h->flags = h->hItem ? TVHT_ONITEM : 1;
        if (h->hItem && s->images && s->images->cx > 0) {
            // With icons the parts of the row are told apart.
            const uintptr_t k = rows[static_cast<size_t>(i)].first;
            const int textLeft = treeIndentOf(hwnd, rows[static_cast<size_t>(i)].second) + 2 - s->left;
            const int iconLeft = textLeft - 2 - s->images->cx;
            const int textRight = textLeft + kvwin::textWidth(s->nodes[k].text, fontHeightOf(hwnd)) + 4;
            if (h->pt.x >= iconLeft && h->pt.x < iconLeft + s->images->cx) h->flags = TVHT_ONITEMICON;
            else if (h->pt.x >= textLeft && h->pt.x < textRight) h->flags = TVHT_ONITEMLABEL;
            else h->flags = h->pt.x < iconLeft ? TVHT_ONITEMINDENT : TVHT_ONITEMRIGHT;
        }
        return reinterpret_cast<LRESULT>(h->hItem);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
        if (!IsWindowEnabled(hwnd)) return 0;
        SetFocus(hwnd);
        TVHITTESTINFO h{pointOf(lParam), 0, nullptr};
        SendMessageW(hwnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&h));
        if (msg == WM_LBUTTONDOWN && h.hItem && (win(hwnd)->style & TVS_CHECKBOXES)) {
            // A click left of the text toggles the item's check box.
            RECT tr{};
            if (TreeView_GetItemRect(hwnd, h.hItem, &tr, TRUE) && h.pt.x < tr.left && h.pt.x >= tr.left - kCheckBox) {
                TreeNode& node = stateOf<TreeState>(hwnd)->nodes[key(h.hItem)];
                node.state = (node.state & ~static_cast<UINT>(TVIS_STATEIMAGEMASK)) | toggledCheck(node.state);
                win(hwnd)->needsPaint = true;
            }
        }
        if (msg == WM_LBUTTONDOWN && h.hItem && (win(hwnd)->style & TVS_HASBUTTONS)) {
            // The expand button lies one indent left of the item (and of its check box).
            RECT tr{};
            int checks = (win(hwnd)->style & TVS_CHECKBOXES) ? kCheckBox : 0;
            if (TreeView_GetItemRect(hwnd, h.hItem, &tr, TRUE)) {
                int buttonLeft = tr.left - 2 - checks - treeIconRoom(hwnd) - kTreeIndent;
                if (buttonLeft >= 0 && h.pt.x >= buttonLeft && h.pt.x < buttonLeft + kTreeIndent &&
                    !stateOf<TreeState>(hwnd)->nodes[key(h.hItem)].children.empty()) {
                    treeExpand(hwnd, key(h.hItem), TVE_TOGGLE);
                    return 0;
                }
            }
        }
        if (msg == WM_LBUTTONDOWN && h.hItem) treeSelect(hwnd, key(h.hItem), TVC_BYMOUSE);
        if (msg == WM_LBUTTONDBLCLK && h.hItem) treeExpand(hwnd, key(h.hItem), TVE_TOGGLE);
        NMHDR nm{};
        nm.code = msg == WM_LBUTTONDOWN ? NM_CLICK : msg == WM_RBUTTONDOWN ? NM_RCLICK : NM_DBLCLK;
        notifyParent(hwnd, nm);
        return 0;
    }
    case WM_KEYDOWN: {
        std::vector<std::pair<uintptr_t, int>> rows;
        visibleRows(*s, s->roots, 0, rows);
        int cur = -1;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].first == s->caret) cur = static_cast<int>(i);
        if (wParam == VK_DOWN && cur + 1 < static_cast<int>(rows.size()))
            treeSelect(hwnd, rows[static_cast<size_t>(cur + 1)].first, TVC_BYKEYBOARD);
        else if (wParam == VK_UP && cur > 0) treeSelect(hwnd, rows[static_cast<size_t>(cur - 1)].first, TVC_BYKEYBOARD);
        else if (wParam == VK_RIGHT && s->caret) treeExpand(hwnd, s->caret, TVE_EXPAND);
        else if (wParam == VK_LEFT && s->caret) treeExpand(hwnd, s->caret, TVE_COLLAPSE);
        if ((s = stateOf<TreeState>(hwnd)) != nullptr && s->caret)
            s->top = rowIntoView(s->top, treeRowOf(*s, s->caret), treeRows(hwnd));
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL: scrollRowsBy(hwnd, w, *s, msg, wParam, [&] { return treeRows(hwnd); }); return 0;
    default: return controlDefaultProc(hwnd, msg, wParam, lParam);
    }
}

// The messages after which a tree's bars follow its shown rows again. An item put under a
// collapsed parent changes no shown row.
LRESULT treeWithBars(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const LRESULT answer = treeProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case TVM_INSERTITEMW: {
        auto* s = stateOf<TreeState>(hwnd);
        if (!answer || !s) break;
        bool shown = true;
        for (uintptr_t p = s->nodes[key(reinterpret_cast<HTREEITEM>(answer))].parent; p && shown;
             p = s->nodes[p].parent)
            shown = (s->nodes[p].state & TVIS_EXPANDED) != 0;
        if (shown) treeFit(hwnd);
        break;
    }
    case TVM_SELECTITEM: {
        // The selected item is revealed (its collapsed parents expanded) and scrolled into view.
        auto* s = stateOf<TreeState>(hwnd);
        if (!answer || !s || !s->caret || !IsWindow(hwnd)) break;
        const uintptr_t selected = s->caret;
        std::vector<uintptr_t> parents;
        for (uintptr_t p = s->nodes[selected].parent; p; p = s->nodes[p].parent) parents.push_back(p);
        for (auto p = parents.rbegin(); p != parents.rend(); ++p) treeExpand(hwnd, *p, TVE_EXPAND);
        treeFit(hwnd);
        if ((s = stateOf<TreeState>(hwnd)) == nullptr) break;
        s->top = rowIntoView(s->top, treeRowOf(*s, s->caret), treeRows(hwnd));
        treeFit(hwnd);
        break;
    }
    case WM_CREATE:
    case WM_SIZE:
    case WM_SETFONT:
    case TVM_DELETEITEM:
    case TVM_EXPAND:
    case TVM_SETITEMW:
    case TVM_SETIMAGELIST:
    case TVM_ENSUREVISIBLE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
        if (IsWindow(hwnd)) treeFit(hwnd);
        break;
    default: break;
    }
    return answer;
}

// ---------------------------------------------------------------- tab control

struct TabItem {
    std::wstring text;
    LPARAM param = 0;
    int image = -1;
};
struct TabState : ControlState {
    std::vector<TabItem> items;
    int cur = -1;
    int first = 0; // the leftmost tab shown while the strip is scrolled
};

// Tabs that do not fit the strip: it scrolls, and two arrow buttons (each as wide as a
// scroll-bar arrow) stand at its right end over the tabs' row.
constexpr int kTabArrow = 17;

int tabWidth(HWND hwnd, const TabState& s, int index) {
    return kvwin::textWidth(s.items[static_cast<size_t>(index)].text, fontHeightOf(hwnd)) + 12;
}

int tabClientWidth(HWND hwnd) {
    RECT c{};
    GetClientRect(hwnd, &c);
    return c.right;
}

bool tabScrolls(HWND hwnd, const TabState& s) {
    int x = 2;
    for (int i = 0; i < static_cast<int>(s.items.size()); ++i) x += tabWidth(hwnd, s, i);
    return x > tabClientWidth(hwnd);
}

// The arrows' place (empty when the tabs fit); left half scrolls back, right half on.
RECT tabArrows(HWND hwnd, const TabState& s) {
    if (!tabScrolls(hwnd, s)) return RECT{};
    const int right = tabClientWidth(hwnd);
    return RECT{right - 2 * kTabArrow, 2, right, 2 + kTabHeight};
}

// Where the tabs shown end: at the arrows, or at the control's edge.
int tabLimit(HWND hwnd, const TabState& s) {
    RECT a = tabArrows(hwnd, s);
    return IsRectEmpty(&a) ? tabClientWidth(hwnd) : a.left;
}

RECT tabRect(HWND hwnd, int index) {
    auto* s = stateOf<TabState>(hwnd);
    int x = 2;
    for (int i = 0; i < index; ++i) x += tabWidth(hwnd, *s, i);
    for (int i = 0; i < std::min(s->first, static_cast<int>(s->items.size())); ++i) x -= tabWidth(hwnd, *s, i);
    return RECT{x, 2, x + tabWidth(hwnd, *s, index), 2 + kTabHeight};
}

// True when the last tab is shown whole, so that the strip scrolls no further on.
bool tabEndShown(HWND hwnd, const TabState& s) {
    const int n = static_cast<int>(s.items.size());
    return n == 0 || tabRect(hwnd, n - 1).right <= tabLimit(hwnd, s);
}

// Scrolls the strip as little as needed for the tab to show whole (from its left end when
// it is wider than the room there is).
void tabEnsureVisible(HWND hwnd, int index) {
    auto* s = stateOf<TabState>(hwnd);
    const int n = static_cast<int>(s->items.size());
    if (index < 0 || index >= n) return;
    if (!tabScrolls(hwnd, *s)) {
        s->first = 0;
        return;
    }
    if (index < s->first) s->first = index;
    while (s->first < index && tabRect(hwnd, index).right > tabLimit(hwnd, *s)) ++s->first;
    if (Window* w = win(hwnd)) w->needsPaint = true;
}

LRESULT tabProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = stateOf<TabState>(hwnd);
    Window* w = win(hwnd);
    if (!s || !w) return 0;
    int n = static_cast<int>(s->items.size());
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case TCM_INSERTITEMW: {
        auto* it = reinterpret_cast<const TCITEMW*>(lParam);
        if (!it) return -1;
        TabItem t;
        if ((it->mask & TCIF_TEXT) && it->pszText) t.text = it->pszText;
        if (it->mask & TCIF_PARAM) t.param = it->lParam;
        if (it->mask & TCIF_IMAGE) t.image = it->iImage;
        int at = std::clamp(static_cast<int>(wParam), 0, n);
        s->items.insert(s->items.begin() + at, t);
        if (s->cur < 0) s->cur = 0;
        else if (s->cur >= at && n > 0) ++s->cur;
        w->needsPaint = true;
        return at;
    }
    case TCM_SETITEMW:
    case TCM_GETITEMW: {
        auto* it = reinterpret_cast<TCITEMW*>(lParam);
        if (!it || static_cast<int>(wParam) >= n) return FALSE;
        TabItem& t = s->items[wParam];
        if (msg == TCM_SETITEMW) {
            if ((it->mask & TCIF_TEXT) && it->pszText) t.text = it->pszText;
            if (it->mask & TCIF_PARAM) t.param = it->lParam;
            if (it->mask & TCIF_IMAGE) t.image = it->iImage;
            w->needsPaint = true;
        } else {
            if (it->mask & TCIF_TEXT) copyOut(t.text, it->pszText, it->cchTextMax);
            if (it->mask & TCIF_PARAM) it->lParam = t.param;
            if (it->mask & TCIF_IMAGE) it->iImage = t.image;
        }
        return TRUE;
    }
    case TCM_DELETEITEM:
        if (static_cast<int>(wParam) >= n) return FALSE;
        s->items.erase(s->items.begin() + static_cast<long>(wParam));
        if (s->cur >= static_cast<int>(s->items.size())) s->cur = static_cast<int>(s->items.size()) - 1;
        w->needsPaint = true;
        return TRUE;
    case TCM_DELETEALLITEMS:
        s->items.clear();
        s->cur = -1;
        s->first = 0;
        return TRUE;
    case TCM_GETITEMCOUNT: return n;
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS: return s->cur;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
        int old = s->cur;
        if (static_cast<int>(wParam) >= n) return -1;
        s->cur = static_cast<int>(wParam);
        tabEnsureVisible(hwnd, s->cur);
        w->needsPaint = true;
        return old;
    }
    case TCM_GETITEMRECT:
        if (static_cast<int>(wParam) >= n || !lParam) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = tabRect(hwnd, static_cast<int>(wParam));
        return TRUE;
    case TCM_HITTEST: {
        auto* p = reinterpret_cast<POINT*>(lParam);
        RECT arrows = tabArrows(hwnd, *s);
        if (!p || PtInRect(&arrows, *p)) return -1;
        for (int i = std::max(0, s->first); i < n; ++i) {
            RECT r = tabRect(hwnd, i);
            if (PtInRect(&r, *p)) return i;
        }
        return -1;
    }
    case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) return 0;
        // Display area: below the tabs, inside a 2-pixel frame.
        if (wParam) {
            r->top -= kTabHeight + 2;
            InflateRect(r, 2, 2);
        } else {
            r->top += kTabHeight + 2;
            InflateRect(r, -2, -2);
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        if (!IsWindowEnabled(hwnd)) return 0;
        POINT p = pointOf(lParam);
        RECT arrows = tabArrows(hwnd, *s);
        if (PtInRect(&arrows, p)) {
            // The arrows scroll the strip by one tab; the selection stays.
            if (p.x < arrows.left + kTabArrow) {
                if (s->first > 0) --s->first;
            } else if (!tabEndShown(hwnd, *s)) {
                ++s->first;
            }
            w->needsPaint = true;
            return 0;
        }
        int hit = static_cast<int>(SendMessageW(hwnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&p)));
        if (hit < 0) return 0;
        SetFocus(hwnd);
        if (hit == s->cur) return 0;
        NMHDR nm{};
        nm.code = TCN_SELCHANGING;
        if (notifyParent(hwnd, nm)) return 0; // vetoed
        if ((s = stateOf<TabState>(hwnd)) == nullptr) return 0;
        s->cur = hit;
        tabEnsureVisible(hwnd, hit);
        win(hwnd)->needsPaint = true;
        nm.code = TCN_SELCHANGE;
        notifyParent(hwnd, nm);
        return 0;
    }
    case WM_KEYDOWN: {
        int i = s->cur;
        if (wParam == VK_RIGHT) ++i;
        else if (wParam == VK_LEFT) --i;
        else return 0;
        if (i < 0 || i >= n) return 0;
        NMHDR nm{};
        nm.code = TCN_SELCHANGING;
        if (notifyParent(hwnd, nm)) return 0;
        if ((s = stateOf<TabState>(hwnd)) == nullptr) return 0;
        s->cur = i;
        tabEnsureVisible(hwnd, i);
        nm.code = TCN_SELCHANGE;
        notifyParent(hwnd, nm);
        return 0;
    }
    default: return controlDefaultProc(hwnd, msg, wParam, lParam);
    }
}

// ---------------------------------------------------------------- progress, trackbar, up-down

struct RangeState : ControlState {
    int lo = 0, hi = 100, pos = 0, step = 10, page = 10, line = 1;
    HWND buddy = nullptr;
};

LRESULT progressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = stateOf<RangeState>(hwnd);
    if (!s) return 0;
    int old = s->pos;
    switch (msg) {
    case PBM_SETRANGE: {
        LRESULT r = MAKELONG(s->lo, s->hi);
        s->lo = LOWORD(lParam);
        s->hi = HIWORD(lParam);
        return r;
    }
    case PBM_SETRANGE32: {
        LRESULT r = MAKELONG(s->lo, s->hi);
        s->lo = static_cast<int>(wParam);
        s->hi = static_cast<int>(lParam);
        return r;
    }
    case PBM_GETRANGE: return wParam ? s->lo : s->hi;
    case PBM_SETPOS: s->pos = std::clamp(static_cast<int>(wParam), s->lo, s->hi); break;
    case PBM_DELTAPOS: s->pos = std::clamp(s->pos + static_cast<int>(wParam), s->lo, s->hi); break;
    case PBM_SETSTEP: {
        int o = s->step;
        s->step = static_cast<int>(wParam);
        return o;
    }
    case PBM_STEPIT: s->pos = s->pos + s->step > s->hi ? s->lo + (s->pos + s->step - s->hi) : s->pos + s->step; break;
    case PBM_GETPOS: return s->pos;
    default: return controlDefaultProc(hwnd, msg, wParam, lParam);
    }
    win(hwnd)->needsPaint = true;
    return old;
}

LRESULT trackbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = stateOf<RangeState>(hwnd);
    Window* w = win(hwnd);
    if (!s || !w) return 0;
    bool vert = (w->style & TBS_VERT) != 0;
    HWND parent = w->parent;
    auto scrollParent = [&](int code) {
        RangeState* now = stateOf<RangeState>(hwnd);
        if (now)
            SendMessageW(parent, vert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, now->pos),
                         reinterpret_cast<LPARAM>(hwnd));
    };
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case TBM_GETPOS: return s->pos;
    case TBM_GETRANGEMIN: return s->lo;
    case TBM_GETRANGEMAX: return s->hi;
    case TBM_SETPOS:
        s->pos = std::clamp(static_cast<int>(lParam), s->lo, s->hi);
        w->needsPaint = true;
        return 0;
    case TBM_SETRANGE:
        s->lo = static_cast<SHORT>(LOWORD(lParam));
        s->hi = static_cast<SHORT>(HIWORD(lParam));
        s->pos = std::clamp(s->pos, s->lo, s->hi);
        return 0;
    case TBM_SETRANGEMIN:
        s->lo = static_cast<int>(lParam);
        s->pos = std::max(s->pos, s->lo);
        return 0;
    case TBM_SETRANGEMAX:
        s->hi = static_cast<int>(lParam);
        s->pos = std::min(s->pos, s->hi);
        return 0;
    case TBM_SETPAGESIZE: {
        int o = s->page;
        s->page = static_cast<int>(lParam);
        return o;
    }
    case TBM_SETLINESIZE: {
        int o = s->line;
        s->line = static_cast<int>(lParam);
        return o;
    }
    case TBM_SETTICFREQ: return 0;
    case WM_KEYDOWN: {
        int old = s->pos;
        if (wParam == VK_RIGHT || wParam == VK_DOWN) s->pos = std::min(s->hi, s->pos + s->line);
        else if (wParam == VK_LEFT || wParam == VK_UP) s->pos = std::max(s->lo, s->pos - s->line);
        else if (wParam == VK_HOME) s->pos = s->lo;
        else if (wParam == VK_END) s->pos = s->hi;
        else return 0;
        if (old != s->pos) {
            w->needsPaint = true;
            scrollParent(s->pos > old ? TB_LINEDOWN : TB_LINEUP);
            scrollParent(TB_ENDTRACK);
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        // A click puts the thumb where the mouse is.
        SetFocus(hwnd);
        RECT c{};
        GetClientRect(hwnd, &c);
        int len = vert ? c.bottom : c.right, at = vert ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
        if (len <= 1) return 0;
        s->pos = std::clamp(s->lo + MulDiv(at, s->hi - s->lo, len - 1), s->lo, s->hi);
        w->needsPaint = true;
        scrollParent(TB_THUMBPOSITION);
        scrollParent(TB_ENDTRACK);
        return 0;
    }
    default: return controlDefaultProc(hwnd, msg, wParam, lParam);
    }
}

void updownStep(HWND hwnd, int delta) {
    auto* s = stateOf<RangeState>(hwnd);
    NMUPDOWN nm{};
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = s->pos;
    nm.iDelta = s->lo <= s->hi ? delta : -delta;
    if (notifyParent(hwnd, nm.hdr)) return; // vetoed
    if ((s = stateOf<RangeState>(hwnd)) == nullptr) return;
    Window* w = win(hwnd);
    int lo = std::min(s->lo, s->hi), hi = std::max(s->lo, s->hi);
    int next = s->pos + nm.iDelta;
    if (next > hi) next = (w->style & UDS_WRAP) ? lo : hi;
    if (next < lo) next = (w->style & UDS_WRAP) ? hi : lo;
    s->pos = next;
    if (s->buddy && (w->style & UDS_SETBUDDYINT)) SetWindowTextW(s->buddy, std::to_wstring(s->pos).c_str());
    SendMessageW(w->parent, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, s->pos), reinterpret_cast<LPARAM>(hwnd));
}

LRESULT updownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = stateOf<RangeState>(hwnd);
    Window* w = win(hwnd);
    if (!s || !w) return 0;
    switch (msg) {
    case WM_CREATE:
        s->lo = 100;
        s->hi = 0;
        if ((w->style & UDS_AUTOBUDDY) && w->parent) {
            HWND prev = GetWindow(hwnd, GW_HWNDPREV);
            if (prev) s->buddy = prev;
        }
        return 0;
    case UDM_SETRANGE:
        s->lo = static_cast<SHORT>(HIWORD(lParam));
        s->hi = static_cast<SHORT>(LOWORD(lParam));
        return 0;
    case UDM_GETRANGE: return MAKELONG(s->hi, s->lo);
    case UDM_SETRANGE32:
        s->lo = static_cast<int>(wParam);
        s->hi = static_cast<int>(lParam);
        return 0;
    case UDM_GETRANGE32:
        if (wParam) *reinterpret_cast<int*>(wParam) = s->lo;
        if (lParam) *reinterpret_cast<int*>(lParam) = s->hi;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int old = s->pos;
        s->pos = msg == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(lParam);
        if (s->buddy && (w->style & UDS_SETBUDDYINT)) SetWindowTextW(s->buddy, std::to_wstring(s->pos).c_str());
        return old;
    }
    case UDM_GETPOS: return MAKELONG(s->pos, 0);
    case UDM_GETPOS32: return s->pos;
    case UDM_SETBUDDY: {
        HWND o = s->buddy;
        s->buddy = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(o);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s->buddy);
    case WM_LBUTTONDOWN: {
        RECT c{};
        GetClientRect(hwnd, &c);
        updownStep(hwnd, GET_Y_LPARAM(lParam) < c.bottom / 2 ? 1 : -1);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_UP) updownStep(hwnd, 1);
        else if (wParam == VK_DOWN) updownStep(hwnd, -1);
        return 0;
    default: return controlDefaultProc(hwnd, msg, wParam, lParam);
    }
}

// ---------------------------------------------------------------- tooltips

struct Tool {
    HWND hwnd;
    UINT_PTR id;
    UINT flags;
    RECT rect;
    std::wstring text;
};
struct TooltipState : ControlState {
    std::vector<Tool> tools;
    bool active = true;
    int current = -1;
};

std::vector<HWND>& tooltipWindows() {
    static std::vector<HWND> t;
    return t;
}

bool toolContains(const Tool& t, HWND hwnd, POINT client) {
    if (t.flags & TTF_IDISHWND) return reinterpret_cast<HWND>(t.id) == hwnd;
    return t.hwnd == hwnd && PtInRect(&t.rect, client);
}

LRESULT tooltipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = stateOf<TooltipState>(hwnd);
    if (!s) return 0;
    auto find = [&](const TOOLINFOW* ti) {
        for (size_t i = 0; ti && i < s->tools.size(); ++i)
            if (s->tools[i].hwnd == ti->hwnd && s->tools[i].id == ti->uId) return static_cast<int>(i);
        return -1;
    };
    switch (msg) {
    case WM_CREATE: tooltipWindows().push_back(hwnd); return 0;
    case WM_DESTROY: {
        auto& t = tooltipWindows();
        t.erase(std::remove(t.begin(), t.end(), hwnd), t.end());
        return 0;
    }
    case TTM_ADDTOOLW: {
        auto* ti = reinterpret_cast<const TOOLINFOW*>(lParam);
        if (!ti) return FALSE;
        Tool t{ti->hwnd, ti->uId, ti->uFlags, ti->rect,
               ti->lpszText && !IS_INTRESOURCE(ti->lpszText) && ti->lpszText != reinterpret_cast<LPWSTR>(-1)
                   ? ti->lpszText
                   : L""};
        int i = find(ti);
        if (i >= 0) s->tools[static_cast<size_t>(i)] = t;
        else s->tools.push_back(t);
        return TRUE;
    }
    case TTM_DELTOOLW: {
        int i = find(reinterpret_cast<const TOOLINFOW*>(lParam));
        if (i >= 0) s->tools.erase(s->tools.begin() + i);
        if (s->current == i) s->current = -1;
        return 0;
    }
    case TTM_NEWTOOLRECTW: {
        auto* ti = reinterpret_cast<const TOOLINFOW*>(lParam);
        int i = find(ti);
        if (i >= 0) s->tools[static_cast<size_t>(i)].rect = ti->rect;
        return 0;
    }
    case TTM_UPDATETIPTEXTW: {
        auto* ti = reinterpret_cast<const TOOLINFOW*>(lParam);
        int i = find(ti);
        if (i >= 0)
            s->tools[static_cast<size_t>(i)].text = ti->lpszText && !IS_INTRESOURCE(ti->lpszText) ? ti->lpszText : L"";
        return 0;
    }
    case TTM_GETTEXTW: {
        auto* ti = reinterpret_cast<TOOLINFOW*>(lParam);
        int i = find(ti);
        if (i >= 0 && ti->lpszText) std::wcscpy(ti->lpszText, s->tools[static_cast<size_t>(i)].text.c_str());
        return 0;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(s->tools.size());
    case TTM_ACTIVATE:
        s->active = wParam != 0;
        if (!s->active) s->current = -1;
        return 0;
    case TTM_POP: s->current = -1; return 0;
    case TTM_RELAYEVENT: {
        auto* m = reinterpret_cast<const MSG*>(lParam);
        if (!m) return 0;
        if (m->message == WM_MOUSEMOVE) {
            s->current = -1;
            POINT p = pointOf(m->lParam);
            for (size_t i = 0; i < s->tools.size(); ++i)
                if (toolContains(s->tools[i], m->hwnd, p)) s->current = static_cast<int>(i);
        } else if (m->message == WM_LBUTTONDOWN || m->message == WM_RBUTTONDOWN) {
            s->current = -1; // a click hides the tip
        }
        return 0;
    }
    case TTM_SETMAXTIPWIDTH:
    case TTM_SETDELAYTIME:
    case TTM_TRACKPOSITION: return 0;
    case TTM_TRACKACTIVATE: {
        int i = find(reinterpret_cast<const TOOLINFOW*>(lParam));
        s->current = wParam && i >= 0 ? i : -1;
        return 0;
    }
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// ---------------------------------------------------------------- scroll bar

LRESULT scrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = win(hwnd);
    if (!w) return 0;
    bool vert = (w->style & SBS_VERT) != 0;
    auto notify = [&](int code) {
        SendMessageW(w->parent, vert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, GetScrollPos(hwnd, SB_CTL)),
                     reinterpret_cast<LPARAM>(hwnd));
    };
    switch (msg) {
    case SBM_SETPOS: return SetScrollPos(hwnd, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
    case SBM_GETPOS: return GetScrollPos(hwnd, SB_CTL);
    case SBM_SETRANGE:
        SetScrollRange(hwnd, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam), FALSE);
        return 0;
    case SBM_GETRANGE:
        return GetScrollRange(hwnd, SB_CTL, reinterpret_cast<int*>(wParam), reinterpret_cast<int*>(lParam));
    case SBM_SETSCROLLINFO:
        return SetScrollInfo(hwnd, SB_CTL, reinterpret_cast<const SCROLLINFO*>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO: return GetScrollInfo(hwnd, SB_CTL, reinterpret_cast<SCROLLINFO*>(lParam));
    case WM_LBUTTONDOWN: {
        RECT c{};
        GetClientRect(hwnd, &c);
        int at = vert ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam), len = vert ? c.bottom : c.right;
        int arrow = GetSystemMetrics(SM_CXVSCROLL);
        if (at < arrow) notify(SB_LINEUP);
        else if (at >= len - arrow) notify(SB_LINEDOWN);
        else notify(at < len / 2 ? SB_PAGEUP : SB_PAGEDOWN);
        notify(SB_ENDSCROLL);
        return 0;
    }
    default: return controlDefaultProc(hwnd, msg, wParam, lParam);
    }
}

void registerOne(const wchar_t* name, WNDPROC proc, int colorIndex) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(colorIndex + 1));
    RegisterClassExW(&wc);
}

// ---------------------------------------------------------------- painting

HBRUSH ctlColor(HWND hwnd, HDC dc, UINT msg) {
    Window* w = win(hwnd);
    HBRUSH b = nullptr;
    if (w && w->parent)
        b = reinterpret_cast<HBRUSH>(
            SendMessageW(w->parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    if (!b)
        b = reinterpret_cast<HBRUSH>(
            DefWindowProcW(hwnd, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    return b;
}

void drawTextAt(HDC dc, const std::wstring& t, RECT r, UINT fmt) { DrawTextW(dc, t.c_str(), -1, &r, fmt); }

// A picture button's image (BM_SETIMAGE) in the middle of its face, one pixel
// down and right while pressed. False when it has none to show.
bool drawButtonImage(HDC dc, const ButtonState& s, const RECT& face, bool down) {
    if (!s.image) return false;
    const int shift = down ? 1 : 0;
    if (s.imageType == IMAGE_ICON) {
        // An icon's hot spot is its middle: its size is twice that.
        ICONINFO info{};
        if (!GetIconInfo(static_cast<HICON>(s.image), &info)) return false;
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
        const int w = static_cast<int>(info.xHotspot) * 2, h = static_cast<int>(info.yHotspot) * 2;
        return DrawIconEx(dc, (face.left + face.right - w) / 2 + shift, (face.top + face.bottom - h) / 2 + shift,
                          static_cast<HICON>(s.image), w, h, 0, nullptr, DI_NORMAL) != FALSE;
    }
    HGDIOBJ bitmap = static_cast<HGDIOBJ>(s.image);
    BITMAP bm{};
    if (!GetObjectW(bitmap, sizeof bm, &bm)) return false;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(dc, (face.left + face.right - bm.bmWidth) / 2 + shift, (face.top + face.bottom - bm.bmHeight) / 2 + shift,
           bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    return true;
}

// A check box of a list-view or tree row at (x, y): a frame, crossed when checked.
void drawCheck(HDC dc, int x, int y, UINT state) {
    RECT box{x + 2, y + 2, x + 14, y + 14};
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if ((state & 0xF000u) != 0x2000u) return;
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, box.left + 2, box.top + 2, nullptr);
    LineTo(dc, box.right - 2, box.bottom - 2);
    MoveToEx(dc, box.right - 3, box.top + 2, nullptr);
    LineTo(dc, box.left + 1, box.bottom - 2);
    SelectObject(dc, old);
}

void drawRows(HDC dc, const RECT& c, int top, const std::vector<std::pair<std::wstring, bool>>& rows, int indentUnit,
              const std::vector<int>* indents) {
    for (size_t i = static_cast<size_t>(std::max(0, top)); i < rows.size(); ++i) {
        int y = c.top + (static_cast<int>(i) - top) * kItemHeight;
        if (y >= c.bottom) break;
        int x = c.left + 2 + (indents ? (*indents)[i] * indentUnit : 0);
        RECT r{x, y, c.right, y + kItemHeight};
        if (rows[i].second) {
            HBRUSH hb = GetSysColorBrush(COLOR_HIGHLIGHT);
            FillRect(dc, &r, hb);
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        }
        RECT tr{x + 2, y + 1, c.right, y + kItemHeight};
        drawTextAt(dc, rows[i].first, tr, DT_SINGLELINE | DT_NOPREFIX);
    }
}

} // namespace

void registerStandardClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    registerOne(WC_BUTTONW, buttonProc, COLOR_BTNFACE);
    registerOne(WC_EDITW, editWithBars, COLOR_WINDOW);
    registerOne(WC_STATICW, staticProc, COLOR_BTNFACE);
    registerOne(WC_LISTBOXW, listWithBars, COLOR_WINDOW);
    registerOne(WC_COMBOLBOXW, listWithBars, COLOR_WINDOW);
    registerOne(WC_COMBOBOXW, comboProc, COLOR_WINDOW);
    registerOne(WC_LISTVIEWW, listViewWithBars, COLOR_WINDOW);
    registerOne(WC_TREEVIEWW, treeWithBars, COLOR_WINDOW);
    registerOne(WC_TABCONTROLW, tabProc, COLOR_BTNFACE);
    registerOne(PROGRESS_CLASSW, progressProc, COLOR_BTNFACE);
    registerOne(TRACKBAR_CLASSW, trackbarProc, COLOR_BTNFACE);
    registerOne(UPDOWN_CLASSW, updownProc, COLOR_BTNFACE);
    registerOne(TOOLTIPS_CLASSW, tooltipProc, COLOR_INFOBK);
    registerOne(WC_SCROLLBARW, scrollBarProc, COLOR_SCROLLBAR);
    registerOne(WC_DIALOGW, standardDialogProc, COLOR_BTNFACE);
}

void relayToTooltips(const MSG& m) {
    std::vector<HWND> tips = tooltipWindows();
    for (HWND t : tips) {
        auto* s = stateOf<TooltipState>(t);
        if (!s) continue;
        bool subclassed = false;
        for (auto& tool : s->tools)
            if ((tool.flags & TTF_SUBCLASS) && (tool.hwnd == m.hwnd || reinterpret_cast<HWND>(tool.id) == m.hwnd))
                subclassed = true;
        if (subclassed) SendMessageW(t, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }
}

void paintControl(HWND hwnd, HDC dc) {
    Window* w = win(hwnd);
    if (!w) return;
    RECT c{};
    GetClientRect(hwnd, &c);
    const std::wstring& cls = w->cls->name;
    bool enabled = IsWindowEnabled(hwnd);
    SetBkMode(dc, TRANSPARENT);
    if (cls == WC_BUTTONW) {
        auto* s = stateOf<ButtonState>(hwnd);
        DWORD type = w->style & BS_TYPEMASK;
        if (type == BS_OWNERDRAW) {
            DRAWITEMSTRUCT dis{ODT_BUTTON,
                               static_cast<UINT>(w->id),
                               0,
                               ODA_DRAWENTIRE,
                               (s->pushed ? ODS_SELECTED : 0u) | (GetFocus() == hwnd ? ODS_FOCUS : 0u) |
                                   (enabled ? 0u : ODS_DISABLED),
                               hwnd,
                               dc,
                               c,
                               0};
            SendMessageW(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&dis));
            return;
        }
        if (type == BS_GROUPBOX) {
            // A group box stands over the controls it groups (it comes first in its template, so it
            // is above them): it draws its frame and caption only and leaves its inside alone.
            HBRUSH bg = ctlColor(hwnd, dc, WM_CTLCOLORSTATIC);
            SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
            RECT f{c.left, c.top + 6, c.right, c.bottom};
            DrawEdge(dc, &f, EDGE_ETCHED, BF_RECT);
            if (!w->text.empty()) {
                const std::wstring caption = L" " + w->text + L" ";
                RECT t{c.left + 8, c.top, c.right - 8, c.top + 13};
                RECT m = t;
                DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &m, DT_SINGLELINE | DT_CALCRECT);
                t.right = std::min(t.right, m.right);
                FillRect(dc, &t, bg);
                drawTextAt(dc, caption, t, DT_SINGLELINE | DT_END_ELLIPSIS);
            }
            return;
        }
        HBRUSH bg = ctlColor(hwnd, dc, WM_CTLCOLORBTN);
        FillRect(dc, &c, bg);
        SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (w->style & BS_PUSHLIKE)) {
            RECT r = c;
            if (type == BS_DEFPUSHBUTTON) {
                FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                InflateRect(&r, -1, -1);
            }
            const bool down = s->pushed || s->check == BST_CHECKED;
            DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
            if (!drawButtonImage(dc, *s, c, down)) drawTextAt(dc, w->text, c, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        } else {
            // Check box or radio button: a 13-pixel box, then the text.
            int top = (c.bottom - 13) / 2;
            RECT box{c.left, top, c.left + 13, top + 13};
            FillRect(dc, &box, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
            DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
            if (s->check != BST_UNCHECKED) {
                HPEN pen =
                    CreatePen(PS_SOLID, 1, s->check == BST_INDETERMINATE ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));
                HGDIOBJ old = SelectObject(dc, pen);
                bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
                if (radio) {
                    HGDIOBJ ob = SelectObject(dc, GetStockObject(BLACK_BRUSH));
                    Ellipse(dc, box.left + 4, box.top + 4, box.left + 9, box.top + 9);
                    SelectObject(dc, ob);
                } else {
                    for (int k = 0; k < 3; ++k) {
                        MoveToEx(dc, box.left + 3, box.top + 5 + k, nullptr);
                        LineTo(dc, box.left + 5, box.top + 7 + k);
                        LineTo(dc, box.left + 10, box.top + 2 + k);
                    }
                }
                SelectObject(dc, old);
                DeleteObject(pen);
            }
            RECT t{c.left + 17, c.top, c.right, c.bottom};
            drawTextAt(dc, w->text, t, DT_VCENTER | DT_SINGLELINE);
        }
        return;
    }
    if (cls == WC_STATICW) {
        DWORD type = w->style & SS_TYPEMASK;
        if (type == SS_OWNERDRAW) {
            DRAWITEMSTRUCT dis{ODT_STATIC, static_cast<UINT>(w->id), 0, ODA_DRAWENTIRE, 0, hwnd, dc, c, 0};
            SendMessageW(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&dis));
            return;
        }
        HBRUSH bg = ctlColor(hwnd, dc, WM_CTLCOLORSTATIC);
        FillRect(dc, &c, bg);
        if (type == SS_BLACKRECT) {
            FillRect(dc, &c, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        } else if (type == SS_ETCHEDFRAME) {
            DrawEdge(dc, &c, EDGE_ETCHED, BF_RECT);
        } else if (type == SS_BITMAP && w->userData) {
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, reinterpret_cast<HGDIOBJ>(w->userData));
            BitBlt(dc, 0, 0, c.right, c.bottom, mem, 0, 0, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
        } else if (type <= SS_RIGHT) {
            SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
            drawTextAt(dc, w->text, c,
                       DT_WORDBREAK | (type == SS_CENTER  ? DT_CENTER
                                       : type == SS_RIGHT ? DT_RIGHT
                                                          : 0));
        }
        return;
    }
    if (cls == WC_EDITW) {
        HBRUSH bg = (w->style & ES_READONLY) || !enabled ? GetSysColorBrush(COLOR_BTNFACE)
                                                         : ctlColor(hwnd, dc, WM_CTLCOLOREDIT);
        FillRect(dc, &c, bg);
        std::wstring t = (w->style & ES_PASSWORD) ? std::wstring(w->text.size(), L'*') : w->text;
        auto* s = stateOf<EditState>(hwnd);
        int a = std::min(s->selStart, s->selEnd), b = std::max(s->selStart, s->selEnd);
        int h = fontHeightOf(hwnd);
        if (GetFocus() == hwnd && a != b) {
            RECT sel{2 + kvwin::textWidth(t.substr(0, static_cast<size_t>(a)), h), 1,
                     2 + kvwin::textWidth(t.substr(0, static_cast<size_t>(b)), h), 1 + h};
            FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        const UINT align = (w->style & ES_RIGHT) ? DT_RIGHT : (w->style & ES_CENTER) ? DT_CENTER : 0;
        if (!(w->style & ES_MULTILINE)) {
            RECT tr{c.left + 2, c.top + 1, c.right - 2, c.bottom};
            drawTextAt(dc, t, tr, DT_NOPREFIX | DT_SINGLELINE | align);
            return;
        }
        // The lines from the first shown one, moved left by what is scrolled away, inside the margins.
        const EditLines l = editLines(hwnd, t, c.right);
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, c.left + 2, c.top + 1, c.right - 2, c.bottom);
        RECT tr{c.left + 2 - s->left, c.top + 1 - s->top * l.height, c.right - 2 - s->left, c.bottom};
        if (!editWraps(w->style)) tr.right = std::max(tr.right, tr.left + l.widest);
        drawTextAt(dc, t, tr, DT_NOPREFIX | DT_NOCLIP | (editWraps(w->style) ? DT_WORDBREAK : 0u) | align);
        RestoreDC(dc, saved);
        return;
    }
    if (cls == WC_LISTBOXW || cls == WC_COMBOLBOXW) {
        FillRect(dc, &c, ctlColor(hwnd, dc, WM_CTLCOLORLISTBOX));
        auto* s = stateOf<ListState>(hwnd);
        if (listOwnerDrawn(hwnd)) {
            bool inCombo = s->combo != nullptr;
            HWND item = inCombo ? s->combo : hwnd;
            HWND owner = GetParent(item);
            size_t count = s->items.size();
            for (size_t i = static_cast<size_t>(std::max(0, s->top)); i < count; ++i) {
                int y = (static_cast<int>(i) - s->top) * kItemHeight;
                if (y >= c.bottom) break;
                if ((s = stateOf<ListState>(hwnd)) == nullptr || i >= s->items.size()) return;
                // Scrolled to the right, an item begins left of the client area.
                DRAWITEMSTRUCT dis{static_cast<UINT>(inCombo ? ODT_COMBOBOX : ODT_LISTBOX),
                                   static_cast<UINT>(GetDlgCtrlID(item)),
                                   static_cast<UINT>(i),
                                   ODA_DRAWENTIRE,
                                   s->items[i].selected ? static_cast<UINT>(ODS_SELECTED) : 0u,
                                   item,
                                   dc,
                                   RECT{-s->left, y, c.right, y + kItemHeight},
                                   static_cast<ULONG_PTR>(s->items[i].data)};
                SendMessageW(owner, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
            }
            return;
        }
        std::vector<std::pair<std::wstring, bool>> rows;
        s->items.forEach([&rows](const ListItem& i) { rows.push_back({i.text, i.selected}); });
        drawRows(dc, RECT{c.left - s->left, c.top, c.right, c.bottom}, s->top, rows, 0, nullptr);
        return;
    }
    if (cls == WC_COMBOBOXW) {
        FillRect(dc, &c, ctlColor(hwnd, dc, WM_CTLCOLOREDIT));
        RECT arrow{c.right - 17, c.top, c.right, c.bottom};
        FillRect(dc, &arrow, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &arrow, EDGE_RAISED, BF_RECT);
        POINT tri[3] = {
            {arrow.left + 5, arrow.top + 7}, {arrow.right - 5, arrow.top + 7}, {arrow.left + 8, arrow.top + 10}};
        HGDIOBJ ob = SelectObject(dc, GetStockObject(BLACK_BRUSH));
        Polygon(dc, tri, 3);
        SelectObject(dc, ob);
        HWND list = stateOf<ComboState>(hwnd)->list;
        if (!stateOf<ComboState>(hwnd)->edit && listOwnerDrawn(list)) {
            // The field of an owner-drawn combo box: the parent draws the current item.
            int cur = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
            LPARAM data = cur >= 0 ? SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(cur), 0) : 0;
            DRAWITEMSTRUCT dis{ODT_COMBOBOX,
                               static_cast<UINT>(w->id),
                               static_cast<UINT>(cur),
                               ODA_DRAWENTIRE,
                               ODS_COMBOBOXEDIT | (GetFocus() == hwnd ? static_cast<UINT>(ODS_FOCUS) : 0u),
                               hwnd,
                               dc,
                               RECT{c.left + 2, c.top + 2, c.right - 17, c.bottom - 2},
                               static_cast<ULONG_PTR>(data)};
            SendMessageW(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&dis));
        } else if (!stateOf<ComboState>(hwnd)->edit) {
            RECT tr{c.left + 3, c.top, c.right - 17, c.bottom};
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            drawTextAt(dc, w->text, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        return;
    }
    if (cls == WC_LISTVIEWW) {
        FillRect(dc, &c, GetSysColorBrush(COLOR_WINDOW));
        auto* s = stateOf<ListViewState>(hwnd);
        int hh = lvHeader(hwnd);
        int x = -s->left; // the header and the cells scroll together
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        for (auto& col : s->columns) {
            if (hh) {
                RECT hr{x, 0, x + col.width, hh};
                FillRect(dc, &hr, GetSysColorBrush(COLOR_BTNFACE));
                DrawEdge(dc, &hr, EDGE_RAISED, BF_RECT);
                RECT tr{x + 4, 3, x + col.width - 2, hh};
                drawTextAt(dc, col.text, tr, DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS);
            }
            x += col.width;
        }
        for (size_t i = static_cast<size_t>(s->top); i < s->items.size(); ++i) {
            int y = hh + static_cast<int>(i - static_cast<size_t>(s->top)) * kItemHeight;
            if (y >= c.bottom) break;
            bool sel = (s->items[i].state & LVIS_SELECTED) != 0;
            if (sel) {
                RECT rr{-s->left, y,
                        (s->exStyle & LVS_EX_FULLROWSELECT)
                            ? c.right
                            : (s->columns.empty() ? c.right : s->columns[0].width - s->left),
                        y + kItemHeight};
                FillRect(dc, &rr, GetSysColorBrush(COLOR_HIGHLIGHT));
            }
            int cx = -s->left;
            if (s->exStyle & LVS_EX_CHECKBOXES) drawCheck(dc, -s->left, y, s->items[i].state);
            for (size_t k = 0; k < std::max<size_t>(1, s->columns.size()); ++k) {
                int cw = s->columns.empty() ? static_cast<int>(c.right) : s->columns[k].width;
                SetTextColor(dc,
                             GetSysColor(sel && (k == 0 || (s->exStyle & LVS_EX_FULLROWSELECT)) ? COLOR_HIGHLIGHTTEXT
                                                                                                : COLOR_WINDOWTEXT));
                int shift = k == 0 && (s->exStyle & LVS_EX_CHECKBOXES) ? kCheckBox : 0;
                RECT tr{cx + 4 + shift, y + 1, cx + cw - 2, y + kItemHeight};
                // A column too narrow for its text ends in "..." after the whole words that fit.
                if (k < s->items[i].texts.size())
                    drawTextAt(dc, s->items[i].texts[k], tr, DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS);
                cx += cw;
            }
        }
        return;
    }
    if (cls == WC_TREEVIEWW) {
        FillRect(dc, &c, GetSysColorBrush(COLOR_WINDOW));
        auto* s = stateOf<TreeState>(hwnd);
        std::vector<std::pair<uintptr_t, int>> vis;
        visibleRows(*s, s->roots, 0, vis);
        std::vector<std::pair<std::wstring, bool>> rows;
        std::vector<int> indents;
        bool checks = (w->style & TVS_CHECKBOXES) != 0;
        for (auto& [k, depth] : vis) {
            rows.push_back({s->nodes[k].text, s->caret == k});
            indents.push_back(treeIndentOf(hwnd, depth));
        }
        // Scrolled to the right, every row moves left by what is scrolled away.
        const int dx = -s->left;
        drawRows(dc, RECT{c.left + dx, c.top, c.right, c.bottom}, s->top, rows, 1, &indents);
        const int iconRoom = treeIconRoom(hwnd);
        for (size_t i = 0; i < vis.size(); ++i) {
            int y = (static_cast<int>(i) - s->top) * kItemHeight;
            const TreeNode& n = s->nodes[vis[i].first];
            if (checks) drawCheck(dc, dx + indents[i] - iconRoom + 2 - kCheckBox, y, n.state);
            if (iconRoom > 0) {
                const bool selected = s->caret == vis[i].first;
                drawListImage(dc, s->images, selected ? n.selectedImage : n.image, dx + indents[i] + 2 - iconRoom + 1,
                              y);
                const int stateIndex = static_cast<int>((n.state & TVIS_STATEIMAGEMASK) >> 12);
                if (stateIndex > 0 && s->stateImages)
                    drawListImage(dc, s->stateImages, stateIndex,
                                  dx + indents[i] + 2 - iconRoom + 1 - s->stateImages->cx, y);
            }
            if (n.state & TVIS_BOLD) {
                // Bold: the text once more, one pixel to the right.
                SetTextColor(dc, GetSysColor(s->caret == vis[i].first ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
                RECT tr{c.left + dx + 2 + indents[i] + 3, c.top + y + 1, c.right, c.top + y + kItemHeight};
                drawTextAt(dc, n.text, tr, DT_SINGLELINE | DT_NOPREFIX);
            }
        }
        return;
    }
    if (cls == WC_TABCONTROLW) {
        FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
        auto* s = stateOf<TabState>(hwnd);
        RECT body{c.left, c.top + kTabHeight + 2, c.right, c.bottom};
        DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        for (int i = std::max(0, s->first); i < static_cast<int>(s->items.size()); ++i) {
            RECT r = tabRect(hwnd, i);
            if (r.left >= c.right) break;
            if (i == s->cur) InflateRect(&r, 1, 1);
            DrawEdge(dc, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
            drawTextAt(dc, s->items[static_cast<size_t>(i)].text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        // The scroll arrows lie over the strip's end: the tab under them is covered.
        RECT arrows = tabArrows(hwnd, *s);
        if (!IsRectEmpty(&arrows)) {
            RECT back{arrows.left, arrows.top - 2, arrows.right, arrows.bottom};
            FillRect(dc, &back, GetSysColorBrush(COLOR_BTNFACE));
            RECT left{arrows.left, arrows.top, arrows.left + kTabArrow, arrows.bottom};
            RECT right{arrows.left + kTabArrow, arrows.top, arrows.right, arrows.bottom};
            DrawFrameControl(dc, &left, DFC_SCROLL,
                             DFCS_SCROLLLEFT | (s->first > 0 ? 0u : static_cast<UINT>(DFCS_INACTIVE)));
            DrawFrameControl(dc, &right, DFC_SCROLL,
                             DFCS_SCROLLRIGHT | (tabEndShown(hwnd, *s) ? static_cast<UINT>(DFCS_INACTIVE) : 0u));
        }
        return;
    }
    if (cls == PROGRESS_CLASSW || cls == TRACKBAR_CLASSW) {
        FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
        auto* s = stateOf<RangeState>(hwnd);
        int span = std::max(1, s->hi - s->lo);
        if (cls == PROGRESS_CLASSW) {
            DrawEdge(dc, &c, EDGE_SUNKEN, BF_RECT);
            RECT bar{c.left + 2, c.top + 2, c.left + 2 + MulDiv(s->pos - s->lo, c.right - 4, span), c.bottom - 2};
            FillRect(dc, &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
        } else {
            RECT chan{c.left + 4, c.bottom / 2 - 2, c.right - 4, c.bottom / 2 + 2};
            DrawEdge(dc, &chan, EDGE_SUNKEN, BF_RECT);
            int x = c.left + 4 + MulDiv(s->pos - s->lo, c.right - 8, span);
            RECT thumb{x - 5, c.top + 2, x + 6, c.bottom - 2};
            FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
        }
        return;
    }
    // Up-down, scroll bar: a raised face.
    FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &c, EDGE_RAISED, BF_RECT);
}

// What every control does with the messages its own procedure leaves: paints
// itself in full (its background included) and passes the rest on.
LRESULT controlDefaultProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        paintControl(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace kvwin::detail

using namespace kvwin::detail;

BOOL GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info) {
    if (!IsWindow(combo) || !info) return FALSE;
    return SendMessageW(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*) {
    registerStandardClasses();
    return TRUE;
}

void InitCommonControls() { registerStandardClasses(); }

namespace kvwin {

std::wstring tooltipWouldShow(HWND tooltip) {
    Window* w = win(tooltip);
    if (!w || w->cls->name != TOOLTIPS_CLASSW) return L"";
    auto* s = dynamic_cast<TooltipState*>(w->state.get());
    if (!s || !s->active || s->current < 0 || s->current >= static_cast<int>(s->tools.size())) return L"";
    return s->tools[static_cast<size_t>(s->current)].text;
}

bool listItemRect(HWND control, int index, RECT& out) {
    Window* w = win(control);
    if (!w) return false;
    const std::wstring& cls = w->cls->name;
    if (cls == WC_LISTBOXW || cls == WC_COMBOLBOXW) {
        // An item scrolled out of view is scrolled into it first, as a user would before clicking.
        auto* s = stateOf<ListState>(control);
        if (index >= 0 && index < static_cast<int>(s->items.size()) &&
            (index < s->top || index >= s->top + listRows(control)))
            SendMessageW(control, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
        return SendMessageW(control, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&out)) !=
               LB_ERR;
    }
    if (cls == WC_LISTVIEWW) {
        SendMessageW(control, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
        return SendMessageW(control, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&out)) != 0;
    }
    if (cls == WC_TABCONTROLW)
        return SendMessageW(control, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&out)) != 0;
    return false;
}

bool postSelect(HWND control, int index) {
    Window* w = win(control);
    if (!w || index < 0) return false;
    const std::wstring& cls = w->cls->name;
    RECT r{};
    if (cls == WC_COMBOBOXW) {
        auto* s = stateOf<ComboState>(control);
        if (index >= static_cast<int>(SendMessageW(s->list, LB_GETCOUNT, 0, 0))) return false;
        if (s->dropped) {
            if (!listItemRect(s->list, index, r)) return false;
        } else {
            // The click drops the list with its selection in view; from there the item is scrolled
            // into view, as a user would, before it is clicked.
            postClick(control);
            const auto* list = stateOf<ListState>(s->list);
            const int rows = listRows(s->list);
            const int top = rowIntoView(rowIntoView(list->top, list->cur, rows), index, rows);
            PostMessageW(s->list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
            RECT c{};
            GetClientRect(s->list, &c);
            r = RECT{0, (index - top) * kItemHeight, c.right, (index - top + 1) * kItemHeight};
        }
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        postClick(s->list, &p);
        return true;
    }
    if ((cls == WC_LISTBOXW || cls == WC_COMBOLBOXW) &&
        index >= static_cast<int>(stateOf<ListState>(control)->items.size()))
        return false;
    if (cls == WC_TABCONTROLW) {
        // A tab the strip does not show whole is scrolled into view first, as the arrows would.
        if (index >= static_cast<int>(SendMessageW(control, TCM_GETITEMCOUNT, 0, 0))) return false;
        tabEnsureVisible(control, index);
    }
    if (!listItemRect(control, index, r)) return false;
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    postClick(control, &p);
    return true;
}

bool postSelectTreeItem(HWND tree, HTREEITEM it) {
    Window* w = win(tree);
    if (!w || w->cls->name != WC_TREEVIEWW || !it) return false;
    if (!SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(it))) return false;
    RECT r{};
    if (!TreeView_GetItemRect(tree, it, &r, TRUE)) return false;
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    postClick(tree, &p);
    return true;
}

HTREEITEM treeItemByPath(HWND tree, const std::wstring& path, wchar_t separator) {
    Window* w = win(tree);
    if (!w || w->cls->name != WC_TREEVIEWW) return nullptr;
    auto* s = stateOf<TreeState>(tree);
    const std::vector<uintptr_t>* level = &s->roots;
    uintptr_t found = 0;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find(separator, i);
        std::wstring part = path.substr(i, j == std::wstring::npos ? std::wstring::npos : j - i);
        found = 0;
        for (uintptr_t k : *level)
            if (s->nodes[k].text == part) {
                found = k;
                break;
            }
        if (!found) return nullptr;
        if (j == std::wstring::npos) break;
        level = &s->nodes[found].children;
        i = j + 1;
    }
    return item(found);
}

} // namespace kvwin

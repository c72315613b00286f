// The built-in controls driven by the messages a user's mouse and keys
// produce: notifications, vetoes and state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "kvwin/gdiextra.h"

using namespace kvwintest;

namespace {

struct Note {
    int id;
    UINT code;
};
std::vector<Note> gNotes;
bool gVeto = false;

LRESULT parentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND) {
        gNotes.push_back({LOWORD(w), HIWORD(w)});
        return 0;
    }
    if (m == WM_VSCROLL || m == WM_HSCROLL) {
        gNotes.push_back({GetDlgCtrlID(reinterpret_cast<HWND>(l)), static_cast<UINT>(0x10000 + LOWORD(w))});
        return 0;
    }
    if (m == WM_DRAWITEM) {
        // Colour items: the item data is the colour.
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(l);
        HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(d->itemData));
        FillRect(d->hDC, &d->rcItem, b);
        DeleteObject(b);
        return TRUE;
    }
    if (m == WM_NOTIFY) {
        auto* nm = reinterpret_cast<NMHDR*>(l);
        gNotes.push_back({static_cast<int>(nm->idFrom), nm->code});
        if (gVeto && (nm->code == TCN_SELCHANGING || nm->code == UDN_DELTAPOS)) return TRUE;
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

} // namespace

class Controls : public ::testing::Test {
protected:
    HWND parent = nullptr;
    void SetUp() override {
        kvwintest::registerTestClass(L"KvTestParent", parentProc);
        parent = CreateWindowExW(0, L"KvTestParent", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                 nullptr, nullptr);
        gNotes.clear();
        gVeto = false;
    }
    void TearDown() override {
        DestroyWindow(parent);
        kvwin::pumpMessages();
    }
    HWND make(const wchar_t* cls, DWORD style, int id, int x = 10, int y = 10, int w = 100, int h = 20,
              const wchar_t* text = L"") {
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    }
    bool notified(int id, UINT code) const {
        for (auto& n : gNotes)
            if (n.id == id && n.code == code) return true;
        return false;
    }
};

TEST_F(Controls, CheckBoxTogglesOnMouseUpInsideAndOnTheSpaceKey) {
    HWND c = make(WC_BUTTONW, BS_AUTOCHECKBOX, 1002);
    kvwin::postClick(c);
    kvwin::pumpMessages();
    EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(notified(1002, BN_CLICKED));
    gNotes.clear();
    // Pressed inside, released outside: no click.
    POINT in{5, 5}, out{500, 5};
    MSG m{};
    kvwin::postClick(c, &in);
    PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); // drop the move
    PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);
    DispatchMessageW(&m); // down
    PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);
    m.lParam = MAKELPARAM(out.x, out.y);
    DispatchMessageW(&m); // up, outside
    EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(notified(1002, BN_CLICKED));
    SetFocus(c);
    kvwin::postKey(VK_SPACE);
    kvwin::pumpMessages();
    EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_TRUE(notified(1002, BN_CLICKED));
}

TEST_F(Controls, EditTypingEnforcesNumbersAndKeepsTheSelection) {
    HWND e = make(WC_EDITW, ES_NUMBER, 1001);
    SetFocus(e);
    kvwin::postChars(L"4x2");
    kvwin::pumpMessages();
    wchar_t buf[16];
    GetWindowTextW(e, buf, 16);
    EXPECT_STREQ(buf, L"42") << "ES_NUMBER refuses the letter";
    EXPECT_TRUE(notified(1001, EN_CHANGE));
    SendMessageW(e, EM_SETSEL, 0, -1);
    DWORD a = 9, b = 9;
    SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 2u);
    kvwin::postChars(L"7");
    kvwin::postKey(VK_BACK);
    kvwin::postChars(L"15");
    kvwin::pumpMessages();
    GetWindowTextW(e, buf, 16);
    EXPECT_STREQ(buf, L"15");
    HWND other = make(WC_EDITW, 0, 1010, 10, 40);
    SetFocus(other);
    EXPECT_TRUE(notified(1001, EN_KILLFOCUS));
}

TEST_F(Controls, ComboOwnsItsEditAndListAndSelectsByClicks) {
    HWND cb = make(WC_COMBOBOXW, CBS_DROPDOWN, 1003, 10, 10, 120, 20);
    HWND edit = GetDlgItem(cb, 1001);
    ASSERT_TRUE(edit);
    HWND list = GetWindow(edit, GW_HWNDNEXT);
    ASSERT_TRUE(list);
    wchar_t cls[32];
    GetClassNameW(list, cls, 32);
    EXPECT_STREQ(cls, L"ComboLBox");
    for (const wchar_t* t : {L"Beton", L"Holz", L"Stahl"})
        SendMessageW(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    ASSERT_TRUE(kvwin::postSelect(cb, 1));
    EXPECT_FALSE(kvwin::postSelect(cb, 3));
    kvwin::pumpMessages();
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 1);
    wchar_t buf[16];
    GetWindowTextW(cb, buf, 16);
    EXPECT_STREQ(buf, L"Holz");
    EXPECT_TRUE(notified(1003, CBN_SELCHANGE));
    EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0)) << "closed after the pick";
}

TEST_F(Controls, OwnerDrawnComboKeepsDataItemsAndHasItsFieldDrawnByTheParent) {
    HWND cb = make(WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 1040, 10, 10, 120, 100);
    EXPECT_EQ(GetDlgItem(cb, 1001), nullptr) << "a drop-down list has no edit";
    for (COLORREF c : {RGB(255, 0, 0), RGB(0, 160, 0)}) SendMessageW(cb, CB_ADDSTRING, 0, static_cast<LPARAM>(c));
    EXPECT_EQ(SendMessageW(cb, CB_GETITEMDATA, 1, 0), static_cast<LRESULT>(RGB(0, 160, 0)));
    ASSERT_TRUE(kvwin::postSelect(cb, 1));
    kvwin::pumpMessages();
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 1);
    kvwin::Image img = kvwin::snapshot(cb);
    ASSERT_EQ(img.height, 21) << "the field, not the dropped height";
    EXPECT_EQ(img.colorAt(20, 10), RGB(0, 160, 0));
}

TEST_F(Controls, AHeightGivenToADropDownComboSizesItsListAndKeepsTheField) {
    HWND cb = make(WC_COMBOBOXW, CBS_DROPDOWNLIST, 1041, 10, 10, 120, 100);
    HWND simple = make(WC_COMBOBOXW, CBS_SIMPLE, 1042, 10, 40, 120, 100);
    HWND list = GetDlgItem(cb, 1000);
    ASSERT_NE(list, nullptr);
    for (HWND c : {cb, simple}) SetWindowPos(c, nullptr, 0, 0, 150, 181, SWP_NOMOVE | SWP_NOZORDER);
    RECT field{}, dropped{}, whole{};
    GetWindowRect(cb, &field);
    GetWindowRect(list, &dropped);
    EXPECT_EQ(field.bottom - field.top, 21);
    EXPECT_EQ(field.right - field.left, 150) << "the width is taken";
    EXPECT_EQ(dropped.bottom - dropped.top, 160) << "the rest of the height goes to the list";
    GetWindowRect(simple, &whole);
    EXPECT_EQ(whole.bottom - whole.top, 181) << "a simple combo box keeps the whole height";
}

// Tabs wider than the strip: the strip scrolls by two arrows at its right end, which cover the
// tab under them, and a tab selected is scrolled into view whole.
// Widths: text 0.6 x 13 px a character (rounded over the run) + 12, from x = 2:
//   "Allgemein" 9 -> 70 + 12 = 82, "Materialstile" 13 -> 101 + 12 = 113, "Objektauswahl" 113,
//   "Zuweisen" 8 -> 62 + 12 = 74, "Zugewiesen" 10 -> 78 + 12 = 90; all end at 2 + 472 = 474 > 300.
// The arrows: 2 x 17 px at the right end, x 266 ... 300, y 2 ... 22; tabs shown end at 266.
// The last tab shown whole: its right end 474 - 82 - 113 - 113 = 166 <= 266 with three tabs
// scrolled away (two away leave 279 > 266), so it lies at 2 + 74 = 76 ... 166.
TEST_F(Controls, TabsThatDoNotFitScrollByTheirArrowsAndTheSelectedOneShowsWhole) {
    HWND tab = make(WC_TABCONTROLW, 0, 1007, 10, 10, 300, 150);
    for (const wchar_t* t : {L"Allgemein", L"Materialstile", L"Objektauswahl", L"Zuweisen", L"Zugewiesen"}) {
        TCITEMW it{};
        it.mask = TCIF_TEXT;
        it.pszText = const_cast<LPWSTR>(t);
        SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0)),
                     reinterpret_cast<LPARAM>(&it));
    }
    auto rectOf = [&](int i) {
        RECT r{};
        SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return r;
    };
    auto hit = [&](int x) {
        POINT p{x, 12};
        return static_cast<int>(SendMessageW(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&p)));
    };
    // The arrows as DrawFrameControl paints them on the button face: the picture must show them
    // pixel for pixel, with nothing of the tab under them.
    auto arrowsShown = [&](bool backActive, bool onActive) {
        MemDc ref(34, 20);
        RECT all{0, 0, 34, 20}, back{0, 0, 17, 20}, on{17, 0, 34, 20};
        FillRect(ref.dc, &all, GetSysColorBrush(COLOR_BTNFACE));
        DrawFrameControl(ref.dc, &back, DFC_SCROLL,
                         DFCS_SCROLLLEFT | (backActive ? 0u : static_cast<UINT>(DFCS_INACTIVE)));
        DrawFrameControl(ref.dc, &on, DFC_SCROLL,
                         DFCS_SCROLLRIGHT | (onActive ? 0u : static_cast<UINT>(DFCS_INACTIVE)));
        const kvwin::Image shot = kvwin::snapshot(tab);
        int differ = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 34; ++x)
                if (shot.colorAt(266 + x, 2 + y) != GetPixel(ref.dc, x, y)) ++differ;
        return differ;
    };
    EXPECT_EQ(rectOf(2).left, 197);
    EXPECT_EQ(rectOf(2).right, 310) << "the third tab runs under the arrows";
    EXPECT_EQ(hit(250), 2);
    EXPECT_EQ(hit(270), -1) << "the arrows are no tab";
    EXPECT_EQ(arrowsShown(false, true), 0) << "nothing to scroll back to yet";

    // Selecting the last tab scrolls it into view whole.
    ASSERT_TRUE(kvwin::postSelect(tab, 4));
    kvwin::pumpMessages();
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(rectOf(4).left, 76);
    EXPECT_EQ(rectOf(4).right, 166);
    EXPECT_EQ(hit(100), 4);
    EXPECT_EQ(arrowsShown(true, false), 0) << "the end is shown: the right arrow is grey";

    // The arrows scroll by one tab each click, not past either end, and keep the selection.
    POINT back{274, 12}, on{291, 12};
    gNotes.clear();
    kvwin::postClick(tab, &back);
    kvwin::pumpMessages();
    EXPECT_EQ(rectOf(2).left, 2);
    kvwin::postClick(tab, &on);
    kvwin::postClick(tab, &on);
    kvwin::pumpMessages();
    EXPECT_EQ(rectOf(4).left, 76) << "no further than the last tab shown whole";
    for (int i = 0; i < 4; ++i) kvwin::postClick(tab, &back);
    kvwin::pumpMessages();
    EXPECT_EQ(rectOf(0).left, 2);
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 4);
    EXPECT_FALSE(notified(1007, TCN_SELCHANGING)) << "arrows select nothing";

    // TCM_SETCURSEL scrolls too; a strip wide enough shows no arrows.
    SendMessageW(tab, TCM_SETCURSEL, 3, 0);
    // Tab 3 ends at 384 with none scrolled away, 302 with one, 189 with two.
    EXPECT_EQ(rectOf(3).right, 189);
    SetWindowPos(tab, nullptr, 0, 0, 480, 150, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(tab, TCM_SETCURSEL, 0, 0);
    EXPECT_EQ(rectOf(4).right, 474);
    EXPECT_EQ(hit(470), 4) << "no arrows once every tab fits";
}

TEST_F(Controls, TabChangeAndUpDownStepCanBeVetoed) {
    HWND tab = make(WC_TABCONTROLW, 0, 1006, 10, 10, 300, 150);
    for (const wchar_t* t : {L"Allgemein", L"Maße", L"Darstellung"}) {
        TCITEMW it{};
        it.mask = TCIF_TEXT;
        it.pszText = const_cast<LPWSTR>(t);
        SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0)),
                     reinterpret_cast<LPARAM>(&it));
    }
    gVeto = true;
    EXPECT_TRUE(kvwin::postSelect(tab, 2));
    kvwin::pumpMessages();
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(notified(1006, TCN_SELCHANGING));
    EXPECT_FALSE(notified(1006, TCN_SELCHANGE));
    gVeto = false;
    EXPECT_TRUE(kvwin::postSelect(tab, 2));
    kvwin::pumpMessages();
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(notified(1006, TCN_SELCHANGE));

    HWND buddy = make(WC_EDITW, 0, 1020, 10, 200, 50, 20);
    HWND ud = make(UPDOWN_CLASSW, UDS_SETBUDDYINT, 1021, 60, 200, 16, 20);
    SendMessageW(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    SendMessageW(ud, UDM_SETRANGE32, 0, 10);
    SendMessageW(ud, UDM_SETPOS32, 0, 5);
    POINT up{8, 2};
    gVeto = true;
    kvwin::postClick(ud, &up);
    kvwin::pumpMessages();
    EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 5);
    gVeto = false;
    kvwin::postClick(ud, &up);
    kvwin::pumpMessages();
    EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 6);
    wchar_t buf[8];
    GetWindowTextW(buddy, buf, 8);
    EXPECT_STREQ(buf, L"6");
}

TEST_F(Controls, ListViewAndTreeSelectByClicks) {
    HWND lv = make(WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL, 1004, 10, 10, 200, 120);
    LVCOLUMNW col{LVCF_TEXT | LVCF_WIDTH, 0, 120, const_cast<LPWSTR>(L"Raum"), 0, 0};
    SendMessageW(lv, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
    for (int i = 0; i < 3; ++i) {
        std::wstring t = L"R" + std::to_wstring(i);
        LVITEMW it{};
        it.mask = LVIF_TEXT;
        it.iItem = i;
        it.pszText = const_cast<LPWSTR>(t.c_str());
        SendMessageW(lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
    }
    EXPECT_TRUE(kvwin::postSelect(lv, 1));
    kvwin::pumpMessages();
    EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
    EXPECT_TRUE(notified(1004, LVN_ITEMCHANGED));
    EXPECT_TRUE(notified(1004, NM_CLICK));
    POINT header{30, 5};
    kvwin::postClick(lv, &header);
    kvwin::pumpMessages();
    EXPECT_TRUE(notified(1004, LVN_COLUMNCLICK));
    EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1) << "no row was hit";

    HWND tv = make(WC_TREEVIEWW, TVS_HASBUTTONS, 1005, 220, 10, 150, 120);
    TVINSERTSTRUCTW ins{};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = const_cast<LPWSTR>(L"EG");
    auto eg = reinterpret_cast<HTREEITEM>(SendMessageW(tv, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
    ins.hParent = eg;
    for (const wchar_t* t : {L"Flur", L"Raum 1"}) {
        ins.item.pszText = const_cast<LPWSTR>(t);
        SendMessageW(tv, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins));
    }
    // The expand button of "EG" (TVS_HASBUTTONS | TVS_LINESATROOT) opens it.
    SetWindowLongPtrW(tv, GWL_STYLE, GetWindowLongPtrW(tv, GWL_STYLE) | TVS_LINESATROOT);
    POINT button{5, 8};
    kvwin::postClick(tv, &button);
    kvwin::pumpMessages();
    EXPECT_TRUE(notified(1005, TVN_ITEMEXPANDEDW));
    EXPECT_EQ(SendMessageW(tv, TVM_GETNEXTITEM, TVGN_CARET, 0), 0) << "the button does not select";
    HTREEITEM raum = kvwin::treeItemByPath(tv, L"EG/Raum 1");
    ASSERT_TRUE(raum);
    EXPECT_EQ(kvwin::treeItemByPath(tv, L"EG/Raum 2"), nullptr);
    ASSERT_TRUE(kvwin::postSelectTreeItem(tv, raum));
    kvwin::pumpMessages();
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(tv, TVM_GETNEXTITEM, TVGN_CARET, 0)), raum);
    EXPECT_TRUE(notified(1005, TVN_SELCHANGEDW));
}

TEST_F(Controls, ScrollBarAndListBoxAnswerClicksAndKeys) {
    HWND sb = make(WC_SCROLLBARW, SBS_VERT, 1050, 10, 10, 17, 100);
    SetScrollRange(sb, SB_CTL, 0, 50, FALSE);
    POINT bottomArrow{8, 95};
    kvwin::postClick(sb, &bottomArrow);
    kvwin::pumpMessages();
    EXPECT_TRUE(notified(1050, 0x10000 + SB_LINEDOWN));
    EXPECT_TRUE(notified(1050, 0x10000 + SB_ENDSCROLL));

    HWND lb = make(WC_LISTBOXW, LBS_NOTIFY | LBS_SORT, 1051, 40, 10, 100, 80);
    for (const wchar_t* t : {L"Stahl", L"Beton", L"Holz"})
        SendMessageW(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    wchar_t buf[16];
    SendMessageW(lb, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, L"Beton") << "sorted";
    EXPECT_TRUE(kvwin::postSelect(lb, 2));
    kvwin::pumpMessages();
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(notified(1051, LBN_SELCHANGE));
    kvwin::postKey(VK_UP);
    kvwin::pumpMessages();
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageW(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"holz")), 1);
    EXPECT_EQ(SendMessageW(lb, LB_GETHORIZONTALEXTENT, 0, 0), 0);
    SendMessageW(lb, LB_SETHORIZONTALEXTENT, 240, 0);
    EXPECT_EQ(SendMessageW(lb, LB_GETHORIZONTALEXTENT, 0, 0), 240);
}

TEST_F(Controls, ListBoxOfThousandsKeepsItsOrderThroughInsertionsAndRemovalsAnywhere) {
    // Insertions at the start, the end and anywhere between, removals likewise, with
    // selections and item data: every read answers as a plain array of the same items.
    HWND lb = make(WC_LISTBOXW, LBS_MULTIPLESEL, 1052, 40, 100, 100, 80);
    struct Item {
        std::wstring text;
        LPARAM data;
        bool selected;
    };
    std::vector<Item> reference;
    unsigned seed = 7;
    auto next = [&seed](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    for (int step = 0; step < 6000; ++step) {
        const unsigned kind = next(10);
        const int n = static_cast<int>(reference.size());
        if (kind < 7 || n == 0) {
            const int at = kind == 0 ? 0 : kind == 1 ? -1 : static_cast<int>(next(static_cast<unsigned>(n) + 1));
            const std::wstring text = L"item " + std::to_wstring(step);
            const LRESULT got =
                SendMessageW(lb, LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.c_str()));
            const int place = at < 0 ? n : at;
            ASSERT_EQ(got, place) << step;
            SendMessageW(lb, LB_SETITEMDATA, static_cast<WPARAM>(place), step);
            reference.insert(reference.begin() + place, Item{text, step, false});
        } else if (kind < 9) {
            const int at = kind == 7 ? n - 1 : static_cast<int>(next(static_cast<unsigned>(n)));
            ASSERT_EQ(SendMessageW(lb, LB_DELETESTRING, static_cast<WPARAM>(at), 0), n - 1) << step;
            reference.erase(reference.begin() + at);
        } else {
            const int at = static_cast<int>(next(static_cast<unsigned>(n)));
            SendMessageW(lb, LB_SETSEL, TRUE, at);
            reference[static_cast<size_t>(at)].selected = true;
        }
    }
    ASSERT_EQ(SendMessageW(lb, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(reference.size()));
    ASSERT_GT(reference.size(), 2000u);
    int selected = 0;
    wchar_t buf[32];
    for (size_t i = 0; i < reference.size(); ++i) {
        SendMessageW(lb, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
        ASSERT_EQ(std::wstring(buf), reference[i].text) << i;
        ASSERT_EQ(SendMessageW(lb, LB_GETITEMDATA, i, 0), reference[i].data) << i;
        ASSERT_EQ(SendMessageW(lb, LB_GETSEL, i, 0), reference[i].selected ? 1 : 0) << i;
        selected += reference[i].selected ? 1 : 0;
    }
    EXPECT_EQ(SendMessageW(lb, LB_GETSELCOUNT, 0, 0), selected);
    // Backwards too, and found by text.
    for (size_t i = reference.size(); i-- > 0;)
        ASSERT_EQ(SendMessageW(lb, LB_GETITEMDATA, i, 0), reference[i].data) << i;
    const size_t middle = reference.size() / 2;
    EXPECT_EQ(SendMessageW(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(reference[middle].text.c_str())),
              static_cast<LRESULT>(middle));
    SendMessageW(lb, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(lb, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"again")), 0);
}

TEST_F(Controls, CheckBoxesOfListViewsAndTreesToggleByClickAndSpace) {
    HWND lv = make(WC_LISTVIEWW, LVS_REPORT, 1060, 10, 10, 200, 100);
    SendMessageW(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    LVCOLUMNW col{LVCF_WIDTH, 0, 150, nullptr, 0, 0};
    SendMessageW(lv, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
    for (int i = 0; i < 2; ++i) {
        LVITEMW it{};
        it.iItem = i;
        SendMessageW(lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
    }
    auto checked = [&](int i) {
        return SendMessageW(lv, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_STATEIMAGEMASK) == 0x2000;
    };
    EXPECT_FALSE(checked(1));
    RECT r{};
    ASSERT_TRUE(kvwin::listItemRect(lv, 1, r));
    POINT box{8, (r.top + r.bottom) / 2};
    kvwin::postClick(lv, &box);
    kvwin::pumpMessages();
    EXPECT_TRUE(checked(1));
    EXPECT_TRUE(notified(1060, LVN_ITEMCHANGED));
    kvwin::postKey(VK_SPACE);
    kvwin::pumpMessages();
    EXPECT_FALSE(checked(1)) << "space toggles the focused item";

    HWND tv = make(WC_TREEVIEWW, TVS_CHECKBOXES, 1061, 220, 10, 150, 100);
    TVINSERTSTRUCTW ins{};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = const_cast<LPWSTR>(L"Wände");
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tv, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
    RECT tr{};
    ASSERT_TRUE(TreeView_GetItemRect(tv, item, &tr, TRUE));
    POINT left{tr.left - 8, (tr.top + tr.bottom) / 2};
    kvwin::postClick(tv, &left);
    kvwin::pumpMessages();
    TVITEMW get{};
    get.mask = TVIF_STATE;
    get.hItem = item;
    get.stateMask = TVIS_STATEIMAGEMASK;
    SendMessageW(tv, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get));
    EXPECT_EQ(get.state, 0x2000u);
}

TEST_F(Controls, TooltipKeepsAWouldShowState) {
    HWND b = make(WC_BUTTONW, 0, 1030, 10, 10, 60, 20, L"Hilfe");
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, L"", WS_POPUP, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = parent;
    ti.uId = reinterpret_cast<UINT_PTR>(b);
    ti.lpszText = const_cast<LPWSTR>(L"Öffnet die Hilfe");
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_EQ(kvwin::tooltipWouldShow(tip), L"");
    MSG move{b, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {}};
    DispatchMessageW(&move);
    EXPECT_EQ(kvwin::tooltipWouldShow(tip), L"Öffnet die Hilfe");
    SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
    EXPECT_EQ(kvwin::tooltipWouldShow(tip), L"");
}

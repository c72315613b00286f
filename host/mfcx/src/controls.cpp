#include "mfcx/controls.h"

#include <unordered_map>

#include <algorithm>

#include "kvwin/gdiextra.h"
#include "kvwin/headless.h"
#include "mfcx/module.h"

// ---- owner-drawn controls ------------------------------------------------------------

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {
// The reflected owner-draw messages of a control object.
template <bool Measures, typename Control>
BOOL ownerDraw(Control* c, UINT message, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        c->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (result) *result = TRUE;
        return TRUE;
    }
    if constexpr (Measures) {
        if (message == WM_MEASUREITEM) {
            c->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
            if (result) *result = TRUE;
            return TRUE;
        }
    }
    return FALSE;
}
} // namespace

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) return ownerDraw<false>(this, message, lParam, result);
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM || message == WM_MEASUREITEM) return ownerDraw<true>(this, message, lParam, result);
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM || message == WM_MEASUREITEM) return ownerDraw<true>(this, message, lParam, result);
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

// ---- texts of list items -----------------------------------------------------------

void CComboBox::GetLBText(int index, CString& out) const {
    int n = GetLBTextLen(index);
    if (n < 0) {
        out.Empty();
        return;
    }
    std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
    out = buf.c_str();
}

void CListBox::GetText(int index, CString& out) const {
    int n = GetTextLen(index);
    if (n < 0) {
        out.Empty();
        return;
    }
    std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
    SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
    out = buf.c_str();
}

void CCheckListBox::SetCheck(int index, int check) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= m_checks.size()) m_checks.resize(static_cast<size_t>(index) + 1, 0);
    m_checks[static_cast<size_t>(index)] = check;
    Invalidate();
}

int CCheckListBox::GetCheck(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_checks.size() ? m_checks[static_cast<size_t>(index)] : 0;
}

BEGIN_MESSAGE_MAP(CCheckListBox, CListBox)
ON_WM_LBUTTONDOWN()
ON_WM_CHAR()
END_MESSAGE_MAP()

void CCheckListBox::Enable(int index, BOOL enabled) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= m_disabled.size()) m_disabled.resize(static_cast<size_t>(index) + 1, 0);
    m_disabled[static_cast<size_t>(index)] = enabled ? 0 : 1;
    Invalidate();
}

int CCheckListBox::InsertString(int index, LPCWSTR text) {
    const int at = CListBox::InsertString(index, text);
    if (at < 0) return at;
    if (static_cast<size_t>(at) <= m_checks.size()) m_checks.insert(m_checks.begin() + at, 0);
    if (static_cast<size_t>(at) <= m_disabled.size()) m_disabled.insert(m_disabled.begin() + at, 0);
    return at;
}

int CCheckListBox::DeleteString(UINT index) {
    const int result = CListBox::DeleteString(index);
    if (result < 0) return result;
    if (index < m_checks.size()) m_checks.erase(m_checks.begin() + index);
    if (index < m_disabled.size()) m_disabled.erase(m_disabled.begin() + index);
    return result;
}

void CCheckListBox::ResetContent() {
    CListBox::ResetContent();
    m_checks.clear();
    m_disabled.clear();
}

BOOL CCheckListBox::IsEnabled(int index) const {
    return !(index >= 0 && static_cast<size_t>(index) < m_disabled.size() && m_disabled[static_cast<size_t>(index)]);
}

void CCheckListBox::toggle(int index) {
    if (index < 0 || index >= GetCount() || !IsEnabled(index)) return;
    SetCheck(index, GetCheck(index) ? 0 : 1);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE),
                            reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CCheckListBox::OnLButtonDown(UINT, CPoint point) {
    const int row = GetTopIndex() + point.y / std::max(1, static_cast<int>(SendMessage(LB_GETITEMHEIGHT)));
    Default();
    if (point.x < kCheckWidth) toggle(row);
}

void CCheckListBox::OnChar(UINT ch, UINT, UINT) {
    if (ch == L' ') {
        toggle(GetCurSel());
        return;
    }
    Default();
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (!dis || static_cast<int>(dis->itemID) < 0) return;
    const int row = static_cast<int>(dis->itemID);
    const bool enabled = IsEnabled(row) && IsWindowEnabled();
    RECT box{dis->rcItem.left + 1, dis->rcItem.top + 1, dis->rcItem.left + kCheckWidth - 2, dis->rcItem.bottom - 1};
    ::DrawFrameControl(dis->hDC, &box, DFC_BUTTON,
                       DFCS_BUTTONCHECK | (GetCheck(row) ? DFCS_CHECKED : 0u) | (enabled ? 0u : DFCS_INACTIVE));
    RECT text = dis->rcItem;
    text.left += kCheckWidth;
    const bool selected = enabled && (dis->itemState & ODS_SELECTED);
    const COLORREF oldText =
        ::SetTextColor(dis->hDC, !enabled ? ::GetSysColor(COLOR_GRAYTEXT)
                                          : ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const COLORREF oldBack = ::SetBkColor(dis->hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    CString label;
    GetText(row, label);
    ::ExtTextOutW(dis->hDC, text.left + 2, text.top, ETO_OPAQUE, &text, label.GetString(),
                  static_cast<UINT>(label.GetLength()), nullptr);
    ::SetTextColor(dis->hDC, oldText);
    ::SetBkColor(dis->hDC, oldBack);
}

int CListCtrl::InsertColumn(int col, LPCWSTR heading, int format, int width, int subItem) {
    LVCOLUMNW c{};
    c.mask = LVCF_FMT | LVCF_TEXT | (width >= 0 ? LVCF_WIDTH : 0u) | (subItem >= 0 ? LVCF_SUBITEM : 0u);
    c.fmt = format;
    c.cx = width;
    c.pszText = const_cast<LPWSTR>(heading);
    c.iSubItem = subItem;
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&c)));
}

int CListCtrl::InsertItem(int item, LPCWSTR text) {
    LVITEMW it{};
    it.mask = LVIF_TEXT;
    it.iItem = item;
    it.pszText = const_cast<LPWSTR>(text);
    return InsertItem(&it);
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCWSTR text) {
    LVITEMW it{};
    it.iSubItem = subItem;
    it.pszText = const_cast<LPWSTR>(text);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
}

CString CListCtrl::GetItemText(int item, int subItem) const {
    wchar_t buf[1024] = {};
    LVITEMW it{};
    it.iSubItem = subItem;
    it.pszText = buf;
    it.cchTextMax = 1024;
    SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
    return CString(buf);
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
    LVITEMW it{};
    it.mask = LVIF_PARAM;
    it.iItem = item;
    it.lParam = static_cast<LPARAM>(data);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it)));
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
    LVITEMW it{};
    it.mask = LVIF_PARAM;
    it.iItem = item;
    SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
    return static_cast<DWORD_PTR>(it.lParam);
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    LVITEMW it{};
    it.state = state;
    it.stateMask = mask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM after) {
    TVINSERTSTRUCTW ins{};
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = const_cast<LPWSTR>(text);
    return InsertItem(&ins);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    wchar_t buf[1024] = {};
    TVITEMW it{};
    it.mask = TVIF_TEXT | TVIF_HANDLE;
    it.hItem = item;
    it.pszText = buf;
    it.cchTextMax = 1024;
    SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
    return CString(buf);
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCWSTR text) {
    TVITEMW it{};
    it.mask = TVIF_TEXT | TVIF_HANDLE;
    it.hItem = item;
    it.pszText = const_cast<LPWSTR>(text);
    return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it)));
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    TVITEMW it{};
    it.mask = TVIF_PARAM | TVIF_HANDLE;
    it.hItem = item;
    SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
    return static_cast<DWORD_PTR>(it.lParam);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
    TVITEMW it{};
    it.mask = TVIF_PARAM | TVIF_HANDLE;
    it.hItem = item;
    it.lParam = static_cast<LPARAM>(data);
    return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it)));
}

HTREEITEM CTreeCtrl::FindPath(const CString& path, wchar_t separator) const {
    return kvwin::treeItemByPath(m_hWnd, path.GetString(), separator);
}

CString CTreeCtrl::GetPath(HTREEITEM item, wchar_t separator) const {
    return CString(mfcx::treeItemPath(m_hWnd, item, separator).c_str());
}

namespace mfcx {
std::wstring treeItemPath(HWND tree, HTREEITEM item, wchar_t separator) {
    std::wstring path;
    for (HTREEITEM i = item; i; i = reinterpret_cast<HTREEITEM>(
                                    ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(i)))) {
        wchar_t buf[1024] = {};
        TVITEMW it{};
        it.mask = TVIF_TEXT | TVIF_HANDLE;
        it.hItem = i;
        it.pszText = buf;
        it.cchTextMax = 1024;
        ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
        path = path.empty() ? std::wstring(buf) : std::wstring(buf) + separator + path;
    }
    return path;
}
} // namespace mfcx

LONG CTabCtrl::InsertItem(int index, LPCWSTR text) {
    TCITEMW it{};
    it.mask = TCIF_TEXT;
    it.pszText = const_cast<LPWSTR>(text);
    return static_cast<LONG>(SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&it)));
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    RECT r{0, 0, 0, 0};
    return CreateEx(0, TOOLTIPS_CLASSW, L"", WS_POPUP | style, r, parent, 0);
}

namespace {
TOOLINFOW toolOf(CWnd* owner, CWnd* wnd, UINT_PTR id, LPCWSTR text, LPCRECT rect) {
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = owner ? owner->m_hWnd : nullptr;
    ti.uId = id ? id : reinterpret_cast<UINT_PTR>(wnd ? wnd->m_hWnd : nullptr);
    ti.uFlags = id ? 0 : TTF_IDISHWND;
    if (rect) ti.rect = *rect;
    ti.lpszText = const_cast<LPWSTR>(text);
    return ti;
}
} // namespace

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCWSTR text, LPCRECT rect, UINT_PTR id) {
    TOOLINFOW ti = toolOf(id ? wnd : GetParent(), wnd, id, text, rect);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::UpdateTipText(LPCWSTR text, CWnd* wnd, UINT_PTR id) {
    TOOLINFOW ti = toolOf(id ? wnd : GetParent(), wnd, id, text, nullptr);
    SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id) {
    TOOLINFOW ti = toolOf(id ? wnd : GetParent(), wnd, id, nullptr, nullptr);
    SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

// ---- menus and image lists ---------------------------------------------------------------

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU menu) {
    static auto* wrappers = new std::unordered_map<HMENU, CMenu*>();
    if (!menu) return nullptr;
    CMenu*& m = (*wrappers)[menu];
    if (!m) {
        m = new CMenu();
        m->m_hMenu = menu;
    }
    return m;
}

BOOL CMenu::LoadMenu(UINT id) { return Attach(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id))); }

BOOL CMenu::Attach(HMENU menu) {
    if (!menu) return FALSE;
    DestroyMenu();
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU m = m_hMenu;
    m_hMenu = nullptr;
    return m;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    BOOL ok = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    return ok;
}

int CMenu::GetMenuString(UINT item, CString& out, UINT flags) const {
    wchar_t buf[512] = {};
    int n = ::GetMenuStringW(m_hMenu, item, buf, 512, flags);
    out = buf;
    return n;
}

CImageList::~CImageList() { DeleteImageList(); }

void CImageList::syncHandle() {
    m_handle.cx = m_cx;
    m_handle.cy = m_cy;
    m_handle.mask = m_mask;
    m_handle.images = m_images;
}

HIMAGELIST CImageList::GetSafeHandle() {
    syncHandle();
    return &m_handle;
}

HIMAGELIST CTreeCtrl::SetImageList(CImageList* list, int which) {
    return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(which),
                                                    reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr)));
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
    TVITEMW it{};
    it.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = item;
    it.iImage = image;
    it.iSelectedImage = selectedImage;
    return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it)));
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    TVITEMW it{};
    it.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = item;
    if (!SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it))) return FALSE;
    image = it.iImage;
    selectedImage = it.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
    TVITEMW it{};
    it.mask = TVIF_HANDLE | TVIF_STATE;
    it.hItem = item;
    it.state = state;
    it.stateMask = mask;
    return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it)));
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
    TVITEMW it{};
    it.mask = TVIF_HANDLE | TVIF_STATE;
    it.hItem = item;
    it.stateMask = mask;
    return SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it)) ? it.state & mask : 0;
}

HTREEITEM CTreeCtrl::HitTest(POINT pt, UINT* flags) const {
    TVHITTESTINFO h{pt, 0, nullptr};
    SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&h));
    if (flags) *flags = h.flags;
    return h.hItem;
}

BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
    DeleteImageList();
    m_cx = cx;
    m_cy = cy;
    syncHandle();
    return TRUE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
    if (!bitmap || !bitmap->m_hObject) return -1;
    m_mask = mask;
    kvwin::Image img;
    if (!kvwin::imageOfBitmap(static_cast<HBITMAP>(bitmap->m_hObject), img)) return -1;
    int first = GetImageCount();
    // A strip: one image per m_cx columns.
    int count = m_cx > 0 ? std::max(1, img.width / m_cx) : 1;
    for (int i = 0; i < count; ++i) {
        kvwin::Image part;
        part.width = m_cx > 0 ? m_cx : img.width;
        part.height = std::min(m_cy > 0 ? m_cy : img.height, img.height);
        part.pixels.resize(static_cast<size_t>(part.width) * part.height);
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width && i * part.width + x < img.width; ++x)
                part.pixels[static_cast<size_t>(y) * part.width + x] = img.at(i * part.width + x, y);
        m_images.push_back(kvwin::bitmapOfImage(part));
    }
    syncHandle();
    return first;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT pt, UINT) {
    HBITMAP bmp = image(index);
    if (!dc || !bmp) return FALSE;
    HDC mem = ::CreateCompatibleDC(dc->m_hDC);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    if (m_mask == 0xFFFFFFFF) ::BitBlt(dc->m_hDC, pt.x, pt.y, m_cx, m_cy, mem, 0, 0, SRCCOPY);
    else ::TransparentBlt(dc->m_hDC, pt.x, pt.y, m_cx, m_cy, mem, 0, 0, m_cx, m_cy, m_mask);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    return TRUE;
}

BOOL CImageList::DeleteImageList() {
    for (HBITMAP b : m_images) ::DeleteObject(b);
    m_images.clear();
    syncHandle();
    return TRUE;
}

// ---- common dialogs -------------------------------------------------------------------

CFileDialog::CFileDialog(BOOL open, LPCWSTR defaultExt, LPCWSTR fileName, DWORD flags, LPCWSTR filter, CWnd* parent)
    : CDialog(0u, parent), m_ofn{}, m_open(open), m_defExt(defaultExt ? defaultExt : L""),
      m_filter(filter ? filter : L""), m_proposed(fileName ? fileName : L"") {
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.Flags = flags;
    m_ofn.nFilterIndex = 1;
    // "A|*.a|B|*.b||" becomes "A\0*.a\0B\0*.b\0\0".
    m_filterBuffer = m_filter.GetString();
    for (auto& c : m_filterBuffer)
        if (c == L'|') c = L'\0';
    m_filterBuffer.push_back(L'\0');
}

INT_PTR CFileDialog::DoModal() {
    std::wstring buffer(m_proposed.GetString());
    buffer.resize(std::max<size_t>(buffer.size() + 1, MAX_PATH * 4), L'\0');
    m_ofn.hwndOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    m_ofn.lpstrFile = buffer.data();
    m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    m_ofn.lpstrFilter = m_filter.IsEmpty() ? nullptr : m_filterBuffer.c_str();
    // Only what follows "*." of a default extension is appended ("*.xml" -> "xml").
    std::wstring ext = m_defExt.GetString();
    if (ext.rfind(L"*.", 0) == 0) ext = ext.substr(2);
    m_ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
    BOOL ok = m_open ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    m_ofn.lpstrFile = nullptr;
    m_ofn.lpstrDefExt = nullptr;
    if (!ok) return IDCANCEL;
    m_path = buffer.c_str();
    return IDOK;
}

CString CFileDialog::GetFileName() const {
    std::wstring p = m_path.GetString();
    size_t s = p.find_last_of(L"\\/");
    return CString(s == std::wstring::npos ? p.c_str() : p.substr(s + 1).c_str());
}

CString CFileDialog::GetFileExt() const {
    std::wstring n = GetFileName().GetString();
    size_t d = n.rfind(L'.');
    return CString(d == std::wstring::npos ? L"" : n.substr(d + 1).c_str());
}

CString CFileDialog::GetFileTitle() const {
    std::wstring n = GetFileName().GetString();
    size_t d = n.rfind(L'.');
    return CString(d == std::wstring::npos ? n.c_str() : n.substr(0, d).c_str());
}

CString CFileDialog::GetFolderPath() const {
    std::wstring p = m_path.GetString();
    size_t s = p.find_last_of(L"\\/");
    return CString(s == std::wstring::npos ? L"" : p.substr(0, s).c_str());
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CDialog(0u, parent), m_cc{} {
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.rgbResult = initial;
    m_cc.Flags = flags | CC_RGBINIT;
    m_cc.lpCustColors = m_custom;
}

INT_PTR CColorDialog::DoModal() {
    m_cc.hwndOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    return ::ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}

// ---- pictures and the OLE clipboard -----------------------------------------------------

CPictureHolder::~CPictureHolder() {
    if (m_pPict) m_pPict->Release();
}

BOOL CPictureHolder::CreateFromBitmap(HBITMAP bitmap, HPALETTE, BOOL transferOwnership) {
    IPictureDisp* p = kvcom::createPicture(bitmap, transferOwnership != FALSE);
    if (!p) return FALSE;
    if (m_pPict) m_pPict->Release();
    m_pPict = p;
    return TRUE;
}

BOOL CPictureHolder::CreateFromBitmap(CBitmap* bitmap, CPalette*, BOOL transferOwnership) {
    if (!bitmap || !bitmap->m_hObject) return FALSE;
    auto h = static_cast<HBITMAP>(transferOwnership ? bitmap->Detach() : bitmap->m_hObject);
    return CreateFromBitmap(h, nullptr, transferOwnership);
}

BOOL CPictureHolder::CreateEmpty() {
    if (m_pPict) m_pPict->Release();
    m_pPict = nullptr;
    return TRUE;
}

LPPICTUREDISP CPictureHolder::GetPictureDispatch() {
    if (m_pPict) m_pPict->AddRef();
    return m_pPict;
}

COleDataSource::~COleDataSource() {
    for (auto& [format, mem] : m_items) ::GlobalFree(mem);
}

void COleDataSource::CacheGlobalData(UINT format, HGLOBAL data) {
    if (data) m_items.emplace_back(format, data);
}

BOOL COleDataSource::SetClipboard() {
    if (!::OpenClipboard(nullptr)) return FALSE;
    ::EmptyClipboard();
    for (auto& [format, mem] : m_items) ::SetClipboardData(format, mem); // the clipboard owns it now
    m_items.clear();
    ::CloseClipboard();
    return TRUE;
}

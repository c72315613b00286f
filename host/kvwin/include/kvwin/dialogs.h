#pragma once
// The dialog manager, resources, hooks, common dialogs and HTML Help.
// Dialogs come from `[dialog N]` sections of resource modules (see
// kvwin/headless.h for the template form); modal loops ask the UI driver.
#include "kvwin/user.h"
#include "kvwin/controls.h"

// Dialog styles.
#define DS_ABSALIGN 0x01L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_SHELLFONT (DS_SETFONT | 0x0008L)
#define IDC_STATIC (-1)
#define IDHELP 9
#define IDCLOSE 8

KV_EXPORT INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM init);
KV_EXPORT HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM init);
// Marks the dialog's modal loop to end with `result`; the window lives until
// the loop's owner destroys it.
KV_EXPORT BOOL EndDialog(HWND dialog, INT_PTR result);
KV_EXPORT LRESULT DefDlgProcW(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Keyboard handling of dialogs: Tab moves the focus, Enter presses the default
// button (IDOK), Escape sends IDCANCEL, space on a button clicks it.
KV_EXPORT BOOL IsDialogMessageW(HWND dialog, LPMSG msg);
KV_EXPORT HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
KV_EXPORT HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
KV_EXPORT LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
KV_EXPORT UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount);
KV_EXPORT BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
KV_EXPORT UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
KV_EXPORT BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
KV_EXPORT BOOL CheckDlgButton(HWND dialog, int id, UINT check);
KV_EXPORT UINT IsDlgButtonChecked(HWND dialog, int id);
KV_EXPORT BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
// Dialog units to pixels with the dialog's base units (MulDiv rounding).
KV_EXPORT BOOL MapDialogRect(HWND dialog, LPRECT rect);
KV_EXPORT LONG GetDialogBaseUnits();

// Window hooks: WH_CBT with HCBT_CREATEWND (before WM_NCCREATE), HCBT_DESTROYWND
// and HCBT_ACTIVATE, as a framework needs to attach its objects to new windows.
#define WH_CBT 5
#define HCBT_ACTIVATE 5
#define HCBT_CREATEWND 3
#define HCBT_DESTROYWND 4
struct KvHookTag;
typedef KvHookTag* HHOOK;
typedef LRESULT (*HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
struct CBT_CREATEWNDW {
    CREATESTRUCTW* lpcs;
    HWND hwndInsertAfter;
};
KV_EXPORT HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
KV_EXPORT BOOL UnhookWindowsHookEx(HHOOK hook);
KV_EXPORT LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// Resources. FindResourceW answers sections of the instance's resource module:
// RT_DIALOG ([dialog N]), RT_MENU ([menu N]), RT_BITMAP ([bitmap NAME]) and the
// custom type L"RESIZE" ([resize N], its lines as UTF-16LE bytes, "\r\n" apart).
#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
KV_EXPORT HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
KV_EXPORT HGLOBAL LoadResource(HMODULE module, HRSRC resource);
KV_EXPORT LPVOID LockResource(HGLOBAL data);
KV_EXPORT DWORD SizeofResource(HMODULE module, HRSRC resource);
KV_EXPORT BOOL FreeResource(HGLOBAL data);

// Common dialogs: asked of the UI driver (kvwin::ModalKind::FileOpen/FileSave/Color).
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000
typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter; // "Text\0*.txt\0All\0*.*\0\0"
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1-based
    LPWSTR lpstrFile;   // in: the proposed name; out: the chosen path
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt; // appended when the answer has no extension
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
typedef OPENFILENAMEW* LPOPENFILENAMEW;
// TRUE with the chosen path; FALSE when cancelled (CommDlgExtendedError 0) or
// when the buffer is too small (FNERR_BUFFERTOOSMALL).
KV_EXPORT BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn);
KV_EXPORT BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn);
#define FNERR_BUFFERTOOSMALL 0x3003
#define CDERR_DIALOGFAILURE 0xFFFF
KV_EXPORT DWORD CommDlgExtendedError();
#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_ANYCOLOR 0x00000100
struct CHOOSECOLORW {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;
    DWORD Flags;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
};
KV_EXPORT BOOL ChooseColorW(CHOOSECOLORW* cc);

// HTML Help: records (file, command, context id or keyword) in the transcript
// and kvwin::helpCalls(); answers a dummy window.
#define HH_DISPLAY_TOPIC 0x0000
#define HH_DISPLAY_INDEX 0x0002
#define HH_DISPLAY_SEARCH 0x0003
#define HH_KEYWORD_LOOKUP 0x000D
#define HH_HELP_CONTEXT 0x000F
#define HH_CLOSE_ALL 0x0012
struct HH_AKLINK {
    int cbStruct;
    BOOL fReserved;
    LPCWSTR pszKeywords;
    LPCWSTR pszUrl, pszMsgText, pszMsgTitle, pszWindow;
    BOOL fIndexOnFail;
};
KV_EXPORT HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, ULONG_PTR data);

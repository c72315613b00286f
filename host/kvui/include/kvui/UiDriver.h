#pragma once
// The UI driver: answers every modal thing (dialogs, property sheets, message
// boxes, file and colour dialogs, popup menus) from a queue of handlers that
// tests and scripts fill. Handlers act through the messages a user's clicks and
// keys produce and the driver pumps after each action. What no handler answers
// is decided by the policy: "fail" records a failure naming the dialog and a
// snapshot, "cancel" cancels and notes it in the transcript.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kvwin/headless.h"

namespace kvui {

class UiDriver;
class DialogDriver;

// One control of a dialog, for the forms `d.edit(1001).type(L"3,50")`,
// `d.combo(1020).select(L"Bad")`: each action is the dialog driver's.
class KV_EXPORT ControlDriver {
public:
    ControlDriver(DialogDriver& dialog, int id) : mDialog(dialog), mId(id) {}
    DialogDriver& type(const std::wstring& text);
    DialogDriver& select(int index);
    DialogDriver& select(const std::wstring& text);
    DialogDriver& check(bool state = true);
    DialogDriver& click();
    std::wstring text() const;

private:
    DialogDriver& mDialog;
    int mId;
};

// Actions on one dialog, sheet or modeless window. Every action posts input,
// pumps, and records a failure (and does nothing) when its control is missing.
class KV_EXPORT DialogDriver {
public:
    DialogDriver(HWND window, UiDriver& ui);

    HWND window() const { return mWindow; }
    // The control with the id; null (and a failure) when the window has none.
    HWND control(int id) const;
    std::wstring module() const;
    int templateId() const;
    std::wstring caption() const;

    // ---- what a user does
    DialogDriver& click(int id);
    DialogDriver& doubleClick(int id);
    // The mouse at a client point of the control: a left click (move, button down,
    // button up) or a right click (button down and up, then WM_CONTEXTMENU with the
    // screen point), as a grid's cells and context menu need.
    DialogDriver& clickAt(int id, POINT clientPoint);
    DialogDriver& rightClickAt(int id, POINT clientPoint);
    // A cell of a grid control edited as a user edits it: a click at the cell's client point
    // opens its in-place editor, the editor's text is selected and typed over, Enter stores it.
    // A failure when the click opens no editor inside the control.
    DialogDriver& editCell(int id, POINT clientPoint, const std::wstring& text);
    DialogDriver& key(UINT virtualKey);
    DialogDriver& chars(const std::wstring& text);
    // Clicks into the edit, selects its text and types the new one.
    DialogDriver& type(int id, const std::wstring& text);
    // Clicks the button only when its state differs.
    DialogDriver& check(int id, bool state = true);
    // By index: a combo or list box item, a list-view row, a tab.
    DialogDriver& select(int id, int index);
    // By text: a combo or list box item; a tree item by path ("EG/Raum 1").
    DialogDriver& select(int id, const std::wstring& text);
    // A tree item's image by path ("House/Walls"): a click on it, as a check image takes it.
    DialogDriver& clickTreeImage(int id, const std::wstring& path);
    // Property sheets: clicks tab `index`; false (and a transcript line) when a
    // page refused the change.
    bool page(int index);
    // The mouse rests over the control (WM_MOUSEMOVE, then the hover time passes).
    DialogDriver& hover(int id);
    DialogDriver& resize(int width, int height);
    DialogDriver& ok() { return click(IDOK); }
    DialogDriver& cancel() { return click(IDCANCEL); }
    // The close box of the caption.
    DialogDriver& closeBox();
    // The user goes back to the command line: when the focus is in this window it
    // moves to the window's owner (the main window), so the focused field gets
    // WM_KILLFOCUS. A window that has been closed or holds no focus is left alone.
    DialogDriver& leave();
    // Paints the window and writes a PNG (native or Windows-form path).
    bool snapshot(const std::string& path);
    // Waits in 100 ms idle steps of virtual time (no sleeping) until the
    // condition holds; after 10 s a failure naming `what`.
    bool waitFor(const std::function<bool()>& condition, const std::wstring& what);

    ControlDriver edit(int id) { return ControlDriver(*this, id); }
    ControlDriver combo(int id) { return ControlDriver(*this, id); }
    ControlDriver list(int id) { return ControlDriver(*this, id); }
    ControlDriver tree(int id) { return ControlDriver(*this, id); }
    ControlDriver button(int id) { return ControlDriver(*this, id); }

    // ---- direct messages (low level; they skip what a user's input would do)
    DialogDriver& sendCommand(int id, int code = BN_CLICKED);
    DialogDriver& setText(int id, const std::wstring& text);
    DialogDriver& setCheck(int id, bool state);

    // ---- state
    std::wstring text(int id) const;
    int checked(int id) const;
    int selection(int id) const;             // combo/list box/list view/tab index
    std::wstring selectedPath(int id) const; // tree
    bool ended(INT_PTR* result = nullptr) const;

private:
    void pump() const;
    bool fail(const std::wstring& what) const;
    HWND mWindow;
    UiDriver& mUi;
};

struct DialogKey {
    std::wstring module;
    int id = 0;
};

struct MessageBoxRequest {
    std::wstring caption, text;
    UINT type = 0;
    HWND owner = nullptr; // the window that owns the box (null: none named)
};

struct FileRequest {
    bool save = false;
    std::wstring proposed; // the name the program proposes
    std::wstring filter;   // "XML-Dateien (*.xml)|*.xml|Alle Dateien|*.*"
    std::wstring defaultExtension;
    std::wstring title;
    DWORD flags = 0; // the OFN_ flags the program passed
};

enum class UiPolicy { Fail, Cancel };

using DialogHandler = std::function<void(DialogDriver&)>;
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
// An empty answer cancels the dialog.
using FileHandler = std::function<std::optional<std::wstring>(const FileRequest&)>;
using ColorHandler = std::function<std::optional<COLORREF>(COLORREF initial)>;
// The command chosen from the menu; 0 chooses nothing.
using MenuHandler = std::function<UINT(HMENU menu)>;

class KV_EXPORT UiDriver : public kvwin::ModalDriver {
public:
    UiDriver();
    ~UiDriver() override;
    // Makes this driver the one every modal call asks (and takes it out again).
    void install();
    void uninstall();
    // The process's driver (korvex and the test fixture install it).
    static UiDriver& instance();

    void setPolicy(UiPolicy policy) { mPolicy = policy; }
    UiPolicy policy() const { return mPolicy; }
    // Where snapshots of unanswered dialogs go (native folder).
    void setSnapshotFolder(const std::string& folder) { mSnapshotFolder = folder; }
    const std::string& snapshotFolder() const { return mSnapshotFolder; }

    // ---- handlers, taken first come first served by the next modal thing that matches
    void expectDialog(const DialogKey& key, DialogHandler handler);
    // A dialog whose window class is `className` ("#32770" for template dialogs,
    // or the class a dialog registered).
    void expectDialogOfClass(const std::wstring& className, DialogHandler handler);
    void expectDialogWithCaption(const std::wstring& caption, DialogHandler handler);
    // A button id for the next message box; `from` says where the answer came from ("line 9")
    // for the failure when that box has no such button.
    void expectMessageBox(int answer, const std::wstring& from = std::wstring());
    void expectMessageBox(MessageBoxHandler handler);
    // A button id for the next message box whose text contains `text`, should one come: a box
    // a run meets only sometimes (a file there from an earlier run). It answers no other box,
    // and left unused it is no pending answer.
    void expectMessageBoxIf(const std::wstring& text, int answer, const std::wstring& from = std::wstring());
    void expectFile(const std::wstring& path);
    void expectFile(FileHandler handler);
    void expectFileCancel();
    void expectColor(COLORREF color);
    void expectColor(ColorHandler handler);
    void expectMenu(UINT command);
    void expectMenu(MenuHandler handler);
    // Holds Escape down for the next `polls` asynchronous key-state polls (a user
    // pressing it while a long check runs); 0 lets it go.
    void holdEscape(int polls);
    // Descriptions of handlers nobody used ("@dialog KvUiDemo:100" …).
    std::vector<std::wstring> pending() const;
    void clearHandlers();

    // ---- what went wrong
    const std::vector<std::wstring>& failures() const { return mFailures; }
    void addFailure(const std::wstring& text);
    void clearFailures() {
        mFailures.clear();
        mUnansweredBoxes.clear();
    }
    // The texts of the message boxes no handler answered, in their order ("Ungültiges Format.").
    const std::vector<std::wstring>& unansweredBoxTexts() const { return mUnansweredBoxes; }

    // ---- modeless windows (owned by the host frame): act on them between inputs
    DialogDriver window(HWND hwnd) { return DialogDriver(hwnd, *this); }
    // The visible top-level window with the caption; null when none.
    HWND findWindow(const std::wstring& caption) const;

    kvwin::ModalAnswer answer(kvwin::ModalRequest& request) override;

private:
    struct Entry;
    std::vector<Entry>* mEntries;
    std::vector<std::wstring> mFailures;
    std::vector<std::wstring> mUnansweredBoxes;
    UiPolicy mPolicy = UiPolicy::Fail;
    std::string mSnapshotFolder;
    kvwin::ModalAnswer unanswered(kvwin::ModalRequest& request, const std::wstring& why);
    kvwin::ModalAnswer answerDialog(kvwin::ModalRequest& request, Entry& entry);
    std::wstring describe(const kvwin::ModalRequest& request) const;
    std::string snapshotOf(const kvwin::ModalRequest& request);
};

// Virtual-time limit of handler waits and their step.
constexpr int kWaitLimitMs = 10000;
constexpr int kWaitStepMs = 100;

} // namespace kvui

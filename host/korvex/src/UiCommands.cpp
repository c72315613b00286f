#include "UiCommands.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcom/com.h"
#include "kvui/UiDriver.h"
#ifdef KVHOST_HAS_DOCUMENTS
#include "DocumentCommands.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvOpm.h"
#include "kvcore/KvEdInput.h"
#endif

namespace kvhost {

namespace {

kvui::UiDriver& ui() { return kvui::UiDriver::instance(); }

// Splits at `sep` outside double quotes.
std::vector<std::wstring> splitOutsideQuotes(const std::wstring& s, wchar_t sep) {
    std::vector<std::wstring> parts;
    std::wstring cur;
    bool quoted = false;
    for (wchar_t c : s) {
        if (c == L'"') quoted = !quoted;
        if (c == sep && !quoted) {
            parts.push_back(kv::trimmed(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!kv::trimmed(cur).empty()) parts.push_back(kv::trimmed(cur));
    return parts;
}

// Words of an action; a quoted word keeps its blanks (without the quotes).
bool words(const std::wstring& s, std::vector<std::wstring>& out, std::wstring& error) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::iswspace(s[i])) ++i;
        if (i >= s.size()) break;
        if (s[i] == L'"') {
            size_t end = s.find(L'"', i + 1);
            if (end == std::wstring::npos) {
                error = L"a text is not closed: " + s.substr(i);
                return false;
            }
            out.push_back(s.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = i;
            while (end < s.size() && !std::iswspace(s[end])) ++end;
            out.push_back(s.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

bool toInt(const std::wstring& s, int& out) {
    if (s.empty()) return false;
    wchar_t* end = nullptr;
    long v = std::wcstol(s.c_str(), &end, 10);
    if (!end || *end) return false;
    out = static_cast<int>(v);
    return true;
}

bool keyCode(const std::wstring& name, UINT& vk) {
    static const std::pair<const wchar_t*, UINT> keys[] = {
        {L"ESC", VK_ESCAPE},    {L"ESCAPE", VK_ESCAPE}, {L"ENTER", VK_RETURN}, {L"RETURN", VK_RETURN},
        {L"TAB", VK_TAB},       {L"SPACE", VK_SPACE},   {L"UP", VK_UP},        {L"DOWN", VK_DOWN},
        {L"LEFT", VK_LEFT},     {L"RIGHT", VK_RIGHT},   {L"HOME", VK_HOME},    {L"END", VK_END},
        {L"DELETE", VK_DELETE}, {L"BACK", VK_BACK},     {L"F1", VK_F1},        {L"INSERT", VK_INSERT}};
    for (const auto& [n, code] : keys)
        if (_wcsicmp(n, name.c_str()) == 0) {
            vk = code;
            return true;
        }
    int v = 0;
    if (!toInt(name, v) || v <= 0 || v > 255) return false;
    vk = static_cast<UINT>(v);
    return true;
}

// "+600ms", "+2s" (the plus may be left out): a span of the virtual clock in milliseconds.
bool durationMillis(const std::wstring& text, int64_t& ms) {
    std::wstring a = kv::trimmed(text);
    int64_t factor = 1;
    if (a.size() > 2 && a.compare(a.size() - 2, 2, L"ms") == 0) a.resize(a.size() - 2);
    else if (!a.empty() && a.back() == L's') {
        a.pop_back();
        factor = 1000;
    } else a.clear();
    if (!a.empty() && a.front() == L'+') a.erase(0, 1);
    int n = 0;
    if (a.empty() || !toInt(a, n) || n < 0) return false;
    ms = n * factor;
    return true;
}

using Action = std::function<void(kvui::DialogDriver&)>;

// One action of a @dialog block, checked before anything is queued.
bool parseAction(const std::wstring& text, Action& action, std::wstring& error) {
    std::vector<std::wstring> w;
    if (!words(text, w, error)) return false;
    if (w.empty()) {
        error = L"an empty action";
        return false;
    }
    const std::wstring verb = w[0];
    auto is = [&](const wchar_t* v) { return _wcsicmp(verb.c_str(), v) == 0; };
    auto idAt = [&](size_t i, int& id) {
        if (w.size() <= i || !toInt(w[i], id)) {
            error = verb + L" needs a control id, got \"" + text + L"\"";
            return false;
        }
        return true;
    };
    int id = 0;
    if ((is(L"ok") || is(L"cancel") || is(L"close")) && w.size() == 1) {
        if (is(L"ok")) action = [](kvui::DialogDriver& d) { d.ok(); };
        else if (is(L"cancel")) action = [](kvui::DialogDriver& d) { d.cancel(); };
        else action = [](kvui::DialogDriver& d) { d.closeBox(); };
        return true;
    }
    if (is(L"set")) {
        if (!idAt(1, id)) return false;
        if (w.size() != 3) {
            error = L"set needs an id and a text: set 1001 \"3,50\"";
            return false;
        }
        std::wstring t = w[2];
        action = [id, t](kvui::DialogDriver& d) { d.type(id, t); };
        return true;
    }
    if (is(L"check") || is(L"uncheck")) {
        if (!idAt(1, id)) return false;
        bool state = is(L"check");
        if (w.size() == 3) {
            if (_wcsicmp(w[2].c_str(), L"off") == 0 || w[2] == L"0") state = false;
            else if (_wcsicmp(w[2].c_str(), L"on") == 0 || w[2] == L"1") state = true;
            else {
                error = L"check takes on or off, got \"" + w[2] + L"\"";
                return false;
            }
        }
        action = [id, state](kvui::DialogDriver& d) { d.check(id, state); };
        return true;
    }
    if (is(L"select")) {
        if (!idAt(1, id)) return false;
        if (w.size() != 3) {
            error = L"select needs an id and an index or a text: select 1003 1";
            return false;
        }
        int index = 0;
        bool quoted = text.find(L'"') != std::wstring::npos;
        if (!quoted && toInt(w[2], index)) {
            action = [id, index](kvui::DialogDriver& d) { d.select(id, index); };
        } else {
            std::wstring t = w[2];
            action = [id, t](kvui::DialogDriver& d) { d.select(id, t); };
        }
        return true;
    }
    if (is(L"cell")) {
        // "cell 1084 170,35 "0.78"": the grid cell at that client point, through its editor.
        std::vector<std::wstring> xy = w.size() == 4 ? splitOutsideQuotes(w[2], L',') : std::vector<std::wstring>();
        POINT at{};
        int x = 0, y = 0;
        if (!idAt(1, id) || xy.size() != 2 || !toInt(xy[0], x) || !toInt(xy[1], y) || x < 0 || y < 0) {
            if (error.empty()) error = L"cell needs a grid id, a client point and a text: cell 1084 170,35 \"0.78\"";
            return false;
        }
        at.x = x;
        at.y = y;
        std::wstring t = w[3];
        action = [id, at, t](kvui::DialogDriver& d) { d.editCell(id, at, t); };
        return true;
    }
    if (is(L"image")) {
        if (!idAt(1, id)) return false;
        if (w.size() != 3) {
            error = L"image needs a tree id and an item path: image 1011 \"House/Walls\"";
            return false;
        }
        std::wstring path = w[2];
        action = [id, path](kvui::DialogDriver& d) { d.clickTreeImage(id, path); };
        return true;
    }
    if (is(L"page")) {
        int index = 0;
        if (w.size() != 2 || !toInt(w[1], index)) {
            error = L"page needs a page index: page 2";
            return false;
        }
        action = [index](kvui::DialogDriver& d) { (void)d.page(index); }; // a refusal is reported by the driver
        return true;
    }
    if (is(L"click") && w.size() == 3) {
        // "click 1009 8,40": the mouse on that client point of the control (a grid's row head).
        std::vector<std::wstring> xy = splitOutsideQuotes(w[2], L',');
        int x = 0, y = 0;
        if (!idAt(1, id) || xy.size() != 2 || !toInt(xy[0], x) || !toInt(xy[1], y) || x < 0 || y < 0) {
            if (error.empty()) error = L"click needs a control id and, for a point of it, x,y: click 1009 8,40";
            return false;
        }
        const POINT at{x, y};
        action = [id, at](kvui::DialogDriver& d) { d.clickAt(id, at); };
        return true;
    }
    if (is(L"click") || is(L"dblclick") || is(L"hover")) {
        if (!idAt(1, id) || w.size() != 2) {
            if (error.empty()) error = verb + L" needs one control id";
            return false;
        }
        if (is(L"click")) action = [id](kvui::DialogDriver& d) { d.click(id); };
        else if (is(L"dblclick")) action = [id](kvui::DialogDriver& d) { d.doubleClick(id); };
        else action = [id](kvui::DialogDriver& d) { d.hover(id); };
        return true;
    }
    if (is(L"key")) {
        UINT vk = 0;
        if (w.size() != 2 || !keyCode(w[1], vk)) {
            error = L"key needs a key name (ESC, ENTER, TAB, SPACE, UP …) or a code";
            return false;
        }
        action = [vk](kvui::DialogDriver& d) { d.key(vk); };
        return true;
    }
    if (is(L"chars")) {
        if (w.size() != 2) {
            error = L"chars needs a text: chars \"abc\"";
            return false;
        }
        std::wstring t = w[1];
        action = [t](kvui::DialogDriver& d) { d.chars(t); };
        return true;
    }
    if (is(L"time")) {
        // The user waits before the next action: the virtual clock moves on, timers fire.
        int64_t ms = 0;
        if (w.size() != 2 || !durationMillis(w[1], ms)) {
            error = L"time needs a span: time +300ms";
            return false;
        }
        action = [ms](kvui::DialogDriver&) { kvwin::advanceTime(ms); };
        return true;
    }
    if (is(L"snapshot")) {
        if (w.size() != 2) {
            error = L"snapshot needs a file: snapshot \"C:\\out\\x.png\"";
            return false;
        }
        std::string path = kv::toUtf8(w[1]);
        action = [path](kvui::DialogDriver& d) { (void)d.snapshot(path); }; // a failure is recorded by the driver
        return true;
    }
    error = L"unknown dialog action \"" + verb + L"\"";
    return false;
}

// "@dialog Module:Id { action; action; ok }", "@dialog "Caption" {…}", "@dialog class:Name {…}"
bool dialogCommand(Host& host, const std::wstring& args, std::wstring& error) {
    size_t open = args.find(L'{');
    size_t close = args.rfind(L'}');
    if (open == std::wstring::npos || close == std::wstring::npos || close < open) {
        error = L"expected @dialog Module:Id { actions }";
        return false;
    }
    std::wstring who = kv::trimmed(args.substr(0, open));
    std::vector<Action> actions;
    std::wstring names;
    for (const std::wstring& part : splitOutsideQuotes(args.substr(open + 1, close - open - 1), L';')) {
        if (part.empty()) continue;
        Action a;
        if (!parseAction(part, a, error)) return false;
        actions.push_back(std::move(a));
    }
    // A dialog that refuses its answers (a field's value it cannot take, told in a message box
    // the script did not answer) or is still open after them ends the run at this line: the
    // command's later prompts read no further script lines.
    const int line = host.scriptLine();
    const std::wstring answers = L"{ " + kv::trimmed(args.substr(open + 1, close - open - 1)) + L" }";
    auto handler = [actions, line, who, answers](kvui::DialogDriver& d) {
        const size_t boxesBefore = ui().unansweredBoxTexts().size(), failuresBefore = ui().failures().size();
        for (const auto& a : actions) {
            if (d.ended()) break;
            a(d);
        }
#ifdef KVHOST_HAS_DOCUMENTS
        const std::vector<std::wstring>& boxes = ui().unansweredBoxTexts();
        // A box answered with a button it does not have is named as it is, with its @msgbox line.
        const bool refused = boxes.size() > boxesBefore;
        const bool stillOpen =
            !d.ended() && ui().policy() == kvui::UiPolicy::Fail && ui().failures().size() == failuresBefore;
        if (line > 0 && (refused || stillOpen)) {
            kvcore::InputQueue::Refusal refusal;
            refusal.line = line;
            refusal.answer = answers;
            refusal.prompt = L"@dialog " + who;
            refusal.message = refused ? boxes[boxesBefore] : L"the dialog is still open after them";
            // The first thing that went wrong is named: a nested dialog nobody answered comes
            // before the box that its cancel then brought up ("save the changes?").
            if (refused && ui().failures().size() > failuresBefore) {
                const std::wstring& first = ui().failures()[failuresBefore];
                if (first.rfind(L"message box ", 0) != 0 && first.rfind(L"task dialog ", 0) != 0)
                    refusal.message = first;
            }
            kvcore::InputQueue::instance().refuse(refusal);
        }
#else
        (void)line;
#endif
    };
    if (who.size() > 2 && who.front() == L'"' && who.back() == L'"') {
        ui().expectDialogWithCaption(who.substr(1, who.size() - 2), handler);
    } else if (who.size() > 6 && _wcsnicmp(who.c_str(), L"class:", 6) == 0) {
        ui().expectDialogOfClass(who.substr(6), handler);
    } else {
        size_t colon = who.rfind(L':');
        int id = 0;
        if (colon == std::wstring::npos || colon == 0 || !toInt(who.substr(colon + 1), id)) {
            error = L"expected Module:Id, \"Caption\" or class:Name before the actions, got \"" + who + L"\"";
            return false;
        }
        ui().expectDialog({who.substr(0, colon), id}, handler);
    }
    return true;
}

// "@window "Caption" { click 1201 }": acts at once on a modeless window that is open,
// also while a command waits for input (a palette beside a running prompt).
bool windowCommand(Host&, const std::wstring& args, std::wstring& error) {
    const size_t open = args.find(L'{');
    const size_t close = args.rfind(L'}');
    const std::wstring who = open == std::wstring::npos ? std::wstring() : kv::trimmed(args.substr(0, open));
    if (close == std::wstring::npos || close < open || who.size() < 3 || who.front() != L'"' || who.back() != L'"') {
        error = L"expected @window \"Caption\" { actions }";
        return false;
    }
    std::vector<Action> actions;
    for (const std::wstring& part : splitOutsideQuotes(args.substr(open + 1, close - open - 1), L';')) {
        if (part.empty()) continue;
        Action a;
        if (!parseAction(part, a, error)) return false;
        actions.push_back(std::move(a));
    }
    const std::wstring caption = who.substr(1, who.size() - 2);
    HWND hwnd = ui().findWindow(caption);
    if (hwnd == nullptr) {
        error = L"@window: no open window \"" + caption + L"\"";
        return false;
    }
    kvui::DialogDriver window = ui().window(hwnd);
    for (const Action& a : actions) {
        if (window.ended()) break;
        a(window);
    }
    // The script's next line is typed at the command line: a user gets there by
    // leaving the window, so a field still being edited gets its focus loss first.
    window.leave();
    return true;
}

// "@msgbox yes" answers the next message box; "@msgbox yes if "Ersetzen?"" the next box whose
// text contains the quoted text, if one comes (a file left by an earlier run, a warning of a
// new registry only).
bool msgboxCommand(Host& host, const std::wstring& args, std::wstring& error) {
    static const std::pair<const wchar_t*, int> answers[] = {
        {L"ok", IDOK},         {L"cancel", IDCANCEL}, {L"abort", IDABORT}, {L"retry", IDRETRY},
        {L"ignore", IDIGNORE}, {L"yes", IDYES},       {L"no", IDNO}};
    const size_t sp = args.find_first_of(L" \t");
    const std::wstring button = args.substr(0, sp);
    const std::wstring rest = sp == std::wstring::npos ? L"" : kv::trimmed(args.substr(sp));
    std::wstring text;
    if (!rest.empty()) {
        const std::wstring quoted = rest.size() > 2 ? kv::trimmed(rest.substr(2)) : L"";
        if (_wcsnicmp(rest.c_str(), L"if", 2) != 0 || quoted.size() < 3 || quoted.front() != L'"' ||
            quoted.back() != L'"' || (rest.size() > 2 && rest[2] != L' ' && rest[2] != L'\t')) {
            error = L"@msgbox takes a button and optionally if \"text of the box\", got \"" + args + L"\"";
            return false;
        }
        text = quoted.substr(1, quoted.size() - 2);
    }
    for (const auto& [name, id] : answers)
        if (_wcsicmp(name, button.c_str()) == 0) {
            const std::wstring from = L"@msgbox " + args + L" of line " + std::to_wstring(host.lineRead());
            if (text.empty()) ui().expectMessageBox(id, from);
            else ui().expectMessageBoxIf(text, id, from);
            return true;
        }
    error = L"@msgbox takes ok, cancel, yes, no, retry, abort or ignore, got \"" + args + L"\"";
    return false;
}

bool fileCommand(Host&, const std::wstring& args, std::wstring& error) {
    if (args.empty()) {
        error = L"@file needs a path or cancel";
        return false;
    }
    if (_wcsicmp(args.c_str(), L"cancel") == 0) ui().expectFileCancel();
    else ui().expectFile(args);
    return true;
}

bool colorCommand(Host&, const std::wstring& args, std::wstring& error) {
    if (_wcsicmp(args.c_str(), L"cancel") == 0) {
        ui().expectColor([](COLORREF) { return std::optional<COLORREF>(); });
        return true;
    }
    std::vector<std::wstring> parts = splitOutsideQuotes(args, L',');
    int rgb[3] = {0, 0, 0};
    if (parts.size() != 3 || !toInt(parts[0], rgb[0]) || !toInt(parts[1], rgb[1]) || !toInt(parts[2], rgb[2]) ||
        rgb[0] < 0 || rgb[0] > 255 || rgb[1] < 0 || rgb[1] > 255 || rgb[2] < 0 || rgb[2] > 255) {
        error = L"@color takes r,g,b (0 to 255) or cancel, got \"" + args + L"\"";
        return false;
    }
    ui().expectColor(RGB(rgb[0], rgb[1], rgb[2]));
    return true;
}

bool menuCommand(Host&, const std::wstring& args, std::wstring& error) {
    int id = 0;
    if (!toInt(args, id) || id < 0) {
        error = L"@menu takes a command id, got \"" + args + L"\"";
        return false;
    }
    ui().expectMenu(static_cast<UINT>(id));
    return true;
}

// "@time +600ms", "@time +2s": the virtual clock moves on; due timers fire.
bool timeCommand(Host&, const std::wstring& args, std::wstring& error) {
    int64_t ms = 0;
    if (!durationMillis(args, ms)) {
        error = L"@time takes +Nms or +Ns, got \"" + args + L"\"";
        return false;
    }
    kvwin::advanceTime(ms);
    return true;
}

// "@key F1", "@key INSERT": a key-down message posted to the window with the keyboard focus (the
// active window, else the thread, while none has it), then the message loop runs, through the
// editor's filters first.
bool keyCommand(Host&, const std::wstring& args, std::wstring& error) {
    UINT vk = 0;
    if (!keyCode(kv::trimmed(args), vk)) {
        error = L"@key takes a key name (F1, INSERT, ESCAPE, ...) or its number, got \"" + args + L"\"";
        return false;
    }
    HWND target = GetFocus();
    if (target == nullptr) target = GetActiveWindow();
    (void)PostMessageW(target, WM_KEYDOWN, vk, 1);
    (void)kvwin::pumpMessages();
    return true;
}

#ifdef KVHOST_HAS_DOCUMENTS
// "@palette select h:2A3,h:2A4; set NAME value": the property palette.
bool paletteCommand(Host&, const std::wstring& args, std::wstring& error) {
    for (const std::wstring& part : splitOutsideQuotes(args, L';')) {
        std::vector<std::wstring> w;
        if (!words(part, w, error)) return false;
        if (w.empty()) continue;
        if (_wcsicmp(w[0].c_str(), L"select") == 0) {
            std::vector<KvDbObjectId> ids;
            for (size_t i = 1; i < w.size(); ++i)
                for (const std::wstring& t : splitOutsideQuotes(w[i], L',')) {
                    KvDbObjectId id;
                    if (!objectByHandle(t, id, error)) return false;
                    ids.push_back(id);
                }
            kvopm::hostPalette().select(ids);
        } else if (_wcsicmp(w[0].c_str(), L"set") == 0 && w.size() == 3) {
            _variant_t value(w[2].c_str());
            kvopm::PaletteStatus s = kvopm::hostPalette().setValue(w[1], value);
            if (s != kvopm::PaletteStatus::kOk) {
                error = L"set " + w[1] + L": " + kvopm::paletteStatusText(s);
                return false;
            }
            kvutPrintf(L"[palette] %s = %s\n", w[1].c_str(), kvopm::hostPalette().value(w[1]).text().c_str());
        } else if (_wcsicmp(w[0].c_str(), L"show") == 0 && w.size() == 2) {
            kvutPrintf(L"[palette] %s = %s\n", w[1].c_str(), kvopm::hostPalette().value(w[1]).text().c_str());
        } else {
            error = L"@palette takes select h:<handle>,…; set NAME value; show NAME";
            return false;
        }
    }
    return true;
}
#endif

} // namespace

void installUiCommands(Host& host) {
    kvui::UiDriver& d = ui();
    d.setPolicy(host.options().uiPolicy == "cancel" ? kvui::UiPolicy::Cancel : kvui::UiPolicy::Fail);
    // Snapshots of unanswered dialogs go to C:\out when it exists, else the current folder.
    std::string out = kv::WinPath::toNative(L"C:\\out");
    std::error_code ec;
    d.setSnapshotFolder(std::filesystem::is_directory(out, ec) ? out : std::string("."));
    d.install();
    registerScriptCommand(L"dialog", dialogCommand, true);
    registerScriptCommand(L"msgbox", msgboxCommand, true);
    registerScriptCommand(L"file", fileCommand, true);
    registerScriptCommand(L"color", colorCommand, true);
    registerScriptCommand(L"menu", menuCommand, true);
    registerScriptCommand(L"time", timeCommand, true);
    registerScriptCommand(L"window", windowCommand, true);
    registerScriptCommand(L"key", keyCommand, true);
#ifdef KVHOST_HAS_DOCUMENTS
    registerScriptCommand(L"palette", paletteCommand);
#endif
}

bool uiIdle(Host&, std::wstring& error) {
    kvwin::pumpMessages();
    if (ui().failures().empty()) return true;
    error = ui().failures().front();
    return false;
}

bool uiLineCheck(const std::wstring& line, std::wstring& error) {
#ifdef KVHOST_HAS_DOCUMENTS
    if (KvEdCommandStack::instance().isCommandActive()) return true;
#endif
    const std::wstring t = kv::trimmed(line);
    const std::wstring word = t.substr(0, t.find_first_of(L" \t"));
    // Lines that queue answers for the dialogs of the command that follows them.
    for (const wchar_t* queues : {L"@msgbox", L"@dialog", L"@file", L"@color", L"@menu"})
        if (_wcsicmp(word.c_str(), queues) == 0) return true;
    std::wstring boxes;
    for (const auto& p : ui().pending())
        if (p.rfind(L"message box", 0) == 0) boxes += L" [" + p + L"]";
    if (boxes.empty()) return true;
    error = L"no message box came for the answer the script queued:" + boxes;
    ui().clearHandlers();
    return false;
}

bool uiEndCheck(std::wstring& error) {
    std::vector<std::wstring> left = ui().pending();
    if (left.empty()) return true;
    error = L"the script queued answers that no dialog asked for:";
    for (const auto& p : left) error += L" [" + p + L"]";
    ui().clearHandlers();
    return false;
}

void uiForgetFailures() {
    ui().clearFailures();
    ui().clearHandlers();
}

void uninstallUi() {
    ui().clearHandlers();
    ui().uninstall();
}

} // namespace kvhost

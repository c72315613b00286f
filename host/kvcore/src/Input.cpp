// Command-line input: the input queue and the prompts that read it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "EditorShared.h"
#include "kvbase/compat.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdFilteredMessage.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdInputPointManager.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbBlockNesting.h"
#include "kvdb/KvDbChangeCount.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbSymbolTable.h"

namespace kvcore {

namespace {

std::wstring fmt(double v) {
    wchar_t buf[64];
    std::swprintf(buf, 64, L"%.15g", v);
    return buf;
}

std::wstring pointText(const KvGePoint3d& p) { return fmt(p.x) + L"," + fmt(p.y) + L"," + fmt(p.z); }


bool parseReal(const std::wstring& text, double& v) {
    std::wstring t = kv::trimmed(text);
    if (t.empty()) return false;
    wchar_t* end = nullptr;
    v = std::wcstod(t.c_str(), &end);
    return end != nullptr && *end == 0 && std::isfinite(v);
}

KvGePoint3d gLastPoint;

// A message printed over several lines reads as one line in the error.
std::wstring oneLine(const std::wstring& message) {
    std::wstring line;
    for (const wchar_t c : kv::trimmed(message)) {
        const bool lineBreak = c == L'\n' || c == L'\r';
        if (!lineBreak) line += c;
        else if (!line.empty() && line.back() != L' ') line += L' ';
    }
    return line;
}

// What tells one prompt from another: its kind (the host's own text for it), the text the
// command gave, its options and the point it measures from.
struct PromptKey {
    std::wstring kind, text, keywords;
    int flags = 0;
    bool haveBase = false;
    KvGePoint3d base;
    bool operator==(const PromptKey& o) const {
        return kind == o.kind && text == o.text && keywords == o.keywords && flags == o.flags &&
               haveBase == o.haveBase &&
               (!haveBase || (base.x == o.base.x && base.y == o.base.y && base.z == o.base.z));
    }
};

// The prompt that took a script's answer last, with the drawing, the display and the command
// line as they were then. A command that takes an answer shows it: it changes the drawing,
// highlights what was picked, says what it took, asks something else, or asks from the point
// it was given; a value the prompt read or a keyword of its own list is taken. The same prompt
// asked again right after with none of that has not taken the answer: the command refused it
// without a word (or after the prompt's own "found nothing").
struct AskedLast {
    bool valid = false;
    PromptKey key;
    uint64_t commandRun = 0;
    uint64_t drawing = 0; // the working drawing's serial
    uint64_t changes = 0; // and its change count
    size_t printedFrom = 0;
    std::vector<KvDbObjectId> highlighted, hidden; // what the display showed marked
    bool taken = false;                            // a value the prompt read, or a keyword of its list
    std::wstring foundNothing;                     // what the prompt said when its pick or selection found nothing
    InputItem answer;
};
AskedLast gAskedLast;
PromptKey gAsking; // the prompt being asked, for the answer it takes
bool gAskingNow = false;

// A prompt stops asking the feeder after the first unexpected prompt of a
// command; a module that keeps asking after a cancel cannot loop for ever.
constexpr int kMaxStarvedPrompts = 10000;

} // namespace

std::wstring InputItem::echo() const {
    switch (kind) {
    case kText: return text;
    case kPoint: return L"[point " + pointText(point) + L"]";
    case kEnter: return L"";
    case kEscape: return L"*Cancel*";
    case kPick: {
        std::wstring s = L"[pick " + id.handle().ascii();
        for (size_t i = 0; i < containers.size(); ++i) s += (i == 0 ? L" in " : L",") + containers[i].handle().ascii();
        return s + L" @ " + pointText(point) + L"]";
    }
    case kSelection: {
        std::wstring s = L"[select";
        for (const auto& i : ids) s += L" h:" + i.handle().ascii();
        for (const auto& c : classes) s += L" class:" + c;
        if (all) s += L" all";
        return s + L"]";
    }
    case kSample: return L"[drag " + pointText(point) + L"]";
    case kPause: return L"\\";
    case kHover:
        return L"[hover " + (id.isNull() ? std::wstring() : id.handle().ascii() + L" @ ") + pointText(point) + L"]";
    }
    return L"";
}

InputQueue& InputQueue::instance() {
    static InputQueue* q = new InputQueue();
    return *q;
}

void InputQueue::push(InputItem item) {
    if (item.scriptLine == 0 && mLineSource) item.scriptLine = mLineSource();
    mItems.push_back(std::move(item));
}

void InputQueue::noteAnswer(const InputItem& item, const std::wstring& prompt) {
    mLastAnswer = item;
    mLastPrompt = prompt;
    // Only a script's answer to a prompt of a command in progress can be asked for again
    // unseen; a jig's or a user's answer starts afresh.
    gAskedLast = AskedLast();
    const uint64_t run = detail::currentCommandRun();
    if (gAskingNow && item.scriptLine > 0 && run != 0) {
        KvDbDatabase* db = detail::workingDb();
        gAskedLast.valid = true;
        gAskedLast.key = gAsking;
        gAskedLast.commandRun = run;
        gAskedLast.drawing = db ? db->serialNumber() : 0;
        gAskedLast.changes = kvdbChangeCount(db);
        gAskedLast.printedFrom = kv::Transcript::instance().text().size();
        gAskedLast.highlighted = displayRecord().highlighted;
        gAskedLast.hidden = displayRecord().hidden;
        gAskedLast.answer = item;
    }
    gAskingNow = false;
}

namespace {

// Called as a prompt of the host is asked: true when it is the prompt that took a script's
// answer last, asked again right after with nothing taken (AskedLast). The answer is then
// refused at its line: the script ends there, and the prompt answers as cancelled.
bool askedAgain(const std::wstring& kind, const std::wstring& prompt, const std::wstring& keywords, int flags,
                const KvGePoint3d* base) {
    PromptKey key{kind, prompt, keywords, flags, base != nullptr, base ? *base : KvGePoint3d()};
    const AskedLast last = gAskedLast;
    gAskedLast = AskedLast();
    gAsking = key;
    gAskingNow = true;
    // A script's selection that found nothing is refused whichever prompt the command asks next
    // (many go back to their first prompt): the next line was meant for what it should select.
    const bool selectedNothing = !last.foundNothing.empty() && last.answer.kind == InputItem::kSelection;
    if (!last.valid || last.taken || (!(last.key == key) && !selectedNothing)) return false;
    if (last.commandRun != detail::currentCommandRun()) return false;
    KvDbDatabase* db = detail::workingDb();
    if ((db ? db->serialNumber() : 0) != last.drawing || kvdbChangeCount(db) != last.changes) return false;
    // An object the command highlighted (or hid) shows the user what it took.
    if (displayRecord().highlighted != last.highlighted || displayRecord().hidden != last.hidden) return false;
    // A command's own words cannot tell a refusal from its report of what it took ("Point 1:
    // 0,0,0"): a command that refuses with a message says so (kvedAnswerRefused). The prompt's
    // own "found nothing" is a refusal, whatever the command printed after it.
    std::wstring message = oneLine(last.foundNothing);
    if (message.empty()) {
        const std::wstring& printed = kv::Transcript::instance().text();
        if (printed.size() > last.printedFrom && !kv::trimmed(printed.substr(last.printedFrom)).empty()) return false;
        message = L"the prompt was asked again without taking it";
    }
    // A refusal kept already (the first stays) ends the command all the same.
    InputQueue::instance().refuse(
        InputQueue::Refusal{last.answer.scriptLine, last.answer.echo(), kv::trimmed(last.key.text), message, false});
    gAskingNow = false;
    return true;
}

// The answer just taken is a value the prompt read (a point, a number, a text): a command
// may gather such values one prompt after another without a word ("next point" until Enter),
// so it is taken; a command that cannot use one says so (kvedAnswerRefused).
void tookValue() { gAskedLast.taken = true; }

// The answer just taken is a keyword of the prompt's own list: taken as well.
void takeOption(const std::wstring& keyword) {
    tookValue();
    setLastInput(keyword);
}

// The pick or selection just answered found nothing: said, and the prompt answers RTERROR.
int foundNothing(const std::wstring& said) {
    detail::out(said);
    gAskedLast.foundNothing = said;
    return RTERROR;
}

} // namespace

bool InputQueue::refuseLastAnswer(const std::wstring& message) {
    if (mHaveRefusal) return true;
    if (mLastAnswer.scriptLine <= 0) return false;
    // Made whole: a command that failed earlier in the session left its own refusal here.
    mRefusal =
        Refusal{mLastAnswer.scriptLine, mLastAnswer.echo(), kv::trimmed(mLastPrompt), kv::trimmed(message), false};
    mHaveRefusal = true;
    mCancelled = true;
    return true;
}

void InputQueue::refuse(const Refusal& refusal) {
    if (mHaveRefusal) return;
    mRefusal = refusal;
    mHaveRefusal = true;
    mCancelled = true;
}

bool InputQueue::failCommand(const std::wstring& message) {
    if (mHaveRefusal) return true;
    const int line = mLineSource ? mLineSource() : 0;
    if (line <= 0) return false;
    mRefusal = Refusal{line, L"", L"", oneLine(message), true};
    mHaveRefusal = true;
    mCancelled = true;
    return true;
}

bool InputQueue::takeRefusal(Refusal& refusal) {
    if (!mHaveRefusal) return false;
    refusal = mRefusal;
    mHaveRefusal = false;
    mLastAnswer = InputItem();
    return true;
}
void InputQueue::pushFront(const std::vector<InputItem>& items) {
    std::deque<InputItem>& target = mFrames.empty() ? mItems : mFrames.back();
    // After text sent earlier, so that lines sent one after another are read in their order.
    auto at = target.begin();
    while (at != target.end() && at->sentToExecute) ++at;
    target.insert(at, items.begin(), items.end());
}
void InputQueue::type(const std::wstring& text) {
    InputItem i;
    i.kind = InputItem::kText;
    i.text = text;
    push(std::move(i));
}
void InputQueue::point(const KvGePoint3d& p) {
    InputItem i;
    i.kind = InputItem::kPoint;
    i.point = p;
    push(std::move(i));
}
void InputQueue::enter() {
    InputItem i;
    i.kind = InputItem::kEnter;
    push(std::move(i));
}
void InputQueue::escape() {
    InputItem i;
    i.kind = InputItem::kEscape;
    push(std::move(i));
}
void InputQueue::pick(const KvDbObjectId& id, const KvGePoint3d& at) { pickNested(id, {}, 0, at); }
void InputQueue::pickNested(const KvDbObjectId& id, const std::vector<KvDbObjectId>& containers, int nesting,
                            const KvGePoint3d& at) {
    InputItem i;
    i.kind = InputItem::kPick;
    i.id = id;
    i.point = at;
    i.containers = containers;
    i.nesting = nesting;
    push(std::move(i));
}
void InputQueue::select(const std::vector<KvDbObjectId>& ids) {
    InputItem i;
    i.kind = InputItem::kSelection;
    i.ids = ids;
    push(std::move(i));
}
void InputQueue::selectClass(const std::wstring& className) {
    InputItem i;
    i.kind = InputItem::kSelection;
    i.classes.push_back(className);
    push(std::move(i));
}
void InputQueue::selectAll() {
    InputItem i;
    i.kind = InputItem::kSelection;
    i.all = true;
    push(std::move(i));
}
void InputQueue::sample(const KvGePoint3d& p) {
    InputItem i;
    i.kind = InputItem::kSample;
    i.point = p;
    push(std::move(i));
}
void InputQueue::hover(const KvGePoint3d& p, const KvDbObjectId& over) {
    InputItem i;
    i.kind = InputItem::kHover;
    i.point = p;
    i.id = over;
    push(std::move(i));
}
bool InputQueue::empty() const { return mItems.empty(); }
size_t InputQueue::size() const { return mItems.size(); }
void InputQueue::clear() {
    mItems.clear();
    mFrames.clear();
    mHaveRefusal = false;
    mLastAnswer = InputItem();
    mStarved = false;
    mStarvedPrompts = 0;
}

std::vector<std::wstring> InputQueue::takeUnexpectedPrompts() {
    std::vector<std::wstring> v;
    v.swap(mUnexpectedPrompts);
    return v;
}

void InputQueue::pushFrame(std::deque<InputItem> items) { mFrames.push_back(std::move(items)); }
void InputQueue::popFrame() {
    if (!mFrames.empty()) mFrames.pop_back();
}

void InputQueue::endCommand() {
    mStarved = false;
    mStarvedPrompts = 0;
    mCancelled = false;
}

bool InputQueue::fetchAt(size_t level, InputItem& item, bool take) {
    if (level == 0) {
        if (mItems.empty() && !mStarved && mFeeder) {
            // The feeder may run lines that queue nothing (comments, @echo).
            while (mItems.empty() && mFeeder()) {}
        }
        if (mItems.empty()) return false;
        item = mItems.front();
        if (take) mItems.pop_front();
        return true;
    }
    std::deque<InputItem>& frame = mFrames[level - 1];
    if (frame.empty()) return fetchAt(level - 1, item, take);
    if (frame.front().kind == InputItem::kPause) {
        bool ok = fetchAt(level - 1, item, take);
        if (ok && take) frame.pop_front();
        return ok;
    }
    item = frame.front();
    if (take) frame.pop_front();
    return true;
}

bool InputQueue::fetch(InputItem& item, const std::wstring& prompt, bool take) {
    // After a refused answer the command's prompts answer nothing: the script ends at that answer.
    if (mHaveRefusal) {
        mCancelled = true;
        return false;
    }
    if (fetchAt(mFrames.size(), item, take)) return true;
    if (++mStarvedPrompts > kMaxStarvedPrompts) throw std::runtime_error("a command keeps prompting without input");
    if (!mStarved) {
        mUnexpectedPrompts.push_back(prompt);
        if (mUnexpected) mUnexpected(prompt);
    }
    mStarved = true;
    mCancelled = true;
    return false;
}

bool InputQueue::takeEnterIfNext() {
    // The item the next prompt would read, without asking the feeder.
    for (size_t level = mFrames.size(); level > 0; --level) {
        std::deque<InputItem>& frame = mFrames[level - 1];
        if (frame.empty()) continue;
        if (frame.front().kind == InputItem::kPause) break; // the user answers: look below
        if (frame.front().kind != InputItem::kEnter) return false;
        frame.pop_front();
        return true;
    }
    if (!mItems.empty()) {
        if (mItems.front().kind != InputItem::kEnter) return false;
        mItems.pop_front();
        return true;
    }
    if (mStarved || !mEnterProbe || !mEnterProbe()) return false;
    InputItem item;
    return fetch(item, std::wstring(), true) && item.kind == InputItem::kEnter;
}

bool InputQueue::next(InputItem& item, const std::wstring& prompt) { return fetch(item, prompt, true); }
bool InputQueue::peek(InputItem& item, const std::wstring& prompt) { return fetch(item, prompt, false); }

// ---- parsing ----------------------------------------------------------------------------

bool parsePoint(const std::wstring& text, const KvGePoint3d* base, KvGePoint3d& out) {
    std::wstring t = kv::trimmed(text);
    bool relative = !t.empty() && t[0] == L'@';
    if (relative) t.erase(0, 1);
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        size_t c = t.find(L',', start);
        parts.push_back(t.substr(start, c == std::wstring::npos ? std::wstring::npos : c - start));
        if (c == std::wstring::npos) break;
        start = c + 1;
    }
    if (relative && t.empty()) parts.assign({L"0", L"0"});
    if (parts.size() < 2 || parts.size() > 3) return false;
    double v[3] = {0, 0, 0};
    for (size_t i = 0; i < parts.size(); ++i)
        if (!parseReal(parts[i], v[i])) return false;
    KvGePoint3d p(v[0], v[1], v[2]);
    if (relative) {
        KvGePoint3d from = base ? *base : gLastPoint;
        p = KvGePoint3d(from.x + v[0], from.y + v[1], from.z + v[2]);
    }
    out = p;
    return true;
}

KvGePoint3d lastPoint() { return gLastPoint; }

namespace {

struct Keywords {
    std::vector<std::wstring> local, global;
};

Keywords splitKeywords(const std::wstring& list) {
    Keywords k;
    std::vector<std::wstring>* into = &k.local;
    size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && (std::iswspace(list[i]) || list[i] == L',')) ++i;
        size_t b = i;
        while (i < list.size() && !std::iswspace(list[i]) && list[i] != L',') ++i;
        if (b == i) continue;
        std::wstring w = list.substr(b, i - b);
        if (w == L"_") {
            into = &k.global;
            continue;
        }
        into->push_back(w);
    }
    if (k.global.size() != k.local.size()) k.global = k.local;
    return k;
}

// A typed text names a keyword when it equals it (without regard to case) or
// is a prefix of it that holds at least the keyword's leading capitals; a
// keyword without leading capitals may be abbreviated to any prefix that no
// other keyword shares. Capitals inside the word ("eXit") are a shortcut too.
int findKeyword(const std::vector<std::wstring>& words, const std::wstring& typed) {
    if (typed.empty()) return -1;
    auto upper = [](std::wstring s) {
        for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
        return s;
    };
    std::wstring t = upper(typed);
    for (size_t i = 0; i < words.size(); ++i)
        if (upper(words[i]) == t) return static_cast<int>(i);
    int unique = -1, prefixes = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::wstring& w = words[i];
        std::wstring uw = upper(w);
        size_t lead = 0;
        while (lead < w.size() && std::iswupper(w[lead])) ++lead;
        if (uw.compare(0, t.size(), t) == 0 && t.size() <= uw.size()) {
            if (lead > 0 && t.size() >= lead) return static_cast<int>(i);
            if (lead == 0) {
                ++prefixes;
                unique = static_cast<int>(i);
            }
        }
        std::wstring caps;
        for (wchar_t c : w)
            if (std::iswupper(c)) caps += c;
        if (lead == 0 && !caps.empty() && caps == t) return static_cast<int>(i);
    }
    return prefixes == 1 ? unique : -1;
}

} // namespace

int keywordIndex(const std::wstring& list, const std::wstring& typed) {
    Keywords k = splitKeywords(list);
    std::wstring t = kv::trimmed(typed);
    int i = -1;
    if (!t.empty() && t[0] == L'_') i = findKeyword(k.global, t.substr(1));
    else i = findKeyword(k.local, t);
    return i + 1;
}

std::wstring matchKeyword(const std::wstring& list, const std::wstring& typed) {
    int i = keywordIndex(list, typed);
    if (i <= 0) return std::wstring();
    return splitKeywords(list).global[static_cast<size_t>(i - 1)];
}

// ---- selections -------------------------------------------------------------------------

namespace {

using kvcore::detail::workingDb;

std::vector<KvDbObjectId> currentSpaceEntities() {
    std::vector<KvDbObjectId> ids;
    KvDbDatabase* db = workingDb();
    if (!db) return ids;
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForRead) != Korv::eOk) return ids;
    KvDbObjectIdArray a = space->entityIds();
    space->close();
    for (int i = 0; i < a.length(); ++i) ids.push_back(a[i]);
    return ids;
}

bool isLiveEntity(const KvDbObjectId& id, KvRxClass** cls = nullptr) {
    if (id.isNull() || id.isErased()) return false;
    KvDbObject* o = nullptr;
    if (kvdbOpenObject(o, id, KvDb::kForRead) != Korv::eOk) return false;
    bool entity = KvDbEntity::cast(o) != nullptr;
    if (cls) *cls = o->isA();
    o->close();
    return entity;
}

bool classMatches(KvRxClass* cls, const std::wstring& name) {
    KvRxClass* want = kvrxFindKvRxClass(name.c_str());
    return cls && want && cls->isDerivedFrom(want);
}

} // namespace

std::vector<KvDbObjectId> resolveSelection(const InputItem& item) {
    std::vector<KvDbObjectId> out;
    auto add = [&](const KvDbObjectId& id) {
        if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    };
    if (item.kind == InputItem::kPick) {
        if (isLiveEntity(item.id)) add(item.id);
        return out;
    }
    for (const auto& id : item.ids)
        if (isLiveEntity(id)) add(id);
    if (item.all || !item.classes.empty())
        for (const auto& id : currentSpaceEntities()) {
            KvRxClass* cls = nullptr;
            if (!isLiveEntity(id, &cls)) continue;
            bool take = item.all;
            for (const auto& c : item.classes) take = take || classMatches(cls, c);
            if (take) add(id);
        }
    return out;
}

} // namespace kvcore

using kvcore::InputItem;
using kvcore::InputQueue;

// ---- prompts ------------------------------------------------------------------------------

namespace {

struct InitGet {
    int flags = 0;
    std::wstring keywords;
};
InitGet gInit;
std::wstring gLastInput;
bool gHaveLastInput = false;
std::vector<KvEdInputContextReactor*> gContextReactors;

InitGet takeInit() {
    InitGet s = gInit;
    gInit = InitGet();
    return s;
}

using kvcore::detail::out;
using kvcore::detail::outAnswer;

bool refused(const std::wstring& message);

// Writes the prompt, takes the next item and echoes it. False: no input (the
// prompt was unexpected and counts as cancelled), or the prompt is asked again right
// after a script's answer it did not take (the script ends at that answer).
// `fallback` is the host's own text for the kind of prompt; `st` and `base` belong to it.
bool ask(const wchar_t* prompt, const wchar_t* fallback, InputItem& item, const InitGet& st = InitGet(),
         const KvGePoint3d* base = nullptr) {
    std::wstring p = prompt ? prompt : fallback;
    const bool again = kvcore::askedAgain(fallback, p, st.keywords, st.flags, base);
    out(p);
    if (again || !InputQueue::instance().next(item, p)) {
        out(L"*Cancel*\n");
        return false;
    }
    // Cursor movements are no answers: the point monitors hear them.
    while (item.kind == InputItem::kSample || item.kind == InputItem::kHover) {
        if (KvEdInputPointManager* m = kvcore::curInputPointManager()) m->notify(item.point, item.id);
        if (!InputQueue::instance().next(item, p)) {
            out(L"*Cancel*\n");
            return false;
        }
    }
    outAnswer(item);
    // A transparent command typed with a leading apostrophe while a command
    // waits runs at once; then the prompt asks again.
    while (item.kind == InputItem::kText && item.text.size() > 1 && item.text[0] == L'\'') {
        KvEdCommandStack& stack = KvEdCommandStack::instance();
        std::wstring global;
        int flags = 0;
        if (!stack.isCommandActive() || !stack.lookupCmd(item.text.c_str() + 1, nullptr, &global)) break;
        if (global == L"U") {
            // 'U takes back what the waiting command did so far, or is refused with the reason.
            std::wstring message;
            if (!kvcore::detail::undoInsideCommand(message) && refused(message)) return false;
        } else {
            if (!stack.lookupGlobalCmd(global.c_str(), nullptr, &flags) || !(flags & KvEd::kTransparent)) break;
            (void)stack.runCommand(item.text.c_str() + 1); // its outcome is its own; the prompt goes on
        }
        out(p);
        if (!InputQueue::instance().next(item, p)) {
            out(L"*Cancel*\n");
            return false;
        }
        outAnswer(item);
    }
    if (item.kind == InputItem::kEscape) InputQueue::instance().setCancelled(true);
    InputQueue::instance().noteAnswer(item, p);
    return true;
}

// Prints the refusal of the answer just taken before the prompt asks again. True when a
// script gave that answer: the script ends there, and the prompt answers as cancelled.
bool refused(const std::wstring& message) {
    out(message + L"\n");
    return InputQueue::instance().refuseLastAnswer(message);
}

void setLastInput(const std::wstring& s) {
    gLastInput = s;
    gHaveLastInput = true;
}

int copyOut(const std::wstring& s, wchar_t* buf, size_t len) {
    if (!buf || len == 0) return RTERROR;
    if (s.size() + 1 > len) return RTERROR;
    std::wmemcpy(buf, s.c_str(), s.size() + 1);
    return RTNORM;
}

// The keyword or other text a typed answer gives; RTKWORD when it is one,
// 0 when not.
int typedKeyword(const InitGet& st, const std::wstring& text) {
    std::wstring kw = kvcore::matchKeyword(st.keywords, text);
    if (!kw.empty()) {
        kvcore::takeOption(kw);
        return RTKWORD;
    }
    if (st.flags & RSG_OTHER) {
        setLastInput(text);
        return RTKWORD;
    }
    return 0;
}

void toAds(const KvGePoint3d& p, ads_point r) {
    r[0] = p.x;
    r[1] = p.y;
    r[2] = p.z;
}

int getPointImpl(const ads_point base, const wchar_t* prompt, ads_point result, const wchar_t* fallback) {
    InitGet st = takeInit();
    gHaveLastInput = false;
    KvGePoint3d b;
    if (base) b = KvGePoint3d(base[0], base[1], base[2]);
    for (auto* r : std::vector<KvEdInputContextReactor*>(gContextReactors))
        r->beginGetPoint(base ? &b : nullptr, prompt, st.flags, st.keywords.c_str());
    KvGePoint3d p;
    int rc = RTCAN;
    for (;;) {
        InputItem it;
        if (!ask(prompt, fallback, it, st, base ? &b : nullptr)) break;
        if (it.kind == InputItem::kEscape) break;
        if (it.kind == InputItem::kEnter) {
            if (st.flags & RSG_NONULL) {
                if (refused(L"Point or option keyword required.")) break;
                continue;
            }
            rc = RTNONE;
            break;
        }
        if (it.kind == InputItem::kPoint || it.kind == InputItem::kPick) {
            p = it.point;
            if (KvEdInputPointManager* m = kvcore::curInputPointManager()) m->notify(p, it.id);
            rc = RTNORM;
            break;
        }
        if (it.kind == InputItem::kText) {
            if (kvcore::parsePoint(it.text, base ? &b : nullptr, p)) {
                if (KvEdInputPointManager* m = kvcore::curInputPointManager()) m->notify(p, KvDbObjectId());
                rc = RTNORM;
                break;
            }
            if (typedKeyword(st, it.text) == RTKWORD) {
                rc = RTKWORD;
                break;
            }
        }
        if (refused(L"Invalid point.")) break;
    }
    if (rc == RTNORM) {
        kvcore::tookValue();
        kvcore::gLastPoint = p;
        if (result) toAds(p, result);
    }
    const wchar_t* kw = rc == RTKWORD ? gLastInput.c_str() : nullptr;
    for (auto* r : std::vector<KvEdInputContextReactor*>(gContextReactors)) r->endGetPoint(rc, p, kw);
    return rc;
}

} // namespace

void kvedAnswerRefused(const wchar_t* message) {
    (void)InputQueue::instance().refuseLastAnswer(message ? message : L""); // a user's answer: asked again
}

void kvedCommandFailed(const wchar_t* message) {
    (void)InputQueue::instance().failCommand(message ? message : L""); // a user's command: the next one
}

KvEdInputContextReactor::~KvEdInputContextReactor() { kvedRemoveInputContextReactor(this); }
void KvEdInputContextReactor::beginGetPoint(const KvGePoint3d*, const wchar_t*, int, const wchar_t*) {}
void KvEdInputContextReactor::endGetPoint(int, const KvGePoint3d&, const wchar_t*&) {}
void KvEdInputContextReactor::beginEntsel(const wchar_t*, int, const wchar_t*) {}
void KvEdInputContextReactor::endEntsel(int, const KvDbObjectId&, const KvGePoint3d&, const wchar_t*) {}

void kvedAddInputContextReactor(KvEdInputContextReactor* r) {
    if (r && std::find(gContextReactors.begin(), gContextReactors.end(), r) == gContextReactors.end())
        gContextReactors.push_back(r);
}
void kvedRemoveInputContextReactor(KvEdInputContextReactor* r) {
    gContextReactors.erase(std::remove(gContextReactors.begin(), gContextReactors.end(), r), gContextReactors.end());
}

int kvedInitGet(int flags, const wchar_t* keywords) {
    gInit.flags = flags;
    gInit.keywords = keywords ? keywords : L"";
    return RTNORM;
}

int kvedGetPoint(const ads_point base, const wchar_t* prompt, ads_point result) {
    return getPointImpl(base, prompt, result, L"Specify point: ");
}

int kvedGetCorner(const ads_point base, const wchar_t* prompt, ads_point result) {
    return getPointImpl(base, prompt, result, L"Specify opposite corner: ");
}

int kvedGetKword(const wchar_t* prompt, wchar_t* result) { return kvedGetKword(prompt, result, 512); }

int kvedGetKword(const wchar_t* prompt, wchar_t* result, size_t bufLen) {
    InitGet st = takeInit();
    gHaveLastInput = false;
    for (;;) {
        InputItem it;
        if (!ask(prompt, L"Enter an option: ", it, st)) return RTCAN;
        if (it.kind == InputItem::kEscape) return RTCAN;
        if (it.kind == InputItem::kEnter) {
            if (st.flags & RSG_NONULL) {
                if (refused(L"Invalid option keyword.")) return RTCAN;
                continue;
            }
            if (result && bufLen > 0) result[0] = 0;
            return RTNONE;
        }
        if (it.kind == InputItem::kText) {
            const std::wstring kw = kvcore::matchKeyword(st.keywords, it.text);
            if (!kw.empty()) {
                kvcore::takeOption(kw);
                return copyOut(kw, result, bufLen);
            }
            if ((st.flags & RSG_OTHER) && !it.text.empty()) {
                setLastInput(it.text);
                return copyOut(it.text, result, bufLen);
            }
        }
        if (refused(L"Invalid option keyword.")) return RTCAN;
    }
}

int kvedGetInput(wchar_t* str) { return kvedGetInput(str, 512); }

int kvedGetInput(wchar_t* str, size_t bufLen) {
    if (!gHaveLastInput) return RTERROR;
    return copyOut(gLastInput, str, bufLen);
}

int kvedGetString(int cronly, const wchar_t* prompt, wchar_t* result) {
    return kvedGetString(cronly, prompt, result, 512);
}

int kvedGetString(int cronly, const wchar_t* prompt, wchar_t* result, size_t bufLen) {
    takeInit();
    for (;;) {
        InputItem it;
        if (!ask(prompt, L"Enter text: ", it)) return RTCAN;
        if (it.kind == InputItem::kEscape) return RTCAN;
        if (it.kind == InputItem::kEnter) return copyOut(L"", result, bufLen);
        if (it.kind == InputItem::kText) {
            std::wstring t = it.text;
            // Without cronly a blank ends the input, as on the command line.
            if (!cronly) {
                size_t b = t.find_first_of(L" \t");
                if (b != std::wstring::npos) t.erase(b);
            }
            kvcore::tookValue();
            return copyOut(t, result, bufLen);
        }
        if (refused(L"Requires a text.")) return RTCAN;
    }
}

namespace {

// Shared by the number prompts: a typed number checked against the flags.
template <typename Parse>
int getNumber(const wchar_t* prompt, const wchar_t* fallback, Parse parse, const wchar_t* invalid) {
    InitGet st = takeInit();
    gHaveLastInput = false;
    for (;;) {
        InputItem it;
        if (!ask(prompt, fallback, it, st)) return RTCAN;
        if (it.kind == InputItem::kEscape) return RTCAN;
        if (it.kind == InputItem::kEnter) {
            if (st.flags & RSG_NONULL) {
                if (refused(L"Requires a value.")) return RTCAN;
                continue;
            }
            return RTNONE;
        }
        if (it.kind == InputItem::kText) {
            double v = 0;
            if (!parse(it.text, v)) {
                if (typedKeyword(st, it.text) == RTKWORD) return RTKWORD;
                if (refused(invalid)) return RTCAN;
                continue;
            }
            if ((st.flags & RSG_NOZERO) && v == 0) {
                if (refused(L"Value must be nonzero.")) return RTCAN;
                continue;
            }
            if ((st.flags & RSG_NONEG) && v < 0) {
                if (refused(L"Value must be positive.")) return RTCAN;
                continue;
            }
            kvcore::tookValue();
            return RTNORM;
        }
        if (refused(invalid)) return RTCAN;
    }
}

} // namespace

int kvedGetReal(const wchar_t* prompt, ads_real* result) {
    double got = 0;
    int rc = getNumber(
        prompt, L"Enter a number: ",
        [&](const std::wstring& t, double& v) {
            if (!kvcore::parseReal(t, v)) return false;
            got = v;
            return true;
        },
        L"Requires numeric value.");
    if (rc == RTNORM && result) *result = got;
    return rc;
}

int kvedGetInt(const wchar_t* prompt, int* result) {
    int got = 0;
    int rc = getNumber(
        prompt, L"Enter an integer: ",
        [&](const std::wstring& t, double& v) {
            std::wstring s = kv::trimmed(t);
            if (s.empty()) return false;
            wchar_t* end = nullptr;
            long n = std::wcstol(s.c_str(), &end, 10);
            if (!end || *end != 0 || n < -32768 || n > 32767) return false;
            got = static_cast<int>(n);
            v = static_cast<double>(n);
            return true;
        },
        L"Requires an integer between -32768 and 32767.");
    if (rc == RTNORM && result) *result = got;
    return rc;
}

namespace {

// Why a prompt that reads typed text as a number only refuses `text`; a decimal written with a
// comma is named with the number it was meant to be.
std::wstring numberRefusal(const std::wstring& text) {
    std::wstring pointed = text;
    std::replace(pointed.begin(), pointed.end(), L',', L'.');
    double v = 0;
    if (std::count(text.begin(), text.end(), L',') == 1 && kvcore::parseReal(pointed, v))
        return text + L" is no number: a decimal is written with a point (" + pointed + L").";
    return L"Requires numeric distance.";
}

// Distances and angles: a typed number, or a point (measured from the base, or
// from a first point when there is no base).
int getMeasure(const ads_point base, const wchar_t* prompt, ads_real* result, bool angle) {
    InitGet st = takeInit();
    gHaveLastInput = false;
    KvGePoint3d b;
    bool haveBase = base != nullptr;
    if (haveBase) b = KvGePoint3d(base[0], base[1], base[2]);
    const wchar_t* fallback = angle ? L"Specify angle: " : L"Specify distance: ";
    for (;;) {
        InputItem it;
        if (!ask(prompt, fallback, it, st, haveBase ? &b : nullptr)) return RTCAN;
        if (it.kind == InputItem::kEscape) return RTCAN;
        if (it.kind == InputItem::kEnter) {
            if (st.flags & RSG_NONULL) {
                if (refused(L"Requires a value.")) return RTCAN;
                continue;
            }
            return RTNONE;
        }
        double v = 0;
        KvGePoint3d p;
        bool isPoint = it.kind == InputItem::kPoint || it.kind == InputItem::kPick;
        if (isPoint) p = it.point;
        if (it.kind == InputItem::kText) {
            const bool numberOnly = !angle && (st.flags & RSG_NUMBERTEXT) != 0;
            if (kvcore::parseReal(it.text, v)) {
                if (angle) v = v * M_PI / 180.0;
            } else if (!numberOnly && kvcore::parsePoint(it.text, haveBase ? &b : nullptr, p)) {
                isPoint = true;
            } else {
                if (typedKeyword(st, it.text) == RTKWORD) return RTKWORD;
                if (refused(numberOnly ? numberRefusal(it.text)
                            : angle    ? L"Requires valid numeric angle or second point."
                                       : L"Requires numeric distance or second point."))
                    return RTCAN;
                continue;
            }
        } else if (!isPoint) {
            if (refused(L"Invalid input.")) return RTCAN;
            continue;
        }
        if (isPoint) {
            KvGePoint3d from = b;
            if (!haveBase) {
                // The point is the first of two.
                from = p;
                ads_point second;
                ads_point first = {p.x, p.y, p.z};
                int rc = getPointImpl(first, L"Specify second point: ", second, L"Specify second point: ");
                if (rc != RTNORM) return rc == RTNONE ? RTNONE : RTCAN;
                p = KvGePoint3d(second[0], second[1], second[2]);
            }
            double dx = p.x - from.x, dy = p.y - from.y, dz = (st.flags & RSG_2D) ? 0 : p.z - from.z;
            v = angle ? std::atan2(dy, dx) : std::sqrt(dx * dx + dy * dy + dz * dz);
            if (angle && v < 0) v += 2 * M_PI;
        }
        if ((st.flags & RSG_NOZERO) && v == 0) {
            if (refused(L"Value must be nonzero.")) return RTCAN;
            continue;
        }
        if ((st.flags & RSG_NONEG) && v < 0) {
            if (refused(L"Value must be positive.")) return RTCAN;
            continue;
        }
        kvcore::tookValue();
        if (result) *result = v;
        return RTNORM;
    }
}

} // namespace

int kvedGetDist(const ads_point base, const wchar_t* prompt, ads_real* result) {
    return getMeasure(base, prompt, result, false);
}

int kvedGetAngle(const ads_point base, const wchar_t* prompt, ads_real* result) {
    return getMeasure(base, prompt, result, true);
}

namespace {

// The answer of the last entity prompt: the entity an object snap of its point snaps to.
kvcore::NestedPick gLastEntityPick;

// The entity prompts. `nested` accepts picks inside block references; a plain
// entity prompt takes such a pick as a pick of the outermost block reference.
int entSelImpl(const wchar_t* prompt, bool nested, kvcore::NestedPick& pick) {
    InitGet st = takeInit();
    gHaveLastInput = false;
    for (auto* r : std::vector<KvEdInputContextReactor*>(gContextReactors))
        r->beginEntsel(prompt, st.flags, st.keywords.c_str());
    int rc = RTCAN;
    for (;;) {
        InputItem it;
        if (!ask(prompt, L"Select object: ", it, st)) break;
        if (it.kind == InputItem::kEscape) break;
        if (it.kind == InputItem::kEnter) {
            rc = RTNONE;
            break;
        }
        if (it.kind == InputItem::kPick) {
            pick.point = it.point;
            if (!nested && !it.containers.empty()) {
                it.id = it.containers.front();
                it.containers.clear();
                it.nesting = 0;
            }
            if (kvcore::resolveSelection(it).empty()) {
                rc = kvcore::foundNothing(L"Nothing selected.\n");
                break;
            }
            pick.id = it.id;
            pick.nesting = it.nesting;
            pick.containers = it.containers;
            rc = RTNORM;
            break;
        }
        if (it.kind == InputItem::kPoint) {
            rc = kvcore::foundNothing(L"Nothing selected.\n");
            break;
        }
        if (it.kind == InputItem::kText) {
            if (typedKeyword(st, it.text) == RTKWORD) {
                rc = RTKWORD;
                break;
            }
            KvGePoint3d p;
            if (kvcore::parsePoint(it.text, nullptr, p)) {
                rc = kvcore::foundNothing(L"Nothing selected.\n");
                break;
            }
        }
        if (refused(L"*Invalid selection*")) break;
    }
    if (rc == RTNORM) {
        kvcore::gLastPoint = pick.point;
        gLastEntityPick = pick;
    }
    for (auto* r : std::vector<KvEdInputContextReactor*>(gContextReactors))
        r->endEntsel(rc, pick.id, pick.point, rc == RTKWORD ? gLastInput.c_str() : nullptr);
    return rc;
}

} // namespace

int kvedEntSel(const wchar_t* prompt, ads_name entity, ads_point pickPoint) {
    kvcore::NestedPick pick;
    int rc = entSelImpl(prompt, false, pick);
    if (rc == RTNORM) {
        if (entity)
            (void)kvdbGetAdsName(*reinterpret_cast<ads_name*>(entity),
                                 pick.id); // a null or foreign object gives the zero name, which means none
        if (pickPoint) toAds(pick.point, pickPoint);
    }
    return rc;
}

int kvcore::getNestedEntity(const wchar_t* prompt, NestedPick& pick) {
    pick = NestedPick();
    return entSelImpl(prompt, true, pick);
}

int kvedNEntSelP(const wchar_t* prompt, ads_name entity, ads_point pickPoint, int, ads_matrix xform,
                 resbuf** containers) {
    if (containers) *containers = nullptr;
    kvcore::NestedPick pick;
    int rc = entSelImpl(prompt, true, pick);
    if (rc != RTNORM) return rc;
    if (entity)
        (void)kvdbGetAdsName(*reinterpret_cast<ads_name*>(entity),
                             pick.id); // a null or foreign object gives the zero name, which means none
    if (pickPoint) toAds(pick.point, pickPoint);
    KvGeMatrix3d m; // identity
    for (const auto& c : pick.containers) {
        KvDbBlockReference* ref = nullptr;
        if (kvdbOpenObject(ref, c, KvDb::kForRead) != Korv::eOk) continue;
        m = m * ref->blockTransform();
        ref->close();
    }
    if (xform)
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col) xform[r][col] = m(r, col);
    if (containers) {
        resbuf* head = nullptr;
        for (const auto& c : pick.containers) { // innermost first
            resbuf* rb = kvutNewRb(RTENAME);
            if (!rb) break;
            rb->restype = RTENAME;
            (void)kvdbGetAdsName(rb->resval.rlname,
                                 c); // a null or foreign object gives the zero name, which means none
            rb->rbnext = head;
            head = rb;
        }
        *containers = head;
    }
    return RTNORM;
}

int kvedOsnap(const ads_point point, const wchar_t* mode, ads_point result) {
    if (point == nullptr || mode == nullptr || result == nullptr) return RTERROR;
    std::wstring name = kv::trimmed(mode);
    if (!name.empty() && name[0] == L'_') name.erase(0, 1);
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
    if (name != L"NEAR" && name != L"NEA") return RTERROR;
    const kvcore::NestedPick& pick = gLastEntityPick;
    const KvGePoint3d at(point[0], point[1], point[2]);
    if (pick.id.isNull() || !pick.point.isEqualTo(at, KvGeTol(1e-9, 1e-9))) return RTERROR;
    KvGeMatrix3d toWorld; // identity
    for (const auto& c : pick.containers) {
        KvDbBlockReference* ref = nullptr;
        if (kvdbOpenObject(ref, c, KvDb::kForRead) != Korv::eOk) return RTERROR;
        toWorld = toWorld * ref->blockTransform();
        ref->close();
    }
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, pick.id, KvDb::kForRead) != Korv::eOk) return RTERROR;
    KvArray<KvGePoint3d> points;
    const KvGePoint3d local = KvGePoint3d(at).transformBy(toWorld.inverse());
    const Korv::ErrorStatus es = entity->getOsnapPoints(KvDb::kOsModeNear, local, points);
    entity->close();
    if (es != Korv::eOk || points.isEmpty()) return RTERROR;
    KvGePoint3d best = points[0];
    for (int i = 1; i < points.length(); ++i)
        if (points[i].distanceTo(local) < best.distanceTo(local)) best = points[i];
    toAds(best.transformBy(toWorld), result);
    return RTNORM;
}

// ---- selection sets -----------------------------------------------------------------

namespace {

constexpr int64_t kSetMark = 0x5353; // second word of a selection-set name
std::map<int64_t, std::vector<KvDbObjectId>>& sets() {
    static auto* m = new std::map<int64_t, std::vector<KvDbObjectId>>();
    return *m;
}
int64_t gNextSet = 1;

std::vector<KvDbObjectId>* findSet(const ads_name ss) {
    if (!ss || ss[1] != kSetMark) return nullptr;
    auto it = sets().find(ss[0]);
    return it == sets().end() ? nullptr : &it->second;
}

void newSet(std::vector<KvDbObjectId> ids, ads_name ss) {
    int64_t n = gNextSet++;
    sets()[n] = std::move(ids);
    ss[0] = n;
    ss[1] = kSetMark;
}

bool idOf(const ads_name ent, KvDbObjectId& id) {
    if (!ent) return false;
    return kvdbGetObjectId(id, ent) == Korv::eOk && !id.isNull();
}

struct Filter {
    std::vector<std::wstring> classes; // upper case; "*" any
    std::vector<std::wstring> layers;
    bool accepts(const KvDbObjectId& id) const {
        if (classes.empty() && layers.empty()) return true;
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) return false;
        bool ok = true;
        if (!classes.empty()) {
            ok = false;
            for (KvRxClass* c = e->isA(); c && !ok; c = c->myParent())
                for (const auto& name : classes)
                    if (name == L"*" || _wcsicmp(name.c_str(), c->name()) == 0 ||
                        (*c->dxfName() && _wcsicmp(name.c_str(), c->dxfName()) == 0))
                        ok = true;
        }
        if (ok && !layers.empty()) {
            std::wstring layer = e->layer();
            ok = std::any_of(layers.begin(), layers.end(), [&](const std::wstring& l) {
                return l == L"*" || _wcsicmp(l.c_str(), layer.c_str()) == 0;
            });
        }
        e->close();
        return ok;
    }
};

std::vector<std::wstring> splitComma(const wchar_t* s) {
    std::vector<std::wstring> v;
    if (!s) return v;
    std::wstring t = s;
    size_t b = 0;
    for (;;) {
        size_t c = t.find(L',', b);
        std::wstring part = kv::trimmed(t.substr(b, c == std::wstring::npos ? std::wstring::npos : c - b));
        if (!part.empty()) v.push_back(part);
        if (c == std::wstring::npos) break;
        b = c + 1;
    }
    return v;
}

Filter makeFilter(const resbuf* rb) {
    Filter f;
    for (; rb; rb = rb->rbnext) {
        if (rb->restype == 0 || rb->restype == RTDXF0)
            for (auto& s : splitComma(rb->resval.rstring)) f.classes.push_back(s);
        else if (rb->restype == 8)
            for (auto& s : splitComma(rb->resval.rstring)) f.layers.push_back(s);
    }
    return f;
}

std::vector<KvDbObjectId> filtered(const std::vector<KvDbObjectId>& ids, const Filter& f) {
    std::vector<KvDbObjectId> v;
    for (const auto& id : ids)
        if (!id.isNull() && !id.isErased() && f.accepts(id)) v.push_back(id);
    return v;
}

KvApDocument* curDoc() { return kvDocManagerPtr()->curDocument(); }

std::wstring modeKey(const wchar_t* mode) {
    std::wstring m = mode ? mode : L"";
    while (!m.empty() && (m[0] == L'_' || m[0] == L'.')) m.erase(0, 1);
    for (auto& c : m) c = static_cast<wchar_t>(std::towupper(c));
    return m;
}

} // namespace

namespace kvcore {

std::vector<KvDbObjectId> pickFirst() {
    KvApDocument* d = curDoc();
    if (!d) return {};
    std::vector<KvDbObjectId> v;
    for (const auto& id : d->pickFirstIds())
        if (!id.isNull() && !id.isErased()) v.push_back(id);
    return v;
}

void setPickFirst(const std::vector<KvDbObjectId>& ids) {
    if (KvApDocument* d = curDoc()) d->pickFirstIds() = ids;
}

bool selectionSetIds(const ads_name ss, std::vector<KvDbObjectId>& ids) {
    auto* s = findSet(ss);
    if (!s) return false;
    ids = *s;
    return true;
}

namespace {
const wchar_t* const kHostFilteredOut = L"%d were filtered out.";
std::wstring gFilteredOut = kHostFilteredOut;
// The caller's text for a single object; empty where its text serves every count (the host's).
std::wstring gFilteredOutOne;
const wchar_t* const kHostFoundNothing = L"0 found";
std::wstring gFoundNothing = kHostFoundNothing;
const wchar_t* const kHostWrongType = L"The object is not of an allowed type.";
std::wstring gWrongType = kHostWrongType;
} // namespace

FilteredMessage::FilteredMessage(const wchar_t* text, const wchar_t* one)
    : mPrevious(gFilteredOut), mPreviousOne(gFilteredOutOne) {
    if (text != nullptr) {
        gFilteredOut = text;
        gFilteredOutOne = one != nullptr ? one : L"";
    }
}

FilteredMessage::~FilteredMessage() {
    gFilteredOut = mPrevious;
    gFilteredOutOne = mPreviousOne;
}

std::wstring filteredOut(std::size_t count) {
    // The count goes in as text, not through printf: the message is the caller's.
    std::wstring said = count == 1 && !gFilteredOutOne.empty() ? gFilteredOutOne : gFilteredOut;
    const size_t at = said.find(L"%d");
    const std::wstring number = std::to_wstring(count);
    if (at == std::wstring::npos) said = number + L" " + said;
    else said.replace(at, 2, number);
    return said + L"\n";
}

SelectionWords::SelectionWords(const SelectionTexts& texts)
    : mFiltered(texts.filteredOut, texts.filteredOutOne), mPreviousNothing(gFoundNothing),
      mPreviousWrongType(gWrongType) {
    if (texts.foundNothing != nullptr) gFoundNothing = texts.foundNothing;
    if (texts.wrongType != nullptr) gWrongType = texts.wrongType;
}

SelectionWords::~SelectionWords() {
    gFoundNothing = mPreviousNothing;
    gWrongType = mPreviousWrongType;
}

std::wstring foundNothingText() { return gFoundNothing + L"\n"; }

std::wstring wrongTypeText() { return gWrongType; }

int liveSelectionSets() { return static_cast<int>(sets().size()); }

} // namespace kvcore

int kvedSSGet(const wchar_t* mode, const void* pt1, const void*, const resbuf* filter, ads_name ss) {
    const InitGet st = takeInit();
    gHaveLastInput = false;
    if (!ss) return RTERROR;
    Filter f = makeFilter(filter);
    std::wstring m = modeKey(mode);
    // ":$" asks with the caller's own prompt (the first of the two strings pt1 points to) in
    // place of the host's; it goes with the other picking modes (":$:S", ":S:$").
    const wchar_t* ownPrompt = nullptr;
    if (const size_t at = m.find(L":$"); at != std::wstring::npos) {
        if (pt1 != nullptr) ownPrompt = static_cast<const wchar_t* const*>(pt1)[0];
        m.erase(at, 2);
    }
    std::vector<KvDbObjectId> ids;
    bool asked = false; // an answer was taken: what it found is the prompt's
    if (m == L"P") {
        if (KvApDocument* d = curDoc()) ids = filtered(d->previousSelection(), f);
    } else if (m == L"I") {
        ids = filtered(kvcore::pickFirst(), f);
    } else if (m == L"X") {
        InputItem all;
        all.kind = InputItem::kSelection;
        all.all = true;
        ids = filtered(kvcore::resolveSelection(all), f);
    } else {
        // Interactive ("", ":S" and the other picking modes): the pick-first
        // selection when there is one, else one selection answer. The first
        // prompt consumes the pick-first selection: a second one asks the user.
        if (m.empty()) {
            std::vector<KvDbObjectId> first = kvcore::pickFirst();
            if (!first.empty()) kvcore::setPickFirst({});
            ids = filtered(first, f);
        }
        if (ids.empty()) {
            for (;;) {
                InputItem it;
                if (!ask(ownPrompt, L"Select objects: ", it, st)) return RTCAN;
                asked = true;
                if (it.kind == InputItem::kEscape) return RTCAN;
                if (it.kind == InputItem::kEnter) break;
                if (it.kind == InputItem::kPick || it.kind == InputItem::kSelection) {
                    // An Enter right after the answer closes the selection, as on
                    // the command line; the answer closes it on its own too.
                    if (InputQueue::instance().takeEnterIfNext()) out(L"\n");
                    std::vector<KvDbObjectId> found = kvcore::resolveSelection(it);
                    ids = filtered(found, f);
                    if (found.size() != ids.size()) out(kvcore::filteredOut(found.size() - ids.size()));
                    break;
                }
                // A keyword of kvedInitGet's list ends the selection (read it with kvedGetInput).
                if (it.kind == InputItem::kText && !st.keywords.empty()) {
                    const std::wstring t = kvcore::matchKeyword(st.keywords, it.text);
                    if (!t.empty()) {
                        kvcore::takeOption(t);
                        return RTKWORD;
                    }
                }
                if (refused(L"*Invalid selection*")) return RTCAN;
            }
        }
    }
    if (ids.empty()) {
        if (asked) return kvcore::foundNothing(kvcore::foundNothingText());
        out(kvcore::foundNothingText());
        return RTERROR;
    }
    if (KvApDocument* d = curDoc()) d->previousSelection() = ids;
    newSet(std::move(ids), ss);
    return RTNORM;
}

namespace {

// Depth first, in entity order: every live entity of `blockId` with the block
// references that lead to it (outermost first); `external` once one of them
// shows an external reference. Deep chains end at 32 levels.
void collectNested(const KvDbObjectId& blockId, std::vector<KvDbObjectId>& path, bool external,
                   std::vector<kvcore::NestedPick>& out) {
    if (path.size() > 32) return;
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return;
    const KvDbObjectIdArray ids = block->entityIds();
    block->close();
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (ids[i].isErased() || kvdbOpenObject(entity, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        kvcore::NestedPick pick;
        pick.id = ids[i];
        pick.containers = path;
        pick.nesting = path.empty() ? 0 : external ? 2 : 1;
        out.push_back(pick);
        const auto* reference = KvDbBlockReference::cast(entity);
        const KvDbObjectId inner = reference != nullptr ? reference->blockTableRecord() : KvDbObjectId();
        entity->close();
        KvDbBlockTableRecord* shown = nullptr;
        if (inner.isNull() || kvdbOpenObject(shown, inner, KvDb::kForRead) != Korv::eOk) continue;
        const bool attached = shown->isFromExternalReference();
        shown->close();
        const kvdb::BlockNestingGuard guard(inner); // a block that contains itself is walked once
        if (!guard.entered()) continue;
        path.push_back(ids[i]);
        collectNested(inner, path, external || attached, out);
        path.pop_back();
    }
}

// A selection item seen through block references: its identifiers at their
// first occurrence (a live entity outside the current space as a direct one),
// then for its class and "all" terms every matching occurrence. The occurrences
// are found by identifier through hashes, so a selection of every object of a
// large drawing costs one walk of the drawing.
std::vector<kvcore::NestedPick> nestedSelection(const InputItem& item) {
    std::vector<kvcore::NestedPick> reachable, out;
    std::vector<KvDbObjectId> path;
    if (KvDbDatabase* db = workingDb()) collectNested(db->currentSpaceId(), path, false, reachable);
    std::unordered_map<KvDbObjectId, std::size_t> firstReachable;
    for (std::size_t i = 0; i < reachable.size(); ++i) firstReachable.emplace(reachable[i].id, i);
    // The places in `out` of each identifier listed there.
    std::unordered_map<KvDbObjectId, std::vector<std::size_t>> listedAt;
    auto list = [&](const kvcore::NestedPick& pick) {
        listedAt[pick.id].push_back(out.size());
        out.push_back(pick);
    };
    for (const auto& id : item.ids) {
        if (listedAt.count(id) != 0) continue;
        const auto it = firstReachable.find(id);
        if (it != firstReachable.end()) {
            list(reachable[it->second]);
        } else if (kvcore::isLiveEntity(id)) {
            kvcore::NestedPick direct;
            direct.id = id;
            list(direct);
        }
    }
    if (item.all || !item.classes.empty())
        for (const auto& p : reachable) {
            KvRxClass* cls = nullptr;
            if (!kvcore::isLiveEntity(p.id, &cls)) continue;
            bool take = item.all;
            for (const auto& c : item.classes) take = take || kvcore::classMatches(cls, c);
            if (!take) continue;
            const auto at = listedAt.find(p.id);
            const bool listed =
                at != listedAt.end() && std::any_of(at->second.begin(), at->second.end(),
                                                    [&](std::size_t k) { return out[k].containers == p.containers; });
            if (!listed) list(p);
        }
    return out;
}

} // namespace

int kvcore::getNestedSelection(const wchar_t* prompt, const wchar_t* classes, std::vector<NestedPick>& picks) {
    const InitGet st = takeInit();
    gHaveLastInput = false;
    picks.clear();
    Filter f;
    for (auto& c : splitComma(classes)) f.classes.push_back(c);
    for (;;) {
        InputItem it;
        if (!ask(prompt, L"Select objects: ", it, st)) return RTCAN;
        if (it.kind == InputItem::kEscape) return RTCAN;
        if (it.kind == InputItem::kEnter) return RTNONE;
        if (it.kind == InputItem::kPick && !it.containers.empty()) {
            if (InputQueue::instance().takeEnterIfNext()) out(L"\n");
            if (filtered({it.id}, f).empty()) return kvcore::foundNothing(filteredOut(1));
            NestedPick p;
            p.id = it.id;
            p.point = it.point;
            p.nesting = it.nesting;
            p.containers = it.containers;
            picks.push_back(p);
            return RTNORM;
        }
        if (it.kind == InputItem::kPick || it.kind == InputItem::kSelection) {
            if (InputQueue::instance().takeEnterIfNext()) out(L"\n");
            std::vector<NestedPick> found;
            if (it.kind == InputItem::kSelection) {
                found = nestedSelection(it);
            } else if (isLiveEntity(it.id)) {
                NestedPick p;
                p.id = it.id;
                p.point = it.point;
                found.push_back(p);
            }
            for (const NestedPick& p : found)
                if (f.accepts(p.id)) picks.push_back(p);
            if (found.size() != picks.size()) out(filteredOut(found.size() - picks.size()));
            if (picks.empty()) return kvcore::foundNothing(kvcore::foundNothingText());
            return RTNORM;
        }
        if (it.kind == InputItem::kText && !st.keywords.empty()) {
            const std::wstring t = kvcore::matchKeyword(st.keywords, it.text);
            if (!t.empty()) {
                kvcore::takeOption(t);
                return RTKWORD;
            }
        }
        if (refused(L"*Invalid selection*")) return RTCAN;
    }
}

int kvedSSFree(const ads_name ss) {
    if (!findSet(ss)) return RTERROR;
    sets().erase(ss[0]);
    return RTNORM;
}

int kvedSSLength(const ads_name ss, int32_t* length) {
    auto* s = findSet(ss);
    if (!s || !length) return RTERROR;
    *length = static_cast<int32_t>(s->size());
    return RTNORM;
}

int kvedSSName(const ads_name ss, int32_t index, ads_name entity) {
    auto* s = findSet(ss);
    if (!s || !entity || index < 0 || static_cast<size_t>(index) >= s->size()) return RTERROR;
    return kvdbGetAdsName(*reinterpret_cast<ads_name*>(entity), (*s)[static_cast<size_t>(index)]) == Korv::eOk
               ? RTNORM
               : RTERROR;
}

int kvedSSAdd(const ads_name entity, const ads_name ss, ads_name result) {
    KvDbObjectId id;
    bool haveEntity = entity && (entity[0] != 0 || entity[1] != 0);
    if (haveEntity && !idOf(entity, id)) return RTERROR;
    bool haveSet = ss && (ss[0] != 0 || ss[1] != 0);
    if (!haveSet) {
        if (!result) return RTERROR;
        std::vector<KvDbObjectId> v;
        if (haveEntity) v.push_back(id);
        newSet(std::move(v), result);
        return RTNORM;
    }
    auto* s = findSet(ss);
    if (!s) return RTERROR;
    if (haveEntity && std::find(s->begin(), s->end(), id) == s->end()) s->push_back(id);
    if (result) {
        result[0] = ss[0];
        result[1] = ss[1];
    }
    return RTNORM;
}

int kvedSSDel(const ads_name entity, const ads_name ss) {
    auto* s = findSet(ss);
    KvDbObjectId id;
    if (!s || !idOf(entity, id)) return RTERROR;
    auto it = std::find(s->begin(), s->end(), id);
    if (it == s->end()) return RTERROR;
    s->erase(it);
    return RTNORM;
}

int kvedSSMemb(const ads_name entity, const ads_name ss) {
    auto* s = findSet(ss);
    KvDbObjectId id;
    if (!s || !idOf(entity, id)) return RTERROR;
    return std::find(s->begin(), s->end(), id) == s->end() ? RTERROR : RTNORM;
}

int kvedSSSetFirst(const resbuf* pickSet, const resbuf*) {
    if (!pickSet) {
        kvcore::setPickFirst({});
        return RTNORM;
    }
    if (pickSet->restype != RTPICKS) return RTERROR;
    auto* s = findSet(pickSet->resval.rlname);
    if (!s) return RTERROR;
    kvcore::setPickFirst(*s);
    return RTNORM;
}

int kvedSSGetFirst(resbuf** gripSet, resbuf** pickSet) {
    if (gripSet) *gripSet = nullptr;
    if (!pickSet) return RTNORM;
    *pickSet = nullptr;
    std::vector<KvDbObjectId> ids = kvcore::pickFirst();
    if (ids.empty()) return RTNORM;
    resbuf* rb = kvutNewRb(RTPICKS);
    if (!rb) return RTERROR;
    rb->restype = RTPICKS;
    newSet(std::move(ids), rb->resval.rlname);
    *pickSet = rb;
    return RTNORM;
}

// ---- commands from token lists --------------------------------------------------------------

namespace {

bool tokenItem(const resbuf* rb, InputItem& it) {
    switch (rb->restype) {
    case RTSTR: {
        std::wstring s = rb->resval.rstring ? rb->resval.rstring : L"";
        if (s == L"\\") it.kind = InputItem::kPause;
        else if (s.empty()) it.kind = InputItem::kEnter;
        else {
            it.kind = InputItem::kText;
            it.text = s;
        }
        return true;
    }
    case RTPOINT:
    case RT3DPOINT:
        it.kind = InputItem::kPoint;
        it.point = KvGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1],
                               rb->restype == RTPOINT ? 0.0 : rb->resval.rpoint[2]);
        return true;
    case RTREAL:
    case RTANG:
        it.kind = InputItem::kText;
        it.text = kvcore::fmt(rb->resval.rreal);
        return true;
    case RTSHORT:
        it.kind = InputItem::kText;
        it.text = std::to_wstring(rb->resval.rint);
        return true;
    case RTLONG:
        it.kind = InputItem::kText;
        it.text = std::to_wstring(rb->resval.rlong);
        return true;
    case RTENAME: {
        KvDbObjectId id;
        if (kvdbGetObjectId(id, rb->resval.rlname) != Korv::eOk) return false;
        it.kind = InputItem::kPick;
        it.id = id;
        return true;
    }
    case RTPICKS: {
        auto* s = findSet(rb->resval.rlname);
        if (!s) return false;
        it.kind = InputItem::kSelection;
        it.ids = *s;
        return true;
    }
    case RTNONE: it.kind = InputItem::kEnter; return true;
    default: return false;
    }
}

} // namespace

int kvedCommandS(const resbuf* tokens) {
    if (!tokens || tokens->restype != RTSTR || !tokens->resval.rstring || !*tokens->resval.rstring) return RTERROR;
    std::wstring name = tokens->resval.rstring;
    std::deque<InputItem> items;
    for (const resbuf* rb = tokens->rbnext; rb; rb = rb->rbnext) {
        InputItem it;
        if (!tokenItem(rb, it)) return RTERROR;
        items.push_back(std::move(it));
    }
    KvEdCommandStack& cs = KvEdCommandStack::instance();
    if (!cs.lookupCmd(name.c_str())) {
        out(L"Unknown command \"" + name + L"\".\n");
        return RTERROR;
    }
    InputQueue& q = InputQueue::instance();
    q.pushFrame(std::move(items));
    // With "CMDECHO" 0 the command runs as an internal step of the one that sent it: its prompts,
    // the answers it is given and its messages do not reach the command line.
    resbuf echo{};
    const bool quiet = kvedGetVar(L"CMDECHO", &echo) == RTNORM && echo.restype == RTSHORT && echo.resval.rint == 0;
    kv::Transcript& transcript = kv::Transcript::instance();
    if (quiet) transcript.pushMute();
    Korv::ErrorStatus es = Korv::eOk;
    try {
        es = cs.runCommand(name.c_str());
    } catch (...) {
        if (quiet) transcript.popMute();
        q.popFrame();
        throw;
    }
    if (quiet) transcript.popMute();
    q.popFrame();
    if (es != Korv::eOk) return RTERROR;
    switch (cs.lastOutcome()) {
    case KvEdCommandStack::kEnded: return RTNORM;
    case KvEdCommandStack::kCancelled: return RTCAN;
    default: return RTERROR;
    }
}

int kvedCmdS(const resbuf* tokens, bool, void*) { return kvedCommandS(tokens); }

void kvcore::setLastInput(const std::wstring& text) { ::setLastInput(text); }

namespace {
// The live entities of the block that owns `id` (the current space for a null id), in order.
std::vector<KvDbObjectId> entityWalkOf(const KvDbObjectId& id) {
    KvDbObjectId owner;
    if (id.isNull()) {
        KvDbDatabase* db = workingDb();
        if (!db) return {};
        owner = db->currentSpaceId();
    } else {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead, true) != Korv::eOk) return {};
        owner = e->ownerId();
        e->close();
    }
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, owner, KvDb::kForRead) != Korv::eOk) return {};
    const KvDbObjectIdArray a = space->entityIds();
    space->close();
    std::vector<KvDbObjectId> ids;
    for (int i = 0; i < a.length(); ++i) ids.push_back(a[i]);
    return ids;
}
} // namespace

int kvedEntLast(ads_name result) {
    if (!result) return RTERROR;
    const std::vector<KvDbObjectId> ids = kvcore::currentSpaceEntities();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        if (kvcore::isLiveEntity(*it))
            return kvdbGetAdsName(*reinterpret_cast<ads_name*>(result), *it) == Korv::eOk ? RTNORM : RTERROR;
    return RTERROR;
}

int kvedEntNext(const ads_name entity, ads_name result) {
    if (!result) return RTERROR;
    KvDbObjectId from;
    if (entity && (entity[0] != 0 || entity[1] != 0) && kvdbGetObjectId(from, entity) != Korv::eOk) return RTERROR;
    const std::vector<KvDbObjectId> ids = entityWalkOf(from);
    size_t i = 0;
    if (!from.isNull()) {
        while (i < ids.size() && ids[i] != from) ++i;
        if (i == ids.size()) return RTERROR;
        ++i;
    }
    for (; i < ids.size(); ++i)
        if (kvcore::isLiveEntity(ids[i]))
            return kvdbGetAdsName(*reinterpret_cast<ads_name*>(result), ids[i]) == Korv::eOk ? RTNORM : RTERROR;
    return RTERROR;
}

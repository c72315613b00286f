/// \file Keyword prompts: items, the prompt strings, calling items and the keyword loop.
#include "ZevaBaseUi/QzUiPrompt.h"

#include <cctype>

#include "kvcore/KvEdInput.h"

// ---- items ----

QzUiPromptItemBase::QzUiPromptItemBase(uint32_t kind, const CString& itemString, QzUiPromptItemBase* next)
    : mKind(kind), mItemString(itemString), mpNext(next), mpParent(nullptr) {}

QzUiPromptItemBase::~QzUiPromptItemBase() = default;

QzUiPromptItem::QzUiPromptItem(CString itemString, QzUiPromptHandler handler, QzUiPromptItemBase* next)
    : QzUiPromptItem(kPlain, itemString, handler, next) {}

QzUiPromptItem::QzUiPromptItem(uint32_t kind, const CString& itemString, QzUiPromptHandler handler,
                               QzUiPromptItemBase* next)
    : QzUiPromptItemBase(kind, itemString, next), mHandler(handler) {}

QzUiDefPromptItem::QzUiDefPromptItem(CString itemString, QzUiPromptHandler handler, QzUiPromptItemBase* next)
    : QzUiPromptItem(kDefault, itemString, handler, next) {}

// ---- prompt ----

QzUiPrompt::QzUiPrompt() : QzUiPrompt(kPrompt | kPlain, CString(), CString(), nullptr, nullptr) {}

QzUiPrompt::QzUiPrompt(CString itemString, const CString& baseText, QzUiPromptItemBase* firstItem,
                       QzUiPromptItemBase* next)
    : QzUiPrompt(kPrompt | kPlain, itemString, baseText, firstItem, next) {}

QzUiPrompt::QzUiPrompt(uint32_t kind, const CString& itemString, const CString& baseText, QzUiPromptItemBase* firstItem,
                       QzUiPromptItemBase* next)
    : QzUiPromptItemBase(kind, itemString, next), mpFirst(firstItem), mBaseText(baseText) {
    for (QzUiPromptItemBase* it = mpFirst; it != nullptr; it = it->mpNext) it->mpParent = this;
}

QzUiPrompt::~QzUiPrompt() {
    QzUiPromptItemBase* it = mpFirst;
    mpFirst = nullptr;
    while (it != nullptr) {
        QzUiPromptItemBase* next = it->mpNext;
        delete it;
        it = next;
    }
}

QzUiDefPrompt::QzUiDefPrompt(CString itemString, const CString& baseText, QzUiPromptItemBase* firstItem,
                             QzUiPromptItemBase* next)
    : QzUiPrompt(kPrompt | kDefault, itemString, baseText, firstItem, next) {}

int QzUiPrompt::itemCount() const {
    int n = 0;
    for (QzUiPromptItemBase* it = mpFirst; it != nullptr; it = it->mpNext) ++n;
    return n;
}

void QzUiPrompt::addItem(QzUiPromptItemBase* item) {
    if (item == nullptr) return;
    item->mpNext = nullptr;
    item->mpParent = this;
    if (mpFirst == nullptr) {
        mpFirst = item;
        return;
    }
    QzUiPromptItemBase* last = mpFirst;
    while (last->mpNext != nullptr) last = last->mpNext;
    last->mpNext = item;
}

bool QzUiPrompt::insertItem(int position, QzUiPromptItemBase* item) {
    if (item == nullptr || position < 0) return false;
    if (position == 0) {
        item->mpNext = mpFirst;
        item->mpParent = this;
        mpFirst = item;
        return true;
    }
    QzUiPromptItemBase* after = mpFirst;
    for (int i = 1; i < position && after != nullptr; ++i) after = after->mpNext;
    if (after == nullptr) return false; // fewer than `position` items: the item stays the caller's
    item->mpNext = after->mpNext;
    item->mpParent = this;
    after->mpNext = item;
    return true;
}

void QzUiPrompt::deleteItem(int position) {
    if (position < 0 || mpFirst == nullptr) return;
    if (position == 0) {
        QzUiPromptItemBase* first = mpFirst;
        mpFirst = first->mpNext;
        delete first;
        return;
    }
    QzUiPromptItemBase* after = mpFirst;
    for (int i = 1; i < position && after != nullptr; ++i) after = after->mpNext;
    if (after == nullptr || after->mpNext == nullptr) return;
    QzUiPromptItemBase* gone = after->mpNext;
    after->mpNext = gone->mpNext;
    delete gone;
}

QzUiPromptItemBase* QzUiPrompt::getItem(CString text) const {
    for (QzUiPromptItemBase* it = mpFirst; it != nullptr; it = it->mpNext)
        if (it->mItemString == text) return it;
    return nullptr;
}

int QzUiPrompt::getItemPos(CString text) const {
    int pos = 0;
    for (QzUiPromptItemBase* it = mpFirst; it != nullptr; it = it->mpNext, ++pos)
        if (it->mItemString == text) return pos;
    return pos;
}

namespace {

// The C library's isupper in the "C" locale: only A to Z.
bool isUpperLetter(wchar_t c) { return c < 0x80 && std::isupper(static_cast<unsigned char>(c)) != 0; }

} // namespace

CString QzUiPrompt::keywordOf(const CString& itemString) {
    CString text = itemString;
    text.Trim();
    text.Replace(L'_', L' ');
    const int n = text.GetLength();
    int start = 0;
    while (start < n) {
        int blank = text.Find(L' ', start);
        int end = blank < 0 ? n : blank + 1; // a word runs up to and including the next blank
        if (end >= n) break;                 // the last word
        for (int i = start; i < end; ++i)
            if (isUpperLetter(text[i])) return text.Mid(start, end - start);
        start = end;
    }
    return text.Mid(start);
}

void QzUiPrompt::getPromptStrings(CString& display, CString& keywords) const {
    display.Empty();
    keywords.Empty();
    if (!mBaseText.IsEmpty()) {
        display = mBaseText;
        display += L"[";
    }
    for (QzUiPromptItemBase* it = mpFirst; it != nullptr; it = it->mpNext) {
        keywords += keywordOf(it->mItemString);
        keywords += L" ";
        if (it->mKind & kDefault) {
            display += L"<";
            display += it->mItemString;
            display += L">";
        } else {
            display += it->mItemString;
        }
        if (it->mpNext != nullptr) display += L"/";
        else display += mBaseText.IsEmpty() ? L":" : L"]:";
    }
}

int QzUiPrompt::callItem(QzUiPromptItemBase* item) {
    if (item == nullptr) return QzUiPromptResult::kAskAgain;
    if (item->mKind & kPrompt) return static_cast<QzUiPrompt*>(item)->doPrompt();
    auto* plain = dynamic_cast<QzUiPromptItem*>(item);
    if (plain == nullptr || plain->handler() == nullptr) return QzUiPromptResult::kAskAgain;
    return (this->*(plain->handler()))(plain);
}

int QzUiPrompt::callDefault() {
    for (QzUiPromptItemBase* it = mpFirst; it != nullptr; it = it->mpNext)
        if (it->mKind & kDefault) return callItem(it);
    return QzUiPromptResult::kAskAgain;
}

int QzUiPrompt::callSelectedItem(int position) {
    if (position < 1) return QzUiPromptResult::kAskAgain;
    QzUiPromptItemBase* it = mpFirst;
    for (int i = 1; i < position && it != nullptr; ++i) it = it->mpNext;
    return it != nullptr ? callItem(it) : QzUiPromptResult::kAskAgain;
}

int QzUiPrompt::callSelectedItem(CString text) {
    if (text.IsEmpty()) return QzUiPromptResult::kAskAgain;
    for (QzUiPromptItemBase* it = mpFirst; it != nullptr; it = it->mpNext) {
        // The first occurrence counts: at the start, or right after a blank or an
        // underscore, which the keyword list shows as a blank.
        const int pos = it->mItemString.Find(text.GetString());
        if (pos < 0) continue;
        const wchar_t before = pos > 0 ? it->mItemString[pos - 1] : L' ';
        if (before == L' ' || before == L'_') return callItem(it);
    }
    return QzUiPromptResult::kAskAgain;
}

bool QzUiPrompt::endsLoop(int result, int& loopResult, bool selection) {
    switch (result) {
    case QzUiPromptResult::kDone:
    case QzUiPromptResult::kCancel: loopResult = result; return true;
    case QzUiPromptResult::kBackToParent: loopResult = QzUiPromptResult::kAskAgain; return true;
    case QzUiPromptResult::kSelectEnd:
        if (!selection) return false;
        loopResult = result;
        return true;
    default: return false;
    }
}

int QzUiPrompt::doPrompt() {
    for (;;) {
        CString display, keywords;
        getPromptStrings(display, keywords);
        wchar_t buffer[512] = {0};
        kvedInitGet(RSG_OTHER, keywords.GetString());
        const int rc = kvedGetKword(display.GetString(), buffer, sizeof(buffer) / sizeof(buffer[0]));
        int result = QzUiPromptResult::kAskAgain;
        if (rc == RTCAN) return QzUiPromptResult::kCancel;
        if (rc == RTNONE) result = callDefault();
        else if (rc == RTNORM) result = callSelectedItem(CString(buffer));
        int loopResult = 0;
        if (endsLoop(result, loopResult)) return loopResult;
    }
}

#pragma once
/// \file The items of a command-line prompt: a keyword item calls a handler of
/// the prompt that holds it; a prompt is an item too, so that prompts nest.
#include <cstdint>

#include "kvbase/export.h"
#include "mfcx/CString.h"

class QzUiPrompt;
class QzUiPromptItem;

/// Result codes of handlers and prompt loops.
namespace QzUiPromptResult {
enum : int {
    kDone = 10,         // the loop ends with 10
    kCancel = 20,       // the loop ends with 20
    kAskAgain = 30,     // the loop asks again
    kBackToParent = 40, // the loop ends with 30: the parent asks again
    kSelectEnd = 50     // a selection prompt's loop ends with 50
};
} // namespace QzUiPromptResult

/// A handler: a member function of the prompt (or of a class derived from it).
typedef int (QzUiPrompt::*QzUiPromptHandler)(QzUiPromptItem* item);

class KV_EXPORT QzUiPromptItemBase {
public:
    /// Kind bits: 1 default item (chosen on empty input), 2 plain item, 4 a
    /// prompt with its own loop.
    enum Kind : uint32_t { kDefault = 1, kPlain = 2, kPrompt = 4 };

    virtual ~QzUiPromptItemBase();
    QzUiPromptItemBase(const QzUiPromptItemBase&) = delete;
    QzUiPromptItemBase& operator=(const QzUiPromptItemBase&) = delete;

    uint32_t kind() const { return mKind; }
    CString getItemString() const { return mItemString; }
    QzUiPromptItemBase* getParentItem() const { return mpParent; }
    QzUiPromptItemBase* nextItem() const { return mpNext; }

protected:
    QzUiPromptItemBase(uint32_t kind, const CString& itemString, QzUiPromptItemBase* next);

private:
    friend class QzUiPrompt;
    uint32_t mKind;
    CString mItemString;
    QzUiPromptItemBase* mpNext;   // the following sibling; not owned here
    QzUiPromptItemBase* mpParent; // the prompt whose list holds the item
};

class KV_EXPORT QzUiPromptItem : public QzUiPromptItemBase {
public:
    QzUiPromptItem(CString itemString, QzUiPromptHandler handler, QzUiPromptItemBase* next = nullptr);
    QzUiPromptHandler handler() const { return mHandler; }

protected:
    QzUiPromptItem(uint32_t kind, const CString& itemString, QzUiPromptHandler handler, QzUiPromptItemBase* next);

private:
    QzUiPromptHandler mHandler;
};

/// The item chosen on empty input.
class KV_EXPORT QzUiDefPromptItem : public QzUiPromptItem {
public:
    QzUiDefPromptItem(CString itemString, QzUiPromptHandler handler, QzUiPromptItemBase* next = nullptr);
};

#pragma once
/// \file A keyword prompt on the host's command line: a list of items under a
/// base text. The prompt builds the text the command line shows and the keyword
/// list the host accepts, runs the input loop and calls the chosen item (or the
/// default item on empty input). A prompt owns every item of its list.
#include "ZevaBaseUi/QzUiPromptItem.h"

class KV_EXPORT QzUiPrompt : public QzUiPromptItemBase {
public:
    QzUiPrompt();
    /// `itemString` is the text the prompt stands under in its parent's list;
    /// the prompt becomes the parent of `firstItem` and every item after it.
    QzUiPrompt(CString itemString, const CString& baseText, QzUiPromptItemBase* firstItem,
               QzUiPromptItemBase* next = nullptr);
    ~QzUiPrompt() override;

    /// The keyword loop: 10 done, 20 cancelled, 30 when a handler sent it back
    /// to its parent (40).
    virtual int doPrompt();
    /// The default item's result; 30 without a default item.
    virtual int callDefault();
    /// The `position`-th item (from 1); 30 when there is none.
    virtual int callSelectedItem(int position);
    /// The first item whose string holds `text` at its start or right after a
    /// blank or "_"; 30 when none does.
    virtual int callSelectedItem(CString text);

    void addItem(QzUiPromptItemBase* item);
    /// 0 puts the item first, k >= 1 after the k-th item; with fewer than k items
    /// nothing is inserted and the item stays the caller's. True when inserted.
    bool insertItem(int position, QzUiPromptItemBase* item);
    /// 0 deletes the first item, k >= 1 the item after the k-th; nothing when
    /// there is no such item.
    void deleteItem(int position);
    QzUiPromptItemBase* getItem(CString text) const;
    /// 0-based position of the item with that string; the item count when none.
    int getItemPos(CString text) const;
    QzUiPromptItemBase* firstItem() const { return mpFirst; }
    int itemCount() const;

    void getPromptBaseText(CString& text) const { text = mBaseText; }
    void setPromptBaseText(const CString& text) { mBaseText = text; }
    /// The display text ("Base[A/<B>]:") and the keyword list ("A B ").
    void getPromptStrings(CString& display, CString& keywords) const;

    /// The keyword an item string stands for on the command line.
    static CString keywordOf(const CString& itemString);

protected:
    QzUiPrompt(uint32_t kind, const CString& itemString, const CString& baseText, QzUiPromptItemBase* firstItem,
               QzUiPromptItemBase* next);
    /// Calls the item: a prompt runs its loop, a plain item its handler on this prompt.
    int callItem(QzUiPromptItemBase* item);
    /// How a loop treats a result: true with `loopResult` set when the loop ends.
    static bool endsLoop(int result, int& loopResult, bool selection = false);

private:
    QzUiPromptItemBase* mpFirst = nullptr;
    CString mBaseText;
};

/// A prompt that is its parent's default item.
class KV_EXPORT QzUiDefPrompt : public QzUiPrompt {
public:
    QzUiDefPrompt(CString itemString, const CString& baseText, QzUiPromptItemBase* firstItem,
                  QzUiPromptItemBase* next = nullptr);
};

#pragma once
/// \file A prompt that drags with the host jig. The deriving prompt runs the
/// host drag in jigHandler and translates its status into a prompt result; the
/// prompt may own a modeless dialog, which it closes (without cancelling the
/// input) when it ends.
#include <cstdint>

#include "ZevaBaseUi/QzUiPrompt.h"
#include "kvcore/KvEdJig.h"

class QzUiModeless;

class KV_EXPORT QzUiJigPrompt : public QzUiPrompt, public KvEdJig {
public:
    QzUiJigPrompt(CString itemString, const CString& baseText, QzUiPromptItemBase* firstItem,
                  QzUiPromptItemBase* next = nullptr);
    ~QzUiJigPrompt() override;

    /// Builds the prompt strings, hands the display text to the jig and runs
    /// jigHandler until it ends (10, 20; 40 ends with 30).
    int doPrompt() override;
    /// The deriving prompt's drag; the base answers 10.
    virtual int jigHandler();
    virtual void applyDataChanges() = 0;
    virtual void updatePromptKeywords(int keyword);

    DragStatus sampler() override;       // kNull
    bool update() override;              // true
    KvDbEntity* entity() const override; // null

    bool escape() const { return mEscape; }
    void setEscape(bool escape) { mEscape = escape; }
    bool subPrompt() const { return mSubPrompt; }
    void setSubPrompt(bool sub) { mSubPrompt = sub; }
    bool qzSubPrompt() const { return mQzSubPrompt; }
    void setQzSubPrompt(bool sub) { mQzSubPrompt = sub; }

    /// The layer name the layer standard gives `layerKey`.
    CString getLayerName(const wchar_t* layerKey);

    /// The modeless dialog the prompt owns (null when none); storing one hands
    /// it over, and a dialog held before is closed and deleted.
    QzUiModeless* modelessDialog() const { return mpModeless; }
    void setModelessDialog(QzUiModeless* dialog);

protected:
    /// Drags until a point, an end or a cancel; a keyword runs its action and the drag goes on
    /// under the display text. 1 for a point, and for other input when the last sample
    /// (`lastSampled`, kept by the deriving prompt's sampler) was no cancel; else 0.
    int dragRunningKeywords(const int& lastSampled);

    intptr_t mUserValue = 0; // kept for the deriving prompt
    QzUiModeless* mpModeless = nullptr;
    CString mDisplayText; // the deriving prompt's display text and keyword list
    CString mKeywordList;

private:
    bool mEscape = false;
    bool mSubPrompt = false;
    bool mQzSubPrompt = false;
};

/// Closes a prompt's dialog without cancelling the input (closed-by-prompt is
/// set first) and deletes it; nothing for null.
KV_EXPORT void qzUiClosePromptDialog(QzUiModeless*& dialog);

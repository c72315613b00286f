#pragma once
/// \file The size selector of the roof-window dialogs: the standard sizes of the chosen window
/// style as "width x height" texts, and one custom entry for a size the style does not list.
#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaBaseUi/QzUiSizesCombo.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiRWSizesCombo : public QzUiSizesCombo {
public:
    /// Starts on the working drawing's standard window style.
    explicit JnUiRWSizesCombo(unsigned id);
    ~JnUiRWSizesCombo() override;

    void setCustomSize(bool custom) override;
    /// Rereads the style and rebuilds the entries; always true.
    bool initialize() override;

    /// Reads the style record of the current style name (unchanged when none can be read).
    void reloadStyle();
    /// Rebuilds the entries and the selection from the style's standard sizes.
    void fillList();
    /// Selects the entry of the size, or makes it the custom entry (then true).
    bool selectSize(const QzSizeData& size);
    /// The index of the entry the bound text names, its size copied into `out`; -1 (and `out`
    /// untouched) when none.
    int getSelectedSize(QzSizeData& out) const;
    /// Rewrites the entries from the size list and selects the bound text again.
    void refreshList();
    /// The first listed size showing the same text, -1 if none.
    int findSize(const QzSizeData& size) const;
    /// Width and height; rise and leaf only where the style has them.
    void copySize(QzSizeData& destination, const QzSizeData& source) const;
    /// The last used size (settings "RoofWindow"), leaf 0.
    void readDefaultSize(QzSizeData& out) const;

    CString sizeText(const QzSizeData& size) const;
    CString customSizeText(const QzSizeData& size) const;
    static CString sizeKey(const QzSizeData& size);

    const QzDbFillingStyleData& styleData() const { return mStyleData; }
    const QzArray<QzSizeData>& sizes() const { return mSizes; }

private:
    void clearEntries();
    void addEntry(const CString& text);
    void deleteEntry(int index);
    void bindText(const CString& text);

    QzDbFillingStyleData mStyleData;
    QzArray<QzSizeData> mSizes;
};

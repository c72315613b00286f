#pragma once
// The host's colour combo boxes: palette indexes (CKvUiColorComboBox) and
// colours of every kind (CKvUiTrueColorComboBox). Both list "VonLayer" and
// "VonBlock" when switched on, the recently used colours, the seven standard
// colours and "Andere…", which opens the colour dialog (answered by the UI driver).
#include <vector>

#include "kvdb/KvCmColor.h"
#include "kvui/HostControls.h"

namespace kvui {
// "VonLayer", "VonBlock", "Keine", the standard colours by name ("Rot" … "Weiß"),
// other indexes as "Farbe 42", true colours as "255,128,0".
KV_EXPORT std::wstring colorDisplayName(const KvCmColor& color);
} // namespace kvui

class KV_EXPORT CKvUiColorComboBox : public CKvUiMRUComboBox {
public:
    // The position of the entry for the index (0 by block, 256 by layer, 1 to
    // 255); an index not listed yet joins the recently used part.
    int AddColorToMRU(int colorIndex);
    int FindItemByColorIndex(int colorIndex) const;
    // The index of the selected entry; 256 (by layer) when none is selected.
    int GetCurrentItemColorIndex() const;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    void AddFixedItems() override;
    static int indexOfData(DWORD_PTR data);
};

class KV_EXPORT CKvUiTrueColorComboBox : public CKvUiMRUComboBox {
public:
    int AddColorToMRU(const KvCmColor& color);
    int FindItemByColor(const KvCmColor& color) const;
    // The colour of the selected entry; by layer when none is selected.
    KvCmColor GetCurrentItemColor() const;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    void AddFixedItems() override;
    KvCmColor colorOfData(DWORD_PTR data) const;
    DWORD_PTR dataOf(const KvCmColor& color);
    std::vector<KvCmColor> m_colors; // item data of true and indexed colours: index here
};

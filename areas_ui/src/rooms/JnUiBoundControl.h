#pragma once
// The bound control of a dialog-item id anywhere below a sheet, page or
// palette, as the control class the caller expects; null when it is missing or
// of another class.
#include "ZevaBaseUi/QzUiComboBox.h"
#include "ZevaBaseUi/QzUiProperty.h"

namespace zeva::areas {
template <class C>
C* boundControl(const QzUiCompositeProperty& tree, unsigned id) {
    return dynamic_cast<C*>(tree.getProperty(id));
}

// The story a combo shows, chosen or typed (trimmed) into `text`: an empty text
// takes the first entry, a story not in the list is added and selected. Answers
// the index selected here, or -1 when the combo's selection was left alone.
inline int takeStoryText(QzUiComboBox& story, CString& text) {
    const int selected = story.GetCurSel();
    if (selected >= 0) story.GetLBText(selected, text);
    else story.GetWindowText(text);
    text.Trim();
    if (text.IsEmpty()) {
        if (story.GetCount() > 0) story.GetLBText(0, text);
        story.SetCurSel(0);
        return 0;
    }
    if (story.FindStringExact(-1, text.GetString()) >= 0) return -1;
    const int added = story.AddString(text.GetString());
    story.SetCurSel(added);
    return added;
}
} // namespace zeva::areas

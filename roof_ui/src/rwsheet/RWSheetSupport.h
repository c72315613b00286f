#pragma once
// What the roof-window sheet's pages share: the settings section of their grids and placements,
// finding children by id, enabling a distance field with its range check, and the window-style
// look-ups by name.
#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class JnUiRWPropertySheet;
class KvRxClass;
class QzUiGridCtrl;

namespace zeva::roofui::rw {

inline const wchar_t* const kDialogSection = L"RoofWindow\\Dialog";

template <class T>
T* child(const QzUiCompositeProperty* owner, unsigned id) {
    return owner != nullptr ? dynamic_cast<T*>(owner->getProperty(id)) : nullptr;
}

/// The roof-window sheet that holds the property, however deep; null outside one.
JnUiRWPropertySheet* sheetOf(const QzUiAbstractProperty* property);

/// Enables or disables the control's window (when it has one).
void enableWindow(QzUiAbstractProperty* control, bool enable);
/// A distance field is enabled exactly while its range is checked.
void enableDistance(QzUiDistEdit* field, bool enable);
/// The check box or radio is set (value 1).
bool isSet(QzUiAbstractProperty* button);
void setButton(QzUiAbstractProperty* button, int value);

/// The window-style list of the roof-window sheet and palette: the drawing's styles, and the
/// standard style by its name also where the drawing has none yet. Showing it files nothing; a
/// window given it makes it when the command places or edits the window.
class WindowStyleCombo : public QzUiStyleCombo {
public:
    explicit WindowStyleCombo(unsigned id);
    bool initialize() override;
};

/// The working drawing's window style of the name (a display marker dropped); null when none.
KvDbObjectId windowStyleId(const CString& name);
/// The name of the window style (the drawing's standard window style when the id names none);
/// without the display marker.
CString windowStyleName(const KvDbObjectId& id);

/// The last used size of a roof window (settings "RoofWindow", defaults section "ROOFWINDOW",
/// in drawing units), with the default texts where nothing is found; leaf 0.
void readLastUsedSize(QzSizeData& out, const wchar_t* height, const wchar_t* width, const wchar_t* rise);

/// Ends an open cell edit as Enter would; false when the grid refuses the value.
bool commitCellEdit(QzUiGridCtrl* grid);

/// A grid's column widths and sort order under the roof-window dialog section.
void saveGridLayout(QzUiGridCtrl* grid, unsigned id);
void restoreGridLayout(QzUiGridCtrl* grid, unsigned id);

/// The representation of that name in the roof windows' display-properties tree is of the class
/// or derived from it; false for an empty name or one the tree does not know.
bool representationIsA(const CString& name, const KvRxClass* repClass);

} // namespace zeva::roofui::rw

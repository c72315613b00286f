#pragma once
// The representation combo, source combo and display-properties grid that the
// display-properties page and the material definition page share, worked
// against the display-properties manager each page edits with.
#include "ZevaBaseDb/QzDbNodeData.h"
#include "mfcx/CString.h"

class QzDbDispPropsManager;
class QzUiCompositeProperty;
class QzUiDispPropGrid;

namespace zeva::ui::detail {

class DispPropsControls {
public:
    static constexpr unsigned kRepCombo = 12133, kSourceCombo = 12138, kGrid = 12131;

    DispPropsControls(const QzUiCompositeProperty& page, QzDbDispPropsManager& manager)
        : mPage(page), mManager(manager) {}

    // Empty, 1 or null when the control is missing.
    CString representation() const;
    QzDispPropSourceData::Source source() const;
    QzDbPropsData* data() const;
    QzUiDispPropGrid* grid() const;

    // The source combo takes the level that governs the representation.
    void changeRepresentation();
    // Hands a changed source to the manager; true when it differed from the old one.
    bool changeSource();
    // The grid refers to the level's data (the manager's tree keeps them).
    bool setGridContent();
    // `entityMask` for representations without hatch components, `hatchMask` for those with.
    bool setGridVisibility(int entityMask, int hatchMask);
    // An open cell edit is ended as with Return; false when the grid refuses it.
    bool commitOpenEdit();

private:
    const QzUiCompositeProperty& mPage;
    QzDbDispPropsManager& mManager;
};

} // namespace zeva::ui::detail

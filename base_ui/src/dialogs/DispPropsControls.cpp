// The controls the display-properties pages share.
#include "DispPropsControls.h"

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseUi/QzUiDispPropGrid.h"
#include "ZevaBaseUi/QzUiDispRepsCombo1.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"

namespace zeva::ui::detail {

namespace {
using ControlsSourceCombo = QzUiEnumCombo<QzDispPropSourceData::Source>;
} // namespace

CString DispPropsControls::representation() const {
    auto* reps = dynamic_cast<QzUiDispRepsCombo1*>(mPage.getProperty(kRepCombo));
    return reps ? reps->getVal() : CString();
}

QzDispPropSourceData::Source DispPropsControls::source() const {
    auto* combo = dynamic_cast<ControlsSourceCombo*>(mPage.getProperty(kSourceCombo));
    return combo ? combo->getVal() : QzDispPropSourceData::kSysDef;
}

QzUiDispPropGrid* DispPropsControls::grid() const { return dynamic_cast<QzUiDispPropGrid*>(mPage.getProperty(kGrid)); }

QzDbPropsData* DispPropsControls::data() const {
    QzUiDispPropGrid* g = grid();
    return g ? g->getVal().get() : nullptr;
}

void DispPropsControls::changeRepresentation() {
    auto* combo = dynamic_cast<ControlsSourceCombo*>(mPage.getProperty(kSourceCombo));
    if (!combo || !mPage.getProperty(kRepCombo)) return;
    combo->setVal(mManager.getCurrentSource(representation(), true));
}

bool DispPropsControls::changeSource() {
    auto* combo = dynamic_cast<ControlsSourceCombo*>(mPage.getProperty(kSourceCombo));
    if (!combo) return false;
    const QzDispPropSourceData::Source now = combo->getVal(), before = combo->getOldVal();
    if (now == before) return false;
    (void)mManager.changeSource(representation(), now);
    return true;
}

bool DispPropsControls::setGridContent() {
    QzUiDispPropGrid* g = grid();
    if (!g || !mPage.getProperty(kRepCombo) || !mPage.getProperty(kSourceCombo)) return false;
    QzDbPropsData* level = nullptr;
    mManager.getSourceDispProps(representation(), source(), level, true);
    g->setVal(QzDbPropsDataPtr(level));
    return true;
}

bool DispPropsControls::setGridVisibility(int entityMask, int hatchMask) {
    QzUiDispPropGrid* g = grid();
    if (!g || !mPage.getProperty(kRepCombo)) return false;
    g->setColumnMask(mManager.hasHatchComponents(representation()) ? hatchMask : entityMask);
    return true;
}

bool DispPropsControls::commitOpenEdit() {
    QzUiDispPropGrid* g = grid();
    if (!g || !g->isEditControlCreated()) return true;
    return g->endInPlaceEdit(g->currentCell(), VK_RETURN);
}

} // namespace zeva::ui::detail

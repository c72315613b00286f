/// \file The Others page of the roof-window Others sheet.
#include "ZevaRoofUi/JnUiRWOthersMain.h"

#include <algorithm>
#include <cstdint>

#include "RWSheetSupport.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindowOther.h"
#include "ZevaRoofUi/JnUiBlockInsertGrid.h"
#include "ZevaRoofUi/JnUiBlocksEditGrid.h"
#include "qelarch/QelDbWindow.h"

using namespace zeva::roofui;

namespace {
using Page = JnUiRWOthersMain;

// The four option boxes of a block, in the order of its options 1 to 4, and where the record
// keeps each option: behind the three insertion-axis flags of the insertion grid.
constexpr unsigned kOthersFlagBoxes[4] = {Page::kBlockFlag1, Page::kBlockFlag2, Page::kBlockFlag3, Page::kBlockFlag4};
constexpr int kOthersFlagSlots[4] = {3, 4, 5, 6};
constexpr int kOthersNumberedMode = 4;

QzUiButton* othersButton(unsigned id) { return new QzUiButton(id, false); }
} // namespace

JnUiRWOthersMain::JnUiRWOthersMain(int, const CString& representation, UINT templateId, UINT resizeLayoutId)
    : QzUiPropertyPage(L"ZevaRoofUi", templateId, 0, resizeLayoutId), mRepresentation(representation),
      mTemplateId(templateId), mNoBlock(std::make_unique<QzDispCompCustomOpeningBlockData>()) {
    mPlanRepresentation = rw::representationIsA(representation, QelDbDispRepOpeningPlan::desc());
    addProperty(othersButton(kCutPlane));
    addProperty(othersButton(kOverridePercent));
    auto* percent = new QzUiIntEdit(kPercent);
    percent->setIntervalType(QzUiMessenger::kClosed);
    percent->setRangeLimits(0, 100);
    percent->enableRange(true);
    addProperty(percent);
    for (const unsigned id : {kBlocksOff, kBlockFlag1, kBlockFlag3, kBlockFlag2, kBlockFlag4, kFirstGroup, kMode2,
                              kMode1, kSecondGroup, kMode3, kMode4})
        addProperty(othersButton(id));
    addProperty(new QzUiIntEdit(kPaneNumber));
    addProperty(new JnUiBlocksEditGrid(kBlocksGrid));
    addProperty(new JnUiBlockInsertGrid(kInsertGrid));
}

JnUiRWOthersMain::~JnUiRWOthersMain() = default;

bool JnUiRWOthersMain::anyBlock() const {
    const auto* grid = rw::child<JnUiBlocksEditGrid>(this, kBlocksGrid);
    return grid != nullptr && grid->getVal().GetSize() > 0;
}

bool JnUiRWOthersMain::setDispPropsData(QzDbPropsData* data) {
    if (data == nullptr) return false;
    const std::unique_ptr<QzDbAbstractOtherData> other(data->otherData());
    if (other != nullptr) {
        rw::setButton(getProperty(kBlocksOff), other->disableCustomBlocks() ? 1 : 0);
        auto* percent = rw::child<QzUiIntEdit>(this, kPercent);
        if (const auto* roofWindow = dynamic_cast<const ZevaDbDispPropsRoofWindowOther*>(other.get())) {
            rw::setButton(getProperty(kOverridePercent), roofWindow->overrideOpeningPercent() ? 1 : 0);
            if (percent != nullptr)
                percent->setVal(roofWindow->overrideOpeningPercent() ? roofWindow->openingPctOverride() : 0);
        } else {
            rw::setButton(getProperty(kOverridePercent), 0);
            if (percent != nullptr) percent->setVal(0);
        }
        const auto* opening = dynamic_cast<const ZevaDbDispPropsOpeningBaseOther*>(other.get());
        if (mPlanRepresentation && opening != nullptr)
            rw::setButton(getProperty(kCutPlane), opening->respectContainerCutPlane() ? 1 : 0);
        else if (!mPlanRepresentation) rw::setButton(getProperty(kCutPlane), 0);
    }
    if (auto* grid = rw::child<JnUiBlocksEditGrid>(this, kBlocksGrid)) {
        QzArray<QzDispCompCustomOpeningBlockData*> copies;
        (void)data->getDispCompCustomWindowBlockData(copies); // the count: the list holds them
        JnUiBlockRecordArray list;
        for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
            mLoaded.emplace_back(copies[i]);
            list.Add(QzDispCompEntDataPtr(copies[i]));
        }
        grid->setVal(list);
    } else {
        // Without the list the copies have no one to point at them.
        QzArray<QzDispCompCustomOpeningBlockData*> copies;
        (void)data->getDispCompCustomWindowBlockData(copies); // the count: the list holds them
        for (INT_PTR i = 0; i < copies.GetSize(); ++i) delete copies[i];
    }
    return true;
}

bool JnUiRWOthersMain::getDispPropsData(QzDbPropsData* data) {
    if (data == nullptr) return false;
    if (const std::unique_ptr<QzDbAbstractOtherData> other(data->otherData()); other != nullptr) {
        // A plain setter: always eOk.
        (void)other->setDisableCustomBlocks(rw::isSet(getProperty(kBlocksOff)));
        if (auto* roofWindow = dynamic_cast<ZevaDbDispPropsRoofWindowOther*>(other.get())) {
            // A plain setter: always eOk.
            (void)roofWindow->setOverrideOpeningPercent(rw::isSet(getProperty(kOverridePercent)));
            if (auto* percent = rw::child<QzUiIntEdit>(this, kPercent)) {
                // A plain setter: always eOk.
                (void)roofWindow->setOpeningPctOverride(static_cast<uint8_t>(std::clamp(percent->getVal(), 0, 100)));
            }
        }
        if (auto* opening = dynamic_cast<ZevaDbDispPropsOpeningBaseOther*>(other.get());
            mPlanRepresentation && opening) {
            // A plain setter: always eOk.
            (void)opening->setRespectContainerCutPlane(rw::isSet(getProperty(kCutPlane)));
        }
        data->setOtherData(*other);
    }
    if (auto* grid = rw::child<JnUiBlocksEditGrid>(this, kBlocksGrid)) {
        // Only window and opening-filler blocks belong in the list; copies go in, the copies go.
        std::vector<std::unique_ptr<QzDispCompData>> kept;
        QzArray<QzDispCompCustomOpeningBlockData*> blocks;
        const JnUiBlockRecordArray& list = grid->getVal();
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            const QzDispCompEntData* entry = list[i].get();
            if (entry == nullptr || (entry->compType() != QzDispCompData::kCustomWindowBlock &&
                                     entry->compType() != QzDispCompData::kCustomOpenFillerBlock))
                continue;
            kept.emplace_back(entry->clone());
            blocks.Add(static_cast<QzDispCompCustomOpeningBlockData*>(kept.back().get()));
        }
        data->setDispCompCustomWindowBlockData(blocks);
    }
    return true;
}

bool JnUiRWOthersMain::saveDialogSettings() {
    for (const unsigned id : {kBlocksGrid, kInsertGrid}) rw::saveGridLayout(rw::child<QzUiGridCtrl>(this, id), id);
    return true;
}

bool JnUiRWOthersMain::restoreDialogSettings() {
    for (const unsigned id : {kBlocksGrid, kInsertGrid}) rw::restoreGridLayout(rw::child<QzUiGridCtrl>(this, id), id);
    return true;
}

void JnUiRWOthersMain::resetBlockControls() {
    for (const unsigned id : {kBlockFlag1, kBlockFlag3, kBlockFlag2, kBlockFlag4, kMode1, kSecondGroup, kMode4})
        rw::setButton(getProperty(id), 0);
    for (const unsigned id : {kFirstGroup, kMode2, kMode3}) rw::setButton(getProperty(id), 1);
    if (auto* number = rw::child<QzUiIntEdit>(this, kPaneNumber)) number->setVal(1);
    if (auto* insert = rw::child<JnUiBlockInsertGrid>(this, kInsertGrid)) {
        *mNoBlock = QzDispCompCustomOpeningBlockData();
        insert->setVal(QzDispCompEntDataPtr(mNoBlock.get()));
    }
}

void JnUiRWOthersMain::enableOpeningPercentEdit() {
    rw::enableWindow(getProperty(kPercent), rw::isSet(getProperty(kOverridePercent)));
}

bool JnUiRWOthersMain::initialize() {
    if (!anyBlock()) rw::enableWindow(getProperty(kBlocksOff), false);
    resetBlockControls();
    enableOpeningPercentEdit();
    showSelectedBlock();
    const bool blocksOn = !rw::isSet(getProperty(kBlocksOff));
    enableBlockControls(blocksOn);
    if (blocksOn) {
        if (rw::isSet(getProperty(kFirstGroup))) selectPlacementGroup(kFirstGroup, anyBlock());
        else if (rw::isSet(getProperty(kSecondGroup))) selectPlacementGroup(kSecondGroup, anyBlock());
    }
    rw::enableWindow(getProperty(kCutPlane), mPlanRepresentation);
    return true;
}

void JnUiRWOthersMain::childWasChanged(QzUiAbstractProperty* changed, unsigned int code) {
    (void)code;
    const unsigned id = changed != nullptr ? changed->getId() : 0;
    const auto selectCheckedGroup = [this] {
        if (rw::isSet(getProperty(kFirstGroup))) selectPlacementGroup(kFirstGroup, true);
        else if (rw::isSet(getProperty(kSecondGroup))) selectPlacementGroup(kSecondGroup, true);
    };
    switch (id) {
    case kBlockFlag1:
    case kBlockFlag3:
    case kBlockFlag4:
    case kBlockFlag2: enableFlagBoxes(); break;
    case kFirstGroup:
    case kSecondGroup: selectPlacementGroup(id, true); break;
    case kMode3:
    case kMode4: rw::enableWindow(getProperty(kPaneNumber), rw::isSet(getProperty(kMode4))); break;
    case kOverridePercent: enableOpeningPercentEdit(); break;
    case kBlocksOff: {
        const bool blocksOn = !rw::isSet(getProperty(kBlocksOff));
        enableBlockControls(blocksOn);
        if (blocksOn) selectCheckedGroup();
        break;
    }
    case kBlocksGrid:
        enableBlockControls(!rw::isSet(getProperty(kBlocksOff)));
        showSelectedBlock();
        break;
    default: break;
    }
    switch (id) {
    case kBlockFlag1:
    case kBlockFlag3:
    case kBlockFlag2:
    case kBlockFlag4:
    case kFirstGroup:
    case kSecondGroup:
    case kMode3:
    case kMode4:
    case kPaneNumber:
    case kMode2:
    case kMode1:
    case kInsertGrid: applyToSelectedBlock(); break;
    default: break;
    }
    if (GetSafeHwnd()) (void)UpdateData(FALSE);
    if (anyBlock()) setModified(true);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, id);
}

void JnUiRWOthersMain::showSelectedBlock() {
    auto* grid = rw::child<JnUiBlocksEditGrid>(this, kBlocksGrid);
    if (grid == nullptr) return;
    if (!anyBlock()) {
        rw::enableWindow(getProperty(kBlocksOff), false);
        resetBlockControls();
        return;
    }
    // A selected row past the list (deleted above, or never taken) shows nothing.
    QzDispCompCustomOpeningBlockData* block = grid->selectedBlock();
    if (block == nullptr) return;
    rw::enableWindow(getProperty(kBlocksOff), true);
    showBlock(*block);
}

void JnUiRWOthersMain::showBlock(QzDispCompCustomOpeningBlockData& block) {
    for (int i = 0; i < 4; ++i)
        rw::setButton(getProperty(kOthersFlagBoxes[i]), block.flags[kOthersFlagSlots[i]] ? 1 : 0);
    enableFlagBoxes();
    if (const auto* window = dynamic_cast<const QzDispCompCustomWindowBlockData*>(&block))
        showPlacement(window->placementMode, window->placementCount);
    else if (const auto* filler = dynamic_cast<const QzDispCompCustomOpenFillerBlockData*>(&block))
        showPlacement(filler->fillerValue, 0);
    if (auto* insert = rw::child<JnUiBlockInsertGrid>(this, kInsertGrid)) insert->setVal(QzDispCompEntDataPtr(&block));
}

void JnUiRWOthersMain::showPlacement(int mode, int number) {
    if (mode < 3) {
        rw::setButton(getProperty(kMode2), mode != 1 ? 1 : 0);
        rw::setButton(getProperty(kMode1), mode == 1 ? 1 : 0);
        selectPlacementGroup(kFirstGroup, true);
    } else if (mode <= kOthersNumberedMode) {
        rw::setButton(getProperty(kMode3), mode == 3 ? 1 : 0);
        rw::setButton(getProperty(kMode4), mode != 3 ? 1 : 0);
        selectPlacementGroup(kSecondGroup, true);
        if (mode == kOthersNumberedMode)
            if (auto* edit = rw::child<QzUiIntEdit>(this, kPaneNumber)) edit->setVal(number == 0 ? 1 : number);
    }
}

void JnUiRWOthersMain::selectPlacementGroup(unsigned group, bool enable) {
    rw::setButton(getProperty(kFirstGroup), 0);
    rw::setButton(getProperty(kSecondGroup), 0);
    if (group == kFirstGroup) {
        rw::enableWindow(getProperty(kMode2), enable);
        rw::enableWindow(getProperty(kMode1), enable);
        rw::setButton(getProperty(kFirstGroup), 1);
        for (const unsigned id : {kMode3, kMode4, kPaneNumber}) rw::enableWindow(getProperty(id), false);
    } else if (group == kSecondGroup) {
        rw::enableWindow(getProperty(kMode2), false);
        rw::enableWindow(getProperty(kMode1), false);
        for (const unsigned id : {kMode3, kMode4, kPaneNumber}) rw::enableWindow(getProperty(id), enable);
        rw::setButton(getProperty(kSecondGroup), 1);
        rw::enableWindow(getProperty(kPaneNumber), rw::isSet(getProperty(kMode4)));
    }
}

void JnUiRWOthersMain::enableBlockControls(bool enabled) {
    rw::enableWindow(getProperty(kBlocksGrid), enabled);
    const bool active = enabled && anyBlock();
    for (const unsigned id : {kInsertGrid, kBlockFlag1, kBlockFlag3, kBlockFlag2, kBlockFlag4, kMode2, kMode1,
                              kFirstGroup, kMode3, kMode4, kPaneNumber, kSecondGroup})
        rw::enableWindow(getProperty(id), active);
    if (active) enableFlagBoxes();
}

void JnUiRWOthersMain::enableFlagBoxes() {
    for (const unsigned id : {kBlockFlag1, kBlockFlag2, kBlockFlag4}) rw::enableWindow(getProperty(id), true);
    const bool first = rw::isSet(getProperty(kBlockFlag1)), second = rw::isSet(getProperty(kBlockFlag2)),
               fourth = rw::isSet(getProperty(kBlockFlag4));
    if (first && second) rw::enableWindow(getProperty(kBlockFlag4), false);
    if (fourth && !first) rw::enableWindow(getProperty(kBlockFlag1), false);
    if (first && fourth) rw::enableWindow(getProperty(kBlockFlag2), false);
}

void JnUiRWOthersMain::applyToSelectedBlock() {
    auto* grid = rw::child<JnUiBlocksEditGrid>(this, kBlocksGrid);
    QzDispCompCustomOpeningBlockData* block = grid != nullptr ? grid->selectedBlock() : nullptr;
    if (block == nullptr) return;
    for (int i = 0; i < 4; ++i) block->flags[kOthersFlagSlots[i]] = rw::isSet(getProperty(kOthersFlagBoxes[i]));
    int mode = 1, number = 1;
    if (rw::isSet(getProperty(kFirstGroup))) {
        mode = rw::isSet(getProperty(kMode2)) ? 2 : 1;
    } else if (rw::isSet(getProperty(kSecondGroup))) {
        if (rw::isSet(getProperty(kMode3))) {
            mode = 3;
        } else {
            mode = kOthersNumberedMode;
            if (auto* edit = rw::child<QzUiIntEdit>(this, kPaneNumber)) number = edit->getVal();
        }
    }
    // Opening fillers show their placement but take none back.
    if (auto* window = dynamic_cast<QzDispCompCustomWindowBlockData*>(block)) {
        window->placementMode = mode;
        window->placementCount = static_cast<unsigned char>(number);
    }
    auto* insert = rw::child<JnUiBlockInsertGrid>(this, kInsertGrid);
    const auto* placed =
        insert != nullptr ? dynamic_cast<const QzDispCompCustomOpeningBlockData*>(insert->getVal().get()) : nullptr;
    if (placed != nullptr && placed != block) {
        block->vector = placed->vector;
        for (int axis = 0; axis < 3; ++axis) {
            block->values[axis] = placed->values[axis];
            block->flags[axis] = placed->flags[axis];
        }
    }
}

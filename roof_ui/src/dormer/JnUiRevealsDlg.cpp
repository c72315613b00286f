/// \file The reveals dialog of the dormer window page.
#include "ZevaRoofUi/JnUiRevealsDlg.h"

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "kvwin/windows.h"

namespace {

using Quoin = JnDbRevealsData::RevealQuoin;
using Bevel = JnDbRevealsData::RevealBevel;
using Finish = JnDbRevealsData::RevealFinish;
using Side = JnDbRevealsData::RevealSide;

constexpr double kRevealsPi = 3.14159265358979323846;
// The record keeps its angle in degrees; the angle field holds radians as the host parses them.
constexpr double kRevealsDegree = kRevealsPi / 180.0;
constexpr double kRevealsDistanceLimit = 1000000.0;

constexpr unsigned kRevealsDistances[] = {JnUiRevealsDlg::kDistanceA, JnUiRevealsDlg::kDistanceB,
                                          JnUiRevealsDlg::kDistanceC, JnUiRevealsDlg::kDistanceD,
                                          JnUiRevealsDlg::kDistanceE, JnUiRevealsDlg::kDistanceF};

template <class E>
QzUiEnumCombo<E>* revealsCombo(unsigned id, std::initializer_list<std::pair<unsigned, int>> entries, E start) {
    auto* combo = new QzUiEnumCombo<E>(id);
    for (const auto& [textId, value] : entries)
        combo->registerString(zeva::roofui::text(textId), static_cast<E>(value));
    combo->setVal(start);
    combo->save();
    return combo;
}

// What each allowed combination shows and makes live: the two pictures and a mask of the
// fields, bit 0 for A through bit 5 for F; kAngleGroup the angle switch with its field.
constexpr unsigned kB = 1u << 1, kC = 1u << 2, kD = 1u << 3, kE = 1u << 4, kF = 1u << 5, kAngleGroup = 1u << 6;
struct RevealsLayout {
    int key;
    unsigned firstPicture, secondPicture, live;
};
constexpr RevealsLayout kRevealsLayouts[] = {
    {0, 1039, 1038, 0},
    {1, 1033, 1029, kB | kC},
    {2, 1032, 1026, kB | kC},
    {8, 1034, 1038, kD | kAngleGroup},
    {9, 1035, 1029, kB | kC | kD | kAngleGroup},
    {16, 1036, 1038, kD | kAngleGroup},
    {18, 1037, 1026, kB | kC | kD | kAngleGroup},
    {64, 1039, 1024, kE | kF},
    {65, 1033, 1030, kB | kC | kE | kF},
    {66, 1032, 1027, kB | kC | kE | kF},
    {128, 1039, 1025, kE | kF},
    {129, 1033, 1031, kB | kC | kE | kF},
    {130, 1032, 1028, kB | kC | kE | kF},
};

const RevealsLayout* revealsLayout(int key) {
    for (const RevealsLayout& layout : kRevealsLayouts)
        if (layout.key == key) return &layout;
    return nullptr;
}

} // namespace

JnUiRevealsDlg::JnUiRevealsDlg(UINT templateId, UINT resizeLayoutId, CWnd* parent)
    : QzUiDialog(L"ZevaRoofUi", templateId, parent, 2, false, false, 0, 0, false, resizeLayoutId),
      mTemplateId(templateId) {
    addProperty(revealsCombo<Quoin>(kQuoin, {{5014, 0}, {5015, 1}, {5016, 2}}, JnDbRevealsData::kQuoin0));
    addProperty(revealsCombo<Bevel>(kBevel, {{5017, 0}, {5019, 1}, {5018, 2}}, JnDbRevealsData::kBevel0));
    addProperty(revealsCombo<Finish>(kFinish, {{5011, 0}, {5012, 1}, {5013, 2}}, JnDbRevealsData::kFinish0));
    addProperty(revealsCombo<Side>(kSide, {{5021, 0}, {5020, 1}, {5022, 2}}, JnDbRevealsData::kSide1));
    addProperty(new QzUiBitmapStatic(kFirstPicture, L"ZevaRoofUi"));
    addProperty(new QzUiBitmapStatic(kSecondPicture, L"ZevaRoofUi"));
    for (unsigned id : kRevealsDistances) {
        auto* edit = new QzUiDistEdit(id);
        if (id == kDistanceF) {
            edit->setRangeLimits(0.0, 0.0);
            edit->setIntervalType(QzUiMessenger::kNotLow);
        } else {
            edit->setRangeLimits(0.0, kRevealsDistanceLimit);
            edit->setIntervalType(QzUiMessenger::kOpenClosed);
        }
        addProperty(edit);
    }
    addProperty(new QzUiButton(kUseAngle, false));
    auto* angle = new QzUiAngleEdit(static_cast<int>(kAngle));
    angle->setRangeLimits(0.0, 90.0 * kRevealsDegree);
    angle->setIntervalType(QzUiMessenger::kOpenClosed);
    addProperty(angle);
}

JnUiRevealsDlg::~JnUiRevealsDlg() = default;

void JnUiRevealsDlg::setRevealsData(const JnDbRevealsData& data) {
    if (auto* c = dynamic_cast<QzUiEnumCombo<Quoin>*>(getProperty(kQuoin))) c->setVal(data.quoin);
    if (auto* c = dynamic_cast<QzUiEnumCombo<Bevel>*>(getProperty(kBevel))) c->setVal(data.bevel);
    if (auto* c = dynamic_cast<QzUiEnumCombo<Finish>*>(getProperty(kFinish))) c->setVal(data.finish);
    if (auto* c = dynamic_cast<QzUiEnumCombo<Side>*>(getProperty(kSide))) c->setVal(data.side);
    const double distances[] = {data.distance1, data.distance2, data.distance3,
                                data.distance4, data.distance5, data.distance6};
    for (int i = 0; i < 6; ++i)
        if (auto* edit = dynamic_cast<QzUiDistEdit*>(getProperty(kRevealsDistances[i]))) edit->setVal(distances[i]);
    if (auto* button = dynamic_cast<QzUiButton*>(getProperty(kUseAngle))) button->setVal(data.useAngle ? 1 : 0);
    if (auto* angle = dynamic_cast<QzUiAngleEdit*>(getProperty(kAngle))) angle->setVal(data.angle * kRevealsDegree);
}

void JnUiRevealsDlg::getRevealsData(JnDbRevealsData& data) const {
    auto* quoin = dynamic_cast<QzUiEnumCombo<Quoin>*>(getProperty(kQuoin));
    auto* bevel = dynamic_cast<QzUiEnumCombo<Bevel>*>(getProperty(kBevel));
    auto* finish = dynamic_cast<QzUiEnumCombo<Finish>*>(getProperty(kFinish));
    auto* side = dynamic_cast<QzUiEnumCombo<Side>*>(getProperty(kSide));
    auto* button = dynamic_cast<QzUiButton*>(getProperty(kUseAngle));
    auto* angle = dynamic_cast<QzUiAngleEdit*>(getProperty(kAngle));
    QzUiDistEdit* edits[6] = {};
    for (int i = 0; i < 6; ++i) edits[i] = dynamic_cast<QzUiDistEdit*>(getProperty(kRevealsDistances[i]));
    if (quoin == nullptr || bevel == nullptr || finish == nullptr || side == nullptr || button == nullptr ||
        angle == nullptr)
        return;
    for (QzUiDistEdit* edit : edits)
        if (edit == nullptr) return;
    // The record handed in is the starting point: its two further distances are not the
    // dialog's, and a reset would lose them when the window record is stored.
    data.quoin = quoin->getVal();
    data.bevel = bevel->getVal();
    data.finish = finish->getVal();
    data.side = side->getVal();
    data.distance1 = edits[0]->getVal();
    data.distance2 = edits[1]->getVal();
    data.distance3 = edits[2]->getVal();
    data.distance4 = edits[3]->getVal();
    data.distance5 = edits[4]->getVal();
    data.distance6 = edits[5]->getVal();
    data.angle = angle->getVal() / kRevealsDegree;
    data.useAngle = button->getVal() == 1;
}

BOOL JnUiRevealsDlg::OnInitDialog() {
    (void)QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"Dormer\\Dialog", L"RevelasDialog Position");
    checkCombination(kQuoin);
    UpdateData(FALSE);
    return TRUE;
}

void JnUiRevealsDlg::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    if (id == kFinish || id == kBevel || id == kQuoin) checkCombination(id);
    if (id == kUseAngle) onAngleSwitch();
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
}

void JnUiRevealsDlg::getComboValues(int& quoin, int& bevel, int& finish) const {
    auto* q = dynamic_cast<QzUiEnumCombo<Quoin>*>(getProperty(kQuoin));
    auto* b = dynamic_cast<QzUiEnumCombo<Bevel>*>(getProperty(kBevel));
    auto* f = dynamic_cast<QzUiEnumCombo<Finish>*>(getProperty(kFinish));
    quoin = q != nullptr ? static_cast<int>(q->getVal()) : 0;
    bevel = b != nullptr ? static_cast<int>(b->getVal()) : 0;
    finish = f != nullptr ? static_cast<int>(f->getVal()) : 0;
}

bool JnUiRevealsDlg::isValidCombination(int key) { return revealsLayout(key) != nullptr; }

bool JnUiRevealsDlg::hasNoReveal() const {
    int quoin = 0, bevel = 0, finish = 0;
    getComboValues(quoin, bevel, finish);
    return quoin == 0 && bevel == 0 && finish == 0;
}

void JnUiRevealsDlg::checkCombination(unsigned item) {
    int quoin = 0, bevel = 0, finish = 0;
    getComboValues(quoin, bevel, finish);
    if (isValidCombination(combinationKey(quoin, bevel, finish))) {
        updateControls();
        return;
    }
    ::MessageBoxW(GetSafeHwnd(), zeva::roofui::text(5023).GetString(), L"Korvex", MB_OK | MB_ICONWARNING);
    CWnd* combo = nullptr;
    if (item == kQuoin) {
        if (auto* c = dynamic_cast<QzUiEnumCombo<Quoin>*>(getProperty(kQuoin))) {
            c->getVal() = c->getOldVal();
            combo = c;
        }
    } else if (item == kBevel) {
        if (auto* c = dynamic_cast<QzUiEnumCombo<Bevel>*>(getProperty(kBevel))) {
            c->getVal() = c->getOldVal();
            combo = c;
        }
    } else if (item == kFinish) {
        if (auto* c = dynamic_cast<QzUiEnumCombo<Finish>*>(getProperty(kFinish))) {
            c->getVal() = c->getOldVal();
            combo = c;
        }
    }
    if (combo != nullptr && combo->GetSafeHwnd()) combo->SetFocus();
}

// A field the combination does not use is neither live nor checked: a reveal without a
// bevel must not be refused for the bevel's empty distance.
void JnUiRevealsDlg::setFieldLive(unsigned id, bool live) {
    enableProperty(id, live);
    if (auto* leaf = dynamic_cast<QzUiLeafProperty<double>*>(getProperty(id))) leaf->enableRange(live);
}

void JnUiRevealsDlg::updateControls() {
    for (unsigned id : kRevealsDistances) setFieldLive(id, false);
    enableProperty(kSide, false);
    enableProperty(kUseAngle, false);
    setFieldLive(kAngle, false);
    if (hasNoReveal()) {
        if (auto* side = dynamic_cast<QzUiEnumCombo<Side>*>(getProperty(kSide))) side->setVal(JnDbRevealsData::kSide2);
    } else {
        enableProperty(kSide, true);
    }
    int quoin = 0, bevel = 0, finish = 0;
    getComboValues(quoin, bevel, finish);
    const RevealsLayout* layout = revealsLayout(combinationKey(quoin, bevel, finish));
    if (layout == nullptr) return;
    if (auto* picture = dynamic_cast<QzUiBitmapStatic*>(getProperty(kFirstPicture)))
        picture->setVal(layout->firstPicture);
    if (auto* picture = dynamic_cast<QzUiBitmapStatic*>(getProperty(kSecondPicture)))
        picture->setVal(layout->secondPicture);
    for (int i = 1; i < 6; ++i)
        if ((layout->live & (1u << i)) != 0) setFieldLive(kRevealsDistances[i], true);
    if ((layout->live & kAngleGroup) != 0) enableAngleGroup();
}

void JnUiRevealsDlg::enableAngleGroup() {
    enableProperty(kUseAngle, true);
    auto* button = dynamic_cast<QzUiButton*>(getProperty(kUseAngle));
    setFieldLive(button != nullptr && button->getVal() == 1 ? kAngle : kDistanceA, true);
}

void JnUiRevealsDlg::onAngleSwitch() {
    auto* button = dynamic_cast<QzUiButton*>(getProperty(kUseAngle));
    const bool useAngle = button != nullptr && button->getVal() == 1;
    setFieldLive(kAngle, useAngle);
    setFieldLive(kDistanceA, !useAngle);
}

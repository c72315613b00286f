/// \file The quantities page of the room sheet: the rooms of the calculation
/// by number and description, the kinds the room range switches on, the rows
/// of one room and kind in the result grid, the room's reduction, picking of
/// further objects and the rows written back into the calculation.
#include "ZevaQuantitiesUi/JnUiRoomQntQuantitiesPage.h"

#include "JnUiRoomQntControlIds.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"
#include "ZevaQuantitiesUi/JnUiRoomQntGrid.h"
#include "ZevaQuantitiesUi/JnUiRoomQntPropSheet.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"

namespace room = zeva::quantities::room;
using room::kDialogSection;
using room::roomCalculations;

namespace {

// The framework's length factor of the working drawing: direction 0 drawing to
// display unit, 1 back.
double lengthFactor(int direction) {
    return QelUnit::lengthFactor(kvdbHostApplicationServices()->workingDatabase(), 2, 0, direction);
}


// The entries into a windowed combo, each with its item data.
void fillCombo(QzUiStringComboBox* combo, const QzArray<CString>& texts, const QzArray<int>* data) {
    if (combo == nullptr || !combo->GetSafeHwnd()) return;
    combo->ResetContent();
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        const int at = combo->AddString(texts[i]);
        if (at >= 0 && data != nullptr && i < data->GetSize())
            combo->SetItemData(at, static_cast<DWORD_PTR>((*data)[i]));
    }
}

// The chosen entry of a list: the window's selection, else the first entry with the list's value.
int chosenPosition(QzUiStringComboBox* combo, const QzArray<CString>& texts) {
    if (combo == nullptr) return -1;
    if (combo->GetSafeHwnd()) {
        const int at = combo->GetCurSel();
        if (at >= 0 && at < texts.GetSize()) return at;
    }
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        if (texts[i] == combo->getVal()) return static_cast<int>(i);
    return -1;
}

void choose(QzUiStringComboBox* combo, const QzArray<CString>& texts, int position) {
    if (combo == nullptr) return;
    combo->setVal(position >= 0 && position < texts.GetSize() ? texts[position] : CString());
    if (combo->GetSafeHwnd()) combo->SetCurSel(position);
}

// What the room calculation service finds in the descriptions it numbers, per kind:
// the text searched and the counter it raises.
struct CounterText {
    int kind;
    unsigned text;
    int counter;
};
constexpr CounterText kCounterTexts[] = {
    {1, 8142, 5}, {1, 8054, 0}, {1, 8137, 7}, {1, 8143, 8}, {2, 8028, 2}, {2, 8144, 6},
    {3, 8141, 9}, {3, 8028, 1}, {3, 8144, 6}, {4, 8144, 6}, {5, 8060, 3}, {5, 8061, 4},
};

} // namespace

JnUiRoomQntQuantitiesPage::JnUiRoomQntQuantitiesPage(const CString& moduleName, UINT templateId, UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId, 1420) {
    double length = 0.01, area = 0.01, volume = 0.01;
    JnUiQuantitiesDialogManager::instance().getPrecisions(length, area, volume, nullptr);
    addProperty(new QzUiBitmapButton(room::kAddControl, moduleName));
    addProperty(new QzUiBitmapButton(room::kShowButton, moduleName));
    auto* reduction = new QzUiDistPrecEdit(room::kHeight, L"");
    reduction->setRangeLimits(0.0, 1000000.0);
    reduction->setIntervalType(QzUiMessenger::kClosed);
    reduction->setPrecision(length);
    addProperty(reduction);
    auto* numbers = new QzUiStringComboBox(room::kRoomNumbers);
    numbers->setCheckOldVal(false);
    addProperty(numbers);
    addProperty(new QzUiStringComboBox(room::kRoomDescriptions));
    addProperty(new QzUiStringComboBox(room::kKindList));
    auto* label = new QzUiStringStatic(room::kHeightLabel);
    label->setVal(zeva::quantities::text(5093));
    addProperty(label);
    auto* fixed = new QzUiStringStatic(room::kTotalLabel);
    fixed->setVal(zeva::quantities::text(5094));
    addProperty(fixed);
    auto* total = new QzUiDistPrecStatic(room::kTotal);
    total->setUnits(2);
    total->setPrecision(length);
    addProperty(total);
    addProperty(new JnUiRoomQntGrid(room::kGrid));
}

JnUiRoomQntQuantitiesPage::~JnUiRoomQntQuantitiesPage() = default;

JnUiRoomQntGrid* JnUiRoomQntQuantitiesPage::grid() const {
    return dynamic_cast<JnUiRoomQntGrid*>(getProperty(room::kGrid));
}

int JnUiRoomQntQuantitiesPage::kindNumber(int kindTextId) {
    return kindTextId >= 5066 && kindTextId <= 5070 ? kindTextId - 5065 : 0;
}

bool JnUiRoomQntQuantitiesPage::kindMatches(int number, int kindTextId) {
    return number >= 1 && number <= 5 && kindNumber(kindTextId) == number;
}

bool JnUiRoomQntQuantitiesPage::initialize() {
    JnUiRoomQntGrid* g = grid();
    if (g == nullptr) return false;
    g->autoSize(false);
    setSelectedObject(false, KvDbObjectId(), KvDbHandle(), QzArray<KvDbHandle>());
    return true;
}

const JnDbQntRoomCalculationData& JnUiRoomQntQuantitiesPage::calculation() {
    // The rows on show belong to the calculation too; reading it changes nothing else.
    JnUiRoomQntGrid* g = grid();
    if (g != nullptr && mRoom >= 0 && mRoom < mRoomIds.GetSize() && mKind != 0) {
        const bool changed = mRowsChanged;
        storeRoomRows(mRoomIds[mRoom], g->getVal(), editReduction(), false);
        mRowsChanged = changed;
    }
    return mRecord;
}

void JnUiRoomQntQuantitiesPage::setCalculation(const JnDbQntRoomCalculationData& data) {
    mRecord = data;
    clearLists();
    mListsBuilt = false;
    if (JnUiRoomQntGrid* g = grid()) {
        g->setVal(QzArray<QzQntSubEntityData>());
        g->updateGridFromValue();
    }
    showTotal();
}

void JnUiRoomQntQuantitiesPage::clearLists() {
    mRoomIds.RemoveAll();
    mNumbers.RemoveAll();
    mDescriptions.RemoveAll();
    mNumberDescription.RemoveAll();
    mDescriptionRoom.RemoveAll();
    mKinds.RemoveAll();
    mRoom = -1;
    mKind = mOldKind = 0;
    fillCombos();
}

void JnUiRoomQntQuantitiesPage::fillCombos() {
    auto* numbers = dynamic_cast<QzUiStringComboBox*>(getProperty(room::kRoomNumbers));
    auto* descriptions = dynamic_cast<QzUiStringComboBox*>(getProperty(room::kRoomDescriptions));
    auto* kinds = dynamic_cast<QzUiStringComboBox*>(getProperty(room::kKindList));
    fillCombo(numbers, mNumbers, &mNumberDescription);
    fillCombo(descriptions, mDescriptions, &mDescriptionRoom);
    QzArray<CString> kindTexts;
    for (INT_PTR i = 0; i < mKinds.GetSize(); ++i)
        kindTexts.Add(zeva::quantities::text(static_cast<unsigned>(mKinds[i])));
    fillCombo(kinds, kindTexts, &mKinds);
    choose(numbers, mNumbers, mNumbers.IsEmpty() ? -1 : 0);
    choose(descriptions, mDescriptions, mDescriptions.IsEmpty() ? -1 : 0);
    choose(kinds, kindTexts, kindTexts.IsEmpty() ? -1 : 0);
}

bool JnUiRoomQntQuantitiesPage::rebuildLists() {
    JnUiRoomQntGrid* g = grid();
    if (g == nullptr) return false;
    clearLists();
    mListsBuilt = true;
    const QzArray<QzQntRoomData>& rooms = mRecord.rooms();
    const QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData>& selection = mRecord.selection();
    for (INT_PTR r = 0; r < rooms.GetSize(); ++r) {
        // A room without a selection entry keeps its own place, listed under its handle,
        // so that rooms, numbers and item data share one index space.
        CString number, description;
        INT_PTR s = 0;
        while (s < selection.GetSize() && !(selection[s].id == rooms[r].room)) ++s;
        if (s < selection.GetSize()) {
            number = selection[s].text1;
            description = selection[s].text2;
        } else {
            number = CString(rooms[r].room.getId().handle().ascii().c_str());
            description = number;
        }
        mRoomIds.Add(rooms[r].room);
        mNumbers.Add(number);
        INT_PTR d = 0;
        while (d < mDescriptions.GetSize() && mDescriptions[d] != description) ++d;
        if (d == mDescriptions.GetSize()) {
            mDescriptions.Add(description);
            mDescriptionRoom.Add(static_cast<int>(r));
        }
        mNumberDescription.Add(static_cast<int>(d));
    }
    if (!rooms.IsEmpty()) {
        CString rangeName;
        JnDbRangeData range;
        if (!QzUiStyleManager::instance().getStyleName(ZevaDictRoomRange::desc(), mRecord.rangeId(), rangeName,
                                                       nullptr))
            return false;
        range.setStrRange(QelRmCString(rangeName));
        if (!JnDbRangeManager::instance().getRoomRangeData(range)) return false;
        const QzArray<bool>& flags = range.roomRange();
        for (int k = 0; k < 5 && k < flags.GetSize(); ++k)
            if (flags[k]) mKinds.Add(5066 + k);
    }
    fillCombos();
    if (rooms.IsEmpty() || mKinds.IsEmpty()) {
        // Nothing to show: no room, or a range that switches on no kind.
        g->setRoomObjKind(0);
        g->setVal(QzArray<QzQntSubEntityData>());
        g->updateGridFromValue();
        enableReductionControls(false);
        enablePage(false);
        return true;
    }
    mRoom = 0;
    setKind(mKinds[0]);
    // The reduction always belongs to the room shown; only its edit depends on the kind.
    g->heightOffset = roomReduction(0);
    showReduction(g->heightOffset);
    enableReductionControls(mKind == 5066);
    showRoomRows(mKind, 0);
    return true;
}

BOOL JnUiRoomQntQuantitiesPage::OnSetActive() {
    (void)QzUiPropertyPage::OnSetActive();
    auto* sheet = dynamic_cast<JnUiRoomQntPropSheet*>(getContainer());
    if (sheet == nullptr) return FALSE;
    enablePage(sheet->isCalculated());
    for (unsigned id : {unsigned(room::kRoomNumbers), unsigned(room::kRoomDescriptions), unsigned(room::kKindList),
                        unsigned(room::kGrid), unsigned(room::kHeight)})
        if (getProperty(id) == nullptr) return FALSE;
    if (sheet->isCalculated() && !rebuildLists()) return FALSE;
    showTotal();
    if (GetSafeHwnd()) UpdateData(FALSE);
    return TRUE;
}

BOOL JnUiRoomQntQuantitiesPage::OnKillActive() {
    auto* sheet = dynamic_cast<JnUiRoomQntPropSheet*>(getContainer());
    if (sheet != nullptr && sheet->isCalculated()) {
        JnUiRoomQntGrid* g = grid();
        if (g != nullptr && !mNumbers.IsEmpty() && mRoom >= 0 && mRoom < mRoomIds.GetSize() && mKind != 0)
            storeRoomRows(mRoomIds[mRoom], g->getVal(), editReduction(), false);
        if (mRowsChanged) sheet->saveMainPageCalculation();
        mRowsChanged = false;
    }
    return QzUiPropertyPage::OnKillActive();
}

void JnUiRoomQntQuantitiesPage::setSelectedObject(bool enable, const KvDbObjectId& id, const KvDbHandle& xrefHandle,
                                                  const QzArray<KvDbHandle>& refPath) {
    mSelected = QzDbObjectId(id, xrefHandle, refPath);
    mSelectedEnabled = enable;
    if (auto* button = dynamic_cast<CWnd*>(getProperty(room::kShowButton)))
        if (button->GetSafeHwnd()) button->EnableWindow(enable ? TRUE : FALSE);
}

void JnUiRoomQntQuantitiesPage::enableReductionControls(bool enable) {
    auto* edit = dynamic_cast<CWnd*>(getProperty(room::kHeight));
    auto* label = dynamic_cast<CWnd*>(getProperty(room::kHeightLabel));
    if (edit == nullptr || label == nullptr) return;
    for (CWnd* window : {edit, label})
        if (window->GetSafeHwnd()) window->EnableWindow(enable ? TRUE : FALSE);
}

int JnUiRoomQntQuantitiesPage::currentKindTextId(bool useOldValue) const {
    const int kind = useOldValue ? mOldKind : mKind;
    return kindNumber(kind) != 0 ? kind : 0;
}

QzArray<QzQntSubEntityData> JnUiRoomQntQuantitiesPage::roomSubEntities(int index) const {
    const QzArray<QzQntRoomData>& rooms = mRecord.rooms();
    if (rooms.IsEmpty()) return QzArray<QzQntSubEntityData>();
    if (index >= 0 && index < mRoomIds.GetSize())
        for (INT_PTR r = 0; r < rooms.GetSize(); ++r)
            if (rooms[r].room == mRoomIds[index]) return rooms[r].faces;
    return rooms[0].faces;
}

double JnUiRoomQntQuantitiesPage::roomReduction(int index) const {
    const QzArray<QzQntRoomData>& rooms = mRecord.rooms();
    if (index >= 0 && index < mRoomIds.GetSize())
        for (INT_PTR r = 0; r < rooms.GetSize(); ++r)
            if (rooms[r].room == mRoomIds[index]) return rooms[r].reduction;
    return 0.0;
}

void JnUiRoomQntQuantitiesPage::countExistingRows(QzArray<int>& counters, int kindNumber) const {
    counters.RemoveAll();
    for (int i = 0; i < 10; ++i) counters.Add(1);
    JnUiRoomQntGrid* g = grid();
    if (g == nullptr) return;
    const QzArray<QzQntSubEntityData> rows = const_cast<const JnUiRoomQntGrid*>(g)->getVal();
    for (INT_PTR r = 0; r < rows.GetSize(); ++r)
        for (const CounterText& c : kCounterTexts) {
            if (c.kind != kindNumber) continue;
            const CString text = zeva::quantities::qntDbText(c.text);
            if (!text.IsEmpty() && rows[r].description().Find(text) >= 0) {
                ++counters[c.counter];
                break;
            }
        }
}

void JnUiRoomQntQuantitiesPage::storeRoomRows(const QzDbObjectId& roomId, const QzArray<QzQntSubEntityData>& records,
                                              double reduction, bool useOldKind) {
    if (roomId.getId().isNull()) return;
    const QzArray<QzQntRoomData>& rooms = mRecord.rooms();
    INT_PTR at = 0;
    while (at < rooms.GetSize() && !(rooms[at].room == roomId)) ++at;
    QzQntRoomData stored;
    if (at < rooms.GetSize()) {
        stored.faces = rooms[at].faces;
        const int number = kindNumber(currentKindTextId(useOldKind));
        for (INT_PTR i = stored.faces.GetSize() - 1; i >= 0; --i)
            if (stored.faces[i].roomObjType() == number) stored.faces.RemoveAt(i);
    }
    stored.faces.Append(records);
    stored.reduction = reduction;
    stored.room = roomId;
    const int index = static_cast<int>(at);
    mRecord.setRoomAt(index, stored);
    mRowsChanged = true;
}

void JnUiRoomQntQuantitiesPage::showRoomRows(int kindTextId, int index) {
    JnUiRoomQntGrid* g = grid();
    if (g == nullptr) return;
    g->setRoomObjKind(kindTextId);
    const QzArray<QzQntSubEntityData> records = roomSubEntities(index);
    QzArray<QzQntSubEntityData> shown;
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        if (kindMatches(records[i].roomObjType(), kindTextId)) shown.Add(records[i]);
    g->setVal(shown);
    g->updateGridFromValue();
    if (g->columns() > 1) (void)g->setColumnWidth(2, 80);
}

void JnUiRoomQntQuantitiesPage::setKind(int kindTextId) {
    mOldKind = mKind;
    mKind = kindTextId;
    if (JnUiRoomQntGrid* g = grid()) g->setRoomObjKind(kindTextId);
}

double JnUiRoomQntQuantitiesPage::editReduction() const {
    auto* edit = dynamic_cast<QzUiDistPrecEdit*>(getProperty(room::kHeight));
    return edit != nullptr ? static_cast<const QzUiLeafProperty<double>*>(edit)->getVal() * lengthFactor(1) : 0.0;
}

void JnUiRoomQntQuantitiesPage::showReduction(double reduction) {
    if (auto* edit = dynamic_cast<QzUiDistPrecEdit*>(getProperty(room::kHeight)))
        edit->setVal(reduction * lengthFactor(0));
}

void JnUiRoomQntQuantitiesPage::showTotal() {
    auto* field = dynamic_cast<QzUiDistPrecStatic*>(getProperty(room::kTotal));
    JnUiRoomQntGrid* g = grid();
    if (field != nullptr) field->setVal(g != nullptr && mKind != 0 ? g->total() : 0.0);
}

double JnUiRoomQntQuantitiesPage::total() {
    JnUiRoomQntGrid* g = grid();
    return g != nullptr && mKind != 0 ? g->total() : 0.0;
}

void JnUiRoomQntQuantitiesPage::onRoomChanged(unsigned listId) {
    auto* numbers = dynamic_cast<QzUiStringComboBox*>(getProperty(room::kRoomNumbers));
    auto* descriptions = dynamic_cast<QzUiStringComboBox*>(getProperty(room::kRoomDescriptions));
    JnUiRoomQntGrid* g = grid();
    if (numbers == nullptr || descriptions == nullptr || getProperty(room::kKindList) == nullptr || g == nullptr ||
        getProperty(room::kHeight) == nullptr)
        return;
    const int previous = mRoom;
    int next = -1;
    if (listId == room::kRoomNumbers) {
        next = chosenPosition(numbers, mNumbers);
        if (next < 0) return;
        choose(descriptions, mDescriptions, mNumberDescription[next]);
    } else {
        const int d = chosenPosition(descriptions, mDescriptions);
        if (d < 0) return;
        next = mDescriptionRoom[d];
        choose(numbers, mNumbers, next);
    }
    if (previous >= 0 && previous < mRoomIds.GetSize() && mKind != 0)
        storeRoomRows(mRoomIds[previous], g->getVal(), editReduction(), false);
    mRoom = next;
    if (mKind != 0) showRoomRows(mKind, mRoom);
    g->heightOffset = roomReduction(mRoom);
    showReduction(g->heightOffset);
}

void JnUiRoomQntQuantitiesPage::show(int roomIndex, int kindTextId) {
    if (!mListsBuilt) (void)rebuildLists();
    const INT_PTR k = mKinds.find(kindTextId);
    // Choosing a room again stores and reloads its rows, as the list does on every choice.
    const bool kindSwitch = k >= 0 && kindTextId != mKind;
    if (roomIndex >= 0 && roomIndex < mNumbers.GetSize() && (roomIndex != mRoom || !kindSwitch)) {
        choose(dynamic_cast<QzUiStringComboBox*>(getProperty(room::kRoomNumbers)), mNumbers, roomIndex);
        onRoomChanged(room::kRoomNumbers);
    }
    if (kindSwitch) {
        QzArray<CString> kindTexts;
        for (INT_PTR i = 0; i < mKinds.GetSize(); ++i)
            kindTexts.Add(zeva::quantities::text(static_cast<unsigned>(mKinds[i])));
        auto* kinds = dynamic_cast<QzUiStringComboBox*>(getProperty(room::kKindList));
        choose(kinds, kindTexts, static_cast<int>(k));
        childWasChanged(kinds, 0);
    }
    showTotal();
}

void JnUiRoomQntQuantitiesPage::addPickedObjects() {
    auto* sheet = dynamic_cast<QzUiPropertySheet*>(getContainer());
    JnUiRoomQntGrid* g = grid();
    // The sheet makes way for picking in the drawing.
    if (sheet != nullptr) sheet->displayDialog(false);
    const int kindText = currentKindTextId(false);
    const int number = kindNumber(kindText);
    KvArray<KvDbObjectId> ids;
    QzArray<KvDbHandle> handles;
    QzArray<QzArray<KvDbHandle>> paths;
    if (number != 0 && g != nullptr && mRoom >= 0 && mRoom < mRoomIds.GetSize())
        JnUiQuantitiesDialogManager::instance().pickRoomSubEntities(kindText, ids, handles, paths);
    JnDbQntRoomCalculationManager* manager = roomCalculations();
    // Looked up per pick: a kept pointer would outlive an unloaded refurbishment module.
    ZevaIfRefurbish* refurbish = queryIfRefurbish();
    for (int i = 0; manager != nullptr && i < ids.length(); ++i) {
        QzArray<int> counters;
        countExistingRows(counters, number);
        QzQntSubEntityData record;
        record.setRoomObjType(static_cast<short>(number));
        record.setEntityId(QzDbObjectId(ids[i], i < handles.GetSize() ? handles[i] : KvDbHandle(),
                                        i < paths.GetSize() ? paths[i] : QzArray<KvDbHandle>()));
        (void)manager->createRoomSubEntityData(mRoomIds[mRoom], record, counters);
        // A picked row is the user's, also when the room gave it no quantities.
        record.setCalculationType(2);
        if (refurbish != nullptr) record.setRefType(static_cast<short>(refurbish->getRefurbishState(ids[i], 0)));
        g->getVal().Add(record);
    }
    if (sheet != nullptr) sheet->displayDialog(true);
    if (g != nullptr) g->updateGridFromValue();
    mRowsChanged = true;
}

void JnUiRoomQntQuantitiesPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    JnUiRoomQntGrid* g = grid();
    if (getProperty(room::kRoomNumbers) == nullptr || getProperty(room::kRoomDescriptions) == nullptr || g == nullptr ||
        getProperty(room::kHeight) == nullptr)
        return;
    switch (child != nullptr ? child->getId() : 0u) {
    case room::kShowButton:
        if (auto* sheet = dynamic_cast<QzUiPropertySheet*>(getContainer())) {
            sheet->displayDialog(false);
            JnUiQuantitiesDialogManager::instance().showEntity(mSelected);
            sheet->displayDialog(true);
        }
        break;
    case room::kAddControl: addPickedObjects(); break;
    case room::kHeight:
        g->heightOffset = editReduction();
        g->updateGridFromValue();
        break;
    case room::kRoomNumbers:
    case room::kRoomDescriptions:
        if (code != 1) onRoomChanged(child->getId());
        break;
    case room::kKindList:
        if (code != 1) {
            auto* kinds = dynamic_cast<QzUiStringComboBox*>(child);
            QzArray<CString> kindTexts;
            for (INT_PTR i = 0; i < mKinds.GetSize(); ++i)
                kindTexts.Add(zeva::quantities::text(static_cast<unsigned>(mKinds[i])));
            const int at = chosenPosition(kinds, kindTexts);
            if (at < 0 || mKinds[at] == mKind) break;
            const QzArray<QzQntSubEntityData> rows = g->getVal();
            setKind(mKinds[at]);
            if (g->GetSafeHwnd()) g->Invalidate();
            enableReductionControls(mKind == 5066);
            if (mRoom >= 0 && mRoom < mRoomIds.GetSize()) {
                storeRoomRows(mRoomIds[mRoom], rows, editReduction(), true);
                showRoomRows(mKind, mRoom);
            }
        }
        break;
    default: break;
    }
    showTotal();
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
}

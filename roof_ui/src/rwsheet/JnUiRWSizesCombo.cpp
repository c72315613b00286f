/// \file The roof-window size selector.
#include "ZevaRoofUi/JnUiRWSizesCombo.h"

#include "RWSheetSupport.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelStyleSupport.h"

namespace {
CString sizeDist(double value) {
    CString text;
    (void)QzUiUtils::distToString(value, text);
    return text;
}
} // namespace

JnUiRWSizesCombo::JnUiRWSizesCombo(unsigned id) : QzUiSizesCombo(id) {
    mSizes.RemoveAll();
    mStyleClass = QelDbWindowStyle::desc();
    KvDbDatabase* drawing = kvdbHostApplicationServices()->workingDatabase();
    if (drawing != nullptr) {
        // Only looked up: a drawing without the standard style shows the values one would start
        // with, and the sheet files nothing while it is open.
        const QelDictWindowStyle styles(drawing);
        CString name;
        if (QzUiStyleManager::instance().getStyleName(mStyleClass, styles.getAt(QelDict::standardEntryName()), name,
                                                      drawing))
            (void)QzUiStyleManager::instance().removeNamePrefix(name);
        else name = qelarch::standardStyleName();
        mStyleName = QelRmCString(name.GetString());
    }
    reloadStyle();
}

JnUiRWSizesCombo::~JnUiRWSizesCombo() = default;

void JnUiRWSizesCombo::setCustomSize(bool custom) { QzUiSizesCombo::setCustomSize(custom); }

bool JnUiRWSizesCombo::initialize() {
    reloadStyle();
    fillList();
    return true;
}

void JnUiRWSizesCombo::reloadStyle() {
    mStyleData.frameType = 0;
    CString name = mStyleName.GetString();
    (void)QzUiStyleManager::instance().removeNamePrefix(name);
    mStyleData.styleName = name;
    // A style that cannot be read leaves the defaults shown.
    (void)JnDbRoofWindowManager::instance().getWindowStyleData(mStyleData);
}

CString JnUiRWSizesCombo::sizeKey(const QzSizeData& size) {
    return sizeDist(size.width) + L" x " + sizeDist(size.height) + L" ";
}

CString JnUiRWSizesCombo::sizeText(const QzSizeData& size) const {
    CString text = sizeKey(size);
    if (mStyleData.rise()) text += zeva::roofui::text(1857) + L": " + sizeDist(size.rise);
    return text;
}

CString JnUiRWSizesCombo::customSizeText(const QzSizeData& size) const {
    return sizeText(size) + L" (" + zeva::roofui::text(5025) + L")";
}

void JnUiRWSizesCombo::copySize(QzSizeData& destination, const QzSizeData& source) const {
    destination.width = source.width;
    destination.height = source.height;
    if (mStyleData.rise()) destination.rise = source.rise;
    if (mStyleData.leaf()) destination.leaf = source.leaf;
}

void JnUiRWSizesCombo::readDefaultSize(QzSizeData& out) const {
    zeva::roofui::rw::readLastUsedSize(out, L"2010", L"1010", L"250");
}

int JnUiRWSizesCombo::findSize(const QzSizeData& size) const {
    const CString wanted = sizeText(size);
    for (INT_PTR i = 0; i < mSizes.GetSize(); ++i)
        if (sizeText(mSizes[i]) == wanted) return static_cast<int>(i);
    return -1;
}

// The entries live in the combo box; without its window only the list and the bound text
// are kept, so a page missing the control still exchanges its size.
void JnUiRWSizesCombo::clearEntries() {
    if (GetSafeHwnd()) ResetContent();
}
void JnUiRWSizesCombo::addEntry(const CString& text) {
    if (GetSafeHwnd()) (void)AddString(text.GetString());
}
void JnUiRWSizesCombo::deleteEntry(int index) {
    if (GetSafeHwnd() && index < GetCount()) (void)DeleteString(static_cast<UINT>(index));
}
void JnUiRWSizesCombo::bindText(const CString& text) {
    getVal() = text;
    if (!GetSafeHwnd()) return;
    const int index = FindStringExact(-1, text.GetString());
    (void)SetCurSel(index);
}

void JnUiRWSizesCombo::fillList() {
    const CString previous = getVal();
    int selected = -1;
    if (GetSafeHwnd() && !previous.IsEmpty()) selected = SelectString(-1, previous.GetString());
    if (selected < 0) selected = 0;
    QzSizeData current;
    if (selected < mSizes.GetSize()) current = mSizes[selected];
    else if (mSizes.GetSize() > 0) current = mSizes[0];
    const CString key = sizeKey(current);
    clearEntries();

    if (mStyleData.standardSizes.GetSize() == 0) {
        setCustomSize(true);
        QzSizeData size;
        readDefaultSize(size);
        if (mSizes.GetSize() == 0) {
            mSizes.Add(size);
        } else {
            mSizes.SetSize(1);
            copySize(size, current);
        }
        (void)selectSize(size);
        return;
    }

    setCustomSize(false);
    mSizes.RemoveAll();
    for (INT_PTR i = 0; i < mStyleData.standardSizes.GetSize(); ++i) mSizes.Add(mStyleData.standardSizes[i]);
    int match = -1;
    for (INT_PTR i = 0; i < mSizes.GetSize(); ++i) {
        addEntry(sizeText(mSizes[i]));
        if (sizeKey(mSizes[i]) == key) match = static_cast<int>(i);
    }
    if (match >= 0) bindText(sizeText(mSizes[match]));
    else if (!previous.IsEmpty()) (void)selectSize(current);
    else bindText(sizeText(mSizes[0])); // a combo never set starts on the first standard size
}

bool JnUiRWSizesCombo::selectSize(const QzSizeData& size) {
    if (haveCustomSize()) {
        deleteEntry(0);
        if (mSizes.GetSize() > 0) mSizes.RemoveAt(0);
        setCustomSize(false);
    }
    const int index = findSize(size);
    if (index >= 0) {
        bindText(sizeText(mSizes[index]));
        return false;
    }
    clearEntries();
    setCustomSize(true);
    mSizes.InsertAt(0, size);
    addEntry(customSizeText(size));
    bindText(customSizeText(size));
    for (INT_PTR i = 1; i < mSizes.GetSize(); ++i) addEntry(sizeText(mSizes[i]));
    return true;
}

int JnUiRWSizesCombo::getSelectedSize(QzSizeData& out) const {
    const CString bound = getVal();
    for (INT_PTR i = 0; i < mSizes.GetSize(); ++i)
        if (sizeText(mSizes[i]) == bound) {
            copySize(out, mSizes[i]);
            return static_cast<int>(i);
        }
    if (mSizes.GetSize() > 0 && customSizeText(mSizes[0]) == bound) {
        copySize(out, mSizes[0]);
        return 0;
    }
    return -1;
}

void JnUiRWSizesCombo::refreshList() {
    clearEntries();
    for (INT_PTR i = 0; i < mSizes.GetSize(); ++i)
        addEntry(i == 0 && haveCustomSize() ? customSizeText(mSizes[i]) : sizeText(mSizes[i]));
    // A text the list lacks selects no entry; the combo keeps the text.
    if (GetSafeHwnd() && !getVal().IsEmpty()) (void)SelectString(-1, getVal().GetString());
}

/// \file The catalogue node: fields, linked copies, codes, state, currency, member
/// access and comparisons.
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"

#include <cmath>
#include <mutex>

#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "kvbase/format.h"

namespace {

constexpr double kTolerance = 1e-6;

struct StateRow {
    int id;
    CString text;
};
// Display names of the states 0 to 6; filled from the resource module on first use.
StateRow gStates[7] = {{8360, {}}, {8361, {}}, {1018, {}}, {1019, {}}, {1020, {}}, {8377, {}}, {8378, {}}};

// The members that can be read and written generically.
Jn_String_Bool_Int_Long gMembers[JnDbExtCatalogData::kMemberCount] = {
    {{}, false, 2, 999},  {{}, false, 2, 1013}, {{}, false, 0, 1029}, {{}, false, 2, 1016},
    {{}, true, 2, 1017},  {{}, true, 2, 1001},  {{}, false, 1, 1005}, {{}, false, 2, 1010},
    {{}, false, 2, 1011}, {{}, false, 2, 1012}, {{}, false, 2, 1014}, {{}, false, 2, 1015},
};

const CString& cachedText(CString& text, int id) {
    // An empty text is asked for again next time.
    if (text.IsEmpty()) text = JnDbUtils::loadText(id);
    return text;
}

CString variantText(const _variant_t& value) {
    if (value.vt == VT_BSTR && value.bstrVal != nullptr) return CString(value.bstrVal);
    return CString();
}

} // namespace

// ---- construction, links ----

JnDbExtCatalogData::JnDbExtCatalogData(const JnDbExtCatalogData& o) : JnDbTreeItem(o) {
    copyFields(o);
    // The copy stands for the same material: it joins the source's partners, both ways.
    for (INT_PTR i = 0; i < o.mAliases.GetSize(); ++i) addAlias(o.mAliases[i]);
}

JnDbExtCatalogData::JnDbExtCatalogData(JnDbExtCatalogData&& o) noexcept : JnDbTreeItem(o) {
    moveFields(o);
    takeLinks(o);
}

JnDbExtCatalogData& JnDbExtCatalogData::operator=(const JnDbExtCatalogData& o) {
    if (this == &o) return *this;
    JnDbTreeItem::operator=(o);
    copyFields(o);
    // Pass the value on, unless it came from a partner (which stops the chain after one step).
    if (mAliases.find(const_cast<JnDbExtCatalogData*>(&o)) < 0) {
        const QzArray<JnDbExtCatalogData*> partners(mAliases);
        for (INT_PTR i = 0; i < partners.GetSize(); ++i)
            if (partners[i] != nullptr && partners[i] != this) *partners[i] = *this;
    }
    return *this;
}

JnDbExtCatalogData& JnDbExtCatalogData::operator=(JnDbExtCatalogData&& o) noexcept {
    if (this == &o) return *this;
    clearAliases();
    JnDbTreeItem::operator=(o);
    moveFields(o);
    takeLinks(o);
    return *this;
}

JnDbExtCatalogData::~JnDbExtCatalogData() { clearAliases(); }

void JnDbExtCatalogData::copyFields(const JnDbExtCatalogData& o) {
    mCatalogType = o.mCatalogType;
    mName = o.mName;
    mDescription = o.mDescription;
    mCurrency = o.mCurrency;
    mQuantityUnit = o.mQuantityUnit;
    mPrice = o.mPrice;
    mPlies = o.mPlies;
    mFormula = o.mFormula;
    mFormParams = o.mFormParams;
    mQuantity = o.mQuantity;
    mMatId = o.mMatId;
    mWPSource = o.mWPSource;
    mState = o.mState;
    mInternalCode = o.mInternalCode;
    mDINCode = o.mDINCode;
    mUICode = o.mUICode;
    mExtraCode = o.mExtraCode;
}

void JnDbExtCatalogData::moveFields(JnDbExtCatalogData& o) {
    mCatalogType = o.mCatalogType;
    mName = std::move(o.mName);
    mDescription = std::move(o.mDescription);
    mCurrency = std::move(o.mCurrency);
    mQuantityUnit = std::move(o.mQuantityUnit);
    mPrice = o.mPrice;
    mPlies = o.mPlies;
    mFormula = std::move(o.mFormula);
    mFormParams = o.mFormParams;
    mQuantity = o.mQuantity;
    mMatId = o.mMatId;
    mWPSource = std::move(o.mWPSource);
    mState = o.mState;
    mInternalCode = std::move(o.mInternalCode);
    mDINCode = o.mDINCode;
    mUICode = std::move(o.mUICode);
    mExtraCode = std::move(o.mExtraCode);
}

void JnDbExtCatalogData::takeLinks(JnDbExtCatalogData& from) {
    mAliases = from.mAliases;
    from.mAliases.RemoveAll();
    for (INT_PTR i = 0; i < mAliases.GetSize(); ++i) {
        JnDbExtCatalogData* partner = mAliases[i];
        if (partner == nullptr) continue;
        for (INT_PTR k = 0; k < partner->mAliases.GetSize(); ++k)
            if (partner->mAliases[k] == &from) partner->mAliases[k] = this;
    }
}

void JnDbExtCatalogData::addAlias(JnDbExtCatalogData* other) {
    if (other == nullptr || other == this) return;
    if (mAliases.find(other) < 0) mAliases.Add(other);
    if (other->mAliases.find(this) < 0) other->mAliases.Add(this);
}

void JnDbExtCatalogData::removeAlias(const JnDbExtCatalogData* other) {
    for (INT_PTR i = mAliases.GetSize() - 1; i >= 0; --i)
        if (mAliases[i] == other) mAliases.RemoveAt(i);
}

void JnDbExtCatalogData::clearAliases() {
    for (INT_PTR i = 0; i < mAliases.GetSize(); ++i)
        if (mAliases[i] != nullptr) mAliases[i]->removeAlias(this);
    mAliases.RemoveAll();
}

void JnDbExtCatalogData::reset() {
    mStatus = JnDbExtCatalogDataStatus();
    mChildNumber = 0;
    mSelectedChildNumber = 0;
    mCatalogType = kNone;
    mName.Empty();
    mDescription.Empty();
    mCurrency.Empty();
    mQuantityUnit.Empty();
    mPrice = 0.0;
    mPlies.reset();
    mPlies.setNoneModified();
    mFormula.Empty();
    mFormParams.reset();
    mQuantity = 0.0;
    mMatId.reset();
    mWPSource.Empty();
    mState = kUnset;
    mInternalCode.Empty();
    mDINCode = 0;
    mUICode.Empty();
    mExtraCode.Empty();
}

// ---- linked setters ----

#define ZG_LINKED_TEXT(SETTER, MEMBER)                                                                                 \
    void JnDbExtCatalogData::SETTER(const wchar_t* text) {                                                             \
        if (text == nullptr) return;                                                                                   \
        const CString value(text); /* text may point into a partner */                                                 \
        linked([&](JnDbExtCatalogData& n) { n.MEMBER = value; });                                                      \
    }
#define ZG_LINKED_VALUE(SETTER, TYPE, MEMBER)                                                                          \
    void JnDbExtCatalogData::SETTER(TYPE value) {                                                                      \
        const auto copy = value;                                                                                       \
        linked([&](JnDbExtCatalogData& n) { n.MEMBER = copy; });                                                       \
    }

ZG_LINKED_VALUE(setCatalogType, int, mCatalogType)
ZG_LINKED_TEXT(setName, mName)
ZG_LINKED_TEXT(setDescription, mDescription)
ZG_LINKED_TEXT(setCurrency, mCurrency)
ZG_LINKED_TEXT(setQuantityUnit, mQuantityUnit)
ZG_LINKED_VALUE(setPrice, double, mPrice)
ZG_LINKED_VALUE(setPlies, const JnDbDataPlies&, mPlies)
ZG_LINKED_TEXT(setFormula, mFormula)
ZG_LINKED_VALUE(setFormParams, const JnDbDataParameters&, mFormParams)
ZG_LINKED_VALUE(setQuantity, double, mQuantity)
ZG_LINKED_VALUE(setMatId, const JnDbMatId&, mMatId)
ZG_LINKED_TEXT(setWPSource, mWPSource)
ZG_LINKED_VALUE(setState, int, mState)
ZG_LINKED_TEXT(setInternalCode, mInternalCode)
ZG_LINKED_VALUE(setDINCode, int, mDINCode)
ZG_LINKED_TEXT(setUICode, mUICode)
ZG_LINKED_TEXT(setExtraCode, mExtraCode)

#undef ZG_LINKED_TEXT
#undef ZG_LINKED_VALUE

// ---- single-node operations ----

void JnDbExtCatalogData::addDescription(const wchar_t* text, bool newLine) {
    if (text == nullptr) return;
    mDescription += text;
    mDescription += newLine ? L"\r\n" : L",";
}

void JnDbExtCatalogData::switchCodes(bool toCode) {
    if (mState == kOwn) {
        const CString internal = mInternalCode;
        setCode(internal);
        setUICode(internal);
    } else if (mCatalogType == kHBO) {
        if (!toCode) setUICode(CString(getCode()));
        CString code = mExtraCode;
        JnDbUtils::formatHBOCode(code);
        setCode(code);
        mExtraCode.Empty();
    } else if (mCatalogType == kDBD) {
        if (toCode) setCode(CString(mUICode));
        else setUICode(CString(getCode()));
    }
}

bool JnDbExtCatalogData::convertCurrencyTo(const wchar_t* currency, int state) {
    if (currency == nullptr || mCurrency == currency) return false;
    double price = mPrice;
    // Without a rate for either currency the price would keep its number under another
    // currency's name: the node stays as it is and the caller learns of it.
    if (!JnDbExtMaterialStyleManager::instance().convertCurrency(mCurrency, currency, price)) return false;
    setPrice(price);
    setCurrency(currency);
    if (state == kChanged && mState == kOwn) return true;
    int next = state;
    if (state == kOverriddenType0 && mState == kOwn) next = kOwnOverriddenType0;
    if (state == kOverriddenType1 && (mState == kOwn || mState == kOwnOverriddenType0)) next = kOwnOverriddenType1;
    setState(next);
    return true;
}

bool JnDbExtCatalogData::hasDifferentCurrency(const wchar_t* currency) const {
    return mCurrency != (currency ? currency : L"");
}

void JnDbExtCatalogData::setOverride(int state) {
    int next = state;
    if (state == kOverriddenType0 && mState == kOwn) next = kOwnOverriddenType0;
    if (state == kOverriddenType1 && (mState == kOwn || mState == kOwnOverriddenType0)) next = kOwnOverriddenType1;
    mState = next;
}

bool JnDbExtCatalogData::checkAndSetOverride(int state) const {
    switch (state) {
    case kChanged: return mState == kChanged;
    case kOverriddenType0: return mState == kOverriddenType0 || mState == kOwnOverriddenType0;
    case kOverriddenType1: return mState == kOverriddenType1 || mState == kOwnOverriddenType1;
    default: return false;
    }
}

bool JnDbExtCatalogData::formatWPPath(CString& display, CString& lastElement) const {
    std::wstring path;
    int level = 0;
    std::wstring rest = mWPSource.GetString();
    for (;;) {
        const size_t slash = rest.find(L'\\');
        if (slash == std::wstring::npos) {
            ++level;
            break;
        }
        path += L"<br>";
        for (int i = 0; i < level; ++i) path += L"   ";
        path += rest.substr(0, slash);
        rest = rest.substr(slash + 1);
        ++level;
    }
    lastElement = rest.c_str();
    const size_t open = rest.find(L'(');
    std::wstring name = open == std::wstring::npos || open == 0 ? std::wstring() : rest.substr(0, open - 1);
    path += L"<br>";
    for (int i = 0; i < level - 1; ++i) path += L"   ";
    path += name;
    std::wstring label = open == std::wstring::npos ? rest : rest.substr(open + 1);
    for (wchar_t& c : label)
        if (c == L')') c = L' ';
    const size_t first = label.find_first_not_of(L' ');
    const size_t last = label.find_last_not_of(L' ');
    label = first == std::wstring::npos ? std::wstring() : label.substr(first, last - first + 1);
    display = kv::format(L"%s (%s)%s", label.c_str(), JnDbUtils::loadText(5348).GetString(), path.c_str()).c_str();
    return true;
}

// ---- member access ----

Korv::ErrorStatus JnDbExtCatalogData::getMemberData(int member, Jn_String_Bool_Int_Long& data) {
    if (member < 0 || member >= kMemberCount) return Korv::eBadInput;
    static std::mutex guard;
    std::lock_guard<std::mutex> lock(guard);
    cachedText(gMembers[member].mString, static_cast<int>(gMembers[member].mLong));
    data = gMembers[member];
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogData::getMember(int member, _variant_t& value, Jn_String_Bool_Int_Long& data) const {
    if (member < 0 || member > kMemberCount) return Korv::eBadInput;
    if (Korv::ErrorStatus es = getMemberData(member, data); es != Korv::eOk) return es;
    auto text = [&](const wchar_t* t) { value = _variant_t(t); };
    switch (member) {
    case kName: text(mName); break;
    case kDescription: text(mDescription); break;
    case kDINCode: value = _variant_t(static_cast<long>(mDINCode)); break;
    case kWPSource: {
        CString doubled = mWPSource;
        doubled.Replace(L"\\", L"\\\\");
        text(doubled);
        break;
    }
    case kCatalogName: text(JnDbExtCatalogsManager::getExtCatalogName(mCatalogType, true)); break;
    case kStateName: text(getStateName(mState)); break;
    case kPrice: value = _variant_t(mPrice); break;
    case kCurrency: text(mCurrency); break;
    case kFormula: text(mFormula); break;
    case kQuantityUnit: text(mQuantityUnit); break;
    case kPliesText: text(mPlies.getPliesAsString()); break;
    case kUICode: text(mUICode); break;
    default: break;
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogData::setMember(int member, const _variant_t& value) {
    if (member < 0 || member > kMemberCount) return Korv::eBadInput;
    const CString text = variantText(value);
    switch (member) {
    case kName: mName = text; break;
    case kDescription: mDescription = text; break;
    case kCurrency: mCurrency = text; break;
    case kFormula: mFormula = text; break;
    case kQuantityUnit: mQuantityUnit = text; break;
    case kDINCode:
        if (value.vt == VT_I4) mDINCode = value.lVal;
        break;
    case kPrice:
        if (value.vt == VT_R8) mPrice = value.dblVal;
        break;
    case kWPSource: {
        CString single = text;
        single.Replace(L"\\\\", L"\\");
        mWPSource = single;
        break;
    }
    case kCatalogName: mCatalogType = JnDbExtCatalogsManager::getExtCatalogType(text); break;
    case kStateName: mState = getStateFromName(text); break;
    case kPliesText: mPlies.setPliesAsString(text); break;
    case kUICode: setUICode(text); break;
    default: break; // the closing value changes nothing
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogData::setMember(const wchar_t* name, const _variant_t& value) {
    if (name == nullptr) return Korv::eBadInput;
    for (int m = 0; m < kMemberCount; ++m) {
        Jn_String_Bool_Int_Long data;
        if (getMemberData(m, data) == Korv::eOk && data.mString == name) return setMember(m, value);
    }
    return Korv::eBadInput;
}

const wchar_t* JnDbExtCatalogData::getStateName(int state) {
    if (state < 0 || state > 6) return nullptr;
    static std::mutex guard;
    std::lock_guard<std::mutex> lock(guard);
    return cachedText(gStates[state].text, gStates[state].id).GetString();
}

int JnDbExtCatalogData::getStateFromName(const wchar_t* name) {
    if (name == nullptr) return kUnset;
    for (int s = 6; s >= 0; --s) {
        const wchar_t* n = getStateName(s);
        if (n != nullptr && std::wcscmp(n, name) == 0) return s;
    }
    return kUnset;
}

// ---- comparisons ----

bool JnDbExtCatalogData::containsMat(const JnDbExtCatalogData& node, const QzArray<JnDbExtCatalogData*>& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const JnDbExtCatalogData* o = list[i];
        if (o == nullptr) continue;
        if (o->mCatalogType == node.mCatalogType && o->mState == node.mState && o->mName == node.mName &&
            o->mDescription == node.mDescription && o->mCurrency == node.mCurrency &&
            o->mQuantityUnit == node.mQuantityUnit && std::fabs(o->mPrice - node.mPrice) < kTolerance &&
            o->mFormula == node.mFormula && std::fabs(o->mQuantity - node.mQuantity) < kTolerance &&
            o->getCode() == node.getCode() && o->mWPSource == node.mWPSource && o->mDINCode == node.mDINCode)
            return true;
    }
    return false;
}

bool JnDbExtCatalogData::operator==(const JnDbExtCatalogData& o) const {
    if (this == &o) return true;
    return mCatalogType == o.mCatalogType && mState == o.mState && mName == o.mName && mDescription == o.mDescription &&
           mCurrency == o.mCurrency && mQuantityUnit == o.mQuantityUnit && std::fabs(mPrice - o.mPrice) <= kTolerance &&
           mPlies == o.mPlies && mFormula == o.mFormula && mFormParams == o.mFormParams &&
           std::fabs(mQuantity - o.mQuantity) <= kTolerance && mMatId == o.mMatId && mWPSource == o.mWPSource &&
           mInternalCode == o.mInternalCode && mDINCode == o.mDINCode && mUICode == o.mUICode &&
           mExtraCode == o.mExtraCode && JnDbTreeItem::operator==(o);
}

namespace {
// -1, 0 or 1: shorter first, then lexical.
int lengthThenText(const CString& a, const CString& b) {
    if (a.GetLength() != b.GetLength()) return a.GetLength() < b.GetLength() ? -1 : 1;
    const int c = a.Compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
} // namespace

bool JnDbExtCatalogData::operator<(const JnDbExtCatalogData& o) const {
    return lengthThenText(mWPSource, o.mWPSource) < 0 && lengthThenText(getCode(), o.getCode()) < 0;
}

bool JnDbExtCatalogData::operator>(const JnDbExtCatalogData& o) const {
    return lengthThenText(mWPSource, o.mWPSource) > 0 && lengthThenText(getCode(), o.getCode()) > 0;
}

// ---- tree item slots of a position ----

void JnDbExtCatalogData::setStatus(Status status, bool on, bool) {
    const int kind = mMatId.getObjectType();
    // Materials of walls, slabs and roof slabs are held per component ply: their bits stay on the node.
    if (kind != 41 && kind != 49 && kind != 50)
        for (INT_PTR i = 0; i < mAliases.GetSize(); ++i)
            if (mAliases[i] != nullptr) mAliases[i]->mStatus.setModified(status, on);
    mStatus.setModified(status, on);
}

void JnDbExtCatalogData::switchStatus(Status from, Status to, bool) {
    if (mStatus.isModified(from) && to == JnDbExtCatalogDataStatus::kRemove) {
        mStatus.setNoneModified();
        mStatus.setModified(to, true);
        return;
    }
    mStatus.switchModified(from, to);
}

int JnDbExtCatalogData::calculateChildNumber(bool) {
    mChildNumber = 1;
    return 1;
}

int JnDbExtCatalogData::calculateSelectedChildNumber(bool, bool) {
    mSelectedChildNumber = mStatus.isModified(JnDbExtCatalogDataStatus::kSelected) ? 1 : 0;
    return mSelectedChildNumber;
}

/// \file Component plies: the text form, parsing it back, and reading the components
/// of a wall or slab-family style.
#include "ZevaGaebExportDb/JnDbDataPlies.h"

#include <cwctype>

#include "ZevaBaseDb/QzDbUtils.h"
#include "kvbase/format.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"

void JnDbDataPlies::reset() {
    mPliesAsString.Empty();
    mPlies.RemoveAll();
    mPlyIds.RemoveAll();
    mPlyNames.RemoveAll();
}

void JnDbDataPlies::computePlies() {
    CString text;
    const INT_PTR n = mPlies.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        const wchar_t* name = i < mPlyNames.GetSize() ? mPlyNames[i].GetString() : L"";
        text += kv::format(L"%d (%s)%s", mPlies[i], name, i + 1 < n ? L", " : L"").c_str();
    }
    mPliesAsString = text;
}

void JnDbDataPlies::removeAt(INT_PTR k) {
    if (k < mPlies.GetSize()) mPlies.RemoveAt(k);
    if (k < mPlyIds.GetSize()) mPlyIds.RemoveAt(k);
    if (k < mPlyNames.GetSize()) mPlyNames.RemoveAt(k);
}

void JnDbDataPlies::addPly(int index, const wchar_t* name, int id) {
    mPlies.Add(index + 1);
    mPlyIds.Add(id);
    mPlyNames.Add(CString(name ? name : L""));
    computePlies();
}

void JnDbDataPlies::removePly(int index) {
    const INT_PTR k = mPlies.find(index + 1);
    if (k < 0) return;
    removeAt(k);
    computePlies();
}

void JnDbDataPlies::removeUnselectedPlies(const QzArray<int>& selection) {
    INT_PTR j = 0;
    while (j < mPlies.GetSize()) {
        if (j < selection.GetSize() && selection[j] == mPlies[j]) ++j;
        else removeAt(j);
    }
    computePlies();
}

void JnDbDataPlies::setPliesAsString(const wchar_t* text) {
    if (text == nullptr) return;
    reset();
    mPliesAsString = text;
    const std::wstring s(text);
    size_t p = 0;
    while (p < s.size()) {
        const size_t open = s.find(L'(', p);
        if (open == std::wstring::npos) break;
        std::wstring digits;
        for (size_t i = p; i < open; ++i)
            if (s[i] != L' ') digits += s[i];
        wchar_t* end = nullptr;
        long number = digits.empty() ? 0 : std::wcstol(digits.c_str(), &end, 10);
        if (digits.empty() || end == nullptr || *end != L'\0') number = 0;
        mPlies.Add(static_cast<int>(number));
        // The name ends at a ")" that closes the text or is followed by ", ".
        size_t close = open + 1;
        bool found = false;
        for (; close < s.size(); ++close) {
            if (s[close] != L')') continue;
            if (close + 1 == s.size() || s.compare(close + 1, 2, L", ") == 0) {
                found = true;
                break;
            }
        }
        if (!found) {
            mPlyNames.Add(CString(s.substr(open + 1).c_str()));
            break;
        }
        mPlyNames.Add(CString(s.substr(open + 1, close - open - 1).c_str()));
        p = close + 2;
    }
}

namespace {

template <class Component>
void readComponents(const std::vector<Component>& components, QzArray<int>& plies, QzArray<int>& ids,
                    QzArray<CString>& names) {
    for (size_t i = 0; i < components.size(); ++i) {
        names.Add(CString(components[i].name.c_str()));
        ids.Add(components[i].id);
        plies.Add(static_cast<int>(i) + 1);
    }
}

/// The style of a styled object opened for read, or the object itself when it is a style of class S.
template <class S>
S* openStyleOf(KvDbObject* object, bool& opened, Korv::ErrorStatus& es) {
    opened = false;
    es = Korv::eOk;
    if (S* style = S::cast(object)) return style;
    auto* geo = QelDbGeo::cast(object);
    if (geo == nullptr) return nullptr;
    KvDbObject* styleObject = nullptr;
    es = kvdbOpenObject(styleObject, geo->styleId(), KvDb::kForRead);
    if (es != Korv::eOk) return nullptr;
    S* style = S::cast(styleObject);
    if (style == nullptr) {
        styleObject->close();
        return nullptr;
    }
    opened = true;
    return style;
}

} // namespace

Korv::ErrorStatus JnDbDataPlies::initPlies(KvDbObject* object) {
    if (object == nullptr) return Korv::eNothingThere;
    bool opened = false;
    Korv::ErrorStatus es = Korv::eOk;
    if (QelDbWall::cast(object) != nullptr || QelDbWallStyle::cast(object) != nullptr) {
        if (QelDbWallStyle* style = openStyleOf<QelDbWallStyle>(object, opened, es)) {
            readComponents(style->wallComponents(), mPlies, mPlyIds, mPlyNames);
            computePlies();
            if (opened) style->close();
            return es;
        }
    }
    for (int family = 0; family < 2; ++family) {
        const bool slab = family == 0;
        const bool matches = slab ? (QelDbSlab::cast(object) || QelDbSlabStyle::cast(object))
                                  : (QelDbRoofSlab::cast(object) || QelDbRoofSlabStyle::cast(object));
        if (!matches) continue;
        if (slab) {
            if (QelDbSlabStyle* style = openStyleOf<QelDbSlabStyle>(object, opened, es)) {
                readComponents(style->slabComponents(), mPlies, mPlyIds, mPlyNames);
                computePlies();
                if (opened) style->close();
                return es;
            }
        } else if (QelDbRoofSlabStyle* style = openStyleOf<QelDbRoofSlabStyle>(object, opened, es)) {
            readComponents(style->slabComponents(), mPlies, mPlyIds, mPlyNames);
            computePlies();
            if (opened) style->close();
            return es;
        }
    }
    return Korv::eWrongClass;
}

Korv::ErrorStatus JnDbDataPlies::initPlies(const KvDbObjectId& objectId) {
    KvRxClass* cls = QzDbUtils::getClass(objectId, false);
    if (cls == nullptr) return Korv::eNothingThere;
    const bool carries = cls->isDerivedFrom(QelDbWallStyle::desc()) || cls->isDerivedFrom(QelDbWall::desc()) ||
                         cls->isDerivedFrom(QelDbSlabStyle::desc()) || cls->isDerivedFrom(QelDbSlab::desc()) ||
                         cls->isDerivedFrom(QelDbRoofSlabStyle::desc()) || cls->isDerivedFrom(QelDbRoofSlab::desc());
    if (!carries) return Korv::eBadInput;
    KvDbObject* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, objectId, KvDb::kForRead); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = initPlies(object);
    object->close();
    return es;
}

Korv::ErrorStatus JnDbDataPlies::compare(const JnDbDataPlies& other, QzArray<int>& codes, bool& changed) const {
    changed = false;
    for (INT_PTR i = 0; i < mPlies.GetSize(); ++i) {
        const int id = i < mPlyIds.GetSize() ? mPlyIds[i] : 0;
        const INT_PTR k = other.mPlyIds.find(id);
        int code = 2;
        if (k >= 0) {
            const CString& mine = i < mPlyNames.GetSize() ? mPlyNames[i] : CString();
            const CString& theirs = k < other.mPlyNames.GetSize() ? other.mPlyNames[k] : CString();
            code = mine == theirs ? 0 : 3;
        }
        if (code != 0) {
            codes.Add(code);
            changed = true;
        }
    }
    if (mPlies.GetSize() < other.mPlyIds.GetSize()) changed = true;
    return Korv::eOk;
}

Korv::ErrorStatus JnDbDataPlies::sincronize(const JnDbDataPlies& other, bool& changed) {
    changed = false;
    if (mPlyIds.GetSize() == 0) return Korv::eOk;
    INT_PTR i = 0;
    while (i < mPlies.GetSize()) {
        if (mPlies[i] == 0 || i >= mPlyIds.GetSize()) {
            ++i;
            continue;
        }
        const INT_PTR k = other.mPlyIds.find(mPlyIds[i]);
        if (k < 0) {
            removeAt(i);
            changed = true;
            continue;
        }
        if (k < other.mPlyNames.GetSize() && i < mPlyNames.GetSize() && mPlyNames[i] != other.mPlyNames[k]) {
            mPlyNames[i] = other.mPlyNames[k];
            changed = true;
        }
        if (k < other.mPlies.GetSize() && mPlies[i] != other.mPlies[k]) {
            mPlies[i] = other.mPlies[k];
            changed = true;
        }
        ++i;
    }
    if (changed) computePlies();
    return Korv::eOk;
}

bool JnDbDataPlies::operator==(const JnDbDataPlies& o) const {
    if (this == &o) return true;
    if (mPlies.GetSize() != o.mPlies.GetSize()) return false;
    for (INT_PTR i = 0; i < mPlies.GetSize(); ++i)
        if (mPlies[i] != o.mPlies[i]) return false;
    return JnDbData::operator==(o);
}

/// \file The catalogue tree: status and counts, the edit operations on ticked entries,
/// and the walks over the tree.
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"

#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "kvbase/format.h"

namespace {
constexpr int kNoSelection = 335;
constexpr int kTooDeep = 20076;
constexpr int kSelectedBit = JnDbExtCatalogDataStatus::kSelected;
} // namespace

bool JnDbExtCatalogDataGroup::mbCopy = false;

JnDbExtCatalogDataGroup& JnDbExtCatalogDataGroup::getClipboard() {
    static JnDbExtCatalogDataGroup clipboard;
    return clipboard;
}

JnDbExtCatalogDataGroup& JnDbExtCatalogDataGroup::operator=(const JnDbExtCatalogDataGroup& o) {
    if (this == &o) return *this;
    // The source may live below this entry: take a copy of its children first.
    QzArray<JnDbExtCatalogDataGroup> children(o.mChilds);
    const int type = o.mType;
    JnDbExtCatalogData::operator=(o);
    mChilds = std::move(children);
    mType = type;
    return *this;
}

JnDbExtCatalogDataGroup& JnDbExtCatalogDataGroup::operator=(JnDbExtCatalogDataGroup&& o) noexcept {
    if (this == &o) return *this;
    QzArray<JnDbExtCatalogDataGroup> children(std::move(o.mChilds));
    JnDbExtCatalogData::operator=(std::move(static_cast<JnDbExtCatalogData&>(o)));
    mChilds = std::move(children);
    mType = o.mType;
    return *this;
}

JnDbExtCatalogDataGroup& JnDbExtCatalogDataGroup::operator=(const JnDbExtCatalogData& node) {
    if (this == &node) {
        mChilds.RemoveAll();
        return *this;
    }
    const JnDbExtCatalogData copy(node);
    JnDbExtCatalogData::operator=(copy);
    mChilds.RemoveAll();
    return *this;
}

JnDbExtCatalogDataGroup::~JnDbExtCatalogDataGroup() = default;

void JnDbExtCatalogDataGroup::reset() {
    JnDbExtCatalogData::reset();
    mChilds.RemoveAll();
    mType = kUnsetType;
}

// ---- status and counts ----

void JnDbExtCatalogDataGroup::setStatus(Status status, bool on, bool recurse) {
    if (mType == kPosition) {
        JnDbExtCatalogData::setStatus(status, on, recurse);
        return;
    }
    if (status != 1 && status != 4 && status != 8) return;
    mStatus.setModified(status, on);
    if (recurse)
        for (auto& child : mChilds) child.setStatus(status, on, recurse);
}

void JnDbExtCatalogDataGroup::switchStatus(Status from, Status to, bool recurse) {
    if (mType == kPosition) {
        JnDbExtCatalogData::switchStatus(from, to, recurse);
        return;
    }
    mStatus.switchModified(from, to);
    if (recurse)
        for (auto& child : mChilds) child.switchStatus(from, to, recurse);
}

int JnDbExtCatalogDataGroup::calculateChildNumber(bool flag) {
    if (mType == kPosition) return JnDbExtCatalogData::calculateChildNumber(flag);
    int sum = 0;
    for (auto& child : mChilds) sum += child.calculateChildNumber(flag);
    mChildNumber = sum;
    return sum;
}

int JnDbExtCatalogDataGroup::calculateSelectedChildNumber(bool prune, bool updateSelf) {
    if (mType == kPosition) return JnDbExtCatalogData::calculateSelectedChildNumber(prune, updateSelf);
    int count = 0;
    for (INT_PTR i = 0; i < mChilds.GetSize();) {
        const int result = mChilds[i].calculateSelectedChildNumber(prune, updateSelf);
        if (prune && result == 0) {
            mChilds.RemoveAt(i);
            continue;
        }
        if (result != 0) ++count;
        ++i;
    }
    if (prune) count = static_cast<int>(mChilds.GetSize());
    if (!prune && updateSelf) mStatus.setModified(kSelectedBit, count > 0);
    mSelectedChildNumber = count;
    return count;
}

// ---- finding the ticked entry ----

void JnDbExtCatalogDataGroup::getGroupSelection(JnDbExtCatalogDataGroup*& group, int& index, int& count, int& level,
                                                int depth) {
    if (count > 1) return;
    if (mType == kGroup && mStatus.isModified(kSelectedBit)) {
        ++count;
        group = this;
        index = -1;
        level = depth;
    }
    for (INT_PTR i = 0; i < mChilds.GetSize() && count < 2; ++i) {
        JnDbExtCatalogDataGroup& child = mChilds[i];
        if (child.mType == kPosition) {
            if (child.mStatus.isModified(kSelectedBit)) {
                ++count;
                group = this;
                index = static_cast<int>(i);
                level = 0;
            }
        } else {
            child.getGroupSelection(group, index, count, level, depth + 1);
        }
    }
}

void JnDbExtCatalogDataGroup::getMaxSubLevel(int level, int& maximum) const {
    if (mType != kGroup) return;
    if (level > maximum) maximum = level;
    for (const auto& child : mChilds) child.getMaxSubLevel(level + 1, maximum);
}

Korv::ErrorStatus JnDbExtCatalogDataGroup::checkOperations(QzArray<int>& result) {
    result.RemoveAll();
    JnDbExtCatalogDataGroup* group = nullptr;
    int index = -1, count = 0, level = 0;
    getGroupSelection(group, index, count, level);
    int depth = 0;
    JnDbExtCatalogDataGroup& clipboard = getClipboard();
    clipboard.getMaxSubLevel(0, depth);
    const bool clipboardFilled = clipboard.mChilds.GetSize() > 0;
    bool single = count < 2 && group != nullptr;
    bool any = group != nullptr;
    const bool pasteable = single && clipboardFilled && depth + level <= kMaxLevel;
    if (count == 1 && group == this) any = false;
    if (single && group == this) single = false;
    auto offer = [&](bool allowed) { result.Add(allowed ? 0 : 3); };
    offer(any);
    offer(any);
    offer(single && clipboardFilled);
    offer(pasteable);
    offer(any);
    offer(single);
    offer(level < kMaxLevel);
    return Korv::eOk;
}

// ---- edit operations ----

Korv::ErrorStatus JnDbExtCatalogDataGroup::doOperation(int operation, const wchar_t* name) {
    switch (operation) {
    case kCopy: return doCopy(true);
    case kCut: {
        (void)doCopy(false);
        const Korv::ErrorStatus es = doDelete();
        (void)checkAndSetOverride();
        return es;
    }
    case kPasteAsPositions:
    case kPaste: {
        const Korv::ErrorStatus es = doPaste(operation == kPasteAsPositions);
        (void)checkAndSetOverride();
        return es;
    }
    case kDelete: {
        const Korv::ErrorStatus es = doDelete();
        (void)checkAndSetOverride();
        return es;
    }
    case kNewPosition: return doNew(true, name);
    case kNewGroup: return doNew(false, name);
    default: return Korv::eOk;
    }
}

void JnDbExtCatalogDataGroup::removeUnselectedChilds(bool keepAll) {
    for (INT_PTR i = 0; i < mChilds.GetSize();) {
        JnDbExtCatalogDataGroup& child = mChilds[i];
        const bool ticked = child.mStatus.isModified(kSelectedBit);
        bool keep = false;
        if (child.mType == kPosition) {
            keep = keepAll || ticked;
        } else {
            child.removeUnselectedChilds(keepAll || ticked);
            keep = keepAll || ticked || child.mChilds.GetSize() > 0;
        }
        if (!keep) {
            mChilds.RemoveAt(i);
            continue;
        }
        if (mbCopy) child.setState(kOwn);
        ++i;
    }
}

Korv::ErrorStatus JnDbExtCatalogDataGroup::doCopy(bool copy) {
    JnDbExtCatalogDataGroup& clipboard = getClipboard();
    clipboard = *this;
    mbCopy = copy;
    clipboard.removeUnselectedChilds(false);
    while (clipboard.mChilds.GetSize() == 1 && !clipboard.mStatus.isModified(kSelectedBit) &&
           !clipboard.mChilds[0].mStatus.isModified(kSelectedBit)) {
        QzArray<JnDbExtCatalogDataGroup> grandChildren(std::move(clipboard.mChilds[0].mChilds));
        for (auto& g : grandChildren) clipboard.mChilds.Add(std::move(g));
        clipboard.mChilds.RemoveAt(0);
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogDataGroup::doPaste(bool asPositions) {
    JnDbExtCatalogDataGroup& clipboard = getClipboard();
    int depth = 0;
    clipboard.getMaxSubLevel(0, depth);
    JnDbExtCatalogDataGroup* group = nullptr;
    int index = -1, count = 0, level = 0;
    getGroupSelection(group, index, count, level);
    if (group == nullptr || count > 1) return zg::status(kNoSelection);
    if (depth + level > kMaxLevel) return zg::status(kTooDeep);
    INT_PTR at = index < 0 ? group->mChilds.GetSize() : index;
    JnDbExtCatalogDataGroup work(clipboard);
    if (mbCopy) work.generateInternalCode(true);
    else clipboard.reset();
    if (asPositions) {
        work.mType = kGroup;
        work.setStatus(JnDbExtCatalogDataStatus::kSelected, true, true);
        QzArray<JnDbExtCatalogData> positions;
        // For a status other than 0 it always answers eOk: the positions collected are the answer.
        (void)work.getMaterialsByStatus(kSelectedBit, positions);
        for (const auto& p : positions) {
            JnDbExtCatalogDataGroup entry;
            entry = p;
            entry.mType = kPosition;
            group->mChilds.InsertAt(at++, entry);
        }
    } else {
        for (auto& child : work.mChilds) {
            if (child.mType == kGroup) group->ensureUniqueName(child, -1);
            group->mChilds.InsertAt(at++, child);
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogDataGroup::doDelete() {
    for (INT_PTR i = 0; i < mChilds.GetSize();) {
        if (mChilds[i].mStatus.isModified(kSelectedBit)) {
            mChilds.RemoveAt(i);
            continue;
        }
        if (mChilds[i].mType == kGroup) (void)mChilds[i].doDelete();
        ++i;
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogDataGroup::doNew(bool position, const wchar_t* name) {
    JnDbExtCatalogDataGroup* group = nullptr;
    int index = -1, count = 0, level = 0;
    getGroupSelection(group, index, count, level);
    const int catalog = JnDbExtCatalogsManager::instance().currentExtCatalog();
    if (group == nullptr || count > 1 || name == nullptr) {
        if (position) return zg::status(kNoSelection);
        group = this;
    }
    INT_PTR at = index < 0 ? group->mChilds.GetSize() : index;
    if (at > group->mChilds.GetSize()) at = group->mChilds.GetSize();
    JnDbExtCatalogDataGroup entry;
    entry.setName(name ? name : L"");
    entry.setCatalogType(catalog);
    entry.setState(kOwn);
    if (position) {
        entry.mType = kPosition;
        entry.generateInternalCode(true);
        const CString currency = JnDbExtMaterialStyleManager::instance().getDrawingCurrency().Left(3);
        entry.setCurrency(currency);
        entry.setUICode(CString(entry.getInternalCode()));
    } else {
        if (level + 1 > kMaxLevel) return zg::status(kTooDeep);
        entry.mType = kGroup;
        group->ensureUniqueName(entry, -1);
    }
    group->mChilds.InsertAt(at, entry);
    group->setStatus(JnDbExtCatalogDataStatus::kSelected, false, true);
    return Korv::eOk;
}

void JnDbExtCatalogDataGroup::ensureUniqueName(JnDbExtCatalogDataGroup& entry, int skipIndex) const {
    const CString own = entry.getName();
    CString candidate = own;
    int counter = 1;
    for (INT_PTR i = 0; i < mChilds.GetSize(); ++i) {
        if (i == skipIndex) continue;
        if (mChilds[i].getName() == candidate) {
            candidate = kv::format(L"%s (%d)", own.GetString(), counter++).c_str();
            i = -1; // compare again from the first child
        }
    }
    if (candidate != own) entry.setName(candidate);
}

void JnDbExtCatalogDataGroup::generateInternalCode(bool setCode) {
    if (mType == kUnsetType) return;
    if (mType != kPosition) {
        for (auto& child : mChilds) child.generateInternalCode(setCode);
        return;
    }
    const CString id = JnDbExtMaterialStyleManager::instance().generateUniqueId(getCatalogType());
    setInternalCode(id);
    if (setCode) this->setCode(id);
    if (getState() == kOwn) setUICode(id);
}

bool JnDbExtCatalogDataGroup::checkAndSetOverride() {
    if (mType != kGroup) return false;
    setState(kOwn);
    for (auto& child : mChilds) {
        if (child.mType == kGroup) (void)child.checkAndSetOverride();
        if (child.getState() == kChanged) setState(kChanged);
        else if (child.getState() == kCatalog && getState() == kOwn) setState(kCatalog);
    }
    return false;
}

void JnDbExtCatalogDataGroup::setOverride() {
    if (mType == kPosition) {
        if (getState() == kCatalog) setState(kChanged);
        return;
    }
    for (auto& child : mChilds) child.setOverride();
}

bool JnDbExtCatalogDataGroup::convertCurrencyTo(const wchar_t* currency) {
    if (mType == kPosition) return JnDbExtCatalogData::convertCurrencyTo(currency, kChanged);
    bool any = false;
    for (auto& child : mChilds)
        if (child.convertCurrencyTo(currency)) any = true;
    return any;
}

bool JnDbExtCatalogDataGroup::hasDifferentCurrency(const wchar_t* currency) const {
    if (mType == kPosition) return JnDbExtCatalogData::hasDifferentCurrency(currency);
    for (const auto& child : mChilds)
        if (child.hasDifferentCurrency(currency)) return true;
    return false;
}

bool JnDbExtCatalogDataGroup::hasMaterials() const {
    for (const auto& child : mChilds)
        if (child.mType == kPosition || child.hasMaterials()) return true;
    return false;
}

JnDbExtCatalogDataGroup* JnDbExtCatalogDataGroup::getParrent(const JnDbExtCatalogData* node) {
    if (node == nullptr || node == this || mType != kGroup) return nullptr;
    for (auto& child : mChilds) {
        if (&child == node || static_cast<const JnDbExtCatalogData&>(child) == *node) return this;
        if (child.mType == kGroup)
            if (JnDbExtCatalogDataGroup* found = child.getParrent(node)) return found;
    }
    return nullptr;
}

Korv::ErrorStatus JnDbExtCatalogDataGroup::getMaterialsByStatus(int status, QzArray<JnDbExtCatalogData>& list) {
    if (status == 0) {
        if (mStatus.modified() == 0) return zg::status(2);
        for (auto& child : mChilds)
            if (Korv::ErrorStatus es = child.getMaterialsByStatus(status, list); es != Korv::eOk) return es;
        return Korv::eOk;
    }
    Korv::ErrorStatus result = Korv::eOk;
    if (mType == kPosition) {
        if (mStatus.isModified(status)) {
            setStatus(static_cast<Status>(status), false, false);
            list.Add(static_cast<const JnDbExtCatalogData&>(*this));
        }
    } else {
        for (auto& child : mChilds) {
            result = child.getMaterialsByStatus(status, list);
            if (result != Korv::eOk) break;
        }
    }
    mStatus.setNoneModified();
    return result;
}

Korv::ErrorStatus JnDbExtCatalogDataGroup::getStatusFromGroup(const JnDbExtCatalogDataGroup& source) {
    if (mType == kUnsetType) return Korv::eOk;
    for (auto& child : mChilds) {
        for (const auto& other : source.mChilds) {
            if (other.mType != child.mType || other.getName() != child.getName()) continue;
            if (child.mType == kGroup) {
                child.mStatus = other.mStatus;
                // Always eOk: it only copies the statuses of the matching children.
                (void)child.getStatusFromGroup(other);
                break;
            }
            if (child.mType == kPosition && other.getCode() == child.getCode()) {
                child.mStatus = other.mStatus;
                break;
            }
        }
    }
    return Korv::eOk;
}

void JnDbExtCatalogDataGroup::computeWPSource(const wchar_t* text) {
    if (mType == kUnsetType) return;
    const CString source = text ? text : L"";
    if (mType == kPosition) {
        setWPSource(source);
        return;
    }
    std::wstring copy = source.GetString();
    if (!getName().IsEmpty()) {
        const size_t open = copy.rfind(L'(');
        size_t at = open != std::wstring::npos ? (open == 0 ? 0 : open - 1) : (copy.empty() ? 0 : copy.size() - 1);
        std::wstring name = getName().GetString();
        if (at != 0) name = L"\\" + name;
        copy.insert(at, name);
    }
    for (auto& child : mChilds) child.computeWPSource(copy.c_str());
}

void JnDbExtCatalogDataGroup::colectParams(JnDbDataParameters& parameters) const {
    if (mType == kUnsetType) return;
    if (mType == kPosition) {
        getFormParams().colectParams(parameters);
        return;
    }
    for (const auto& child : mChilds) child.colectParams(parameters);
}

void JnDbExtCatalogDataGroup::setParamValues(const JnDbDataParameters& parameters) {
    if (mType == kUnsetType) return;
    if (mType == kPosition) {
        JnDbDataParameters params = getFormParams();
        params.setParamValues(parameters);
        setFormParams(params);
        return;
    }
    for (auto& child : mChilds) child.setParamValues(parameters);
}

Korv::ErrorStatus JnDbExtCatalogDataGroup::addMaterialsFromExternalCatalog(JnDbExtCatalogDataGroup& source) {
    JnDbExtMaterialStyleManager& styles = JnDbExtMaterialStyleManager::instance();
    const CString currency = styles.getDrawingCurrency().Left(3);
    const bool convert = styles.getAutoConvertCurrency();
    source.generateInternalCode(false);
    if (convert) (void)source.convertCurrencyTo(currency);
    switch (getCatalogType()) {
    case kDBD:
        for (const auto& child : source.mChilds) mChilds.Add(child);
        if (mChilds.GetSize() > 0) {
            const int last = static_cast<int>(mChilds.GetSize() - 1);
            ensureUniqueName(mChilds[last], last);
        }
        return Korv::eOk;
    case kHBO: return addMaterialsWithCriteria(source);
    default: return Korv::eBadInput;
    }
}

Korv::ErrorStatus JnDbExtCatalogDataGroup::addMaterialsWithCriteria(JnDbExtCatalogDataGroup& source) {
    Korv::ErrorStatus result = Korv::eOk;
    for (auto& child : source.mChilds) {
        if (child.mType == kGroup) {
            JnDbExtCatalogDataGroup* target = nullptr;
            for (auto& own : mChilds)
                if (own.mType == kGroup && own.getName() == child.getName()) {
                    target = &own;
                    break;
                }
            if (target != nullptr) result = target->addMaterialsWithCriteria(child);
            else mChilds.Add(child);
        } else if (child.mType == kPosition) {
            bool present = false;
            if (child.getState() == kCatalog)
                for (const auto& own : mChilds)
                    if (own.mType == kPosition && own.getState() == kCatalog && own.getCode() == child.getCode()) {
                        present = true;
                        break;
                    }
            if (!present) mChilds.Add(child);
        }
    }
    return result;
}

// ---- lists ordered by work position ----

namespace {
int compareWP(const JnDbExtCatalogData& a, const JnDbExtCatalogData& b) {
    CString displayA, lastA, displayB, lastB;
    (void)a.formatWPPath(displayA, lastA);
    (void)b.formatWPPath(displayB, lastB);
    const int byPath = lastA.Compare(lastB);
    if (byPath != 0) return byPath;
    return a.getUICode().Compare(b.getUICode());
}
} // namespace

void JnDbExtCatalogDataGroup::insertWPSorted(const JnDbExtCatalogData& node, QzArray<JnDbExtCatalogData>& list) {
    if (list.GetSize() == 0) {
        list.Add(node);
        return;
    }
    INT_PTR low = 0, high = list.GetSize() - 1, middle = 0;
    int last = 0;
    while (high >= low) {
        middle = (low + high) / 2;
        last = compareWP(node, list[middle]);
        if (last == 0) break;
        if (last < 0) high = middle - 1;
        else low = middle + 1;
    }
    list.InsertAt(last > 0 ? middle + 1 : middle, node);
}

void JnDbExtCatalogDataGroup::sort(QzArray<JnDbExtCatalogData>& list) {
    QzArray<JnDbExtCatalogData> sorted;
    for (const auto& node : list) insertWPSorted(node, sorted);
    list = sorted;
}

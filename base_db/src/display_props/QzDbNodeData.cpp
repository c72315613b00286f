// Node data of the display-properties tree: class, view and level data, with the
// component lists of a level (flat index, names, kinds).
#include "ZevaBaseDb/QzDbNodeData.h"

#include <cwchar>
#include <string>

#include "ZevaBaseDb/QzDbOtherData.h"

#include "DisplayPropsHelpers.h"
#include "OwnedText.h"

namespace {

using zeva::display_props::copyText;
using zeva::display_props::replaceText;

using zeva::display_props::sameText;

void deleteAll(QzArray<QzDispCompData*>& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) delete list[i];
    list.RemoveAll();
}

// A name cut before a "(" that is not its first character.
std::wstring cutName(const wchar_t* name) {
    std::wstring n(name);
    size_t at = n.find(L'(');
    return at != std::wstring::npos && at > 0 ? n.substr(0, at) : n;
}

template <class T>
bool isKind(const QzDispCompData* c, QzDispCompData::Type type) {
    return c && c->compType() == type && dynamic_cast<const T*>(c) != nullptr;
}

} // namespace

const wchar_t* QzDispPropSourceData::levelName(Source source) {
    switch (source) {
    case kSysDef: return L"kSysDef";
    case kStyle: return L"kStyle";
    case kEntity: return L"kEntity";
    }
    return nullptr;
}

// ---- class and view data --------------------------------------------------------------

QzDbObjForData::~QzDbObjForData() { mObject = nullptr; }

void QzDbObjForData::setObject(KvRxClass* object) {
    mObject = object;
    markModified();
}

QzDbViewData::QzDbViewData(const wchar_t* viewName, KvRxClass* viewClass, const bool& isActive)
    : mViewName(copyText(viewName)), mIsActive(isActive), mViewClass(viewClass) {}

QzDbViewData::~QzDbViewData() { QzDbViewData::clear(); }

QzDbAbstractNodeData* QzDbViewData::clone() const {
    auto* c = new QzDbViewData(mViewName, mViewClass, mIsActive);
    c->mUserRep = mUserRep;
    c->mControlled = mControlled;
    return c;
}

void QzDbViewData::clear() {
    delete[] mViewName;
    mViewName = nullptr;
    mViewClass = nullptr;
    mIsActive = false;
    mUserRep = false;
    mControlled = kSysDefControl;
}

void QzDbViewData::setViewClass(KvRxClass* cls) {
    mViewClass = cls;
    markModified();
}

void QzDbViewData::setViewName(const wchar_t* name) {
    if (name && *name) {
        delete[] mViewName;
        mViewName = copyText(name);
    }
    markModified();
}

void QzDbViewData::setIsActive(const bool& active) {
    mIsActive = active;
    markModified();
}

void QzDbViewData::setUserRep(const bool& userRep) {
    mUserRep = userRep;
    markModified();
}

void QzDbViewData::setControlled(const Control& bits, const bool& on) {
    mControlled = static_cast<int16_t>(on ? (mControlled | bits) : (mControlled & ~bits));
    markModified();
}

void QzDbViewData::setControlFlag(const int16_t& flags) {
    mControlled = flags;
    markModified();
}

QzDbPropsData* QzDbViewData::level(const wchar_t* name) const {
    auto* node = dynamic_cast<const QzDbTree*>(ownerNode());
    if (!node) return nullptr;
    auto* child = dynamic_cast<QzDbTree*>(node->child(name));
    return child ? dynamic_cast<QzDbPropsData*>(child->nodeData()) : nullptr;
}

QzDbPropsData* QzDbViewData::systemDispPropsData() const { return level(L"kSysDef"); }
QzDbPropsData* QzDbViewData::styleDispPropsData() const { return level(L"kStyle"); }
QzDbPropsData* QzDbViewData::entityDispPropsData() const { return level(L"kEntity"); }

// ---- custom blocks ----------------------------------------------------------------------

QzCustomBlockData::~QzCustomBlockData() { QzCustomBlockData::clear(); }

void QzCustomBlockData::setName(const wchar_t* text) { replaceText(name, text); }

QzCustomBlockData* QzCustomBlockData::clone() const {
    auto* c = new QzCustomBlockData();
    *c = *this;
    return c;
}

void QzCustomBlockData::clear() {
    delete[] name;
    name = nullptr;
    deleteAll(components);
}

QzCustomBlockData& QzCustomBlockData::operator=(const QzCustomBlockData& other) {
    if (this == &other) return *this;
    clear();
    if (other.name) setName(other.name);
    for (INT_PTR i = 0; i < other.components.GetSize(); ++i) components.Add(other.components[i]->clone());
    return *this;
}

// ---- level data -------------------------------------------------------------------------

QzDbPropsData::QzDbPropsData(const Source& source) : mSource(source) {}

QzDbPropsData::~QzDbPropsData() { QzDbPropsData::clear(); }

void QzDbPropsData::clear() {
    deleteAll(mComps);
    deleteCustomBlocks();
    delete mOther;
    mOther = nullptr;
}

void QzDbPropsData::deleteCustomBlocks() {
    for (INT_PTR i = 0; i < mBlocks.GetSize(); ++i) delete mBlocks[i];
    mBlocks.RemoveAll();
}

QzDbAbstractNodeData* QzDbPropsData::clone() const {
    auto* c = new QzDbPropsData(mSource);
    copyDispCompData(c->mComps);
    copyCustomBlockData(c->mBlocks);
    if (mOther) c->mOther = static_cast<QzDbAbstractOtherData*>(mOther->clone());
    return c;
}

void QzDbPropsData::setSource(const Source& source) {
    mSource = source;
    markModified();
}

void QzDbPropsData::addData(const QzDispCompData* comp) {
    if (!comp) return;
    mComps.Add(comp->clone());
    markModified();
}

void QzDbPropsData::addCustomBlockData(QzDispCompData* comp) {
    if (!comp) return;
    for (INT_PTR i = 0; i < mBlocks.GetSize(); ++i)
        if (sameText(mBlocks[i]->name, comp->name())) {
            mBlocks[i]->components.Add(comp);
            return;
        }
    auto* block = new QzCustomBlockData();
    block->setName(comp->name());
    block->components.Add(comp);
    mBlocks.Add(block);
}

void QzDbPropsData::copyDispCompData(QzArray<QzDispCompData*>& out) const {
    out.RemoveAll();
    for (INT_PTR i = 0; i < mComps.GetSize(); ++i) out.Add(mComps[i]->clone());
}

void QzDbPropsData::copyCustomBlockData(QzArray<QzCustomBlockData*>& out) const {
    out.RemoveAll();
    for (INT_PTR i = 0; i < mBlocks.GetSize(); ++i) out.Add(mBlocks[i]->clone());
}

QzArray<QzDispCompData*> QzDbPropsData::data() const {
    QzArray<QzDispCompData*> out;
    copyDispCompData(out);
    return out;
}

QzArray<QzCustomBlockData*> QzDbPropsData::customBlockData() const {
    QzArray<QzCustomBlockData*> out;
    copyCustomBlockData(out);
    return out;
}

int64_t QzDbPropsData::numComponents() const {
    int64_t n = mComps.GetSize();
    for (INT_PTR i = 0; i < mBlocks.GetSize(); ++i) n += mBlocks[i]->components.GetSize();
    return n;
}

bool QzDbPropsData::locate(int64_t index, INT_PTR& block, INT_PTR& pos) const {
    if (index < 0 || index >= numComponents()) return false;
    if (index < mComps.GetSize()) {
        block = -1;
        pos = static_cast<INT_PTR>(index);
        return true;
    }
    int64_t rest = index - mComps.GetSize();
    for (INT_PTR b = 0; b < mBlocks.GetSize(); ++b) {
        INT_PTR len = mBlocks[b]->components.GetSize();
        if (rest < len) {
            block = b;
            pos = static_cast<INT_PTR>(rest);
            return true;
        }
        rest -= len;
    }
    return false;
}

bool QzDbPropsData::getDataAt(const int64_t& index, QzDispCompData*& out) const {
    out = nullptr;
    INT_PTR b = 0, p = 0;
    if (!locate(index, b, p)) return false;
    out = (b < 0 ? mComps[p] : mBlocks[b]->components[p])->clone();
    return true;
}

bool QzDbPropsData::setDataAt(const int64_t& index, const QzDispCompData* comp) {
    INT_PTR b = 0, p = 0;
    if (!comp || !locate(index, b, p)) return false;
    QzArray<QzDispCompData*>& list = b < 0 ? mComps : mBlocks[b]->components;
    delete list[p];
    list[p] = comp->clone();
    markModified();
    return true;
}

bool QzDbPropsData::removeDataAt(const int64_t& index) {
    INT_PTR b = 0, p = 0;
    if (!locate(index, b, p)) return false;
    if (b < 0) {
        delete mComps[p];
        mComps.RemoveAt(p);
    } else if (mBlocks[b]->components.GetSize() > 1) {
        delete mBlocks[b]->components[p];
        mBlocks[b]->components.RemoveAt(p);
    } else {
        // The block's only component: the block goes with it.
        delete mBlocks[b];
        mBlocks.RemoveAt(b);
    }
    markModified();
    return true;
}

bool QzDbPropsData::insertDataAt(const int64_t& index, const QzDispCompData* comp) {
    markModified();
    if (!comp) return true;
    INT_PTR b = 0, p = 0;
    if (index < 0) {
        mComps.InsertAt(0, comp->clone());
    } else if (index >= numComponents()) {
        // Past the end: the end of the flat sequence, which is the last block's end,
        // or the plain list's when there is no block.
        if (mBlocks.GetSize() > 0) mBlocks[mBlocks.GetSize() - 1]->components.Add(comp->clone());
        else mComps.Add(comp->clone());
    } else if (locate(index, b, p)) {
        QzArray<QzDispCompData*>& list = b < 0 ? mComps : mBlocks[b]->components;
        list.InsertAt(p, comp->clone());
    }
    return true;
}

QzDispCompData* QzDbPropsData::data(const wchar_t* name, const int64_t& index) const {
    if (!name) return nullptr;
    std::wstring wanted = cutName(name);
    int64_t position = index < mComps.GetSize() ? index : 0;
    const QzDispCompData* match = nullptr;
    int64_t found = 0;
    for (INT_PTR i = 0; i < mComps.GetSize(); ++i) {
        const wchar_t* n = mComps[i]->name();
        if (!n || cutName(n) != wanted) continue;
        match = mComps[i];
        if (found++ == position) break;
    }
    return match ? match->clone() : nullptr;
}

QzDispCompData* QzDbPropsData::customData(const wchar_t* name, const int64_t& index) const {
    if (!name) return nullptr;
    for (INT_PTR b = 0; b < mBlocks.GetSize(); ++b)
        if (sameText(mBlocks[b]->name, name)) {
            const QzArray<QzDispCompData*>& comps = mBlocks[b]->components;
            // An index outside the block names no component.
            if (index < 0 || index >= comps.GetSize()) return nullptr;
            return comps[static_cast<INT_PTR>(index)]->clone();
        }
    return nullptr;
}

template <class T>
int QzDbPropsData::getPlain(QzDispCompData::Type type, QzArray<T>& out) const {
    out.RemoveAll();
    for (INT_PTR i = 0; i < mComps.GetSize(); ++i)
        if (isKind<T>(mComps[i], type)) out.Add(*static_cast<const T*>(mComps[i]));
    return static_cast<int>(out.GetSize());
}

template <class T>
void QzDbPropsData::setPlain(QzDispCompData::Type type, const QzArray<T>& in) {
    for (INT_PTR i = mComps.GetSize() - 1; i >= 0; --i)
        if (isKind<T>(mComps[i], type)) {
            delete mComps[i];
            mComps.RemoveAt(i);
        }
    for (INT_PTR i = 0; i < in.GetSize(); ++i) mComps.Add(in[i].clone());
    markModified();
}

int QzDbPropsData::getDispCompData(QzArray<QzDispCompData>& out) const {
    return getPlain(QzDispCompData::kDispComp, out);
}
void QzDbPropsData::setDispCompData(const QzArray<QzDispCompData>& in) { setPlain(QzDispCompData::kDispComp, in); }
int QzDbPropsData::getDispCompEntData(QzArray<QzDispCompEntData>& out) const {
    return getPlain(QzDispCompData::kDispCompEnt, out);
}
void QzDbPropsData::setDispCompEntData(const QzArray<QzDispCompEntData>& in) {
    setPlain(QzDispCompData::kDispCompEnt, in);
}
int QzDbPropsData::getDispCompHatchData(QzArray<QzDispCompHatchData>& out) const {
    return getPlain(QzDispCompData::kDispCompHatch, out);
}
void QzDbPropsData::setDispCompHatchData(const QzArray<QzDispCompHatchData>& in) {
    setPlain(QzDispCompData::kDispCompHatch, in);
}
int QzDbPropsData::getDispCompWindowMuntinsBlockData(QzArray<QzDispCompWindowMuntinsBlockData>& out) const {
    return getPlain(QzDispCompData::kWindowMuntinsBlock, out);
}
void QzDbPropsData::setDispCompWindowMuntinsBlockData(const QzArray<QzDispCompWindowMuntinsBlockData>& in) {
    setPlain(QzDispCompData::kWindowMuntinsBlock, in);
}

int QzDbPropsData::getDispCompCustomMemberData(QzArray<QzDispCompCustomMemberBlockData>& out) const {
    out.RemoveAll();
    for (INT_PTR b = 0; b < mBlocks.GetSize(); ++b)
        for (INT_PTR i = 0; i < mBlocks[b]->components.GetSize(); ++i) {
            const QzDispCompData* c = mBlocks[b]->components[i];
            if (isKind<QzDispCompCustomMemberBlockData>(c, QzDispCompData::kCustomMemberBlock))
                out.Add(*static_cast<const QzDispCompCustomMemberBlockData*>(c));
        }
    return static_cast<int>(out.GetSize());
}

void QzDbPropsData::setDispCompCustomMemberData(const QzArray<QzDispCompCustomMemberBlockData>& in) {
    deleteCustomBlocks();
    for (INT_PTR i = 0; i < in.GetSize(); ++i) addCustomBlockData(in[i].clone());
    markModified();
}

int QzDbPropsData::getDispCompCustomWindowBlockData(QzArray<QzDispCompCustomOpeningBlockData*>& out) const {
    out.RemoveAll();
    for (INT_PTR b = 0; b < mBlocks.GetSize(); ++b)
        for (INT_PTR i = 0; i < mBlocks[b]->components.GetSize(); ++i) {
            const QzDispCompData* c = mBlocks[b]->components[i];
            if (isKind<QzDispCompCustomWindowBlockData>(c, QzDispCompData::kCustomWindowBlock) ||
                isKind<QzDispCompCustomOpenFillerBlockData>(c, QzDispCompData::kCustomOpenFillerBlock))
                out.Add(static_cast<QzDispCompCustomOpeningBlockData*>(c->clone()));
        }
    return static_cast<int>(out.GetSize());
}

void QzDbPropsData::setDispCompCustomWindowBlockData(const QzArray<QzDispCompCustomOpeningBlockData*>& in) {
    deleteCustomBlocks();
    for (INT_PTR i = 0; i < in.GetSize(); ++i) {
        if (!in[i]) continue;
        QzDispCompData* copy = in[i]->clone();
        if (isKind<QzDispCompCustomWindowBlockData>(copy, QzDispCompData::kCustomWindowBlock) ||
            isKind<QzDispCompCustomOpenFillerBlockData>(copy, QzDispCompData::kCustomOpenFillerBlock))
            addCustomBlockData(copy);
        else delete copy;
    }
    markModified();
}

bool QzDbPropsData::getEntDataAt(const int64_t& index, QzDispCompEntData& out) const {
    if (index < 0 || index >= mComps.GetSize()) return false;
    QzArray<QzDispCompEntData> ents;
    if (index >= getDispCompEntData(ents)) return false;
    out = ents[static_cast<INT_PTR>(index)];
    return true;
}

bool QzDbPropsData::getHatchDataAt(const int64_t& index, QzDispCompHatchData& out) const {
    if (index < 0 || index >= mComps.GetSize()) return false;
    QzArray<QzDispCompHatchData> hatches;
    if (index >= getDispCompHatchData(hatches)) return false;
    out = hatches[static_cast<INT_PTR>(index)];
    return true;
}

bool QzDbPropsData::setEntDataAt(const int64_t& index, const QzDispCompEntData& value) {
    if (index < 0 || index >= mComps.GetSize()) return false;
    int64_t n = 0;
    for (INT_PTR i = 0; i < mComps.GetSize(); ++i)
        if (isKind<QzDispCompEntData>(mComps[i], QzDispCompData::kDispCompEnt) && n++ == index) {
            *static_cast<QzDispCompEntData*>(mComps[i]) = value;
            markModified();
            return true;
        }
    return false;
}

bool QzDbPropsData::setHatchDataAt(const int64_t& index, const QzDispCompHatchData& value) {
    if (index < 0 || index >= mComps.GetSize()) return false;
    int64_t n = 0;
    for (INT_PTR i = 0; i < mComps.GetSize(); ++i)
        if (isKind<QzDispCompHatchData>(mComps[i], QzDispCompData::kDispCompHatch) && n++ == index) {
            *static_cast<QzDispCompHatchData*>(mComps[i]) = value;
            markModified();
            return true;
        }
    return false;
}

int QzDbPropsData::numComponentsOfType(const QzDispCompData::Type& type) const {
    int n = 0;
    for (INT_PTR i = 0; i < mComps.GetSize(); ++i)
        if (mComps[i]->compType() == type) ++n;
    if (n > 0) return n;
    for (INT_PTR b = 0; b < mBlocks.GetSize(); ++b)
        for (INT_PTR i = 0; i < mBlocks[b]->components.GetSize(); ++i)
            if (mBlocks[b]->components[i]->compType() == type) ++n;
    return n;
}

int QzDbPropsData::numEntComponents() const {
    int n = 0;
    for (INT_PTR i = 0; i < mComps.GetSize(); ++i)
        if (mComps[i]->compType() == QzDispCompData::kDispCompEnt) ++n;
    return n;
}

int QzDbPropsData::numHatchComponents() const {
    int n = 0;
    for (INT_PTR i = 0; i < mComps.GetSize(); ++i)
        if (mComps[i]->compType() == QzDispCompData::kDispCompHatch) ++n;
    return n;
}

QzDbAbstractOtherData* QzDbPropsData::otherData() const {
    return mOther ? static_cast<QzDbAbstractOtherData*>(mOther->clone()) : nullptr;
}

void QzDbPropsData::setOtherData(const QzDbAbstractOtherData& other) {
    auto* copy = static_cast<QzDbAbstractOtherData*>(other.clone());
    delete mOther;
    mOther = copy;
    markModified();
}

// Layer key styles and their keys.
#include "qelarch/QelDbLayerKeyStyle.h"

#include <cwctype>

#include "kvdb/KvDbDwgFiler.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbLayerKeyStyle, QelDbDictRecord, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kLayerKeyStyleVersion = 1;
// Upper bound on a filed key count (a damaged count is refused, not allocated).
constexpr Korv::Int32 kMaxKeys = 100000;

bool sameNoCase(const std::wstring& a, const wchar_t* b) {
    const std::wstring t = b ? b : L"";
    if (a.size() != t.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(t[i])) return false;
    return true;
}
} // namespace

// ---- keys ----------------------------------------------------------------------------------
QelLayerKey::QelLayerKey(const QelLayerKey& other) { *this = other; }

QelLayerKey& QelLayerKey::operator=(const QelLayerKey& other) {
    if (this == &other) return *this;
    // The copy is a free key: it belongs to no style until added.
    QelDbLayerKeyStyle* owner = mOwner;
    mName = other.mName;
    mDescription = other.mDescription;
    mLayer = other.mLayer;
    mLinetype = other.mLinetype;
    mPlotStyle = other.mPlotStyle;
    mColor = other.mColor;
    mLineweight = other.mLineweight;
    mPlottable = other.mPlottable;
    mOwner = owner;
    return *this;
}

Korv::ErrorStatus QelLayerKey::canChange() {
    if (mOwner == nullptr) return Korv::eOk;
    if (!mOwner->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    mOwner->assertWriteEnabled();
    return Korv::eOk;
}

#define QELARCH_SET_TEXT(member, value)                                                                                \
    if (sameNoCase(member, value)) return Korv::eOk;                                                                   \
    if (Korv::ErrorStatus es = canChange(); es != Korv::eOk) return es;                                                \
    member = (value) ? (value) : L"";                                                                                  \
    return Korv::eOk
#define QELARCH_SET_VALUE(member, value)                                                                               \
    if (member == (value)) return Korv::eOk;                                                                           \
    if (Korv::ErrorStatus es = canChange(); es != Korv::eOk) return es;                                                \
    member = (value);                                                                                                  \
    return Korv::eOk

Korv::ErrorStatus QelLayerKey::setName(const wchar_t* name) {
    if (mOwner && name && mOwner->getKey(name) && !sameNoCase(mName, name)) return Korv::eDuplicateKey;
    QELARCH_SET_TEXT(mName, name);
}
Korv::ErrorStatus QelLayerKey::setDescription(const wchar_t* text) {
    const std::wstring t = text ? text : L"";
    QELARCH_SET_VALUE(mDescription, t);
}
Korv::ErrorStatus QelLayerKey::setLayerName(const wchar_t* name) { QELARCH_SET_TEXT(mLayer, name); }
Korv::ErrorStatus QelLayerKey::setColor(const KvCmColor& color) { QELARCH_SET_VALUE(mColor, color); }
Korv::ErrorStatus QelLayerKey::setLinetype(const wchar_t* name) { QELARCH_SET_TEXT(mLinetype, name); }
Korv::ErrorStatus QelLayerKey::setLineweight(int weight) { QELARCH_SET_VALUE(mLineweight, weight); }
Korv::ErrorStatus QelLayerKey::setPlotStyle(const wchar_t* name) { QELARCH_SET_TEXT(mPlotStyle, name); }
Korv::ErrorStatus QelLayerKey::setPlottable(bool plottable) { QELARCH_SET_VALUE(mPlottable, plottable); }
#undef QELARCH_SET_TEXT
#undef QELARCH_SET_VALUE

void QelLayerKey::dwgOut(KvDbDwgFiler* f) const {
    f->writeString(mName);
    f->writeString(mDescription);
    f->writeString(mLayer);
    mColor.dwgOut(f);
    f->writeString(mLinetype);
    f->writeInt32(mLineweight);
    f->writeString(mPlotStyle);
    f->writeBool(mPlottable);
}

void QelLayerKey::dwgIn(KvDbDwgFiler* f) {
    f->readString(mName);
    f->readString(mDescription);
    f->readString(mLayer);
    mColor.dwgIn(f);
    f->readString(mLinetype);
    Korv::Int32 w = -3;
    f->readInt32(&w);
    mLineweight = w;
    f->readString(mPlotStyle);
    f->readBool(&mPlottable);
}

// ---- styles -------------------------------------------------------------------------------
QelDbLayerKeyStyle::QelDbLayerKeyStyle() = default;
QelDbLayerKeyStyle::~QelDbLayerKeyStyle() = default;
const wchar_t* QelDbLayerKeyStyle::dictionaryName() { return L"QEL_LAYERKEY_STYLES"; }

QelLayerKey* QelDbLayerKeyStyle::keyAt(int index) const {
    return index >= 0 && index < numKeys() ? mKeys[static_cast<size_t>(index)].get() : nullptr;
}

QelLayerKey* QelDbLayerKeyStyle::getKey(const wchar_t* name) const {
    for (const auto& k : mKeys)
        if (sameNoCase(k->name(), name)) return k.get();
    return nullptr;
}

Korv::ErrorStatus QelDbLayerKeyStyle::addKey(const QelLayerKey& key) {
    if (key.name().empty()) return Korv::eInvalidKey;
    if (getKey(key.name().c_str())) return Korv::eDuplicateKey;
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    assertWriteEnabled();
    auto copy = std::make_unique<QelLayerKey>(key);
    copy->mOwner = this;
    mKeys.push_back(std::move(copy));
    return Korv::eOk;
}

Korv::ErrorStatus QelDbLayerKeyStyle::removeKeyAt(int index) {
    if (index < 0 || index >= numKeys()) return Korv::eInvalidIndex;
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    assertWriteEnabled();
    mKeys.erase(mKeys.begin() + index);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbLayerKeyStyle::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kLayerKeyStyleVersion);
    f->writeInt32(numKeys());
    for (const auto& k : mKeys) k->dwgOut(f);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbLayerKeyStyle::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kLayerKeyStyleVersion); es != Korv::eOk) return es;
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > kMaxKeys) return Korv::eFileCorrupt;
    std::vector<std::unique_ptr<QelLayerKey>> keys;
    for (Korv::Int32 i = 0; i < n && f->filerStatus() == Korv::eOk; ++i) {
        auto k = std::make_unique<QelLayerKey>();
        k->dwgIn(f);
        k->mOwner = this;
        keys.push_back(std::move(k));
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mKeys = std::move(keys);
    return Korv::eOk;
}

// ---- keys to layers ------------------------------------------------------------------------
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDict.h"

namespace {
// The key of the drawing setup's style; false when there is none.
bool setupKey(KvDbDatabase* db, const wchar_t* name, QelLayerKey& out) {
    QelDbVarsDwgSetup* setup = nullptr;
    if (QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead, false) != Korv::eOk) return false;
    const std::wstring styleName = setup->layerKeyStyleName();
    setup->close();
    QelDict dict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), db);
    QelDbLayerKeyStyle* style = nullptr;
    if (kvdbOpenObject(style, dict.getAt(styleName.c_str()), KvDb::kForRead) != Korv::eOk) return false;
    const QelLayerKey* key = style->getKey(name);
    const bool found = key != nullptr && !key->layerName().empty();
    if (found) out = *key;
    style->close();
    return found;
}
} // namespace

Korv::ErrorStatus qelarch::layerForKey(KvDbDatabase* db, const wchar_t* key, KvDbObjectId& layer) {
    layer = KvDbObjectId();
    if (db == nullptr) return Korv::eNoDrawing;
    QelLayerKey found;
    const bool keyed = key != nullptr && setupKey(db, key, found);
    const std::wstring name = keyed ? found.layerName() : std::wstring(L"0");
    KvDbLayerTable* table = nullptr;
    Korv::ErrorStatus es = db->getLayerTable(table, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    if (table->getAt(name.c_str(), layer) == Korv::eOk) {
        table->close();
        return Korv::eOk;
    }
    es = table->upgradeOpen();
    if (es == Korv::eOk) {
        auto* rec = new KvDbLayerTableRecord();
        es = rec->setName(name.c_str());
        if (es == Korv::eOk && found.color().isByColor()) es = rec->setColor(found.color());
        if (es == Korv::eOk) es = rec->setLineWeight(found.lineweight());
        if (es == Korv::eOk) es = rec->setPlotStyleName(found.plotStyle().c_str());
        if (es == Korv::eOk) es = rec->setIsPlottable(found.plottable());
        KvDbLinetypeTable* lts = nullptr;
        if (es == Korv::eOk && db->getLinetypeTable(lts, KvDb::kForRead) == Korv::eOk) {
            KvDbObjectId lt;
            if (lts->getAt(found.linetype().c_str(), lt) == Korv::eOk) rec->setLinetypeObjectId(lt);
            lts->close();
        }
        if (es == Korv::eOk) es = table->add(layer, rec);
        if (es == Korv::eOk) rec->close();
        else delete rec;
    }
    table->close();
    return es;
}

Korv::ErrorStatus qelarch::setCurrentLayerKeyStyle(KvDbDatabase* db, const wchar_t* name) {
    if (db == nullptr) return Korv::eNoDrawing;
    if (name == nullptr || *name == 0) return Korv::eInvalidKey;
    QelDict dict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), db);
    std::wstring filed;
    if (!dict.has(name) || dict.nameOf(dict.getAt(name), filed) != Korv::eOk) return Korv::eKeyAbsent;
    QelDbVarsDwgSetup* setup = nullptr;
    Korv::ErrorStatus es = QelDbVarsDwgSetup::open(db, setup, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    es = setup->setLayerKeyStyleName(filed.c_str());
    setup->close();
    return es;
}

Korv::ErrorStatus qelarch::importLayerKeyStyle(KvDbDatabase* db, KvDbDatabase* source, const wchar_t* name) {
    if (db == nullptr || source == nullptr) return Korv::eNoDrawing;
    QelDict from(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), source);
    if (name == nullptr || !from.has(name)) return Korv::eKeyAbsent;
    QelDbLayerKeyStyle* original = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(original, from.getAt(name), KvDb::kForRead);
    if (es != Korv::eOk) return es;
    std::wstring filed;
    (void)from.nameOf(original->objectId(), filed); // found just above
    std::vector<QelLayerKey> keys;
    for (int i = 0; i < original->numKeys(); ++i) keys.push_back(*original->keyAt(i));
    const std::wstring description = original->description();
    original->close();
    QelDict into(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), db);
    QelDbLayerKeyStyle* target = nullptr;
    if (into.has(filed.c_str())) {
        if ((es = kvdbOpenObject(target, into.getAt(filed.c_str()), KvDb::kForWrite)) != Korv::eOk) return es;
        while (target->numKeys() > 0) (void)target->removeKeyAt(target->numKeys() - 1); // in range
    } else {
        auto* fresh = new QelDbLayerKeyStyle();
        KvDbObjectId id;
        if ((es = into.addNewRecord(filed.c_str(), fresh, id)) != Korv::eOk) {
            delete fresh;
            return es;
        }
        if ((es = kvdbOpenObject(target, id, KvDb::kForWrite)) != Korv::eOk) return es;
    }
    (void)target->setDescription(description.c_str());             // open for write
    for (const QelLayerKey& key : keys) (void)target->addKey(key); // names unique as in the source
    target->close();
    return Korv::eOk;
}

std::wstring qelarch::layerKeyStyleText(const QelDbLayerKeyStyle& style) {
    std::wstring name;
    (void)QelDict::recordName(style.objectId(), name); // a style outside a drawing has none
    return name + L" (" + std::to_wstring(style.numKeys()) + L")";
}

const wchar_t* qelarch::layerKeyOfNumber(int number) {
    switch (number) {
    case 47: return L"MASSELEM";
    case 60: return L"ROOFSLAB";
    case 72: return L"BEAM";
    case 74: return L"COLUMN";
    case 76: return L"BRACE";
    case 86: return L"WALL";
    case 90: return L"WINDOW";
    case 91: return L"WINASSEMBLY";
    default: return nullptr;
    }
}

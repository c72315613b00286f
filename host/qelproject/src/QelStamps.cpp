// Stamps: the tag anchor and the attribute update from property sets.
#include "qelproject/QelStamps.h"

#include <cwchar>
#include <cwctype>

#include "kvdb/KvDbAttribute.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelproject/QelPropertySets.h"
#include "QelPropertyFiling.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbAnchorTagToEnt, QelDbAnchor, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kTagAnchorVersion = 1;

bool sameText(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

std::wstring valueText(const _variant_t& v) {
    if (v.vt == VT_BSTR) return v.bstrVal ? v.bstrVal : L"";
    if (v.vt == VT_I4) return std::to_wstring(v.lVal);
    if (v.vt == VT_R8) {
        wchar_t buffer[64];
        std::swprintf(buffer, 64, L"%.2f", v.dblVal);
        return buffer;
    }
    if (v.vt == VT_BOOL) return v.boolVal ? L"1" : L"0";
    return L"";
}

// The text of "<set>:<property>" for the object; false when it has no such set or property.
bool propertyText(KvDbObjectId objectId, const std::wstring& tag, std::wstring& text) {
    const size_t colon = tag.find(L':');
    if (colon == std::wstring::npos) return false;
    const std::wstring setName = tag.substr(0, colon), propName = tag.substr(colon + 1);
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, objectId, KvDb::kForRead) != Korv::eOk) return false;
    const KvDbObjectIdArray sets = qelproject::propertySetsOf(obj);
    obj->close();
    bool found = false;
    for (int i = 0; i < sets.length() && !found; ++i) {
        QelDbPropertySet* set = nullptr;
        if (kvdbOpenObject(set, sets[i], KvDb::kForRead) != Korv::eOk) continue;
        std::wstring defName;
        QelDbPropertySetDef* def = nullptr;
        if (set->propertySetDefName(defName) == Korv::eOk && sameText(defName, setName) &&
            kvdbOpenObject(def, set->propertySetDef(), KvDb::kForRead) == Korv::eOk) {
            for (int p = 0; p < def->numPropertyDefs() && !found; ++p) {
                const std::wstring& name = def->propertyDefAt(p)->name;
                if (!sameText(name, propName)) continue;
                _variant_t value;
                QelPropertyDataType type;
                if (!set->storedValue(name.c_str(), value))
                    (void)def->getValue(name.c_str(), objectId, KvDbObjectIdArray(), nullptr, value, type);
                text = valueText(value);
                found = true;
            }
            def->close();
        }
        set->close();
    }
    return found;
}
} // namespace

QelDbAnchorTagToEnt::QelDbAnchorTagToEnt() = default;
QelDbAnchorTagToEnt::~QelDbAnchorTagToEnt() = default;

Korv::ErrorStatus QelDbAnchorTagToEnt::setReferenceEntity(KvDbObjectId entity) {
    assertWriteEnabled();
    mEntity = entity;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbAnchorTagToEnt::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbAnchor::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kTagAnchorVersion);
    f->writeSoftPointerId(KvDbSoftPointerId(mEntity));
    return f->filerStatus();
}

Korv::ErrorStatus QelDbAnchorTagToEnt::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbAnchor::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelproject::readVersion(f, kTagAnchorVersion); es != Korv::eOk) return es;
    KvDbSoftPointerId id;
    f->readSoftPointerId(&id);
    if (f->filerStatus() == Korv::eOk) mEntity = id;
    return f->filerStatus();
}

namespace qelproject {
Korv::ErrorStatus updateStampAttributes(QelDbMvBlockRef* stamp) {
    if (stamp == nullptr) return Korv::eBadInput;
    QelDbAnchor* anchor = nullptr;
    if (stamp->openAnchor(anchor, KvDb::kForRead) != Korv::eOk) return Korv::eKeyAbsent;
    const QelDbAnchorTagToEnt* tagAnchor = QelDbAnchorTagToEnt::cast(anchor);
    const KvDbObjectId labelled = tagAnchor != nullptr ? tagAnchor->referencedElementId() : KvDbObjectId();
    stamp->closeAnchor(anchor);
    if (labelled.isNull()) return Korv::eKeyAbsent;
    for (int c = 0; c < stamp->numAttributeContainers(); ++c)
        for (int i = 0; i < stamp->numAttributes(c); ++i) {
            KvDbAttribute* attribute = stamp->attributeForWrite(c, i);
            if (attribute == nullptr) continue;
            std::wstring text;
            if (propertyText(labelled, attribute->tagConst(), text)) (void)attribute->setTextString(text.c_str());
        }
    return Korv::eOk;
}

void initStampClasses() {
    QelDbAnchorTagToEnt::rxInit();
    kvrxBuildClassHierarchy();
}
} // namespace qelproject

namespace {
struct StampClassesAtLoad {
    StampClassesAtLoad() { qelproject::initStampClasses(); }
} gStampClassesAtLoad;
} // namespace

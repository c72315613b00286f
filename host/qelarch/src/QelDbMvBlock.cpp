// Multi-view block definitions and references with their attributes.
#include "qelarch/QelDbMvBlock.h"

#include <cmath>
#include <cwctype>

#include "kvdb/KvDbAttribute.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXrefObjectId.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelStreamKorv.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbMvBlockDef, QelDbStyle, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbMvBlockRef, QelDbGeo, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kMvBlockDefVersion = 1;
constexpr Korv::Int16 kMvBlockRefVersion = 1;
constexpr int kMaxContainers = 256;

bool sameTag(const std::wstring& a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i]))) return false;
    return i == a.size() && !b[i];
}
// A reference draws the first view block of its definition under its block transform, then
// the attributes of that view's container, which already stand where the reference put them.
// Attribute definitions that are not constant are the reference's attributes' templates and
// are not drawn a second time.
bool drawMvBlockRef(const KvDbEntity* entity, QelStreamKorv* stream) {
    const QelDbMvBlockRef* ref = QelDbMvBlockRef::cast(entity);
    if (ref == nullptr || stream == nullptr) return false;
    KvDbObjectPointer<QelDbMvBlockDef> def(ref->definitionId(), KvDb::kForRead);
    if (def.openStatus() != Korv::eOk) return true; // a reference without definition shows nothing
    std::wstring view;
    KvDbObjectId blockId;
    if (def->getViewBlock(0, view, blockId) != Korv::eOk) return true;
    KvDbObjectPointer<KvDbBlockTableRecord> block(blockId, KvDb::kForRead);
    if (block.openStatus() == Korv::eOk) {
        stream->pushTransform(ref->blockTransform());
        for (const KvDbObjectId& id : block->entityIds()) {
            KvDbEntity* inner = nullptr;
            if (kvdbOpenObject(inner, id, KvDb::kForRead) != Korv::eOk) continue;
            const KvDbAttributeDefinition* ad = KvDbAttributeDefinition::cast(inner);
            if (!inner->isErased() && (ad == nullptr || ad->isConstant())) stream->stream(inner, true);
            inner->close();
        }
        stream->popTransform();
    }
    for (int i = 0; i < ref->numAttributes(0); ++i) {
        std::wstring tag, prompt;
        const KvDbAttribute* attribute = nullptr;
        if (ref->getAttribute(0, i, tag, prompt, attribute) == Korv::eOk && attribute != nullptr &&
            attribute->visibility() == 0 && !attribute->isInvisible())
            stream->stream(attribute, true);
    }
    return true;
}
} // namespace

namespace qelarch {
void initMvBlockClasses() {
    // The class catalogue may have named the reference before this library loaded.
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders({QelDbMvBlockRef::className()});
    }
    QelDbMvBlockDef::rxInit();
    QelDbMvBlockRef::rxInit();
    QelStreamKorv::setClassDrawer(QelDbMvBlockRef::className(), &drawMvBlockRef);
}
} // namespace qelarch

// ---- definitions ---------------------------------------------------------------------------
QelDbMvBlockDef::QelDbMvBlockDef() = default;
QelDbMvBlockDef::~QelDbMvBlockDef() = default;

Korv::ErrorStatus QelDbMvBlockDef::getViewBlock(int index, std::wstring& view, KvDbObjectId& block) const {
    assertReadEnabled();
    view.clear();
    block.setNull();
    if (index < 0 || index >= static_cast<int>(mViews.size())) return Korv::eInvalidIndex;
    view = mViews[static_cast<size_t>(index)].view;
    block = mViews[static_cast<size_t>(index)].block;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbMvBlockDef::addViewBlock(const wchar_t* view, KvDbObjectId block, int* index) {
    if (block.isNull()) return Korv::eBadInput;
    assertWriteEnabled();
    mViews.push_back({view ? view : L"", block});
    if (index) *index = static_cast<int>(mViews.size()) - 1;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbMvBlockDef::removeViewBlockAt(int index) {
    if (index < 0 || index >= static_cast<int>(mViews.size())) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mViews.erase(mViews.begin() + index);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbMvBlockDef::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbStyle::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kMvBlockDefVersion);
    f->writeUInt32(static_cast<Korv::UInt32>(mViews.size()));
    for (const ViewBlock& v : mViews) {
        f->writeString(v.view.c_str());
        f->writeHardPointerId(KvDbHardPointerId(v.block));
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbMvBlockDef::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbStyle::dwgInFields(f); es != Korv::eOk) return es;
    mViews.clear();
    // Definitions filed as plain styles end after the style's fields.
    if (f->filerStatus() != Korv::eOk || f->bytesLeft() == 0) return f->filerStatus();
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kMvBlockDefVersion); es != Korv::eOk) return es;
    Korv::UInt32 n = 0;
    if (f->readUInt32(&n) != Korv::eOk) return f->filerStatus();
    if (Korv::ErrorStatus es = kvdbCheckCount(f, n, 8); es != Korv::eOk) return es;
    for (Korv::UInt32 i = 0; i < n; ++i) {
        ViewBlock v;
        KvDbHardPointerId id;
        if (f->readString(v.view) != Korv::eOk || f->readHardPointerId(&id) != Korv::eOk) return f->filerStatus();
        v.block = id;
        mViews.push_back(std::move(v));
    }
    return f->filerStatus();
}

// ---- references ----------------------------------------------------------------------------
QelDbMvBlockRef::QelDbMvBlockRef() = default;
QelDbMvBlockRef::~QelDbMvBlockRef() = default;

double QelDbMvBlockRef::rotation() const {
    const KvGeMatrix3d m = getEcs();
    return std::atan2(m(1, 0), m(0, 0));
}

Korv::ErrorStatus QelDbMvBlockRef::setRotation(double radians) {
    if (!std::isfinite(radians)) return Korv::eBadInput;
    const KvGePoint3d at = location();
    KvGeMatrix3d turn;
    turn.setToRotation(radians - rotation(), KvGeVector3d::kZAxis, at);
    return QelDbGeo::transformBy(turn);
}

Korv::ErrorStatus QelDbMvBlockRef::setScaleFactors(const KvGeScale3d& s) {
    for (double v : {s.sx, s.sy, s.sz})
        if (!std::isfinite(v) || v == 0.0) return Korv::eBadInput;
    assertWriteEnabled();
    mScale = s;
    return Korv::eOk;
}

KvGeMatrix3d QelDbMvBlockRef::blockTransform() const {
    KvGeMatrix3d scale;
    scale(0, 0) = mScale.sx;
    scale(1, 1) = mScale.sy;
    scale(2, 2) = mScale.sz;
    return getEcs() * scale;
}

Korv::ErrorStatus QelDbMvBlockRef::setHasAttributes(bool has) {
    assertWriteEnabled();
    mHasAttributes = has;
    return Korv::eOk;
}

int QelDbMvBlockRef::numAttributes(int container) const {
    assertReadEnabled();
    if (container < 0 || container >= static_cast<int>(mContainers.size())) return 0;
    return static_cast<int>(mContainers[static_cast<size_t>(container)].size());
}

Korv::ErrorStatus QelDbMvBlockRef::getAttribute(int container, int index, std::wstring& tag, std::wstring& prompt,
                                                const KvDbAttribute*& attribute) const {
    tag.clear();
    prompt.clear();
    attribute = nullptr;
    if (index < 0 || index >= numAttributes(container)) return Korv::eInvalidIndex;
    const Entry& e = mContainers[static_cast<size_t>(container)][static_cast<size_t>(index)];
    tag = e.tag;
    prompt = e.prompt;
    attribute = e.attribute.get();
    return Korv::eOk;
}

KvDbAttribute* QelDbMvBlockRef::attributeForWrite(int container, int index) {
    if (index < 0 || index >= numAttributes(container)) return nullptr;
    assertWriteEnabled();
    return mContainers[static_cast<size_t>(container)][static_cast<size_t>(index)].attribute.get();
}

Korv::ErrorStatus QelDbMvBlockRef::addAttribute(int container, const wchar_t* prompt, KvDbAttribute* attribute) {
    if (!attribute || !attribute->isNewObject() || !*attribute->tagConst()) return Korv::eBadInput;
    if (container < 0 || container >= kMaxContainers) return Korv::eInvalidIndex;
    assertWriteEnabled();
    if (container >= static_cast<int>(mContainers.size())) mContainers.resize(static_cast<size_t>(container) + 1);
    Entry e;
    e.tag = attribute->tagConst();
    e.prompt = prompt ? prompt : L"";
    e.attribute.reset(attribute);
    mContainers[static_cast<size_t>(container)].push_back(std::move(e));
    mHasAttributes = true;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbMvBlockRef::findAttribute(const wchar_t* tag, int& container, int& index) const {
    assertReadEnabled();
    container = index = -1;
    if (!tag) return Korv::eKeyAbsent;
    for (size_t c = 0; c < mContainers.size(); ++c)
        for (size_t i = 0; i < mContainers[c].size(); ++i)
            if (sameTag(mContainers[c][i].tag, tag)) {
                container = static_cast<int>(c);
                index = static_cast<int>(i);
                return Korv::eOk;
            }
    return Korv::eKeyAbsent;
}

Korv::ErrorStatus QelDbMvBlockRef::setAttributeText(const wchar_t* tag, const wchar_t* text) {
    int c = 0, i = 0;
    if (Korv::ErrorStatus es = findAttribute(tag, c, i); es != Korv::eOk) return es;
    assertWriteEnabled();
    for (Container& container : mContainers)
        for (Entry& e : container)
            if (sameTag(e.tag, tag)) (void)e.attribute->setTextString(text); // an attribute in memory takes any text
    return Korv::eOk;
}

void QelDbMvBlockRef::clearAttributes() {
    assertWriteEnabled();
    mContainers.clear();
}

Korv::ErrorStatus QelDbMvBlockRef::createAttributes() {
    assertReadEnabled();
    if (styleId().isNull()) return Korv::eNullId;
    if (!database()) return Korv::eNotInDatabase;
    KvDbObjectPointer<QelDbMvBlockDef> def(styleId(), KvDb::kForRead);
    if (def.openStatus() != Korv::eOk) return def.openStatus();
    const KvGeMatrix3d toWorld = blockTransform();
    std::vector<Container> made(static_cast<size_t>(def->numViewBlocks()));
    for (int v = 0; v < def->numViewBlocks(); ++v) {
        std::wstring view;
        KvDbObjectId blockId;
        if (def->getViewBlock(v, view, blockId) != Korv::eOk) continue;
        KvDbObjectPointer<KvDbBlockTableRecord> block(blockId, KvDb::kForRead);
        if (block.openStatus() != Korv::eOk) continue; // a view without its block has no attributes
        KvDbBlockTableRecordIterator* it = nullptr;
        if (block->newIterator(it) != Korv::eOk) continue;
        std::unique_ptr<KvDbBlockTableRecordIterator> own(it);
        for (; !it->done(); it->step()) {
            KvDbEntity* ent = nullptr;
            if (it->getEntity(ent, KvDb::kForRead) != Korv::eOk) continue;
            const KvDbAttributeDefinition* ad = KvDbAttributeDefinition::cast(ent);
            if (ad && !ad->isConstant() && *ad->tagConst()) {
                Entry e;
                e.tag = ad->tagConst();
                e.prompt = ad->promptConst();
                e.attribute = std::make_unique<KvDbAttribute>();
                (void)e.attribute->setAttributeFromBlock(ad, toWorld); // a new attribute takes a read definition
                made[static_cast<size_t>(v)].push_back(std::move(e));
            }
            ent->close();
        }
    }
    assertWriteEnabled();
    mContainers = std::move(made);
    for (const Container& c : mContainers)
        if (!c.empty()) mHasAttributes = true;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbMvBlockRef::transformBy(const KvGeMatrix3d& xform) {
    if (Korv::ErrorStatus es = QelDbGeo::transformBy(xform); es != Korv::eOk) return es;
    for (Container& c : mContainers)
        for (Entry& e : c) (void)e.attribute->transformBy(xform); // texts take any transform
    return Korv::eOk;
}

Korv::ErrorStatus QelDbMvBlockRef::scaleBy(const QelScaleInfo& scale) {
    if (Korv::ErrorStatus es = QelDbGeo::scaleBy(scale); es != Korv::eOk) return es;
    for (Container& c : mContainers)
        for (Entry& e : c) {
            KvDbAttribute& a = *e.attribute;
            // The height takes the scale factor once, whatever the matrix makes of it.
            const double height = a.height();
            (void)a.transformBy(scale.matrix());             // texts take any transform
            (void)a.setHeight(height * scale.scaleFactor()); // a positive height stays positive
        }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbMvBlockRef::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kMvBlockRefVersion);
    f->writeScale3d(mScale);
    f->writeBool(mHasAttributes);
    f->writeUInt32(static_cast<Korv::UInt32>(mContainers.size()));
    for (const Container& c : mContainers) {
        f->writeUInt32(static_cast<Korv::UInt32>(c.size()));
        for (const Entry& e : c) {
            f->writeString(e.tag.c_str());
            f->writeString(e.prompt.c_str());
            if (Korv::ErrorStatus es = e.attribute->dwgOutFields(f); es != Korv::eOk) return es;
        }
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbMvBlockRef::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kMvBlockRefVersion); es != Korv::eOk) return es;
    mContainers.clear();
    f->readScale3d(&mScale);
    f->readBool(&mHasAttributes);
    Korv::UInt32 n = 0;
    if (f->readUInt32(&n) != Korv::eOk) return f->filerStatus();
    if (n > static_cast<Korv::UInt32>(kMaxContainers)) return Korv::eFileCorrupt;
    std::vector<Container> read(n);
    for (Container& c : read) {
        Korv::UInt32 m = 0;
        if (f->readUInt32(&m) != Korv::eOk) return f->filerStatus();
        if (Korv::ErrorStatus es = kvdbCheckCount(f, m, 16); es != Korv::eOk) return es;
        for (Korv::UInt32 i = 0; i < m; ++i) {
            Entry e;
            if (f->readString(e.tag) != Korv::eOk || f->readString(e.prompt) != Korv::eOk) return f->filerStatus();
            e.attribute = std::make_unique<KvDbAttribute>();
            if (Korv::ErrorStatus es = e.attribute->dwgInFields(f); es != Korv::eOk) return es;
            c.push_back(std::move(e));
        }
    }
    mContainers = std::move(read);
    return f->filerStatus();
}

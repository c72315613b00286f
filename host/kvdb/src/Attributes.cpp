// Attribute definitions, attributes and the attributes a block reference owns.
#include "kvdb/KvDbAttribute.h"

#include <cmath>
#include <cwctype>

#include "KvDbImp.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbXrefObjectId.h"
#include "kvdb/resbuf.h"

KV_DEFINE_MEMBERS_CREATABLE(KvDbAttributeDefinition, KvDbText, 0, 0, 0, L"ATTDEF", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbAttribute, KvDbText, 0, 0, 0, L"ATTRIB", nullptr)

namespace {
constexpr Korv::Int16 kAttributeVersion = 1;

// Tags are words in capitals: empty tags and tags with blanks are refused.
bool normalTag(const wchar_t* tag, std::wstring& out) {
    out.clear();
    if (!tag || !*tag) return false;
    for (const wchar_t* c = tag; *c; ++c) {
        if (std::iswspace(static_cast<wint_t>(*c))) return false;
        out += static_cast<wchar_t>(std::towupper(static_cast<wint_t>(*c)));
    }
    return true;
}

Korv::ErrorStatus readAttributeVersion(KvDbDwgFiler* f) {
    Korv::Int16 v = 0;
    if (f->readInt16(&v) != Korv::eOk) return f->filerStatus();
    return v < 1 || v > kAttributeVersion ? Korv::eNewerVersion : Korv::eOk;
}
} // namespace

namespace kvdbi {
void initAttributeClasses() {
    KvDbAttributeDefinition::rxInit();
    KvDbAttribute::rxInit();
}
} // namespace kvdbi

// ---- attribute definitions -------------------------------------------------------------
KvDbAttributeDefinition::KvDbAttributeDefinition() = default;
KvDbAttributeDefinition::KvDbAttributeDefinition(const KvGePoint3d& position, const wchar_t* text, const wchar_t* tag,
                                                 const wchar_t* prompt, KvDbObjectId style)
    : KvDbText(position, text, style), mPrompt(prompt ? prompt : L"") {
    (void)normalTag(tag, mTag); // a refused tag stays empty, as setTag would leave it
}
KvDbAttributeDefinition::~KvDbAttributeDefinition() = default;
wchar_t* KvDbAttributeDefinition::tag() const { return kvutNewString(tagConst()); }
wchar_t* KvDbAttributeDefinition::prompt() const { return kvutNewString(promptConst()); }
Korv::ErrorStatus KvDbAttributeDefinition::setTag(const wchar_t* tag) {
    std::wstring t;
    if (!normalTag(tag, t)) return Korv::eBadInput;
    KV_SET(mTag, t);
}
Korv::ErrorStatus KvDbAttributeDefinition::setPrompt(const wchar_t* prompt) {
    KV_SET(mPrompt, std::wstring(prompt ? prompt : L""));
}
Korv::ErrorStatus KvDbAttributeDefinition::setConstant(bool constant) { KV_SET(mConstant, constant); }
Korv::ErrorStatus KvDbAttributeDefinition::setInvisible(bool invisible) { KV_SET(mInvisible, invisible); }
Korv::ErrorStatus KvDbAttributeDefinition::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbText::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kAttributeVersion);
    f->writeString(mTag.c_str());
    f->writeString(mPrompt.c_str());
    f->writeBool(mConstant);
    f->writeBool(mInvisible);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbAttributeDefinition::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbText::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = readAttributeVersion(f); es != Korv::eOk) return es;
    f->readString(mTag);
    f->readString(mPrompt);
    f->readBool(&mConstant);
    f->readBool(&mInvisible);
    return f->filerStatus();
}

// ---- attributes ---------------------------------------------------------------------------
KvDbAttribute::KvDbAttribute() = default;
KvDbAttribute::KvDbAttribute(const KvGePoint3d& position, const wchar_t* text, const wchar_t* tag, KvDbObjectId style)
    : KvDbText(position, text, style) {
    (void)normalTag(tag, mTag); // a refused tag stays empty, as setTag would leave it
}
KvDbAttribute::~KvDbAttribute() = default;
wchar_t* KvDbAttribute::tag() const { return kvutNewString(tagConst()); }
Korv::ErrorStatus KvDbAttribute::setTag(const wchar_t* tag) {
    std::wstring t;
    if (!normalTag(tag, t)) return Korv::eBadInput;
    KV_SET(mTag, t);
}
Korv::ErrorStatus KvDbAttribute::setInvisible(bool invisible) { KV_SET(mInvisible, invisible); }
Korv::ErrorStatus KvDbAttribute::setAttributeFromBlock(const KvDbAttributeDefinition* d,
                                                       const KvGeMatrix3d& blockToWorld) {
    if (!d) return Korv::eBadInput;
    assertWriteEnabled();
    mTag = d->tagConst();
    mInvisible = d->isInvisible();
    KvGePoint3d p = d->position(), a = d->alignmentPoint();
    p.transformBy(blockToWorld);
    a.transformBy(blockToWorld);
    // Each setter below only stores a value read from a valid definition.
    (void)setTextString(d->textStringConst());
    (void)setTextStyle(d->textStyle());
    (void)setHeight(d->height());
    (void)setWidthFactor(d->widthFactor());
    (void)setOblique(d->oblique());
    (void)setHorizontalMode(d->horizontalMode());
    (void)setVerticalMode(d->verticalMode());
    (void)setPosition(p);
    (void)setAlignmentPoint(a);
    const KvGeVector3d x = KvGeVector3d(std::cos(d->rotation()), std::sin(d->rotation()), 0).transformBy(blockToWorld);
    (void)setRotation(std::atan2(x.y, x.x));
    return Korv::eOk;
}
Korv::ErrorStatus KvDbAttribute::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbText::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kAttributeVersion);
    f->writeString(mTag.c_str());
    f->writeBool(mInvisible);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbAttribute::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbText::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = readAttributeVersion(f); es != Korv::eOk) return es;
    f->readString(mTag);
    f->readBool(&mInvisible);
    return f->filerStatus();
}

// ---- the attributes of a block reference --------------------------------------------------
Korv::ErrorStatus KvDbBlockReference::appendAttribute(KvDbAttribute* a) {
    KvDbObjectId id;
    return appendAttribute(id, a);
}
Korv::ErrorStatus KvDbBlockReference::appendAttribute(KvDbObjectId& id, KvDbAttribute* a) {
    id.setNull();
    if (!a || !a->isNewObject()) return Korv::eBadInput;
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    if (!database()) {
        assertWriteEnabled();
        mLocalAttributes.push_back(a);
        return Korv::eOk;
    }
    if (Korv::ErrorStatus es = kvdbi::appendObject(database(), a, objectId(), id); es != Korv::eOk) return es;
    assertWriteEnabled();
    mAttributeIds.push_back(id);
    a->close();
    return Korv::eOk;
}
KvDbObjectIterator* KvDbBlockReference::attributeIterator() const {
    assertReadEnabled();
    std::vector<KvDbObjectId> ids;
    for (const KvDbObjectId& id : mAttributeIds)
        if (!id.isErased()) ids.push_back(id);
    return new KvDbObjectIterator(ids);
}
int KvDbBlockReference::attributeCount() const {
    assertReadEnabled();
    if (!mLocalAttributes.empty()) return static_cast<int>(mLocalAttributes.size());
    int n = 0;
    for (const KvDbObjectId& id : mAttributeIds)
        if (!id.isErased()) ++n;
    return n;
}
KvDbAttribute* KvDbBlockReference::attributeAt(int index) const {
    assertReadEnabled();
    return index >= 0 && index < static_cast<int>(mLocalAttributes.size())
               ? mLocalAttributes[static_cast<size_t>(index)]
               : nullptr;
}
void KvDbBlockReference::joinDatabase() {
    if (!database() || mLocalAttributes.empty()) return;
    std::vector<KvDbAttribute*> local;
    local.swap(mLocalAttributes);
    for (KvDbAttribute* a : local) {
        KvDbObjectId id;
        if (kvdbi::appendObject(database(), a, objectId(), id) != Korv::eOk) {
            delete a;
            continue;
        }
        mAttributeIds.push_back(id);
        a->close();
    }
}
Korv::ErrorStatus KvDbBlockReference::subErase(bool erasing) {
    for (const KvDbObjectId& id : mAttributeIds)
        (void)kvdbi::eraseOwned(id, erasing); // one already erased needs nothing more
    return KvDbEntity::subErase(erasing);
}
// Moves the attributes with the reference (those in memory and those in its drawing).
void KvDbBlockReference::transformAttributes(const KvGeMatrix3d& m) {
    for (KvDbAttribute* a : mLocalAttributes) (void)a->transformBy(m); // texts take any transform
    for (const KvDbObjectId& id : mAttributeIds) {
        if (id.isErased() || !kvdbi::objectOf(id)) continue;
        KvDbObject* o = nullptr;
        if (kvdbOpenObject(o, id, KvDb::kForWrite, true) != Korv::eOk) continue;
        (void)KvDbEntity::cast(o)->transformBy(m); // texts take any transform
        o->close();
    }
}
void KvDbBlockReference::deleteLocalAttributes() {
    for (KvDbAttribute* a : mLocalAttributes) delete a;
    mLocalAttributes.clear();
}
// References filed before they owned attributes end after their normal.
void KvDbBlockReference::attributesOut(KvDbDwgFiler* f) const {
    const bool file = f->filerType() == KvDb::kFileFiler;
    Korv::UInt32 n = 0;
    for (const KvDbObjectId& id : mAttributeIds)
        if (!file || !id.isErased()) ++n;
    if (n == 0 && file) return;
    f->writeUInt32(n);
    for (const KvDbObjectId& id : mAttributeIds)
        if (!file || !id.isErased()) f->writeHardOwnershipId(id);
}
Korv::ErrorStatus KvDbBlockReference::attributesIn(KvDbDwgFiler* f) {
    mAttributeIds.clear();
    if (f->filerStatus() != Korv::eOk || f->bytesLeft() == 0) return f->filerStatus();
    Korv::UInt32 n = 0;
    if (f->readUInt32(&n) != Korv::eOk) return f->filerStatus();
    if (Korv::ErrorStatus es = kvdbCheckCount(f, n, 8); es != Korv::eOk) return es;
    for (Korv::UInt32 i = 0; i < n; ++i) {
        KvDbHardOwnershipId id;
        if (f->readHardOwnershipId(&id) != Korv::eOk) return f->filerStatus();
        if (!id.isNull()) mAttributeIds.push_back(id);
    }
    return f->filerStatus();
}

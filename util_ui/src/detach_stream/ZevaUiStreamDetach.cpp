/// \file The detach stream's class, its routing of produced entities into groups and its
/// entity-level operations.
#include "ZevaUtilUi/ZevaUiStreamDetach.h"

#include <cwctype>

#include "ZevaBaseDb/ZevaDbRx.h"
#include "kvdb/KvDbAttribute.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbPolyFaceMesh.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbDimensionGroup.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelbase/QelDbGeo.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeRing.h"

ZEVA_DEFINE_RX(ZevaUiStreamDetach, newKvRxClass(L"ZevaUiStreamDetach", L"QelStreamKorv", 80,
                                                [] { return static_cast<KvRxObject*>(new ZevaUiStreamDetach()); }))

bool ZevaUiStreamDetach::sRouteToCurveGroup = false;

namespace {

bool sdIsExactly(const KvRxObject* object, KvRxClass* cls) {
    return object != nullptr && cls != nullptr && object->isA() == cls;
}

bool sdIsExactlyNamed(const KvRxObject* object, const wchar_t* className) {
    return sdIsExactly(object, kvrxFindKvRxClass(className));
}

bool sdEqualsNoCase(const wchar_t* a, const wchar_t* b) {
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (std::towupper(*a) != std::towupper(*b)) return false;
    return *a == *b;
}

// The curves that the base draws into the curve group instead of a group of their own.
bool sdIsPlainCurve(const KvDbEntity* e) {
    return sdIsExactly(e, KvDbPolyline::desc()) || sdIsExactly(e, KvDb3dPolyline::desc()) ||
           sdIsExactly(e, KvDb2dPolyline::desc()) || sdIsExactly(e, KvDbFace::desc()) ||
           sdIsExactly(e, KvDbLine::desc()) || sdIsExactly(e, KvDbArc::desc()) ||
           sdIsExactly(e, KvDbPolyFaceMesh::desc());
}

// Sets a flag for one scope and puts the old value back on every path.
class SdFlagScope {
public:
    SdFlagScope(bool& flag, bool value) : mFlag(flag), mSaved(flag) { mFlag = value; }
    ~SdFlagScope() { mFlag = mSaved; }
    SdFlagScope(const SdFlagScope&) = delete;
    SdFlagScope& operator=(const SdFlagScope&) = delete;

private:
    bool& mFlag;
    bool mSaved;
};

void sdDeleteGroup(ZevaUiStreamDetach::Group* group) {
    if (group == nullptr) return;
    for (KvDbEntity* e : *group) {
        if (e == nullptr) continue;
        if (e->objectId().isNull()) delete e; // never appended: still ours
    }
    group->clear();
}

} // namespace

ZevaUiStreamDetach::ZevaUiStreamDetach() : mCurveGroup(std::make_unique<Group>()) { mClipRings.reserve(8); }

ZevaUiStreamDetach::ZevaUiStreamDetach(KvDbDatabase* db, KvDbBlockTableRecord* targetBlock)
    : mTargetBlock(targetBlock), mCurveGroup(std::make_unique<Group>()) {
    setDatabase(db);
    mClipRings.reserve(8);
    mBodies.init();
    mLastBody = &mBodies;
    const KvGeVector3d view = QelDispRepManager::currentViewDirection();
    if (!view.isCodirectionalTo(KvGeVector3d::kZAxis)) mViewMatrix = KvGeMatrix3d::worldToPlane(view);
    if (db != nullptr) {
        // What the stream draws without a pushed layer or linetype takes the drawing's current ones.
        pushLayer(db->clayer());
        pushLinetype(db->byLayerLinetype());
        mPushedBase = true;
    }
    sRouteToCurveGroup = false;
    mSourceId = KvDbObjectId();
}

ZevaUiStreamDetach::~ZevaUiStreamDetach() {
    if (mPushedBase) {
        popLinetype();
        popLayer();
    }
    for (const auto& group : mSourceGroups)
        if (group.get() == mCurrentGroup.get()) (void)mCurrentGroup.release(); // owned by the source groups
    sdDeleteGroup(mCurrentGroup.get());
    sdDeleteGroup(mCurveGroup.get());
    for (auto& group : mSourceGroups) sdDeleteGroup(group.get());
    if (!mFinished)
        for (KvDbEntity* e : mOutputBlocks) delete e; // references not posted yet
    releaseBodies();
}

void ZevaUiStreamDetach::addOutput(KvDbEntity* entity) {
    if (entity == nullptr) return;
    if (mDropText && KvDbText::cast(entity) != nullptr) {
        delete entity;
        return;
    }
    Group* group = sRouteToCurveGroup ? mCurveGroup.get() : mCurrentGroup.get();
    if (group == nullptr) {
        delete entity; // nobody would own it
        return;
    }
    group->push_back(entity);
    if (!sdIsExactly(entity, KvDbAttributeDefinition::desc())) {
        mAllOutput.push_back(entity);
        extendGripBox(entity, mOutputBox);
    }
}

void ZevaUiStreamDetach::selectSourceGroup() {
    if (!mGroupBySource) return;
    for (size_t i = 0; i < mSourceGroupIds.size(); ++i) {
        if (mSourceGroupIds[i] == mSourceId) {
            if (mCurrentGroup != nullptr && !isSourceGroup(mCurrentGroup.get())) closeGroup(mCurrentGroup);
            (void)mCurrentGroup.release(); // the source groups own their groups
            mCurrentGroup.reset(mSourceGroups[i].get());
            return;
        }
    }
    mSourceGroups.push_back(std::make_unique<Group>());
    mSourceGroupIds.push_back(mSourceId);
    if (mCurrentGroup != nullptr && !isSourceGroup(mCurrentGroup.get())) closeGroup(mCurrentGroup);
    (void)mCurrentGroup.release();
    mCurrentGroup.reset(mSourceGroups.back().get());
}

bool ZevaUiStreamDetach::isSourceGroup(const Group* group) const {
    for (const auto& g : mSourceGroups)
        if (g.get() == group) return true;
    return false;
}

void ZevaUiStreamDetach::closeGroup(std::unique_ptr<Group>& group) {
    if (group == nullptr) return;
    if (!group->empty()) {
        if (KvDbBlockReference* reference = makeGroupBlock(*group)) mOutputBlocks.push_back(reference);
    }
    sdDeleteGroup(group.get());
    group.reset();
}

void ZevaUiStreamDetach::stream(const KvDbEntity* entity) {
    if (entity == nullptr) return;
    if (mCurrentGroup != nullptr && !mInMultiViewBlock) closeGroup(mCurrentGroup);
    if (mCurrentGroup == nullptr) mCurrentGroup = std::make_unique<Group>();

    const KvDbEntity* object = currentObject();
    const bool inMvReference = sdIsExactly(object, QelDbMvBlockRef::desc());
    const KvGeMatrix3d m = inMvReference ? KvGeMatrix3d::kIdentity : currentTransform();

    if (QelDbEntity::cast(entity) != nullptr) {
        if (sdIsExactly(entity, QelDbDimensionGroup::desc())) return;
        SdFlagScope mv(mInMultiViewBlock, mInMultiViewBlock || sdIsExactly(entity, QelDbMvBlockRef::desc()));
        try {
            QelStreamKorv::stream(entity);
        } catch (...) {
            // What the object drew before it failed stays; the detach goes on with the next one.
        }
        return;
    }

    if (sdIsExactlyNamed(entity, L"KvDbLight")) return;
    if (object == nullptr && !sdIsExactly(entity, KvDbLine::desc())) return;
    if (sdIsExactly(entity, KvDbAttributeDefinition::desc()) && inMvReference) {
        const KvDbAttributeDefinition* definition = KvDbAttributeDefinition::cast(entity);
        // The host keeps tags in capitals, so the placeholder tag is compared without case.
        if (std::wstring(definition->promptConst()) == L"Prompt" && sdEqualsNoCase(definition->tagConst(), L"Tag"))
            return;
    }

    KvDbText* kept = nullptr;
    bool copied = true;
    if (sdIsExactly(entity, KvDbAttribute::desc())) {
        const KvDbAttribute* attribute = KvDbAttribute::cast(entity);
        auto* text = new KvDbText();
        double s = 1.0;
        if (inMvReference) s = QelDbMvBlockRef::cast(object)->scaleFactors().sx;
        // The reference has placed its attributes already; only their height is the definition's
        // and takes the reference's scale.
        (void)text->setPosition(attribute->position());
        (void)text->setNormal(attribute->normal());
        (void)text->setOblique(attribute->oblique());
        (void)text->setRotation(attribute->rotation());
        (void)text->setHeight(attribute->height() * s);
        (void)text->setWidthFactor(attribute->widthFactor());
        copied = text->setTextString(attribute->textStringConst()) == Korv::eOk;
        (void)text->setTextStyle(attribute->textStyle());
        (void)text->setHorizontalMode(attribute->horizontalMode());
        (void)text->setVerticalMode(attribute->verticalMode());
        (void)text->setAlignmentPoint(attribute->alignmentPoint());
        kept = text;
    } else {
        KvRxObject* copy = nullptr;
        try {
            copy = entity->clone();
        } catch (...) {
            copy = nullptr;
        }
        KvDbEntity* clone = KvDbEntity::cast(copy);
        if (clone == nullptr) {
            delete copy;
            return;
        }
        if (KvDbDimension* dimension = KvDbDimension::cast(clone)) (void)dimension->setDimBlockId(KvDbObjectId());
        (void)clone->transformBy(m); // classes that cannot move stay as they are
        (void)clone->transformBy(mViewMatrix);
        if (sdIsPlainCurve(entity)) {
            delete clone;
            SdFlagScope route(sRouteToCurveGroup, true);
            QelStreamKorv::stream(entity);
            return;
        }
        if (KvDbMText* mtext = KvDbMText::cast(clone); mtext != nullptr && sdIsExactly(clone, KvDbMText::desc())) {
            if (inMvReference) (void)mtext->transformBy(currentTransform());
            KvGePoint3d location = mtext->location();
            location.z = 0.0;
            (void)mtext->setLocation(location);
            if (!currentLayer().isNull() && currentLayer().isValid()) (void)mtext->setLayer(currentLayer(), true);
            addOutput(mtext);
            return;
        }
        if (sdIsExactly(clone, KvDbText::desc())) {
            kept = KvDbText::cast(clone);
            // A text of a multi-view block's view is in block coordinates, unlike the reference's
            // attributes, so it takes the reference's placement as the multi-line text does.
            // The height takes the reference's scale here, whatever the placement makes of it
            // (an uneven scale leaves the text's height as it was).
            if (inMvReference) {
                const double height = kept->height();
                (void)kept->transformBy(currentTransform());
                (void)kept->setHeight(height * QelDbMvBlockRef::cast(object)->scaleFactors().sx);
            }
            KvGePoint3d position = kept->position();
            position.z = 0.0;
            (void)kept->setPosition(position);
        } else {
            delete clone;
            QelStreamKorv::stream(entity);
            return;
        }
    }
    if (!copied) {
        delete kept;
        return;
    }
    if (!currentLayer().isNull() && currentLayer().isValid()) (void)kept->setLayer(currentLayer(), true);
    addOutput(kept);
}

void ZevaUiStreamDetach::streamBlockContents(const KvDbEntity* object, const std::vector<const KvDbEntity*>& entities) {
    const KvDbEntity* current = currentObject();
    mDistortedBlock =
        current != nullptr && !currentTransform().isUniScaledOrtho() &&
        (sdIsExactly(current, KvDbBlockReference::desc()) || sdIsExactly(current, QelDbMvBlockRef::desc()));
    if (!mDistortedBlock) {
        QelStreamKorv::streamBlockContents(object, entities);
        return;
    }
    // Texts cannot follow an uneven scale: each entity of the list is drawn by the base instead,
    // whose text primitives follow the transform. A second drawing of the block (with its texts
    // dropped) would only repeat every other entity, so there is none.
    for (const KvDbEntity* e : entities) {
        if (e == nullptr) continue;
        QelStreamEntProps props;
        props.layer = e->layerId();
        props.colorIndex = e->colorIndex();
        props.linetype = e->linetypeId();
        pushEntityProps(props);
        QelStreamKorv::stream(e);
        popEntityProps();
    }
}

#pragma once
/// \file What slabs and roof slabs share beyond their outline and thickness:
/// components layered from the top, interference items, body modifiers, edge
/// overhangs, and the body queries built from them (register "slab bodies").
#include <vector>

#include "kvbase/KvArray.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelprofile/QelGeProfile.h"

class KvDbDatabase;
class KvDbDwgFiler;
class QelDbGeo;

class KV_EXPORT QelSlabParts {
public:
    std::vector<QelSlabComponent> components;
    std::vector<QelInterferenceItem> items;
    std::vector<QelBodyModifier> modifiers;
    /// Overhang of each outline edge (missing entries are 0).
    std::vector<double> overhangs;
    /// The second body-part list: the parts the object shows where it meets other objects
    /// (register "body-part lists").
    QelBodyPartList joinParts;
    /// Not filed: for a copy outside any drawing, the drawing of its original, whose rules
    /// (faceting, the framework switch) the copy follows.
    const KvDbDatabase* copiedFrom = nullptr;

    /// The drawing whose rules the owner follows: its own, else the one it was copied from.
    const KvDbDatabase* rulesDrawing(const QelDbGeo* owner) const;

    /// The components in effect: the own ones, or one "Slab" over the base thickness.
    std::vector<QelSlabComponent> effective(double baseThickness) const;
    /// The sum of the component thicknesses (the base thickness without components).
    double overallThickness(double baseThickness) const;
    /// -1 for another index.
    double componentThickness(int index, double baseThickness) const;
    /// Depth of the component's top below the slab's top; -1 for another index.
    double componentOffset(int index, double baseThickness) const;
    double overhang(int edge) const;

    /// The list emptied (what it held is not freed), then one new body per
    /// component (null for one of thickness 0) in the owner's
    /// coordinates: the outline's prism at the component's depth, with `cutHoles`
    /// the outline's clockwise rings cut out, with `interference` the bodies of
    /// the kind-1 items' objects cut out, with `modifiers` the body modifiers
    /// applied. 153 when the modeler fails.
    [[nodiscard]] Korv::ErrorStatus componentBodies(const QelDbGeo* owner, const QelGeProfile& outline,
                                                    double baseThickness, KvArray<Volumod::Body*>& bodies,
                                                    bool interference, bool applyModifiers, bool cutHoles) const;
    /// The union of the component bodies.
    [[nodiscard]] Korv::ErrorStatus shrinkWrapBody(const QelDbGeo* owner, const QelGeProfile& outline,
                                                   double baseThickness, Volumod::Body& body, bool interference,
                                                   bool applyModifiers, bool cutHoles) const;

    /// The parts applied to the whole body: the body modifiers of no component, then
    /// `joinParts` (1 taken away, 0 and 2 added). Nothing without parts; 153 when the modeler fails.
    [[nodiscard]] Korv::ErrorStatus applyParts(double baseThickness, Volumod::Body& body) const;
    /// One body of the owner (owner coordinates) after what the switches ask: `applyModifiers`
    /// applies every body modifier whatever its component, `interference` subtracts the
    /// bodies of the kind-1 interference items it overlaps. 153 when the modeler fails.
    [[nodiscard]] Korv::ErrorStatus finishBody(const QelDbGeo* owner, Volumod::Body& body, bool interference,
                                               bool applyModifiers) const;
    /// The outline without its holes (its counter-clockwise rings).
    static QelGeProfile outerRings(const QelGeProfile& outline);

    void dwgOut(KvDbDwgFiler* filer) const;
    [[nodiscard]] Korv::ErrorStatus dwgIn(KvDbDwgFiler* filer);
};

/// The members slabs and roof slabs declare over their QelSlabParts `mParts`
/// (outline `mOutline`, base thickness `mThickness`); STYLE is their style class.
#define QELARCH_SLAB_PARTS_MEMBERS(STYLE)                                                                              \
    const std::vector<QelSlabComponent>& slabComponents() const {                                                      \
        assertReadEnabled();                                                                                           \
        return mParts.components;                                                                                      \
    }                                                                                                                  \
    /** 3 for a negative or non-finite thickness or an identifier used twice. */                                       \
    [[nodiscard]] Korv::ErrorStatus setSlabComponents(const std::vector<QelSlabComponent>& comps);                     \
    /** Takes the style's components over and makes it the object's style; 3 for a null style. */                      \
    [[nodiscard]] Korv::ErrorStatus applyStyle(const STYLE* style);                                                    \
    double overallThickness(double baseThickness) const { return mParts.overallThickness(baseThickness); }             \
    double componentThickness(int index, double baseThickness) const {                                                 \
        return mParts.componentThickness(index, baseThickness);                                                        \
    }                                                                                                                  \
    double componentOffset(int index, double baseThickness) const {                                                    \
        return mParts.componentOffset(index, baseThickness);                                                           \
    }                                                                                                                  \
    int componentIndexOfId(Korv::UInt16 id) const { return qelarch::componentIndexOfId(mParts.components, id); }       \
    int numInterferenceItems() const {                                                                                 \
        assertReadEnabled();                                                                                           \
        return static_cast<int>(mParts.items.size());                                                                  \
    }                                                                                                                  \
    /** Null outside the range. */                                                                                     \
    const QelInterferenceItem* interferenceItem(int index) const;                                                      \
    /** 3 for a null object. */                                                                                        \
    [[nodiscard]] Korv::ErrorStatus addInterferenceItem(int kind, KvDbObjectId object);                                \
    /** 8 outside the range; 2 while the drawing's switch is off. */                                                   \
    [[nodiscard]] Korv::ErrorStatus removeInterferenceItem(int index);                                                 \
    /** The number of the outline ring at a position: 0 the outline, then 1, 2 ... the holes in the order they         \
        were added; numbers stay when other rings are removed. -1 outside the range. */                                \
    int ringNumber(int index) const;                                                                                   \
    /** Adds a hole (made clockwise) numbered one above the highest number; 3 for an invalid ring. */                  \
    [[nodiscard]] Korv::ErrorStatus addHoleRing(const QelGeRing& ring);                                                \
    /** Removes the ring at the position, the others keeping their numbers: 8 outside the range, 3 for the             \
        outline (position 0), 2 while the switch of the drawing (or of the original's drawing) is off. */              \
    [[nodiscard]] Korv::ErrorStatus removeRing(int index);                                                             \
    /** Brings the geometry up to date after a change (bodies are made on demand: nothing to do). */                   \
    [[nodiscard]] Korv::ErrorStatus updateGeometry() {                                                                 \
        assertWriteEnabled();                                                                                          \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    int numBodyModifiers() const {                                                                                     \
        assertReadEnabled();                                                                                           \
        return static_cast<int>(mParts.modifiers.size());                                                              \
    }                                                                                                                  \
    const QelBodyModifier* bodyModifier(int index) const;                                                              \
    /** 3 for another operation code or an empty body. */                                                              \
    [[nodiscard]] Korv::ErrorStatus addBodyModifier(int opCode, Korv::UInt16 componentId, const Volumod::Body& body);  \
    /** The body-part lists: 0 the body modifiers, 1 the parts shown where the object meets others; an empty           \
        list for another number. */                                                                                    \
    const QelBodyPartList& bodyParts(int list) const;                                                                  \
    /** Appends to list 0 (as addBodyModifier for no component) or 1; 3 for another list, code or an empty body. */    \
    [[nodiscard]] Korv::ErrorStatus addBodyPart(int list, int opCode, const Volumod::Body& body);                      \
    double edgeOverhang(int edge) const {                                                                              \
        assertReadEnabled();                                                                                           \
        return mParts.overhang(edge);                                                                                  \
    }                                                                                                                  \
    /** 3 for a value that is not finite. */                                                                           \
    [[nodiscard]] Korv::ErrorStatus setEdgeOverhangs(const std::vector<double>& overhangs);                            \
    /** Switches: i interference items, fs and sf change nothing in the stand-in, bm body modifiers, h holes. */       \
    [[nodiscard]] Korv::ErrorStatus getComponentBodies(KvArray<Volumod::Body*>& bodies, bool i, bool fs, bool bm,      \
                                                       bool h) const;                                                  \
    [[nodiscard]] Korv::ErrorStatus getShrinkWrapBody(Volumod::Body& body, bool i, bool fs, bool sf, bool bm, bool h)  \
        const;                                                                                                         \
    /** The object's plane: its XY plane at z = 0, normal its Z axis (world). */                                       \
    KvGeVector3d normal() const;                                                                                       \
    KvGePlane plane() const;

#define QELARCH_SLAB_PARTS_DEFINE(CLASS, STYLE)                                                                        \
    Korv::ErrorStatus CLASS::setSlabComponents(const std::vector<QelSlabComponent>& comps) {                           \
        QelSlabParts next = mParts;                                                                                    \
        if (Korv::ErrorStatus es = qelarch::setPartsComponents(next, comps); es != Korv::eOk) return es;               \
        assertWriteEnabled();                                                                                          \
        mParts = std::move(next);                                                                                      \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS::applyStyle(const STYLE* style) {                                                          \
        if (style == nullptr) return Korv::eBadInput;                                                                  \
        if (!style->slabComponents().empty())                                                                          \
            if (Korv::ErrorStatus es = setSlabComponents(style->slabComponents()); es != Korv::eOk) return es;         \
        return setStyleId(style->objectId());                                                                          \
    }                                                                                                                  \
    const QelInterferenceItem* CLASS::interferenceItem(int index) const {                                              \
        assertReadEnabled();                                                                                           \
        return index >= 0 && index < numInterferenceItems() ? &mParts.items[static_cast<size_t>(index)] : nullptr;     \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS::addInterferenceItem(int kind, KvDbObjectId object) {                                      \
        if (object.isNull()) return Korv::eBadInput;                                                                   \
        assertWriteEnabled();                                                                                          \
        mParts.items.push_back({kind, object});                                                                        \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    int CLASS::ringNumber(int index) const {                                                                           \
        assertReadEnabled();                                                                                           \
        const QelGeRing* ring = mOutline.ringAt(index);                                                                \
        return ring != nullptr ? ring->id() : -1;                                                                      \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS::addHoleRing(const QelGeRing& ring) {                                                      \
        if (!ring.isValid()) return Korv::eBadInput;                                                                   \
        assertWriteEnabled();                                                                                          \
        qelarch::addNumberedHole(mOutline, ring);                                                                      \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS::removeRing(int index) {                                                                   \
        if (index < 0 || index >= mOutline.numRings()) return Korv::eInvalidIndex;                                     \
        if (index == 0) return Korv::eBadInput;                                                                        \
        if (!qelarch::isDrawingSwitchOn(mParts.rulesDrawing(this))) return Korv::eNotApplicable;                       \
        assertWriteEnabled();                                                                                          \
        return mOutline.removeRingAt(index);                                                                           \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS::removeInterferenceItem(int index) {                                                       \
        if (index < 0 || index >= numInterferenceItems()) return Korv::eInvalidIndex;                                  \
        if (!qelarch::isDrawingSwitchOn(mParts.rulesDrawing(this))) return Korv::eNotApplicable;                       \
        assertWriteEnabled();                                                                                          \
        mParts.items.erase(mParts.items.begin() + index);                                                              \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    const QelBodyModifier* CLASS::bodyModifier(int index) const {                                                      \
        assertReadEnabled();                                                                                           \
        return index >= 0 && index < numBodyModifiers() ? &mParts.modifiers[static_cast<size_t>(index)] : nullptr;     \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS::addBodyModifier(int opCode, Korv::UInt16 componentId, const Volumod::Body& body) {        \
        if (opCode < QelBodyModifier::kAdd || opCode > QelBodyModifier::kReplace || body.isNull())                     \
            return Korv::eBadInput;                                                                                    \
        assertWriteEnabled();                                                                                          \
        QelBodyModifier m;                                                                                             \
        m.opCode = opCode;                                                                                             \
        m.componentId = componentId;                                                                                   \
        m.body = body;                                                                                                 \
        mParts.modifiers.push_back(std::move(m));                                                                      \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    const QelBodyPartList& CLASS::bodyParts(int list) const {                                                          \
        static const QelBodyPartList kNone;                                                                            \
        assertReadEnabled();                                                                                           \
        return list == 0 ? mParts.modifiers : list == 1 ? mParts.joinParts : kNone;                                    \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS::addBodyPart(int list, int opCode, const Volumod::Body& body) {                            \
        if (list == 0) return addBodyModifier(opCode, 0, body);                                                        \
        if (list != 1) return Korv::eBadInput;                                                                         \
        assertWriteEnabled();                                                                                          \
        return qelarch::addBodyPart(mParts.joinParts, opCode, body);                                                   \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS::setEdgeOverhangs(const std::vector<double>& overhangs) {                                  \
        for (double o : overhangs)                                                                                     \
            if (!std::isfinite(o)) return Korv::eBadInput;                                                             \
        assertWriteEnabled();                                                                                          \
        mParts.overhangs = overhangs;                                                                                  \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS::getComponentBodies(KvArray<Volumod::Body*>& bodies, bool i, bool, bool bm, bool h)        \
        const {                                                                                                        \
        return mParts.componentBodies(this, mOutline, mThickness, bodies, i, bm, h);                                   \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS::getShrinkWrapBody(Volumod::Body& body, bool i, bool, bool, bool bm, bool h) const {       \
        return mParts.shrinkWrapBody(this, mOutline, mThickness, body, i, bm, h);                                      \
    }                                                                                                                  \
    KvGeVector3d CLASS::normal() const {                                                                               \
        const KvGeMatrix3d m = getEcs();                                                                               \
        return KvGeVector3d(m(0, 2), m(1, 2), m(2, 2)).normal();                                                       \
    }                                                                                                                  \
    KvGePlane CLASS::plane() const { return KvGePlane(location(), normal()); }

namespace qelarch {
/// Appends a copy of the ring, made clockwise, numbered one above the profile's highest number.
KV_EXPORT void addNumberedHole(QelGeProfile& outline, const QelGeRing& ring);
/// Sets the parts' components (identifiers given out as styles do); 3 when refused.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus setPartsComponents(QelSlabParts& parts,
                                                             const std::vector<QelSlabComponent>& comps);
} // namespace qelarch

#pragma once
/// \file Wall, slab and roof-slab styles with the geometry of their components.
///
/// Each component has a stable 16-bit identifier: a component given without one
/// (0) gets the next one the style has not given out, and identifiers stay with
/// their components when the list changes. Objects take the components over
/// from their style (QelDbWall::applyStyle, QelDbSlab::applyStyle ...).
#include <vector>

#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbStyles.h"

/// The components of a style with the identifiers it gives out (defined for
/// QelWallComponent and QelSlabComponent).
template <class Comp>
class KV_EXPORT QelComponentTable {
public:
    const std::vector<Comp>& components() const { return mComps; }
    /// 3 for a negative or non-finite size or offset, or an identifier used twice.
    [[nodiscard]] Korv::ErrorStatus set(const std::vector<Comp>& comps);
    void dwgOut(KvDbDwgFiler* filer) const;
    [[nodiscard]] Korv::ErrorStatus dwgIn(KvDbDwgFiler* filer);

private:
    std::vector<Comp> mComps;
    Korv::UInt16 mNextId = 1;
};
using QelSlabComponentTable = QelComponentTable<QelSlabComponent>;

/// A component's width or edge offset as its wall style defines it: a constant, or the
/// wall's base width times a factor plus a constant.
struct QelWallStyleExpression {
    bool byBaseWidth = false;
    double factor = 0.0;
    double constant = 0.0;
    bool usesBaseWidth() const { return byBaseWidth; }
    /// The expression's value for a wall of that base width.
    double value(double baseWidth) const { return byBaseWidth ? baseWidth * factor + constant : constant; }
};

class KV_EXPORT QelDbWallStyle : public QelDbStyle {
public:
    KV_DECLARE_MEMBERS(QelDbWallStyle);
    QelDbWallStyle();
    ~QelDbWallStyle() override;
    /// The components, the first one on the left (+Y) side.
    const std::vector<QelWallComponent>& wallComponents() const {
        assertReadEnabled();
        return mTable.components();
    }
    /// 3 for a negative or non-finite width or offset, or an identifier used twice.
    [[nodiscard]] Korv::ErrorStatus setWallComponents(const std::vector<QelWallComponent>& comps);
    /// Index of the component with the identifier; -1 when there is none.
    int componentIndexOfId(Korv::UInt16 id) const;
    /// Whether the component's width, or its edge offset, is defined by the wall's base width
    /// (register "wall settings"): 1 yes, 0 no, -1 for another index.
    int widthDefinedByBaseWidth(int index) const;
    int edgeOffsetDefinedByBaseWidth(int index) const;
    /// The width across all components for a wall of the base width.
    double totalWidth(double baseWidth) const;
    /// The width and the edge-offset expression of a component; false (expression untouched)
    /// for another index.
    bool componentWidthExpression(int index, QelWallStyleExpression& expression) const;
    bool componentEdgeOffsetExpression(int index, QelWallStyleExpression& expression) const;
    /// The drawing's standard wall style: the style filed under "Standard", made (one component
    /// "Wall" defined by the base width) when the drawing has none; null without a drawing.
    static KvDbObjectId standardStyleId(KvDbDatabase* db);
    /// A unit change: the components' widths and edge offsets.
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    QelComponentTable<QelWallComponent> mTable;
};

#define QELARCH_DECLARE_SLAB_STYLE(NAME)                                                                               \
    class KV_EXPORT NAME : public QelDbStyle {                                                                         \
    public:                                                                                                            \
        KV_DECLARE_MEMBERS(NAME);                                                                                      \
        NAME();                                                                                                        \
        ~NAME() override;                                                                                              \
        const std::vector<QelSlabComponent>& slabComponents() const {                                                  \
            assertReadEnabled();                                                                                       \
            return mTable.components();                                                                                \
        }                                                                                                              \
        [[nodiscard]] Korv::ErrorStatus setSlabComponents(const std::vector<QelSlabComponent>& comps);                 \
        int componentIndexOfId(Korv::UInt16 id) const;                                                                 \
        /** The components in effect for a base thickness (one "Slab" of it without own ones). */                      \
        int numComponentsFor(double baseThickness) const;                                                              \
        /** A component's thickness for a base thickness; -1 for another index. */                                     \
        double componentThickness(int index, double baseThickness) const;                                              \
        /** Height of a component's underside above the location along the normal; -1 for another index. */            \
        double componentOffsetFromLocation(int index, double baseThickness) const;                                     \
        /** A unit change: the components' thicknesses. */                                                             \
        [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;                                   \
        [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;                                     \
        [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;                              \
                                                                                                                       \
    private:                                                                                                           \
        QelSlabComponentTable mTable;                                                                                  \
    };
QELARCH_DECLARE_SLAB_STYLE(QelDbSlabStyle)
QELARCH_DECLARE_SLAB_STYLE(QelDbRoofSlabStyle)
#undef QELARCH_DECLARE_SLAB_STYLE

namespace qelarch {
/// Gives identifiers to the components without one (the next unused, counting
/// from `nextId`, which moves on) and checks that no identifier repeats (false).
template <class Comp>
bool assignComponentIds(std::vector<Comp>& comps, Korv::UInt16& nextId) {
    for (const Comp& c : comps)
        if (c.id >= nextId) nextId = static_cast<Korv::UInt16>(c.id + 1);
    for (Comp& c : comps)
        if (c.id == 0) c.id = nextId++;
    for (size_t i = 0; i < comps.size(); ++i)
        for (size_t j = i + 1; j < comps.size(); ++j)
            if (comps[i].id == comps[j].id) return false;
    return true;
}
/// Index of the component with the identifier; -1 when there is none.
template <class Comp>
int componentIndexOfId(const std::vector<Comp>& comps, Korv::UInt16 id) {
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].id == id) return static_cast<int>(i);
    return -1;
}
/// Slab and roof-slab layering: the components in effect for a base thickness (the own
/// ones, or one "Slab" of the base thickness), layered from the top down.
KV_EXPORT std::vector<QelSlabComponent> effectiveSlabComponents(const std::vector<QelSlabComponent>& own,
                                                                double baseThickness);
/// A component's thickness; -1 for another index.
KV_EXPORT double slabComponentThickness(const std::vector<QelSlabComponent>& own, int index, double baseThickness);
/// Height of a component's underside above the object's location along its normal: the
/// thicknesses of the components below it; -1 for another index.
KV_EXPORT double slabComponentOffsetFromLocation(const std::vector<QelSlabComponent>& own, int index,
                                                 double baseThickness);
} // namespace qelarch

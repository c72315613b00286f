#pragma once
/// \file Architecture dimensions: chains of dimension points, each point either
/// taken from an object it measures (associative) or fixed (manual), and the
/// per-dimension override object that suppresses points of a chain.
///
/// Geometry (register): the dimension lies in the plane through its location
/// with its normal; chain c's dimension line runs along the direction through
/// location + c × chain spacing × (normal × direction). Each measured point p
/// gives one extension-line record: p, p again (where the extension line
/// starts) and p projected onto its chain's line. A chain's records follow the
/// direction.
#include <vector>

#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "qelbase/QelDbGeo.h"

namespace QelDimensionBasicTypes {
/// One extension line: the measured point, the start of the extension line and
/// its end on the dimension line.
struct KV_EXPORT ExtensionLinePoints {
    KvGePoint3d points[3];
    const KvGePoint3d& first() const { return points[0]; }
    const KvGePoint3d& third() const { return points[2]; }
};
} // namespace QelDimensionBasicTypes

/// A dimension point named in an override.
class KV_EXPORT QelDimensionPoint {
public:
    QelDimensionPoint() = default;
    explicit QelDimensionPoint(const KvGePoint3d& position) : mPosition(position) {}
    const KvGePoint3d& position() const { return mPosition; }

private:
    KvGePoint3d mPosition;
};

class KV_EXPORT QelDbDimensionGroup : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbDimensionGroup);
    /// Layer key "DIMENSION".
    bool layerKey(std::wstring& key) const override;
    QelDbDimensionGroup();
    ~QelDbDimensionGroup() override;

    KvGePoint3d dimLocation() const {
        assertReadEnabled();
        return mLocation;
    }
    [[nodiscard]] Korv::ErrorStatus setDimLocation(const KvGePoint3d& location);
    KvGeVector3d direction() const {
        assertReadEnabled();
        return mDirection;
    }
    /// 3 for a null vector or one parallel to the normal.
    [[nodiscard]] Korv::ErrorStatus setDirection(const KvGeVector3d& direction);
    KvGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    [[nodiscard]] Korv::ErrorStatus setNormal(const KvGeVector3d& normal);
    /// Distance between the lines of consecutive chains (0.5 by default).
    double chainSpacing() const {
        assertReadEnabled();
        return mSpacing;
    }
    [[nodiscard]] Korv::ErrorStatus setChainSpacing(double spacing);

    int numChains() const {
        assertReadEnabled();
        return static_cast<int>(mChains.size());
    }
    /// Adds a point measured on an object (a point entity gives its position, a
    /// line both ends, an architecture object its location) to the chain; a
    /// chain index one past the last makes a new chain. 8 for other indexes,
    /// 3 for a null object.
    [[nodiscard]] Korv::ErrorStatus addMeasuredObject(int chain, const KvDbObjectId& object);
    /// Adds a fixed point to the chain (as addMeasuredObject for the index).
    [[nodiscard]] Korv::ErrorStatus addManualPoint(int chain, const KvGePoint3d& point);
    /// Finishes the chains: the dimension has at least one, and chains without
    /// points after the first are dropped.
    [[nodiscard]] Korv::ErrorStatus finishChains();
    /// The extension-line records of every chain, chain after chain. Objects
    /// that cannot be opened give no points.
    [[nodiscard]] Korv::ErrorStatus
    getExtensionLinePoints(std::vector<QelDimensionBasicTypes::ExtensionLinePoints>& records) const;
    /// The objects the dimension measures, chain after chain in the order of their points, each
    /// once; manual points give none.
    [[nodiscard]] Korv::ErrorStatus getMeasuredObjects(KvDbObjectIdArray& objects) const;
    /// Whether a conversion into manual dimensions has nothing to give and leaves the dimension as
    /// it is: it has fewer than two distinct extension-line points.
    bool isLeftUnchangedByManualConversion() const;
    /// The records of one chain; 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus
    getChainExtensionLinePoints(int chain, std::vector<QelDimensionBasicTypes::ExtensionLinePoints>& records) const;

    /// The standard style of the drawing ("Standard" in "QEL_DIM_STYLES") when
    /// it has one; the standard spacing.
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db);

    bool isAnnotative() const {
        assertReadEnabled();
        return mAnnotative;
    }
    [[nodiscard]] Korv::ErrorStatus setAnnotative(bool annotative);
    /// The annotation scale (1 by default); 3 for one that is not positive.
    double annotationScale() const {
        assertReadEnabled();
        return mAnnotationScale;
    }
    [[nodiscard]] Korv::ErrorStatus setAnnotationScale(double scale);

    /// Lines for the extension lines and one aligned dimension per pair of
    /// neighbouring records of a chain.
    [[nodiscard]] Korv::ErrorStatus explode(KvArray<void*>& entitySet) const override;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    struct ChainPoint {
        KvDbObjectId object; ///< null for a manual point
        KvGePoint3d point;
    };
    [[nodiscard]] Korv::ErrorStatus chainFor(int chain, std::vector<ChainPoint>*& points);
    void updateEcs();
    /// Sets the direction or the normal: 3 for a null vector or one parallel to the other axis.
    [[nodiscard]] Korv::ErrorStatus setAxis(KvGeVector3d& axis, const KvGeVector3d& value, const KvGeVector3d& other);

    KvGePoint3d mLocation;
    KvGeVector3d mDirection{1, 0, 0}, mNormal{0, 0, 1};
    double mSpacing = 0.5, mAnnotationScale = 1.0;
    bool mAnnotative = false;
    std::vector<std::vector<ChainPoint>> mChains;
};

/// The overrides of one dimension, per chain: entries of kinds; entries of the
/// dimension-point kind name points removed from that chain. Filed in the
/// dimension's "QEL_OVERRIDES" dictionary.
class KV_EXPORT QelDbDimensionGroupOverride : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(QelDbDimensionGroupOverride);
    QelDbDimensionGroupOverride();
    ~QelDbDimensionGroupOverride() override;

    enum EntryKind : int { kTextEntry = 0, kDimensionPointEntry = 1 };
    struct Entry {
        int kind = kTextEntry;
        std::vector<QelDimensionPoint> points;
    };
    int numChains() const {
        assertReadEnabled();
        return static_cast<int>(mChains.size());
    }
    /// The chain's entries; empty for a chain without any.
    std::vector<Entry> entries(int chain) const;
    /// Appends an entry to the chain (chains up to it are made). 8 for a negative chain.
    [[nodiscard]] Korv::ErrorStatus addEntry(int chain, const Entry& entry);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::vector<std::vector<Entry>> mChains;
};

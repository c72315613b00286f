#pragma once
/// \file The stored take-off range and selection: named records of the drawing's
/// range and selection dictionaries. Getters need the record open for read,
/// setters for write (ZevaQntTakeOffAccess.cpp); filing, standard contents and
/// copies are in takeoff/.
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaBaseDb/QzDbPropSetsRange.h"
#include "kvdb/KvDbObject.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelRmCString.h"

class KvDbDatabase;

/// Which objects a take-off covers: building-part types with their criteria,
/// stories, layers and refurbishment classifications.
class ZEVA_QNTDB_API ZevaDbSelection : public QelDbDictRecord {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbSelection);
    ZevaDbSelection();
    ~ZevaDbSelection() override;
    const QzArray<JnBPSelection>& buildPartsArray() const;
    void setBuildPartsArray(const QzArray<JnBPSelection>& v);
    const QzArray<QelRmCString>& storyArray() const;
    void setStoryArray(const QzArray<QelRmCString>& v);
    const QzArray<QelRmCString>& layerArray() const;
    void setLayerArray(const QzArray<QelRmCString>& v);
    const QzArray<JnDbSelectionData::RefurbishClassification>& refurbishClassificationArray() const;
    void setRefurbishClassificationArray(const QzArray<JnDbSelectionData::RefurbishClassification>& v);
    bool layerAll() const;
    void setLayerAll(bool v);
    bool refurbishClassificationAll() const;
    void setRefurbishClassificationAll(bool v);
    bool storyAll() const;
    void setStoryAll(bool v);

    /// Appends the standard selection of `db`: all its stories and layers, the
    /// four classifications, the three all-flags and the 22 types without criteria.
    virtual void setToStandard(KvDbDatabase* db);
    /// 3 unless `other` is a selection; else its lists and all-flags.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    virtual void displayName(QelRmCString& name) const;
    short QelBirthVersion() const override { return 20; }
    short QelCurrentVersion() const override { return 80; }
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    /// 16 for a null id, 46 for an object of another class (closed again).
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbSelection*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                                bool openErased = false);
    static constexpr short kVersion = 5;

private:
    QzArray<JnBPSelection> mBuildParts;
    QzArray<QelRmCString> mStories, mLayers;
    QzArray<JnDbSelectionData::RefurbishClassification> mRefurbish;
    bool mLayerAll = false, mRefurbishAll = false, mStoryAll = false;
};

/// Which quantity columns a take-off computes: two flag words per building-part
/// type, the property sets written out and the per-type work-position switch.
class ZEVA_QNTDB_API ZevaDbBuildPartsRange : public QelDbDictRecord {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbBuildPartsRange);
    /// 22 types: words 0, checks false, no property sets, 22 empty per-type lists.
    ZevaDbBuildPartsRange();
    ~ZevaDbBuildPartsRange() override;
    /// First and second flag word per building-part type.
    const QzArray<unsigned int>& rangeArray() const;
    void setRangeArray(const QzArray<unsigned int>& v);
    const QzArray<unsigned int>& secondRangeArray() const;
    void setSecondRangeArray(const QzArray<unsigned int>& v);
    const QzDbPropSetsRange& psRange() const;
    void setPSRange(const QzDbPropSetsRange& v);
    const QzArray<bool>& entityCheckAllWorkPositions() const;
    void setEntityCheckAllWorkPositions(const QzArray<bool>& v);

    /// Every column of every type on (all words 0xFFFFFFFF, all checks true).
    virtual void setToStandard(KvDbDatabase* db);
    /// 3 unless `other` is a range; else its words, property sets and checks.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    virtual void displayName(QelRmCString& name) const;
    short QelBirthVersion() const override { return 20; }
    short QelCurrentVersion() const override { return 80; }
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbBuildPartsRange*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                                bool openErased = false);
    static constexpr short kVersion = 7;
    /// The number of building-part types.
    static constexpr int kTypes = 22;

private:
    [[nodiscard]] Korv::ErrorStatus readFields(KvDbDwgFiler* filer);
    /// The one-time exchange of the refurbishment column's two bits in ranges
    /// that certain older builds saved.
    void exchangeRefurbishBits(KvDbDatabase* db);
    QzArray<unsigned int> mRange, mSecondRange;
    QzDbPropSetsRange mPSRange;
    QzArray<bool> mCheckAllWorkPositions;
};

#pragma once
/// \file Overrides an architecture object carries for itself (filed with it):
/// the base class and the material override (one component's material).
#include <memory>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvrx/KvRxObject.h"

class KvDbDwgFiler;

/// An override of an object; kinds are run-time classes with a creation
/// function, filed by class name.
class KV_EXPORT QelDbOverride : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(QelDbOverride);
    QelDbOverride();
    ~QelDbOverride() override;
    KvRxObject* clone() const override { return new QelDbOverride(*this); }
    virtual void dwgOut(KvDbDwgFiler* filer) const;
    virtual void dwgIn(KvDbDwgFiler* filer);
};

/// The material of one component of the object (by the component's index),
/// replacing the material its style gives, while the switch is on.
class KV_EXPORT QelDbMaterialOverride : public QelDbOverride {
public:
    KV_DECLARE_MEMBERS(QelDbMaterialOverride);
    QelDbMaterialOverride();
    ~QelDbMaterialOverride() override;
    KvRxObject* clone() const override { return new QelDbMaterialOverride(*this); }
    Korv::Int16 componentIndex() const { return mIndex; }
    [[nodiscard]] Korv::ErrorStatus setComponentIndex(Korv::Int16 index);
    KvDbObjectId materialId() const { return mMaterial; }
    [[nodiscard]] Korv::ErrorStatus setMaterialId(KvDbObjectId material);
    /// Whether the override is in force (off for a new override).
    bool isMaterialOverridden() const { return mOn; }
    [[nodiscard]] Korv::ErrorStatus setIsMaterialOverridden(bool on);
    void dwgOut(KvDbDwgFiler* filer) const override;
    void dwgIn(KvDbDwgFiler* filer) override;

private:
    Korv::Int16 mIndex = 0;
    KvDbObjectId mMaterial;
    bool mOn = false;
};

/// An ordered list of overrides that owns them and files their classes first.
class KV_EXPORT QelDbOverrideList {
public:
    QelDbOverrideList() = default;
    QelDbOverrideList(const QelDbOverrideList& other) { *this = other; }
    QelDbOverrideList& operator=(const QelDbOverrideList& other);
    int length() const { return static_cast<int>(mItems.size()); }
    /// Null outside the range.
    QelDbOverride* at(int index) const;
    void append(QelDbOverride* item) { mItems.emplace_back(item); }
    /// False outside the range.
    bool removeAt(int index);
    void dwgOut(KvDbDwgFiler* filer) const;
    /// 358 for a damaged count or an unknown class; the list is then unchanged.
    [[nodiscard]] Korv::ErrorStatus dwgIn(KvDbDwgFiler* filer);

private:
    std::vector<std::unique_ptr<QelDbOverride>> mItems;
};

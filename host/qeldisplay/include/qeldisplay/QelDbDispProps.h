#pragma once
/// \file Display properties: an ordered list of display components (line work,
/// hatches ...) that a display representation draws with, and the override
/// records that give one object its own properties for one representation.
#include <memory>
#include <string>
#include <vector>

#include "qelbase/QelDbGeo.h"

class KvDbDictionary;

/// One display component: visibility, layer, colour, linetype, lineweight,
/// linetype scale. Components are filed inside their component list; modules
/// derive their own kinds (a run-time class with a creation function each).
class KV_EXPORT QelDispComp : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(QelDispComp);
    QelDispComp();
    QelDispComp(const QelDispComp&) = default;
    QelDispComp(const wchar_t* name, int colorIndex = 256);
    ~QelDispComp() override;
    /// The class name filed with the component ("QelDispComp", "QelDispCompEnt" ...).
    const wchar_t* kindName() const { return isA() ? isA()->name() : L"QelDispComp"; }
    QelDispComp* clone() const override { return new QelDispComp(*this); }
    virtual void dwgOut(KvDbDwgFiler* filer) const;
    virtual void dwgIn(KvDbDwgFiler* filer);

    std::wstring name;
    bool visible = true;
    std::wstring layer = L"0";
    int colorIndex = 256;
    std::wstring linetype = L"ByLayer";
    int lineWeight = -1;
    double linetypeScale = 1.0;

    /// Creates an empty component of a filed kind (a registered class derived from
    /// QelDispComp); null for an unknown kind.
    static QelDispComp* createByKind(const std::wstring& kindName);
};

/// An ordered list of display components that files its count and the classes
/// of its components before their fields, so a reader rebuilds the list first.
/// The list owns its components. Its key is "QEL_DISPLAY_COMPONENTS".
class KV_EXPORT QelDispCompList {
public:
    QelDispCompList();
    QelDispCompList(const QelDispCompList& other);
    QelDispCompList& operator=(const QelDispCompList& other);
    ~QelDispCompList();
    const wchar_t* key() const { return L"QEL_DISPLAY_COMPONENTS"; }
    KvDbObject* owner() const { return mOwner; }
    void setOwner(KvDbObject* owner) { mOwner = owner; }
    int length() const { return static_cast<int>(mComps.size()); }
    QelDispComp* at(int i) const;
    /// Takes ownership; index -1 (or past the end) appends.
    void insertAt(int index, QelDispComp* comp);
    void removeAt(int index);
    void removeAll() { mComps.clear(); }
    void dwgOut(KvDbDwgFiler* filer) const;
    /// 358 for a damaged count or an unknown component class; the list is then unchanged.
    [[nodiscard]] Korv::ErrorStatus dwgIn(KvDbDwgFiler* filer);

private:
    std::vector<std::unique_ptr<QelDispComp>> mComps;
    KvDbObject* mOwner = nullptr;
};

/// Line work of an object part, with the two material switches (take the
/// line work from the material; take the hatch from the material).
class KV_EXPORT QelDispCompEnt : public QelDispComp {
public:
    KV_DECLARE_MEMBERS(QelDispCompEnt);
    using QelDispComp::QelDispComp;
    QelDispCompEnt() = default;
    QelDispComp* clone() const override { return new QelDispCompEnt(*this); }
    void dwgOut(KvDbDwgFiler* filer) const override;
    void dwgIn(KvDbDwgFiler* filer) override;
    bool byMaterial = false;
    bool materialHatch = false;
};

/// A hatch: pattern type (0 user, 1 predefined, 2 custom), name ("SOLID",
/// "ANSI31" ...), scale, angle (radians) and orientation (0 global, 1 object).
class KV_EXPORT QelDispCompHatch : public QelDispComp {
public:
    KV_DECLARE_MEMBERS(QelDispCompHatch);
    using QelDispComp::QelDispComp;
    QelDispCompHatch() = default;
    QelDispComp* clone() const override { return new QelDispCompHatch(*this); }
    void dwgOut(KvDbDwgFiler* filer) const override;
    void dwgIn(KvDbDwgFiler* filer) override;
    int patternType = 1;
    std::wstring patternName = L"SOLID";
    double scale = 1.0;
    double angle = 0.0;
    int orientation = 0;
};

class KV_EXPORT QelDbDispProps : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(QelDbDispProps);
    QelDbDispProps();
    ~QelDbDispProps() override;

    int numComponents() const;
    /// Null outside the range; the component stays owned by the properties.
    QelDispComp* componentAt(int i) const;
    /// The first component with the name; null when none.
    QelDispComp* findComponent(const wchar_t* name) const;
    /// Takes ownership; appends at the end (index -1) or inserts before index.
    [[nodiscard]] Korv::ErrorStatus insertComponentAt(int index, QelDispComp* comp);
    [[nodiscard]] Korv::ErrorStatus appendComponent(QelDispComp* comp) { return insertComponentAt(-1, comp); }
    [[nodiscard]] Korv::ErrorStatus removeComponentAt(int index);
    const QelDispCompList& components() const { return mComps; }

    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    QelDispCompList mComps;
};

/// One object's display properties for one representation, filed under
/// "QEL_OVERRIDES" of the object's extension dictionary. The override owns its
/// display properties.
class KV_EXPORT QelDbDispPropsOverride : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsOverride);
    QelDbDispPropsOverride();
    ~QelDbDispPropsOverride() override;
    KvDbObjectId dispRepId() const { return mRep; }
    KvDbObjectId dispPropsId() const { return mProps; }
    [[nodiscard]] Korv::ErrorStatus setDispRepId(KvDbObjectId rep);
    [[nodiscard]] Korv::ErrorStatus setDispPropsId(KvDbObjectId props);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDbObjectId mRep, mProps;
};

namespace qeldisplay {
/// Gives the object (open for write) its own copy of `props` for the representation:
/// creates the extension dictionary, "QEL_OVERRIDES" and the override when needed
/// and replaces the components of an existing override. 3 for null arguments.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus setOverride(KvDbObject* object, KvDbObjectId dispRep, const QelDbDispProps& props);
/// The display properties that override the representation for the object; 22
/// when there is none.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus getOverride(const KvDbObject* object, KvDbObjectId dispRep, KvDbObjectId& props);
/// Removes the object's override for the representation (write open); 22 when none.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus removeOverride(KvDbObject* object, KvDbObjectId dispRep);
} // namespace qeldisplay

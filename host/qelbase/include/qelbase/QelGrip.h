#pragma once
// Grips of the architecture framework: the run-time root class "QelGrip" of the
// grip classes plug-ins register, and the registry of the grip factories that
// make them, kept per module so that a module takes its own factories out again.
//
// A factory answers for one object class: asked for the grips of a selected
// object it builds grips, each with a base point (the reference of the drag
// vector), an optional grip point (where a stretch grip is shown), directions,
// limits, a working plane, typed dimensions and drag modes. The editor then
// drags a grip by a vector (applyDrag), clicks it (trigger) or takes a typed
// dimension (QelGripDimSetValue::setValue). Appearance values and drag kinds
// are only recorded: the stand-in draws no grips.
#include <memory>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "kvrx/KvRxObject.h"

class KvDbEntity;
class KvDbDatabase;
class QelGrip;
class QelGripFactory;

// How a grip looks (four values whose meaning the editor keeps to itself).
struct KV_EXPORT QelGripData {
    QelGripData(int shape, int colour, int symbol, short size)
        : shape(shape), colour(colour), symbol(symbol), size(size) {}
    int shape, colour, symbol;
    short size;
};

// The plane a grip is dragged in (through a point, with a normal).
class KV_EXPORT QelWorkingPlaneUCS {
public:
    QelWorkingPlaneUCS(const KvGePoint3d& origin, const KvGeVector3d& normal) : mOrigin(origin), mNormal(normal) {}
    const KvGePoint3d& origin() const { return mOrigin; }
    const KvGeVector3d& normal() const { return mNormal; }

private:
    KvGePoint3d mOrigin;
    KvGeVector3d mNormal;
};

// A point a dragged grip may not pass, looking along the direction.
class KV_EXPORT QelGripLimit {
public:
    QelGripLimit(QelGrip* grip, const KvGePoint3d& point, const KvGeVector3d& direction)
        : mGrip(grip), mPoint(point), mDirection(direction) {}
    QelGrip* grip() const { return mGrip; }
    const KvGePoint3d& point() const { return mPoint; }
    const KvGeVector3d& direction() const { return mDirection; }

private:
    QelGrip* mGrip;
    KvGePoint3d mPoint;
    KvGeVector3d mDirection;
};

// What a typed number in a grip's dimension does. The owning grip is set at
// construction; a handler is told of the start and the end of an input.
class KV_EXPORT QelGripDimSetValue {
public:
    explicit QelGripDimSetValue(QelGrip* owner) : mOwner(owner) {}
    virtual ~QelGripDimSetValue() = default;
    virtual void inputStarted() {}
    virtual void inputEnded() {}
    // Applies the typed number to the entity (open for write); the status as the handler sets it.
    [[nodiscard]] virtual Korv::ErrorStatus setValue(KvDbEntity* entity, double value) = 0;
    QelGrip* owner() const { return mOwner; }

private:
    QelGrip* mOwner;
    int mFlags = 0;
    int mIndex = 0;
    double mLastValue = 0.0;
};

// A typed dimension of a grip: one handler for a new value, one for a change.
class KV_EXPORT QelGripDim {
public:
    QelGripDim(QelGrip* grip, std::shared_ptr<QelGripDimSetValue> deltaHandler,
               std::shared_ptr<QelGripDimSetValue> valueHandler, double referenceValue, const KvGeVector3d& first,
               const KvGeVector3d& second, const KvGeVector3d& third, double offset, bool editable);
    QelGrip* grip() const { return mGrip; }
    QelGripDimSetValue* deltaHandler() const { return mDelta.get(); }
    QelGripDimSetValue* valueHandler() const { return mValue.get(); }
    // The value shown when the dimension appears.
    double referenceValue() const { return mReference; }
    const KvGeVector3d& direction(int i) const { return mDirections[i < 0 || i > 2 ? 0 : i]; }
    double offset() const { return mOffset; }
    bool isEditable() const { return mEditable; }

private:
    QelGrip* mGrip;
    std::shared_ptr<QelGripDimSetValue> mDelta, mValue;
    double mReference;
    KvGeVector3d mDirections[3];
    double mOffset;
    bool mEditable;
};

// One way a grip is dragged (its kind and two set-up values are only recorded).
class KV_EXPORT QelGripDragMode {
public:
    QelGripDragMode(QelGrip* grip, int kind) : mGrip(grip), mKind(kind) {}
    void setUp(int first, int second) {
        mFirst = first;
        mSecond = second;
    }
    QelGrip* grip() const { return mGrip; }
    int kind() const { return mKind; }
    int first() const { return mFirst; }
    int second() const { return mSecond; }

private:
    QelGrip* mGrip;
    int mKind;
    int mFirst = 0, mSecond = 0;
};

class KV_EXPORT QelGrip : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(QelGrip);
    QelGrip() = default;
    // A grip of the entity made by the factory; it keeps the entity's id.
    QelGrip(QelGripFactory* factory, const KvDbEntity* entity);
    ~QelGrip() override = default;

    // Moves the grip by v (from its base point to the dragged position) on the entity
    // (open for write). The base answers 2 (not applicable): a grip that cannot be dragged.
    [[nodiscard]] virtual Korv::ErrorStatus applyDrag(KvDbEntity* entity, const KvGeVector3d& v);
    // A click on the grip; the base does nothing and answers 0.
    virtual int trigger(int value);
    // The tooltip; the text stays valid after the call. The base has none (empty).
    virtual const wchar_t* gripTip();
    // The appearance record (the grip class keeps it); null: the editor's default look.
    virtual const QelGripData* gripData();
    // Whether the editor shows the grip: it needs a base point.
    virtual bool isGripUsable() const { return mHasBase; }

    QelGripFactory* factory() const { return mFactory; }
    KvDbObjectId entityId() const { return mEntity; }

    void setBasePoint(const KvGePoint3d& p) {
        mBase = p;
        mHasBase = true;
    }
    void setGripPoint(const KvGePoint3d& p) {
        mGrip = p;
        mHasGrip = true;
    }
    void setOutwardDirection(const KvGeVector3d& d) { mOutward = d; }
    void setSecondDirection(const KvGeVector3d& d) { mSecond = d; }
    void setDragDirection(const KvGeVector3d& d, bool constrained) {
        mDrag = d;
        mDragConstrained = constrained;
    }
    void addLimit(std::shared_ptr<QelGripLimit> limit) { mLimits.push_back(std::move(limit)); }
    void setWorkingPlane(std::shared_ptr<QelWorkingPlaneUCS> plane) { mPlane = std::move(plane); }
    void addDimension(std::shared_ptr<QelGripDim> dim) { mDims.push_back(std::move(dim)); }
    void addDragMode(std::shared_ptr<QelGripDragMode> mode) { mModes.push_back(std::move(mode)); }

    bool hasBasePoint() const { return mHasBase; }
    bool hasGripPoint() const { return mHasGrip; }
    const KvGePoint3d& basePoint() const { return mBase; }
    // Where the grip is shown and picked: its grip point, else its base point.
    const KvGePoint3d& gripPoint() const { return mHasGrip ? mGrip : mBase; }
    const KvGeVector3d& outwardDirection() const { return mOutward; }
    const KvGeVector3d& secondDirection() const { return mSecond; }
    const KvGeVector3d& dragDirection() const { return mDrag; }
    bool isDragConstrained() const { return mDragConstrained; }
    const std::vector<std::shared_ptr<QelGripLimit>>& limits() const { return mLimits; }
    const QelWorkingPlaneUCS* workingPlane() const { return mPlane.get(); }
    const std::vector<std::shared_ptr<QelGripDim>>& dimensions() const { return mDims; }
    const std::vector<std::shared_ptr<QelGripDragMode>>& dragModes() const { return mModes; }
    // The value a dimension of the grip starts from: the distance from the base point to
    // the grip point (0 for a grip without grip point).
    double referenceValue() const;

private:
    QelGripFactory* mFactory = nullptr;
    KvDbObjectId mEntity;
    KvGePoint3d mBase, mGrip;
    bool mHasBase = false, mHasGrip = false;
    KvGeVector3d mOutward, mSecond, mDrag;
    bool mDragConstrained = false;
    std::vector<std::shared_ptr<QelGripLimit>> mLimits;
    std::shared_ptr<QelWorkingPlaneUCS> mPlane;
    std::vector<std::shared_ptr<QelGripDim>> mDims;
    std::vector<std::shared_ptr<QelGripDragMode>> mModes;
};

// What a factory hands out for one object: its grips, in order.
struct KV_EXPORT QelGripSet {
    std::vector<std::shared_ptr<QelGrip>> grips;
};

// A maker of grips for the objects of a plug-in; the registry owns it.
class KV_EXPORT QelGripFactory {
public:
    QelGripFactory() = default;
    // For the objects of `objectClass` (and derived classes), made by the module.
    QelGripFactory(const wchar_t* moduleName, KvRxClass* objectClass, int flags)
        : mModule(moduleName != nullptr ? moduleName : L""), mClass(objectClass), mFlags(flags) {}
    virtual ~QelGripFactory() = default;
    // The module whose grips it makes (its factories are removed by this name).
    virtual const wchar_t* moduleName() const { return mModule.c_str(); }
    // Appends the grips of the entity (open for read) to `out`; the base makes none.
    [[nodiscard]] virtual Korv::ErrorStatus createGrips(KvDbEntity* entity, int value, QelGripSet& out);
    // Whether the object's own grips give way to the factory's; the base answers no.
    virtual bool replacesObjectGrips() const { return false; }
    // Appends the grip classes the factory makes; the base has none.
    virtual void gripClasses(std::vector<KvRxClass*>& classes) const;

    KvRxClass* objectClass() const { return mClass; }
    int flags() const { return mFlags; }
    // The per-class check: whether grips of that class are to be made (yes unless
    // switched off; the editor switches classes off for a selection it shows otherwise).
    bool isGripClassOn(const KvRxClass* gripClass) const;
    void setGripClassOn(const KvRxClass* gripClass, bool on);

private:
    std::wstring mModule;
    KvRxClass* mClass = nullptr;
    int mFlags = 0;
    std::vector<const KvRxClass*> mClassesOff;
};

class KV_EXPORT QelGripFactoryRegistry {
public:
    // The registry; with `create` it is made on first use, without it null until then.
    static QelGripFactoryRegistry* get(bool create);
    // Forgets the registry and its factories (at the host's end and between tests).
    static void reset();

    // Takes the factory over. eBadInput for null or a factory without a module
    // name, eDuplicateKey when it is registered already.
    [[nodiscard]] Korv::ErrorStatus registerFactory(QelGripFactory* factory);
    // Deletes every factory registered for that module (case-insensitive); how many.
    int removeFactories(const wchar_t* moduleName);
    // How many factories the module has registered.
    int factoryCount(const wchar_t* moduleName) const;
    // The first registered factory for objects of that class: its own class first,
    // then its parents'; null when none answers.
    QelGripFactory* findFactory(const KvRxClass* objectClass) const;

private:
    std::vector<std::unique_ptr<QelGripFactory>> mFactories;
};

// The editor's side of grips, driven by tests and the script verb "@grip".
namespace qelgrips {
// The grips the registered factory makes for the object (opened for read), those the
// grips declare usable. eOk with none for an object no factory answers; open failures
// as they come.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus listGrips(KvDbObjectId id, std::vector<std::shared_ptr<QelGrip>>& grips);
// Drags grip `index` of the object by v as the command "GRIP_STRETCH" (the object
// opened for write while the grip applies the drag). The status of applyDrag in
// `result`; the call answers 8 for an index out of range, 22 when the command cannot run.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus dragGrip(KvDbObjectId id, int index, const KvGeVector3d& v,
                                                   Korv::ErrorStatus& result);
// Types a number into the first dimension of grip `index` (its delta handler with
// `delta`, else its value handler), also as "GRIP_STRETCH". 8 without such a grip or
// dimension.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus typeGripDimension(KvDbObjectId id, int index, double value, bool delta,
                                                            Korv::ErrorStatus& result);
// Clicks grip `index` (its trigger with 0); the trigger's answer in `result`.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus clickGrip(KvDbObjectId id, int index, int& result);
} // namespace qelgrips

namespace qel {
// The editor service: the objects the last grip edit of the drawing (null: the working
// drawing) changed, in order; empty before any. A new grip edit replaces the list.
KV_EXPORT void gripEditedObjects(KvDbDatabase* db, std::vector<KvDbObjectId>& ids);
} // namespace qel

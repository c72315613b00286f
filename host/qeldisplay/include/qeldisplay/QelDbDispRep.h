#pragma once
/// \file Display representations: how objects of one class are drawn in one kind
/// of view (plan, model ...). The representations of a drawing live in
/// "QEL_DISP_REPS"; each has default display properties in
/// "QEL_DISPLAY_PROPS_DEFAULTS".
#include <string>

#include "qelbase/QelDbGeo.h"

class QelDbDispProps;
class QelDbEntity;
class QelStreamKorv;

class KV_EXPORT QelDbDispRep : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(QelDbDispRep);
    QelDbDispRep();
    ~QelDbDispRep() override;

    /// The representation's name: the one set, else for a user-defined
    /// representation its user name, else its class name.
    virtual const wchar_t* displayName() const;
    /// An empty name brings back the default above.
    [[nodiscard]] Korv::ErrorStatus setDisplayName(const wchar_t* name);
    /// A representation the user made (a copy under a name of their own).
    bool isUserDefined() const { return mUserDefined; }
    [[nodiscard]] Korv::ErrorStatus setIsUserDefined(bool userDefined);
    const std::wstring& userName() const { return mUserName; }
    [[nodiscard]] Korv::ErrorStatus setUserName(const wchar_t* name);
    /// "Plan" or "Model" (from the registration of the class).
    virtual const wchar_t* viewTypeDisplayName() const;
    /// The object class the representation draws (registration of the class).
    virtual KvRxClass* worksWith() const;
    virtual KvRxClass* displayPropsClass() const;
    /// New display properties with the representation's default components
    /// (the caller owns them, not in a database).
    virtual QelDbDispProps* createNewDispProps() const;
    /// Fills properties with the representation's default components.
    [[nodiscard]] virtual Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const;
    /// The factory of bound default properties: new properties of the class the
    /// representation uses, with its default components, bound to the
    /// representation (bindDispProps). The caller owns them.
    QelDbDispProps* createDefaultDispProps() const;
    /// Makes the properties belong to this representation (3 for null, 45 for
    /// properties in a drawing not open for write).
    [[nodiscard]] Korv::ErrorStatus bindDispProps(QelDbDispProps* props) const;
    /// The representation's own step that takes properties for it: binds them
    /// and gives properties without components the default components
    /// (register). 3 for null; 46 properties of another class than it uses.
    [[nodiscard]] virtual Korv::ErrorStatus attachDispProps(QelDbDispProps* props) const;
    KvDbObjectId defaultDispPropsId() const { return mDefaults; }
    [[nodiscard]] Korv::ErrorStatus setDefaultDispPropsId(KvDbObjectId id);

    /// Drawing: draw runs only when preDraw returns true (register); postDraw runs
    /// after draw. The base draws nothing.
    virtual bool preDraw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const;
    virtual void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const;
    virtual void postDraw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const;

    /// Grips of the object the representation draws (the editor asks the
    /// representation in force, see QelDispRepGrips.h). The base has none and
    /// moves nothing; every answer is eOk.
    [[nodiscard]] virtual Korv::ErrorStatus getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,
                                                          KvArray<int>& osnapModes, KvArray<int>& geomIds) const;
    [[nodiscard]] virtual Korv::ErrorStatus moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                             const KvGeVector3d& offset) const;
    [[nodiscard]] virtual Korv::ErrorStatus getStretchPoints(const QelDbEntity* entity,
                                                             KvArray<KvGePoint3d>& points) const;
    [[nodiscard]] virtual Korv::ErrorStatus moveStretchPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                                const KvGeVector3d& offset) const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::wstring mName, mUserName;
    KvDbObjectId mDefaults;
    bool mUserDefined = false;
};

/// The representation of material definitions (model view); its properties are
/// material display properties. Modules may derive their own material
/// representations from it.
class KV_EXPORT QelDbDispRepMaterial : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepMaterial);
    QelDbDispRepMaterial();
    ~QelDbDispRepMaterial() override;
    KvRxClass* displayPropsClass() const override;
    QelDbDispProps* createNewDispProps() const override;
};

namespace qeldisplay {
/// View types of representation classes.
enum ViewType { kPlanView = 0, kModelView = 1 };
/// Registers a representation class for an object class (registration order is
/// the order of a class's representations). Re-registering replaces the entry.
KV_EXPORT void registerDispRepClass(KvRxClass* repClass, KvRxClass* objectClass, ViewType view);
KV_EXPORT void unregisterDispRepClass(KvRxClass* repClass);
struct DispRepClassEntry {
    KvRxClass* repClass;
    KvRxClass* objectClass;
    ViewType view;
};
KV_EXPORT std::vector<DispRepClassEntry> registeredDispRepClasses();
/// Registers the display classes (idempotent; runs when the library is loaded).
KV_EXPORT void initDisplayClasses();
/// The host's explode of framework objects (installed with the display classes):
/// appends what the object's display draws as new entities not in a drawing;
/// 2 (not applicable) for other entities or when the display draws nothing.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus explodeThroughDisplay(const KvDbEntity* entity, KvArray<void*>& pieces);
} // namespace qeldisplay

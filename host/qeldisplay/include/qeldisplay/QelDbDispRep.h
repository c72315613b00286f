#pragma once
/// \file Display representations: how objects of one class are drawn in one kind
/// of view (plan, model ...). The representations of a drawing live in
/// "QEL_DISP_REPS"; each has default display properties in
/// "QEL_DISPLAY_PROPS_DEFAULTS".
#include <string>

#include "qelbase/QelDbGeo.h"

class QelDispComp;

class KvDbEntity;
class QelDbDispProps;
class QelDbEntity;
class QelStreamKorv;

/// The transient data of one drawing of one object: what a representation's
/// preDraw prepares for draw and postDraw closes again. The host fills the
/// entity, the stream and the display properties it found (object > style >
/// representation default, open for read; the host closes them); a
/// representation may put others in their place (and then closes those
/// itself). Representations derive their own kinds (transientDataType).
class KV_EXPORT QelDispRepTData : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(QelDispRepTData);
    QelDispRepTData();
    ~QelDispRepTData() override;
    const KvDbEntity* entity() const { return mEntity; }
    void setEntity(const KvDbEntity* entity) { mEntity = entity; }
    QelStreamKorv* stream() const { return mStream; }
    void setStream(QelStreamKorv* stream) { mStream = stream; }
    const QelDbDispProps* dispProps() const { return mProps; }
    void setDispProps(const QelDbDispProps* props) { mProps = props; }
    /// The named record held beside the entity, whose name labels what is drawn: the host fills
    /// in the entity's style (null for entities without one).
    KvDbObjectId labelRecordId() const { return mLabelRecord; }
    void setLabelRecordId(KvDbObjectId id) { mLabelRecord = id; }
    /// The name that record is filed under; `name` keeps the value it came with when there is
    /// no record or it is filed under no name (the open's status, or 22).
    [[nodiscard]] Korv::ErrorStatus labelRecordName(std::wstring& name) const;
    /// The object held beside the display properties: the one they are taken from (the
    /// entity's style whose override they are, the entity itself for its own override, else the
    /// representation whose defaults they are); null for properties of no drawing. The host's
    /// preDraw fills it in.
    KvDbObjectId propsSourceId() const { return mPropsSource; }
    void setPropsSourceId(KvDbObjectId id) { mPropsSource = id; }
    /// The name that object is filed under; `name` keeps the value it came with when there is
    /// none (the open's status, or 22).
    [[nodiscard]] Korv::ErrorStatus propsSourceName(std::wstring& name) const;

private:
    KvDbObjectId mLabelRecord;
    KvDbObjectId mPropsSource;
    const KvDbEntity* mEntity = nullptr;
    QelStreamKorv* mStream = nullptr;
    const QelDbDispProps* mProps = nullptr;
};

class KV_EXPORT QelDbDispRep : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(QelDbDispRep);
    QelDbDispRep();
    ~QelDbDispRep() override;

    /// The representation's name: the one set, else for a user-defined
    /// representation its user name, else the standard name of its class
    /// (qeldisplay::standardDisplayName), else its class name.
    virtual const wchar_t* displayName() const;
    /// An empty name brings back the default above.
    [[nodiscard]] Korv::ErrorStatus setDisplayName(const wchar_t* name);
    /// A representation the user made (a copy under a name of their own).
    bool isUserDefined() const { return mUserDefined; }
    [[nodiscard]] Korv::ErrorStatus setIsUserDefined(bool userDefined);
    const std::wstring& userName() const { return mUserName; }
    [[nodiscard]] Korv::ErrorStatus setUserName(const wchar_t* name);
    /// The representation's text: until one is set (a text read back from a record counts as
    /// set), the name of its class; records filed before the text read an empty one. Filed,
    /// and so kept by a copy. Null sets the empty text.
    const wchar_t* text() const;
    [[nodiscard]] Korv::ErrorStatus setText(const wchar_t* text);
    /// The name of the view type the class is registered with
    /// (qeldisplay::viewTypeName; "Model" for a class not registered).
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
    /// The framework's preparation of new display properties for the representation, the last
    /// step of a createNewDispProps: they get the representation's defaults
    /// (setOverriddenDispPropsDefaults) and belong to it (bindDispProps). 3 for null, 46 for
    /// properties of another class than it uses, 86 for properties already in a drawing: each
    /// leaves them as they were.
    [[nodiscard]] Korv::ErrorStatus prepareNewDispProps(QelDbDispProps* props) const;
    /// Makes the properties belong to this representation (3 for null, 45 for
    /// properties in a drawing not open for write).
    [[nodiscard]] Korv::ErrorStatus bindDispProps(QelDbDispProps* props) const;
    /// The representation's own step that takes properties for it: binds them
    /// and gives properties without components the default components
    /// (register). 3 for null; 46 properties of another class than it uses.
    [[nodiscard]] virtual Korv::ErrorStatus attachDispProps(QelDbDispProps* props) const;
    KvDbObjectId defaultDispPropsId() const { return mDefaults; }
    [[nodiscard]] Korv::ErrorStatus setDefaultDispPropsId(KvDbObjectId id);

    /// The kind of transient data the representation draws with (a class derived
    /// from QelDispRepTData with a creation function); the base's own kind.
    virtual KvRxClass* transientDataType() const;
    /// New transient data of that kind (the base kind when it cannot be made); the caller owns it.
    QelDispRepTData* createTransientData() const;
    /// The selection marker a representation's first graphics carry; further
    /// parts count up from it (register).
    virtual int baseSelectionMarker() const { return 1; }
    /// A constant of each representation class whose meaning is the host's (register); the
    /// base answers true.
    virtual bool hostFlagQuery() const { return true; }
    /// The integer key the framework reports for the representation: the low 32 bits of its
    /// handle (0 outside a drawing). A representation pushes it on the stream it draws on.
    int dispRepKey() const;
    /// The framework version a derived representation class was first filed with and the one
    /// it files (the host's own: 0), and the version read last (0 before any read).
    virtual short QelBirthVersion() const { return 0; }
    virtual short QelCurrentVersion() const { return 0; }
    short qelVersion() const { return mQelVersion; }
    void setQelVersion(short v) { mQelVersion = v; }

    /// Drawing with transient data (the host's steps): draw and postDraw run only
    /// when preDraw answers eOk. The base steps call the three below with the
    /// data's entity, stream and display properties (preDraw false answers 2).
    [[nodiscard]] virtual Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const;
    virtual void draw(QelStreamKorv* stream, QelDispRepTData* data) const;
    virtual void postDraw(QelStreamKorv* stream, QelDispRepTData* data) const;

    /// Drawing: draw runs only when preDraw returns true (register); postDraw runs
    /// after draw. The base draws nothing.
    virtual bool preDraw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const;
    virtual void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const;
    virtual void postDraw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const;
    /// Sets the stream up with the component's traits (its layer, the object's when null; its
    /// colour, linetype and lineweight, by layer included) and begins the component on it
    /// (QelStreamKorv::beginDisplayComponent with `object` as the component's material and `flag`
    /// as its mode); what is drawn until endComponent takes them.
    /// Answers whether to draw; false (nothing pushed) for a null stream or component.
    bool beginComponent(QelStreamKorv* stream, const QelDispComp* component, KvDbObjectId object, int flag) const;
    /// Restores what beginComponent set up (the same arguments).
    void endComponent(QelStreamKorv* stream, const QelDispComp* component, KvDbObjectId object, int flag) const;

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
    std::wstring mName, mUserName, mText;
    KvDbObjectId mDefaults;
    bool mUserDefined = false;
    bool mTextSet = false;
    short mQelVersion = 0;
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
enum ViewType { kPlanView = 0, kModelView = 1, kSectionView = 2 };
/// "Plan", "Model" or "Section"; "" for a value outside the enumeration.
KV_EXPORT const wchar_t* viewTypeName(ViewType view);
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
/// The display names of the host's standard representations: "Plan" for plan view, "Model" for
/// the other views; the framework extension module's own representation class carries "Standard".
KV_EXPORT extern const wchar_t* const kStandardPlanName;
KV_EXPORT extern const wchar_t* const kStandardModelName;
KV_EXPORT extern const wchar_t* const kStandardExtensionName;
/// Gives a representation class (exactly that class, not the ones derived from it) the name its
/// representations go by when none is set on them; it is not filed, so representations read from
/// older files go by it too. A null or empty name takes it back.
KV_EXPORT void setStandardDisplayName(const KvRxClass* repClass, const wchar_t* name);
/// The standard name of exactly that class; null when it has none.
KV_EXPORT const wchar_t* standardDisplayName(const KvRxClass* repClass);
/// Registers the display classes (idempotent; runs when the library is loaded).
KV_EXPORT void initDisplayClasses();
/// The host's explode of framework objects (installed with the display classes):
/// appends what the object's display draws as new entities not in a drawing;
/// 2 (not applicable) for other entities or when the display draws nothing.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus explodeThroughDisplay(const KvDbEntity* entity, KvArray<void*>& pieces);
} // namespace qeldisplay

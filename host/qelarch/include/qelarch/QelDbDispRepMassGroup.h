#pragma once
/// \file The framework's model representation of mass groups, which derived
/// representations draw through: the transient data of one drawing, the
/// set-up of the stream for a display component, and the plan step (the
/// group's section at the effective cut plane).
#include "qelarch/QelArchDispReps.h"
#include "kvdb/KvDbObjectId.h"

class QelDbMassGroup;
class QelDispComp;

/// What one drawing of a mass group keeps between preDraw and postDraw.
class KV_EXPORT QelDispRepTDataMassGroup : public QelDispRepTData {
public:
    KV_DECLARE_MEMBERS(QelDispRepTDataMassGroup);
    QelDispRepTDataMassGroup();
    ~QelDispRepTDataMassGroup() override;
    const QelDbMassGroup* massGroup() const { return mGroup; }
    void setMassGroup(const QelDbMassGroup* group) { mGroup = group; }
    const QelDispComp* bodyComponent() const { return mBody; }
    void setBodyComponent(const QelDispComp* component) { mBody = component; }
    /// The first member of the group (null for a group without members).
    KvDbObjectId firstObjectId() const { return mFirst; }
    void setFirstObjectId(KvDbObjectId id) { mFirst = id; }

private:
    const QelDbMassGroup* mGroup = nullptr;
    const QelDispComp* mBody = nullptr;
    KvDbObjectId mFirst;
};

class KV_EXPORT QelDbDispRepMassGroup : public QelDbDispRepGeoModel {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepMassGroup);
    QelDbDispRepMassGroup();
    ~QelDbDispRepMassGroup() override;
    KvRxClass* worksWith() const override;
    KvRxClass* displayPropsClass() const override;
    /// New properties of displayPropsClass at their standard values.
    QelDbDispProps* createNewDispProps() const override;
    /// Mass-group properties keep the components they were made with; others
    /// get the base's.
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;
    KvRxClass* transientDataType() const override;
    /// The base's preDraw, then the mass group, its body component and its
    /// first member into mass-group transient data.
    [[nodiscard]] Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    void postDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    /// Sets the stream up for a display component of the properties: false
    /// (nothing pushed) when there is none or it is hidden; otherwise the
    /// component, its colour, linetype and lineweight are pushed until
    /// restoreComponent.
    static bool setupComponent(QelStreamKorv* stream, const QelDbDispProps* props, int index);
    static void restoreComponent(QelStreamKorv* stream);
    /// The plan step: the group's world body cut at its location's elevation
    /// plus the effective cut-plane elevation, streamed as closed polylines
    /// under the body component. False when nothing was drawn.
    bool drawPlanStep(QelDispRepTData* data) const;
    /// The same with the body given (world coordinates) in place of the group's own.
    bool drawPlanStep(QelDispRepTData* data, const Volumod::Body& body) const;
};

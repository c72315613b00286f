#pragma once
/// \file The classes the roof module registers whose behaviour joins them later: the display
/// properties and representations of roof windows and dormers with the dormers' transient
/// display data, and the anchors of roof windows and dormers to their roofs and of dormer
/// roofs and walls to their dormer. Here they have their run-time class, their default
/// constructor and their filed version head; the dormer (ZevaDbDormer.h) and the roof window
/// (ZevaDbRoofWindow.h) have headers of their own.
#include "ZevaRoofDb/ZevaDbAnchorWindowToRoof.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindow.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbAnchor.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispComp.h"

#include <memory>
#include <string>
#include <vector>

/// Declares a filed class with its run-time members, default constructor and the version head
/// of the module's filing (framework version 80, then `VERSION`).
#define ZR_FILED_CLASS(CLASS_NAME, CPP_PARENT, VERSION, ...)                                                           \
    class ZEVA_ROOFDB_API CLASS_NAME : public CPP_PARENT {                                                             \
    public:                                                                                                            \
        ZR_DECLARE_MEMBERS(CLASS_NAME);                                                                                \
        static constexpr short kVersion = VERSION;                                                                     \
        CLASS_NAME();                                                                                                  \
        ~CLASS_NAME() override;                                                                                        \
        [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;                                     \
        [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;                              \
        [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;                                     \
        [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;                              \
        __VA_ARGS__                                                                                                    \
    }

/// A representation of the module: its view type named by a text of the module's resource module.
#define ZR_REP_EXTRA const wchar_t* viewTypeDisplayName() const override;
/// A roof-window representation: it leaves the components of display properties it is given as
/// they are, and draws a roof window through its two temporary host windows (main window, then
/// frame window), which the host's own window representations draw. A roof window whose window
/// style does not open is not drawn (preDraw: 3, with a message on the command line). Its display
/// properties are roof-window properties (the section's their section kind), bound to it when new.
#define ZR_RW_REP_EXTRA                                                                                                \
    ZR_REP_EXTRA                                                                                                       \
    KvRxClass* displayPropsClass() const override;                                                                     \
    QelDbDispProps* createNewDispProps() const override;                                                               \
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;              \
    [[nodiscard]] Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;              \
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                            \
    void postDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                        \
                                                                                                                       \
private:                                                                                                               \
    /* The section's model display properties, open from preDraw until they are written. */                            \
    mutable const QelDbDispPropsWindow* mModelDispProps = nullptr;                                                     \
    /* The private display set of a draw, pushed on the stream from preDraw to postDraw. */                            \
    mutable QelDbDispRepSet* mPrivateSet = nullptr;


// ---- display properties and representations ----
// The roof window's display properties: ZevaDbDispPropsRoofWindow.h.
/// The dormer's display properties: the outline of its footprint and the marker cube, each a
/// display component of its own (texts 8219 and 8220), filed after the version head (data version
/// 2; data version 1 filed none: both then take the working drawing's standard settings).
class ZEVA_ROOFDB_API ZevaDbDispPropsDormer : public QelDbDispProps {
public:
    ZR_DECLARE_MEMBERS(ZevaDbDispPropsDormer);
    static constexpr short kVersion = 2;
    ZevaDbDispPropsDormer();
    ~ZevaDbDispPropsDormer() override;
    /// The host copy, then both components; 3 for another class.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    QelDispCompEnt* outline() const { return mOutline.get(); }
    QelDispCompEnt* marker() const { return mMarker.get(); }
    /// The base's components, then the outline and the marker.
    void getDisplayComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const override;
    void displayName(QelRmCString& name) const override;
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    [[nodiscard]] Korv::ErrorStatus subSetDatabaseDefaults(KvDbDatabase* db) override;
    short QelBirthVersion() const override { return 20; }
    short QelCurrentVersion() const override { return 80; }
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    std::unique_ptr<QelDispCompEnt> mOutline, mMarker;
};
ZR_FILED_CLASS(ZevaDbDispRepRoofWindowModel, QelDbDispRep, 1, ZR_RW_REP_EXTRA);
ZR_FILED_CLASS(ZevaDbDispRepRoofWindowPlan, QelDbDispRepOpeningPlan, 1, ZR_RW_REP_EXTRA);
ZR_FILED_CLASS(ZevaDbDispRepRoofWindowSection, QelDbDispRep, 1, ZR_RW_REP_EXTRA);
/// The dormer's plan representation (and the model one below it): grip 0 its start point, grip 1
/// its end point. Moving the start grip moves the dormer, moving the end grip sets its length;
/// either marks it dirty. 15 for an object that is no dormer.
#define ZR_DORMER_REP_EXTRA                                                                                            \
    ZR_REP_EXTRA                                                                                                       \
    [[nodiscard]] Korv::ErrorStatus getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,             \
                                                  KvArray<int>& osnapModes, KvArray<int>& geomIds) const override;     \
    [[nodiscard]] Korv::ErrorStatus moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,                 \
                                                     const KvGeVector3d& offset) const override;                       \
    KvRxClass* transientDataType() const override;                                                                     \
    KvRxClass* displayPropsClass() const override;                                                                     \
    QelDbDispProps* createNewDispProps() const override;                                                               \
    [[nodiscard]] Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;              \
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;
/// Its display properties are dormer properties (new ones with the drawing's defaults and standard
/// settings, bound to it); the outline and the marker are drawn as their components, nothing with
/// properties of another kind.
/// Drawing (both views): preDraw takes the roof settings' outline switch
/// (`ZevaDbVarsRoof::showDormerRectangle`, off without settings) into the transient data (3 for an
/// object that is no dormer); draw shows the dormer's plan outline, the closed rectangle of its
/// base line and width, while the switch is on and always on a stream that collects geometry.
ZR_FILED_CLASS(ZevaDbDispRepDormer, QelDbDispRep, 1, ZR_DORMER_REP_EXTRA);
ZR_FILED_CLASS(ZevaDbDispRepDormerModel, ZevaDbDispRepDormer, 1,
               ZR_REP_EXTRA KvRxClass* transientDataType() const override;);

/// The transient drawing data of dormers (plan, and model below it).
class ZEVA_ROOFDB_API ZevaDispRepTDataDormer : public QelDispRepTData {
public:
    ZR_DECLARE_MEMBERS(ZevaDispRepTDataDormer);
    ZevaDispRepTDataDormer();
    ~ZevaDispRepTDataDormer() override;
    /// The roof settings' outline switch as the draw found it.
    bool showOutline = false;
};
class ZEVA_ROOFDB_API ZevaDispRepTDataDormerModel : public ZevaDispRepTDataDormer {
public:
    ZR_DECLARE_MEMBERS(ZevaDispRepTDataDormerModel);
    ZevaDispRepTDataDormerModel();
    ~ZevaDispRepTDataDormerModel() override;
};

// ---- anchors ----
// The dormer anchors and the anchors of dormer roofs and walls: ZevaDbAnchorDormer.h; the
// roof-window anchor: ZevaDbAnchorWindowToRoof.h.

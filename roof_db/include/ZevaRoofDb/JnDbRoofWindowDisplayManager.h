#pragma once
/// \file The roof windows' display manager: the framework's display-properties trees for roof
/// windows with a roof-window record on every properties node, records written into roof-window
/// display properties and into the level of a roof window they come from (drawing default, style,
/// object), and the default muntin and custom display blocks of window display properties.
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class KvDbObject;
class KvRxClass;
class QelDbDispProps;
class QelDbDispPropsWindow;
class QzDbDispPropsManager;
class QzDbPropsData;
class QzDbTree;
class ZevaDbRoofWindow;

class ZEVA_ROOFDB_API JnDbRoofWindowDisplayManager {
public:
    /// The module's one manager, made on first use.
    static JnDbRoofWindowDisplayManager& instance();
    /// The framework's display-properties manager.
    static QzDbDispPropsManager& baseInstance();
    virtual ~JnDbRoofWindowDisplayManager();

    /// Writes the record to the roof window's level it comes from (its source), for the record's
    /// own representation: 3 without window or representation, 15 when the roof window has no
    /// such representation, 26 when existing properties were written, else the last status.
    [[nodiscard]] virtual Korv::ErrorStatus applyDispPropsToObject(const QzDbPropsData* data,
                                                                   ZevaDbRoofWindow* window) = 0;
    /// The record into the properties (the framework's part), then for roof-window properties
    /// its roof-window record: 3 when that record is of another kind.
    [[nodiscard]] virtual Korv::ErrorStatus getDispProps(const QzDbPropsData* data, QelDbDispProps*& props) = 0;
    /// Removes the properties of the representation at the level (1 drawing default, 2 the
    /// object's style, 4 the object): 3 for a null object or class or another level, 100 for an
    /// object not open for write, 292 when the style does not open.
    [[nodiscard]] virtual Korv::ErrorStatus removeDispPropsAtLevel(int level, const KvRxClass* repClass,
                                                                   const CString& repName, KvDbObject* object) = 0;
    /// Empties the record and loads it from roof-window properties with a default roof-window
    /// record: 3 for null properties, another kind or a record that already has one.
    [[nodiscard]] virtual Korv::ErrorStatus setOtherData(QelDbDispProps* props, QzDbPropsData* data) = 0;
    /// As applyDispPropsToObject, for the representation named when name and class are both
    /// given; new properties start from the representation's own. The roof window is open for
    /// write again afterwards (the same pointer). `flag` is not read.
    [[nodiscard]] virtual Korv::ErrorStatus applyDispProps(ZevaDbRoofWindow* window, const QzDbPropsData* data,
                                                           const CString& repName, KvRxClass* repClass, bool flag) = 0;
    /// The tree back into the drawing: drawing defaults, the style's overrides for roof windows,
    /// then (with a roof window) its own overrides. The last status.
    [[nodiscard]] virtual Korv::ErrorStatus saveDispProps(ZevaDbRoofWindow* window, const KvDbObjectId& styleId) = 0;
    /// The roof-window class tree with roof-window records on its properties nodes.
    [[nodiscard]] virtual Korv::ErrorStatus createClassTree(QzDbTree*& classNode) = 0;
    /// The overrides of the window style of that name (292 without style dictionary, the
    /// look-up's status for an unknown name).
    [[nodiscard]] virtual Korv::ErrorStatus createStyleTree(const CString& styleName) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus createObjectTree(KvDbObject* object) = 0;
    /// The class tree, the roof window's style tree (when it has a named style) and its own.
    [[nodiscard]] virtual Korv::ErrorStatus createTrees(ZevaDbRoofWindow* window) = 0;
    /// Gives the properties nodes of the named representation roof-window records; true when it
    /// has nodes (false for null, the section representation's name or no such representation).
    virtual bool prepareConfigurationNode(const wchar_t* name) = 0;
    /// Adds the standard muntin block (named `name`, "M_" when null or empty) in the drawing's
    /// units (null: the working drawing).
    virtual void addDefaultMuntinBlock(const wchar_t* name, QelDbDispPropsWindow* props, KvDbDatabase* db) = 0;
    /// Adds a custom display block of the model or the plan kind with its standard values.
    virtual void addDefaultModelBlock(QelDbDispPropsWindow* props, KvDbDatabase* db) = 0;
    virtual void addDefaultPlanBlock(QelDbDispPropsWindow* props, KvDbDatabase* db) = 0;

    /// Gives each properties node under the class node's views a default roof-window record
    /// where it has none: 137 for a null node.
    [[nodiscard]] static Korv::ErrorStatus attachRoofWindowOtherData(QzDbTree* node);

    /// The name of the drawing's roof-window representation of exactly that class (empty without
    /// one): the host finds representations by their own names, not by their view's type text.
    static CString representationName(KvDbDatabase* db, const KvRxClass* repClass);

    /// The roof-window representation the current configuration shows in the current view
    /// direction of the working drawing: false (and a null id) when it shows none.
    static bool isDispRepActive(KvDbObjectId& rep);
    /// Gives the window style of that name an override, from the representation's defaults, for
    /// each roof-window representation a configuration of the working drawing shows in one of the
    /// five view directions, where the style has none yet. 292 when the style dictionary or the
    /// style does not open, the look-up's status for an unknown name, 124 without a drawing.
    [[nodiscard]] static Korv::ErrorStatus createDispRepsInConfigs(const CString& styleName);
    /// Removes every display-properties override of the object and erases their properties
    /// (nothing to do for an object without any): 3 for a null object.
    [[nodiscard]] static Korv::ErrorStatus removeOverrides(KvDbObject* object);
    /// Before the roof-window sheet edits the style's display: with a roof-window representation
    /// in view, the window's style gets the representations of every configuration and the
    /// window loses its own overrides, so that what the sheet shows is the style's.
    void applyStyleDispProps(ZevaDbRoofWindow* window);

protected:
    JnDbRoofWindowDisplayManager() = default;

private:
    static QzAutoPtr<JnDbRoofWindowDisplayManager> mInstance;
};

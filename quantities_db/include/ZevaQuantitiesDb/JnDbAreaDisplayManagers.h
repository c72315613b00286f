#pragma once
/// \file The display managers of area rooms, room groups and floor areas: they
/// load the display properties of an object and its style into the display-
/// properties tree of the framework, hand single levels to the dialogs, write
/// edited levels back and remove overrides. Levels: 1 the representation's
/// default, 2 the object's style, 4 the object.
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class KvDbObject;
class KvRxClass;
class QelDbDispProps;
class QzDbDispPropsManager;
class QzDbPropsData;
class QzDbTree;

/// The operations every area display manager offers (one implementation, bound
/// to one object kind per manager).
class ZEVA_QNTDB_API JnDbAreaDisplayOperations {
public:
    virtual ~JnDbAreaDisplayOperations();
    /// The framework's display-properties manager all of these work through.
    static QzDbDispPropsManager& baseInstance();

    /// Writes the data into the display properties of its level for its
    /// representation, making and attaching them when missing (15 when none can
    /// be made; 26 when existing ones were updated and linked).
    [[nodiscard]] virtual Korv::ErrorStatus attachDispProps(QzDbPropsData* data, KvDbObject* object) = 0;
    /// Writes the data into the display properties (15 when they are null, or for
    /// area-room properties when the data lack their further data).
    [[nodiscard]] virtual Korv::ErrorStatus applyPropsData(QzDbPropsData* data, QelDbDispProps*& props) = 0;
    /// Removes the display properties of the representation at the level: 3 null
    /// object or class or another level, 100 object not open for write, 292 no style.
    [[nodiscard]] virtual Korv::ErrorStatus removeDispProps(const int& level, KvRxClass* repClass,
                                                            const CString& repName, KvDbObject* object) = 0;
    /// Reads display properties into the data (3 for null properties).
    [[nodiscard]] virtual Korv::ErrorStatus getPropsData(QelDbDispProps* props, QzDbPropsData* data) = 0;
    /// Writes the data into the display properties of its level, made when missing:
    /// 3 null object or no representation, 137 none to be had.
    [[nodiscard]] virtual Korv::ErrorStatus applyDispProps(KvDbObject* object, QzDbPropsData* data) = 0;
    /// Writes the tree back: drawing defaults, then the object's style, then the object.
    [[nodiscard]] virtual Korv::ErrorStatus saveDispProps(KvDbObject* object) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus buildDispPropsTree(QzDbTree*& tree) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus loadStyleDispProps(const KvDbObjectId& style) = 0;
    /// 292 when the style dictionary cannot be had.
    [[nodiscard]] virtual Korv::ErrorStatus loadStyleDispPropsByName(const CString& name) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus loadObjectDispProps(KvDbObject* object) = 0;
    /// The tree, then the object's style by name (when it has one), then the object.
    [[nodiscard]] virtual Korv::ErrorStatus loadDispProps(KvDbObject* object) = 0;
    /// Area rooms: attaches their further display data where it is missing.
    virtual bool addOtherData(QzDbPropsData* data) = 0;
    virtual bool addOtherDataToView(const wchar_t* viewName) = 0;

protected:
    JnDbAreaDisplayOperations() = default;
};

/// Area rooms (ZevaDbAreaRoom); every node of an area-room plan representation
/// carries the rooms' further display data.
class ZEVA_QNTDB_API JnDbAreaRoomDisplayManager : public JnDbAreaDisplayOperations {
public:
    static JnDbAreaRoomDisplayManager& instance();
    ~JnDbAreaRoomDisplayManager() override;

protected:
    JnDbAreaRoomDisplayManager() = default;
};

/// Floor areas (ZevaDbFloorArea).
class ZEVA_QNTDB_API JnDbAreaFloorDisplayManager : public JnDbAreaDisplayOperations {
public:
    static JnDbAreaFloorDisplayManager& instance();
    ~JnDbAreaFloorDisplayManager() override;

protected:
    JnDbAreaFloorDisplayManager() = default;
};

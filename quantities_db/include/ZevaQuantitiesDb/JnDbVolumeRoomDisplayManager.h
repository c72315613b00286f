#pragma once
/// \file The display manager of volume rooms: writes display-properties tree
/// nodes of volume rooms (with their marker size and cut plane) into the
/// display properties of the drawing and removes them again.
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"
#include "mfcx/CString.h"

class KvDbObject;
class KvRxClass;
class QelDbDispProps;
class QzDbAbstractOtherData;
class QzDbDispPropsManager;
class QzDbPropsData;
class QzDbTree;

class ZEVA_QNTDB_API JnDbVolumeRoomDisplayManager {
public:
    /// The module's one manager, made on first use.
    static JnDbVolumeRoomDisplayManager& instance();
    /// The framework's display-properties manager.
    static QzDbDispPropsManager& baseInstance();
    virtual ~JnDbVolumeRoomDisplayManager();
    /// Writes a tree node into the drawing for the object: into the properties
    /// at the node's level for the mass-group representation of the node's view
    /// (26 when they existed and were attached again; the write's status when
    /// the fetch failed otherwise but gave properties), or into new properties
    /// registered at that level (the registration's status). 3 without object
    /// or view, 15 without the representation or new properties.
    [[nodiscard]] virtual Korv::ErrorStatus storeDispPropsData(const QzDbPropsData* node, KvDbObject* object) = 0;
    /// Writes a node into display properties: the generic data (15 without
    /// properties), then, for mass-group properties and volume-room other data,
    /// the marker size and cut plane; 15 for other properties or other data
    /// (the generic data stays written). 0 otherwise.
    [[nodiscard]] virtual Korv::ErrorStatus writeDispPropsData(const QzDbPropsData* node, QelDbDispProps* props) = 0;
    /// Level 1 removes the system-default properties of the view, level 4 the
    /// object's override; 3 without object or class and for other levels, 100
    /// for an object not open for write.
    [[nodiscard]] virtual Korv::ErrorStatus removeDispProps(int level, const KvRxClass* repClass, const CString& view,
                                                            KvDbObject* object) = 0;
    /// The target cleared and copied from the source; 3 without a source or target.
    [[nodiscard]] virtual Korv::ErrorStatus setOtherData(const QzDbAbstractOtherData* source,
                                                         QzDbAbstractOtherData* target) = 0;
    /// Writes a node into the properties that govern the object (its own when
    /// it has overrides, else the system default of the node's view): 3 without
    /// object or without the node's view, a failed fetch's status, 137 when
    /// there are none, else the write's status.
    [[nodiscard]] virtual Korv::ErrorStatus applyDispProps(KvDbObject* object, const QzDbPropsData* node) = 0;
    /// The tree's system defaults written back, then (with an object) its
    /// object level into the object; the last status.
    [[nodiscard]] virtual Korv::ErrorStatus setDispPropsData(KvDbObject* object) = 0;
    /// The tree of the mass-group class, every display-properties node of a
    /// view given default volume-room data where it has none, then read once
    /// more; the last status.
    [[nodiscard]] virtual Korv::ErrorStatus buildDispPropsTree(QzDbTree*& tree) = 0;
    /// The object's overrides read into the tree, the mass-group class node
    /// completed as above and the overrides read once more; the last status.
    [[nodiscard]] virtual Korv::ErrorStatus loadObjectOverrides(KvDbObject* object) = 0;
    /// buildDispPropsTree, then with a tree and an object loadObjectOverrides.
    [[nodiscard]] virtual Korv::ErrorStatus loadDispPropsTree(KvDbObject* object) = 0;
    /// Completes a class node as buildDispPropsTree does: 3 for none, else 0.
    [[nodiscard]] static Korv::ErrorStatus completeOtherData(QzDbTree* classNode);
};

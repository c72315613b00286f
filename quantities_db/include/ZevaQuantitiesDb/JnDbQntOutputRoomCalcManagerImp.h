#pragma once
/// \file The room side of the quantity output and the service object of the
/// quantity calculation: a room take-off becomes one branch per room-object kind,
/// with a node per room group ("_RoomGroup", the rooms of no group last under an
/// empty one), per room ("_Room", identified by the room) and per circumference
/// part or furnishing object with its cells and cumulated price.
#include <functional>
#include <map>

#include "ZevaQuantitiesDb/JnDbQntOutputCalcManagerImp.h"
#include "qelbase/QelRmCString.h"

#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"

namespace qntout {
class FirstFailure;
}

class ZEVA_QNTDB_API JnDbQntOutputRoomCalcManagerImp : public JnDbQntOutputCalcManagerImp {
public:
    struct ZEVA_QNTDB_API JnRoomData {
        QzDbObjectId id;
        QelRmCString number, name;
        QzArray<QelRmCString> texts;
    };
    struct ZEVA_QNTDB_API JnGroupData {
        /// Null for the entry of the rooms that belong to no group.
        QzDbObjectId id;
        QelRmCString number, name;
        QzArray<JnRoomData> rooms;
    };
    /// Room-object kinds by what the output writes of them (`zeva::RoomObjectKind`).
    enum Kind : int {
        kWallSurfaces = zeva::kRoomWalls,
        kFloorSurfaces = zeva::kRoomFloorSide,
        kSlabSurfaces = zeva::kRoomCeilingSide,
        kCircumference = zeva::kRoomOutline,
        kFurnishing = zeva::kRoomFurnishing
    };

    JnDbQntOutputRoomCalcManagerImp();
    ~JnDbQntOutputRoomCalcManagerImp() override;
    /// The room calculation's collection of a room's records stays reachable beside the output's.
    using JnDbQntOutputCalcBase::collectRoomSubEntities;

    /// Writes the rooms of `data` for one kind under `node`: 1 wall surfaces,
    /// 2 floor surfaces, 3 slab surfaces, 4 circumference, 5 furnishing objects;
    /// any other kind leaves the node as it is. 3 for a null node, 6 when a node or
    /// cell could not be made (the tree misses a figure), else 0.
    [[nodiscard]] Korv::ErrorStatus outputRoomObject(const JnDbQntRoomCalculationData& data, int kind,
                                                     QzAttrNode* node) override;

    /// The groups of the last call.
    const QzArray<JnGroupData>& groups() const { return mGroups; }

    /// Sum of the price properties (text 1031) of the property sets the tender
    /// export gives for a room surface; 0 without tender export.
    double totalPriceCumulated(const JnDbQntRoomCalculationData::QzQntRoomData* calcRoom,
                               const QzQntSubEntityData& subEntity, const QzQntSubAreaData* subArea) const;

protected:
    Korv::ErrorStatus collectRoomGroups(const JnDbQntRoomCalculationData& data, int kind);
    /// The room groups of the drawing by member: each group opened once per output
    /// call; a room listed by several groups belongs to the first of them.
    struct GroupOfMember {
        QzDbObjectId group;
        QelRmCString number, name;
    };
    using MemberIndex = std::map<QzDbObjectId, GroupOfMember>;
    static MemberIndex indexRoomGroups(const QzArray<QzDbObjectId>& groupIds);
    /// 0 and the group values when a room group of the drawing lists the room, else 22.
    static Korv::ErrorStatus findRoomGroupOfRoom(const MemberIndex& groups, const QzDbObjectId& room,
                                                 QelRmCString& number, QelRmCString& name, QzDbObjectId& group);
    /// The room's number and name, the story in front where its style asks; 15 when it cannot be opened.
    Korv::ErrorStatus getRoomNumberAndName(const KvDbObjectId& room, QelRmCString& number, QelRmCString& name) const;
    static void addRoomToGroup(JnGroupData& group, const QzDbObjectId& room, const QelRmCString& number,
                               const QelRmCString& name);
    static bool hasSubEntityOfKind(const QzArray<QzQntSubEntityData>& subEntities, int kind);
    /// The sub-entities of one kind of one room, each a copy with its equal sub-areas merged;
    /// walls, circumference parts and furnishing objects of one group (`isSameQntSubEntityGroup`)
    /// are counted in the first of them. kNoMemory where a copy lost its record (the list
    /// then misses it), else 0.
    Korv::ErrorStatus collectRoomSubEntities(const JnRoomData& room, const JnDbQntRoomCalculationData& data, int kind,
                                             QzArray<QzQntSubEntityData>& list, double& reduction);

    Korv::ErrorStatus outputCircumference(const JnDbQntRoomCalculationData& data, QzAttrNode* node);
    /// Wall surfaces, with the window and window-assembly totals of each wall.
    Korv::ErrorStatus outputWallSurfaces(const JnDbQntRoomCalculationData& data, QzAttrNode* node);
    /// Floor (kind 2) or slab (kind 3) surfaces.
    Korv::ErrorStatus outputFloorSurfaces(const JnDbQntRoomCalculationData& data, int kind, QzAttrNode* node);
    Korv::ErrorStatus outputFurnishingObjects(const JnDbQntRoomCalculationData& data, QzAttrNode* node);

private:
    /// Adds a room's item nodes: the room, its calculation entry (or null) and its node.
    using RoomItems = std::function<void(const JnRoomData&, const QzQntRoomData*, QzAttrNode*)>;
    /// Group and room nodes for every room; `items` adds a room's item nodes. A node or
    /// cell that could not be made goes into `cells`.
    void writeRoomTree(qntout::FirstFailure& cells, const JnDbQntRoomCalculationData& data, QzAttrNode* node,
                       const RoomItems& items);

    QzArray<JnGroupData> mGroups;
};

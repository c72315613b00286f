#pragma once
/// \file The display manager of room groups (ZevaDbRoomGroup); a new group
/// starts without display overrides of its own.
#include "ZevaQuantitiesDb/JnDbAreaDisplayManagers.h"

class ZEVA_QNTDB_API JnDbAreaRoomGroupDisplayManager : public JnDbAreaDisplayOperations {
public:
    static JnDbAreaRoomGroupDisplayManager& instance();
    ~JnDbAreaRoomGroupDisplayManager() override;
    JnDbAreaRoomGroupDisplayManager(const JnDbAreaRoomGroupDisplayManager&) = delete;
    JnDbAreaRoomGroupDisplayManager& operator=(const JnDbAreaRoomGroupDisplayManager&) = delete;

    /// Takes every display override off the object (open for write), one
    /// representation at a time as removeDispProps at the object level, their
    /// display properties erased. 3 null object; the first failure is returned.
    [[nodiscard]] virtual Korv::ErrorStatus removeOverrides(KvDbObject* object) = 0;
    /// The display properties a group takes from its style: the drawing's tree
    /// built, then the style's display properties read into it (the group's own
    /// overrides are not read). 3 null object; otherwise the last status.
    [[nodiscard]] virtual Korv::ErrorStatus getObjectStyleDispProps(KvDbObject* object) = 0;

protected:
    JnDbAreaRoomGroupDisplayManager() = default;
};

#pragma once
/// \file The dormer-window manager: builds the window or window assembly of a dormer's front
/// wall, writes a record into it and reads it back. The dormer tells it whose elements it is
/// working on (owner object), a window style and a mode for trapezoid dormers, and the front
/// wall's profile from before an update.
#include "ZevaRoofDb/JnDbDormerElementCalls.h"
#include <string>

#include "kvdb/KvDbObjectId.h"

class JnDbDormerData;
class QelDbGeo;
class QelGeProfile;
class ZevaDbDormer;

class ZEVA_ROOFDB_API JnDbDormerWindowAssemblyManager {
public:
    static JnDbDormerWindowAssemblyManager& instance();
    virtual ~JnDbDormerWindowAssemblyManager();

    /// A new window (building part 1) or window assembly, not yet in a drawing.
    [[nodiscard]] virtual Korv::ErrorStatus createEntity(JnDbDormerData& data, QelDbGeo*& object) = 0;
    /// Writes the record into the object (open for write); with `dropEndcap` a window with reveals
    /// loses its opening endcap style.
    [[nodiscard]] virtual Korv::ErrorStatus applyEntityData(QelDbGeo* object, JnDbDormerData& data,
                                                            bool dropEndcap) = 0;
    /// Reads the object into the record's window record.
    [[nodiscard]] virtual Korv::ErrorStatus getEntityData(const QelDbGeo* object, JnDbDormerData& data) = 0;

    static void setOwnerObject(const ZevaDbDormer* dormer);
    static const ZevaDbDormer* ownerObject();
    static void setDefaultStyleId(const KvDbObjectId& style);
    static const KvDbObjectId& defaultStyleId();
    static void setMode(int mode);
    static int mode();
    /// The manager keeps the pointer, the caller owns the profile.
    static void setPreviousWallProfile(QelGeProfile* profile);
    static QelGeProfile* previousWallProfile();

protected:
    JnDbDormerWindowAssemblyManager();
};

/// Until the window generators exist: a plain window of the record's width and height; the
/// calls recorded and the statuses scripted.
class ZEVA_ROOFDB_API JnDbDormerWindowAssemblyManagerImp : public JnDbDormerWindowAssemblyManager {
public:
    JnDbDormerElementCalls script;
    /// The owner object and the previous wall profile each call found.
    std::vector<const ZevaDbDormer*> ownersSeen;
    std::vector<bool> profilesSeen;
    /// When not empty, createEntity files a window style of this name (once) and gives it to the
    /// new window, as the generators do when the record asks for a style of its own.
    std::wstring styleToCreate;

    [[nodiscard]] Korv::ErrorStatus createEntity(JnDbDormerData& data, QelDbGeo*& object) override;
    [[nodiscard]] Korv::ErrorStatus applyEntityData(QelDbGeo* object, JnDbDormerData& data,
                                                    bool dropEndcap) override;
    [[nodiscard]] Korv::ErrorStatus getEntityData(const QelDbGeo* object, JnDbDormerData& data) override;
    static JnDbDormerWindowAssemblyManagerImp& current() {
        return static_cast<JnDbDormerWindowAssemblyManagerImp&>(instance());
    }
};

#pragma once
/// \file The grid-assembly adapter (curtain walls, curtain-wall units, door and window
/// assemblies): pointed at one host object with setObject, it answers plan outlines,
/// bodies and the frame width. The adapter refers to the object; it never opens, closes
/// or owns it.
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"

class KvRxObject;
class QelDbGridAssembly;
class QelGeProfile;
namespace Volumod {
class Body;
}

class ZEVA_QNTDB_API ZevaIfAssembly {
public:
    virtual ~ZevaIfAssembly();
    /// The adapter singleton, created on first use.
    static ZevaIfAssembly* instance();

    /// The object the following calls work on (null: none).
    virtual void setObject(KvRxObject* object);
    /// The plan outline of the grid assembly in drawing coordinates (one counter-clockwise
    /// ring, arcs exact); 3 for a null assembly, else the host's status.
    [[nodiscard]] virtual Korv::ErrorStatus getAssemblyProfile(const QelDbGridAssembly* assembly, QelGeProfile& profile);
    /// The solid of the current object without its openings: 15 no object, 46 not a grid
    /// assembly, 153 no body.
    [[nodiscard]] virtual Korv::ErrorStatus getBodyWithoutHoles(Volumod::Body& body);
    /// The frame width of the current grid assembly (0 when none is found); 15 and 46 as above.
    [[nodiscard]] virtual Korv::ErrorStatus getFrameWidth(double& width);

protected:
    ZevaIfAssembly();
    /// The current object as a grid assembly: 15 without object, 46 for another class.
    [[nodiscard]] Korv::ErrorStatus current(const QelDbGridAssembly*& assembly) const;

private:
    KvRxObject* mObject = nullptr;
};

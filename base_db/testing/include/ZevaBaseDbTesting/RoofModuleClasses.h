#pragma once
/// \file Stand-ins for the object classes of the roof module, which is not
/// built: code looks those classes up by name in the class dictionary and
/// treats objects of them as roof windows and dormers. They are registered
/// only while a RoofModuleClasses scope lives (the roof module "loaded").
#include "qelarch/QelDbLayoutGrid.h"
#include "qelbase/QelDbGeo.h"

namespace testkit {

/// A roof window: an object without geometry of its own; the roof-service
/// double (RoofDouble) answers for it.
class ZevaDbRoofWindow : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(ZevaDbRoofWindow);
    ZevaDbRoofWindow();
    ~ZevaDbRoofWindow() override;
};

/// A dormer: derives from the host's layout grid, as the roof module's does.
class ZevaDbDormer : public QelDbLayoutGrid2d {
public:
    KV_DECLARE_MEMBERS(ZevaDbDormer);
    ZevaDbDormer();
    ~ZevaDbDormer() override;
    /// The extent along the dormer's direction (its X axis) and across it, drawing units:
    /// the layout grid's extents on its two axes.
    double length() const { return extent(kXAxis); }
    double width() const { return extent(kYAxis); }
};

/// Registers "ZevaDbRoofWindow" and "ZevaDbDormer" for the scope. Objects of
/// these classes must be gone (their drawings deleted) before it ends.
class RoofModuleClasses {
public:
    RoofModuleClasses();
    ~RoofModuleClasses();
    RoofModuleClasses(const RoofModuleClasses&) = delete;
    RoofModuleClasses& operator=(const RoofModuleClasses&) = delete;
};

} // namespace testkit

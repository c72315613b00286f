#pragma once
/// \file The plug-in's small 2D services shared by the line, insulation and detach tools: whether
/// the user works in a layout's paper space, an integer system variable, adding a new entity to
/// the space the user works in, and the class of a drawn direction against the drawing axes.
#include "kvbase/export.h"
#include "kvdb/KvDbEntity.h"

class KvDbDatabase;

class KV_EXPORT QzUi2DUtils {
public:
    /// The process-wide instance, made on first use and kept until the plug-in unloads.
    static QzUi2DUtils* instance();
    virtual ~QzUi2DUtils();

    /// The value of the host system variable (0 when it cannot be read).
    short getIntVar(const wchar_t* name) const;
    /// TILEMODE 0 and CVPORT 1: a layout's paper space, not inside one of its viewports.
    bool isPaperSpace() const;
    /// Adds the new entity to paper space when the user works there, else to model space; the
    /// caller closes it.
    [[nodiscard]] Korv::ErrorStatus appendToCurrentSpace(KvDbEntity* entity, KvDbDatabase* db) const;
    /// 0/1 horizontal p1→p2 with p3 above/below, 2/3 vertical with p3 right/left, 4/7 falling
    /// with p3 upper right/lower left, 5/6 rising with p3 lower right/upper left, 8 when the
    /// points span no area (`angle` untouched); the rows taken with p3 on the left of p1→p2
    /// negate `angle`.
    int classifyDirection(const KvGePoint3d& p1, const KvGePoint3d& p2, const KvGePoint3d& p3, double& angle) const;

private:
    QzUi2DUtils() = default;
};

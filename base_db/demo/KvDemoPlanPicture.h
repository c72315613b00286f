#pragma once
// Drawing objects of a drawing through the framework's device-context stream into
// a memory picture, north up, and writing it as a bitmap file. Shared by the
// sample modules that write plan pictures (compiled into each of them).
#include "kvbase/KvArray.h"

class KvDbDatabase;
class KvDbObject;

namespace kvdemo {
/// What drawing a plan picture gave.
struct PlanPicture {
    bool hasPlanSet = false;                      ///< the drawing has a current plan display set
    bool drawn = false;                           ///< the objects had extents and were drawn
    bool written = false;                         ///< the file was written
    int left = 0, top = 0, right = 0, bottom = 0; ///< the box of pixels the lines cover
};
/// Draws the objects (open for read) in the drawing's current plan set into a
/// width x height picture fitted to them and writes it to path when drawn.
PlanPicture writePlanPicture(KvDbDatabase* db, const KvArray<KvDbObject*>& objects, int width, int height,
                             const wchar_t* path);
} // namespace kvdemo

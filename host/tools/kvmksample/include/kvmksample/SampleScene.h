#pragma once
/// \file Sample drawings built from scene files: a line-based description of
/// walls, openings, slabs, roofs and mass elements.
///
/// Scene lines (lengths in drawing units, angles in degrees, a '#' at the start of
/// a word starts a comment; names are single UTF-8 words):
///   storey  z                                       the walls and curtain walls after it stand on z
///                                                    and the roofs after it are located at z
///   wall    x0 y0 x1 y1 width height [bulge]
///   opening <wall number from 1> offset sill width height
///   slab    z thickness x0 y0 x1 y1 ... (at least three corners)
///   hole    x0 y0 x1 y1 ...                         a clockwise hole ring in the slab line above it
///   roof    plate slope|gable ... x0 y0 x1 y1 ... [thickness T] [overhang O] [verge V]
///                                                    one slope per corner, then the corners;
///                                                    sloped edges reach out O over their eaves,
///                                                    gables V (options in any order)
///   mass    box x y z width depth height
///   xref    x y z FILE                              the saved drawing FILE (rest of the line)
///                                                    attached as an external reference, with
///                                                    one block reference at the point
///   config  <configuration name> [cut-plane height]
///   units   millimetres|centimetres|metres          the drawing's length unit
///   material <name>                                  a material definition
///   wallstyle <name> COMPONENT=material[:width] ...  a wall style (components side by side from
///                                                    the left, centred); the walls after it take
///                                                    it, and its components where they make up
///                                                    the wall's width
///   slabstyle <name> COMPONENT=material:thickness ... a slab style, components from the top;
///                                                    the slabs after it take it (their thickness
///                                                    must be the components' total)
///   keystyle <name> KEY=layer ...                    a layer key style
///   windowstyle <name> [shape], doorstyle <name> [shape]
///                                                    a window (door) style with the standard
///                                                    values, of the shape rect, arched RISE,
///                                                    segment RISE or oval (rect without one); the
///                                                    windows (doors) after it take it, and its rise
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"

class KvDbDatabase;

namespace kvsample {

struct SceneResult {
    int walls = 0, openings = 0, slabs = 0, roofs = 0, masses = 0;
    /// Windows and doors (counted apart from plain openings) and curtain walls.
    int windows = 0, doors = 0, assemblies = 0;
    /// Structural members, stairs, railings and multi-view blocks.
    int members = 0, stairs = 0, railings = 0, mvblocks = 0;
    /// Polylines (open and closed), hatches and block references.
    int polylines = 0, hatches = 0, references = 0;
    /// Materials, wall and slab styles and layer key styles.
    int styles = 0;
    /// The first error: "line N: ..." (empty when the scene was built).
    std::string error;
};

/// Builds the scene text into the drawing (which gets its default display
/// system first). A malformed line stops the build with eBadInput and the
/// line's number in `result.error`; what was built before stays in the drawing.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus buildScene(KvDbDatabase* db, const std::string& sceneText,
                                                     SceneResult& result);

} // namespace kvsample

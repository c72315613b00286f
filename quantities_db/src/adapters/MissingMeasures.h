#pragma once
// The measures a take-off run could not make: a measure that failed is not written as a
// silent 0 but named once per run in the transcript, with the object and what it lacks.
#include "kvbase/ErrorStatus.h"

class KvDbObject;

namespace qzadapters {

/// A measure of a take-off record; the value is its name's text in the module's resources.
enum class Measure : unsigned {
    kArea = 5312,
    kLength = 5313,
    kHeight = 5314,
    kWidth = 5315,
    kDepth = 5316,
    kVolume = 5317,
    kRise = 5318,
    kCircumference = 5319,
    kThickness = 5320,
    kAngle = 5321,
    kElevation = 5322,
    kPlies = 5323,
    kSteps = 5324,
    kRadius = 5325,
};

/// What a take-off run could not measure. A run is opened by `Run`; runs opened inside it
/// (a take-off the room run starts for its walls) share the outermost, which names the
/// objects when it ends: one line per object, its measures in the order first missed, then
/// a line with their count. The record keeps its other figures; the missing one stays 0
/// there, which the line says. A run left by an exception writes no record and names nothing
/// (the command that catches the exception says what was not done). Outside a run nothing is
/// collected; a run belongs to its thread.
class MissingMeasures {
public:
    class Run {
    public:
        Run();
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
    };

    /// Takes the status of one measure of `object`. eOk: measured. eNotApplicable: the
    /// measure does not apply to this object (a straight wall's radius), so its 0 is the
    /// figure (`notApplicable`). Any other status: the modeler or the object could not give
    /// it, and the run names the object with the measure once.
    static void take(Korv::ErrorStatus es, const KvDbObject* object, Measure measure);
    /// Whether `es` says a measure does not apply and its 0 is meant.
    static bool notApplicable(Korv::ErrorStatus es) { return es == Korv::eNotApplicable; }
};

} // namespace qzadapters

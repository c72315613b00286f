#pragma once
/// \file The faceting settings of a drawing: how finely the body generators of
/// the building objects (curved walls, members, mass elements, slabs, roof
/// slabs, swept wall components) split arcs into chords, as a deviation and a
/// maximum segment count under the rule of qelprofile/QelGeFaceting.h with the
/// framework's angle constant c = π. Filed as "QEL_VARS_FACETING" in the
/// "QEL_VARS" dictionary; a drawing gets one only when it is opened with
/// `create` (a drawing without one faces with the standard values).
#include "qelbase/QelDbVars.h"

class KV_EXPORT QelDbVarsFaceting : public QelDbVars {
public:
    KV_DECLARE_MEMBERS(QelDbVarsFaceting);
    QelDbVarsFaceting();
    ~QelDbVarsFaceting() override;

    /// The standard deviation: that of 32 chords per turn (1 − cos(π / 32)),
    /// so arcs keep the 32 chords per turn the building objects always had.
    static double standardDeviation();
    /// The standard maximum segment count (128).
    static short standardMaxSegments();

    /// Opens the settings of `db`, making them (standard values) when the drawing
    /// has none and `create` is set. 124 null drawing, 22 none and not `create`;
    /// otherwise the open status. `object` is null on failure.
    [[nodiscard]] static Korv::ErrorStatus open(KvDbDatabase* db, QelDbVarsFaceting*& object, KvDb::OpenMode mode,
                                                bool create = true);

    /// The facet deviation: below 0 the maximum segment count per turn applies.
    double deviation() const;
    [[nodiscard]] Korv::ErrorStatus setDeviation(double deviation);
    /// At most this many chords per full turn; 3 for a count below 1.
    short maxSegments() const;
    [[nodiscard]] Korv::ErrorStatus setMaxSegments(short count);
    /// Chords per full turn of these settings.
    int chordsPerTurn() const;

    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    double mDeviation;
    short mMaxSegments;
};

namespace qelbase {
/// The framework's angle constant c of the faceting rule (π).
KV_EXPORT double facetAngleConstant();
/// The faceting of the drawing: its settings when it has them, else the standard
/// values. 124 for a null drawing (standard values), else 0.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus facetingOf(const KvDbDatabase* db, double& deviation, short& maxSegments);
/// Chords per full turn of arcs in bodies of the drawing's objects (the standard
/// for a null drawing).
KV_EXPORT int facetChordsPerTurn(const KvDbDatabase* db);
} // namespace qelbase

#pragma once
/// \file Display of spaces and zones: the plan, plan 1-100 and decomposed
/// representations of spaces, the zone and zone 1-100 representations, and their
/// display properties with the components the room export fills.
///
/// Host rules (register): the components of these display properties carry a plot
/// style each (by block or a named plot style id, and the plot-style-by-layer flag),
/// kept with the properties, by component index. Space plan components: 0
/// "Boundary", 1 "Hatch". Decomposed space: 0 and 1 the decomposition lines, 2 and 3
/// their companions, 4 and 5 the decomposition labels, 6 and 7 the label texts, 8
/// and 9 the warnings; two label text styles and heights, the label prefix and the
/// decompositor name. Zone: 0 "Text", 1 "Frame", 2 and 3 the hatches, 4 and 5 the
/// connection lines, and the text offset (a real number). A space plan draws the
/// kind-6 boundary (component 0) and its hatch (component 1); the zone and the
/// decomposed space draw nothing of their own.
#include <string>
#include <vector>

#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"

/// Display properties whose components carry plot styles.
class KV_EXPORT QelDbDispPropsPlotted : public QelDbDispProps {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsPlotted);
    QelDbDispPropsPlotted();
    ~QelDbDispPropsPlotted() override;
    struct PlotStyle {
        bool byBlock = false;
        KvDbObjectId id;
        bool byLayer = true;
    };
    /// The plot style of a component (the default for an index without one).
    PlotStyle plotStyle(int component) const;
    /// 8 for an index outside the components.
    [[nodiscard]] Korv::ErrorStatus setPlotStyle(int component, const PlotStyle& style);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::vector<PlotStyle> mPlot;
};

class KV_EXPORT QelDbDispPropsSpacePlan : public QelDbDispPropsPlotted {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsSpacePlan);
    enum { kBoundary = 0, kHatch = 1 };
    QelDbDispPropsSpacePlan();
    ~QelDbDispPropsSpacePlan() override;
};

class KV_EXPORT QelDbDispPropsSpaceDecomposed : public QelDbDispPropsPlotted {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsSpaceDecomposed);
    enum {
        kLine0 = 0,
        kLine1 = 1,
        kCompanion0 = 2,
        kCompanion1 = 3,
        kLabel0 = 4,
        kLabel1 = 5,
        kText0 = 6,
        kText1 = 7,
        kWarning0 = 8,
        kWarning1 = 9
    };
    QelDbDispPropsSpaceDecomposed();
    ~QelDbDispPropsSpaceDecomposed() override;
    KvDbObjectId labelTextStyle(int i) const {
        assertReadEnabled();
        return mTextStyle[i & 1];
    }
    [[nodiscard]] Korv::ErrorStatus setLabelTextStyle(int i, KvDbObjectId style);
    double labelTextHeight(int i) const {
        assertReadEnabled();
        return mTextHeight[i & 1];
    }
    /// 3 for a height not above 0.
    [[nodiscard]] Korv::ErrorStatus setLabelTextHeight(int i, double height);
    const std::wstring& labelPrefix() const {
        assertReadEnabled();
        return mPrefix;
    }
    [[nodiscard]] Korv::ErrorStatus setLabelPrefix(const wchar_t* prefix);
    const std::wstring& decompositor() const {
        assertReadEnabled();
        return mDecompositor;
    }
    [[nodiscard]] Korv::ErrorStatus setDecompositor(const wchar_t* name);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDbObjectId mTextStyle[2];
    double mTextHeight[2] = {0.25, 0.25};
    std::wstring mPrefix, mDecompositor;
};

class KV_EXPORT QelDbDispPropsZone : public QelDbDispPropsPlotted {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsZone);
    enum { kText = 0, kFrame = 1, kHatch0 = 2, kHatch1 = 3, kConnection0 = 4, kConnection1 = 5 };
    QelDbDispPropsZone();
    ~QelDbDispPropsZone() override;
    double textOffset() const {
        assertReadEnabled();
        return mTextOffset;
    }
    [[nodiscard]] Korv::ErrorStatus setTextOffset(double offset);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    double mTextOffset = 0.5;
};

/// The representations: each makes its properties class with the default components.
#define QEL_SPACE_DISP_REP(NAME)                                                                                       \
    class KV_EXPORT NAME : public QelDbDispRep {                                                                       \
    public:                                                                                                            \
        KV_DECLARE_MEMBERS(NAME);                                                                                      \
        NAME();                                                                                                        \
        ~NAME() override;                                                                                              \
        KvRxClass* displayPropsClass() const override;                                                                 \
        QelDbDispProps* createNewDispProps() const override;                                                           \
        [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;          \
        void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;        \
    };
QEL_SPACE_DISP_REP(QelDbDispRepSpacePlan)
QEL_SPACE_DISP_REP(QelDbDispRepSpacePlan100)
QEL_SPACE_DISP_REP(QelDbDispRepSpaceDecomposed)
QEL_SPACE_DISP_REP(QelDbDispRepZone)
QEL_SPACE_DISP_REP(QelDbDispRepZonePlan100)
#undef QEL_SPACE_DISP_REP

namespace qelarch {
/// Registers the classes of the representations of spaces and zones (idempotent).
KV_EXPORT void initSpaceDisplayClasses();
/// Registers the representations with the display system, outside the default sets
/// (idempotent): drawings made or brought up to date afterwards hold them. Not done
/// at load, so that drawings without spaces keep their objects.
KV_EXPORT void registerSpaceDisplayReps();
} // namespace qelarch

#pragma once
/// \file The framework's stream kind that draws through the host's world-draw interface: it
/// keeps the world-draw context it draws into and the current traits (colour and the layer,
/// linetype and material identifiers), which a stream that stands in for it copies.
#include "kvdb/KvDbObjectId.h"
#include "qelbase/KvGiClipBoundary.h"
#include "qelbase/QelStreamKorv.h"

class KV_EXPORT QelStreamKvGi : public QelStreamKorv {
public:
    KV_DECLARE_MEMBERS(QelStreamKvGi);
    QelStreamKvGi();
    ~QelStreamKvGi() override;

    /// The world-draw context drawn into (not owned; null: none).
    void* worldDraw() const { return mWorldDraw; }
    void setWorldDraw(void* context) { mWorldDraw = context; }
    /// The current traits: colour index (256 by layer) and three identifiers.
    int traitsColor() const { return mColor; }
    void setTraitsColor(int colorIndex) { mColor = colorIndex; }
    KvDbObjectId traitsLayer() const { return mLayer; }
    void setTraitsLayer(KvDbObjectId id) { mLayer = id; }
    KvDbObjectId traitsLinetype() const { return mLinetype; }
    void setTraitsLinetype(KvDbObjectId id) { mLinetype = id; }
    KvDbObjectId traitsMaterial() const { return mMaterial; }
    void setTraitsMaterial(KvDbObjectId id) { mMaterial = id; }
    /// The world-draw interface's own answer: true while it draws for a special purpose
    /// (a proxy picture, a drag sample) rather than for the view.
    bool isSpecialPurpose() const override { return mSpecialPurpose; }
    void setSpecialPurpose(bool special) { mSpecialPurpose = special; }
    /// The world-draw interface's second query beside the stream mode: the kind of
    /// regeneration it draws for (0 unless set; register).
    int regenKind() const { return mRegenKind; }
    void setRegenKind(int kind) { mRegenKind = kind; }

    /// World lines, polylines, arcs, circles and hatches reach the world-draw context as the
    /// pushed clip boundaries keep them (QelStreamKorv::pushClipBoundary): the pieces inside
    /// every boundary, through the world-draw calls below.
    void streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) override;
    void streamWcsCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) override;
    void streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal, const KvGePoint3d& start,
                      const KvGePoint3d& end) override;
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* pattern, double scale,
                        double angle) override;
    using QelStreamKorv::streamWcs;

protected:
    /// What the world-draw context is given: the stand-in's context draws nowhere, so these do
    /// nothing; a stream that stands for a view overrides them. A whole circle comes as
    /// worldCircle, a piece of one as worldArc.
    virtual void worldLine(const KvGePoint3d& start, const KvGePoint3d& end) {
        (void)start;
        (void)end;
    }
    virtual void worldCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) {
        (void)centre;
        (void)radius;
        (void)normal;
    }
    virtual void worldArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal,
                          const KvGePoint3d& start, const KvGePoint3d& end) {
        (void)centre;
        (void)radius;
        (void)normal;
        (void)start;
        (void)end;
    }
    virtual void worldHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* pattern, double scale,
                            double angle) {
        (void)loops;
        (void)pattern;
        (void)scale;
        (void)angle;
    }

private:
    void* mWorldDraw = nullptr;
    int mColor = 256;
    KvDbObjectId mLayer, mLinetype, mMaterial;
    bool mSpecialPurpose = false;
    int mRegenKind = 0;
};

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

    /// Clip boundaries are the world-draw interface's own: the stream keeps copies of those
    /// pushed (a null boundary is ignored, a pop of none does nothing) for whatever draws
    /// through the context; it clips nothing itself.
    void pushClipBoundary(KvGiClipBoundary* boundary) override;
    void popClipBoundary() override;
    const KvGiClipStack& clipStack() const { return mClips; }

private:
    void* mWorldDraw = nullptr;
    KvGiClipStack mClips;
    int mColor = 256;
    KvDbObjectId mLayer, mLinetype, mMaterial;
    bool mSpecialPurpose = false;
    int mRegenKind = 0;
};

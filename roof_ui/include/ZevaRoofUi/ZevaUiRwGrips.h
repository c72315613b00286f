#pragma once
/// \file The grips of roof windows and their factory: a location grip that moves
/// the window, width and height grips on its edges with typed dimensions, and two
/// flip grips. Every change goes straight into the roof window the editor hands in.
#include <string>

#include "kvbase/export.h"
#include "qelbase/QelGrip.h"

class ZevaDbRoofWindow;

class KV_EXPORT ZevaUiRwGripLocation : public QelGrip {
public:
    KV_DECLARE_MEMBERS(ZevaUiRwGripLocation);
    ZevaUiRwGripLocation() = default;
    ZevaUiRwGripLocation(QelGripFactory* factory, KvDbEntity* entity);
    /// Moves the window by v.
    [[nodiscard]] Korv::ErrorStatus applyDrag(KvDbEntity* entity, const KvGeVector3d& v) override;
    const wchar_t* gripTip() override;
    const QelGripData* gripData() override;

private:
    std::wstring mTip;
};

/// A flip grip: side 1 toggles the flip across the width, side 0 the one across the height.
class KV_EXPORT ZevaUiRwGripTrigger : public QelGrip {
public:
    KV_DECLARE_MEMBERS(ZevaUiRwGripTrigger);
    ZevaUiRwGripTrigger() = default;
    ZevaUiRwGripTrigger(QelGripFactory* factory, KvDbEntity* entity, unsigned char side);
    /// 4 after the toggle, 3 when the window does not open for write.
    int trigger(int value) override;
    const wchar_t* gripTip() override;
    const QelGripData* gripData() override;
    unsigned char side() const { return mSide; }

private:
    unsigned char mSide = 0;
    std::wstring mTip;
};

/// What the width and height grips share: the side they sit on and how a new size
/// moves the window's location so that the opposite edge stays.
namespace ZevaRoofUi {
/// A grip would leave the roof window less than four frame widths wide or high: nothing changed.
constexpr Korv::ErrorStatus eBelowFourFrames = static_cast<Korv::ErrorStatus>(151);
} // namespace ZevaRoofUi

class KV_EXPORT ZevaUiRwGripStretch : public QelGrip {
public:
    ZevaUiRwGripStretch() = default;
    ZevaUiRwGripStretch(QelGripFactory* factory, KvDbEntity* entity, unsigned char side)
        : QelGrip(factory, entity), mSide(side) {}
    /// 1: the edge on the origin side (left or lower), 0: the far edge.
    unsigned char side() const { return mSide; }
    /// Whether the grip changes the width (else the height).
    virtual bool stretchesWidth() const = 0;
    /// Sets the size n (ZevaRoofUi::eBelowFourFrames below four frame widths, nothing changed) and moves
    /// the location by the change g as an edge drag of this grip would.
    [[nodiscard]] Korv::ErrorStatus resize(ZevaDbRoofWindow* window, double n, double g) const;
    /// The window's size this grip changes.
    double sizeOf(const ZevaDbRoofWindow* window) const;
    [[nodiscard]] Korv::ErrorStatus applyDrag(KvDbEntity* entity, const KvGeVector3d& v) override;

protected:
    /// Base point, grip point, directions, limit and the two dimension handlers.
    void build(ZevaDbRoofWindow* window);

private:
    unsigned char mSide = 0;
};

class KV_EXPORT ZevaUiRwGripStrechWidth : public ZevaUiRwGripStretch {
public:
    KV_DECLARE_MEMBERS(ZevaUiRwGripStrechWidth);
    ZevaUiRwGripStrechWidth() = default;
    ZevaUiRwGripStrechWidth(QelGripFactory* factory, KvDbEntity* entity, unsigned char side);
    bool stretchesWidth() const override { return true; }
    const wchar_t* gripTip() override;
    const QelGripData* gripData() override;

private:
    std::wstring mTip;
};

class KV_EXPORT ZevaUiRwGripStrechHeight : public ZevaUiRwGripStretch {
public:
    KV_DECLARE_MEMBERS(ZevaUiRwGripStrechHeight);
    ZevaUiRwGripStrechHeight() = default;
    ZevaUiRwGripStrechHeight(QelGripFactory* factory, KvDbEntity* entity, unsigned char side);
    bool stretchesWidth() const override { return false; }
    const wchar_t* gripTip() override;
    const QelGripData* gripData() override;

private:
    std::wstring mTip;
};

/// A typed number in a stretch grip's dimension: as the new size, or as a change that
/// is taken off the current size. The owner must be the stretch grip of the handler's
/// kind; another owner gets status 34 before anything changes.
class KV_EXPORT JnUiRwGripDimSetValueBase : public QelGripDimSetValue {
public:
    JnUiRwGripDimSetValueBase(QelGrip* owner, bool width, bool delta)
        : QelGripDimSetValue(owner), mWidth(width), mDelta(delta) {}
    [[nodiscard]] Korv::ErrorStatus setValue(KvDbEntity* entity, double value) override;

private:
    bool mWidth, mDelta;
};

class KV_EXPORT JnUiRwGripDimSetValueVertex : public JnUiRwGripDimSetValueBase {
public:
    explicit JnUiRwGripDimSetValueVertex(QelGrip* owner) : JnUiRwGripDimSetValueBase(owner, true, false) {}
};
class KV_EXPORT JnUiRwGripDimSetValueDeltaVertex : public JnUiRwGripDimSetValueBase {
public:
    explicit JnUiRwGripDimSetValueDeltaVertex(QelGrip* owner) : JnUiRwGripDimSetValueBase(owner, true, true) {}
};
class KV_EXPORT JnUiRwGripHeightDimSetValueVertex : public JnUiRwGripDimSetValueBase {
public:
    explicit JnUiRwGripHeightDimSetValueVertex(QelGrip* owner) : JnUiRwGripDimSetValueBase(owner, false, false) {}
};
class KV_EXPORT JnUiRwGripHeightDimSetValueDeltaVertex : public JnUiRwGripDimSetValueBase {
public:
    explicit JnUiRwGripHeightDimSetValueDeltaVertex(QelGrip* owner) : JnUiRwGripDimSetValueBase(owner, false, true) {}
};

/// The factory of the roof-window grips, registered for "ZevaRoofUi": seven grips per
/// roof window (location; width side 1 and 0; height side 1 and 0; flip side 1 and 0).
class KV_EXPORT JnUiRwGripFactory : public QelGripFactory {
public:
    JnUiRwGripFactory();
    [[nodiscard]] Korv::ErrorStatus createGrips(KvDbEntity* entity, int value, QelGripSet& out) override;
    bool replacesObjectGrips() const override { return false; }
    void gripClasses(std::vector<KvRxClass*>& classes) const override;
};

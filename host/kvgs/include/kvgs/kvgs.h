#pragma once
/// \file The host's graphics system for previews: a manager hands out a graphics
/// kernel, devices that draw into a window, models of what is shown (bodies
/// drawn by their edges, lines) and views with an exact camera state that
/// programs move (dolly, zoom, roll, orbit) and tests read.
///
/// Camera conventions: the view's z axis points from the target to the eye, its
/// y axis is the up vector made perpendicular to z, its x axis is y × z. A view
/// draws with parallel projection (a perspective flag is kept but drawn parallel):
/// the field, centred on the target, fills the device.
#include <memory>
#include <vector>

#include "kvbase/export.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "kvwin/gdi.h"
#include "volumod/Body.h"

class KvGsDevice;
class KvGsGraphicsKernel;
class KvGsModel;
class KvGsView;

/// What a program asks of a graphics kernel.
class KV_EXPORT KvGsKernelDescriptor {
public:
    enum Capability : unsigned { k3DDrawing = 0x1, k3DSelection = 0x2 };
    void addRequirement(unsigned capability) { mRequired |= capability; }
    bool needs(unsigned capability) const { return (mRequired & capability) != 0; }
    unsigned requirements() const { return mRequired; }

private:
    unsigned mRequired = 0;
};

/// The kernel: makes and deletes views; its views draw every model made for it.
class KV_EXPORT KvGsGraphicsKernel {
public:
    KvGsView* createView();
    /// Deletes a view of this kernel; false for another one.
    bool deleteView(KvGsView* view);
    const std::vector<KvGsModel*>& models() const { return mModels; }
    int viewCount() const { return static_cast<int>(mViews.size()); }

private:
    friend class KvGsManager;
    std::vector<std::unique_ptr<KvGsView>> mViews;
    std::vector<KvGsModel*> mModels;
};

/// What a view shows: bodies (drawn by their face edges) and lines, each in a colour.
class KV_EXPORT KvGsModel {
public:
    void addBody(const Volumod::Body& body, COLORREF color);
    void addLine(const KvGePoint3d& from, const KvGePoint3d& to, COLORREF color);
    void clear() { mLines.clear(); }
    struct Line {
        KvGePoint3d from, to;
        COLORREF color;
    };
    const std::vector<Line>& lines() const { return mLines; }

private:
    std::vector<Line> mLines;
};

/// How a view shades what it shows: a type and per-trait values with the
/// operation that set them. The stand-in's views keep and answer them; they draw
/// edges whatever the style says.
class KV_EXPORT KvGiVisualStyle {
public:
    enum Operation : int { kInherit = 0, kSet = 1, kDisable = 2, kKeep = 3 };
    static constexpr int kTraitCount = 64;
    int type() const { return mType; }
    /// A new type starts every trait over (value 0, inherited).
    void setType(int type);
    /// False (nothing kept) for a trait outside 0 to 63 or an unknown operation.
    bool setTrait(int trait, int value, int operation);
    int traitValue(int trait) const;
    int traitOperation(int trait) const;

private:
    int mType = 0;
    int mValues[kTraitCount] = {};
    int mOperations[kTraitCount] = {};
};

class KV_EXPORT KvGsView {
public:
    /// The whole camera; a zero field or an up vector along the viewing direction
    /// is refused (false, nothing changes).
    bool setView(const KvGePoint3d& eye, const KvGePoint3d& target, const KvGeVector3d& up, double fieldWidth,
                 double fieldHeight, bool perspective = false);
    KvGePoint3d position() const { return mEye; }
    KvGePoint3d target() const { return mTarget; }
    KvGeVector3d upVector() const { return mUp; }
    double fieldWidth() const { return mFieldWidth; }
    double fieldHeight() const { return mFieldHeight; }
    bool isPerspective() const { return mPerspective; }
    const KvGiVisualStyle& visualStyle() const { return mStyle; }
    void setVisualStyle(const KvGiVisualStyle& style) { mStyle = style; }

    /// Moves eye and target together by a vector in view coordinates.
    void dolly(const KvGeVector3d& viewVector);
    /// Divides the field by the factor: above 1 enlarges the picture. Factors of 0 or less are ignored.
    void zoom(double factor);
    /// Turns the up vector about the viewing direction (counter-clockwise seen from the eye).
    void roll(double angle);
    /// Turns the eye about the target: by `x` about the view's y axis, then by `y` about its x axis.
    void orbit(double x, double y);

    /// The device rectangle the view draws into, in pixels (right and bottom inclusive).
    RECT viewport() const;
    /// A vector of pixels (x right, y up) in view coordinates.
    KvGeVector3d pixelToView(const KvGeVector3d& pixels) const;
    /// Where a point of the world lands on the device, in pixels.
    POINT worldToDevice(const KvGePoint3d& point) const;

    /// Marks the view for drawing; update draws a marked view into its device's window.
    void invalidate() { mValid = false; }
    bool isValid() const { return mValid; }
    void update();
    /// Paints the view's device area in the background colour and leaves it unmarked.
    void eraseAll();
    int drawCount() const { return mDrawCount; }
    KvGsDevice* device() const { return mDevice; }

    static constexpr COLORREF kBackground = RGB(255, 255, 255);

private:
    friend class KvGsGraphicsKernel;
    friend class KvGsDevice;
    explicit KvGsView(KvGsGraphicsKernel* kernel) : mKernel(kernel) {}
    void axes(KvGeVector3d& x, KvGeVector3d& y, KvGeVector3d& z) const;

    KvGsGraphicsKernel* mKernel;
    KvGsDevice* mDevice = nullptr;
    KvGePoint3d mEye{0, 0, 1}, mTarget{0, 0, 0};
    KvGeVector3d mUp{0, 1, 0};
    double mFieldWidth = 1.0, mFieldHeight = 1.0;
    bool mPerspective = false, mValid = false;
    int mDrawCount = 0;
    KvGiVisualStyle mStyle;
};

/// Draws its views into a window's pixels.
class KV_EXPORT KvGsDevice {
public:
    void onSize(int width, int height);
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    /// A view belongs to one device at a time; false when it is elsewhere already.
    bool add(KvGsView* view);
    bool erase(KvGsView* view);
    HWND window() const { return mWindow; }

private:
    friend class KvGsManager;
    explicit KvGsDevice(HWND window) : mWindow(window) {}
    HWND mWindow;
    int mWidth = 0, mHeight = 0;
    std::vector<KvGsView*> mViews;
};

class KV_EXPORT KvGsManager {
public:
    /// The kernel, when it offers what is asked (3D drawing and selection); null otherwise.
    KvGsGraphicsKernel* acquireGraphicsKernel(const KvGsKernelDescriptor& descriptor);
    KvGsDevice* createDevice(HWND window);
    void destroyDevice(KvGsDevice* device);
    KvGsModel* createModel(KvGsGraphicsKernel* kernel);
    void destroyModel(KvGsModel* model);
    int deviceCount() const { return static_cast<int>(mDevices.size()); }
    int modelCount() const { return static_cast<int>(mModels.size()); }

private:
    KvGsGraphicsKernel mKernel;
    std::vector<std::unique_ptr<KvGsDevice>> mDevices;
    std::vector<std::unique_ptr<KvGsModel>> mModels;
};

/// The host's graphics-system manager (the argument is not used).
KV_EXPORT KvGsManager* kvgsGetGsManager(void* unused);

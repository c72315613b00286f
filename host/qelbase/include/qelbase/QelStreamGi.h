#pragma once
/// \file The framework's stream kind that draws into the host's graphics
/// interface (a view's display list or a plot), with the drawing mode that
/// tells what the drawing is for.
#include "qelbase/QelStreamKorv.h"

class KV_EXPORT QelStreamGi : public QelStreamKorv {
public:
    KV_DECLARE_MEMBERS(QelStreamGi);
    /// kGiNormal: the view as shown; kGiHiddenLine: the hidden-line pass, which
    /// sorts the faces itself; kGiThumbnail: a drawing's small preview picture.
    enum DrawingMode { kGiNormal = 0, kGiHiddenLine = 2, kGiThumbnail = 9 };
    QelStreamGi();
    ~QelStreamGi() override;
    void setDrawingMode(int mode) { mDrawingMode = mode; }
    int drawingMode() const { return mDrawingMode; }

private:
    int mDrawingMode = kGiNormal;
};

#pragma once
/// \file A graphics stream that draws drawing objects as 2D line work into a
/// device context, for the small previews of dialogs and sketches.
///
/// Calling order: construct on the drawing, the device context and the
/// rectangle; optionally setWriteOnDC(true) and setExtensionPoints; push the
/// object(s) on the stream's object stack; init; when it succeeds, stream each
/// object (popping what was pushed for it); in write-on-DC mode flushTextOnDC;
/// pop the object stack; destroy the stream.
///
/// init fits the objects' extents into the rectangle with 5 pixels of margin
/// (model point p goes to s · (p − centre) + (cx / 2, cy / 2)), fills the
/// rectangle with the background and picks a contrasting foreground (black on a
/// light background, white on a dark one). Until it succeeded no line is drawn.
/// In write-on-DC mode texts are collected instead of drawn, the box the lines
/// cover is recorded, and flushTextOnDC writes the texts at positions mapped
/// from model space through the extension points into that box.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvdb/KvCmColor.h"
#include "kvge/KvGePoint2d.h"
#include "mfcx/gdi.h"
#include "qelbase/QelStreamDashes.h"
#include "qelbase/QelStreamKorv.h"

class KvDbObject;
class QelDbDispProps;
class QelDbDispRepSet;

/// A text collected in write-on-DC mode: the whole text and its position in
/// model space.
struct ZEVA_BASEDB_API QzDbTextInfo {
    CString text;
    KvGePoint3d position;
    bool operator==(const QzDbTextInfo& o) const { return text == o.text && position == o.position; }
};

class ZEVA_BASEDB_API ZevaDbGDIStream : public QelStreamKorv {
public:
    KV_DECLARE_MEMBERS(ZevaDbGDIStream);
    ZevaDbGDIStream(KvDbDatabase* db, CDC* dc, RECT* rect);
    ZevaDbGDIStream();
    ZevaDbGDIStream(const ZevaDbGDIStream& other);
    ZevaDbGDIStream& operator=(const ZevaDbGDIStream& other);
    /// Pops the components init pushed and the model-to-device transformation.
    ~ZevaDbGDIStream() override;

    /// In write-on-DC mode the text is collected (nothing drawn); otherwise the
    /// base's text handling.
    void streamText(const KvGePoint3d& position, const wchar_t* text, double height, double rotation) override;
    /// One line in device coordinates (see the file comment); with clip boundaries pushed only
    /// the pieces of it that they keep in model space.
    void streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) override;
    using QelStreamKorv::streamWcs;
    /// The segments one after another, the linetype's pattern running on through them.
    void streamWcsPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind) override;
    /// Arcs and circles as chords of at most 5 degrees, each drawn (and clipped) as a line: a
    /// door's swing shows in the picture as in the plan.
    void streamWcsCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) override;
    void streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal, const KvGePoint3d& start,
                      const KvGePoint3d& end) override;
    /// A hatch entity seen at a picture's scale is a tone (see fillTone). The hatches a
    /// representation draws for its object's components are the pattern's lines inside their
    /// loops as they lie in the plan (even-odd, pattern lines from the model's origin, the
    /// pattern's scale in drawing units); SOLID fills the loops. What the clip boundaries in force
    /// keep of the loops is hatched; a pattern that cannot be evaluated (unknown, or too many
    /// lines) draws nothing.
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* pattern, double scale,
                        double angle) override;

    /// For a list of objects (entities and block table records).
    bool init(const unsigned long& background, const QelDbDispRepSet* set, const KvArray<KvDbObject*>& objects,
              QelGeProfile* profile);
    /// For the object on top of the object stack, drawn with display properties
    /// (model y up becomes device y up; an area room keeps a margin).
    bool init(const unsigned long& background, const QelDbDispRepSet* set, QelDbDispProps* props);
    /// For the object on top of the object stack, or for the profile when the
    /// stack is empty; the matrix, when given, applies to the extents.
    bool init(const unsigned long& background, const QelDbDispRepSet* set, QelGeProfile* profile, KvGeMatrix3d* matrix);
    /// For one object handed directly: the object stack holds entities only, so
    /// a block table record to fit (with an optional matrix) comes this way.
    bool init(const unsigned long& background, const QelDbDispRepSet* set, const KvDbObject* object,
              KvGeMatrix3d* matrix);

    /// After a successful init: turns the plan over about the rectangle's middle row (device y
    /// becomes top + bottom − y), so that model north is up on a device whose y counts downwards.
    /// Clip boundaries and hatch patterns stay in model space.
    void turnNorthUp();

    /// Writes the collected texts (write-on-DC mode only). Texts are skipped
    /// when the extension points share their x or their y.
    void flushTextOnDC();

    /// Device colours (0x00BBGGRR).
    unsigned long indexToRGB(const unsigned short& colorIndex);
    unsigned long colorToRGB(const KvCmColor& color);

    void setExtensionPoints(KvGePoint2d first, KvGePoint2d second) {
        mFirst = first;
        mSecond = second;
    }
    void setWriteOnDC(bool on) { mWriteOnDC = on; }
    bool getWriteOnDC() const { return mWriteOnDC; }
    void setTextAngle(int angle) { mTextAngle = angle; }
    int getTextAngle() const { return mTextAngle; }
    /// The box of device points the lines covered in write-on-DC mode (left and
    /// right the smallest and largest x, top the largest and bottom the smallest
    /// y); all 0 until the first line.
    void getDrawnBox(int& left, int& top, int& right, int& bottom) const {
        left = mLeft;
        top = mTop;
        right = mRight;
        bottom = mBottom;
    }
    /// The foreground colour init chose.
    unsigned long foreground() const { return mForeground; }
    /// How many lines and fills reached the device (texts collected in write-on-DC mode not
    /// counted): 0 when the objects' displays drew nothing, whatever box the picture was fitted to.
    int drawnPieces() const { return mDrawnPieces; }
    const QzArray<QzDbTextInfo>& texts() const { return mTexts; }

private:
    void drawDeviceLine(const KvGePoint3d& start, const KvGePoint3d& end);
    /// The line in the dashes of its linetype, `phase` device units into the pattern at its start.
    void drawDashedLine(const KvGePoint3d& start, const KvGePoint3d& end, double phase,
                        const std::vector<double>& dashes);
    /// The colour lines and fills take: the pushed colour, else the contrast colour.
    unsigned long drawColor();
    /// Fills loops (device coordinates) even-odd, so that a loop inside another is a hole, in the
    /// drawing colour taken three quarters of the way to the background. The fill lies under the
    /// lines: it takes only pixels still of the background, and lines drawn later cover it. A
    /// pixel is filled when its centre lies inside. The loops come already clipped by the
    /// boundaries in force (streamWcsHatch clips every hatch once).
    void fillTone(const std::vector<std::vector<KvGePoint3d>>& loops);
    enum class Form { List, Props, Profile };
    bool fit(const unsigned long& background, const QelDbDispRepSet* set, const KvArray<const KvDbObject*>& objects,
             QelGeProfile* profile, const KvGeMatrix3d* matrix, Form form);
    void copyFrom(const ZevaDbGDIStream& other);

    bool mTransformPushed = false;
    short mPushedComponents = 0;
    CDC* mDC = nullptr;
    RECT* mRect = nullptr;
    unsigned long mForeground = 0;
    unsigned long mBackground = 0;
    bool mWriteOnDC = false;
    int mTextAngle = 0;
    KvGePoint2d mFirst, mSecond;
    int mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
    int mDrawnPieces = 0;
    QzArray<QzDbTextInfo> mTexts;
    /// The model-to-device transformation init pushed (texts are kept in model space).
    KvGeMatrix3d mDevice;
    /// The linetype of the lines drawn (a cache of its pattern, and where a polyline's is).
    QelStreamDashes mDashes;
};

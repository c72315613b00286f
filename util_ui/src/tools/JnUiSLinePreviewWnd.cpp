/// \file The symbol-line preview: the pattern is drawn by the symbol line's own display code
/// through the device-context stream, so the preview shows what the drawing would show.
#include "ZevaUtilUi/JnUiSLinePreviewWnd.h"

#include <memory>

#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "ZevaBaseDb/ZevaDbGDIStream.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "mfcx/gdi.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelStrObjIdList.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispRepConfig.h"

namespace {

// The largest base length no style may fall below, so that tiny patterns still get a line.
constexpr double kLeastLongest = 0.1;

// A new two-vertex line from (−length/2, 0) to (length/2, 0) with the drawing's defaults.
std::unique_ptr<KvDbPolyline> horizontalLine(KvDbDatabase* db, double length) {
    auto line = std::make_unique<KvDbPolyline>();
    line->setDatabaseDefaults(db);
    if (line->addVertexAt(0, KvGePoint2d(-length / 2, 0), 0, -1, -1) != Korv::eOk ||
        line->addVertexAt(1, KvGePoint2d(length / 2, 0), 0, -1, -1) != Korv::eOk)
        return nullptr;
    return line;
}

double longestBaseLength() {
    double longest = kLeastLongest;
    JnDbSymLineStyleManager* manager = JnDbSymLineStyleManager::instance();
    QelStrObjIdList list;
    if (manager->getRecordList(list) != Korv::eOk) return longest;
    for (int i = 0; i < list.length(); ++i) {
        JnDbSymLineStyleData data;
        if (manager->getStyleData(list.nameAt(i).c_str(), data) != Korv::eOk) continue;
        if (data.mLength > longest) longest = data.mLength;
    }
    return longest;
}

} // namespace

BEGIN_MESSAGE_MAP(JnUiSLinePreviewWnd, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
END_MESSAGE_MAP()

JnUiSLinePreviewWnd::JnUiSLinePreviewWnd() = default;
JnUiSLinePreviewWnd::~JnUiSLinePreviewWnd() = default;

double JnUiSLinePreviewWnd::sampleLength(double baseLength, double longest) {
    if (!(baseLength > 0)) return 0;
    return ((baseLength + baseLength * 0.01) * (longest / baseLength)) * 3;
}

void JnUiSLinePreviewWnd::OnPaint() {
    CPaintDC dc(this);
    paint(&dc);
}

void JnUiSLinePreviewWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // Painted at once, so that a resized dialog never shows a stale preview.
    if (IsWindowVisible()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

void JnUiSLinePreviewWnd::paint(CDC* dc) {
    mLast = Figures{};
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    if (h == 0) return;
    mLast.ratio = w / h;
    const double r = mLast.ratio;

    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    mLast.longest = longestBaseLength();
    JnDbSymLineStyleData shown;
    // A style the drawing does not hold has no base length: the check below draws nothing.
    (void)JnDbSymLineStyleManager::instance()->getStyleData(mStyleName.GetString(), shown);
    // A style without a positive base length has no pattern to repeat: nothing is drawn.
    const double s = sampleLength(shown.mLength, mLast.longest);
    if (!(s > 0)) return;
    mLast.sampleLength = s;

    unsigned long background = 0x00FFFFFF;
    KvCmColor extentColour;
    extentColour.setRGB(255, 255, 255);
    KvColorSettings settings{};
    if (kvedGetCurrentColors(&settings)) {
        background = settings.dwGfxModelBkColor;
        extentColour.setRGB(static_cast<Korv::UInt8>(background & 0xFF),
                            static_cast<Korv::UInt8>((background >> 8) & 0xFF),
                            static_cast<Korv::UInt8>((background >> 16) & 0xFF));
    }

    std::unique_ptr<KvDbPolyline> sample = horizontalLine(db, s);
    if (!sample || sample->setColorIndex(1) != Korv::eOk) return;
    ZevaDbSymLine* made = nullptr;
    ZevaDbSymLine::copyCurve(sample.get(), made);
    std::unique_ptr<ZevaDbSymLine> symLine(made);
    if (!symLine) return;
    symLine->setStyle(QelRmCString(mStyleName.GetString()));
    symLine->setTurn(!mTurn);
    symLine->setFactor(1);

    double ew = 0, eh = 0;
    {
        QelStreamExtent extent;
        extent.setDatabase(db);
        extent.stream(symLine.get());
        extent.stream(sample.get());
        const KvGePoint3d lo = extent.minPoint(), hi = extent.maxPoint();
        if (!extent.isEmpty() && lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z) {
            ew = hi.x - lo.x;
            eh = hi.y - lo.y;
        }
    }
    // A pattern tall for the window's shape lengthens the line that sets the scale, so that its
    // height fits.
    const double t = r * eh > ew / 3 ? r * eh * 3 * 0.9 : s;
    mLast.extentLength = t;
    std::unique_ptr<KvDbPolyline> extentLine = horizontalLine(db, t);
    if (!extentLine) return;
    extentLine->setColor(extentColour);

    QelDbDispRepSet* set = QzDbEntityUtils::getCurrentPlanSet(KvDb::kForRead, db);
    if (set == nullptr) return;
    {
        RECT rect = client;
        ZevaDbGDIStream stream(db, dc, &rect);
        stream.pushObject(symLine.get());
        stream.pushObject(sample.get());
        stream.pushObject(extentLine.get());
        if (stream.init(background, set, static_cast<QelGeProfile*>(nullptr), nullptr)) {
            stream.stream(symLine.get(), false);
            stream.stream(extentLine.get(), true);
            stream.stream(sample.get(), true);
            mLast.drawn = true;
        }
        stream.popObject();
        stream.popObject();
        stream.popObject();
    }
    set->close();
}

/// \file Pictures of area rooms: a temporary copy of the room is drawn through
/// the graphics stream with only its contour, dissection and dissection labels
/// shown. Every temporary change to the drawing (the copy, representations
/// taken out of the view's set, room switches, the notification suppression)
/// is put back by a scope guard, so an exception on the way restores it too.
#include "ZevaAreasUi/JnUiRoomShape.h"

#include "../core/JnUiScopeExit.h"
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbGDIStream.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/WinPath.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "mfcx/gdi.h"
#include "qelbase/QelRmCString.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qelprofile/QelGeProfile.h"

namespace {

using RoomShapeGuard = zeva::areas::ScopeExit;

constexpr Korv::ErrorStatus kRoomShapeFailed = Korv::eBadInput;
constexpr Korv::ErrorStatus kNoFixedReduction = Korv::eDataMissing;
// Palette entry 7: white, the colour of the metafile picture's square.
constexpr int kPictureBackgroundIndex = 7;

// The reduced copy of one contour. When the offset leaves nothing, the contour stays
// as it is, tagged "0AREA" so that the outputs count it as no area.
// A positive offset moves the edges of a counter-clockwise contour inwards.
QelGeProfile reducedProfile(const QelGeProfile& profile, bool global, double uniform, const QzArray<double>& edges) {
    std::unique_ptr<QelGeProfile> reduced(global ? profile.offset(uniform)
                                                 : QzDbProfileUtils::offsetNonuniform(&profile, edges, false));
    if (reduced && reduced->numRings() > 0) return *reduced;
    QelGeProfile unchanged = profile;
    unchanged.setName(L"0AREA");
    return unchanged;
}

QelRmCString quantitiesText(int id) {
    QelRmCString text;
    text.loadString(L"ZevaQuantitiesDb", id);
    return text;
}

// The background of the picture as 0x00BBGGRR.
unsigned long roomShapeBackground(int colorIndex) {
    if (colorIndex == -1) {
        KvColorSettings settings{};
        return kvedGetCurrentColors(&settings) ? settings.dwGfxModelBkColor : 0ul;
    }
    // The palette answers whole bytes; they are used as they are.
    const Korv::UInt32 rgb = KvCmEntityColor::lookUpRGB(static_cast<Korv::UInt8>(colorIndex & 0xFF));
    const unsigned long red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return red | (green << 8) | (blue << 16);
}

// Only the contour, the dissection and its labels are shown; the labels are
// sized by the room's extents.
void showOnlyRoomShape(QelDbDispProps* props, double extent) {
    const QelRmCString contour = quantitiesText(8100), dissection = quantitiesText(8101), labels = quantitiesText(8129);
    std::vector<std::wstring> names;
    std::vector<QelDispComp*> comps;
    props->getDisplayComponents(names, comps);
    for (size_t i = names.size(); i-- > 0;) {
        QelDispComp* comp = comps[i];
        if (comp == nullptr) continue;
        const CString name(names[i].c_str());
        (void)comp->setIsVisible(name == labels || name == dissection || name == contour);
        if (name != labels) continue;
        if (auto* text = ZevaDbDispFieldText::cast(comp)) {
            (void)text->setFont(L"simplex.shx");
            (void)text->setHeight(0.05 * (extent + 1.5));
            kv::setConstantColorIndex<7>(text);
        } else {
            kv::setConstantColorIndex<7>(comp);
        }
    }
}

} // namespace

Korv::ErrorStatus updateFixedReductionProfiles(ZevaDbAreaRoom* room) {
    if (room == nullptr || !room->isFixedReduction()) return kNoFixedReduction;
    const bool global = room->isGlobalFixedReduction();
    const double uniform = room->fixedReduction();
    room->setProfile(reducedProfile(room->profile(), global, uniform, room->fixedReductionByEdgesArray()));
    const QzArray<ZevaDbAreaRoom::SubAreaData> subAreas = room->subAreas();
    for (int i = 0; i < subAreas.GetSize(); ++i) {
        const ZevaDbAreaRoom::SubAreaData& sub = subAreas.GetAt(i);
        room->setSubAreaProfile(reducedProfile(sub.profile, global, uniform, sub.fixedReductionByEdgesArray), i);
    }
    return Korv::eOk;
}

Korv::ErrorStatus drawRoomShape(const KvDbObjectId& roomId, int colorIndex, const RECT& rect, CDC* dc, bool uniform,
                                double distance) {
    ZevaIfRefurbish* refurbish = queryIfRefurbish();
    if (dc == nullptr) return kRoomShapeFailed;

    // The copy lives outside the drawing until it is drawn.
    std::unique_ptr<ZevaDbAreaRoom> copy;
    {
        ZevaDbAreaRoom* room = nullptr;
        const Korv::ErrorStatus es = ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        RoomShapeGuard closeRoom([room] { room->close(); });
        copy.reset(ZevaDbAreaRoom::cast(room->clone()));
        if (!copy) return kRoomShapeFailed;
    }
    // Fails only for a room without fixed reduction, ruled out above.
    if (copy->isFixedReduction() && !uniform) (void)updateFixedReductionProfiles(copy.get());
    if (uniform) {
        copy->setFixedReduction(distance);
        copy->setIsGlobalFixedReduction(true);
        (void)updateFixedReductionProfiles(copy.get()); // a copy without fixed reduction stays as it is
    }
    copy->makeMeManual();

    KvDbDatabase* db = roomId.database();
    if (db == nullptr) return kRoomShapeFailed;

    // The current view's set, with only its first representation of rooms in it.
    QelDbDispRepSet* set = QzDbEntityUtils::getViewSetCurrent();
    if (set == nullptr) return kRoomShapeFailed;
    RoomShapeGuard closeSet([set] { set->close(); });
    if (set->upgradeOpen() != Korv::eOk) return kRoomShapeFailed;
    KvDbObjectId repId;
    std::vector<KvDbObjectId> takenOut;
    for (const KvDbObjectId& id : std::vector<KvDbObjectId>(set->dispReps())) {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, id, KvDb::kForRead) != Korv::eOk) continue;
        KvRxClass* cls = rep->worksWith();
        rep->close();
        if (cls == nullptr || !copy->isKindOf(cls)) continue;
        if (repId.isNull()) repId = id;
        else takenOut.push_back(id);
    }
    RoomShapeGuard putBack([set, &takenOut] {
        if (takenOut.empty()) return;
        if (!set->isWriteEnabled() && set->upgradeOpen() != Korv::eOk) return;
        for (const KvDbObjectId& id : takenOut) (void)set->addDispRep(id);
    });
    if (repId.isNull()) return kRoomShapeFailed;
    for (auto it = takenOut.begin(); it != takenOut.end();) {
        if (set->removeDispRep(*it) == Korv::eOk) ++it;
        else it = takenOut.erase(it);
    }
    QelDbDispProps* created = nullptr;
    {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, repId, KvDb::kForRead) != Korv::eOk) return kRoomShapeFailed;
        created = rep->createNewDispProps();
        rep->close();
    }
    std::unique_ptr<QelDbDispProps> newProps(created);
    if (!newProps) return kRoomShapeFailed;
    KvGePoint2d lo, hi;
    copy->profile().getExtents(lo, hi);
    showOnlyRoomShape(newProps.get(), std::max(hi.x - lo.x, hi.y - lo.y));

    // The dissection on, the hatching off, for the time of the drawing.
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    bool dissection = true, hatching = false;
    const bool toggleDissection = manager.getAreasDissection(dissection) == Korv::eOk && !dissection;
    const bool toggleHatching = manager.getRoomHatching(hatching) == Korv::eOk && hatching;
    if (toggleDissection) (void)manager.toggleAreasDissection();
    RoomShapeGuard dissectionBack([&manager, toggleDissection] {
        if (toggleDissection) (void)manager.toggleAreasDissection();
    });
    if (toggleHatching) (void)manager.toggleRoomHatching();
    RoomShapeGuard hatchingBack([&manager, toggleHatching] {
        if (toggleHatching) (void)manager.toggleRoomHatching();
    });

    const unsigned long background = roomShapeBackground(colorIndex);
    (void)set->downgradeOpen();
    ZevaDbApp::pushSuppressNotification(true);
    RoomShapeGuard popSuppression([] { ZevaDbApp::popSuppressNotification(); });

    // The copy joins the drawing; from then on it is erased again on every path.
    ZevaDbAreaRoom* clone = copy.get();
    {
        KvDbBlockTableRecord* space = nullptr;
        Korv::ErrorStatus es = kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite);
        if (es != Korv::eOk) return es;
        es = space->appendKvDbEntity(clone);
        space->close();
        if (es != Korv::eOk) return es;
    }
    copy.release();
    RoomShapeGuard eraseClone([clone] {
        if (!clone->isWriteEnabled()) (void)clone->upgradeOpen();
        (void)clone->erase();
        clone->close();
    });
    QelDbDispProps* props = newProps.get();
    {
        const Korv::ErrorStatus es = QzDbDispPropsManager::instance().addOverride(clone, props, repId);
        if (es != Korv::eOk) return es;
    }
    newProps.release();
    RoomShapeGuard closeProps([props] { props->close(); });

    // Sub-areas the drawing's refurbishment settings leave out of the contour.
    QelGeProfile extents = clone->profile();
    QzArray<ZevaDbAreaRoom::SubAreaData> kept;
    const QzArray<ZevaDbAreaRoom::SubAreaData> subAreas = clone->subAreas();
    bool considerRFB = false, ignoreDemolished = false;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        considerRFB = vars->considerRFBToContour();
        ignoreDemolished = vars->ignoreDemolishedToContour();
        vars->close();
    }
    for (int i = subAreas.GetSize(); i-- > 0;) {
        const ZevaDbAreaRoom::SubAreaData& sub = subAreas.GetAt(i);
        if (refurbish != nullptr && considerRFB && sub.refurbishClassification == (ignoreDemolished ? 1 : 2)) continue;
        for (int r = 0; r < sub.profile.numRings(); ++r)
            if (const QelGeRing* ring = sub.profile.ringAt(r)) extents.takeRing(*ring);
        kept.InsertAt(0, sub);
    }
    clone->setSubAreas(kept);
    extents.getExtents(lo, hi);

    RECT target = rect;
    ZevaDbGDIStream stream(db, dc, &target);
    stream.setWriteOnDC(true);
    stream.setExtensionPoints(lo, hi);
    stream.pushObject(clone);
    RoomShapeGuard popObject([&stream] { stream.popObject(); });
    if (stream.init(background, set, props)) {
        stream.stream(clone);
        stream.flushTextOnDC();
    }
    return Korv::eOk;
}

bool writeWinMetafile(HENHMETAFILE metafile, const wchar_t* path) {
    if (metafile == nullptr || path == nullptr || *path == 0) return false;
    HDC screen = GetDC(nullptr);
    const UINT size = GetWinMetaFileBits(metafile, 0, nullptr, MM_ANISOTROPIC, screen);
    std::vector<BYTE> bytes(size);
    const bool converted = size > 0 && GetWinMetaFileBits(metafile, size, bytes.data(), MM_ANISOTROPIC, screen) == size;
    ReleaseDC(nullptr, screen);
    if (!converted) return false;
    const std::string native = kv::WinPath::toNative(path);
    FILE* file = std::fopen(native.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fclose(file) == 0 && written;
    if (!written) std::remove(native.c_str()); // no partial picture
    return written;
}

int writeRoomShapeMetafile(const KvDbObjectId& roomId, const wchar_t* path, HWND window, bool uniform,
                           double distance) {
    HDC reference = GetDC(window);
    RoomShapeGuard releaseReference([window, reference] {
        if (reference != nullptr) ReleaseDC(window, reference);
    });
    RECT frame{0, 0, 128, 128};
    HDC recording = CreateEnhMetaFileW(reference, nullptr, &frame, L"test wmf");
    if (recording == nullptr) return kRoomShapeFailed;
    HENHMETAFILE metafile = nullptr;
    Korv::ErrorStatus es = Korv::eOk;
    {
        CDC dc;
        dc.Attach(recording);
        RoomShapeGuard detach([&dc] { dc.Detach(); });
        HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
        HGDIOBJ oldPen = SelectObject(recording, pen), oldBrush = SelectObject(recording, brush);
        RoomShapeGuard deleteTools([=] {
            SelectObject(recording, oldPen);
            SelectObject(recording, oldBrush);
            DeleteObject(pen);
            DeleteObject(brush);
        });
        Rectangle(recording, 0, 0, 128, 128);
        try {
            // The room is drawn on the picture's own white square: the stream fills its
            // rectangle with the background it is given, so the host's model background
            // (black by default) would cover the square and leave light lines on black.
            es = drawRoomShape(roomId, kPictureBackgroundIndex, frame, &dc, uniform, distance);
        } catch (...) {
            metafile = CloseEnhMetaFile(recording);
            if (metafile != nullptr) DeleteEnhMetaFile(metafile);
            throw;
        }
    }
    metafile = CloseEnhMetaFile(recording);
    if (metafile == nullptr) return kRoomShapeFailed;
    const bool written = es == Korv::eOk && writeWinMetafile(metafile, path);
    DeleteEnhMetaFile(metafile);
    if (es != Korv::eOk) return static_cast<int>(es);
    return written ? 0 : static_cast<int>(kRoomShapeFailed);
}

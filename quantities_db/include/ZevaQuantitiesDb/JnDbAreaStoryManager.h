#pragma once
/// \file The story manager: which stories a drawing offers (the host
/// project's, or the "dummy stories" of a text file in the support folder),
/// which story an area object carries, which story texts a drawing uses, and
/// which bounding objects stand on a story band. A story is its name,
/// compared exactly; an empty text means no story.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "volumod/Body.h"

class KvDbDatabase;
class KvDbObject;
class QelDbMassElem;

class ZEVA_QNTDB_API JnDbAreaStoryManager {
public:
    JnDbAreaStoryManager() = default;
    JnDbAreaStoryManager(const JnDbAreaStoryManager&) = default;
    JnDbAreaStoryManager& operator=(const JnDbAreaStoryManager&) = default;
    virtual ~JnDbAreaStoryManager();

    static JnDbAreaStoryManager& instance();
    static void killInstance();

    void setDwgName(const std::wstring& name) { mDwgName = name; }
    const std::wstring& dwgName() const { return mDwgName; }

    /// True when the settings ask for host stories and the drawing belongs to a project.
    bool getUseVmrStory() const;
    /// The selectable story names; true for host stories or the placeholder of
    /// a missing file, false for names from the dummy stories file.
    bool getStories(std::vector<std::wstring>& names, bool sorted) const;
    bool getStories(std::vector<std::wstring>& names, KvDbObjectIdArray& ids, long long& index) const;
    bool getStoryList(const KvDbObject* object, std::vector<std::wstring>& names, KvDbObjectIdArray& ids,
                      long long& index) const;
    /// `level` when it is not empty, else the name of the object's own story
    /// from its story list (empty when that has none).
    std::wstring levelOrOwnStory(const KvDbObject* object, const wchar_t* level) const;
    /// The story texts used in a drawing (null: the working drawing), sorted. 3 when it cannot be read.
    [[nodiscard]] Korv::ErrorStatus getStories(const wchar_t* path, std::vector<std::wstring>& names) const;
    /// 15 for a null object.
    [[nodiscard]] Korv::ErrorStatus getEntityStoryName(const KvDbObject* object, std::wstring& text) const;
    /// Bounding objects of the listed classes standing on the story band that
    /// starts at `elevation` (objects of the working drawing).
    /// `keptSerial` receives the number the list is kept under between searches (0 when it
    /// is not kept); the same number again means the same list. With `keptList`, a kept
    /// list is handed out there instead of copied into `ids` (valid until the drawing
    /// changes or the next search); it is set to null when the search was made anew.
    [[nodiscard]] Korv::ErrorStatus getObjectsForStory(KvDbObjectIdArray& ids, const QzArray<KvRxClass*>& classes,
                                                       const KvDbObjectId& storyId, double elevation,
                                                       bool considerBoundSpaces, std::uint64_t* keptSerial = nullptr,
                                                       const KvDbObjectIdArray** keptList = nullptr) const;
    /// Handles of the model-space objects of a drawing whose story equals
    /// `storyName`; the working drawing is restored on every path. 3 when
    /// the drawing cannot be read.
    [[nodiscard]] Korv::ErrorStatus getObjectsFromDummyStory(const wchar_t* path, const std::wstring& storyName,
                                                             const QzArray<KvRxClass*>& classes,
                                                             std::vector<KvDbHandle>& handles) const;
    /// The same for the story of the object behind `story` in that drawing.
    /// 3 when the drawing cannot be read; the host's status when the handle
    /// does not resolve or its object does not open.
    [[nodiscard]] Korv::ErrorStatus getObjectsFromStory(const wchar_t* path, const KvDbHandle& story,
                                                        const QzArray<KvRxClass*>& classes,
                                                        std::vector<KvDbHandle>& handles) const;
    bool isObjectTypeInList(const KvDbObjectId& id, const QzArray<KvRxClass*>& classes) const;
    /// The story of the storey at an elevation: the story text of the first area room of the
    /// working drawing (model space order) made on the story band that starts there, empty
    /// when no room with a story stands on it.
    std::wstring storyOfRoomsAt(double elevation) const;
    /// Where an object stands: the base of an architecture object, the elevation of a
    /// polyline, else (and for a null id) the working drawing's elevation.
    static double baseElevationOf(const KvDbObjectId& id);

    /// A storey of the working drawing as its rooms give it: a story text at the lowest
    /// creation elevation of its rooms.
    struct RoomStorey {
        double elevation;
        std::wstring story;
    };
    /// The storeys of the working drawing's rooms (rooms without a story left out), lowest
    /// first; two stories at one elevation are one storey, the first room's.
    std::vector<RoomStorey> roomStoreys() const;
    /// The story of the storey that an object standing at `elevation` belongs to: that of the
    /// highest storey at or below it (a ceiling slab goes with the storey it covers), the lowest
    /// storey for an object below all (a floor slab, a foundation). Empty with fewer than two
    /// storeys: a drawing of one storey has none to tell apart.
    static std::wstring storyOfStorey(const std::vector<RoomStorey>& storeys, double elevation);

    /// The story band of a bottom elevation: [bottom, top]. Without the
    /// planes service the top is 0.
    static void storyBand(double elevation, double& bottom, double& top);
    /// The top of the storey at an elevation within the band's top: where the highest wall
    /// standing at the elevation (from at or below it to above it) ends, when that is lower
    /// than the band's top; the band's top when no wall stands there.
    static double storeyTop(double elevation, double top);
    /// The height of the storey whose walls stand at an elevation, floor to floor: up to the
    /// lowest wall standing at or above the top of this storey's walls (the next storey's
    /// floor); for the top storey of a building of several storeys the story band's height, or
    /// up to the top of a roof over `picked` (its faces' plan boxes meet the object's) where
    /// that is higher. 0 where no wall stands at the elevation, in a drawing of one storey, and
    /// without a band.
    static double storeyHeight(double elevation, const KvDbObjectId& picked = KvDbObjectId());
    /// The floor of the storey above the one whose walls stand at an elevation (the lowest
    /// wall standing at or above the top of this storey's walls); infinity for the top storey
    /// and where no wall stands at the elevation. A dormer's walls start no storey.
    static double nextStoreyFloor(double elevation);
    /// The highest point of the roofs whose faces rise above the elevation over the picked
    /// object's plan extents; the elevation itself where none does.
    static double roofTopOver(const KvDbObjectId& picked, double elevation);
    /// The face solids (world coordinates) of the roofs in the drawing's model space, the
    /// roofs over its storeys: each face of a host roof and each roof slab.
    static std::vector<Volumod::Body> roofFaces(KvDbDatabase* db);
    /// The face solids roofFaces takes from one object: a host roof's faces, a roof slab's
    /// shape, a composite roof's solid; none of any other object.
    static std::vector<Volumod::Body> roofFacesOf(const KvDbObject* object);
    /// The spaces (world coordinates) the dormers of a roof (a host roof, a roof slab or a
    /// composite roof) enclose above its outer surface, inside their walls' outer faces and
    /// under their own roofs; none for another object.
    static std::vector<Volumod::Body> dormerSpacesOf(const KvDbObject* object);
    /// A gross volume's main solid (world coordinates) up to the outer surface of the roofs
    /// over it and with what of their dormers' spaces lies in it, where it reaches up to their
    /// top (within 1 cm); otherwise, under no roof or when the modeler refuses the cut, the
    /// solid as it is.
    static Volumod::Body underTheRoofs(const Volumod::Body& main, KvDbDatabase* db);
    /// underTheRoofs of a volume room's main volume `main` (the member's solid in world
    /// coordinates; `group` the volume room), kept per drawing: the cut made before is given again while the member and
    /// its group are unchanged, the same solid comes in and no roof whose plan extents meet the
    /// member's changed, came or went. The model view and the gross-volume forms share it.
    /// `refused`, where given, tells whether roofs bound the volume but the modeler could not
    /// take them away (the solid is then given as it is).
    static Volumod::Body keptUnderTheRoofs(const KvDbObjectId& group, const QelDbMassElem* member,
                                           const Volumod::Body& main, bool* refused = nullptr);
    /// Whether an object spanning [zLow, zHigh] stands on the band; virtual
    /// boundaries and plain curves are tested against the bottom only.
    static bool onBand(double zLow, double zHigh, double bottom, double top, bool bottomOnly);

    /// Reads a dummy stories file: names in file order, comments (";", "*")
    /// and blank lines skipped, exact duplicates dropped. 37 missing file,
    /// 358 when the text does not decode.
    [[nodiscard]] static Korv::ErrorStatus readDummyStoriesFile(const wchar_t* path, std::vector<std::wstring>& names);
    /// The same for a decoded text.
    static void parseDummyStories(const std::wstring& text, std::vector<std::wstring>& names);
    /// The path of the dummy stories file (from the settings, else the
    /// default beside the module); `defaultName` receives the default file name.
    static std::wstring dummyStoriesFile(std::wstring& defaultName);

private:
    // Reads the drawing and makes it the working drawing for the call; the
    // story is `storyName`, or with `story` the story text of that object.
    Korv::ErrorStatus collectOnStory(const wchar_t* path, const KvDbHandle* story, std::wstring storyName,
                                     const QzArray<KvRxClass*>& classes, std::vector<KvDbHandle>& handles) const;
    static void entStoryStringArray(const KvDbObject* object, std::vector<std::wstring>& texts);
    std::wstring mDwgName;
};

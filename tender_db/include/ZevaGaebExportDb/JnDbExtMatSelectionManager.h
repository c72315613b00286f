#pragma once
/// \file The selection engine of the tender export: the selection styles of the working
/// drawing, the objects picked by hand, the lists a selection tree offers (story,
/// layers, refurbishment classes) and the evaluation of a style against the drawing.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionData.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"

class QelStrObjIdList;

class ZEVA_GAEBDB_API JnDbExtMatSelectionManager {
public:
    static JnDbExtMatSelectionManager& instance();
    JnDbExtMatSelectionManager() = default;
    JnDbExtMatSelectionManager(const JnDbExtMatSelectionManager&) = default;
    JnDbExtMatSelectionManager& operator=(const JnDbExtMatSelectionManager&) = default;

    /// The objects the style selects: by its criteria (one kind per id in `kinds`), the
    /// objects picked by hand for the mode and, for building parts, its ticked styles as
    /// style objects. 3 for another apply source, 335 when an object cannot be read as
    /// its kind or there is no working drawing; else the status of reading the style.
    [[nodiscard]] virtual Korv::ErrorStatus doSelectionByCriteria(CString styleName, KvDbObjectIdArray& ids,
                                                                  QzArray<int>& kinds, int applySource);
    /// Ticks the whole criteria branch and style branch of a style tree (type 1); 3 otherwise.
    [[nodiscard]] virtual Korv::ErrorStatus setToStandard(JnDbExtMatSelectionData& data);
    /// The story text of the working drawing (one entry); nothing without a drawing.
    virtual void getAllDwgStories(QzArray<CString>& stories);
    virtual void getAllDwgStories(JnDbSelectionDataStrings& stories);
    /// The layers of the working drawing but those of external references.
    virtual void getAllDwgLayers(QzArray<CString>& layers);
    virtual void getAllDwgLayers(JnDbSelectionDataStrings& layers);
    /// The four refurbishment classes 0..3.
    virtual void getAllRefurbishClassifications(QzArray<int>& classes);
    virtual void getAllRefurbishClassifications(JnDbSelectionDataStrings& classes);

    /// Creates an empty style; false when the name is taken or nothing could be made.
    bool createStyle(const wchar_t* name, KvDbObjectId& id);
    /// 3 without drawing or dictionary; 22 no such style; else the erase's status.
    [[nodiscard]] Korv::ErrorStatus deleteStyle(const wchar_t* name);
    /// Names and ids of all selection styles; 15 without drawing, 3 without dictionary.
    [[nodiscard]] Korv::ErrorStatus getAllStyles(QelStrObjIdList& styles);
    /// The style's tree (with its name and description) and the drawing's hand-picked
    /// objects, cleaned of erased ones (written back when any went). 15 without drawing
    /// or record, 3 without dictionary, 22 no such style.
    [[nodiscard]] Korv::ErrorStatus getStyleData(const wchar_t* name, JnDbExtMatSelectionData& data,
                                                 KvDbObjectIdArray& manual);
    /// Writes the tree into the style of its name (made when missing); the status of
    /// storing the description.
    [[nodiscard]] Korv::ErrorStatus applyStyleData(const JnDbExtMatSelectionData& data);
    /// Keeps the branch's object entries as the drawing's hand-picked objects.
    [[nodiscard]] Korv::ErrorStatus applyManualData(JnDbSelectionData_& manual);

    /// Whether the areas, refurbishment and roof modules answer.
    bool considerAreasData() const;
    bool considerRefrbData() const;
    bool considerDormexData() const;

    /// The story text of the working drawing: the project's level of the drawing with
    /// its building sections, or text 5039 outside a project; empty without a drawing.
    static CString storyText();

    // ---- rooms cache: the room quantity records of the working drawing by description ----
    /// Fills the cache anew from every area room (the tender calculation's name unless
    /// `allRooms`); nothing without the areas service.
    void initRoomsCache(bool allRooms);
    /// Adds the room when the cache lacks it; nothing for a null id or without areas service.
    void initRoomsCache(const KvDbObjectId& room);
    /// The cached record of the room: 3 null id, 15 no areas service, the description's
    /// status, 261 not cached (also a room of another drawing than the cached one).
    [[nodiscard]] Korv::ErrorStatus getRoomData(const KvDbObjectId& room, QzRoomQntData& record);
    /// The cached records of one description; 261 when there are none.
    [[nodiscard]] Korv::ErrorStatus getRoomDescData(const CString& description, QzArray<QzRoomQntData>& records);
    void clearRoomsCache();

private:
    /// Forgets the cache when it was filled from another drawing than the working one,
    /// and ties it to the working drawing; false without a working drawing.
    bool bindRoomsCache();

    /// Record lists keyed by the description text (with story) of their rooms.
    std::map<std::wstring, QzArray<QzRoomQntData>> roomsCache;
    /// Serial number of the drawing the cache belongs to; 0 none.
    uint64_t mRoomsCacheDrawing = 0;

    bool applyLayerStorySelCriteria(KvDbObjectIdArray& ids, const JnDbExtMatSelectionData& data);
    bool applyRefurbishClassificationSelCriteria(KvDbObjectIdArray& ids, const JnDbExtMatSelectionData& data);
    bool applyPropertiesSelCriteria(KvDbObjectIdArray& ids, const JnDbSelectionDataBPProps& criteria);
};

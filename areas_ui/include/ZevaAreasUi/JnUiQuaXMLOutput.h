#pragma once
/// \file The quantity XML files of a drawing: the room quantities ("_rmm.xml":
/// the selected room groups with their members, then the rooms with their walls,
/// floors, slabs, perimeter lines and furnishings) and the building-part quantities
/// ("_btm.xml": the building parts by story with plies and sub-areas) of the stored
/// calculations named by the plug-in's text 8501. One library
/// (ZevaQuantitiesXmlWriter) serves the areas and the quantities plug-in; each hands
/// the writer its own configuration.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/QzQntEntityType.h"
#include "kvbase/export.h"
#include "kvcom/com.h"
#include "mfcx/CString.h"

class IXMLDOMDocument;
class IXMLDOMNode;
class JnDbQntRoomCalculationData;
class QzQntEntityData;
class QzQntSubAreaData;
class QzQntWallData;

/// What differs between the plug-ins that carry the writer.
struct JnUiQuaXMLOutputConfig {
    /// A text of the plug-in's resource module.
    CString (*text)(unsigned id) = nullptr;
    /// The failed-save message (the others are 4037 and 4038 in both).
    unsigned saveFailedMessage = 4036;
    /// The label of the unconnected story: with the framework's stories, with the host's.
    unsigned unconnectedText = 10011, unconnectedHostText = 10012;
    /// Room descriptions from the room's description with its story, bars replaced
    /// in the whole text (else the bars of the description, then the story prefix).
    bool descriptionWithStory = false;
};

class KV_EXPORT JnUiQuaXMLOutput {
public:
    /// A writer in the configuration of the plug-in that writes (the areas plug-in's
    /// zeva::areas::quantitiesXmlConfig, the quantities plug-in's
    /// zeva::quantities::quantitiesXmlConfig); the configuration outlives the writer.
    explicit JnUiQuaXMLOutput(const JnUiQuaXMLOutputConfig& config);
    virtual ~JnUiQuaXMLOutput();

    const JnUiQuaXMLOutputConfig& config() const { return config_; }

    /// The building parts of the stored calculation (text 8501), else of the standard
    /// selection; the calculation manager's result.
    [[nodiscard]] int collectBuildParts(QzArray<QzQntEntityData>& entities);
    /// The rooms of the stored room calculation (text 8501; a null id when none).
    [[nodiscard]] int collectRooms(JnDbQntRoomCalculationData& rooms);
    /// Build and save; messages 4037 (no document), 4038 (build failed) and the
    /// configured failed-save message. COM must be initialised on the thread.
    void writeBuildPartsFile(const QzArray<QzQntEntityData>& entities, CString path);
    void writeRoomsFile(const JnDbQntRoomCalculationData& rooms, CString path);

    /// The word of a value-type code ("None" … "UserDefined", else empty).
    static CString valueTypeWord(int code);

private:
    HRESULT buildRoomsDocument(IXMLDOMDocument* doc, const JnDbQntRoomCalculationData& rooms);
    /// A room sub-area's signed area in square metres as its material total adds it (none without
    /// its VOB flag), `shown` rounded to the drawing's area decimals as the file writes it.
    double roomSubAreaArea(const QzQntSubAreaData& subArea, bool shown) const;
    /// The material list of a room's wall, floor or ceiling, as the room workbook sums it.
    void writeRoomMaterials(const QzArray<QzQntSubAreaData>& subAreas, IXMLDOMDocument* doc, IXMLDOMNode* node);
    void writeRoomSubArea(QzQntSubAreaData subArea, IXMLDOMDocument* doc, IXMLDOMNode* parent, int ply);
    HRESULT buildBuildPartsDocument(IXMLDOMDocument* doc, const QzArray<QzQntEntityData>& entities);
    HRESULT writeEntity(IXMLDOMDocument* doc, IXMLDOMNode* story, const QzQntEntityData& entity);
    /// What the parts written under one wall ply state, added as the building-part workbook
    /// and the bills add them: each part as written, a deduction negative, only what VOB
    /// counts, and nothing more once the ply's first part measured 0.
    struct PlyParts {
        int count = 0;
        double area = 0.0, volume = 0.0;
        double exterior = 0.0, interior = 0.0; ///< a roof slab's faces, counted as its area is
        bool areaCounts = true, volumeCounts = true;
        /// A slab's or roof slab's rim and side area as written: a hole's edge is the ply's
        /// edge too, so each part adds, deducted or not.
        int edges = 0;
        double rim = 0.0, side = 0.0;
    };
    /// Writes one sub-area under `parent`; with `parts`, also adds its area and volume as
    /// written to them.
    void writeSubArea(QzQntSubAreaData subArea, IXMLDOMDocument* doc, IXMLDOMNode* parent, int ply, int extra,
                      QzQntEntityType ownerKind, PlyParts* parts = nullptr);
    void writeFile(const CString& path, bool rooms, const void* data);

    // A length, area or volume in drawing units, written in metres to the decimals the
    // drawing's settings state for it. In the building-part document a length that states a
    // part's size (a wall's width, a ply's thickness) is written as drawn, not as a quantity: a
    // 36.5 cm wall reads 0.365 at two decimals, as its workbook row shows it; a computed one
    // (a ridge height from a pitch) is at the drawing's decimals.
    void putLength(IXMLDOMNode* node, const wchar_t* name, double value) const;
    void putArea(IXMLDOMNode* node, const wchar_t* name, double value) const;
    void putVolume(IXMLDOMNode* node, const wchar_t* name, double value) const;

    /// Whether the wall is one the rules before VOB 2006 measure by volume, with its own volume
    /// measured: thicker than the minimum wall width, no area of its own, each ply by its width.
    bool measuredByVolume(const QzQntWallData& wall) const;
    const JnUiQuaXMLOutputConfig& config_;
    double f_ = 1.0, f2_ = 1.0, f3_ = 1.0;
    double lengthDecimals_ = 2.0, areaDecimals_ = 2.0, volumeDecimals_ = 2.0;
    bool dimensionsAsDrawn_ = false; ///< set while the building-part document is built
    // The drawing's thickness rule: the VOB 2006 switch and the minimum wall width (drawing units).
    bool vob2006_ = true;
    double minWallWidth_ = 0.175;
};

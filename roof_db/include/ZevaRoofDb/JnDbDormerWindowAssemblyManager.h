#pragma once
/// \file The dormer-window manager: builds the window or window assembly of a dormer's front
/// wall, writes a record into it (size from the front wall's face, a style copy whose shape
/// follows the dormer, the anchor's positions and end cap) and reads it back. The dormer tells
/// it whose elements it is working on (owner object) and, for trapezoid dormers, the window
/// style, the create-windows mode and the front wall's face from before an update.
#include <string>

#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvdb/KvDbObjectId.h"

class JnDbDormerData;
class QelDbAnchorOpeningToWall;
class QelDbGeo;
class QelDbWindow;
class QelDbWindowAssembly;
class QelGeProfile;
class ZevaDbDormer;

class ZEVA_ROOFDB_API JnDbDormerWindowAssemblyManager {
public:
    static JnDbDormerWindowAssemblyManager& instance();
    virtual ~JnDbDormerWindowAssemblyManager();

    /// A new window (building part 1) or window assembly, not yet in a drawing, anchored to the
    /// dormer's front wall with the record applied. 124 no working drawing, 335 the dormer makes
    /// no windows or has no valid front wall, 6 the object cannot be made; a front wall that
    /// refuses the opening leaves nothing made and answers its status.
    [[nodiscard]] virtual Korv::ErrorStatus createEntity(JnDbDormerData& data, QelDbGeo*& object) = 0;
    /// Writes the record into the object (open for write). An object of the other building part
    /// that is in a drawing is replaced: `object` then is the new one, open for write, the old
    /// one erased and the dormer's window ids hold the new id. With `clearEndcap` a record with
    /// reveals clears the anchor's end-cap style.
    [[nodiscard]] virtual Korv::ErrorStatus applyEntityData(QelDbGeo*& object, JnDbDormerData& data,
                                                            bool clearEndcap) = 0;
    /// Reads the window or window assembly into the record's window record; 3 for another class.
    [[nodiscard]] virtual Korv::ErrorStatus getEntityData(QelDbGeo*& object, JnDbDormerData& data) = 0;
    /// Whether the record's style already has the shape the dormer shape needs; `requiredShape`
    /// gets that shape code (13 a profile definition, unchanged for an unknown dormer shape).
    virtual bool checkStyleShape(const JnDbDormerData& data, int& requiredShape) = 0;
    /// The size of a window-assembly style from its custom shape; false when it has none usable.
    virtual bool getStyleSize(const KvDbObjectId& styleId, double& height, double& width) = 0;

    // The update state a dormer sets around its own update; only stored, never freed here.
    virtual void setPreviousWallProfile(QelGeProfile* profile) = 0;
    virtual QelGeProfile* previousWallProfile() = 0;
    virtual void setPreviousStyleId(KvDbObjectId style) = 0;
    virtual KvDbObjectId previousStyleId() = 0;
    virtual void setMode(int mode) = 0;
    virtual int mode() = 0;
    virtual void setOwnerObject(const ZevaDbDormer* dormer) = 0;
    virtual const ZevaDbDormer* ownerObject() = 0;
    /// The name the dormer entity knew the previous style under.
    void setDefaultStyleId(KvDbObjectId style) { setPreviousStyleId(style); }

protected:
    JnDbDormerWindowAssemblyManager();

private:
    static QzAutoPtr<JnDbDormerWindowAssemblyManager> mInstance;
};

class ZEVA_ROOFDB_API JnDbDormerWindowAssemblyManagerImp : public JnDbDormerWindowAssemblyManager {
public:
    JnDbDormerWindowAssemblyManagerImp();
    ~JnDbDormerWindowAssemblyManagerImp() override;

    [[nodiscard]] Korv::ErrorStatus createEntity(JnDbDormerData& data, QelDbGeo*& object) override;
    [[nodiscard]] Korv::ErrorStatus applyEntityData(QelDbGeo*& object, JnDbDormerData& data, bool clearEndcap) override;
    [[nodiscard]] Korv::ErrorStatus getEntityData(QelDbGeo*& object, JnDbDormerData& data) override;
    bool checkStyleShape(const JnDbDormerData& data, int& requiredShape) override;
    bool getStyleSize(const KvDbObjectId& styleId, double& height, double& width) override;
    void setPreviousWallProfile(QelGeProfile* profile) override { mPreviousWallProfile = profile; }
    QelGeProfile* previousWallProfile() override { return mPreviousWallProfile; }
    void setPreviousStyleId(KvDbObjectId style) override { mPreviousStyleId = style; }
    KvDbObjectId previousStyleId() override { return mPreviousStyleId; }
    void setMode(int mode) override { mMode = mode; }
    int mode() override { return mMode; }
    void setOwnerObject(const ZevaDbDormer* dormer) override { mOwnerObject = dormer; }
    const ZevaDbDormer* ownerObject() override { return mOwnerObject; }

    /// Writes the record into a window / window assembly open for write; 15 for null.
    [[nodiscard]] virtual Korv::ErrorStatus applyWindowData(QelDbWindow*& window, JnDbDormerData& data,
                                                            bool clearEndcap);
    [[nodiscard]] virtual Korv::ErrorStatus applyAssemblyData(QelDbWindowAssembly*& assembly, JnDbDormerData& data,
                                                              bool clearEndcap);
    /// Replaces the record's window record by one read from the object; 15 for null.
    [[nodiscard]] virtual Korv::ErrorStatus getWindowData(QelDbWindow*& window, JnDbDormerData& data);
    [[nodiscard]] virtual Korv::ErrorStatus getAssemblyData(QelDbWindowAssembly*& assembly, JnDbDormerData& data);

    // The building blocks of the window placement.
    /// A dormer copy of a window style (kind 1) or window-assembly style (kind 2): the source's
    /// name with the marker "_<text>_" and the next free number, or the style of that name when
    /// it exists. 3 null source, 124 no drawing, 337 the dictionary or a style fails.
    [[nodiscard]] Korv::ErrorStatus createDormerStyle(int kind, const KvDbObjectId& source, KvDbObjectId& made);
    /// The preview copy "TemporaryStyle4PreviewObject" (3 null source, 337 failures).
    [[nodiscard]] Korv::ErrorStatus createPreviewStyle(int kind, const KvDbObjectId& source, KvDbObjectId& made);
    /// The style's name in its dictionary (kind 1 window styles, 2 window-assembly styles).
    bool getStyleName(int kind, const KvDbObjectId& style, std::wstring& name);
    /// Appends to `name` one more than the largest number that follows it in the names of the
    /// kind's dictionary; unchanged when the dictionary does not open or is empty.
    void makeUniqueStyleName(std::wstring& name, int kind);
    /// The wall's handle, "_" and the module's profile text: one profile definition per wall.
    bool buildProfileDefinitionName(const KvDbObjectId& wall, std::wstring& name);
    /// Shrinks each ring of the face by the side distance at vertical edges, the bottom distance
    /// at horizontal edges below the x axis and the top distance at every other edge. 3 no ring.
    [[nodiscard]] Korv::ErrorStatus offsetOpeningProfile(QelGeProfile& profile, double side, double top, double bottom);
    /// Width and height of the profile's extents, and the rise between the highest and the
    /// lowest ordinate of its sloped edges; false for a profile that is not valid.
    bool computeOpeningSize(const QelGeProfile* profile, double& width, double& height, double& rise);

private:
    QelGeProfile* mPreviousWallProfile = nullptr;
    KvDbObjectId mPreviousStyleId;
    int mMode = -1;
    const ZevaDbDormer* mOwnerObject = nullptr;

    // The shared part of applyWindowData and applyAssemblyData.
    [[nodiscard]] Korv::ErrorStatus applyOpeningData(QelDbGeo* object, bool assembly, JnDbDormerData& data,
                                                     bool clearEndcap);
    bool keepsTrapezoidStyle(const JnDbDormerData& data);
    // The sill correction: how far the owner dormer stands above the bottom of the wall.
    double ownerAboveWall(const JnDbDormerData& data, const KvDbObjectId& wall);
};

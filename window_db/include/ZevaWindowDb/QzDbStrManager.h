#pragma once
/// \file The structural-member style service: one object, made on first use, through which the
/// window plug-in and this module's own writer, reader and preview reach member styles and
/// write member records into host members.
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaWindowDb/ZevaWindowRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"
#include "qelbase/QelRmCString.h"

class CDC;
class CRect;
class KvDbObject;
class QzDbData;
class QzDbPropsData;
class QzDbStrData;
class QzDbStrStyleData;
struct QzDbDispRepReference;
struct QzDbMaterialData;

class ZEVA_WINDOWDB_API QzDbStrManager {
public:
    /// The service, made on first use and deleted when the module unloads.
    static QzDbStrManager& instance();
    virtual ~QzDbStrManager();

    /// Slot 1: the style of the record's name, written from the record (made when missing);
    /// false for an empty name or when it cannot be written.
    virtual bool getStyleId(const QzDbStrStyleData& data, KvDbObjectId& id) = 0;
    /// Slot 2: a new member style filed under the record's name and written from it.
    [[nodiscard]] virtual Korv::ErrorStatus createStyle(const QzDbStrStyleData& data, KvDbObject*& style) = 0;
    /// Slot 3: the preview member (open for write) under the temporary style, or null.
    virtual KvDbObject* createPreviewMember(const QzDbStrData& member, const QzDbStrStyleData& style,
                                            const QzDbMaterialData& materials, QzDbPropsData* node,
                                            KvDbObjectId& styleId, const QzDbDispRepReference& rep) = 0;
    /// Slot 4: draws the preview member into the device context; true when drawn.
    virtual bool drawStylePreview(const QzDbStrData& member, const QzDbStrStyleData& style,
                                  const QzDbMaterialData& materials, QzDbPropsData* node, CDC* dc, CRect* rect,
                                  unsigned long background, QelRmCString repName, const QzDbDispRepReference& rep) = 0;
    /// Slot 5: erases the node shapes of the list no member style uses.
    [[nodiscard]] virtual Korv::ErrorStatus purgeNodeShapes(KvDbObjectIdArray& ids) = 0;
    /// Slot 6: erases the node shapes named after the style that no other style uses.
    [[nodiscard]] virtual Korv::ErrorStatus purgeStyleNodeShapes(const CString& styleName) = 0;
    /// Slot 7: reads the style of that name.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleDataByName(const CString& name, QzDbStrStyleData& data) = 0;
    /// Slot 8: reads a style (open for read).
    [[nodiscard]] virtual Korv::ErrorStatus getStyleData(KvDbObject* style, QzDbStrStyleData& data) = 0;
    /// Slot 9: writes the changed fields of a member record into a host member (open for write).
    [[nodiscard]] virtual Korv::ErrorStatus applyData(KvDbObject*& member, QzDbData* data) = 0;
    /// Slot 10: writes a style record into a member style (open for write).
    [[nodiscard]] virtual Korv::ErrorStatus applyStyleData(KvDbObject* style, const QzDbStrStyleData& data) = 0;
    /// Slot 11: makes the unused plain single-component styles parametric.
    [[nodiscard]] virtual Korv::ErrorStatus convertStylesToParametric() = 0;
    /// Slot 12: makes one plain style parametric.
    [[nodiscard]] virtual Korv::ErrorStatus convertToParametricStyle(KvDbObject* style) = 0;

protected:
    QzDbStrManager() = default;

private:
    static QzAutoPtr<QzDbStrManager> mInstance;
};

/// Writes member records into host members; the styles' operations come with the final class.
class ZEVA_WINDOWDB_API QzDbStrDataManagerImp : public QzDbStrManager {
public:
    ~QzDbStrDataManagerImp() override;
    /// Writes the fields the record marks, in a fixed order, under the member tolerances, and
    /// clears the record's mask: 3 without member or record, 46 for an object that is no
    /// member, 45 for a member not open for write (the mask then stays). A failing host
    /// placement (type, height, points, arc or polyline) is the result, while the later
    /// fields are still written; a layer that can neither be found nor made stays marked.
    [[nodiscard]] Korv::ErrorStatus applyData(KvDbObject*& member, QzDbData* data) override;
};

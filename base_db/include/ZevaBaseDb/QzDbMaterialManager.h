#pragma once
/// \file The material manager: the materials of building objects and their
/// styles as texts, names, identifiers and material data, and material
/// overrides written back onto objects.
#include <memory>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "qelbase/QelRmCString.h"

class KvDbDatabase;
class QelDbGeo;
class QelDbStyle;

/// One component's material viewed alone.
struct ZEVA_BASEDB_API QzDbMaterialCompData {
    /// Where a component's material comes from.
    enum Source : int { kNone = 0, kObject = 1, kStyle = 2 };
    QzDbMaterialCompData() = default;
    QzDbMaterialCompData(const QzDbMaterialCompData&) = default;
    virtual ~QzDbMaterialCompData() = default;
    virtual QzDbMaterialCompData& operator=(const QzDbMaterialCompData& other) = default;
    QelRmCString compName;
    QelRmCString materialName;
    int compIndex = 0;
    Source source = kNone;
};

/// The materials of an object's or style's components, parallel arrays.
struct ZEVA_BASEDB_API QzDbMaterialData {
    QzDbMaterialData() = default;
    QzDbMaterialData(const QzDbMaterialData& other) { *this = other; }
    virtual ~QzDbMaterialData() = default;
    virtual QzDbMaterialData& operator=(const QzDbMaterialData& other);
    /// Empties the arrays; the source becomes editable again.
    void clear();
    int length() const { return static_cast<int>(compNames.GetSize()); }
    /// Component i alone; nothing happens unless i is within all four arrays.
    void getComponent(int i, QzDbMaterialCompData& comp) const;
    void setComponent(int i, const QzDbMaterialCompData& comp);

    QelRmCStringArray compNames;
    QelRmCStringArray materialNames;
    KvArray<int> compIndices;
    QzArray<QzDbMaterialCompData::Source> sources;
    bool sourceEditable = true;
};

/// A material definition's name and description, between the material sheet and the manager.
struct ZEVA_BASEDB_API QzDbMaterialDefInfo {
    QelRmCString name;
    QelRmCString description;
};

class QelDbMaterialDef;

class ZEVA_BASEDB_API QzDbMaterialManager {
public:
    static QzDbMaterialManager& instance();
    virtual ~QzDbMaterialManager();

    /// The object's own components and their material names: 3 for no object.
    [[nodiscard]] virtual Korv::ErrorStatus getMaterial(QelDbGeo* object, QelRmCStringArray& names,
                                                        QelRmCStringArray& materials) = 0;
    /// One entry per component of the style (both lists emptied first): the components
    /// of a wall, slab or roof-slab style with their own material names (a component
    /// without one takes the material of the style's material component of the same
    /// name, the object's overrides applied); for other styles, or such a style without
    /// components, the style's material components. 3 without a style.
    [[nodiscard]] virtual Korv::ErrorStatus
    getComponentMaterials(QelDbGeo* object, QelDbStyle* style, QelRmCStringArray& names, QelRmCStringArray& materials);
    /// The materials of object and style (those of getComponentMaterials) as one text:
    /// "component: material" lines with `withNames`, else each material name not yet
    /// contained in the text. 335 when names and materials differ in number.
    [[nodiscard]] virtual Korv::ErrorStatus getMaterialText(QelDbGeo* object, QelDbStyle* style, CString& text,
                                                            bool withNames) = 0;
    /// The style's components with the object's material overrides applied: 3 without both.
    [[nodiscard]] virtual Korv::ErrorStatus
    getStyleMaterials(QelDbGeo* object, QelDbStyle* style, QelRmCStringArray& names, QelRmCStringArray& materials) = 0;
    /// The material data of an object, a style, or a style with an object's
    /// overrides (sources 2 style, 1 object): 3 without either, 44 not open for read.
    [[nodiscard]] virtual Korv::ErrorStatus getMaterialData(QelDbGeo* object, QelDbStyle* style,
                                                            QzDbMaterialData& data) = 0;
    /// Writes material data back: source 2 into the style, source 1 as material
    /// overrides of the object (replacing its old ones): 3 without either, 45 not open for write.
    [[nodiscard]] virtual Korv::ErrorStatus setMaterialData(QelDbGeo* object, QelDbStyle* style,
                                                            const QzDbMaterialData& data) = 0;
    /// The material definitions of names (a null id for a missing name): 335 without the dictionary.
    [[nodiscard]] virtual Korv::ErrorStatus getMaterialIds(KvDbDatabase* db, const QelRmCStringArray& names,
                                                           KvArray<KvDbObjectId>& ids) = 0;
    /// As getStyleMaterials, with component indices and material identifiers.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleMaterialIds(QelDbGeo* object, QelDbStyle* style,
                                                                KvArray<int>& indices, KvArray<KvDbObjectId>& ids) = 0;
    /// Replaces the object's material overrides (component index i, material i): 15 for no object.
    [[nodiscard]] virtual Korv::ErrorStatus setMaterialOverrides(QelDbGeo* object, const KvArray<int>& indices,
                                                                 const KvArray<KvDbObjectId>& ids) = 0;

    // ---- material definitions ------------------------------------------------------------
    /// Fills a definition from the record (a new one when `def` is null): 6 not made.
    [[nodiscard]] virtual Korv::ErrorStatus createMaterialDef(const QzDbMaterialDefInfo& info, QelDbMaterialDef*& def);
    /// 3 null, 45 not open for write.
    [[nodiscard]] virtual Korv::ErrorStatus setMaterialDefData(QelDbMaterialDef* def, const QzDbMaterialDefInfo& info);
    /// 3 null, 44 not open for read.
    [[nodiscard]] virtual Korv::ErrorStatus getMaterialDefData(QelDbMaterialDef* def, QzDbMaterialDefInfo& info);
    /// Writes description and the material display tree into the named
    /// definition of the working drawing, made when absent; true when written.
    virtual bool saveMaterialDef(const QzDbMaterialDefInfo& info);
    /// Reads the named definition ("[x]" in front of the name is dropped); true when read.
    virtual bool readMaterialDef(QzDbMaterialDefInfo& info);

    // ---- previews -------------------------------------------------------------------------
    /// A block of one unit mass element whose components all show the render
    /// material through an anonymous material definition: 3 empty name, 124 no
    /// drawing, 26 the block exists, 335 the preview could not be built.
    [[nodiscard]] virtual Korv::ErrorStatus createPreviewBlock(const wchar_t* blockName,
                                                               const KvDbObjectId& renderMaterial);
    [[nodiscard]] virtual Korv::ErrorStatus setPreviewRenderMaterial(const wchar_t* blockName,
                                                                     const KvDbObjectId& renderMaterial);
    /// Removes the block, its style and its anonymous material definition, and
    /// every anonymous definition made for previews (never a user's material).
    [[nodiscard]] virtual Korv::ErrorStatus removePreviewBlock(const wchar_t* blockName);

protected:
    QzDbMaterialManager() = default;
    /// The anonymous material definitions made for previews, erased by the next removePreviewBlock.
    KvArray<KvDbObjectId> tmpMaterialDefIds;

private:
    static std::unique_ptr<QzDbMaterialManager> mInstance;
};

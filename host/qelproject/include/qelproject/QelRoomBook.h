#pragma once
/// \file The room book: surface-material styles (a finish scheme of walls, floors,
/// slabs and circumference, each listing material definitions), the material
/// manager that edits one working style at a time, and the standard manager that
/// keeps a space's room-book data.
///
/// Host rules (register): styles are records of "QEL_RBK_SURFACE_MATERIAL_STYLES";
/// a working style named that the drawing lacks is made with empty entries; the
/// working data is a copy until saved; a space's room-book data is the xrecord
/// "QEL_RBK_SPACE_DATA" of its extension dictionary (330 the style, 90 the mode).
#include <string>

#include "kvdb/KvDbObjectId.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDict.h"

/// One surface of a style: whether it is used and its material definitions.
struct KV_EXPORT QelRbkSurfaceEntry {
    int32_t inUse = 0;
    KvDbObjectIdArray materials;
};

/// The data of a surface-material style: its first text and the entries walls,
/// floors, slabs and circumference, in this order.
struct KV_EXPORT QelRbkSurfaceMaterialStyleData {
    enum { kWalls = 0, kFloors = 1, kSlabs = 2, kCircumference = 3 };
    std::wstring text;
    QelRbkSurfaceEntry entries[4];
};

class KV_EXPORT QelDbRbkSurfaceMaterialStyle : public QelDbDictRecord {
public:
    KV_DECLARE_MEMBERS(QelDbRbkSurfaceMaterialStyle);
    QelDbRbkSurfaceMaterialStyle();
    ~QelDbRbkSurfaceMaterialStyle() override;
    const QelRbkSurfaceMaterialStyleData& data() const {
        assertReadEnabled();
        return mData;
    }
    [[nodiscard]] Korv::ErrorStatus setData(const QelRbkSurfaceMaterialStyleData& data);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    QelRbkSurfaceMaterialStyleData mData;
};

/// The surface-material styles of a drawing (look-up, rename and the id come with QelDict).
class KV_EXPORT QelDictRbkSurfaceMaterialStyle : public QelDict {
public:
    explicit QelDictRbkSurfaceMaterialStyle(KvDbDatabase* db = nullptr);
    static const wchar_t* dictionaryName() { return L"QEL_RBK_SURFACE_MATERIAL_STYLES"; }
};

/// The one working surface-material style of the room book's material commands.
class KV_EXPORT QelDbRbkMaterialManager {
public:
    static QelDbRbkMaterialManager* instance();
    /// Makes the style of that name the working style (made when the drawing lacks
    /// it) and loads its data. 3 empty name, 124 null drawing, else the statuses of
    /// making or opening it.
    [[nodiscard]] Korv::ErrorStatus setWorkingSurfaceMaterialStyle(const wchar_t* name, KvDbDatabase* db);
    /// The working copy of the style's data (null without a working style).
    QelRbkSurfaceMaterialStyleData* getWorkingSurfaceMaterialStyleData();
    /// Writes the working copy into the style. 16 without a working style.
    [[nodiscard]] Korv::ErrorStatus saveWorkingSurfaceMaterialStyle();
    KvDbObjectId getWorkingSurfaceMaterialStyle() const { return mStyle; }
    /// Ends the command: no working style afterwards.
    void finishSurfaceMaterialCommand();

private:
    KvDbObjectId mStyle;
    QelRbkSurfaceMaterialStyleData mData;
};

/// A space's room-book data: its surface-material style and the mode (1: the style applies).
struct KV_EXPORT QelRbkExtendedDataSpace {
    KvDbObjectId surfaceMaterialStyle;
    int32_t mode = 0;
};

class KV_EXPORT QelDbRbkStandardManager {
public:
    static QelDbRbkStandardManager* instance();
    /// The data of the space (empty data when it has none). 3 for null.
    [[nodiscard]] Korv::ErrorStatus getSpaceDataEx(const KvDbObject* space, QelRbkExtendedDataSpace& data) const;
    /// Stores the data on the space (open for write, in a drawing). 3 null, 34 outside a drawing.
    [[nodiscard]] Korv::ErrorStatus setSpaceDataEx(KvDbObject* space, const QelRbkExtendedDataSpace& data);
};

namespace qelproject {
/// Registers the room-book classes (idempotent; runs when the library is loaded).
KV_EXPORT void initRoomBookClasses();
} // namespace qelproject

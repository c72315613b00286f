#pragma once
/// \file Layouts: the tabs of a drawing. Each layout is an object of the layouts dictionary
/// ("KORV_LAYOUT" in the named-objects dictionary, keyed by layout name) that names its block
/// record ("*Model_Space" for the layout "Model", "*Paper_Space…" for the paper-space layouts)
/// and its place among the tabs. A new drawing holds "Model" (tab 0), "Layout1" (tab 1, on
/// "*Paper_Space") and "Layout2" (tab 2, on "*Paper_Space0"). Layouts are filed with the drawing
/// and copied with it; a drawing read from a file that holds none stays without layouts (its
/// layout blocks then have no layout object).
#include <string>
#include <vector>

#include "kvdb/KvDbObject.h"

/// The key of the layouts dictionary in the named-objects dictionary.
#define KVDB_LAYOUT_DICTIONARY L"KORV_LAYOUT"
/// The name of the model-space layout.
#define KVDB_MODEL_LAYOUT L"Model"

class KV_EXPORT KvDbLayout : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(KvDbLayout);
    KvDbLayout();
    ~KvDbLayout() override;

    const std::wstring& getLayoutName() const;
    /// The object's own name; renaming a layout of a drawing goes through the layout manager,
    /// which also keeps the dictionary key. eInvalidKey for an empty name.
    [[nodiscard]] Korv::ErrorStatus setLayoutName(const wchar_t* name);
    /// The place among the tabs (0 is the model space's).
    int getTabOrder() const;
    void setTabOrder(int order);
    KvDbObjectId getBlockTableRecordId() const;
    [[nodiscard]] Korv::ErrorStatus setBlockTableRecordId(const KvDbObjectId& id);
    bool modelType() const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    /// DXF: a LAYOUT object of the "ACAD_LAYOUT" dictionary (what other readers take, and what
    /// the DXF reader takes from a file written elsewhere in place of the default layouts).
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    std::wstring mName;
    int mTabOrder = 0;
    KvDbObjectId mBlock;
};

/// The layout manager of the host, reached through the host application services
/// (KvDbHostApplicationServices::layoutManager). A null database means the working database.
class KV_EXPORT KvDbLayoutManager {
public:
    virtual ~KvDbLayoutManager();
    /// The id of the layout of that name (compared without case). 22 when there is none, 3 for
    /// a null name or no database.
    [[nodiscard]] virtual Korv::ErrorStatus findLayoutNamed(const wchar_t* name, KvDbObjectId& id,
                                                            KvDbDatabase* db = nullptr) const;
    /// The layouts of the drawing in tab order (equal orders keep dictionary order).
    [[nodiscard]] virtual Korv::ErrorStatus layouts(std::vector<KvDbObjectId>& ids, KvDbDatabase* db = nullptr) const;
    /// Renames a layout (the dictionary key goes with it). 22 no such layout; 2 the model
    /// layout, which keeps its name; 24 a new name that is empty, longer than 255 characters or
    /// holds one of <>/\":;?*|,=`; 23 another layout has the name. A change of case only is
    /// accepted.
    [[nodiscard]] virtual Korv::ErrorStatus renameLayout(const wchar_t* oldName, const wchar_t* newName,
                                                         KvDbDatabase* db = nullptr);
    /// Deletes a paper-space layout with its block record and the block's entities. 22 no such
    /// layout; 2 the model layout. When the deleted layout was the active one, the model space
    /// becomes active and the tile mode is switched on.
    [[nodiscard]] virtual Korv::ErrorStatus deleteLayout(const wchar_t* name, KvDbDatabase* db = nullptr);
    /// Adds a paper-space layout of that name on a new "*Paper_SpaceN" block, as the last tab.
    /// Errors as renameLayout for the name.
    [[nodiscard]] virtual Korv::ErrorStatus createLayout(const wchar_t* name, KvDbObjectId& layoutId,
                                                         KvDbObjectId& blockId, KvDbDatabase* db = nullptr);
    /// The active layout's name ("Model" for the model space).
    virtual std::wstring getActiveLayoutName(KvDbDatabase* db = nullptr) const;
    /// Makes a layout active (the tile mode follows: on for "Model", off otherwise). 22 no such
    /// layout.
    [[nodiscard]] virtual Korv::ErrorStatus setCurrentLayout(const wchar_t* name, KvDbDatabase* db = nullptr);
};

/// The layout of a layout block record: its id, null when the block has none.
KV_EXPORT KvDbObjectId kvdbLayoutOfBlock(const KvDbObjectId& blockId);

#pragma once
/// \file The material components of an object or a style: for each component
/// its index, its name and its material definition, in order; filed with its owner.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDwgFiler;
class QelRmCStringArray;

class KV_EXPORT QelMaterialComponents {
public:
    struct Component {
        int index;
        std::wstring name;
        KvDbObjectId material;
    };
    const std::vector<Component>& components() const { return mComps; }
    void append(int index, const wchar_t* name, KvDbObjectId material);
    /// The indexes, names and materials in order (the arrays are emptied first).
    void get(KvArray<int>& indices, QelRmCStringArray& names, KvDbObjectIdArray& materials) const;
    /// Sets the material of each listed index. A new index becomes a component
    /// named after it when `addMissing`, otherwise refuses the whole call. 3 when
    /// the arrays differ in length or an index is refused; nothing changed then.
    [[nodiscard]] Korv::ErrorStatus setMaterials(const KvArray<int>& indices, const KvDbObjectIdArray& materials,
                                                 bool addMissing);
    /// Sets one component's material (and name when given); false when the index is not there.
    bool set(int index, const wchar_t* name, KvDbObjectId material);
    /// Removes the component of that index; false when it is not there.
    bool remove(int index);
    void dwgOut(KvDbDwgFiler* filer) const;
    /// 358 for a damaged count; the list unchanged on failure.
    [[nodiscard]] Korv::ErrorStatus dwgIn(KvDbDwgFiler* filer);

private:
    std::vector<Component> mComps;
};

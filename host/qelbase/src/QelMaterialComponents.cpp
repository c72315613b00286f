// Material components of objects and styles.
#include "qelbase/QelMaterialComponents.h"

#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelRmCString.h"

namespace {
// Upper bound on a filed component count (a damaged count is refused, not allocated).
constexpr Korv::Int32 kMaxComponents = 100000;
} // namespace

void QelMaterialComponents::append(int index, const wchar_t* name, KvDbObjectId material) {
    mComps.push_back({index, name ? name : L"", material});
}

void QelMaterialComponents::get(KvArray<int>& indices, QelRmCStringArray& names, KvDbObjectIdArray& materials) const {
    indices.removeAll();
    names.RemoveAll();
    materials.removeAll();
    for (const Component& c : mComps) {
        indices.append(c.index);
        names.append(c.name.c_str());
        materials.append(c.material);
    }
}

bool QelMaterialComponents::remove(int index) {
    for (auto it = mComps.begin(); it != mComps.end(); ++it)
        if (it->index == index) {
            mComps.erase(it);
            return true;
        }
    return false;
}

bool QelMaterialComponents::set(int index, const wchar_t* name, KvDbObjectId material) {
    for (Component& c : mComps) {
        if (c.index != index) continue;
        if (name) c.name = name;
        c.material = material;
        return true;
    }
    return false;
}

Korv::ErrorStatus QelMaterialComponents::setMaterials(const KvArray<int>& indices, const KvDbObjectIdArray& materials,
                                                      bool addMissing) {
    if (indices.length() != materials.length()) return Korv::eBadInput;
    QelMaterialComponents next = *this;
    for (int i = 0; i < indices.length(); ++i) {
        if (next.set(indices[i], nullptr, materials[i])) continue;
        if (!addMissing) return Korv::eBadInput;
        next.append(indices[i], std::to_wstring(indices[i]).c_str(), materials[i]);
    }
    *this = std::move(next);
    return Korv::eOk;
}

void QelMaterialComponents::dwgOut(KvDbDwgFiler* f) const {
    f->writeInt32(static_cast<Korv::Int32>(mComps.size()));
    for (const Component& c : mComps) {
        f->writeInt32(c.index);
        f->writeString(c.name);
        f->writeHardPointerId(KvDbHardPointerId(c.material));
    }
}

Korv::ErrorStatus QelMaterialComponents::dwgIn(KvDbDwgFiler* f) {
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > kMaxComponents) return Korv::eFileCorrupt;
    std::vector<Component> comps;
    for (Korv::Int32 i = 0; i < n && f->filerStatus() == Korv::eOk; ++i) {
        Component c{0, L"", KvDbObjectId()};
        Korv::Int32 index = 0;
        f->readInt32(&index);
        f->readString(c.name);
        KvDbHardPointerId m;
        f->readHardPointerId(&m);
        c.index = index;
        c.material = m;
        comps.push_back(c);
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mComps = std::move(comps);
    return Korv::eOk;
}

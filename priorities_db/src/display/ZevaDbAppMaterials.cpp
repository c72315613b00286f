/// \file The correction of texture file names of the host's materials and of legacy render
/// materials: "&" in the names of the host's standard library became "-".
#include <algorithm>
#include <cwchar>

#include "ZevaPrioritiesDb/ZevaDbAppPriorities.h"
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"
#include "display/ZevaDisplayNames.h"
#include "display/ZevaTextureNames.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbMaterial.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"

namespace {

// The shortest name of the table: shorter extended-data strings are not looked at.
size_t minimumNameLength() {
    static const size_t length = [] {
        size_t shortest = 512;
        for (const std::wstring& name : zp::textureFileNameTable()) shortest = std::min(shortest, name.size());
        return shortest;
    }();
    return length;
}

// The corrected reference of a file reference whose file name (the part after the last "\")
// is in the table, without regard to case; empty when it is not. The folder and the case of
// the reference are kept.
std::wstring corrected(const std::wstring& reference) {
    const size_t cut = reference.rfind(L'\\');
    const std::wstring folder = cut == std::wstring::npos ? L"" : reference.substr(0, cut + 1);
    std::wstring file = cut == std::wstring::npos ? reference : reference.substr(cut + 1);
    const auto& table = zp::textureFileNameTable();
    const bool listed = std::any_of(table.begin(), table.end(),
                                    [&](const std::wstring& row) { return _wcsicmp(row.c_str(), file.c_str()) == 0; });
    if (!listed) return L"";
    std::replace(file.begin(), file.end(), L'&', L'-');
    return folder + file;
}

// Whether the drawing's settings ask for the correction: before version 47, or version 47
// with no history or a last build that is not greater than "113" as text.
bool needsCorrection() {
    ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(KvDb::kForRead);
    if (vars == nullptr) return false;
    const int version = vars->getVersion();
    QzArray<CString> builds;
    vars->getBuildHistory(builds);
    vars->close();
    if (version < 47) return true;
    if (version > 47) return false;
    return builds.GetSize() == 0 || _wcsicmp(builds[builds.GetSize() - 1].GetString(), L"113") <= 0;
}

void correctMaterial(const KvDbObjectId& id) {
    KvDbMaterial* material = nullptr;
    if (kvdbOpenObject(material, id, KvDb::kForRead) != Korv::eOk) return;
    for (KvDbMaterial::Channel which :
         {KvDbMaterial::kDiffuse, KvDbMaterial::kReflection, KvDbMaterial::kOpacity, KvDbMaterial::kBump}) {
        KvDbMaterialChannel channel = material->channel(which);
        if (channel.map.source != KvDbMaterialMap::kFile || channel.map.texture.kind != KvDbMaterialTexture::kImageFile)
            continue;
        const std::wstring name = corrected(channel.map.texture.sourceFileName);
        if (name.empty() || (!material->isWriteEnabled() && material->upgradeOpen() != Korv::eOk)) continue;
        channel.map.texture.sourceFileName = name;
        (void)material->setChannel(which, channel);
    }
    material->close();
}

// At most one string of a reference's "ZUP_MATERIAL" data is corrected.
void correctLegacyReference(const KvDbObjectId& id) {
    KvDbBlockReference* ref = nullptr;
    if (kvdbOpenObject(ref, id, KvDb::kForRead) != Korv::eOk) return;
    resbuf* chain = ref->xData(L"ZUP_MATERIAL");
    for (resbuf* rb = chain != nullptr ? chain->rbnext : nullptr; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype != 1000 || rb->resval.rstring == nullptr ||
            std::wcslen(rb->resval.rstring) < minimumNameLength())
            continue;
        const std::wstring name = corrected(rb->resval.rstring);
        if (name.empty() || ref->upgradeOpen() != Korv::eOk) continue;
        kvutDelString(rb->resval.rstring);
        rb->resval.rstring = kvutNewString(name.c_str());
        (void)ref->setXData(chain);
        break;
    }
    if (chain != nullptr) kvutRelRb(chain);
    ref->close();
}

} // namespace

const std::vector<std::wstring>& ZevaDbAppPriorities::textureFileNames() { return zp::textureFileNameTable(); }

void ZevaDbAppPriorities::correctKorvMaterialsFileNames() {
    KvDbDatabase* db = zp::workingDrawing();
    if (db == nullptr || !needsCorrection()) return;
    KvDbDictionary* materials = zp::openNamedDictionary(db, KvDbMaterial::dictionaryName(), KvDb::kForRead);
    if (materials == nullptr) return;
    const std::map<std::wstring, KvDbObjectId> entries = zp::entriesOf(materials);
    materials->close();
    const zp::GraphSuspension suspension(db);
    for (const auto& entry : entries) correctMaterial(entry.second);
    KvDbBlockTable* blocks = nullptr;
    if (db->getBlockTable(blocks, KvDb::kForRead) != Korv::eOk) return;
    KvDbObjectId blockId;
    const Korv::ErrorStatus es = blocks->getAt(L"RM_SDB", blockId);
    blocks->close();
    KvDbBlockTableRecord* block = nullptr;
    if (es != Korv::eOk || kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return;
    KvDbObjectIdArray refs;
    const Korv::ErrorStatus listed = block->getBlockReferenceIds(refs, true);
    block->close();
    if (listed != Korv::eOk) return;
    for (int i = 0; i < refs.length(); ++i) correctLegacyReference(refs[i]);
}

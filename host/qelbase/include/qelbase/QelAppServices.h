#pragma once
/// \file The framework's application services: reading a drawing file into a
/// side drawing and saving one.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;

namespace QelAppServices {
/// Whether the application services are there (true unless a test switches them off).
KV_EXPORT bool available();
KV_EXPORT void setAvailable(bool available);
/// Reads the file into a new drawing without document that the caller owns.
/// `shareMode` 16 denies others reading and writing, 64 nothing, any other value
/// denies writing. `reject` is set when the services decline the file (never in
/// the stand-in; it is cleared). False, with `db` null, when the file cannot be
/// read or the services are not there.
KV_EXPORT bool readDrawing(const wchar_t* path, KvDbDatabase*& db, bool& reject, int shareMode);
/// Saves the drawing under the path in the current format; 3 for null
/// arguments, 335 without services, else the save status.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus saveDrawing(KvDbDatabase* db, const wchar_t* path);

/// The block definitions of one kind, in block-table order, as ids and names: 0 model space and
/// the drawing's own blocks; 1 those and the layouts; 2 the external references; 3 the blocks
/// whose contents a conversion flattens (as kind 1); 4 the layouts. The drawing's own blocks are
/// those that are no layout and neither come from an external reference nor depend on one; 6 the
/// blocks that may be drawn as custom display blocks: the drawing's own named blocks without
/// model space and anonymous ("*…") blocks. 3 for a null drawing or another kind (5 among them;
/// lists emptied), the table's status when it does not open.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus listBlocks(KvDbDatabase* db, int kind, std::vector<KvDbObjectId>& ids,
                                                     std::vector<std::wstring>& names);

/// The layer and the linetype the framework gives display components it adds for a block: the
/// drawing's own layer "0" and the linetype "ByBlock", so the block's entities draw as the object.
inline constexpr const wchar_t* kDefaultLayerName = L"0";
inline constexpr const wchar_t* kDefaultLinetypeName = L"ByBlock";
} // namespace QelAppServices

#pragma once
/// \file Other drawing files read for a moment: a file is read into a side
/// database (others may read it meanwhile, never write), looked into and the
/// database deleted at once, or at the end of one evaluation that looks into
/// many of its objects; nothing is kept beyond that. A file that is being followed
/// already further up the call chain is not followed again, so drawings that
/// name each other end instead of reading without end.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbObjectId.h"

namespace zq {

class SideDrawing {
public:
    /// Reads `path` with the Windows share mode (deny-none unless told):
    /// status() tells whether that worked.
    explicit SideDrawing(const wchar_t* path, int shareMode = _SH_DENYNO);
    ~SideDrawing();
    SideDrawing(const SideDrawing&) = delete;
    SideDrawing& operator=(const SideDrawing&) = delete;

    Korv::ErrorStatus status() const { return mStatus; }
    KvDbDatabase* db() const { return mDb.get(); }
    /// The object with `handle` in the side database (null when none; none is created).
    KvDbObjectId idOf(const KvDbHandle& handle) const;
    /// How many files were read so far (for measurements).
    static long long reads();

private:
    std::unique_ptr<KvDbDatabase> mDb;
    Korv::ErrorStatus mStatus = Korv::eBadInput;
};

/// The drawing files of one evaluation: each is read the first time it is asked
/// for (with that share mode) and kept until the set goes, so that the members
/// of a list that lie in one file read it once.
class SideDrawings {
public:
    const SideDrawing& get(const std::wstring& path, int shareMode = _SH_DENYNO);
    /// How many files this set read.
    long long reads() const { return static_cast<long long>(mFiles.size()); }

private:
    std::map<std::pair<std::wstring, int>, std::unique_ptr<SideDrawing>> mFiles;
};

/// The full path from which the external reference of `block` was attached,
/// resolving the references of its drawing once when none is loaded; empty
/// when the block does not open or its drawing cannot be had.
std::wstring xrefDrawingPath(const KvDbObjectId& block);

/// Marks a drawing file as being followed for as long as it lives.
class FollowedFile {
public:
    explicit FollowedFile(const std::wstring& path);
    ~FollowedFile();
    FollowedFile(const FollowedFile&) = delete;
    FollowedFile& operator=(const FollowedFile&) = delete;
    /// False when the file was followed already (a cycle): do not read it.
    bool entered() const { return mEntered; }
    /// The file of a drawing database as FollowedFile keys it (empty without one).
    static std::wstring keyOf(const std::wstring& path);

private:
    std::wstring mKey;
    bool mEntered = false;
};

} // namespace zq

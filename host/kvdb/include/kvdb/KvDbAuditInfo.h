#pragma once
/// \file The audit of drawing objects: what an audit found and whether it may mend
/// what it finds. Objects of the stand-in have no audit slot of their own; a class
/// that audits its own data calls kvdbAuditObject for the host's part first.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"

class KvDbObject;

class KV_EXPORT KvDbAuditInfo {
public:
    explicit KvDbAuditInfo(bool fixErrors = false) : mFixErrors(fixErrors) {}
    /// Whether the audit may change what it finds wrong.
    bool fixErrors() const { return mFixErrors; }
    int numErrors() const { return mErrors; }
    int numFixes() const { return mFixes; }
    void errorsFound(int count) { mErrors += count; }
    void errorsFixed(int count) { mFixes += count; }
    /// One line per error found: "<class> <handle>: <what>".
    void printError(const KvDbObject* object, const wchar_t* what);
    const std::vector<std::wstring>& messages() const { return mMessages; }

private:
    bool mFixErrors;
    int mErrors = 0, mFixes = 0;
    std::vector<std::wstring> mMessages;
};

/// The host's audit of one object: an object in a drawing whose owner is erased, lies
/// in another drawing or no longer exists counts one error (reported, never mended:
/// the stand-in cannot tell which owner is right). 3 without audit information, 34
/// for an object that is in no drawing; else 0, also when errors were found.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbAuditObject(const KvDbObject* object, KvDbAuditInfo* info);

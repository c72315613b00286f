#pragma once
/// \file Result buffers: singly linked chains of (group code, value) items, the
/// form in which xrecords, extended data and system variables are handed out.
#include <cstdint>

#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

/// A binary chunk (group codes 310-319, 1004).
struct ads_binary {
    short clen;
    char* buf;
};

union ads_u_val {
    double rreal;
    double rpoint[3];
    short rint;
    wchar_t* rstring;
    ads_name rlname;
    int32_t rlong;
    int64_t mnInt64;
    ads_binary rbinary;
    unsigned char ihandle[8];
};

/// One item. For group codes the value member is chosen by the code's type
/// (kvdbGroupCodeType); for result types (RTSHORT ...) by the type itself.
struct resbuf {
    resbuf* rbnext;
    short restype;
    ads_u_val resval;
};

// Result types (values of `restype` that are not group codes).
#define RTNONE 5000
#define RTREAL 5001
#define RTPOINT 5002
#define RTSHORT 5003
#define RTANG 5004
#define RTSTR 5005
#define RTENAME 5006
#define RTPICKS 5007
#define RTORINT 5008
#define RT3DPOINT 5009
#define RTLONG 5010
#define RTVOID 5014
#define RTLB 5016
#define RTLE 5017
#define RTDXF0 5020
#define RTNIL 5019
#define RTT 5021
#define RTINT64 5031
#define RTBINARY 5032 // host-specific: a binary chunk handed out by type

// Results of host functions that answer with a result code.
#define RTNORM 5100
#define RTERROR (-5001)
#define RTCAN (-5002)
#define RTREJ (-5003)
#define RTFAIL (-5004)
#define RTKWORD (-5005)

/// The in-memory type of a group code (or result type): one of RTSHORT, RTLONG,
/// RTINT64, RTREAL, RTSTR, RTENAME, RT3DPOINT, RTBINARY; RTNONE for a code the
/// host does not know.
KV_EXPORT int kvdbGroupCodeType(int code);

/// A new item of the given code, zero value, not linked. The caller owns it.
KV_EXPORT resbuf* kvutNewRb(int code);
/// Releases a whole chain, including the texts and binary chunks it owns.
KV_EXPORT int kvutRelRb(resbuf* chain);
/// Builds a chain from (code, value) pairs terminated by 0:
///   kvutBuildList(1, L"text", 40, 1.5, 70, 3, 330, ename, 10, point, 0)
/// Integers are taken as `int` for short codes, `int32_t` for long codes,
/// `int64_t` for 160-169, reals as `double`, texts as `const wchar_t*`, entity
/// names as `const int64_t*` (an ads_name), points as `const double*` (3 values),
/// binary chunks as `const ads_binary*`. Null for an unknown code.
KV_EXPORT resbuf* kvutBuildList(int code, ...);
/// A deep copy of a chain (texts and chunks duplicated).
KV_EXPORT resbuf* kvutDupRbChain(const resbuf* chain);
/// A deep copy of one item (not its successors).
KV_EXPORT resbuf* kvutDupRb(const resbuf* item);
/// Copies the value of `src` into `dst` (releasing what `dst` owned); the
/// codes' types must agree.
KV_EXPORT void kvutCopyRbValue(resbuf* dst, const resbuf* src);
/// Number of items in a chain.
KV_EXPORT int kvutRbLength(const resbuf* chain);

/// Texts the host hands out are released with kvutDelString.
KV_EXPORT wchar_t* kvutNewString(const wchar_t* text);
KV_EXPORT void kvutDelString(wchar_t*& text);

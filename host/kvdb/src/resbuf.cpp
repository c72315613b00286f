// Result-buffer chains: building, copying, releasing; the types of group codes.
#include <cstdarg>
#include <cstring>
#include <cwchar>

#include "KvDbImp.h"

int kvdbGroupCodeType(int code) {
    switch (code) {
    case RTSHORT:
    case RTLONG:
    case RTINT64:
    case RTREAL:
    case RTSTR:
    case RTENAME:
    case RT3DPOINT:
    case RTBINARY: return code;
    case RTPOINT: return RT3DPOINT;
    // A selection set travels by its name, like an entity.
    case RTPICKS: return RTENAME;
    case RTANG: return RTREAL;
    case RTNONE:
    case RTVOID:
    case RTLB:
    case RTLE:
    case RTNIL:
    case RTT:
    case RTDXF0: return RTNONE;
    default: break;
    }
    if (code >= 0 && code <= 9) return RTSTR;
    if (code >= 10 && code <= 39) return RT3DPOINT;
    if (code >= 40 && code <= 59) return RTREAL;
    if (code >= 60 && code <= 79) return RTSHORT;
    if (code >= 90 && code <= 99) return RTLONG;
    if (code >= 100 && code <= 102) return RTSTR;
    if (code == 105) return RTSTR;
    if (code >= 110 && code <= 139) return RT3DPOINT;
    if (code >= 140 && code <= 149) return RTREAL;
    if (code >= 160 && code <= 169) return RTINT64;
    if (code >= 170 && code <= 179) return RTSHORT;
    if (code >= 210 && code <= 219) return RT3DPOINT;
    if (code >= 220 && code <= 239) return RTREAL;
    if (code >= 270 && code <= 299) return RTSHORT;
    if (code >= 300 && code <= 309) return RTSTR;
    if (code >= 310 && code <= 319) return RTBINARY;
    if (code >= 320 && code <= 329) return RTSTR;
    if (code >= 330 && code <= 369) return RTENAME;
    if (code >= 370 && code <= 389) return RTSHORT;
    if (code >= 390 && code <= 399) return RTSTR;
    if (code >= 400 && code <= 409) return RTSHORT;
    if (code >= 410 && code <= 419) return RTSTR;
    if (code >= 420 && code <= 429) return RTLONG;
    if (code >= 430 && code <= 439) return RTSTR;
    if (code >= 440 && code <= 459) return RTLONG;
    if (code >= 460 && code <= 469) return RTREAL;
    if (code >= 470 && code <= 481) return RTSTR;
    if (code == 999) return RTSTR;
    if (code == 1004) return RTBINARY;
    if (code >= 1000 && code <= 1009) return RTSTR;
    if (code >= 1010 && code <= 1039) return RT3DPOINT;
    if (code >= 1040 && code <= 1059) return RTREAL;
    if (code >= 1060 && code <= 1070) return RTSHORT;
    if (code == 1071) return RTLONG;
    return RTNONE;
}

wchar_t* kvutNewString(const wchar_t* text) {
    if (!text) return nullptr;
    size_t n = wcslen(text);
    wchar_t* s = new wchar_t[n + 1];
    wmemcpy(s, text, n + 1);
    return s;
}

void kvutDelString(wchar_t*& text) {
    delete[] text;
    text = nullptr;
}

resbuf* kvutNewRb(int code) {
    resbuf* rb = new resbuf;
    std::memset(rb, 0, sizeof(resbuf));
    rb->restype = static_cast<short>(code);
    return rb;
}

static void releaseValue(resbuf* rb) {
    int t = kvdbGroupCodeType(rb->restype);
    if (t == RTSTR) {
        delete[] rb->resval.rstring;
        rb->resval.rstring = nullptr;
    } else if (t == RTBINARY) {
        delete[] rb->resval.rbinary.buf;
        rb->resval.rbinary.buf = nullptr;
        rb->resval.rbinary.clen = 0;
    }
}

int kvutRelRb(resbuf* chain) {
    while (chain) {
        resbuf* next = chain->rbnext;
        releaseValue(chain);
        delete chain;
        chain = next;
    }
    return RTNORM;
}

void kvutCopyRbValue(resbuf* dst, const resbuf* src) {
    if (!dst || !src) return;
    releaseValue(dst);
    dst->restype = src->restype;
    int t = kvdbGroupCodeType(src->restype);
    if (t == RTSTR) {
        dst->resval.rstring = kvutNewString(src->resval.rstring);
    } else if (t == RTBINARY) {
        dst->resval.rbinary.clen = src->resval.rbinary.clen;
        dst->resval.rbinary.buf = nullptr;
        if (src->resval.rbinary.clen > 0 && src->resval.rbinary.buf) {
            dst->resval.rbinary.buf = new char[static_cast<size_t>(src->resval.rbinary.clen)];
            std::memcpy(dst->resval.rbinary.buf, src->resval.rbinary.buf,
                        static_cast<size_t>(src->resval.rbinary.clen));
        }
    } else {
        dst->resval = src->resval;
    }
}

resbuf* kvutDupRb(const resbuf* item) {
    if (!item) return nullptr;
    resbuf* rb = kvutNewRb(item->restype);
    kvutCopyRbValue(rb, item);
    return rb;
}

resbuf* kvutDupRbChain(const resbuf* chain) {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (const resbuf* p = chain; p; p = p->rbnext) {
        resbuf* rb = kvutDupRb(p);
        if (tail) tail->rbnext = rb;
        else head = rb;
        tail = rb;
    }
    return head;
}

int kvutRbLength(const resbuf* chain) {
    int n = 0;
    for (; chain; chain = chain->rbnext) ++n;
    return n;
}

resbuf* kvutBuildList(int code, ...) {
    va_list ap;
    va_start(ap, code);
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    bool failed = false;
    while (code != 0) {
        int t = kvdbGroupCodeType(code);
        if (t == RTNONE) {
            failed = true;
            break;
        }
        resbuf* rb = kvutNewRb(code);
        switch (t) {
        case RTSHORT: rb->resval.rint = static_cast<short>(va_arg(ap, int)); break;
        case RTLONG: rb->resval.rlong = static_cast<int32_t>(va_arg(ap, int)); break;
        case RTINT64: rb->resval.mnInt64 = va_arg(ap, int64_t); break;
        case RTREAL: rb->resval.rreal = va_arg(ap, double); break;
        case RTSTR: rb->resval.rstring = kvutNewString(va_arg(ap, const wchar_t*)); break;
        case RTENAME: {
            const int64_t* n = va_arg(ap, const int64_t*);
            if (n) {
                rb->resval.rlname[0] = n[0];
                rb->resval.rlname[1] = n[1];
            }
            break;
        }
        case RT3DPOINT: {
            const double* p = va_arg(ap, const double*);
            if (p) {
                rb->resval.rpoint[0] = p[0];
                rb->resval.rpoint[1] = p[1];
                rb->resval.rpoint[2] = p[2];
            }
            break;
        }
        case RTBINARY: {
            const ads_binary* b = va_arg(ap, const ads_binary*);
            if (b && b->clen > 0 && b->buf) {
                rb->resval.rbinary.clen = b->clen;
                rb->resval.rbinary.buf = new char[static_cast<size_t>(b->clen)];
                std::memcpy(rb->resval.rbinary.buf, b->buf, static_cast<size_t>(b->clen));
            }
            break;
        }
        default: break;
        }
        if (tail) tail->rbnext = rb;
        else head = rb;
        tail = rb;
        code = va_arg(ap, int);
    }
    va_end(ap);
    if (failed) {
        kvutRelRb(head);
        return nullptr;
    }
    return head;
}

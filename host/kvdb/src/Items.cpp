// Typed items of xrecords and extended data: conversion from and to result
// buffer chains, and filing.
#include <algorithm>
#include <cstring>

#include "KvDbImp.h"

bool KvDbItem::operator==(const KvDbItem& o) const {
    return code == o.code && i == o.i && r[0] == o.r[0] && r[1] == o.r[1] && r[2] == o.r[2] && s == o.s && id == o.id &&
           bin == o.bin;
}

namespace kvdbi {

[[nodiscard]] Korv::ErrorStatus itemsFromChain(const resbuf* chain, std::vector<KvDbItem>& out) {
    std::vector<KvDbItem> items;
    for (const resbuf* p = chain; p; p = p->rbnext) {
        KvDbItem it;
        it.code = p->restype;
        switch (kvdbGroupCodeType(p->restype)) {
        case RTSHORT: it.i = p->resval.rint; break;
        case RTLONG: it.i = p->resval.rlong; break;
        case RTINT64: it.i = p->resval.mnInt64; break;
        case RTREAL: it.r[0] = p->resval.rreal; break;
        case RT3DPOINT:
            for (int k = 0; k < 3; ++k) it.r[k] = p->resval.rpoint[k];
            break;
        case RTSTR: it.s = p->resval.rstring ? p->resval.rstring : L""; break;
        case RTENAME: {
            if (p->resval.rlname[0] != 0 || p->resval.rlname[1] != 0) {
                if (kvdbGetObjectId(it.id, p->resval.rlname) != Korv::eOk) return Korv::eWrongItemType;
            }
            break;
        }
        case RTBINARY:
            if (p->resval.rbinary.clen > 0 && p->resval.rbinary.buf)
                it.bin.assign(p->resval.rbinary.buf, p->resval.rbinary.buf + p->resval.rbinary.clen);
            break;
        default: return Korv::eWrongItemType;
        }
        items.push_back(std::move(it));
    }
    out.swap(items);
    return Korv::eOk;
}

resbuf* chainFromItems(const std::vector<KvDbItem>& items, size_t from, size_t to) {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    to = std::min(to, items.size());
    for (size_t k = from; k < to; ++k) {
        const KvDbItem& it = items[k];
        resbuf* rb = kvutNewRb(it.code);
        switch (kvdbGroupCodeType(it.code)) {
        case RTSHORT: rb->resval.rint = static_cast<short>(it.i); break;
        case RTLONG: rb->resval.rlong = static_cast<int32_t>(it.i); break;
        case RTINT64: rb->resval.mnInt64 = it.i; break;
        case RTREAL: rb->resval.rreal = it.r[0]; break;
        case RT3DPOINT:
            for (int j = 0; j < 3; ++j) rb->resval.rpoint[j] = it.r[j];
            break;
        case RTSTR: rb->resval.rstring = kvutNewString(it.s.c_str()); break;
        case RTENAME:
            if (!it.id.isNull())
                (void)kvdbGetAdsName(rb->resval.rlname,
                                     it.id); // a null or foreign object gives the zero name, which means none
            break;
        case RTBINARY:
            if (!it.bin.empty()) {
                size_t n = std::min<size_t>(it.bin.size(), 32767);
                rb->resval.rbinary.clen = static_cast<short>(n);
                rb->resval.rbinary.buf = new char[n];
                std::memcpy(rb->resval.rbinary.buf, it.bin.data(), n);
            }
            break;
        default: break;
        }
        if (tail) tail->rbnext = rb;
        else head = rb;
        tail = rb;
    }
    return head;
}

void writeItems(KvDbDwgFiler* f, const std::vector<KvDbItem>& items) {
    f->writeUInt32(static_cast<uint32_t>(items.size()));
    for (const KvDbItem& it : items) {
        f->writeInt16(it.code);
        switch (kvdbGroupCodeType(it.code)) {
        case RTSHORT: f->writeInt16(static_cast<int16_t>(it.i)); break;
        case RTLONG: f->writeInt32(static_cast<int32_t>(it.i)); break;
        case RTINT64: f->writeInt64(it.i); break;
        case RTREAL: f->writeDouble(it.r[0]); break;
        case RT3DPOINT:
            for (int j = 0; j < 3; ++j) f->writeDouble(it.r[j]);
            break;
        case RTSTR: f->writeString(it.s.c_str()); break;
        case RTENAME:
            if (it.code >= 360) f->writeHardOwnershipId(it.id);
            else if (it.code >= 350) f->writeSoftOwnershipId(it.id);
            else if (it.code >= 340) f->writeHardPointerId(it.id);
            else f->writeSoftPointerId(it.id);
            break;
        case RTBINARY: {
            // Binary chunks are at most 32,767 bytes (the length of a result buffer's chunk).
            ads_binary chunk;
            chunk.clen = static_cast<short>(std::min<size_t>(it.bin.size(), 32767));
            chunk.buf = reinterpret_cast<char*>(const_cast<uint8_t*>(it.bin.data()));
            f->writeBChunk(chunk);
            break;
        }
        default: break;
        }
    }
}

[[nodiscard]] Korv::ErrorStatus readItems(KvDbDwgFiler* f, std::vector<KvDbItem>& items) {
    items.clear();
    uint32_t n = 0;
    if (f->readUInt32(&n) != Korv::eOk) return f->filerStatus();
    for (uint32_t k = 0; k < n; ++k) {
        KvDbItem it;
        int16_t code = 0;
        if (f->readInt16(&code) != Korv::eOk) return f->filerStatus();
        it.code = code;
        switch (kvdbGroupCodeType(code)) {
        case RTSHORT: {
            int16_t v = 0;
            f->readInt16(&v);
            it.i = v;
            break;
        }
        case RTLONG: {
            int32_t v = 0;
            f->readInt32(&v);
            it.i = v;
            break;
        }
        case RTINT64: f->readInt64(&it.i); break;
        case RTREAL: f->readDouble(&it.r[0]); break;
        case RT3DPOINT:
            for (int j = 0; j < 3; ++j) f->readDouble(&it.r[j]);
            break;
        case RTSTR: f->readString(it.s); break;
        case RTENAME: {
            if (code >= 360) {
                KvDbHardOwnershipId id;
                f->readHardOwnershipId(&id);
                it.id = id;
            } else if (code >= 350) {
                KvDbSoftOwnershipId id;
                f->readSoftOwnershipId(&id);
                it.id = id;
            } else if (code >= 340) {
                KvDbHardPointerId id;
                f->readHardPointerId(&id);
                it.id = id;
            } else {
                KvDbSoftPointerId id;
                f->readSoftPointerId(&id);
                it.id = id;
            }
            break;
        }
        case RTBINARY: {
            ads_binary chunk = {0, nullptr};
            if (f->readBChunk(&chunk) != Korv::eOk) return f->filerStatus();
            if (chunk.clen > 0) it.bin.assign(chunk.buf, chunk.buf + chunk.clen);
            delete[] chunk.buf;
            break;
        }
        default: f->setFilerStatus(Korv::eWrongItemType); return f->filerStatus();
        }
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        items.push_back(std::move(it));
    }
    return f->filerStatus();
}

} // namespace kvdbi

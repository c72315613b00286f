// The server-side HTTP request object over libcurl, restricted to the local machine.
#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <string>

#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "msxml_internal.h"

namespace msxml {

namespace {

// The largest answer kept, in bytes: KORVEX_HTTP_ANSWER_LIMIT, else 64 MB, far
// above what the catalogue program answers for a whole catalogue.
size_t answerLimit() {
    const char* text = std::getenv("KORVEX_HTTP_ANSWER_LIMIT");
    if (text != nullptr && *text != 0) {
        char* end = nullptr;
        const unsigned long long v = std::strtoull(text, &end, 10);
        if (end != text && *end == 0 && v > 0) return static_cast<size_t>(v);
    }
    return size_t{64} * 1024 * 1024;
}

// How long a whole transfer may take, in seconds: KORVEX_HTTP_TRANSFER_TIMEOUT, else 600. A
// server that keeps sending just above the crawl's speed would otherwise run to the answer's
// limit for hours.
long transferSeconds() {
    const char* text = std::getenv("KORVEX_HTTP_TRANSFER_TIMEOUT");
    if (text != nullptr && *text != 0) {
        char* end = nullptr;
        const long v = std::strtol(text, &end, 10);
        if (end != text && *end == 0 && v > 0) return v;
    }
    return 600;
}

// How long a transfer may crawl (below 1 KB a second) before it fails, in seconds:
// KORVEX_HTTP_STALL_TIMEOUT, else 60. A request's own send or receive time-out takes its place.
long stallSeconds() {
    const char* text = std::getenv("KORVEX_HTTP_STALL_TIMEOUT");
    if (text != nullptr && *text != 0) {
        char* end = nullptr;
        const long v = std::strtol(text, &end, 10);
        if (end != text && *end == 0 && v > 0) return v;
    }
    return 60;
}

// An answer being received, up to its limit.
struct Answer {
    std::string text;
    size_t limit = 0;
    bool tooLarge = false;
};

size_t collect(char* data, size_t size, size_t count, void* target) {
    auto* answer = static_cast<Answer*>(target);
    const size_t n = size * count;
    if (n > answer->limit - answer->text.size()) {
        // Returning less than was handed ends the transfer.
        answer->tooLarge = true;
        return 0;
    }
    answer->text.append(data, n);
    return n;
}

bool loopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    return host.rfind("127.", 0) == 0 && host.find_first_not_of("0123456789.") == std::string::npos;
}

/// The port to connect to for `port`: KORVEX_LOOPBACK_PORTMAP lists "from=to" pairs.
long mappedPort(long port) {
    const char* map = std::getenv("KORVEX_LOOPBACK_PORTMAP");
    if (map == nullptr) return port;
    std::string text(map);
    size_t p = 0;
    while (p < text.size()) {
        size_t end = text.find(',', p);
        if (end == std::string::npos) end = text.size();
        const std::string pair = text.substr(p, end - p);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos && std::atol(pair.substr(0, eq).c_str()) == port)
            return std::atol(pair.substr(eq + 1).c_str());
        p = end + 1;
    }
    return port;
}

class Request : public IServerXMLHTTPRequest, private kvcom::RefCount {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (riid != IID_IUnknown && riid != IID_IServerXMLHTTPRequest) return E_NOINTERFACE;
        *object = static_cast<IServerXMLHTTPRequest*>(this);
        addRef();
        return S_OK;
    }
    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }

    HRESULT open(BSTR method, BSTR url, VARIANT async, VARIANT, VARIANT) override {
        mOpen = false;
        if (method == nullptr || url == nullptr) return E_INVALIDARG;
        if (async.vt == VT_BOOL && async.boolVal != VARIANT_FALSE) return E_NOTIMPL;
        // "http://host[:port]/path": only the local machine is reached.
        const std::string text = kv::toUtf8(url);
        const std::string scheme = "http://";
        if (text.compare(0, scheme.size(), scheme) != 0) return E_INVALIDARG;
        const size_t slash = text.find('/', scheme.size());
        const std::string authority =
            text.substr(scheme.size(), slash == std::string::npos ? std::string::npos : slash - scheme.size());
        std::string host = authority;
        long port = 80;
        const size_t colon = authority.rfind(':');
        if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
            host = authority.substr(0, colon);
            port = std::atol(authority.substr(colon + 1).c_str());
        }
        std::string lower = host;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!loopbackHost(lower)) return E_ACCESSDENIED;
        const std::string path = slash == std::string::npos ? "/" : text.substr(slash);
        mUrl = "http://" + host + ":" + std::to_string(mappedPort(port)) + path;
        mMethod = kv::toUtf8(method);
        mOpen = true;
        mStatus = 0;
        mResponse.clear();
        return S_OK;
    }

    HRESULT send(VARIANT body) override {
        if (!mOpen) return E_UNEXPECTED;
        std::string payload;
        if (body.vt == VT_BSTR && body.bstrVal != nullptr) payload = kv::toUtf8(body.bstrVal);
        CURL* curl = curl_easy_init();
        if (curl == nullptr) return E_FAIL;
        mResponse.clear();
        curl_easy_setopt(curl, CURLOPT_URL, mUrl.c_str());
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, mMethod.c_str());
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        if (mMethod == "POST" || !payload.empty()) {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, payload.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(payload.size()));
        }
        if (mConnectMs > 0) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, mConnectMs);
        // A request's own send or receive time-out ends it when nothing moves for that long.
        // Without one, a transfer that stays below 1 KB a second for the stall time-out (a
        // server that sends nothing, or a byte a second) ends it: an answer on this machine
        // comes in far faster.
        const long quiet = std::max(mSendMs, mReceiveMs);
        const long stall = quiet > 0 ? std::max(1L, (quiet + 999) / 1000) : stallSeconds();
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, quiet > 0 ? 1L : 1024L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stall);
        const long whole = transferSeconds();
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, whole);
        Answer answer;
        answer.limit = answerLimit();
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
        const CURLcode rc = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_off_t took = 0; // microseconds
        curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME_T, &took);
        curl_easy_cleanup(curl);
        if (answer.tooLarge) {
            // Nothing of a cut answer is kept: the caller sees a failed request.
            kv::Transcript::instance().write(L"\nhttp: the answer of " + kv::fromUtf8(mUrl) + L" exceeds " +
                                             std::to_wstring(answer.limit) +
                                             L" bytes (KORVEX_HTTP_ANSWER_LIMIT); the request failed\n");
            return E_OUTOFMEMORY; // the answer does not fit
        }
        if (rc == CURLE_OPERATION_TIMEDOUT && took >= static_cast<curl_off_t>(whole) * 1000000 - 100000) {
            kv::Transcript::instance().write(L"\nhttp: " + kv::fromUtf8(mUrl) + L" did not finish its answer in " +
                                             std::to_wstring(whole) +
                                             L" s (KORVEX_HTTP_TRANSFER_TIMEOUT); the request failed\n");
            return KV_HR(0x80072EE2); // ERROR_INTERNET_TIMEOUT: the operation timed out
        }
        if (rc == CURLE_OPERATION_TIMEDOUT) {
            kv::Transcript::instance().write(
                L"\nhttp: " + kv::fromUtf8(mUrl) + L" sent (almost) nothing for " + std::to_wstring(stall) + L" s (" +
                (quiet > 0 ? std::wstring(L"the request's time-out") : std::wstring(L"KORVEX_HTTP_STALL_TIMEOUT")) +
                L"); the request failed\n");
            return KV_HR(0x80072EE2); // ERROR_INTERNET_TIMEOUT: the operation timed out
        }
        if (rc != CURLE_OK) return KV_HR(0x800C0005); // the resource could not be reached
        mResponse = std::move(answer.text);
        mStatus = status;
        return S_OK;
    }

    HRESULT setTimeouts(long, long connect, long sendTime, long receive) override {
        mConnectMs = connect > 0 ? connect : 0;
        mSendMs = sendTime > 0 ? sendTime : 0;
        mReceiveMs = receive > 0 ? receive : 0;
        return S_OK;
    }
    HRESULT get_status(long* status) override {
        if (status == nullptr) return E_POINTER;
        *status = mStatus;
        return S_OK;
    }
    HRESULT get_responseText(BSTR* text) override {
        if (text == nullptr) return E_POINTER;
        const std::wstring w = kv::fromUtf8(mResponse);
        *text = SysAllocStringLen(w.c_str(), static_cast<UINT>(w.size()));
        return S_OK;
    }
    HRESULT get_responseXML(IXMLDOMDocument** document) override {
        if (document == nullptr) return E_POINTER;
        // Parsed from the answer itself: no wide or BSTR copy of a large answer.
        *document = newDocumentFromBytes(mResponse);
        return S_OK;
    }

private:
    ~Request() override = default;
    bool mOpen = false;
    std::string mUrl, mMethod, mResponse;
    long mStatus = 0;
    long mConnectMs = 0, mSendMs = 0, mReceiveMs = 0;
};

} // namespace

HRESULT makeHttpRequest(REFIID riid, void** object) {
    auto* request = new Request;
    const HRESULT hr = request->QueryInterface(riid, object);
    request->Release();
    return hr;
}

} // namespace msxml

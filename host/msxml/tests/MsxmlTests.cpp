// XML documents (the node model the catalogue readers walk, refused documents) and the
// HTTP request object (local machine only, port map, refused connections, time-outs).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbAtomicFile.h"
#include "kvwin/files.h"
#include "msxml/msxml6.h"
#include "testkit/TempDir.h"

namespace {

struct Com {
    Com() { CoInitialize(nullptr); }
    ~Com() { CoUninitialize(); }
};

IXMLDOMDocument* newDoc() {
    IXMLDOMDocument* doc = nullptr;
    EXPECT_EQ(
        CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument, reinterpret_cast<void**>(&doc)),
        S_OK);
    return doc;
}

bool load(IXMLDOMDocument* doc, const std::wstring& text) {
    BSTR b = SysAllocString(text.c_str());
    VARIANT_BOOL ok = VARIANT_FALSE;
    doc->loadXML(b, &ok);
    SysFreeString(b);
    return ok == VARIANT_TRUE;
}

std::wstring take(BSTR b) {
    std::wstring s = b ? b : L"";
    SysFreeString(b);
    return s;
}

TEST(MsxmlDom, NodeModel) {
    Com com;
    IXMLDOMDocument* doc = newDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(load(doc, L"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
                          L"<r xmlns=\"urn:a\" xmlns:hbo=\"urn:h\" a=\"1\">\n  <hbo:k>Mäßig</hbo:k>\n  <e/></r>"));
    IXMLDOMElement* root = nullptr;
    ASSERT_EQ(doc->get_documentElement(&root), S_OK);
    BSTR name = nullptr;
    root->get_nodeName(&name);
    EXPECT_EQ(take(name), L"r");
    VARIANT v;
    root->get_nodeValue(&v);
    EXPECT_EQ(v.vt, VT_NULL);

    IXMLDOMNamedNodeMap* attributes = nullptr;
    ASSERT_EQ(root->get_attributes(&attributes), S_OK);
    long n = 0;
    attributes->get_length(&n);
    ASSERT_EQ(n, 3) << "two namespace declarations and one attribute";
    IXMLDOMNode* first = nullptr;
    attributes->get_item(0, &first);
    first->get_nodeName(&name);
    EXPECT_EQ(take(name), L"xmlns");
    first->Release();
    attributes->Release();

    IXMLDOMNodeList* children = nullptr;
    root->get_childNodes(&children);
    children->get_length(&n);
    ASSERT_EQ(n, 2) << "white space between elements is dropped";
    IXMLDOMNode* k = nullptr;
    children->get_item(0, &k);
    k->get_nodeName(&name);
    EXPECT_EQ(take(name), L"hbo:k");
    IXMLDOMNodeList* text = nullptr;
    k->get_childNodes(&text);
    IXMLDOMNode* t = nullptr;
    text->get_item(0, &t);
    DOMNodeType type = NODE_INVALID;
    t->get_nodeType(&type);
    EXPECT_EQ(type, NODE_TEXT);
    t->get_nodeValue(&v);
    ASSERT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(v.bstrVal), L"Mäßig") << "the declared encoding plays no part";
    VariantClear(&v);
    IXMLDOMNode* parent = nullptr;
    t->get_parentNode(&parent);
    parent->get_nodeName(&name);
    EXPECT_EQ(take(name), L"hbo:k");
    t->Release();
    EXPECT_EQ(children->get_item(5, &t), S_FALSE);
    for (IUnknown* u : std::initializer_list<IUnknown*>{parent, text, k, children, root, doc}) u->Release();
}

TEST(MsxmlDom, RefusedDocuments) {
    Com com;
    IXMLDOMDocument* doc = newDoc();
    for (const wchar_t* bad :
         {L"not xml", L"<a><b></a>", L"", L"<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
          L"<!DOCTYPE a SYSTEM \"http://example.invalid/a.dtd\"><a/>",
          L"<!DOCTYPE a [<!ENTITY x \"xx\"><!ENTITY y \"&x;&x;\">]><a>&y;</a>"}) {
        EXPECT_FALSE(load(doc, bad)) << kv::toUtf8(bad);
        IXMLDOMElement* root = nullptr;
        EXPECT_EQ(doc->get_documentElement(&root), S_FALSE);
        EXPECT_EQ(root, nullptr);
    }
    doc->Release();
    // Without the classes entered, no document can be made.
    msxml::unregisterClasses();
    IXMLDOMDocument* none = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument,
                               reinterpret_cast<void**>(&none)),
              REGDB_E_CLASSNOTREG);
    msxml::registerClasses();
}

// A one-connection server on the loopback interface: answers `reply` (or nothing).
struct Server {
    int fd = -1;
    int port = 0;
    std::thread thread;
    std::string received;
    explicit Server(std::string reply, bool answer = true) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        ::listen(fd, 1);
        thread = std::thread([this, reply, answer] {
            const int c = ::accept(fd, nullptr, nullptr);
            if (c < 0) return;
            char buffer[4096];
            ssize_t got = ::recv(c, buffer, sizeof buffer, 0);
            if (got > 0) received.assign(buffer, static_cast<size_t>(got));
            if (answer) {
                const std::string head =
                    "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(reply.size()) +
                    "\r\n\r\n";
                ::send(c, head.data(), head.size(), 0);
                ::send(c, reply.data(), reply.size(), 0);
            } else {
                ::usleep(1500 * 1000);
            }
            ::close(c);
        });
    }
    ~Server() {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        if (thread.joinable()) thread.join();
    }
};

IServerXMLHTTPRequest* newRequest() {
    IServerXMLHTTPRequest* r = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_ServerXMLHTTP60, nullptr, CLSCTX_ALL, IID_IServerXMLHTTPRequest,
                               reinterpret_cast<void**>(&r)),
              S_OK);
    return r;
}

HRESULT openPost(IServerXMLHTTPRequest* r, const wchar_t* url) {
    VARIANT no;
    VariantInit(&no);
    no.vt = VT_BOOL;
    no.boolVal = VARIANT_FALSE;
    VARIANT empty;
    VariantInit(&empty);
    BSTR m = SysAllocString(L"POST"), u = SysAllocString(url);
    const HRESULT hr = r->open(m, u, no, empty, empty);
    SysFreeString(m);
    SysFreeString(u);
    return hr;
}

HRESULT sendText(IServerXMLHTTPRequest* r, const wchar_t* body) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(body);
    const HRESULT hr = r->send(v);
    VariantClear(&v);
    return hr;
}

TEST(MsxmlHttp, LoopbackOnlyWithThePortMap) {
    Com com;
    Server server("<methodResponse><params/></methodResponse>");
    const std::string map = "50001=" + std::to_string(server.port);
    ::setenv("KORVEX_LOOPBACK_PORTMAP", map.c_str(), 1);
    IServerXMLHTTPRequest* r = newRequest();
    EXPECT_EQ(openPost(r, L"http://example.com:50001/xmlrpc"), E_ACCESSDENIED);
    EXPECT_EQ(openPost(r, L"http://10.0.0.1:50001/xmlrpc"), E_ACCESSDENIED);
    ASSERT_EQ(openPost(r, L"http://localhost:50001/xmlrpc"), S_OK);
    ASSERT_EQ(sendText(r, L"<methodCall><methodName>x</methodName></methodCall>"), S_OK);
    long status = 0;
    r->get_status(&status);
    EXPECT_EQ(status, 200);
    IXMLDOMDocument* reply = nullptr;
    r->get_responseXML(&reply);
    IXMLDOMElement* root = nullptr;
    ASSERT_EQ(reply->get_documentElement(&root), S_OK);
    root->Release();
    reply->Release();
    r->Release();
    EXPECT_NE(server.received.find("POST /xmlrpc"), std::string::npos);
    EXPECT_NE(server.received.find("<methodName>x</methodName>"), std::string::npos);
    ::unsetenv("KORVEX_LOOPBACK_PORTMAP");
}

// An answer larger than the limit (KORVEX_HTTP_ANSWER_LIMIT) stops the transfer:
// the request fails, keeps nothing of it, and the transcript says why.
TEST(MsxmlHttp, AnAnswerBeyondTheLimitFailsAndKeepsNothing) {
    Com com;
    ::signal(SIGPIPE, SIG_IGN); // the test server writes on after the client stopped reading
    const struct {
        const char* limit; // null: the default
        size_t size;
        bool kept;
    } cases[] = {{"1000", 1000, true}, {"1000", 1001, false}, {"1000", 3u << 20, false}, {nullptr, 3u << 20, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + (c.limit ? c.limit : "default"));
        if (c.limit) ::setenv("KORVEX_HTTP_ANSWER_LIMIT", c.limit, 1);
        else ::unsetenv("KORVEX_HTTP_ANSWER_LIMIT");
        Server server(std::string(c.size, 'x'));
        const std::string map = "50001=" + std::to_string(server.port);
        ::setenv("KORVEX_LOOPBACK_PORTMAP", map.c_str(), 1);
        kv::Transcript::instance().clear();
        IServerXMLHTTPRequest* r = newRequest();
        ASSERT_EQ(openPost(r, L"http://localhost:50001/catalogue"), S_OK);
        const HRESULT hr = sendText(r, L"x");
        BSTR text = nullptr;
        r->get_responseText(&text);
        const size_t got = text ? SysStringLen(text) : 0;
        SysFreeString(text);
        r->Release();
        if (c.kept) {
            EXPECT_EQ(hr, S_OK);
            EXPECT_EQ(got, c.size);
        } else {
            EXPECT_EQ(hr, E_OUTOFMEMORY);
            EXPECT_EQ(got, 0u) << "nothing of a cut answer";
            EXPECT_NE(kv::Transcript::instance().text().find(L"exceeds 1000 bytes (KORVEX_HTTP_ANSWER_LIMIT)"),
                      std::wstring::npos)
                << kv::toUtf8(kv::Transcript::instance().text());
        }
    }
    ::unsetenv("KORVEX_HTTP_ANSWER_LIMIT");
    ::unsetenv("KORVEX_LOOPBACK_PORTMAP");
}

TEST(MsxmlHttp, RefusedConnectionAndTimeOut) {
    Com com;
    int port = 0;
    {
        Server closed("", false);
        port = closed.port;
    }
    const std::string map = "50001=" + std::to_string(port);
    ::setenv("KORVEX_LOOPBACK_PORTMAP", map.c_str(), 1);
    IServerXMLHTTPRequest* r = newRequest();
    ASSERT_EQ(openPost(r, L"http://127.0.0.1:50001/xmlrpc"), S_OK);
    EXPECT_TRUE(FAILED(sendText(r, L"x"))) << "nobody listens";

    Server silent("", false);
    const std::string map2 = "50001=" + std::to_string(silent.port);
    ::setenv("KORVEX_LOOPBACK_PORTMAP", map2.c_str(), 1);
    r->setTimeouts(0, 300, 300, 300);
    ASSERT_EQ(openPost(r, L"http://localhost:50001/xmlrpc"), S_OK);
    EXPECT_TRUE(FAILED(sendText(r, L"x"))) << "the server accepts and never answers";
    r->Release();
    ::unsetenv("KORVEX_LOOPBACK_PORTMAP");
}


// A server that trickles its answer (a byte a second) or says nothing is given up after the
// stall time-out (KORVEX_HTTP_STALL_TIMEOUT, seconds) with a message naming the address; an
// answer that comes at once is taken, parsed from the answer's bytes.
TEST(MsxmlHttp, ATransferThatCrawlsIsGivenUpAfterTheStallTimeOut) {
    Com com;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    ASSERT_EQ(::listen(listener, 1), 0);
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        const int c = ::accept(listener, nullptr, nullptr);
        if (c < 0) return;
        char buffer[4096];
        (void)::recv(c, buffer, sizeof buffer, 0);
        const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 100000\r\n\r\n";
        (void)::send(c, head.data(), head.size(), MSG_NOSIGNAL);
        for (int i = 0; i < 20 && !stop; ++i) {
            if (::send(c, "<", 1, MSG_NOSIGNAL) != 1) break;
            ::usleep(500 * 1000);
        }
        ::close(c);
    });
    const std::string map = "50001=" + std::to_string(ntohs(a.sin_port));
    ::setenv("KORVEX_LOOPBACK_PORTMAP", map.c_str(), 1);
    ::setenv("KORVEX_HTTP_STALL_TIMEOUT", "2", 1);
    kv::Transcript::instance().clear();
    IServerXMLHTTPRequest* r = newRequest();
    ASSERT_EQ(openPost(r, L"http://localhost:50001/xmlrpc"), S_OK);
    EXPECT_EQ(sendText(r, L"x"), static_cast<HRESULT>(0x80072EE2));
    EXPECT_NE(
        kv::Transcript::instance().text().find(L"http://localhost:" + std::to_wstring(ntohs(a.sin_port)) +
                                               L"/xmlrpc sent (almost) nothing for 2 s (KORVEX_HTTP_STALL_TIMEOUT)"),
        std::wstring::npos)
        << kv::toUtf8(kv::Transcript::instance().text());
    stop = true;
    ::shutdown(listener, SHUT_RDWR);
    ::close(listener);
    trickle.join();

    Server quick("<methodResponse><params><param><value>\xc3\xa4</value></param></params></methodResponse>");
    const std::string map2 = "50001=" + std::to_string(quick.port);
    ::setenv("KORVEX_LOOPBACK_PORTMAP", map2.c_str(), 1);
    ASSERT_EQ(openPost(r, L"http://localhost:50001/xmlrpc"), S_OK);
    ASSERT_EQ(sendText(r, L"x"), S_OK);
    IXMLDOMDocument* reply = nullptr;
    ASSERT_EQ(r->get_responseXML(&reply), S_OK);
    IXMLDOMElement* root = nullptr;
    ASSERT_EQ(reply->get_documentElement(&root), S_OK);
    root->Release();
    reply->Release();
    r->Release();
    ::unsetenv("KORVEX_HTTP_STALL_TIMEOUT");
    ::unsetenv("KORVEX_LOOPBACK_PORTMAP");
}

// A server that keeps sending, 2 KB a second (above the crawl's speed), is given up once the
// whole transfer took KORVEX_HTTP_TRANSFER_TIMEOUT seconds, with a message naming the address.
TEST(MsxmlHttp, ATransferThatTakesTooLongIsGivenUpAfterTheTransferTimeOut) {
    Com com;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    ASSERT_EQ(::listen(listener, 1), 0);
    std::atomic<bool> stop{false};
    std::thread slow([&] {
        const int c = ::accept(listener, nullptr, nullptr);
        if (c < 0) return;
        char buffer[4096];
        (void)::recv(c, buffer, sizeof buffer, 0);
        const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 1000000\r\n\r\n";
        (void)::send(c, head.data(), head.size(), MSG_NOSIGNAL);
        const std::string piece(200, '<');
        for (int i = 0; i < 100 && !stop; ++i) {
            if (::send(c, piece.data(), piece.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(piece.size())) break;
            ::usleep(100 * 1000);
        }
        ::close(c);
    });
    const std::string map = "50001=" + std::to_string(ntohs(a.sin_port));
    ::setenv("KORVEX_LOOPBACK_PORTMAP", map.c_str(), 1);
    ::setenv("KORVEX_HTTP_TRANSFER_TIMEOUT", "2", 1);
    kv::Transcript::instance().clear();
    IServerXMLHTTPRequest* r = newRequest();
    ASSERT_EQ(openPost(r, L"http://localhost:50001/xmlrpc"), S_OK);
    EXPECT_EQ(sendText(r, L"x"), static_cast<HRESULT>(0x80072EE2));
    EXPECT_NE(kv::Transcript::instance().text().find(
                  L"http://localhost:" + std::to_wstring(ntohs(a.sin_port)) +
                  L"/xmlrpc did not finish its answer in 2 s (KORVEX_HTTP_TRANSFER_TIMEOUT)"),
              std::wstring::npos)
        << kv::toUtf8(kv::Transcript::instance().text());
    stop = true;
    ::shutdown(listener, SHUT_RDWR);
    ::close(listener);
    slow.join();
    r->Release();
    ::unsetenv("KORVEX_HTTP_TRANSFER_TIMEOUT");
    ::unsetenv("KORVEX_LOOPBACK_PORTMAP");
}

// ---- writing ----

VARIANT vText(const wchar_t* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}
VARIANT vI4(long n) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}
VARIANT vR8(double d) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = d;
    return v;
}
VARIANT vBool(bool b) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

IXMLDOMNode* element(IXMLDOMDocument* doc, const wchar_t* name) {
    IXMLDOMNode* n = nullptr;
    BSTR b = SysAllocString(name);
    EXPECT_EQ(doc->createNode(vI4(NODE_ELEMENT), b, nullptr, &n), S_OK);
    SysFreeString(b);
    return n;
}

HRESULT setAttr(IXMLDOMNode* node, const wchar_t* name, VARIANT value) {
    IXMLDOMElement* e = nullptr;
    if (FAILED(node->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&e)))) return E_NOINTERFACE;
    BSTR b = SysAllocString(name);
    const HRESULT hr = e->setAttribute(b, value);
    SysFreeString(b);
    VariantClear(&value);
    e->Release();
    return hr;
}

HRESULT appendPi(IXMLDOMDocument* doc, const wchar_t* target, const wchar_t* data) {
    IXMLDOMProcessingInstruction* pi = nullptr;
    BSTR t = SysAllocString(target), d = SysAllocString(data);
    HRESULT hr = doc->createProcessingInstruction(t, d, &pi);
    SysFreeString(t);
    SysFreeString(d);
    if (FAILED(hr)) return hr;
    hr = doc->appendChild(pi, nullptr);
    pi->Release();
    return hr;
}

HRESULT saveTo(IXMLDOMDocument* doc, const std::wstring& path) {
    VARIANT v = vText(path.c_str());
    const HRESULT hr = doc->save(v);
    VariantClear(&v);
    return hr;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t entries(const std::string& folder) {
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(folder); it != std::filesystem::directory_iterator(); ++it) ++n;
    return n;
}

TEST(MsxmlWrite, DeclarationOrderAndTypedValues) {
    Com com;
    testkit::TempDir dir("msxml");
    IXMLDOMDocument* doc = newDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(appendPi(doc, L"xml", L" version=\"1.0\" encoding=\"utf-16\""), S_OK);
    ASSERT_EQ(appendPi(doc, L"xml-stylesheet", L"type=\"text/xsl\" href=\"a.xslt\""), S_OK);
    IXMLDOMNode* root = element(doc, L"Drawing");
    IXMLDOMNode* room = element(doc, L"Room");
    IXMLDOMNode* first = element(doc, L"First");
    // Attribute order as set; a value set again keeps its place.
    EXPECT_EQ(setAttr(room, L"Name", vText(L"K\u00fcche\x01\uFFFE|x")), S_OK);
    EXPECT_EQ(setAttr(room, L"A", vR8(0.5)), S_OK);
    EXPECT_EQ(setAttr(room, L"B", vR8(-0.66)), S_OK);
    EXPECT_EQ(setAttr(room, L"C", vR8(10.2 * 5.2 * 3)), S_OK);
    EXPECT_EQ(setAttr(room, L"D", vR8(-0.0)), S_OK);
    EXPECT_EQ(setAttr(room, L"E", vI4(-12)), S_OK);
    EXPECT_EQ(setAttr(room, L"F", vBool(true)), S_OK);
    EXPECT_EQ(setAttr(room, L"G", vBool(false)), S_OK);
    // Computed reals lose the binary noise of their last bits.
    EXPECT_EQ(setAttr(room, L"N", vR8(0.1 * 3)), S_OK);
    EXPECT_EQ(setAttr(room, L"O", vR8(1.5600000000000005)), S_OK);
    EXPECT_EQ(setAttr(room, L"P", vR8(29.25999999999999)), S_OK);
    EXPECT_EQ(setAttr(room, L"A", vR8(159.12)), S_OK);
    EXPECT_EQ(setAttr(room, L"bad name", vI4(1)), E_INVALIDARG);
    VARIANT unknown;
    VariantInit(&unknown);
    unknown.vt = VT_UNKNOWN;
    EXPECT_EQ(setAttr(room, L"H", unknown), E_INVALIDARG);
    // insertBefore with an empty reference appends; with a child it goes in front.
    VARIANT none;
    VariantInit(&none);
    IXMLDOMNode* attached = nullptr;
    ASSERT_EQ(root->insertBefore(room, none, &attached), S_OK);
    ASSERT_EQ(attached, room);
    attached->Release();
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_UNKNOWN;
    ref.punkVal = room;
    ASSERT_EQ(root->insertBefore(first, ref, nullptr), S_OK);
    ASSERT_EQ(doc->appendChild(root, nullptr), S_OK);
    IXMLDOMNode* second = element(doc, L"Second");
    EXPECT_EQ(doc->appendChild(second, nullptr), E_FAIL) << "one root element";
    second->Release(); // unattached: freed with the document

    ASSERT_EQ(saveTo(doc, dir.file("a.xml")), S_OK);
    const std::string text = fileText(dir.native("a.xml"));
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                    "<?xml-stylesheet type=\"text/xsl\" href=\"a.xslt\"?>\r\n"
                    "<Drawing><First/><Room Name=\"K\xc3\xbc"
                    "che|x\" A=\"159.12\" B=\"-0.66\" C=\"159.12\" D=\"0\" "
                    "E=\"-12\" F=\"1\" G=\"0\" N=\"0.3\" O=\"1.56\" P=\"29.26\"/></Drawing>\r\n");
    EXPECT_EQ(entries(dir.path), 1u) << "no temporary file left";
    for (IXMLDOMNode* n : {root, room, first}) n->Release();
    doc->Release();

    // Numbers that are not finite still give a well-formed value.
    EXPECT_EQ(msxml::renderValue(vR8(std::nan(""))), L"NaN");
    EXPECT_EQ(msxml::renderValue(vR8(-HUGE_VAL)), L"-INF");
    EXPECT_EQ(msxml::renderValue(vR8(1e-7)), L"1e-07");
    // Fifteen significant digits stay.
    EXPECT_EQ(msxml::renderValue(vR8(2.0 / 3)), L"0.666666666666667");
    EXPECT_EQ(msxml::renderValue(vR8(-1.0 / 3)), L"-0.333333333333333");
}

TEST(MsxmlWrite, FailedSavesLeaveTheTargetAlone) {
    Com com;
    testkit::TempDir dir("msxml");
    IXMLDOMDocument* doc = newDoc();
    ASSERT_NE(doc, nullptr);
    IXMLDOMNode* root = element(doc, L"R");
    ASSERT_EQ(doc->appendChild(root, nullptr), S_OK);
    root->Release();

    EXPECT_LT(saveTo(doc, dir.file("missing/a.xml")), 0);
    EXPECT_EQ(entries(dir.path), 0u);

    { std::ofstream(dir.native("ro.xml")) << "old"; }
    ::chmod(dir.native("ro.xml").c_str(), 0444);
    EXPECT_EQ(saveTo(doc, dir.file("ro.xml")), E_ACCESSDENIED);
    EXPECT_EQ(fileText(dir.native("ro.xml")), "old");
    EXPECT_EQ(entries(dir.path), 1u);

    { std::ofstream(dir.native("held.xml")) << "old"; }
    uint64_t token = 0;
    DWORD error = 0;
    const int fd = kvwin::openShared(dir.native("held.xml"), O_RDONLY, true, false, FILE_SHARE_READ, token, error);
    ASSERT_GE(fd, 0);
    EXPECT_LT(saveTo(doc, dir.file("held.xml")), 0);
    kvwin::shareClose(token);
    ::close(fd);
    EXPECT_EQ(fileText(dir.native("held.xml")), "old");

    std::filesystem::create_directory(dir.native("rodir"));
    ::chmod(dir.native("rodir").c_str(), 0555);
    EXPECT_EQ(saveTo(doc, dir.file("rodir/a.xml")), E_ACCESSDENIED);
    EXPECT_EQ(entries(dir.native("rodir")), 0u);
    ::chmod(dir.native("rodir").c_str(), 0755);

    // A refused insertion fails and attaches nothing.
    msxml::setInsertRefusal([](const std::wstring& name) { return name == L"Bad"; });
    IXMLDOMNode* bad = element(doc, L"Bad");
    IXMLDOMElement* top = nullptr;
    ASSERT_EQ(doc->get_documentElement(&top), S_OK);
    EXPECT_EQ(top->appendChild(bad, nullptr), E_FAIL);
    msxml::setInsertRefusal(nullptr);
    ASSERT_EQ(saveTo(doc, dir.file("ok.xml")), S_OK);
    EXPECT_EQ(fileText(dir.native("ok.xml")), "<R/>\r\n") << "no declaration unless the document holds one";
    bad->Release();
    top->Release();
    doc->Release();
}

TEST(KvcomActivation, ApartmentsAreCountedPerThread) {
    EXPECT_EQ(kvcom::apartmentDepth(), 0);
    IXMLDOMDocument* doc = nullptr;
    EXPECT_EQ(
        CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument, reinterpret_cast<void**>(&doc)),
        CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    std::thread([] { EXPECT_EQ(kvcom::apartmentDepth(), 0); }).join();
    CoUninitialize();
    CoUninitialize();
    CoUninitialize(); // unbalanced: ignored
    EXPECT_EQ(kvcom::apartmentDepth(), 0);
    const GUID g = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(kvcom::guidToString(g), L"{12345678-9ABC-DEF0-0102-030405060708}");
}

} // namespace

namespace {

IXMLDOMNode* nsElement(IXMLDOMDocument* doc, const wchar_t* name, const wchar_t* uri) {
    IXMLDOMNode* n = nullptr;
    BSTR b = SysAllocString(name);
    BSTR u = uri != nullptr ? SysAllocString(uri) : nullptr;
    EXPECT_EQ(doc->createNode(vI4(NODE_ELEMENT), b, u, &n), S_OK);
    SysFreeString(b);
    SysFreeString(u);
    return n;
}

void appendTextTo(IXMLDOMDocument* doc, IXMLDOMNode* parent, const wchar_t* text) {
    IXMLDOMText* t = nullptr;
    BSTR b = SysAllocString(text);
    ASSERT_EQ(doc->createTextNode(b, &t), S_OK);
    SysFreeString(b);
    EXPECT_EQ(parent->appendChild(t, nullptr), S_OK);
    t->Release();
}

} // namespace

TEST(MsxmlWrite, NamespacesAreDeclaredOnceAndTextsKeepTheirNodes) {
    Com com;
    testkit::TempDir dir("msxml");
    IXMLDOMDocument* doc = newDoc();
    ASSERT_NE(doc, nullptr);
    const wchar_t* uri = L"urn:a";
    IXMLDOMNode* root = nsElement(doc, L"Root", uri);
    IXMLDOMNode* child = nsElement(doc, L"Child", uri);
    IXMLDOMNode* bare = nsElement(doc, L"Bare", nullptr);
    IXMLDOMNode* inner = nsElement(doc, L"Inner", uri);
    IXMLDOMNode* other = nsElement(doc, L"Other", L"urn:b");
    // Two texts side by side stay two nodes (neither is merged away under its object).
    appendTextTo(doc, child, L"a\x01 & <b>");
    appendTextTo(doc, child, L"\u00e4");
    ASSERT_EQ(bare->appendChild(inner, nullptr), S_OK);
    for (IXMLDOMNode* n : {child, bare, other}) ASSERT_EQ(root->appendChild(n, nullptr), S_OK);
    ASSERT_EQ(doc->appendChild(root, nullptr), S_OK);
    BSTR prefixed = SysAllocString(L"p:Q");
    IXMLDOMNode* refused = nullptr;
    EXPECT_EQ(doc->createNode(vI4(NODE_ELEMENT), prefixed, nullptr, &refused), E_INVALIDARG);
    SysFreeString(prefixed);
    IXMLDOMNodeList* texts = nullptr;
    ASSERT_EQ(child->get_childNodes(&texts), S_OK);
    long count = 0;
    texts->get_length(&count);
    EXPECT_EQ(count, 2);
    texts->Release();

    ASSERT_EQ(saveTo(doc, dir.file("ns.xml")), S_OK);
    EXPECT_EQ(fileText(dir.native("ns.xml")),
              "<Root xmlns=\"urn:a\"><Child>a &amp; &lt;b&gt;\xc3\xa4</Child>"
              "<Bare xmlns=\"\"><Inner xmlns=\"urn:a\"/></Bare><Other xmlns=\"urn:b\"/></Root>\r\n");
    // A second save declares nothing twice.
    ASSERT_EQ(saveTo(doc, dir.file("again.xml")), S_OK);
    EXPECT_EQ(fileText(dir.native("again.xml")), fileText(dir.native("ns.xml")));
    for (IXMLDOMNode* n : {root, child, bare, inner, other}) n->Release();
    doc->Release();
}

// What a killed save left beside the target (its temporary file) is removed by the next save of
// that path once its process has ended; a save still running keeps its file.
TEST(MsxmlWrite, AKilledSavesTemporaryFileGoesWithTheNextSave) {
    Com com;
    testkit::TempDir dir("msxml-stale");
    IXMLDOMDocument* doc = newDoc();
    ASSERT_NE(doc, nullptr);
    IXMLDOMNode* root = element(doc, L"R");
    ASSERT_EQ(doc->appendChild(root, nullptr), S_OK);
    root->Release();
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(ended, &status, 0), ended);
    const std::string prefix = kvdb::temporaryPrefixOf(dir.native("a.xml"));
    const std::string stale = prefix + std::to_string(ended) + "-AbC123";
    const std::string live = prefix + std::to_string(getppid()) + "-XyZ789";
    std::ofstream(stale) << "<R";
    std::ofstream(live) << "<R";
    ASSERT_EQ(saveTo(doc, dir.file("a.xml")), S_OK);
    EXPECT_EQ(fileText(dir.native("a.xml")), "<R/>\r\n");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live)) << "a running process's file";
    EXPECT_EQ(entries(dir.path), 2u) << "the document and the running save's file";
    doc->Release();
}

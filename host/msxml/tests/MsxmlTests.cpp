// XML documents (the node model the catalogue readers walk, refused documents) and the
// HTTP request object (local machine only, port map, refused connections, time-outs).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "kvbase/strings.h"
#include "msxml/msxml6.h"

namespace {

struct Com {
    Com() { CoInitialize(nullptr); }
    ~Com() { CoUninitialize(); }
};

IXMLDOMDocument* newDoc() {
    IXMLDOMDocument* doc = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument,
                               reinterpret_cast<void**>(&doc)),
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
    EXPECT_EQ(children->get_item(5, &t), S_FALSE);
    for (IUnknown* u : std::initializer_list<IUnknown*>{parent, text, k, children, root, doc}) u->Release();
}

TEST(MsxmlDom, RefusedDocuments) {
    Com com;
    IXMLDOMDocument* doc = newDoc();
    for (const wchar_t* bad :
         {L"not xml", L"<a><b></a>", L"",
          L"<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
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
                const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                                         std::to_string(reply.size()) + "\r\n\r\n";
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

TEST(KvcomActivation, ApartmentsAreCountedPerThread) {
    EXPECT_EQ(kvcom::apartmentDepth(), 0);
    IXMLDOMDocument* doc = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument,
                               reinterpret_cast<void**>(&doc)),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    std::thread([] { EXPECT_EQ(kvcom::apartmentDepth(), 0); }).join();
    CoUninitialize();
    CoUninitialize();
    CoUninitialize();  // unbalanced: ignored
    EXPECT_EQ(kvcom::apartmentDepth(), 0);
    const GUID g = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(kvcom::guidToString(g), L"{12345678-9ABC-DEF0-0102-030405060708}");
}

} // namespace

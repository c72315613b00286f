#!/usr/bin/env python3
"""Stand-in for the Heinze BauOffice product-catalogue program.

Started as `"path" XMLRPC`, it serves XML-RPC on the local machine at port 50001 (or the
port KORVEX_LOOPBACK_PORTMAP maps 50001 to, "50001=43123"), path "/xmlrpc":
system.listMethods, the two transfer methods (positions as GAEB DA XML in Base64, or the
text "CANCEL"), hide, show, the product search and quit (which ends the program after
its reply).

KORVEX_FAKE_HBO names a JSON file read at each call:
  {"reply": "gaeb" | "cancel",        # what a transfer answers (default "gaeb")
   "gaebFile": "/path/positions.xml", # the GAEB DA XML sent (default: the built-in sample)
   "log": "/path/calls.log"}          # one line per call: the method and repr(params)
"""
import base64
import json
import os
import sys
import threading
import xmlrpc.client
import xmlrpc.server

SAMPLE = """<?xml version="1.0" encoding="UTF-8"?>
<GAEB xmlns:hbo="urn:hbo-fake">
  <PrjInfo><LblPrj>Beispiel</LblPrj><Cur>EUR</Cur></PrjInfo>
  <Award><BoQ><BoQBody>
    <BoQCtgy ID="01"><LblTx><p>Mauerarbeiten</p></LblTx><BoQBody>
      <BoQCtgy ID="01.1"><LblTx><p>Außenwände</p></LblTx><BoQBody><Itemlist>
        <Item ID="01.1.10"><QU>m2</QU><UP>48.50</UP><hbo:kostengruppe>331</hbo:kostengruppe>
          <Description><CompleteText><OutlineText><p>Ziegelmauerwerk</p></OutlineText>
            <DetailTxt><p>Mauerwerk aus Hochlochziegeln, 36,5 cm</p><span>Dünnbettmörtel</span></DetailTxt>
          </CompleteText></Description>
          <hbo:leistungscode>{code1}</hbo:leistungscode></Item>
        <Item ID="01.1.20"><QU>m</QU><UP>12.00</UP>
          <Description><CompleteText><OutlineText><p>Sturz</p></OutlineText>
            <DetailTxt><p>Fertigteilsturz</p><span>bis 1,26 m</span></DetailTxt>
          </CompleteText></Description>
          <hbo:leistungscode>{code2}</hbo:leistungscode></Item>
      </Itemlist></BoQBody></BoQCtgy>
    </BoQBody></BoQCtgy>
  </BoQBody></BoQ></Award>
</GAEB>
"""
CODE = "<leistungscode><at>{at}</at><ag>{ag}</ag><leistungscode>{rest}</leistungscode></leistungscode>"


def settings():
    path = os.environ.get("KORVEX_FAKE_HBO")
    if not path:
        return {}
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def log(method, params):
    path = settings().get("log")
    if path:
        with open(path, "a", encoding="utf-8") as f:
            f.write("%s %r\n" % (method, params))


def port():
    for pair in os.environ.get("KORVEX_LOOPBACK_PORTMAP", "").split(","):
        source, _, target = pair.partition("=")
        if source.strip() == "50001" and target.strip().isdigit():
            return int(target)
    return 50001


def positions():
    path = settings().get("gaebFile")
    if path:
        with open(path, "rb") as f:
            return f.read()
    def code(at, ag, rest):
        raw = CODE.format(at=at, ag=ag, rest=rest).encode("utf-8")
        return base64.b64encode(raw).decode("ascii")
    text = SAMPLE.format(code1=code("012", "331", "0000100020"), code2=code("012", "340", "0000300004"))
    return text.encode("utf-8")


class Handler(xmlrpc.server.SimpleXMLRPCRequestHandler):
    rpc_paths = ("/xmlrpc",)


def main():
    if len(sys.argv) < 2 or sys.argv[1] != "XMLRPC":
        print("hbo_fake.py: start with the argument XMLRPC", file=sys.stderr)
        return 2
    server = xmlrpc.server.SimpleXMLRPCServer(("127.0.0.1", port()), requestHandler=Handler,
                                              logRequests=False, allow_none=False)
    server.register_introspection_functions()

    def transfer(method):
        def call(*params):
            log(method, params)
            if settings().get("reply") == "cancel":
                return "CANCEL"
            return xmlrpc.client.Binary(positions())
        return call

    def plain(method, quit=False):
        def call(*params):
            log(method, params)
            if quit:
                threading.Thread(target=server.shutdown, daemon=True).start()
            return True
        return call

    server.register_function(transfer("HBO.localhost.leistungspositionen.uebertragen"),
                             "HBO.localhost.leistungspositionen.uebertragen")
    server.register_function(transfer("HBO.localhost.stammpositionen.uebertragen"),
                             "HBO.localhost.stammpositionen.uebertragen")
    for name in ("HBO.localhost.verbergen", "HBO.localhost.enthuellen",
                 "HBO.localhost.bauproduktrecherche.starten"):
        server.register_function(plain(name), name)
    server.register_function(plain("HBO.localhost.beenden", quit=True), "HBO.localhost.beenden")
    log("started", ())
    server.serve_forever()
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Serves a folder to the browser on 127.0.0.1, as the web page needs it.

usage: serve.py FOLDER [--port N] [--quiet]

The pages are served cross-origin isolated (Cross-Origin-Opener-Policy and
Cross-Origin-Embedder-Policy), as a page that shares memory between threads
must be, and .wasm as application/wasm, which WebAssembly's streaming
compilation asks for. Only this machine can connect. The first line printed
is the address to open; with --port 0 the system picks a free port.
"""

import argparse
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".script": "text/plain; charset=utf-8",
    }
    quiet = False

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8800)
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    handler = functools.partial(PageHandler, directory=args.folder)
    PageHandler.quiet = args.quiet
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print("http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

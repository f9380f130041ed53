#!/usr/bin/env python3
"""Serves the browser game's site on 127.0.0.1 until Ctrl+C, with the headers that any static
host of the site should send (tools/serve.sh runs it on build/web/site):

    serve_site.py [--port N] SITE_DIR     (default 8080; 0 takes a free port, which it prints)

- `Cache-Control: no-cache` on every file: none of the site's file names changes from one build
  to the next (index.html, sw.js, manifest.webmanifest, pomelo.js, pomelo.wasm, the images), so
  a browser must ask each time whether what it holds is still current. The service worker keeps
  the game for offline play; the browser's HTTP cache must not keep an old build for it.
- That question is answered by content: an ETag made from the file's bytes, and no
  Last-Modified, because the site's files keep the times of the source tree they were copied
  from, and a rebuilt file can be as old as the one it replaces.
- `application/wasm` for .wasm, `application/manifest+json` for .webmanifest.
"""

import argparse
import functools
import hashlib
import http.server
import os
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".js": "text/javascript",
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".svg": "image/svg+xml",
    }

    def send_head(self):
        self.etag = None
        # A time is no sign of a change here: the answer goes by the ETag alone.
        del self.headers["If-Modified-Since"]
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if os.path.isfile(path):
            with open(path, "rb") as f:
                self.etag = '"' + hashlib.sha256(f.read()).hexdigest()[:32] + '"'
            asked = [tag.strip() for tag in self.headers.get("If-None-Match", "").split(",")]
            if self.etag in asked:
                self.send_response(304)
                self.end_headers()
                return None
        return super().send_head()

    def send_header(self, keyword, value):
        if keyword.lower() != "last-modified":
            super().send_header(keyword, value)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        if getattr(self, "etag", None):
            self.send_header("ETag", self.etag)
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(description="Serves the browser game's site.")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("site_dir")
    arguments = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=arguments.site_dir)
    with http.server.ThreadingHTTPServer(("127.0.0.1", arguments.port), handler) as server:
        print(f"Pomelo is served on http://127.0.0.1:{server.server_port}/ (Ctrl+C stops it)",
              flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Serves the site on 127.0.0.1 as a good static host would: the precompressed copy the browser
accepts (FILE.br, FILE.gz) with Content-Encoding, hashed files cached for good, everything else
revalidated on each visit (Last-Modified, 304).

    serve.py SITE_DIR PORT [--quiet] [--csp[=POLICY]]

PORT 0 takes a free port. The first line printed is the site's address. --csp sends every answer
with the Content-Security-Policy the site is made to run under (STRICT_POLICY, as the serving
notes give it); --csp=POLICY sends another one.
"""
import email.utils
import http.server
import os
import re
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".md": "text/markdown; charset=utf-8",
    ".gz": "application/gzip",
    ".br": "application/octet-stream",
}
# The bundler names the game's files after their content: NAME.HASH.EXT.
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
FOREVER = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"
CHUNK = 64 * 1024
# The strictest policy the site runs under: its own files only, and compiling its WebAssembly.
STRICT_POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"


def accepted(header: str) -> set:
    """The encodings an Accept-Encoding header allows (a q of 0 refuses one)."""
    found = set()
    for part in header.split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        q = 1.0
        for f in fields[1:]:
            if f.lower().startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if name and q > 0:
            found.add(name)
    return found


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    site = "."
    quiet = False
    policy = None

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def refuse(self, code):
        self.send_response(code)
        self.send_header("Content-Length", "0")
        self.send_header("Cache-Control", "no-store")
        self.end_headers()

    def find(self):
        """The file asked for, inside the site; None when there is none."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if "\0" in path or not path.startswith("/"):
            return None
        if path.endswith("/"):
            path += "index.html"
        root = os.path.realpath(self.site)
        file = os.path.realpath(os.path.join(root, path.lstrip("/")))
        if not file.startswith(root + os.sep) or not os.path.isfile(file):
            return None
        return file

    def answer(self, with_body):
        file = self.find()
        if file is None:
            self.refuse(404)
            return
        name = os.path.basename(file)
        ext = os.path.splitext(name)[1]
        served, encoding = file, None
        allowed = accepted(self.headers.get("Accept-Encoding", ""))
        for enc, suffix in (("br", ".br"), ("gzip", ".gz")):
            if enc in allowed and os.path.isfile(file + suffix):
                served, encoding = file + suffix, enc
                break
        info = os.stat(served)
        modified = email.utils.formatdate(info.st_mtime, usegmt=True)
        tag = f'"{info.st_size:x}-{int(info.st_mtime_ns):x}{"-" + encoding if encoding else ""}"'
        fresh = self.headers.get("If-None-Match") == tag
        if not fresh and "If-None-Match" not in self.headers and self.headers.get("If-Modified-Since"):
            try:
                since = email.utils.parsedate_to_datetime(self.headers["If-Modified-Since"]).timestamp()
                fresh = int(info.st_mtime) <= since
            except (TypeError, ValueError):
                fresh = False
        self.send_response(304 if fresh else 200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Cache-Control", FOREVER if HASHED.search(name) else REVALIDATE)
        self.send_header("Last-Modified", modified)
        self.send_header("ETag", tag)
        self.send_header("Vary", "Accept-Encoding")
        if self.policy:
            self.send_header("Content-Security-Policy", self.policy)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if fresh:
            self.end_headers()
            return
        self.send_header("Content-Length", str(info.st_size))
        self.end_headers()
        if not with_body:
            return
        with open(served, "rb") as f:
            while True:
                chunk = f.read(CHUNK)
                if not chunk:
                    break
                self.wfile.write(chunk)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that closes a connection (a reload, a page gone) is no fault of the server.
        if isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            return
        super().handle_error(request, client_address)


def main() -> int:
    args = [a for a in sys.argv[1:] if a != "--quiet" and not a.startswith("--csp")]
    if len(args) != 2 or not args[1].isdigit():
        print(__doc__, file=sys.stderr)
        return 2
    Handler.site = args[0]
    Handler.quiet = "--quiet" in sys.argv[1:]
    for a in sys.argv[1:]:
        if a == "--csp":
            Handler.policy = STRICT_POLICY
        elif a.startswith("--csp="):
            Handler.policy = a[len("--csp="):]
    # The loopback address only: the page is for this machine's browser, not the network.
    server = Server(("127.0.0.1", int(args[1])), Handler)
    print(f"Puppy Day is at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
